/*
 * Turns an operation and its purpose into the two sentences that the browser shows for a change of
 * its own that was not carried out. ChangeNotDoneOf walks a fixed table of translation ids, and
 * the first row that fits goes through NamedChangeText, which translates both ids and puts in or
 * takes out the record's name. The table holds ids, not finished sentences, so the translation is
 * made at the moment of the call.
 */
#include "product/client/view/documents/browser/documentbrowsertexts.h"

#include "library/gui/framework/replytable.h"

namespace {

// What the browser says of its own change that was not done, refused or
// unconfirmed (a change whose reply never came may have been made all the
// same), by the operation and its purpose; %1 is the record's name where
// the request names it.
struct ChangeTexts
{
    common::Opcode majorOpcode;
    // ReplyTable::AnyMinor makes the row fit whatever the purpose.
    common::Opcode minorOpcode;
    const char* refused;
    const char* unconfirmed;
};

// The first fitting row wins, so a row for one purpose must stand before an AnyMinor row of the
// same operation. QT_TRANSLATE_NOOP only marks an id for extraction and leaves it untranslated.
const ChangeTexts BrowserChangeTexts[] = {
    {common::InsertFolder, ReplyTable::AnyMinor, QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderNotCreated"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderMayNotBeCreated")},
    {common::InsertDocument, ReplyTable::AnyMinor, QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentNotCreated"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentMayNotBeCreated")},
    {common::UpdateFolder, common::RenameFolder, QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderNotRenamed"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderMayNotBeRenamed")},
    {common::UpdateFolder, common::RedescribeFolder, QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderNotRedescribed"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderMayNotBeRedescribed")},
    {common::UpdateFolder, common::MoveFolder, QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderNotMoved"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderMayNotBeMoved")},
    {common::UpdateDocument, common::RenameDocument, QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentNotRenamed"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentMayNotBeRenamed")},
    {common::UpdateDocument, common::RedescribeDocument,
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentNotRedescribed"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentMayNotBeRedescribed")},
    {common::UpdateDocument, common::MoveDocument, QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentNotMoved"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentMayNotBeMoved")},
    {common::DeleteFolder, ReplyTable::AnyMinor, QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderNotDeleted"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "FolderMayNotBeDeleted")},
    {common::DeleteDocument, ReplyTable::AnyMinor, QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentNotDeleted"),
     QT_TRANSLATE_NOOP("DocumentBrowserView", "DocumentMayNotBeDeleted")},
};

// A request that does not name the record leaves the name out.
QString NamedChangeText(const char* id, const std::string& name)
{
    QString text = browser::Tr(id);
    if (name.empty()) {
        // The space goes with the placeholder: "Folder %1 not moved" becomes "Folder not moved",
        // without a double space.
        return text.replace(QLatin1String(" %1"), QString());
    }
    // An id that has no translation comes back as itself, without %1; arg would then only log a
    // warning.
    return text.contains(QLatin1String("%1")) ? text.arg(QString::fromStdString(name)) : text;
}

}  // namespace

namespace browser {

ChangeNotDone ChangeNotDoneOf(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string& name)
{
    for (const ChangeTexts& texts : BrowserChangeTexts) {
        if (texts.majorOpcode == majorOpcode
            && (texts.minorOpcode == ReplyTable::AnyMinor || texts.minorOpcode == minorOpcode)) {
            return ChangeNotDone{NamedChangeText(texts.refused, name), NamedChangeText(texts.unconfirmed, name)};
        }
    }
    // Reached, for instance, by UpdateFolder with a purpose other than rename, redescribe or move.
    return ChangeNotDone{};
}

}  // namespace browser
