#pragma once

#include "library/gui/framework/usegate.h"

#include <QMimeData>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QFont;
class QFocusEvent;
class QHelpEvent;
class LeavingText;
class QLabel;
class QResizeEvent;
class QTextCursor;
class QTextDocument;
class PaintWatch;
class QPrinter;
class QString;
class QUrl;

// The rich-text widget of the document and message windows. It exports its
// document to a text or PDF file, prints it, previews the print, copies the
// selection and opens the find dialog. It audits nothing itself: after each
// of these operations it emits a count that the window turns into the audit
// request of its record. Every count is a length in UTF-16 code units, cut
// to 32 bits. Whatever document it shows, it loads pictures and style sheets
// only as TextResources allows, also for a print, an export or a selection
// that leaves it.
//
// Once a window hands it its gate (UseGate), every way out (copy, cut, a
// drag, the primary selection, the exports, a print and its preview) asks
// the gate for its use first, and again as it takes effect once its dialog
// has closed (a print from the preview, a print to a file: a print and an
// export to PDF); a use not granted does nothing and counts nothing, and
// once the gate is gone nothing leaves.
class AbstractTextReader : public QTextEdit
{
    Q_OBJECT

public:
    explicit AbstractTextReader(QWidget* parent);

    // Whether the widget holds a selection that can be copied.
    bool getCopyAvailable() const;
    // Whether print and print preview may write to a file (the window
    // offers the export to PDF); not at first. The offer is read when the
    // print dialog is built and again when a print to a file takes effect.
    void setPrintToFileAllowed(bool allowed);
    void setPrintToFileOffer(std::function<bool()> offered);
    // Called as each job that a print sends to its printer begins (a
    // preview's paint of its pages too); the hook by which tests keep each
    // job apart, as paper keeps every sheet.
    void setPrintJobHook(std::function<void()> hook);
    // The gate of the record the widget shows, which judges every use.
    void setUseGate(UseGate* gate);

    // For a document of the toolkit's own; a TextDocument loads by itself.
    QVariant loadResource(int type, const QUrl& name) override;

    // One line above the text that says how it is shown (a page shown as its
    // plain text, since its formatting costs too much); none when empty.
    void setNotice(const QString& text);
    QString notice() const;

public slots:
    // Runs the find dialog on this widget and returns when it closes.
    virtual void findText();
    // The save dialogs propose `pathName` and ask before a file is
    // overwritten. The text dialog gives a name without a suffix ".txt";
    // the format follows the suffix (txt, htm/html, odt, md). A
    // cancelled dialog does nothing; a failed export is reported in a box
    // and emits no count.
    virtual void exportToTextFile(const QString& pathName);
    virtual void exportToPdfFile(const QString& pathName);
    // The names are not used. Printing to a file writes a PDF: it is offered
    // and done only while the print to a file is offered, and judged as an
    // export to PDF too. A print that wrote or printed nothing is reported in
    // a box and emits no count. A print or an export to PDF done as the plain
    // text, its formatting too costly to print, is counted and said in a box.
    virtual void print(const QString& fileName);
    virtual void printPreview(const QString& fileName);
    virtual void copyToClipboard();
    virtual void updateCopyAvailable(bool yes);

signals:
    void focusIn(QFocusEvent* focusEvent);
    // The length of the whole document's plain text.
    void exportBytesToTextFile(unsigned int bytesOut);
    void exportBytesToPdfFile(unsigned int bytesOut);
    void printBytes(unsigned int bytesOut);
    // The length of the selected text (a paragraph break counts as one).
    void copyBytesToClipboard(unsigned int bytesOut);

protected:
    // A tool tip that a word's format carries (another user wrote it) shows
    // as typed, never as markup.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The selection as SelectionMimeData. Handed out by a copy or cut, it
    // was judged and is counted there. Otherwise it is offered on the mouse
    // selection (the X11 primary selection), which any program reads: it is
    // judged and counted as a copy when another program first takes it, once
    // for each selection the user makes, however often it was offered.
    QMimeData* createMimeDataFromSelection() const override;

    // Whether the window's gate grants `use` now.
    bool admits(Use use) const;
    // Runs the text edit's copy or cut: the selection it hands out was
    // judged by the caller and is counted by it.
    void handOut(void (QTextEdit::*act)());
    // The selection, judged and counted by the caller: the one a copy took,
    // while it runs.
    QMimeData* selectionHandedOut() const;
    static QMimeData* selectionHandedOut(std::shared_ptr<LeavingText> leaving);
    // What leaves a widget of the selection of `cursor` (LeavingText): the
    // body as the toolkit reads it, without what the display changed; where
    // the document shows a page as its plain text (PlainShowing), the text
    // as it was, without the cuts made to show it.
    static std::shared_ptr<LeavingText> Leaving(const QTextCursor& cursor);

    // The count that the signals carry for `text`.
    static unsigned int CountOf(const QString& text);

    // What a print (an export to PDF, a print, its preview) prints: the
    // page, or with `selection` its selection, as it leaves the widget
    // (LeavingText), with the display's changes undone and the pictures the
    // page shows, or a page shown plain as the text it was (PlainPrinted);
    // none where that is the page as shown, which the text edit prints
    // itself. The verdicts on its scripts are known: a print boxes each
    // letter of a script that no installed font shapes as it paints
    // (ShapedScripts::BoxLetters), which is all the toolkit could draw of it,
    // and lays none out on the user's thread.
    std::unique_ptr<QTextDocument> printedDocument(bool selection) const;
    // `text` printed plain, in the blocks of the steps of a plain page as the
    // window would show it (no paragraph whose layout alone costs past a
    // step's bound), a letter that no installed font shapes as its box.
    static std::unique_ptr<QTextDocument> PlainPrinted(const QString& text, const QFont& font);

    // The watch of the view's paints (PaintWatch): each paint of a page
    // shown rich is timed, and the first past its allowance turns the rest
    // of the page plain.
    PaintWatch& paintWatch() const { return *m_paintWatch; }

private:
    enum class Printed
    {
        // A file that the window does not offer.
        Refused,
        // The gate did not grant the print, and said why.
        Withheld,
        Nothing,
        Done,
        // Done as the plain text of what leaves: a printed page ran past its
        // allowance, now or in an earlier print of the same content.
        DonePlain
    };
    // Prints the widget's contents on the printer once the gate grants the
    // print (and, for a file, the export to PDF) now, unless it is a file
    // that the window does not offer; what came of it.
    Printed printOn(QPrinter* printer);
    // Prints what leaves the widget (the page, or with `selection` its
    // selection) on `printer`. Where the window's clock judges the page
    // shown (PaintWatch), the print is rehearsed first on a printer that
    // writes nowhere, each page timed (TimedPrinter), and sent only if no
    // page ran past its allowance; else the text of what leaves is sent
    // plain instead, whole. Once a print of the widget's content ran over,
    // every later print of it is plain from its start, unrehearsed, until the
    // content changes (PaintWatch::printsPlain). Whether it was printed plain
    // so.
    bool printLeaving(QPrinter* printer, bool selection);
    bool printToFileOffered() const;
    // Counts a print that was done, or tells why nothing was printed.
    void reportPrint(Printed printed);
    // Tells, under `title`, that a print or export was done as plain text,
    // its formatting too costly to print.
    void reportPrintedPlain(const QString& title);
    void reportExportFailure(const QString& title, const QString& fileName);
    unsigned int plainTextCount() const;
    void showFormatToolTip(const QHelpEvent& event);
    // A selection as it was offered: where it lay in which document, and its
    // count.
    struct OfferedSelection
    {
        const QTextDocument* document = nullptr;
        int revision = -1;
        int start = -1;
        int end = -1;
        bool holdsText = false;

        bool sameAs(const OfferedSelection& other) const
        {
            return document == other.document && revision == other.revision && start == other.start && end == other.end;
        }
    };

    // When another program first takes the offered selection, `count` long:
    // whether the gate lets it leave; counted unless this selection was
    // counted.
    bool release(const OfferedSelection& offered, unsigned int count);

    void placeNotice();

    PaintWatch* m_paintWatch;
    QLabel* m_notice = nullptr;
    bool m_copyAvailable;
    std::function<bool()> m_printToFileOffered;
    std::function<void()> m_printJobHook;
    // Once a gate was handed over, it alone lets anything out.
    bool m_gated = false;
    QPointer<UseGate> m_gate;
    // A copy or cut runs: the selection asked for now is handed out; the one
    // a copy took, if it took one.
    bool m_handingOut = false;
    std::shared_ptr<LeavingText> m_leaving;
    // The selection last counted as it was taken from the mouse selection;
    // none once the widget has no selection.
    std::optional<OfferedSelection> m_countedPrimary;
};
