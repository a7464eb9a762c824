#pragma once

#include <QObject>

#include <memory>

class PlainPage;
class QTextDocument;

// The plain text that a document shows in place of a page too costly to show
// (PageSteps): a widget that shows it lets out the text as it was
// (PlainPage::original), never the cuts made to show it. The mark holds only
// while the document holds what the steps put in: any other change of its
// content ends it.
class PlainShowing : public QObject
{
    Q_OBJECT

public:
    // Marks what `document` holds now as the shown form of `page`.
    static void Mark(QTextDocument& document, std::shared_ptr<const PlainPage> page);
    static void Unmark(QTextDocument& document);
    // The plain page that `document` shows, or none.
    static const PlainPage* Of(const QTextDocument* document);

private:
    PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page);

    std::shared_ptr<const PlainPage> m_page;
    int m_revision;
};
