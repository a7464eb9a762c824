/*
 * Gives wizard pages their header, watermark, separator line and confirmation text. Pictures are
 * loaded from Qt resource paths built from a bare icon name.
 */
#include "product/client/view/shared/wizardpagesupport.h"

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizardPage>

namespace wizardpage {

void InitializeHeader(QWizardPage* page, const QString& title, const QString& subTitle, const char* logo)
{
    page->setTitle(title);
    page->setSubTitle(subTitle);
    page->setPixmap(QWizard::LogoPixmap, QPixmap(IconPath(logo)));
}

QString IconPath(const char* name)
{
    return QStringLiteral(":icons/32x32/%1.png").arg(QLatin1String(name));
}

void SetWatermark(QWizardPage* page, const char* watermark)
{
    page->setPixmap(QWizard::WatermarkPixmap,
                    QPixmap(QStringLiteral(":icons/256x256/%1.png").arg(QLatin1String(watermark))));
}

QLabel* CreateSeparatorLabel()
{
    // It has no parent yet, so the caller owns it until a layout or parent widget takes it.
    auto* separator = new QLabel;
    separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
    return separator;
}

QTextEdit* AddConfirmationText(QWizardPage* page)
{
    auto* text = new QTextEdit;
    text->setReadOnly(true);
    text->setFocusPolicy(Qt::NoFocus);
    text->setTextInteractionFlags(Qt::NoTextInteraction);
    // Built with the page as its parent, the layout becomes the page's own, and addWidget then
    // makes the text a child of the page, which deletes it. The page must not have a layout yet,
    // since Qt keeps the first one.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    return text;
}

}  // namespace wizardpage
