#pragma once

#include <QCoreApplication>
#include <QString>

namespace documenteditor {

// A text of the document editor window's translation context, which its
// parts share.
inline QString Tr(const char* id)
{
    return QCoreApplication::translate("DocumentEditorView", id);
}

}  // namespace documenteditor
