#pragma once

#include <QSize>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>

class QTextDocument;
class QUrl;

// What a text document may load besides its own content, whoever wrote that
// content: the client's own resources (":" paths and "qrc:" URLs) and
// pictures named "pictures:<file>", which are regular files inside a folder
// of the "pictures" search path once every link is resolved. Every other
// reference loads nothing: file: URLs and paths, http: and any other scheme,
// names that climb or link out of a picture folder, device files, pipes and
// folders. A picture that loads nothing shows the broken-picture mark, a
// style sheet is empty. A name is judged before anything is opened, and a
// picture file is opened without waiting and read up to a bound, so that no
// reference holds the client.
//
// Every text document of the client loads through here: TextDocument and
// the text widgets hand their loading to load().
class TextResources
{
public:
    // The largest picture file read, in bytes: a photograph passes, a larger
    // file shows the broken-picture mark.
    static constexpr qint64 MaximumPictureBytes = 32 * 1024 * 1024;

    // The resource `name` of `type` (a QTextDocument::ResourceType) as
    // `document` shows it: the picture or text loaded, which the document
    // keeps, or the broken-picture mark or an empty text. Never an invalid
    // value, so that the toolkit looks nowhere else.
    static QVariant load(QTextDocument& document, int type, const QUrl& name);

    // The file that a picture name (the part after "pictures:") stands for:
    // in the first folder of the search path that holds an entry of that
    // name, the entry's target when it is a regular file inside that folder;
    // otherwise an empty text. The name is judged by its text first (one that
    // climbs or starts at the root is no picture), and links are read and
    // judged one by one, so nothing outside the picture folders is looked at.
    static QString pictureFile(const QString& fileName);

    // The size of the picture that a text document loads for `name` from
    // the picture folders, read from the file's header alone (nothing is
    // decoded), within the same bounds as load(); an invalid size for every
    // other name, and for a file that holds no picture of a size it states.
    static QSize pictureSize(const QUrl& name);

    // Lets `document` draw its pictures as loaded here and nothing else: the
    // toolkit would first ask the disk for a variant "name@2x" of every
    // picture name on a screen of high density, wherever the name points.
    static void drawPicturesOf(QTextDocument& document);

    // For tests: `observer` is told every path that the picture lookup looks
    // at on the disk; none when empty.
    static void setDiskObserver(std::function<void(const QString& path)> observer);
};
