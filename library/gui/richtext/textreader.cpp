/*
 * Shows pages in steps through PageSteps and guards the ways their text leaves. Find, export and
 * print first finish the pending steps and then run the base's version, which so works on the
 * whole page. The copy slot, the copy key and the selection's data depend on copyAllowed(). The
 * mouse handlers keep the state of the left button, by which createMimeDataFromSelection() tells a
 * drag from other requests.
 */
#include "library/gui/richtext/textreader.h"

#include "library/gui/richtext/leavingtext.h"
#include "library/gui/richtext/paintwatch.h"

#include <QAction>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextDocumentFragment>

#include <memory>

TextReader::TextReader(QWidget* parent)
    : AbstractTextReader(parent)
    , m_pageSteps(*this)
    , m_copyGated(false)
    , m_leftButtonDown(false)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    paintWatch().setOwnSteps(&m_pageSteps);
    connect(&m_pageSteps, &PageSteps::whole, this, &TextReader::pageWhole);
}

void TextReader::setCopyAction(QAction* copyAction)
{
    // Stays set when the action is null or deleted later, so copyAllowed() then refuses; before
    // the first call it lets everything through.
    m_copyGated = true;
    m_copyAction = copyAction;
}

void TextReader::showPage(const HtmlParts& page)
{
    m_pageSteps.show(page);
}

void TextReader::showPage(const PageProof::Build& build)
{
    m_pageSteps.show(build);
}

void TextReader::findText()
{
    m_pageSteps.finish();
    AbstractTextReader::findText();
}

void TextReader::exportToTextFile(const QString& pathName)
{
    m_pageSteps.finish();
    AbstractTextReader::exportToTextFile(pathName);
}

void TextReader::exportToPdfFile(const QString& pathName)
{
    m_pageSteps.finish();
    AbstractTextReader::exportToPdfFile(pathName);
}

void TextReader::print(const QString& fileName)
{
    m_pageSteps.finish();
    AbstractTextReader::print(fileName);
}

void TextReader::printPreview(const QString& fileName)
{
    m_pageSteps.finish();
    AbstractTextReader::printPreview(fileName);
}

void TextReader::copyToClipboard()
{
    if (copyAllowed()) {
        AbstractTextReader::copyToClipboard();
    }
}

void TextReader::keyPressEvent(QKeyEvent* event)
{
    // The copy key goes through the counting slot, or nowhere.
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
        event->accept();
        return;
    }
    AbstractTextReader::keyPressEvent(event);
}

void TextReader::mousePressEvent(QMouseEvent* event)
{
    m_leftButtonDown = event->button() == Qt::LeftButton;
    AbstractTextReader::mousePressEvent(event);
}

void TextReader::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared before the base handles the release, which may ask for the finished selection for
    // the mouse clipboard: that request must not count as a drag.
    m_leftButtonDown = false;
    AbstractTextReader::mouseReleaseEvent(event);
}

QMimeData* TextReader::createMimeDataFromSelection() const
{
    if (!copyAllowed()) {
        return new QMimeData;
    }
    // The flag serves one drag: the drag can swallow the button's release, and a flag left set
    // would make a later copy pass for a drag.
    if (m_leftButtonDown) {
        // A drag out: the reader takes no drops, so the text always leaves.
        m_leftButtonDown = false;
        if (!admits(Use::Copy)) {
            return new QMimeData;
        }
        // The selection is taken once: the drag carries what is counted.
        const std::shared_ptr<LeavingText> leaving = Leaving(textCursor());
        emit const_cast<TextReader*>(this)->copyBytesToClipboard(CountOf(leaving->plainText()));
        return selectionHandedOut(leaving);
    }
    return AbstractTextReader::createMimeDataFromSelection();
}

bool TextReader::copyAllowed() const
{
    return !m_copyGated || (m_copyAction && m_copyAction->isEnabled());
}
