#pragma once

#include <QTextDocument>
#include <QVariant>

class QUrl;

// The document that the windows give to their readers and editors: its
// default font is "DejaVu Sans" at 10 points, whatever the application's
// font is. It loads pictures and style sheets only as TextResources allows.
class TextDocument : public QTextDocument
{
    Q_OBJECT

public:
    // What a document is for: shown in a widget, printed or exported, with
    // its pictures drawn as TextResources says (which gives it a layout from
    // the start, so that every change is laid out at once); or only parsed
    // and written out again, which never lays it out.
    enum class Use
    {
        Shown,
        ParsedOnly
    };

    explicit TextDocument(QObject* parent, Use use = Use::Shown);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
