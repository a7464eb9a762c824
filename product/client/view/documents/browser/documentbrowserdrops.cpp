/*
 * Packs a dragged folder or document into MIME data and decides what becomes of it over the main
 * and the side pane. ItemMimeData() serializes the item's whole record, and ParseDrop() reads it
 * back on the drop, so both must agree on format and message type. The hover checks look at
 * formats and entry types alone, while the drop decisions also look at the source and the bytes,
 * so a drag taken on hover can still be refused on the drop. A refusal is a default DropDecision,
 * with accepted false and no signal.
 */
#include "product/client/view/documents/browser/documentbrowserdrops.h"

#include <QListWidget>
#include <QMimeData>
#include <QtDebug>

#include <cstdlib>

namespace browser {

namespace {

bool OffersRecord(const QMimeData& data)
{
    return data.hasFormat(DocumentMimeType) || data.hasFormat(FolderMimeType);
}

// The record of the data, documents first, with the signal of a drop onto a
// folder or onto the open folder; refused when the bytes do not parse.
DropDecision ParseDrop(const QMimeData& data, bool ontoFolder, int folderId)
{
    DropDecision decision;
    decision.folderId = folderId;
    if (data.hasFormat(DocumentMimeType)) {
        // Failure returns a fresh decision rather than this one, so no half-read record or folder
        // id reaches the caller.
        if (!decision.document.ParseFromString(data.data(DocumentMimeType).toStdString())) {
            qCritical("document.ParseFromString() error!");
            return DropDecision();
        }
        decision.signal = ontoFolder ? DropSignal::MoveDocument : DropSignal::MoveDocumentToOpenFolder;
    } else if (data.hasFormat(FolderMimeType)) {
        if (!decision.folder.ParseFromString(data.data(FolderMimeType).toStdString())) {
            qCritical("folder.ParseFromString() error!");
            return DropDecision();
        }
        // A folder cannot go into itself; a drop below itself is left to the
        // server, which knows the whole tree.
        if (ontoFolder && decision.folder.folder_id() == folderId) {
            // Folder 7 dropped on the entry of folder 7 ends here. Dropped on empty space it does
            // not, as ontoFolder is then false and no target folder is known.
            return DropDecision();
        }
        decision.signal = ontoFolder ? DropSignal::MoveFolder : DropSignal::MoveFolderToOpenFolder;
    } else {
        return DropDecision();
    }
    decision.accepted = true;
    return decision;
}

}  // namespace

std::unique_ptr<QMimeData> ItemMimeData(const QListWidgetItem* item)
{
    // The null test comes first because the type is read from the item right after it.
    if (!item || (item->type() != FolderItem && item->type() != DocumentItem)) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    if (item->type() == FolderItem) {
        const std::string bytes = ItemRecord<zarv::data::Folder>(item, FolderRole).SerializeAsString();
        data->setData(FolderMimeType, QByteArray::fromStdString(bytes));
    } else {
        const std::string bytes = ItemRecord<zarv::data::Document>(item, DocumentRole).SerializeAsString();
        data->setData(DocumentMimeType, QByteArray::fromStdString(bytes));
    }
    return data;
}

bool StartsDrag(const QPoint& start, const QPoint& position, int startDragDistance)
{
    // Adds the horizontal and vertical distances, and the sum must exceed the limit: with a limit
    // of 10, a move by (6, 4) starts nothing, a move by (6, 5) starts a drag.
    return std::abs(position.x() - start.x()) + std::abs(position.y() - start.y()) > startDragDistance;
}

bool MainPaneTakesDrag(Qt::DropAction proposedAction,
                       const QMimeData& data,
                       bool onTarget,
                       std::optional<int> targetType)
{
    if (proposedAction != Qt::MoveAction || !OffersRecord(data)) {
        return false;
    }
    // An empty targetType while onTarget is true means empty space, which this pane takes.
    return !onTarget || !targetType || *targetType == FolderItem;
}

DropDecision DecideMainPaneDrop(Qt::DropAction proposedAction,
                                const QObject* source,
                                const QObject* pane,
                                const QMimeData& data,
                                const QListWidgetItem* target)
{
    // A source that is null or no list widget fails the cast and is refused. An item of this pane
    // let go on the pane's own empty space is refused too, but over one of its folder entries it
    // goes on.
    if (!qobject_cast<const QListWidget*>(source) || (source == pane && !target) || proposedAction != Qt::MoveAction) {
        return DropDecision();
    }
    if (target && target->type() != FolderItem) {
        return DropDecision();
    }
    // For empty space the id stays 0 and names no folder; the signal for the open folder tells the
    // receiver where the record goes.
    const int folderId = target ? ItemRecord<zarv::data::Folder>(target, FolderRole).folder_id() : 0;
    return ParseDrop(data, target != nullptr, folderId);
}

bool SidePaneTakesDrag(Qt::DropAction proposedAction,
                       bool fromAnotherList,
                       const QMimeData& data,
                       bool onTarget,
                       std::optional<int> targetType)
{
    const bool qualifies = proposedAction == Qt::MoveAction && fromAnotherList
                           && (data.hasFormat(DocumentMimeType) || data.hasFormat(FolderMimeType));
    if (!qualifies || !onTarget) {
        return qualifies;
    }
    // An empty optional equals neither type, so empty space is refused here, unlike in the main
    // pane.
    return targetType == HomeFolderItem || targetType == FolderItem;
}

DropDecision DecideSidePaneDrop(Qt::DropAction proposedAction,
                                const QObject* source,
                                const QObject* pane,
                                const QMimeData& data,
                                const QListWidgetItem* target)
{
    const bool fromAnotherList = qobject_cast<const QListWidget*>(source) && source != pane;
    // The target must be tested before its type is read; the hover rule is then applied again, so
    // hover and drop cannot disagree on entry types.
    if (!target
        || !SidePaneTakesDrag(proposedAction, fromAnotherList, data, true, std::optional<int>(target->type()))) {
        return DropDecision();
    }
    return ParseDrop(data, true, ItemRecord<zarv::data::Folder>(target, FolderRole).folder_id());
}

}  // namespace browser
