#pragma once

#include <QMetaType>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QVariant>

// The selection of a text widget as it leaves by the clipboard or a drag:
// plain text, HTML and OpenDocument text, as the toolkit offers it, written
// when first asked for. The OpenDocument text embeds the pictures that the
// selection shows; they are loaded as the widget loads them (TextResources),
// not from wherever their names point.
class SelectionMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit SelectionMimeData(const QTextDocumentFragment& selection);

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Writes every format once; the selection goes then.
    void write() const;

    mutable QTextDocumentFragment m_selection;
};
