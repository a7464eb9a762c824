#pragma once

// The files of one folder that anything in the process (or the machine)
// opened while a watch lived, as the kernel reports them (inotify): proof
// that a file was not opened, whichever code would have opened it.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <set>
#include <string>

namespace testsupport {

class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QString& folder)
        : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_inotify, 0) << "inotify: " << errno;
        if (m_inotify >= 0) {
            EXPECT_GE(::inotify_add_watch(m_inotify, QFile::encodeName(folder).constData(), IN_OPEN), 0)
                << folder.toStdString() << ": " << errno;
        }
    }
    ~FileOpenWatch()
    {
        if (m_inotify >= 0) {
            ::close(m_inotify);
        }
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    // The names of the folder's entries opened since the watch began (the
    // kernel reports an open before the call that opened returns).
    const std::set<std::string>& opened()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = m_inotify < 0 ? -1 : ::read(m_inotify, buffer, sizeof buffer);
            if (length <= 0) {
                break;
            }
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                if (event->len > 0) {
                    m_opened.insert(event->name);
                }
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return m_opened;
    }

    // Starts afresh, as if the watch began now.
    void forget()
    {
        opened();
        m_opened.clear();
    }

private:
    int m_inotify;
    std::set<std::string> m_opened;
};

}  // namespace testsupport
