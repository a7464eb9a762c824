#pragma once

#include <QObject>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

class PlainPage;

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
    // The next match of `text` in `document` after `from` (before it, searching backward), as
    // QTextDocument::find finds it, or a null cursor: a match in the text as stored, selected over the shown
    // positions that stand for it. Every road that searches a shown page (Find, Find All, Replace All) searches
    // through here. A page shows some letters otherwise (a box for a letter no installed font shapes, a break
    // opportunity added, a control's symbol, a list's number written out), which a search of the document would
    // miss or match: in a document that shows a plain page, the match is one in the text as it was
    // (PlainPage::text), among the positions the document holds so far; in another, one in a block's words with
    // the display's marks undone (displaymarks: a box or a zero-width space read as the letters of its name, a
    // character the display added read as none), within a block as the document's own search.
    static QTextCursor
    Find(QTextDocument& document, const QString& text, const QTextCursor& from, QTextDocument::FindFlags flags);

private:
    PlainShowing(QTextDocument& document, std::shared_ptr<const PlainPage> page, const QString& notice);
    static const PlainShowing* Current(const QTextDocument* document);

    std::shared_ptr<const PlainPage> m_page;
    QString m_notice;
    int m_revision;
};
