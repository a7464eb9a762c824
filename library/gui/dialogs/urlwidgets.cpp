/*
 * Lists a document's web pages in a dock and turns clicks and drops into signals for the window
 * that holds it. An added page, typed or dropped, goes out first as addUrl, which the constructor
 * connects to the list, and then as newUrl. An edited description is written to the item before
 * editUrl is emitted, while a removal is only announced and the item stays listed here.
 * UrlToolButton is the other end of a drag: it starts one only for a secure address, the same test
 * that the dock applies to a drop.
 */
#include "library/gui/dialogs/urlwidgets.h"

#include "library/gui/dialogs/itemcreationdialogs.h"
#include "library/gui/framework/dialogsover.h"
#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/messagebox.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QToolButton* NewButton(const char* iconFileName, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(QIcon(QString::fromLatin1(iconFileName)));
    return button;
}

// Holds for 1 to 255 units of QString::size(), which counts UTF-16 units, so an emoji usually
// counts as two or more. Only editing uses this check; adding a page accepts an empty description
// as well.
bool IsValidDescription(const QString& description)
{
    return !description.isEmpty() && description.size() <= UrlDockWidget::MaximumDescriptionLength;
}

}  // namespace

UrlListWidget::UrlListWidget(QWidget* parent)
    : QListWidget(parent)
{
    // With sorting on, a new item goes to its sorted place, so a row number says nothing about the
    // order of adding.
    setSortingEnabled(true);
    // Drops over the list are left to the dock around it, which checks the addresses and emits
    // newUrl too.
    setAcceptDrops(false);
}

void UrlListWidget::addUrl(const Url& url)
{
    const QString text = url.toString();
    // The address is the key, compared with case: two addresses that differ only in case become
    // two items.
    if (!findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        return;
    }
    auto* item = new QListWidgetItem(text);
    // urlClicked and editUrl read the description back from this role.
    item->setData(Qt::StatusTipRole, url.getDescription());
    // Without the editable flag the address cannot be changed in place, and without the drag flag
    // the item cannot be dragged out.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    addItem(item);
}

// The list, label and buttons start without a parent; the layouts hand them to the content widget,
// which owns them from then on.
UrlDockWidget::UrlDockWidget(QWidget* parent)
    : QDockWidget(parent)
    , m_urlListWidget(new UrlListWidget(nullptr))
    , m_descriptionLabel(new QLabel(QStringLiteral(" ")))
    , m_loadButton(NewButton(":icons/32x32/url-load.png", nullptr))
    , m_addButton(NewButton(":icons/32x32/url-add.png", nullptr))
    , m_editButton(NewButton(":icons/32x32/url-edit.png", nullptr))
    , m_removeButton(NewButton(":icons/32x32/url-remove.png", nullptr))
    , m_closeButton(NewButton(":icons/32x32/dock-close.png", nullptr))
{
    m_descriptionLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The page's description, written by the document's owner, shows as typed.
    m_descriptionLabel->setTextFormat(Qt::PlainText);

    auto* content = new QWidget(this);
    auto* columns = new QHBoxLayout(content);
    auto* left = new QVBoxLayout;
    left->addWidget(m_urlListWidget);
    left->addWidget(m_descriptionLabel);
    columns->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addStretch();
    for (QToolButton* each : {m_loadButton, m_addButton, m_editButton, m_removeButton, m_closeButton}) {
        right->addWidget(each);
        right->addStretch();
    }
    columns->addLayout(right);
    setWidget(content);
    // Without this the dock would get no drag or drop events.
    setAcceptDrops(true);

    // This connection is what puts a page in the list. It runs during the emit, so the page is
    // listed before the newUrl that follows. Signals and slots share their names here, and
    // qOverload picks the one meant by its parameters.
    connect(this, qOverload<const Url&>(&UrlDockWidget::addUrl), m_urlListWidget, &UrlListWidget::addUrl);
    connect(m_urlListWidget, &QListWidget::itemClicked, this, &UrlDockWidget::urlClicked);
    connect(m_loadButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::loadUrl));
    connect(m_addButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::addUrl));
    connect(m_editButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::editUrl));
    connect(m_removeButton, &QToolButton::clicked, this, qOverload<>(&UrlDockWidget::removeUrl));
    connect(m_closeButton, &QToolButton::clicked, this, &QDockWidget::close);
}

bool UrlDockWidget::AcceptsDrop(const QList<QUrl>& urls)
{
    // The loop below would let an empty list through, so it is refused first.
    if (urls.isEmpty()) {
        return false;
    }
    // One address that is not secure refuses the whole drag: of three pages with one such address,
    // none is taken.
    for (const QUrl& url : urls) {
        if (!Url(url).isSecure()) {
            return false;
        }
    }
    return true;
}

QToolButton* UrlDockWidget::button(Buttons button) const
{
    switch (button) {
    case LoadButton:
        return m_loadButton;
    case AddButton:
        return m_addButton;
    case EditButton:
        return m_editButton;
    case RemoveButton:
        return m_removeButton;
    case CloseButton:
        return m_closeButton;
    // AllButtons and unknown values give null, which the two setters turn into a warning; they
    // handle AllButtons before they ask.
    default:
        return nullptr;
    }
}

void UrlDockWidget::setButtonEnabled(Buttons which, bool enabled)
{
    if (which == AllButtons) {
        for (QToolButton* each : {m_loadButton, m_addButton, m_editButton, m_removeButton, m_closeButton}) {
            each->setEnabled(enabled);
        }
    } else if (QToolButton* found = button(which)) {
        found->setEnabled(enabled);
    } else {
        qWarning("UrlDockWidget::setButtonEnabled: bad button");
    }
}

void UrlDockWidget::setButtonVisible(Buttons which, bool visible)
{
    if (which == AllButtons) {
        for (QToolButton* each : {m_loadButton, m_addButton, m_editButton, m_removeButton, m_closeButton}) {
            each->setVisible(visible);
        }
    } else if (QToolButton* found = button(which)) {
        found->setVisible(visible);
    } else {
        qWarning("UrlDockWidget::setButtonVisible: bad button");
    }
}

// Sets all five buttons, so it overrides earlier setButtonEnabled calls: a button disabled on its
// own is enabled again by setReadOnly(false).
void UrlDockWidget::setReadOnly(bool readOnly)
{
    m_loadButton->setEnabled(true);
    for (QToolButton* each : {m_addButton, m_editButton, m_removeButton, m_closeButton}) {
        each->setEnabled(!readOnly);
    }
}

void UrlDockWidget::loadUrl()
{
    // The signal carries the address only, without the description stored in the item.
    for (const QListWidgetItem* item : m_urlListWidget->selectedItems()) {
        emit loadUrl(Url(item->text()));
    }
}

void UrlDockWidget::addUrl()
{
    AddUrlDialog dialog(nullptr);
    MarkOpenedOver(&dialog, window());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Url url(dialog.getUrl());
    // The same test that AcceptsDrop makes for each dropped address.
    if (!url.isSecure()) {
        return;
    }
    // An empty description is taken, as for a dropped page.
    const QString description = dialog.getUrlDescription();
    // A text of 255 passes; one of 256 drops the whole entry, address included, after the message.
    if (description.size() > MaximumDescriptionLength) {
        refuseDescription();
        return;
    }
    // Set before the signals, since the list stores the description from the first and the
    // receiver of newUrl gets it from the second.
    url.setDescription(description);
    // Listed first: the window that sends the page may take it out again
    // when the server refuses it.
    emit addUrl(url);
    emit newUrl(url);
}

void UrlDockWidget::editUrl()
{
    for (QListWidgetItem* item : m_urlListWidget->selectedItems()) {
        const QString text = item->text();
        const QString description = item->data(Qt::StatusTipRole).toString();
        InputDialog dialog(nullptr);
        MarkOpenedOver(&dialog, window());
        dialog.setWindowTitle(QStringLiteral("%1 [%2]").arg(tr("EditUrlDescription"), text));
        dialog.setLabelText(tr("UrlDescription"));
        dialog.setTextValue(description);
        // Leaves 200 pixels beside the title for the window's frame and buttons: a title 300
        // pixels wide gives a dialog 500 wide. The height stays.
        dialog.resize(QFontMetrics(dialog.font()).horizontalAdvance(dialog.windowTitle()) + 200, dialog.height());
        // Cancelling skips this item only; the loop goes on with the next selected one.
        if (dialog.exec() != QDialog::Accepted) {
            continue;
        }
        const QString entered = dialog.textValue();
        if (!IsValidDescription(entered)) {
            refuseDescription();
            continue;
        }
        Url url(text);
        url.setDescription(entered);
        // Item and label change first, so a receiver of editUrl that reads the list finds the new
        // text. An unchanged text is emitted too.
        item->setData(Qt::StatusTipRole, entered);
        m_descriptionLabel->setText(entered);
        emit editUrl(url);
    }
}

void UrlDockWidget::refuseDescription()
{
    MessageBox box(MessageBox::Warning, windowTitle(), tr("DescriptionLength"), MessageBox::Ok);
    box.markOpenedOver(window());
    box.exec();
}

void UrlDockWidget::removeUrl()
{
    for (QListWidgetItem* item : m_urlListWidget->selectedItems()) {
        // The item goes out as a pointer and is not used here after the emit; taking it out of the
        // list is up to the receiver.
        emit removeUrl(item);
    }
}

void UrlDockWidget::urlClicked(QListWidgetItem* item)
{
    const QVariant description = item ? item->data(Qt::StatusTipRole) : QVariant();
    // An empty description is still a valid value and clears the label. Only a null item, or one
    // without the role, leaves the old text standing.
    if (description.isValid()) {
        m_descriptionLabel->setText(description.toString());
    }
}

void UrlDockWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && AcceptsDrop(event->mimeData()->urls())) {
        // Forces a copy, whatever action the source proposed, so that the source is not asked to
        // move its pages.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// Qt asks again while the drag moves, so this has to answer by the same rule as dragEnterEvent.
void UrlDockWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && AcceptsDrop(event->mimeData()->urls())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void UrlDockWidget::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked for all addresses before the first signal, so a drop adds either all its pages or
    // none.
    if (!AcceptsDrop(urls)) {
        event->ignore();
        return;
    }
    for (const QUrl& each : urls) {
        const Url url(each);
        // Two pages give addUrl, newUrl, addUrl, newUrl, both signals without a description set
        // here.
        emit addUrl(url);
        emit newUrl(url);
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

UrlToolButton::UrlToolButton(QWidget* parent)
    : QToolButton(parent)
{}

void UrlToolButton::setUrl(const QUrl& url)
{
    m_url = url;
}

void UrlToolButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The start of a possible drag, from which mouseMoveEvent measures the distance.
        m_pressPoint = event->position().toPoint();
    }
    QToolButton::mousePressEvent(event);
}

void UrlToolButton::mouseMoveEvent(QMouseEvent* event)
{
    // A move event names no button in button(), so the held buttons are asked instead.
    if ((event->buttons() & Qt::LeftButton) && Url(m_url).isSecure()) {
        const QPoint moved = event->position().toPoint() - m_pressPoint;
        // Keeps a slightly shaky click from becoming a drag. With a start distance of 10, a move
        // by (6, 4) adds up to 10 and does nothing; (6, 5) makes 11 and starts the drag.
        if (moved.manhattanLength() > QApplication::startDragDistance()) {
            performDrag();
        }
    }
    QToolButton::mouseMoveEvent(event);
}

void UrlToolButton::performDrag()
{
    auto* mimeData = new QMimeData;
    mimeData->setUrls({m_url});
    auto* drag = new QDrag(this);
    // The drag takes ownership of the MIME data, and Qt deletes the drag object itself when it is
    // over.
    drag->setMimeData(mimeData);
    // actualSize may be smaller than the 32 by 32 asked for but not larger, so a small icon is not
    // enlarged.
    drag->setPixmap(icon().pixmap(icon().actualSize(QSize(32, 32))));
    // Returns only when the drag has ended, so mouseMoveEvent waits here.
    drag->exec(Qt::CopyAction);
}
