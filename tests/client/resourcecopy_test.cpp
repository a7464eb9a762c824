/*
 * Exercises the copying of a resource or file into a caller's QTemporaryFile: the bytes that
 * arrive, the name that comes back and how long the copy lives. The fixture writes each source
 * into its own temporary directory, a test hands that name to the copy function, and ReadAll
 * fetches the result by the returned name. Success shows as a non-empty native path, failure as an
 * empty one.
 */
#include "library/gui/framework/resourcecopy.h"
#include "tests/client/clienttestenvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

class CopyResourceToTempororyFileTest : public ::testing::Test
{
protected:
    // A source file holding exactly `content`.
    QString source(const QByteArray& content)
    {
        // The count goes up before use, giving source1, then source2, so cases in one loop never
        // overwrite each other's input.
        const QString name = m_sources.filePath(QStringLiteral("source%1").arg(++m_count));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The file's destructor flushes and closes it on return, so the content is on disk before
        // the caller opens it by name.
        return name;
    }

private:
    QTemporaryDir m_sources;
    int m_count = 0;
};

TEST_F(CopyResourceToTempororyFileTest, EveryLineEndsInOneLineFeed)
{
    // A CR goes only when a line feed follows it, an unfinished last line gains a line feed, and
    // an empty source stays at zero bytes instead of becoming one empty line.
    const struct
    {
        const char* name;
        QByteArray content;
        QByteArray copy;
    } cases[] = {
        {"LF lines", "first\nsecond\n", "first\nsecond\n"},
        {"no final line feed", "only line", "only line\n"},
        {"CR LF lines", "first\r\nsecond\r\n", "first\nsecond\n"},
        {"CR LF, no final line feed", "first\r\nsecond", "first\nsecond\n"},
        {"CR inside a line", "a\rb\n", "a\rb\n"},
        {"empty lines", "\n\r\n\n", "\n\n\n"},
        {"empty resource", "", ""},
        {"UTF-8 and other bytes kept as they are", "caf\xc3\xa9 \xff\n", "caf\xc3\xa9 \xff\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QTemporaryFile copy;
        const QString fileName = utils::CopyResourceToTempororyFile(source(entry.content), copy);
        ASSERT_FALSE(fileName.isEmpty());
        EXPECT_EQ(fileName, QDir::toNativeSeparators(copy.fileName()));
        EXPECT_TRUE(copy.isOpen());
        // Read by name while the copy stays open, as the libraries do.
        EXPECT_EQ(ReadAll(fileName), entry.copy);
    }
}

TEST_F(CopyResourceToTempororyFileTest, TheCopyGoesWithItsTemporaryFile)
{
    QString fileName;
    {
        QTemporaryFile copy;
        fileName = utils::CopyResourceToTempororyFile(source("line\n"), copy);
        ASSERT_TRUE(QFile::exists(fileName));
    }
    // QTemporaryFile removes its file when destroyed, so the returned name must not be used after
    // that scope.
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST_F(CopyResourceToTempororyFileTest, NothingToCopyGivesAnEmptyNameAndNoFile)
{
    for (const QString& name :
         {QString(), QStringLiteral(":resources/no-such-resource"), QStringLiteral("/no/such/file")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryFile copy;
        EXPECT_TRUE(utils::CopyResourceToTempororyFile(name, copy).isEmpty());
        EXPECT_FALSE(copy.isOpen());
        // QTemporaryFile has no name until it is first opened, so an empty name also means that no
        // file was made.
        EXPECT_TRUE(copy.fileName().isEmpty() || !QFile::exists(copy.fileName()));
    }
}

TEST_F(CopyResourceToTempororyFileTest, AnUnwritableTemporaryFolderGivesAnEmptyName)
{
    // The source is readable here, so only the missing target folder can cause the failure.
    QTemporaryFile copy(QStringLiteral("/no/such/folder/copy.XXXXXX"));
    EXPECT_TRUE(utils::CopyResourceToTempororyFile(source("line\n"), copy).isEmpty());
}

}  // namespace
