#pragma once

#include "library/common/codes.h"
#include "library/gui/framework/abstractmainwindow.h"

#include <QCoreApplication>
#include <QString>

#include <string>

namespace browser {

// A text of the document browser window's translation context, which its
// parts share.
inline QString Tr(const char* id)
{
    return QCoreApplication::translate("DocumentBrowserView", id);
}

// What the browser says of its own change that was not done, refused or
// unconfirmed (a change whose reply never came may have been made all the
// same), by the operation and its purpose, naming the record `name` where
// the request names one; empty sentences for a change it does not make.
ChangeNotDone ChangeNotDoneOf(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& name);

}  // namespace browser
