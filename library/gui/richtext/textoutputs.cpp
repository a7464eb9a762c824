/*
 * Forwards each output request to the reader set last, asking for the record's name only at that
 * moment, and drops the request, with the name unasked, while there is no reader or once it is
 * deleted.
 */
#include "library/gui/richtext/textoutputs.h"

#include "library/gui/richtext/abstracttextreader.h"

#include <QAction>
#include <QPointer>

#include <utility>

TextOutputs::TextOutputs(const QAction* exportToPdfFileAction, std::function<QString()> recordName)
    : m_exportToPdfFileAction(exportToPdfFileAction)
    , m_recordName(std::move(recordName))
{}

void TextOutputs::setReader(AbstractTextReader* reader)
{
    m_reader = reader;
    if (reader) {
        // Read when the print dialog is built and when a print to a file
        // takes effect, after the gate's reads, never before.
        const QPointer<const QAction> exportToPdfFile(m_exportToPdfFileAction);
        // The lambda holds its own guarded pointer and not this object, so the reader can still
        // ask after this object is gone; a deleted action answers false.
        reader->setPrintToFileOffer([exportToPdfFile]() { return exportToPdfFile && exportToPdfFile->isEnabled(); });
    }
}

void TextOutputs::exportToTextFile() const
{
    if (m_reader) {
        m_reader->exportToTextFile(m_recordName());
    }
}

void TextOutputs::exportToPdfFile() const
{
    if (m_reader) {
        m_reader->exportToPdfFile(m_recordName());
    }
}

void TextOutputs::print() const
{
    if (m_reader) {
        m_reader->print(m_recordName());
    }
}

void TextOutputs::printPreview() const
{
    if (m_reader) {
        m_reader->printPreview(m_recordName());
    }
}
