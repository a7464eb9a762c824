#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class AbstractTextReader;
class QAction;

// The ways a window's text leaves it as a file or on paper: its export to a
// text file, export to a PDF file, print and print preview actions, each
// forwarded to the text widget that shows the window's record now, with the
// record's name for the save dialogs to propose. Printing to a file writes
// a PDF: the widget offers it only while the window's Export to PDF action
// is enabled, as it is when the print dialog is built and when the print to
// a file takes effect (the gate's read before either may have taken it
// away). The widget reports what it wrote or printed with its counts, which
// the window audits.
class TextOutputs
{
public:
    TextOutputs(const QAction* exportToPdfFileAction, std::function<QString()> recordName);

    // The widget that the outputs go to from now on; null sends them nowhere.
    // It offers the print to a file as the window offers the export to PDF.
    void setReader(AbstractTextReader* reader);

    void exportToTextFile() const;
    void exportToPdfFile() const;
    void print() const;
    void printPreview() const;

private:
    const QAction* const m_exportToPdfFileAction;
    const std::function<QString()> m_recordName;
    QPointer<AbstractTextReader> m_reader;
};
