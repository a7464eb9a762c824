#include "library/core/lib/timezonedatabase.h"
#include "library/gui/richtext/spellchecker.h"
#include "product/client/clientstartup.h"
#include "tests/client/clienttestenvironment.h"
#include "tests/support/qtmessagecapture.h"
#include "tests/support/scopedenvironmentvariable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <hunspell/hunspell.hxx>

#include <string>
#include <vector>

namespace {

// Points the process's temporary folder at an empty folder of its own, so
// that the copies start-up makes can be seen.
class ClientStartupTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_temporaryFolder.isValid()); }

    QStringList temporaryFiles() const { return QDir(m_temporaryFolder.path()).entryList(QDir::Files | QDir::Hidden); }

    QString temporaryFile(const QString& name) const { return m_temporaryFolder.filePath(name); }

private:
    QTemporaryDir m_temporaryFolder;
    testsupport::ScopedEnvironmentVariable m_tmpdir{"TMPDIR", m_temporaryFolder.path().toStdString()};
};

TEST_F(ClientStartupTest, LoadsTheTranslationAndLeavesTheTablesToTheirFirstUse)
{
    QByteArrayList copies;
    {
        ClientStartup startup;
        startup.prepare();
        // Neither the time-zone table nor the dictionary is read yet: the
        // dictionary's copies are made when it is first read.
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(QLatin1Char(' ')).toStdString();

        EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("QuenlarkClient"));
        EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0"));
        EXPECT_EQ(QCoreApplication::translate("AbstractConsoleView", "AuthenticateUserServiceBadPasswordEr"),
                  QStringLiteral("Incorrect password; please try again."));
        EXPECT_EQ(QCoreApplication::translate("AbstractConsoleView", "AuthenticateUserDefaultEr").arg(77).arg(2),
                  QStringLiteral("Authentication failed (with major error code 77 and minor error code 2); "
                                 "please contact your Quenlark Administrator."));
        // Every translation source is in the one translation.
        EXPECT_EQ(QCoreApplication::translate("Linguist", "AboutZARV"), QStringLiteral("About Quenlark..."));

        // The table is read from the bundle itself, without a copy.
        const auto& database = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->getTimeZoneDatabase();
        EXPECT_TRUE(database.time_zone_from_region("America/New_York"));
        EXPECT_TRUE(temporaryFiles().isEmpty());

        // The first use of the spell checker copies the dictionary and the
        // affix file, which it reads then and again at each reset.
        SpellChecker* spellChecker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
        for (int reset = 0; reset < 2; ++reset) {
            ASSERT_NE(spellChecker->getSpellChecker(), nullptr);
            EXPECT_TRUE(spellChecker->getSpellChecker()->spell(std::string("encrypted")));
            EXPECT_FALSE(spellChecker->getSpellChecker()->spell(std::string("encrpyted")));
            spellChecker->reset();
        }
        const QStringList files = temporaryFiles();
        ASSERT_EQ(files.size(), 2) << files.join(QLatin1Char(' ')).toStdString();
        for (const QString& file : files) {
            copies.append(ReadAll(temporaryFile(file)));
        }
        EXPECT_TRUE(copies.contains(ReadAll(QStringLiteral("/usr/share/hunspell/en_US.dic"))));
        EXPECT_TRUE(copies.contains(ReadAll(QStringLiteral("/usr/share/hunspell/en_US.aff"))));

        for (const char* record :
             {"zarv::data::User", "zarv::data::Folder", "zarv::data::Document", "zarv::data::GroupKey",
              "zarv::data::FolderKey", "zarv::data::DocumentKey", "zarv::data::SecurityDescriptor",
              "zarv::data::Message", "zarv::data::MessageFolder"}) {
            EXPECT_TRUE(QMetaType::fromName(record).isValid()) << record;
        }
    }
    // Both copies go with the start-up object, and so does the translation.
    EXPECT_TRUE(temporaryFiles().isEmpty());
    EXPECT_EQ(QCoreApplication::translate("AbstractConsoleView", "AuthenticateUserNoEr"),
              QStringLiteral("AuthenticateUserNoEr"));
}

TEST_F(ClientStartupTest, ADictionaryThatCannotBeCopiedIsToldWhenItIsFirstNeeded)
{
    // The temporary "folder" is a file: nothing can be made in it, not even by root.
    const QString notAFolder = temporaryFile(QStringLiteral("not-a-folder"));
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const testsupport::ScopedEnvironmentVariable unwritable("TMPDIR", notAFolder.toStdString());
    testsupport::QtMessageCapture capture;
    ClientStartup startup;
    startup.prepare();
    EXPECT_TRUE(capture.take().empty());

    SpellChecker* spellChecker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
    Hunspell* hunspell = spellChecker->getSpellChecker();
    const std::vector<std::string> expected = {
        "Cannot copy the built-in :resources/resource.dic to a temporary file!",
        "Cannot copy the built-in :resources/resource.aff to a temporary file!",
    };
    EXPECT_EQ(capture.take(), expected);
    // The session goes on without a dictionary: every word is unknown.
    ASSERT_NE(hunspell, nullptr);
    EXPECT_FALSE(hunspell->spell(std::string("encrypted")));
    // Told once: the copies are not tried again at the next use.
    spellChecker->getSpellChecker();
    EXPECT_TRUE(capture.take().empty());
}

}  // namespace
