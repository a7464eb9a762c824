/*
 * Drives a page under test through a real QWizard: the constructor and both round trips move the
 * wizard, then run the event loop for at least 20 ms, so that a test looks at the page after
 * queued work had time to run.
 */
#include "tests/support/wizardpagetestsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

namespace wizardtest {

BareWizard::BareWizard(QWizardPage* page)
{
    m_wizard.addPage(new QWizardPage);
    m_pageId = m_wizard.addPage(page);
    m_wizard.addPage(new QWizardPage);
    m_wizard.show();
    m_wizard.next();
    Settle();
}

BareWizard::~BareWizard() = default;

void BareWizard::backAndForward()
{
    m_wizard.back();
    m_wizard.next();
    Settle();
}

void BareWizard::forwardAndBack()
{
    m_wizard.next();
    m_wizard.back();
    Settle();
}

void Settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

bool LogoIs(const QWizardPage& page, const char* iconName)
{
    // A missing icon file gives a null image, and so does a page without a logo. Without the
    // isNull() check the two would compare equal.
    const QImage expected = QPixmap(QStringLiteral(":icons/32x32/%1.png").arg(QLatin1String(iconName))).toImage();
    return !expected.isNull() && page.pixmap(QWizard::LogoPixmap).toImage() == expected;
}

}  // namespace wizardtest
