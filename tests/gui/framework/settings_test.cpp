/*
 * Checks the Settings class against a throwaway store: the picture folder list, the search paths,
 * the home page address and the saved window geometry. The fixture redirects the settings path and
 * HOME before a test body builds its first Settings object, and that order matters because
 * QSettings fixes its file when it is constructed. Tests write through Settings and read back
 * either through Settings again or through stored(), which asks QSettings directly and so pins
 * down the key names. The geometry tests reuse the fixture and compute the expected key from the
 * screen's available size.
 */
#include "library/gui/framework/linguist.h"
#include "library/gui/framework/settings.h"
#include "tests/support/scopedenvironmentvariable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Folders = QList<QString>;

// Points the application's store and the user's home folder at temporary
// folders, so no test touches the real settings.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test writes
        // anything when a temporary folder could not be made.
        ASSERT_TRUE(m_store.isValid());
        ASSERT_TRUE(m_home.isValid());
        // A QSettings built without arguments takes its file name from these two names, so they
        // must be set before the first one is built.
        QCoreApplication::setOrganizationName(QStringLiteral("QuenlarkTests"));
        QCoreApplication::setApplicationName(QStringLiteral("gui_tests"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
    }

    // Gives the path only. The folder does not exist until a test creates it, which the search
    // path test relies on.
    QString homePictures() const { return m_home.path() + QStringLiteral("/Pictures"); }
    QString storePath() const { return m_store.path(); }

    // What the store holds under `key`, read past Settings.
    static QVariant stored(const QString& key) { return QSettings().value(key); }

private:
    QTemporaryDir m_store;
    QTemporaryDir m_home;
    // Has to stay below m_home: members are initialized in the order of declaration, and this
    // initializer reads m_home.path(). On destruction the order is reversed, so this object is
    // gone before the folder it names is removed.
    testsupport::ScopedEnvironmentVariable m_homeVariable{"HOME", QFile::encodeName(m_home.path()).toStdString()};
};

TEST_F(SettingsTest, EveryObjectUsesTheApplicationStore)
{
    {
        Settings writer;
        // The slash closes the folder name, so a sibling folder whose name merely begins with the
        // same characters does not match.
        EXPECT_TRUE(writer.fileName().startsWith(storePath() + QLatin1Char('/'))) << writer.fileName().toStdString();
        writer.setPictureDirectories({QStringLiteral("/srv/a"), QStringLiteral("/srv/b")});
        // The writer is still alive here. QSettings objects on the same file within one process
        // share their pending changes, so the reader sees the list without a sync().
        Settings reader;
        EXPECT_EQ(reader.getPictureDirectories(), (Folders{QStringLiteral("/srv/a"), QStringLiteral("/srv/b")}));
    }
    // Written to disk: a fresh object in a later session reads it back.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storePath());
    EXPECT_EQ(Settings().getPictureDirectories().size(), 2);
}

TEST_F(SettingsTest, PictureDirectoriesRoundTrip)
{
    Settings settings;
    EXPECT_TRUE(settings.getPictureDirectories().isEmpty());

    // The names are out of alphabetical order on purpose: the list must come back as it was given,
    // not sorted.
    settings.setPictureDirectories({QStringLiteral("/c"), QStringLiteral("/a"), QStringLiteral("/b")});
    EXPECT_EQ(settings.getPictureDirectories(),
              (Folders{QStringLiteral("/c"), QStringLiteral("/a"), QStringLiteral("/b")}));

    // The list shrinks from three entries to one. The stored size has to drop to 1 as well, or
    // entries of the longer list would be read again.
    settings.setPictureDirectories({QStringLiteral("/only")});
    EXPECT_EQ(stored(QStringLiteral("MachineSettings/PictureDirectories/size")).toInt(), 1);
    EXPECT_EQ(settings.getPictureDirectories(), Folders{QStringLiteral("/only")});

    settings.setPictureDirectories({});
    // Compared as a variant, not through toInt(): a missing key would also give 0 there, while
    // this tells a stored zero from no entry.
    EXPECT_EQ(stored(QStringLiteral("MachineSettings/PictureDirectories/size")), QVariant(0));
    EXPECT_TRUE(settings.getPictureDirectories().isEmpty());
}

TEST_F(SettingsTest, AddPictureDirectorySkipsOnlyTheSameText)
{
    // Four calls leave three entries. Only the second call repeats an earlier text exactly; a
    // different case or a trailing slash makes a new entry.
    Settings settings;
    settings.addPictureDirectory(QStringLiteral("/p/Photos"));
    settings.addPictureDirectory(QStringLiteral("/p/Photos"));
    settings.addPictureDirectory(QStringLiteral("/p/photos"));
    settings.addPictureDirectory(QStringLiteral("/p/Photos/"));

    EXPECT_EQ(settings.getPictureDirectories(),
              (Folders{QStringLiteral("/p/Photos"), QStringLiteral("/p/photos"), QStringLiteral("/p/Photos/")}));
}

TEST_F(SettingsTest, SearchPathsStartWithTheHomePicturesFolderWhenItExists)
{
    Settings settings;
    EXPECT_EQ(settings.getHomePictureDirectory(), QString());
    EXPECT_TRUE(settings.getPictureSearchPaths().isEmpty());

    // A file of that name is no folder.
    QFile file(homePictures());
    // Opening for writing creates the file. It has to be removed again below, because mkdir()
    // fails on a name that is taken.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(settings.getHomePictureDirectory(), QString());
    ASSERT_TRUE(file.remove());

    ASSERT_TRUE(QDir().mkdir(homePictures()));
    // The home folder is also in the stored list, and the search paths do not merge the two: it
    // comes first and again at its stored place, three entries in all.
    settings.setPictureDirectories({QStringLiteral("/srv/pictures"), homePictures()});
    EXPECT_EQ(settings.getHomePictureDirectory(), homePictures());
    EXPECT_EQ(settings.getPictureSearchPaths(),
              (Folders{homePictures(), QStringLiteral("/srv/pictures"), homePictures()}));
}

TEST_F(SettingsTest, HomePageUrl)
{
    // Index 0, a missing index and a text that is no number use the custom address if there is
    // one, else choice 1. Indexes 1 to 5 pick their choice and ignore the custom address, so 2
    // with a custom address gives choice 2. Numbers outside that range, here 6 and -1, fall back
    // to choice 1.
    const QString custom = QStringLiteral("https://intranet.example/start");
    const struct
    {
        QVariant index;  // invalid: not stored
        QString custom;
        QString expected;
    } cases[] = {
        {QVariant(), QString(), Linguist::tr("HomePageChoice1Url")},
        {QVariant(), custom, custom},
        {0, QString(), Linguist::tr("HomePageChoice1Url")},
        {0, custom, custom},
        {1, custom, Linguist::tr("HomePageChoice1Url")},
        {2, custom, Linguist::tr("HomePageChoice2Url")},
        {3, QString(), Linguist::tr("HomePageChoice3Url")},
        {4, QString(), Linguist::tr("HomePageChoice4Url")},
        {5, QString(), Linguist::tr("HomePageChoice5Url")},
        {6, QString(), Linguist::tr("HomePageChoice1Url")},
        {-1, custom, Linguist::tr("HomePageChoice1Url")},
        {QStringLiteral("two"), custom, custom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index.toString().toStdString() + " / " + c.custom.toStdString());
        Settings settings;
        // The rows share one store, so without this an index or address of the previous row would
        // still apply to a row that leaves it out.
        settings.clear();
        if (c.index.isValid()) {
            settings.setValue(QStringLiteral("WebBrowser/Options/HomePageUrlIndex"), c.index);
        }
        if (!c.custom.isEmpty()) {
            settings.setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), c.custom);
        }
        EXPECT_EQ(settings.getHomePageUrl(), c.expected);
    }
    // Guards the table above: if the ids were not translated, both sides of a row could be the
    // same bare id and still match.
    EXPECT_NE(Linguist::tr("HomePageChoice1Url"), QStringLiteral("HomePageChoice1Url"));
}

class GeometryTest : public SettingsTest
{
protected:
    // "<group>/geometry/<width>x<height>/" of the screen the widget is on.
    static QString prefix(const QString& group, const QWidget& widget)
    {
        // The available area leaves out panels and docks. A screen with 1920 x 1040 available
        // gives "QLabel/geometry/1920x1040/" for the group QLabel.
        const QSize available = widget.screen()->availableGeometry().size();
        return QStringLiteral("%1/geometry/%2x%3/").arg(group).arg(available.width()).arg(available.height());
    }

    // The geometry that a new label gets, with the defaults 640 x 480 at (64, 48).
    static QRect restoredLabel()
    {
        // A fresh label on each call, so a size or position left from an earlier step cannot pass
        // for a restored one.
        QLabel opening;
        Settings().restoreWidgetGeometrySettings(&opening, Settings::ClassNameGroup, QSize(640, 480), QPoint(64, 48));
        return QRect(opening.pos(), opening.size());
    }
};

TEST_F(GeometryTest, GeometryIsKeptPerScreenSize)
{
    // Closed on a screen of another size only: the defaults apply here.
    {
        QSettings store;
        store.setValue(QStringLiteral("QLabel/geometry/1x1/size"), QSize(100, 100));
        store.setValue(QStringLiteral("QLabel/geometry/1x1/pos"), QPoint(5, 5));
    }
    EXPECT_EQ(restoredLabel(), QRect(64, 48, 640, 480));

    QLabel closing;
    closing.resize(321, 234);
    closing.move(40, 30);
    Settings().saveWidgetGeometrySettings(&closing, Settings::ClassNameGroup);
    EXPECT_EQ(stored(prefix(QStringLiteral("QLabel"), closing) + QStringLiteral("size")), QVariant(QSize(321, 234)));
    EXPECT_EQ(stored(prefix(QStringLiteral("QLabel"), closing) + QStringLiteral("pos")), QVariant(QPoint(40, 30)));
    EXPECT_EQ(restoredLabel(), QRect(40, 30, 321, 234));
    // Saving for the present screen adds its own entry and leaves the one for 1x1 as it was.
    EXPECT_EQ(stored(QStringLiteral("QLabel/geometry/1x1/size")), QVariant(QSize(100, 100)));
}

TEST_F(GeometryTest, AnUnchangedGeometryLeavesTheFileAlone)
{
    QLabel closing;
    closing.resize(321, 234);
    closing.move(40, 30);
    Settings().saveWidgetGeometrySettings(&closing, Settings::ClassNameGroup);
    const QString path = QSettings().fileName();
    // A line that only a rewrite of the file drops.
    const QByteArray marker("; not rewritten\n");
    {
        QFile file(path);
        // Append keeps the stored values in place. The line starts with a semicolon, which the INI
        // format reads as a comment.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(marker);
    }
    const auto holdsMarker = [&path, &marker] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(marker);
    };

    // The temporary Settings object is destroyed at the end of this statement, which is when
    // QSettings writes out pending changes. With equal values there are none, so the marker
    // survives.
    Settings().saveWidgetGeometrySettings(&closing, Settings::ClassNameGroup);
    EXPECT_TRUE(holdsMarker());

    // Either value changed: both are stored again.
    struct Case
    {
        QSize size;
        QPoint pos;
    };
    // Each case differs from the state before it in one value: first x goes from 40 to 41, then
    // the width from 321 to 322.
    for (const Case& c : {Case{QSize(321, 234), QPoint(41, 30)}, Case{QSize(322, 234), QPoint(41, 30)}}) {
        closing.resize(c.size);
        closing.move(c.pos);
        Settings().saveWidgetGeometrySettings(&closing, Settings::ClassNameGroup);
        EXPECT_EQ(restoredLabel(), QRect(c.pos, c.size));
    }
    EXPECT_FALSE(holdsMarker());
}

TEST_F(GeometryTest, ObjectNameGroup)
{
    QLabel named;
    named.setObjectName(QStringLiteral("PreviewPane"));
    named.resize(200, 100);
    Settings().saveWidgetGeometrySettings(&named, Settings::ObjectNameGroup);
    EXPECT_EQ(stored(prefix(QStringLiteral("PreviewPane"), named) + QStringLiteral("size")), QVariant(QSize(200, 100)));

    // Without an object name nothing is stored, and nothing is restored: not
    // even the defaults.
    Settings settings;
    // Starts from an empty store, so allKeys() below shows just what the call for the unnamed
    // label adds.
    settings.clear();
    QLabel unnamed;
    unnamed.resize(123, 45);
    settings.saveWidgetGeometrySettings(&unnamed, Settings::ObjectNameGroup);
    EXPECT_TRUE(settings.allKeys().isEmpty());
    settings.restoreWidgetGeometrySettings(&unnamed, Settings::ObjectNameGroup, QSize(640, 480), QPoint(64, 48));
    EXPECT_EQ(unnamed.size(), QSize(123, 45));
}

}  // namespace
