// The icons that are made when first drawn, the built-in ones and the
// style's standard ones, draw exactly as the icons that read their images at
// once.

#include "library/gui/framework/resourceicon.h"
#include "product/client/clientstyle.h"
#include "tests/client/clienttestenvironment.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The resource initialiser is declared where Q_INIT_RESOURCE is used: at global scope.
static void InitializeIconResources()
{
    Q_INIT_RESOURCE(client);
}

namespace {

const int Sizes[] = {16, 22, 24, 32, 48};
const QIcon::Mode Modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};

// Every size and mode of `icon` draws as `expected`; `what` names the case.
void ExpectDrawnAlike(const QIcon& icon, const QIcon& expected, const std::string& what)
{
    EXPECT_EQ(icon.isNull(), expected.isNull()) << what;
    EXPECT_EQ(icon.availableSizes(), expected.availableSizes()) << what;
    for (const int size : Sizes) {
        for (const QIcon::Mode mode : Modes) {
            const QImage drawn = icon.pixmap(QSize(size, size), mode).toImage();
            const QImage wanted = expected.pixmap(QSize(size, size), mode).toImage();
            EXPECT_TRUE(drawn == wanted) << what << " at " << size << " in mode " << mode;
        }
    }
}

TEST(DeferredIcons, EveryBuiltInIconDrawsAsItsFile)
{
    InitializeIconResources();
    const QString folder = QStringLiteral(":icons/32x32/");
    const QStringList names = QDir(folder).entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        ExpectDrawnAlike(ResourceIcon(folder + name), QIcon(folder + name), name.toStdString());
    }
    // The same icon object serves every caller.
    EXPECT_EQ(ResourceIcon(folder + names.front()).cacheKey(), ResourceIcon(folder + names.front()).cacheKey());
    // A file that is not there is a null icon, as it always was.
    ExpectDrawnAlike(ResourceIcon(":icons/32x32/no-such-icon.png"),
                     QIcon(QStringLiteral(":icons/32x32/no-such-icon.png")), "a missing icon");
}

TEST(DeferredIcons, TheClientStyleDrawsFusionsStandardIcons)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    const ClientStyle client;
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_ToolBarHorizontalExtensionButton,
        QStyle::SP_ToolBarVerticalExtensionButton,
        QStyle::SP_MessageBoxWarning,
        QStyle::SP_MessageBoxQuestion,
        QStyle::SP_MessageBoxCritical,
        QStyle::SP_DialogOkButton,
        QStyle::SP_ArrowBack,
        QStyle::SP_TitleBarCloseButton,
        QStyle::SP_FileDialogDetailedView,
    };
    // No option, and an option of each direction.
    QStyleOption leftToRight;
    leftToRight.direction = Qt::LeftToRight;
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QStyleOption* const options[] = {nullptr, &leftToRight, &rightToLeft};
    for (const QStyleOption* option : options) {
        for (const QStyle::StandardPixmap icon : icons) {
            const std::string what = "standard icon " + std::to_string(icon) + " with "
                                     + (option ? "direction " + std::to_string(option->direction) : "no option");
            ExpectDrawnAlike(client.standardIcon(icon, option), fusion->standardIcon(icon, option), what);
        }
    }
}

}  // namespace
