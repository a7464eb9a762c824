#pragma once

#include <QMap>
#include <QString>

#include <functional>

class AbstractViewWindow;
class QListWidgetItem;
class ReplyVerdict;
class Url;
class UrlDockWidget;
namespace zarv::data {
class Document;
class SelectDocumentWebpageReply;
}  // namespace zarv::data

// The web pages attached to the document of an editor, as its URL dock
// lists them: read from the server when the dock shows, opened in the
// desktop's web browser, and added, re-described and removed by the owner,
// each change sent to the server. A change that the server did not make is
// told in a box, and the list goes back to the pages that the server holds.
// Only secure pages are listed, opened or added.
class DocumentEditorWebPages
{
public:
    // `document` is the window's record; `ended` tells whether the window
    // has ended, after which a removal that the user confirms is not sent.
    DocumentEditorWebPages(AbstractViewWindow& window,
                           const zarv::data::Document& document,
                           UrlDockWidget& dock,
                           std::function<bool()> ended);

    // Reads the pages again.
    void load();
    // The answer of that read: lists its secure pages.
    void list(const zarv::data::SelectDocumentWebpageReply& pages);
    // That read was not done (refused, not answered, unreadable): said on
    // the failure line, once; pages never listed are no empty list, and the
    // dock closes.
    void notRead(const ReplyVerdict& verdict);
    void open(const Url& url) const;
    void add(const Url& url);
    void edit(const Url& url);
    // Asks first; the item goes once the server removed the page.
    void remove(QListWidgetItem* item);

private:
    // The text ids of a change not done, refused and unconfirmed.
    struct NotDoneTexts
    {
        const char* refused;
        const char* unconfirmed;
    };

    // After a change of the page at `url` that the server did not make: lists
    // the pages it holds again, then tells what was not done and why.
    void takeBack(const ReplyVerdict& verdict, const NotDoneTexts& texts, const Url& url);
    // Whether a read now finds the page at `url` deleted elsewhere; a read
    // not done finds nothing.
    bool foundGone(const Url& url) const;
    // Lists again the pages that the server holds, as last known.
    void showHeldPages();
    int documentId() const;

    AbstractViewWindow& m_window;
    const zarv::data::Document& m_document;
    UrlDockWidget& m_dock;
    const std::function<bool()> m_ended;
    // The web pages that the server holds, as far as this window knows: its
    // last reading and its changes since. Address to description.
    QMap<QString, QString> m_heldPages;
    // A read of the pages was answered once.
    bool m_listed = false;
};
