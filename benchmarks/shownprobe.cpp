// A generic Qt plugin that a start-up benchmark loads into the program it
// measures (QT_QPA_GENERIC_PLUGINS=shownprobe), so that the program itself
// stays as it ships. When the first window has been exposed and painted, it
// writes the process's CPU time (user and system), the monotonic clock and its
// peak resident memory to the descriptor named by QUENLARK_SHOWN_PROBE_FD, as
//     <user+system µs> <CLOCK_MONOTONIC ns> <peak resident KiB>
// and ends the process at once, without its shut-down.

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMetaObject>
#include <QObject>
#include <QWindow>
#include <QtGlobal>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

class ShownProbe : public QObject
{
public:
    explicit ShownProbe(int fd)
        : m_fd(fd)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_reported && event->type() == QEvent::Expose && watched->isWindowType()
            && static_cast<QWindow*>(watched)->isExposed()) {
            m_reported = true;
            // The window paints while it handles the event; the report waits
            // until it has.
            QMetaObject::invokeMethod(this, &ShownProbe::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report() const
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec
                              + usage.ru_stime.tv_usec;
        char line[128];
        const int length = std::snprintf(line, sizeof line, "%lld %lld %ld\n", cpu,
                                         now.tv_sec * 1000000000LL + now.tv_nsec, usage.ru_maxrss);
        if (length > 0 && write(m_fd, line, static_cast<size_t>(length)) < 0) {
            _exit(2);
        }
        _exit(0);
    }

    const int m_fd;
    bool m_reported = false;
};

class ShownProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "shownprobe.json")

public:
    QObject* create(const QString&, const QString&) override
    {
        bool valid = false;
        const int fd = qEnvironmentVariableIntValue("QUENLARK_SHOWN_PROBE_FD", &valid);
        return valid ? new ShownProbe(fd) : nullptr;
    }
};

}  // namespace

#include "shownprobe.moc"
