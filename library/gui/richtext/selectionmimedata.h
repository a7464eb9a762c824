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
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    using Release = std::function<bool()>;

    // No release: the text was judged and counted as it was handed out.
    explicit SelectionMimeData(std::shared_ptr<LeavingText> selection, Release release = Release());
    ~SelectionMimeData() override;

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Writes `mimeType` once; the selection goes once every format is written.
    void write(const QString& mimeType) const;

    // Whether the selection may leave, asked at the first take.
    bool released() const;

    mutable std::shared_ptr<LeavingText> m_selection;
    mutable QStringList m_written;
    Release m_release;
    mutable std::optional<bool> m_released;
};
