#pragma once

#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class LeavingText;
class QTextDocument;

// Whether the toolkit's OpenDocument writer writes `document` as well-formed
// XML that keeps every character: its text and every text of its formats
// (a link, a name, a font family) hold only characters XML carries (no lone
// surrogate, no control character but a tab, a line feed or a carriage
// return, neither U+FFFE nor U+FFFF). The writer puts a lone surrogate in
// its XML as it is, and drops the others. Every OpenDocument text written by
// that writer is of a document that passes, or is not written.
bool OpenDocumentWritable(const QTextDocument& document);

// The selection of a text widget as it leaves by the clipboard or a drag:
// plain text, HTML and OpenDocument text, as the toolkit offers it, each
// written when first asked for and kept then (a program that takes the plain
// text never pays for the others). The OpenDocument text embeds the pictures
// that the selection shows; they are loaded as the widget loads them
// (TextResources), not from wherever their names point.
//
// A selection that is offered before anyone takes it (the X11 primary
// selection, filled at every change of a selection) carries a release: it is
// asked once, when the text is first taken, whether the text may leave (and
// counts it then); when it says no, the selection offers nothing from then on.
// Such a selection is taken only then, too: a selection of a whole page of
// 1 MiB costs its widget a seventh of a second to take, and one that
// grows by a key press at a time is offered at each.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    // Whether the selection, as it was taken (none when what was offered is
    // gone), may leave.
    using Release = std::function<bool(LeavingText* selection)>;
    // The selection as it is taken; none when what was offered is gone.
    using Take = std::function<std::shared_ptr<LeavingText>()>;

    // The text was judged and counted as it was handed out.
    explicit SelectionMimeData(std::shared_ptr<LeavingText> selection);
    // Offered now, taken when the text is first taken: `holdsText` is
    // whether the offered selection holds any.
    SelectionMimeData(Take take, bool holdsText, Release release);
    ~SelectionMimeData() override;

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Writes `mimeType` once; the selection goes once every format is written.
    void write(const QString& mimeType) const;

    // Whether the selection may leave, asked at the first take.
    bool released() const;
    void take() const;

    mutable std::shared_ptr<LeavingText> m_selection;
    mutable Take m_take;
    bool m_holdsText = false;
    mutable QStringList m_written;
    Release m_release;
    mutable std::optional<bool> m_released;
};
