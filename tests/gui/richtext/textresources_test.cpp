// What a text document loads: the client's own resources and the pictures
// inside the picture folders, nothing else, whichever way the document is
// shown, printed, exported or copied. Which files were opened is what the
// kernel reports (tests/support/fileopenwatch.h).

#include "library/gui/proof/textdocument.h"
#include "library/gui/proof/textresources.h"
#include "library/gui/richtext/textreader.h"
#include "tests/gui/richtext/editorviewwindow.h"
#include "tests/support/picturefolders.h"
#include "tests/support/proofseams.h"
#include "tests/support/qstringprinter.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocumentWriter>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

// The resource initialiser is declared where Q_INIT_RESOURCE is used: at global scope.
static void InitTextResources()
{
    Q_INIT_RESOURCE(client);
}

namespace {

using testsupport::PictureFolders;

const QString Icon = QStringLiteral(":/content/icons/default/action/svg/production/24px/ic_3d_rotation_24px.svg");
const QString OpenDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

// A body that reaches for files every way rich text can: pictures, a
// table's and a cell's background, CSS backgrounds and a style sheet import.
// The outside pictures are blue; the one inside the picture folder is red.
QString HostileBody(const QString& outside)
{
    return QStringLiteral(
               "<style>@import url(file:///etc/passwd); h1 { background-image: url(%1/styled.png) }</style>"
               "<h1>Heading</h1><p>Hostile words.</p>"
               "<p><img src=\"pictures:inside.png\"> <img src=\"pictures:../outside/climbed.png\"> "
               "<img src=\"pictures:linked.png\"> <img src=\"file://%1/climbed.png\"> <img src=\"%1/climbed.png\"> "
               "<img src=\"file:///etc/passwd\"> <img src=\"file:///dev/zero\"> <img src=\"/dev/zero\"> "
               "<img src=\"http://127.0.0.1:1/x.png\"></p>"
               "<table background=\"pictures:../outside/table.png\"><tr><td background=\"file:///dev/zero\">"
               "Cell words.</td><td background=\"file://%1/table.png\">More.</td></tr></table>"
               "<p style=\"background-image: url('pictures:../outside/styled.png')\">Styled words.</p>")
        .arg(outside);
}

class TextResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override { InitTextResources(); }

    PictureFolders m_folders;
};

TEST_F(TextResourcesTest, ANameLoadsOnlyAResourceOfTheClientOrAPictureInsideAPictureFolder)
{
    const QString pictures = m_folders.pictures();
    const QString outside = m_folders.outside();
    ASSERT_TRUE(QDir(pictures).mkpath(QStringLiteral("sub")));
    PictureFolders::makePicture(pictures + QStringLiteral("/sub"), QStringLiteral("deep.png"), 3,
                                PictureFolders::Inside);
    PictureFolders::makePicture(pictures, QStringLiteral("shot #1?.png"), 3, PictureFolders::Inside);
    ASSERT_TRUE(QDir(pictures).mkdir(QStringLiteral("folder.png")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pictures + QStringLiteral("/pipe.png")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), pictures + QStringLiteral("/zero.png")));
    ASSERT_TRUE(QFile::link(pictures + QStringLiteral("/gone.png"), pictures + QStringLiteral("/dangling.png")));
    // A picture followed by bytes that no reader looks at, up to the bound and
    // one past it.
    for (const auto& [name, size] :
         {std::pair{QStringLiteral("atbound.png"), TextResources::MaximumPictureBytes},
          std::pair{QStringLiteral("pastbound.png"), TextResources::MaximumPictureBytes + 1}}) {
        QFile file(PictureFolders::makePicture(pictures, name, 3, PictureFolders::Inside));
        ASSERT_TRUE(file.resize(size)) << name.toStdString();
    }
    m_folders.forgetOpened();

    struct Case
    {
        QString name;
        bool loads;
    };
    const Case cases[] = {
        {QStringLiteral("pictures:inside.png"), true},
        {QStringLiteral("pictures:sub/deep.png"), true},
        {QStringLiteral("pictures:shot #1?.png"), true},
        {QStringLiteral("pictures:atbound.png"), true},
        {QStringLiteral("pictures:pastbound.png"), false},
        {QStringLiteral("pictures:../outside/climbed.png"), false},
        {QStringLiteral("pictures:sub/../../outside/climbed.png"), false},
        {QStringLiteral("pictures:%2e%2e/outside/climbed.png"), false},
        {QStringLiteral("pictures:linked.png"), false},
        {QStringLiteral("pictures:zero.png"), false},
        {QStringLiteral("pictures:pipe.png"), false},
        {QStringLiteral("pictures:folder.png"), false},
        {QStringLiteral("pictures:dangling.png"), false},
        {QStringLiteral("pictures:missing.png"), false},
        {QStringLiteral("pictures://localhost/inside.png"), false},
        {QStringLiteral("pictures:") + outside + QStringLiteral("/climbed.png"), false},
        {QStringLiteral("file://") + pictures + QStringLiteral("/inside.png"), false},
        {QStringLiteral("file://") + outside + QStringLiteral("/climbed.png"), false},
        {outside + QStringLiteral("/climbed.png"), false},
        {QStringLiteral("inside.png"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("file:///dev/zero"), false},
        {QStringLiteral("/dev/zero"), false},
        {QStringLiteral("http://127.0.0.1:1/x.png"), false},
        {QStringLiteral("https://127.0.0.1:1/x.png"), false},
        {QStringLiteral("data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAF"
                        "BQIAX8jx0gAAAABJRU5ErkJggg=="),
         false},
    };
    for (const Case& c : cases) {
        TextDocument document(nullptr);
        const QImage shown = PictureFolders::Shown(document, c.name);
        if (c.loads) {
            EXPECT_TRUE(PictureFolders::IsInsidePicture(shown)) << c.name.toStdString();
        } else {
            EXPECT_EQ(shown, PictureFolders::BrokenMark()) << c.name.toStdString();
        }
    }

    // The client's own pictures, by resource path and as URL.
    const QImage icon = QPixmap(Icon).toImage();
    ASSERT_FALSE(icon.isNull());
    for (const QString& name : {Icon, QStringLiteral("qrc") + Icon}) {
        TextDocument document(nullptr);
        EXPECT_EQ(PictureFolders::Shown(document, name), icon) << name.toStdString();
    }
    // Style sheets come from the client alone; a picture is no style sheet.
    for (const QString& name :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("/etc/passwd"), QStringLiteral("pictures:inside.png")}) {
        TextDocument document(nullptr);
        EXPECT_EQ(document.resource(QTextDocument::StyleSheetResource, QUrl(name)), QVariant(QByteArray()))
            << name.toStdString();
    }

    EXPECT_TRUE(m_folders.openedOutside().empty());
    EXPECT_EQ(m_folders.openedInside(), (std::set<std::string>{"inside.png", "shot #1?.png", "atbound.png"}));
}

// Shown in a document of the client or of the toolkit, painted, printed,
// exported, copied out and dropped into an editor, the body opens nothing but
// the picture inside the picture folder, and no outside picture is painted.
TEST_F(TextResourcesTest, EveryRoadOfABodyLoadsUnderTheRule)
{
    const QString body = HostileBody(m_folders.outside());
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());

    TextDocument document(nullptr);
    document.setHtml(body);
    QImage canvas(800, 600, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        document.drawContents(&painter);
    }
    int outsidePixels = 0;
    int insidePixels = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            outsidePixels += canvas.pixel(x, y) == PictureFolders::Outside ? 1 : 0;
            insidePixels += canvas.pixel(x, y) == PictureFolders::Inside ? 1 : 0;
        }
    }
    EXPECT_EQ(outsidePixels, 0);
    EXPECT_EQ(insidePixels, 9) << "the picture of the picture folder, 3 x 3";
    EXPECT_TRUE(QTextDocumentWriter(output.filePath(QStringLiteral("document.odt")), "ODF").write(&document));

    // A widget with a document of the toolkit's own.
    TextReader reader(nullptr);
    reader.resize(800, 600);
    reader.setHtml(body);
    reader.show();
    EXPECT_EQ(PictureFolders::OutsidePixels(*reader.viewport()), 0);
    EXPECT_TRUE(PictureFolders::IsInsidePicture(
        PictureFolders::Shown(*reader.document(), QStringLiteral("pictures:inside.png"))));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output.filePath(QStringLiteral("printed.pdf")));
    static_cast<QTextEdit&>(reader).print(&printer);
    EXPECT_GT(QFileInfo(output.filePath(QStringLiteral("printed.pdf"))).size(), 0);
    EXPECT_TRUE(QTextDocumentWriter(output.filePath(QStringLiteral("reader.odt")), "ODF").write(reader.document()));

    // Every selection leaves the reader through the hook of its copy.
    reader.selectAll();
    reader.copy();
    const QMimeData* selection = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->formats().contains(OpenDocumentType));
    EXPECT_FALSE(selection->data(OpenDocumentType).isEmpty());
    EXPECT_TRUE(selection->text().contains(QStringLiteral("Hostile words.")));

    // Dropped into an editor as HTML alone.
    testsupport::EditorViewWindow window;
    // Trusted at once: the subject is what a drop loads, not the proof.
    ProofSeams::Give(window, testsupport::SeamsOfMode(PageProof::Mode::Trusting));
    window.resize(800, 600);
    window.show();
    window.getPasteAction()->setEnabled(true);
    QMimeData dropped;
    dropped.setHtml(body);
    QWidget* viewport = window.editor()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(window.editor()->toPlainText().contains(QStringLiteral("Hostile words.")));
    EXPECT_EQ(PictureFolders::OutsidePixels(*viewport), 0);

    EXPECT_TRUE(m_folders.openedOutside().empty());
    EXPECT_EQ(m_folders.openedInside(), std::set<std::string>{"inside.png"});
}

// Every path that the picture lookup looks at on the disk, while it lives.
class DiskLooks
{
public:
    DiskLooks()
    {
        TextResources::setDiskObserver([this](const QString& path) { m_paths << path; });
    }
    ~DiskLooks() { TextResources::setDiskObserver({}); }
    DiskLooks(const DiskLooks&) = delete;
    DiskLooks& operator=(const DiskLooks&) = delete;

    QStringList take() { return std::exchange(m_paths, QStringList()); }

private:
    QStringList m_paths;
};

// A name is judged by its text before the disk is looked at, and a link by
// its target's text before the target is: whatever the name, the lookup
// looks only inside the picture folder.
TEST_F(TextResourcesTest, ThePictureLookupLooksAtNothingOutsideThePictureFolders)
{
    const QString pictures = m_folders.pictures();
    const QString outside = m_folders.outside();
    ASSERT_TRUE(QDir(outside).mkpath(QStringLiteral("deeper")));
    ASSERT_TRUE(QDir(pictures).mkpath(QStringLiteral("sub")));
    PictureFolders::makePicture(pictures + QStringLiteral("/sub"), QStringLiteral("deep.png"), 3,
                                PictureFolders::Inside);
    ASSERT_TRUE(QFile::link(outside, pictures + QStringLiteral("/outdir")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside/climbed.png"), pictures + QStringLiteral("/relative.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/../linked.png"), pictures + QStringLiteral("/chain.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("sub/deep.png"), pictures + QStringLiteral("/within.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("loop.png"), pictures + QStringLiteral("/loop.png")));

    struct Case
    {
        QString name;
        QString file;  // what the name stands for, relative to the folder
    };
    const Case cases[] = {
        {QStringLiteral("inside.png"), QStringLiteral("inside.png")},
        {QStringLiteral("sub/deep.png"), QStringLiteral("sub/deep.png")},
        {QStringLiteral("within.png"), QStringLiteral("sub/deep.png")},
        {QStringLiteral("./sub/./deep.png"), QStringLiteral("sub/deep.png")},
        {QStringLiteral("../outside/climbed.png"), QString()},
        {QStringLiteral("sub/../../outside/climbed.png"), QString()},
        {QStringLiteral("../../../../../etc/passwd"), QString()},
        {QStringLiteral(".."), QString()},
        {outside + QStringLiteral("/climbed.png"), QString()},
        {QStringLiteral("/etc/passwd"), QString()},
        {QStringLiteral("linked.png"), QString()},
        {QStringLiteral("relative.png"), QString()},
        {QStringLiteral("chain.png"), QString()},
        {QStringLiteral("outdir/climbed.png"), QString()},
        {QStringLiteral("outdir/deeper/x.png"), QString()},
        {QStringLiteral("loop.png"), QString()},
        {QStringLiteral("inside@2x.png"), QString()},
        {QStringLiteral("file:") + outside + QStringLiteral("/climbed.png"), QString()},
        {QStringLiteral("missing/inside.png"), QString()},
    };
    const QString folder = pictures + QLatin1Char('/');
    DiskLooks looks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(TextResources::pictureFile(c.name), c.file.isEmpty() ? QString() : folder + c.file);
        for (const QString& path : looks.take()) {
            EXPECT_TRUE(path.startsWith(folder)) << path.toStdString();
        }
    }
    // Through a document, by every form of name a body may give.
    for (const QString& name :
         {QStringLiteral("pictures:../outside/climbed.png"), QStringLiteral("pictures:outdir/climbed.png"),
          QStringLiteral("pictures:") + outside + QStringLiteral("/climbed.png"),
          QStringLiteral("file://") + outside + QStringLiteral("/climbed.png"),
          outside + QStringLiteral("/climbed.png"), QStringLiteral("pictures:linked.png")}) {
        SCOPED_TRACE(name.toStdString());
        TextDocument document(nullptr);
        EXPECT_EQ(PictureFolders::Shown(document, name), PictureFolders::BrokenMark());
        for (const QString& path : looks.take()) {
            EXPECT_TRUE(path.startsWith(folder)) << path.toStdString();
        }
    }
    EXPECT_TRUE(m_folders.openedOutside().empty());
}

// On a screen of two device pixels per point a picture is the one its name
// gives: nothing asks for a variant "name@2x", which the toolkit would take
// in its place, wherever the name points.
TEST_F(TextResourcesTest, APictureOnADenseScreenIsTheOneItsNameGives)
{
    constexpr QRgb Variant = 0xff00ff00;
    PictureFolders::makePicture(m_folders.pictures(), QStringLiteral("inside@2x.png"), 6, Variant);
    PictureFolders::makePicture(m_folders.outside(), QStringLiteral("climbed@2x.png"), 8, Variant);
    m_folders.forgetOpened();
    const QString body = QStringLiteral("<p><img src=\"pictures:inside.png\"> <img src=\"file://%1/climbed.png\"> "
                                        "<img src=\"pictures:../outside/climbed.png\"></p>")
                             .arg(m_folders.outside());

    TextReader reader(nullptr);
    reader.setDocument(new TextDocument(&reader));
    reader.setHtml(body);
    const std::vector<QTextDocument*> documents = {reader.document(), new TextDocument(&reader)};
    for (QTextDocument* document : documents) {
        document->setHtml(body);
        QImage canvas(400, 200, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(2);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            document->drawContents(&painter);
        }
        int inside = 0;
        int variant = 0;
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                inside += canvas.pixel(x, y) == PictureFolders::Inside ? 1 : 0;
                variant += canvas.pixel(x, y) == Variant ? 1 : 0;
            }
        }
        EXPECT_EQ(variant, 0);
        EXPECT_EQ(inside, 36) << "the picture of the picture folder, 3 x 3 points";
    }
    EXPECT_TRUE(m_folders.openedOutside().empty());
    EXPECT_EQ(m_folders.openedInside(), std::set<std::string>{"inside.png"});
}

// The icons that the icon tool bar inserts still show.
TEST_F(TextResourcesTest, TheClientsIconsStillShowInAnEditor)
{
    testsupport::EditorViewWindow window;
    window.show();
    window.editor()->insertIcon(Icon);
    window.editor()->viewport()->grab();
    const QImage shown = PictureFolders::Shown(*window.editor()->document(), QStringLiteral("qrc") + Icon);
    EXPECT_EQ(shown, QPixmap(Icon).toImage());
    EXPECT_NE(shown, PictureFolders::BrokenMark());
}

}  // namespace
