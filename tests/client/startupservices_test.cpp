// Start-up only hands the time-zone table and the spelling dictionary to
// their services, which read them when something first needs them: the log-on
// (its dialog's zone list, the default zone, the user's own words) and a spell
// check. Nor does the console need the image plugins to show. The suite runs
// in a process of its own (CMakeLists.txt): its first cases need the tables
// unread and the plugins not loaded, as the client has them when it starts.

#include "library/core/lib/registry.h"
#include "library/core/lib/timezone.h"
#include "library/core/lib/timezonedatabase.h"
#include "library/gui/richtext/spellchecker.h"
#include "library/gui/richtext/spellcheckerdialog.h"
#include "library/network/networksettings.h"
#include "product/client/clientstartup.h"
#include "product/client/component/applicationcomponent.h"
#include "product/client/component/logonsession.h"
#include "product/client/view/console/consolemanager.h"
#include "product/client/view/console/consoleview.h"
#include "product/client/view/console/logondialog.h"
#include "tests/client/clienttestenvironment.h"
#include "tests/support/modaldialogdriver.h"
#include "tests/support/scopedenvironmentvariable.h"
#include "tests/support/temporarysettingsstore.h"
#include "tests/support/testserverprocess.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTextEdit>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

#include <memory>
#include <string>
#include <vector>

namespace {

// The trial's user (product/testserver/fixtures/sample.textproto) and a word
// of his own dictionary that the built-in one lacks.
const QString SampleUserName = QStringLiteral("avery");
const QString SamplePassword = QStringLiteral("quenlark-trial");
constexpr int SampleUserId = 1001;
constexpr const char* SampleUserWord = "Quenlark";

SpellChecker& Speller()
{
    return *ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
}

const TimeZoneDatabase& Zones()
{
    return *ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
}

bool Known(const char* word)
{
    Hunspell* hunspell = Speller().getSpellChecker();
    return hunspell && hunspell->spell(std::string(word));
}

ConsoleView* FindConsole()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* console = qobject_cast<ConsoleView*>(widget)) {
            return console;
        }
    }
    return nullptr;
}

// The image plugins that the process has loaded, by their files.
QStringList LoadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QString file = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains("/imageformats/") && !plugins.contains(file)) {
            plugins.append(file);
        }
    }
    return plugins;
}

// The regions of the source of the built-in table.
std::vector<std::string> BuiltInRegions()
{
    TimeZoneDatabase table;
    table.loadFromFile(QUENLARK_SOURCE_DIR "/resources/resource.tmz");
    return table.getTimeZoneDatabase().region_list();
}

// The client prepared as its start-up prepares it, with a temporary folder of
// its own in which the dictionary's copies show.
class StartUpServicesOnFirstUse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temporaryFolder.isValid());
        ASSERT_TRUE(m_settings.isValid());
        m_startup.prepare();
        ASSERT_TRUE(copies().isEmpty()) << copies().join(QLatin1Char(' ')).toStdString();
    }

    // The files in the temporary folder: the dictionary's copies once it is read.
    QStringList copies() const { return QDir(m_temporaryFolder.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_temporaryFolder;
    testsupport::ScopedEnvironmentVariable m_tmpdir{"TMPDIR", m_temporaryFolder.path().toStdString()};
    testsupport::TemporarySettingsStore m_settings{QStringLiteral("client_startup_services")};
    ClientStartup m_startup;
};

// The first case of the process (the suite runs in a process of its own).
TEST_F(StartUpServicesOnFirstUse, TheConsoleShowsWithoutTheTablesOrTheImagePlugins)
{
    if (!LoadedImagePlugins().isEmpty()) {
        GTEST_SKIP() << "an earlier test of this process loaded the image plugins";
    }
    auto tree =
        std::make_unique<ApplicationComponent>(nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                                                            &ApplicationComponent::CreateViewManager<ConsoleManager>});
    ConsoleView* console = FindConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->isVisible());
    // Painted whole, its tool bar's icons included.
    const QImage shown = console->grab().toImage();
    EXPECT_FALSE(shown.isNull());
    QCoreApplication::processEvents();

    EXPECT_EQ(LoadedImagePlugins(), QStringList());
    EXPECT_TRUE(copies().isEmpty());
    delete console;
}

// Nothing read either table before.
TEST_F(StartUpServicesOnFirstUse, TheLogOnPathReadsTheZonesAndTheDictionary)
{
    testsupport::TestServerProcess server({}, testsupport::TestServerProcess::FixturePath("sample.textproto"));
    ASSERT_NE(server.port(), 0);
    NetworkSettings settings;
    settings.setServerName(QStringLiteral("127.0.0.1"));
    settings.setServerPort(server.port());
    settings.setDefaultTimeZone(QStringLiteral("Europe/Paris"));

    // The log-on dialog offers every region of the built-in table, the stored one chosen.
    {
        LogonDialog dialog(nullptr);
        QLabel* label = testsupport::ChildWithText<QLabel>(dialog, QStringLiteral("Default time zone:"));
        auto* zones = label ? qobject_cast<QComboBox*>(label->buddy()) : nullptr;
        ASSERT_NE(zones, nullptr);
        std::vector<std::string> offered;
        for (int row = 0; row < zones->count(); ++row) {
            offered.push_back(zones->itemText(row).toStdString());
        }
        EXPECT_EQ(offered, BuiltInRegions());
        EXPECT_EQ(zones->currentText(), QStringLiteral("Europe/Paris"));
    }

    // The log-on takes the default zone from the table and teaches the
    // dictionary the user's own words.
    auto tree =
        std::make_unique<ApplicationComponent>(nullptr, std::vector<ApplicationComponent::ViewManagerFactory>{
                                                            &ApplicationComponent::CreateViewManager<ConsoleManager>});
    ConsoleView* console = FindConsole();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->logOnWithNamePassword(SampleUserName, SamplePassword, QStringLiteral("127.0.0.1"),
                                               server.port(), QStringLiteral("Europe/Paris")));
    using SharedRegistry = ACE_Singleton<Registry, ACE_Null_Mutex>;
    EXPECT_EQ(SharedRegistry::instance()->getUser().user_id(), SampleUserId);
    EXPECT_EQ(Zones().getDefaultTimeZoneRegion(), "Europe/Paris");
    ASSERT_TRUE(Zones().getDefaultTimeZonePtr());
    EXPECT_EQ(Zones().getDefaultTimeZonePtr()->std_zone_abbrev(), "CET");
    EXPECT_EQ(TimeZone(TimeZone::DefaultRegion).getTimeZoneStandardAbbrev(), "CET");

    EXPECT_TRUE(Known(SampleUserWord));
    EXPECT_TRUE(Known("encrypted"));
    EXPECT_FALSE(Known("encrpyted"));
    EXPECT_EQ(copies().size(), 2);

    delete console;
    tree.reset();
    LogonSession::Close();
}

TEST_F(StartUpServicesOnFirstUse, ASpellCheckReadsTheDictionary)
{
    QTextEdit text;
    text.setPlainText(QStringLiteral("The encrpyted message"));
    SpellCheckerDialog dialog(text, nullptr);

    // It stops at the misspelt word and offers the right one.
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("encrpyted"));
    const auto* suggestions = dialog.findChild<QListWidget*>();
    ASSERT_NE(suggestions, nullptr);
    ASSERT_GT(suggestions->count(), 0);
    EXPECT_EQ(suggestions->item(0)->text(), QStringLiteral("encrypted"));
    EXPECT_EQ(copies().size(), 2);
}

}  // namespace
