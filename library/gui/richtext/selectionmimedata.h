#pragma once

#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVariant>

#include <functional>
#include <optional>

// The selection of a text widget as it leaves by the clipboard or a drag:
// plain text, HTML and OpenDocument text, as the toolkit offers it, written
// when first asked for. The OpenDocument text embeds the pictures that the
// selection shows; they are loaded as the widget loads them (TextResources),
// not from wherever their names point.
//
// A selection that is offered before anyone takes it (the X11 primary
// selection, filled at every change of a selection) carries a release: it is
// asked once, when the text is first taken, whether the text may leave (and
// counts it then); when it says no, the selection offers nothing from then on.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    using Release = std::function<bool()>;

    // No release: the text was judged and counted as it was handed out.
    explicit SelectionMimeData(const QTextDocumentFragment& selection, Release release = Release());

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Writes every format once; the selection goes then.
    void write() const;

    // Whether the selection may leave, asked at the first take.
    bool released() const;

    mutable QTextDocumentFragment m_selection;
    Release m_release;
    mutable std::optional<bool> m_released;
};
