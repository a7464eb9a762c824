// The size at which the bounded form of a body shows its pictures: a picture
// given one dimension takes the other from its file in the picture folders,
// in proportion, read once per name and only inside the folders; any other
// keeps the square that the broken-picture mark would have.

#include "library/gui/proof/richtextintake.h"
#include "library/gui/proof/richtextstyle.h"
#include "library/gui/proof/textdocument.h"
#include "library/gui/proof/textresources.h"
#include "tests/support/picturefolders.h"
#include "tests/support/qstringprinter.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using richtextintake::BoundedHtml;
using testsupport::PictureFolders;

// Every path that the picture lookup looks at while it lives.
class SizeLookupPaths
{
public:
    SizeLookupPaths()
    {
        TextResources::setDiskObserver([this](const QString& path) { m_paths << path; });
    }
    ~SizeLookupPaths() { TextResources::setDiskObserver({}); }
    SizeLookupPaths(const SizeLookupPaths&) = delete;
    SizeLookupPaths& operator=(const SizeLookupPaths&) = delete;

    QStringList take() { return std::exchange(m_paths, QStringList()); }

private:
    QStringList m_paths;
};

// The sizes of the pictures of `html` as a text document reads them from its
// bounded form.
std::vector<QSizeF> ShownSizes(const QString& html)
{
    TextDocument document(nullptr, TextDocument::Use::ParsedOnly);
    document.setHtml(BoundedHtml(html));
    std::vector<QSizeF> sizes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat picture = format.toImageFormat();
                sizes.emplace_back(picture.width(), picture.height());
            }
        }
    }
    return sizes;
}

class RichTextPicturesTest : public ::testing::Test
{
protected:
    RichTextPicturesTest()
    {
        MakePicture(QStringLiteral("wide.png"), 200, 100);
        MakePicture(QStringLiteral("tall.png"), 1, 100);
        m_folders.forgetOpened();
    }

    void MakePicture(const QString& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(PictureFolders::Inside);
        ASSERT_TRUE(image.save(m_folders.pictures() + QLatin1Char('/') + name, "PNG"));
    }

    PictureFolders m_folders;
};

TEST_F(RichTextPicturesTest, APictureGivenOneDimensionKeepsItsProportions)
{
    // Past the page's height budget (each picture given a width counts its
    // height twice) a picture is shown at the size of a mark.
    const QString heightSpent = QStringLiteral("<img src=\"x\" width=\"4096\">")
                                    .repeated(static_cast<int>(richtextstyle::HeightBudget / (2 * 4096)))
                                + QStringLiteral("<img src=\"x\" height=\"40\">").repeated(8192 / 40);
    struct Case
    {
        QString html;
        QSizeF shown;
    };
    const Case cases[] = {
        {QStringLiteral("<img src=\"pictures:wide.png\" width=\"100\">"), {100, 50}},
        {QStringLiteral("<img src=\"pictures:wide.png\" height=\"50\">"), {100, 50}},
        {QStringLiteral("<img src=\"pictures:wide.png\" width=\"100\" height=\"100\">"), {100, 100}},
        // The other dimension within the bound of a length.
        {QStringLiteral("<img src=\"pictures:tall.png\" width=\"100\">"), {100, richtextstyle::MaximumExtent}},
        {QStringLiteral("<img src=\"pictures:tall.png\" height=\"50\">"), {1, 50}},
        // Not found, or no picture of the folders: the mark's square.
        {QStringLiteral("<img src=\"pictures:missing.png\" width=\"100\">"), {100, 100}},
        {QStringLiteral("<img src=\"pictures:linked.png\" height=\"40\">"), {40, 40}},
        {QStringLiteral("<img src=\"pictures:../outside/climbed.png\" width=\"30\">"), {30, 30}},
        {QStringLiteral("<img src=\"x\" width=\"30\">"), {30, 30}},
        {QStringLiteral("<img src=\"%1/wide.png\" width=\"30\">").arg(m_folders.pictures()), {30, 30}},
        {QStringLiteral("<img src=\"file://%1/wide.png\" height=\"30\">").arg(m_folders.pictures()), {30, 30}},
        // Without a size in pixels, a picture keeps its own.
        {QStringLiteral("<img src=\"pictures:wide.png\">"), {0, 0}},
        {QStringLiteral("<img src=\"pictures:wide.png\" width=\"50%\">"), {0, 0}},
        {heightSpent + QStringLiteral("<img src=\"pictures:wide.png\" width=\"100\">"), {16, 16}},
        {heightSpent + QStringLiteral("<img src=\"pictures:wide.png\">"), {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.right(80).toStdString());
        const std::vector<QSizeF> sizes = ShownSizes(c.html);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back(), c.shown);
    }
}

// The other dimension is in the proportions of the picture the document
// loads, whatever its format.
TEST_F(RichTextPicturesTest, TheProportionsAreThoseOfThePictureLoaded)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(PictureFolders::Inside);
    ASSERT_TRUE(image.save(m_folders.pictures() + QStringLiteral("/photo.jpg"), "JPEG"));
    for (const QString& name : {QStringLiteral("pictures:wide.png"), QStringLiteral("pictures:photo.jpg")}) {
        SCOPED_TRACE(name.toStdString());
        TextDocument document(nullptr);
        const QSize loaded =
            TextResources::load(document, QTextDocument::ImageResource, QUrl(name)).value<QPixmap>().size();
        ASSERT_EQ(loaded, QSize(200, 100));
        EXPECT_EQ(ShownSizes(QStringLiteral("<img src=\"%1\" width=\"400\">").arg(name)).back(),
                  QSizeF(400, 400.0 * loaded.height() / loaded.width()));
    }
}

// A picture of the folders counts the height it is shown at: a page of tall
// pictures, each on a line of its own, given one dimension or none, stays
// within the height budget.
TEST_F(RichTextPicturesTest, PicturesOfTheFoldersCountTheHeightTheyAreShownAt)
{
    MakePicture(QStringLiteral("high.png"), 1, 4096);
    for (const QString& picture : {QStringLiteral("<img src=\"pictures:tall.png\" width=\"1000\"> "),
                                   QStringLiteral("<img src=\"pictures:wide.png\" height=\"4096\"> "),
                                   QStringLiteral("<img src=\"pictures:high.png\"><br>")}) {
        SCOPED_TRACE(picture.toStdString());
        // Added up before the layout, which a page past the budget would
        // hold for good.
        double shown = 0;
        TextDocument parsed(nullptr, TextDocument::Use::ParsedOnly);
        parsed.setHtml(BoundedHtml(picture.repeated(2'100)));
        for (QTextBlock block = parsed.begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextImageFormat format = fragment.fragment().charFormat().toImageFormat();
                if (format.isValid()) {
                    shown += format.hasProperty(QTextFormat::ImageHeight)
                                 ? format.height()
                                 : TextResources::pictureSize(QUrl(format.name())).height();
                }
            }
        }
        ASSERT_LE(shown, richtextstyle::HeightBudget);
        TextDocument document(nullptr);
        document.setTextWidth(800);
        document.setHtml(BoundedHtml(picture.repeated(2'100)));
        // Past the budget a block has its default height.
        constexpr double BlockPixels = 150;
        EXPECT_LE(document.documentLayout()->documentSize().height(),
                  richtextstyle::HeightBudget + BlockPixels * document.blockCount());
    }
}

// One name is looked up once per body, however often it stands there; and
// a body looks up a bounded number of names, past which its pictures are
// taken as not found.
TEST_F(RichTextPicturesTest, ABodyLooksUpEachNameOnceAndABoundedNumberOfNames)
{
    SizeLookupPaths looks;
    const QString picture = QStringLiteral("<img src=\"pictures:wide.png\" width=\"100\">");
    EXPECT_EQ(ShownSizes(picture).back(), QSizeF(100, 50));
    const QStringList once = looks.take();
    ASSERT_FALSE(once.isEmpty());
    const std::vector<QSizeF> sizes = ShownSizes(picture.repeated(10'000));
    EXPECT_EQ(looks.take(), once);
    EXPECT_EQ(sizes.size(), 10'000U);
    EXPECT_EQ(sizes.back(), QSizeF(100, 50));

    QString names;
    for (int index = 0; index < richtextintake::MaximumPictureLookups; ++index) {
        names += QStringLiteral("<img src=\"pictures:missing%1.png\" height=\"20\">").arg(index);
    }
    EXPECT_EQ(ShownSizes(names + picture).back(), QSizeF(100, 100));
    EXPECT_EQ(ShownSizes(names + QStringLiteral("<img src=\"pictures:wide.png\">")).back(), QSizeF(16, 16));
    EXPECT_EQ(looks.take().size(), 2 * richtextintake::MaximumPictureLookups);
}

// Whatever the name, the lookup looks only inside the picture folder and
// opens nothing outside it.
TEST_F(RichTextPicturesTest, TheSizeLookupLooksAtNothingOutsideThePictureFolders)
{
    QString body;
    for (const QString& name : testsupport::HostilePictureNames()) {
        body += QStringLiteral("<img src=\"%1\" width=\"20\"><img src=\"%1\" height=\"20\">").arg(name);
    }
    body += QStringLiteral("<img src=\"pictures:%1/climbed.png\" width=\"20\">").arg(m_folders.outside());
    SizeLookupPaths looks;
    for (const QSizeF& size : ShownSizes(body)) {
        EXPECT_EQ(size, QSizeF(20, 20));
    }
    const QString folder = m_folders.pictures() + QLatin1Char('/');
    for (const QString& path : looks.take()) {
        EXPECT_TRUE(path.startsWith(folder)) << path.toStdString();
    }
    EXPECT_TRUE(m_folders.openedOutside().empty());
}

}  // namespace
