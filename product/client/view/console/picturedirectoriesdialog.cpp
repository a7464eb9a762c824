/*
 * Lets the user add, retype and remove paths in a list widget whose rows are the dialog's whole
 * state. Edit and Remove act on the row that selectedDirectory() yields, while Add and Edit ask
 * findDirectory() whether a path is listed already. Changes go into the list at once and Cancel
 * takes none of them back, so a caller has to look at the result of exec() before it uses the
 * list.
 */
#include "product/client/view/console/picturedirectoriesdialog.h"

#include "library/gui/framework/inputdialog.h"
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/messagebox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

PictureDirectoriesDialog::PictureDirectoriesDialog(QWidget* parent)
    : QDialog(parent)
    , m_directoryListWidget(new QListWidget(this))
    , m_addPushButton(new QPushButton(tr("Add"), this))
    , m_editPushButton(new QPushButton(tr("Edit"), this))
    , m_removePushButton(new QPushButton(tr("Remove"), this))
    , m_okPushButton(new QPushButton(Linguist::tr("Ok"), this))
    , m_cancelPushButton(new QPushButton(Linguist::tr("Cancel"), this))
{
    setWindowTitle(tr("PictureDirectoriesDialogTitle"));
    initializeWidgets();
    initializeLayout();
}

PictureDirectoriesDialog::~PictureDirectoriesDialog() = default;

// The list still belongs to the dialog, so the pointer is valid only as long as the dialog exists.
QListWidget* PictureDirectoriesDialog::getDirectoryListWidget() const
{
    return m_directoryListWidget;
}

void PictureDirectoriesDialog::initializeWidgets()
{
    connect(m_addPushButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::addDirectory);
    connect(m_editPushButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::editDirectory);
    connect(m_removePushButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::removeDirectory);
    connect(m_okPushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
}

void PictureDirectoriesDialog::initializeLayout()
{
    auto* buttonsLayout = new QVBoxLayout;
    buttonsLayout->addWidget(m_addPushButton);
    buttonsLayout->addWidget(m_editPushButton);
    buttonsLayout->addWidget(m_removePushButton);
    buttonsLayout->addStretch();
    buttonsLayout->addWidget(m_okPushButton);
    buttonsLayout->addWidget(m_cancelPushButton);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_directoryListWidget);
    layout->addLayout(buttonsLayout);
}

void PictureDirectoriesDialog::addDirectory()
{
    // The picker opens in the current directory of the process.
    QFileDialog picker(this, tr("SelectPictureDirectory"), QStringLiteral("."));
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    if (picker.exec() != QDialog::Accepted) {
        return;
    }
    const QStringList directories = picker.selectedFiles();
    if (directories.size() != 1 || findDirectory(directories.first())) {
        return;
    }
    m_directoryListWidget->addItem(directories.first());
}

void PictureDirectoriesDialog::editDirectory()
{
    QListWidgetItem* item = selectedDirectory();
    if (!item) {
        return;
    }
    const QString oldDirectory = item->text();
    bool ok = false;
    const QString newDirectory = InputDialog::getText(
        this, tr("EditDirectoryDialogTitle"), tr("EditDirectoryDialogLabel"), QLineEdit::Normal, oldDirectory, &ok);
    // Cancelled, emptied and unchanged input all leave the entry as it was, without a message.
    if (!ok || newDirectory.isEmpty() || newDirectory == oldDirectory) {
        return;
    }
    // The new path is listed already: the list keeps that entry and drops the
    // edited one, so every directory stays listed once.
    if (findDirectory(newDirectory, item)) {
        // Deleting an item also takes its row out of the list widget. With /a and /b listed,
        // retyping /a as /b leaves /b alone.
        delete item;
        return;
    }
    // Reached only with a path that is not listed yet. If it is no existing directory, the entry
    // keeps its old text and the warning below names the path.
    if (QFileInfo(newDirectory).isDir()) {
        item->setText(newDirectory);
        return;
    }
    MessageBox warning(MessageBox::Warning, tr("DirectoryDoesNotExistDialogTitle"), tr("DirectoryDoesNotExist"),
                       MessageBox::Ok, this);
    warning.setInformativeText(newDirectory);
    warning.exec();
}

void PictureDirectoriesDialog::removeDirectory()
{
    // Deleting null does nothing, so a missing selection needs no test here.
    delete selectedDirectory();
}

QListWidgetItem* PictureDirectoriesDialog::selectedDirectory() const
{
    // The user cannot select an entry without item flags, which is what keeps such an entry out of
    // reach of Edit and Remove.
    const QList<QListWidgetItem*> selected = m_directoryListWidget->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

QListWidgetItem* PictureDirectoriesDialog::findDirectory(const QString& directory, const QListWidgetItem* except) const
{
    for (int row = 0; row < m_directoryListWidget->count(); ++row) {
        QListWidgetItem* item = m_directoryListWidget->item(row);
        // The exception is compared by address, not by text; with the default null no item is left
        // out. Paths are compared as plain text, so /a/b and /a/b/ count as two directories.
        if (item != except && item->text() == directory) {
            return item;
        }
    }
    return nullptr;
}
