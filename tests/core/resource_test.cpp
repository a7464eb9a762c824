/*
 * Checks that the time zone table compiled into the client equals the one in the source tree byte
 * for byte, and that it loads. The loader is given a file name, so the second test first copies
 * the resource to disk.
 */
#include "library/core/lib/timezonedatabase.h"

#include <QFile>
#include <QTemporaryFile>

#include <gtest/gtest.h>

// The resource initialiser is declared where Q_INIT_RESOURCE is used: at global scope.
static void InitializeClientResources()
{
    Q_INIT_RESOURCE(client);
}

namespace {

TEST(ClientResources, TimeZoneTableIsBuiltIn)
{
    InitializeClientResources();
    QFile builtIn(QStringLiteral(":resources/resource.tmz"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QFile source(QStringLiteral(QUENLARK_SOURCE_DIR "/resources/resource.tmz"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_EQ(source.readAll(), builtIn.readAll());
}

TEST(ClientResources, TimeZoneTableLoadsFromATemporaryCopy)
{
    InitializeClientResources();
    QFile builtIn(QStringLiteral(":resources/resource.tmz"));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    QTemporaryFile copy;
    ASSERT_TRUE(copy.open());
    copy.write(builtIn.readAll());
    // Closing flushes the buffered bytes before the loader opens the file by name; the file itself
    // stays until the object is destroyed.
    copy.close();

    TimeZoneDatabase database;
    database.loadFromFile(copy.fileName().toStdString());
    EXPECT_TRUE(database.setDefaultTimeZone("America/New_York"));
    EXPECT_TRUE(database.setDefaultTimeZone("Atlantic/Reykjavik"));
}

}  // namespace
