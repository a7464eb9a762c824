/*
 * Checks that NetworkSettings falls back to defaults for absent or unusable values and keeps
 * written ones in the application's QSettings store. The fixture gives each test its own empty
 * store, so a test can plant raw values first or read back what the setters wrote.
 */
#include "library/network/networksettings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the user-scope settings store at a temporary folder, so that the
// user's real settings are never read or written.
class NetworkSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // QSettings objects that already exist are not affected by the path, so it is set before a
        // test body builds one.
        QSettings::setPath(QSettings::defaultFormat(), QSettings::UserScope, m_folder.path());
        QCoreApplication::setOrganizationName("QuenlarkTests");
        QCoreApplication::setApplicationName("NetworkSettingsTest");
    }

    // Goes round the class under test. The local QSettings is flushed when it leaves scope, before
    // the reader is built.
    static void storeRaw(const QString& key, const QVariant& value)
    {
        QSettings settings;
        settings.setValue(key, value);
    }

    QTemporaryDir m_folder;
};

TEST_F(NetworkSettingsTest, AbsentKeysReadAsTheirDefaults)
{
    const NetworkSettings settings;
    EXPECT_EQ("", settings.getServerName());
    EXPECT_EQ(0u, settings.getServerPort());
    EXPECT_EQ("America/New_York", settings.getDefaultTimeZone());
    EXPECT_TRUE(settings.fileName().startsWith(m_folder.path()));
}

TEST_F(NetworkSettingsTest, ValuesAreKeptUnderTheirKeysInTheApplicationsStore)
{
    {
        // This object is destroyed before the next one is built, so the values below must come
        // from the store.
        NetworkSettings settings;
        settings.setServerName("documents.example.org");
        settings.setServerPort(8443);
        settings.setDefaultTimeZone("Europe/Paris");
    }
    const NetworkSettings settings;
    EXPECT_EQ("documents.example.org", settings.getServerName());
    EXPECT_EQ(8443u, settings.getServerPort());
    EXPECT_EQ("Europe/Paris", settings.getDefaultTimeZone());

    const QSettings store;
    EXPECT_EQ("documents.example.org", store.value("NetworkSettings/ServerName").toString());
    EXPECT_EQ(8443u, store.value("NetworkSettings/ServerPort").toUInt());
    EXPECT_EQ("Europe/Paris", store.value("NetworkSettings/DefaultTimeZone").toString());
}

TEST_F(NetworkSettingsTest, EmptyZoneAndNonNumericPortReadAsDefaults)
{
    storeRaw("NetworkSettings/DefaultTimeZone", QString());
    // Text that is no number must read as 0, as an absent key does.
    storeRaw("NetworkSettings/ServerPort", QString("eighty"));
    const NetworkSettings settings;
    EXPECT_EQ("America/New_York", settings.getDefaultTimeZone());
    EXPECT_EQ(0u, settings.getServerPort());
}

}  // namespace
