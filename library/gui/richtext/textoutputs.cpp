#include "library/gui/richtext/textoutputs.h"

#include "library/gui/richtext/abstracttextreader.h"

#include <utility>

TextOutputs::TextOutputs(std::function<QString()> recordName)
    : m_recordName(std::move(recordName))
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
