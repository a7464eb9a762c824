#pragma once

#include <QObject>
#include <QString>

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
    // Marks what `document` holds now as the shown form of `page`, which a
    // widget that shows it says with the line `notice`.
    static void Mark(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice);
    static void Unmark(QTextDocument& document);
    // The plain page that `document` shows, or none.
    static const PlainPage* Of(const QTextDocument* document);
    // The line that a widget showing `document` shows above it: empty unless
    // it shows a plain page.
    static QString NoticeOf(const QTextDocument* document);

private:
    PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice);
    static const PlainShowing* Current(const QTextDocument* document);

    std::shared_ptr<const PlainPage> m_page;
    QString m_notice;
    int m_revision;
};
