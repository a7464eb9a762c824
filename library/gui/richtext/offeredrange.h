#pragma once

#include <QObject>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>

// A range of a document that was offered to leave and is read only if
// another program takes it, maybe much later: it follows the changes made
// before it (its positions move with them) and after it (nothing to do),
// and is gone once a change reaches into it or the document goes. What is
// read of it then is the text that was offered, or nothing.
class OfferedRange : public QObject
{
    Q_OBJECT

public:
    OfferedRange(QTextDocument& document, int start, int end, QObject* parent = nullptr);

    // A cursor that selects the range as it is now; none once it is gone.
    std::optional<QTextCursor> selection() const;

private:
    void changed(int position, int removed, int added);

    QPointer<QTextDocument> m_document;
    int m_start;
    int m_end;
    bool m_gone = false;
};
