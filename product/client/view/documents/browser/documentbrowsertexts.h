#pragma once

#include <QCoreApplication>
#include <QString>

namespace browser {

// A text of the document browser window's translation context, which its
// parts share.
inline QString Tr(const char* id)
{
    return QCoreApplication::translate("DocumentBrowserView", id);
}

}  // namespace browser
