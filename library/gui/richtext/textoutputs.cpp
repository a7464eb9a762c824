#include "library/gui/richtext/textoutputs.h"

#include "library/gui/richtext/abstracttextreader.h"

#include <QAction>

#include <utility>

TextOutputs::TextOutputs(const QAction* exportToPdfFileAction, std::function<QString()> recordName)
    : m_exportToPdfFileAction(exportToPdfFileAction)
    , m_recordName(std::move(recordName))
{}

void TextOutputs::setReader(AbstractTextReader* reader)
{
    m_reader = reader;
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

AbstractTextReader* TextOutputs::printingReader() const
{
    if (m_reader) {
        m_reader->setPrintToFileAllowed(m_exportToPdfFileAction->isEnabled());
    }
    return m_reader;
}

void TextOutputs::print() const
{
    if (AbstractTextReader* reader = printingReader()) {
        reader->print(m_recordName());
    }
}

void TextOutputs::printPreview() const
{
    if (AbstractTextReader* reader = printingReader()) {
        reader->printPreview(m_recordName());
    }
}
