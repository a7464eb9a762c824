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
    explicit TextDocument(QObject* parent);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
