#include "library/gui/richtext/abstracttextreader.h"

#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/messagebox.h"
#include "library/gui/framework/plaintooltip.h"
#include "library/gui/framework/servercall.h"
#include "library/gui/proof/displaymarks.h"
#include "library/gui/proof/htmlpieces.h"
#include "library/gui/proof/shapedscripts.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/proof/textresources.h"
#include "library/gui/richtext/finddialog.h"
#include "library/gui/richtext/fontcoverage.h"
#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/offeredrange.h"
#include "library/gui/richtext/paintwatch.h"
#include "library/gui/richtext/plainpage.h"
#include "library/gui/richtext/plainshowing.h"
#include "library/gui/richtext/selectionmimedata.h"
#include "library/gui/richtext/timedprinter.h"

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRect>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextFormat>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>
#include <utility>

AbstractTextReader::AbstractTextReader(QWidget* parent)
    : QTextEdit(parent)
    , m_paintWatch(new PaintWatch(*this))
    , m_copyAvailable(false)
{
    setFocusPolicy(Qt::ClickFocus);
    TextResources::drawPicturesOf(*document());
    connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

bool AbstractTextReader::getCopyAvailable() const
{
    return m_copyAvailable;
}

void AbstractTextReader::findText()
{
    FindDialog dialog(*this, this);
    dialog.exec();
}

void AbstractTextReader::exportToTextFile(const QString& pathName)
{
    if (!admits(Use::ExportToTextFile)) {
        return;
    }
    const QString title = tr("ExportToTextFile");
    QFileDialog dialog(this, title, pathName, QStringLiteral("Text Files (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog gives a name without a suffix the ".txt" of its filter, so
    // that its question before an overwrite is about the file written.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // The dialog may have stood open while the right was taken away: the
    // export is judged again as it takes effect, on what is read now.
    if (!admits(Use::ExportToTextFile)) {
        return;
    }
    const QString fileName = dialog.selectedFiles().constFirst();
    QTextDocumentWriter writer(fileName);
    // A page shown as its plain text is written as the text it was, and one
    // whose display changes are marked without them (LeavingText).
    QTextCursor whole(document());
    whole.select(QTextCursor::Document);
    TextDocument plainText(nullptr, TextDocument::Use::ParsedOnly);
    const PlainPage* plain = PlainShowing::Of(document());
    std::unique_ptr<QTextDocument> undone;
    const QTextDocument* written = document();
    if (plain) {
        plainText.setPlainText(plain->text());
        written = &plainText;
    } else if (displaymarks::Holds(whole)) {
        // In the format the writer takes from the name.
        undone = LeavingText(whole).document(QFileInfo(fileName).suffix().toLatin1());
        written = undone.get();
    }
    // The toolkit's OpenDocument writer writes what XML carries, or nothing.
    const QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    const bool openDocument = suffix == "odt" || suffix == "odf" || suffix == "opendocumentformat";
    // HTML is written as every other road out of a window writes it
    // (DocumentHtml): the toolkit's own writer loses formats (a relative
    // font size beside a pixel size, directions, alignments).
    bool exported = false;
    if (suffix == "html" || suffix == "htm") {
        QFile file(fileName);
        const QByteArray page = DocumentHtml(*written).toUtf8();
        exported = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(page) == page.size();
    } else {
        exported = (!openDocument || OpenDocumentWritable(*written)) && writer.write(written);
    }
    if (!exported) {
        reportExportFailure(title, fileName);
        return;
    }
    emit exportBytesToTextFile(undone ? CountOf(undone->toPlainText()) : plainTextCount());
}

void AbstractTextReader::exportToPdfFile(const QString& pathName)
{
    if (!admits(Use::ExportToPdfFile)) {
        return;
    }
    const QString title = tr("ExportToPdfFile");
    const QString fileName = QFileDialog::getSaveFileName(this, title, pathName, QStringLiteral("PDF Files (*.pdf)"));
    // Judged again as it takes effect: the dialog may have stood open while
    // the right was taken away.
    if (fileName.isEmpty() || !admits(Use::ExportToPdfFile)) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFileName(fileName);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // What leaves the widget, the page whole.
    const bool plain = printLeaving(&printer, false);
    // The print routine reports nothing: a file that could not be opened
    // leaves the printer in its error state, or no file at all.
    const QFileInfo written(fileName);
    if (printer.printerState() == QPrinter::Error || !written.isFile() || written.size() == 0) {
        reportExportFailure(title, fileName);
        return;
    }
    emit exportBytesToPdfFile(plainTextCount());
    if (plain) {
        reportPrintedPlain(title);
    }
}

void AbstractTextReader::print(const QString&)
{
    if (!admits(Use::Print)) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const auto dialog = std::make_unique<QPrintDialog>(&printer, this);
    if (textCursor().hasSelection()) {
        dialog->setOption(QAbstractPrintDialog::PrintSelection);
    }
    // Offered as the window offers it after the gate's read.
    dialog->setOption(QAbstractPrintDialog::PrintToFile, printToFileOffered());
    dialog->setWindowTitle(tr("PrintDialog"));
    if (dialog->exec() == QDialog::Accepted) {
        // Judged as it takes effect, now that the dialog has closed.
        reportPrint(printOn(&printer));
    }
}

void AbstractTextReader::printPreview(const QString&)
{
    if (!admits(Use::Print)) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const auto dialog = std::make_unique<QPrintPreviewDialog>(&printer);
    MarkOpenedOver(dialog.get(), window());
    std::optional<Printed> printed;
    connect(
        dialog.get(), &QPrintPreviewDialog::paintRequested, this,
        [this, &printed](QPrinter* target) {
            // The preview draws its pages as pictures, on the screen; a print
            // from it paints on the printer itself, after the preview's own
            // print dialog, which may offer a file: a print of its own, judged
            // then, however long the preview stood open.
            if (target->paintEngine() && target->paintEngine()->type() == QPaintEngine::Picture) {
                // What leaves the widget, as a print from it prints.
                const bool selection = target->printRange() == QPrinter::Selection;
                printLeaving(target, selection);
            } else {
                printed = printOn(target);
            }
        },
        Qt::DirectConnection);
    // A preview closed without printing counts nothing.
    if (dialog->exec() == QDialog::Accepted && printed) {
        reportPrint(*printed);
    }
}

AbstractTextReader::Printed AbstractTextReader::printOn(QPrinter* printer)
{
    // The print dialog's file output, or a PDF printer: no paper.
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat || !printer->outputFileName().isEmpty();
    // A file that the window does not offer (the preview's own print dialog
    // offers one whatever the window does) is refused in words of its own.
    if (toFile && !printToFileOffered()) {
        return Printed::Refused;
    }
    // A print is judged as it takes effect, on what the gate reads now: the
    // offer may stand from before a right was taken away. A print to a file
    // writes a PDF, an export to PDF too; both reads are one action.
    const ActionDeadline printing;
    if (!admits(Use::Print) || (toFile && !admits(Use::ExportToPdfFile))) {
        return Printed::Withheld;
    }
    // What leaves the widget: the page, or its selection where the printer
    // asks for it.
    const bool selection = printer->printRange() == QPrinter::Selection;
    const bool plain = printLeaving(printer, selection);
    // The print routine reports nothing: a file that could not be opened (a
    // folder, no name, no place to write) leaves the printer in its error
    // state, or no file at all.
    if (printer->printerState() == QPrinter::Error) {
        return Printed::Nothing;
    }
    if (toFile) {
        const QFileInfo written(printer->outputFileName());
        if (!written.isFile() || written.size() == 0) {
            return Printed::Nothing;
        }
    }
    return plain ? Printed::DonePlain : Printed::Done;
}

bool AbstractTextReader::printLeaving(QPrinter* printer, bool selection)
{
    // Built once, for the rehearsal and the print both.
    std::optional<std::unique_ptr<QTextDocument>> leaving;
    const auto print = [this, selection, &leaving](QPrinter* on) {
        if (!leaving) {
            leaving = printedDocument(selection);
            // Laid out on the user's thread, a letter of a script that no
            // installed font shapes would try every installed font first, to
            // end as a box: it is painted as that box.
            if (*leaving) {
                ShapedScripts::BoxLetters(**leaving);
            }
        }
        if (*leaving) {
            (*leaving)->print(on);
        } else {
            QTextEdit::print(on);
        }
    };
    // A job sent to the printer cannot be taken back (paper).
    const auto jobBegins = [this] {
        if (m_printJobHook) {
            m_printJobHook();
        }
    };
    const PaintedPage* page = m_paintWatch->judgedPage();
    if (!page) {
        jobBegins();
        print(printer);
        return false;
    }
    // Once a print of what the widget shows ran over, no page of it is
    // painted rich again: each later print is plain from its start.
    if (!m_paintWatch->printsPlain()) {
        // Rehearsed first, where no sheet is spent: what reaches the printer
        // is the page whole, or its plain text whole, never part of each.
        TimedPrinter rehearsal(*printer, page->pageSeams().clock);
        print(&rehearsal);
        if (!rehearsal.overran()) {
            jobBegins();
            print(printer);
            return false;
        }
        m_paintWatch->printRanOver();
    }
    // A rehearsed page ran past its allowance: what leaves is printed as its
    // plain text.
    QTextCursor printed(document());
    if (selection && textCursor().hasSelection()) {
        printed = textCursor();
    } else {
        printed.select(QTextCursor::Document);
    }
    const std::unique_ptr<QTextDocument> plain = PlainPrinted(Leaving(printed)->plainText(), document()->defaultFont());
    jobBegins();
    plain->print(printer);
    return true;
}

std::unique_ptr<QTextDocument> AbstractTextReader::printedDocument(bool selection) const
{
    QTextCursor printed(document());
    const QTextCursor selected = textCursor();
    if (selection && selected.hasSelection()) {
        printed = selected;
    } else {
        printed.select(QTextCursor::Document);
    }
    if (const PlainPage* plain = PlainShowing::Of(document())) {
        return PlainPrinted(plain->original(printed.selectionStart(), printed.selectionEnd()),
                            document()->defaultFont());
    }
    if (!displaymarks::Holds(printed)) {
        const QString shown = printed.selectedText();
        ShapedScripts().awaitVerdicts(shown);
        if (ShapedScripts::Boxed(shown) == shown) {
            return nullptr;
        }
    }
    std::unique_ptr<QTextDocument> leaving = LeavingText(printed).document("pdf");
    // The pictures as the page shows them: the document of what leaves
    // loads none.
    const QVector<QTextFormat> formats = leaving->allFormats();
    for (const QTextFormat& format : formats) {
        if (!format.isImageFormat()) {
            continue;
        }
        const QUrl name(format.toImageFormat().name());
        const QVariant picture = document()->resource(QTextDocument::ImageResource, name);
        if (picture.isValid()) {
            leaving->addResource(QTextDocument::ImageResource, name, picture);
        }
    }
    ShapedScripts().awaitVerdicts(leaving->toRawText());
    return leaving;
}

std::unique_ptr<QTextDocument> AbstractTextReader::PlainPrinted(const QString& text, const QFont& font)
{
    auto plain = std::make_unique<TextDocument>(nullptr, TextDocument::Use::ParsedOnly);
    plain->setDefaultFont(font);
    ShapedScripts().awaitVerdicts(text);
    const PlainPage plainSteps(text, FontCoverage(plain->defaultFont()));
    QTextCursor end(plain.get());
    // The steps as stored, each position where the shown steps hold it.
    QString stored;
    for (int step = 0; step < plainSteps.stepCount(); ++step) {
        end.insertText(plainSteps.shownStep(step));
        stored += plainSteps.step(step);
    }
    ShapedScripts::BoxLetters(*plain, stored);
    return plain;
}

void AbstractTextReader::reportPrint(Printed printed)
{
    switch (printed) {
    case Printed::Done:
        emit printBytes(plainTextCount());
        break;
    case Printed::DonePlain:
        emit printBytes(plainTextCount());
        reportPrintedPlain(tr("PrintDialog"));
        break;
    case Printed::Refused:
        MessageBox::warning(this, tr("PrintDialog"), tr("PrintToFileNotAllowed"));
        break;
    case Printed::Nothing:
        MessageBox::warning(this, tr("PrintDialog"), tr("PrintFailed"));
        break;
    case Printed::Withheld:
        // The gate said why.
        break;
    }
}

void AbstractTextReader::copyToClipboard()
{
    if (!m_copyAvailable || !admits(Use::Copy)) {
        return;
    }
    // The selection is taken once: the copy hands out what is counted.
    m_leaving = Leaving(textCursor());
    const std::shared_ptr<LeavingText> leaving = m_leaving;
    handOut(&QTextEdit::copy);
    emit copyBytesToClipboard(CountOf(leaving->plainText()));
}

void AbstractTextReader::setPrintToFileAllowed(bool allowed)
{
    m_printToFileOffered = [allowed]() { return allowed; };
}

void AbstractTextReader::setPrintJobHook(std::function<void()> hook)
{
    m_printJobHook = std::move(hook);
}

void AbstractTextReader::setPrintToFileOffer(std::function<bool()> offered)
{
    m_printToFileOffered = std::move(offered);
}

bool AbstractTextReader::printToFileOffered() const
{
    return m_printToFileOffered && m_printToFileOffered();
}

void AbstractTextReader::setUseGate(UseGate* gate)
{
    m_gated = true;
    m_gate = gate;
}

bool AbstractTextReader::admits(Use use) const
{
    if (!m_gated) {
        return true;
    }
    return m_gate && m_gate->admits(use);
}

void AbstractTextReader::handOut(void (QTextEdit::*act)())
{
    m_handingOut = true;
    (this->*act)();
    m_handingOut = false;
    m_leaving.reset();
}

QMimeData* AbstractTextReader::selectionHandedOut() const
{
    return selectionHandedOut(m_leaving ? m_leaving : Leaving(textCursor()));
}

QMimeData* AbstractTextReader::selectionHandedOut(std::shared_ptr<LeavingText> leaving)
{
    return new SelectionMimeData(std::move(leaving));
}

std::shared_ptr<LeavingText> AbstractTextReader::Leaving(const QTextCursor& cursor)
{
    const PlainPage* plain = PlainShowing::Of(cursor.document());
    if (!plain) {
        return std::make_shared<LeavingText>(cursor);
    }
    return std::make_shared<LeavingText>(plain->original(cursor.selectionStart(), cursor.selectionEnd()));
}

void AbstractTextReader::updateCopyAvailable(bool yes)
{
    m_copyAvailable = yes;
    if (!yes) {
        // The selection is gone: the next one is another.
        m_countedPrimary.reset();
    }
}

QVariant AbstractTextReader::loadResource(int type, const QUrl& name)
{
    return TextResources::load(*document(), type, name);
}

QMimeData* AbstractTextReader::createMimeDataFromSelection() const
{
    if (m_handingOut) {
        return selectionHandedOut();
    }
    // Offered at every change of the selection: the selection is taken, and
    // what leaves of it made (and counted), only once another program takes
    // it, and only while what was offered is still there.
    const QTextCursor cursor = textCursor();
    const OfferedSelection offered{document(), document()->revision(), cursor.selectionStart(), cursor.selectionEnd(),
                                   cursor.hasSelection()};
    const auto range = std::make_shared<OfferedRange>(*document(), offered.start, offered.end);
    const SelectionMimeData::Take take = [range]() -> std::shared_ptr<LeavingText> {
        const std::optional<QTextCursor> selection = range->selection();
        return selection ? Leaving(*selection) : nullptr;
    };
    // The widget may be gone when another program takes the selection: then
    // nobody can judge or count it, and nothing leaves.
    const QPointer<AbstractTextReader> self(const_cast<AbstractTextReader*>(this));
    return new SelectionMimeData(take, offered.holdsText, [self, offered](LeavingText* text) {
        return self && self->release(offered, text ? CountOf(text->plainText()) : 0);
    });
}

bool AbstractTextReader::release(const OfferedSelection& offered, unsigned int count)
{
    if (!offered.holdsText || count == 0) {
        return true;
    }
    if (!admits(Use::Copy)) {
        return false;
    }
    if (!m_countedPrimary || !m_countedPrimary->sameAs(offered)) {
        m_countedPrimary = offered;
        emit copyBytesToClipboard(count);
    }
    return true;
}

bool AbstractTextReader::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        showFormatToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    return QTextEdit::event(event);
}

bool AbstractTextReader::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        showFormatToolTip(*static_cast<QHelpEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::Paint) {
        return m_paintWatch->paint(*static_cast<QPaintEvent*>(event),
                                   [this, event] { return QTextEdit::viewportEvent(event); });
    }
    return QTextEdit::viewportEvent(event);
}

void AbstractTextReader::showFormatToolTip(const QHelpEvent& event)
{
    const QPoint position = viewport()->mapFromGlobal(event.globalPos());
    plaintooltip::Show(event, cursorForPosition(position).charFormat().toolTip(), viewport());
}

void AbstractTextReader::setNotice(const QString& text)
{
    if (text.isEmpty()) {
        delete m_notice;
        m_notice = nullptr;
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    if (!m_notice) {
        m_notice = new QLabel(this);
        m_notice->setObjectName(QStringLiteral("notice"));
        m_notice->setTextFormat(Qt::PlainText);
        m_notice->setAutoFillBackground(true);
        m_notice->setBackgroundRole(QPalette::ToolTipBase);
        m_notice->setForegroundRole(QPalette::ToolTipText);
        m_notice->setMargin(4);
    }
    m_notice->setText(text);
    m_notice->show();
    placeNotice();
}

QString AbstractTextReader::notice() const
{
    return m_notice ? m_notice->text() : QString();
}

void AbstractTextReader::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    placeNotice();
}

void AbstractTextReader::placeNotice()
{
    if (!m_notice) {
        return;
    }
    const int height = m_notice->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect inside = contentsRect();
    m_notice->setGeometry(inside.left(), inside.top(), inside.width(), height);
}

void AbstractTextReader::focusInEvent(QFocusEvent* event)
{
    emit focusIn(event);
    QTextEdit::focusInEvent(event);
}

unsigned int AbstractTextReader::CountOf(const QString& text)
{
    return static_cast<unsigned int>(text.size());
}

void AbstractTextReader::reportPrintedPlain(const QString& title)
{
    // The page stays rich in the window: its own line about a page too
    // costly to show would not be true.
    MessageBox::information(this, title, tr("PrintedAsPlainText"));
}

void AbstractTextReader::reportExportFailure(const QString& title, const QString& fileName)
{
    MessageBox::warning(this, title, tr("ExportFailed").arg(QDir::toNativeSeparators(fileName)));
}

unsigned int AbstractTextReader::plainTextCount() const
{
    const PlainPage* plain = PlainShowing::Of(document());
    return CountOf(plain ? plain->text() : document()->toPlainText());
}
