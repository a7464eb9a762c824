// The pictures of the wizards' introduction pages: rendered into the bundle
// at build time under the names that the pages show them by, 256 x 256, and
// each showing something.

#include "product/client/view/account/resetpasswordwizard.h"
#include "product/client/view/account/restoredocumentwizard.h"
#include "product/client/view/keys/wizards/createkeywizards.h"
#include "tests/support/clientsession.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QWizard>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct PictureCase
{
    const char* wizard;
    const char* picture;
    std::function<std::unique_ptr<QWizard>()> make;
};

const PictureCase PictureCases[] = {
    {"CreateDocumentKeyWizard", ":icons/256x256/magic_wand_document_key.png",
     [] { return std::make_unique<CreateDocumentKeyWizard>(1, QStringLiteral("Charter"), nullptr); }},
    {"CreateFolderKeyWizard", ":icons/256x256/magic_wand_folder_key.png",
     [] { return std::make_unique<CreateFolderKeyWizard>(1, QStringLiteral("Projects"), nullptr); }},
    {"ResetPasswordWizard", ":icons/256x256/magic_wand_password_field.png",
     [] { return std::make_unique<ResetPasswordWizard>(nullptr); }},
    {"RestoreDocumentWizard", ":icons/256x256/magic_wand_recycle.png",
     [] { return std::make_unique<RestoreDocumentWizard>(nullptr); }},
};

// A tenth of the picture drawn at least, in a dozen colours or more.
void ExpectShowsSomething(const QImage& image)
{
    int drawn = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) > 0) {
                ++drawn;
                colours.insert(pixel);
            }
        }
    }
    EXPECT_GE(drawn, image.width() * image.height() / 10);
    EXPECT_GE(colours.size(), 12);
}

TEST(WizardPicturesTest, EachIntroductionPageShowsItsPictureFromTheBundle)
{
    // Any time zones do: the pages only need a table to build.
    testsupport::PrepareClient(testsupport::TimeZones::Fixture, "Europe/Berlin");
    for (const PictureCase& test : PictureCases) {
        SCOPED_TRACE(test.wizard);
        const QImage picture = QImage(QString::fromLatin1(test.picture)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(256, 256));
        ExpectShowsSomething(picture);

        const std::unique_ptr<QWizard> wizard = test.make();
        const QPixmap shown = wizard->page(wizard->startId())->pixmap(QWizard::WatermarkPixmap);
        EXPECT_EQ(shown.toImage().convertToFormat(QImage::Format_ARGB32), picture);
    }
}

}  // namespace
