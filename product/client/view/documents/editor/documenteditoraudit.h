#pragma once

#include "library/common/codes.h"

#include "document3.pb.h"

class AbstractMainWindow;

// The audit requests of a document editor: one for every export, print,
// copy, cut and paste, sent by the window with the count that its text
// widget reported. Each carries the record as the window was opened with
// it, without its body, also after the body was edited and saved.
class DocumentEditorAudit
{
public:
    DocumentEditorAudit(AbstractMainWindow& window, const zarv::data::Document& opened);

    // `majorOpcode` is one of the five document audit requests; a cut is
    // audited as a copy.
    void send(common::Opcode majorOpcode, unsigned int size) const;

private:
    AbstractMainWindow& m_window;
    zarv::data::Document m_document;
};
