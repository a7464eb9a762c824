// Start-up to the first shown window: the client beside a bare Qt main window
// (barewindow.cpp), each started afresh `--runs` times (7 by default, after
// one warm-up run each, the two taking turns). Every run is read inside the
// process by the shownprobe plugin when its first window has been exposed and
// painted: CPU (user + system), wall time from the start of the process and
// peak resident memory. Prints the medians and the client's ratios.
//
//     startup_benchmark [--runs=N] [--platform=xvfb|offscreen]
//
// By default the programs run on an Xvfb server of their own (an X server, as
// users have), or offscreen when Xvfb is not installed. Both programs get
// empty settings, temporary and runtime folders.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// One run's figures in the units of the printed table; Run converts them from the probe's
// microseconds, nanoseconds and KiB.
struct Sample
{
    double cpuMs;
    // Counted from just before the fork, so the cost of starting the process is included.
    double wallMs;
    double peakMiB;
};

// A measured program and its counted runs; the warm-up round leaves no sample here.
struct Program
{
    const char* name;
    std::string path;
    std::vector<Sample> samples;
};

// The same clock that the probe reads inside the measured process. It is shared by all processes
// of the machine, so Run can subtract a time taken here from one taken there.
long long MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The bytes that arrive on `fd` until it closes, or nothing after `timeoutMs`.
std::optional<std::string> ReadUntilClosed(int fd, int timeoutMs)
{
    std::string text;
    // One deadline covers the whole read, so neither interruptions nor bytes that trickle in
    // extend the wait.
    const long long deadline = MonotonicNs() + timeoutMs * 1000000LL;
    for (;;) {
        // Checked before poll, because a negative timeout would make it wait without limit. Less
        // than a millisecond left rounds down to 0 and counts as elapsed.
        const long long left = (deadline - MonotonicNs()) / 1000000LL;
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return std::nullopt;
        }
        char buffer[256];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // The end of the stream is a result even when nothing arrived: a program that exits
        // without a report gives an empty string, while a timeout gives nullopt. Run kills the
        // process only for the latter.
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
}

// A temporary folder tree that is removed with the object. Copying is deleted because each copy
// would remove the same tree.
class Folder
{
public:
    Folder()
    {
        char pattern[] = "/tmp/quenlark-startup-XXXXXX";
        // The name is filled in within the array itself, so the pattern can't be a string literal
        // pointer.
        if (mkdtemp(pattern)) {
            m_path = pattern;
        }
        for (const char* sub : {"/config", "/cache", "/tmp", "/runtime"}) {
            mkdir((m_path + sub).c_str(), 0700);
        }
    }
    ~Folder()
    {
        if (!m_path.empty()) {
            const std::string command = "rm -rf '" + m_path + "'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "cannot remove %s\n", m_path.c_str());
            }
        }
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    bool valid() const { return !m_path.empty(); }
    std::string path(const char* sub) const { return m_path + sub; }

private:
    std::string m_path;
};

// An Xvfb server on a display number of its own, up while the object lives.
class VirtualScreen
{
public:
    // With -displayfd the server picks a free display number and writes it to the pipe once it is
    // ready, so reading that line also waits for the start. "99" and a newline give the display
    // ":99".
    VirtualScreen()
    {
        int ready[2];
        if (pipe(ready) != 0) {
            return;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x1024x24",
                   static_cast<char*>(nullptr));
            // Reached only when Xvfb could not be executed. The child's end of the pipe closes
            // with it, and the parent reads an end of file instead of a number.
            _exit(127);
        }
        // While the parent held this end open, a server that failed to start would be noticed only
        // after the poll timeout.
        close(ready[1]);
        const std::optional<std::string> number = ReadLine(ready[0]);
        close(ready[0]);
        if (number && !number->empty()) {
            m_display = ":" + *number;
        }
    }
    ~VirtualScreen()
    {
        // The pid stays -1 when the pipe or the fork failed, and kill with -1 would signal every
        // process the user may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return m_display; }

private:
    // Reads byte by byte, waiting up to 10 s for each. A line cut off before its newline is
    // dropped and gives nullopt.
    static std::optional<std::string> ReadLine(int fd)
    {
        std::string line;
        char c = 0;
        pollfd ready{fd, POLLIN, 0};
        while (poll(&ready, 1, 10000) > 0 && read(fd, &c, 1) == 1) {
            if (c == '\n') {
                return line;
            }
            line += c;
        }
        return std::nullopt;
    }

    pid_t m_pid = -1;
    std::string m_display;
};

// What Run passes to a program. An empty display leaves DISPLAY as inherited; the folder is
// borrowed and must outlive the runs.
struct Environment
{
    std::string platform;
    std::string display;
    const Folder* folder;
};

// Starts the program and reads the probe's report of its first shown window.
std::optional<Sample> Run(const std::string& path, const Environment& environment)
{
    int report[2];
    if (pipe(report) != 0) {
        return std::nullopt;
    }
    const long long start = MonotonicNs();
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        setenv("QT_QPA_PLATFORM", environment.platform.c_str(), 1);
        if (!environment.display.empty()) {
            setenv("DISPLAY", environment.display.c_str(), 1);
        }
        setenv("QT_PLUGIN_PATH", QUENLARK_PROBE_PLUGIN_DIR, 1);
        setenv("QT_QPA_GENERIC_PLUGINS", "shownprobe", 1);
        // The descriptor keeps its number across fork and exec, as pipe sets no close-on-exec
        // flag.
        setenv("QUENLARK_SHOWN_PROBE_FD", std::to_string(report[1]).c_str(), 1);
        setenv("XDG_CONFIG_HOME", environment.folder->path("/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", environment.folder->path("/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", environment.folder->path("/runtime").c_str(), 1);
        setenv("TMPDIR", environment.folder->path("/tmp").c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Otherwise the read below would never see the end of the stream and would last until its
    // timeout.
    close(report[1]);
    const std::optional<std::string> line = ReadUntilClosed(report[0], 120000);
    close(report[0]);
    if (!line) {
        // A program still running after 120 s is killed, so that the wait below can end.
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    long long cpuUs = 0;
    long long shownNs = 0;
    long peakKiB = 0;
    // An empty or partial report fails here too. The status is the raw wait status: a path that
    // could not be executed exits with 127 and prints as 32512.
    if (!line || std::sscanf(line->c_str(), "%lld %lld %ld", &cpuUs, &shownNs, &peakKiB) != 3) {
        std::fprintf(stderr, "%s showed no window (status %d)\n", path.c_str(), status);
        return std::nullopt;
    }
    return Sample{cpuUs / 1000.0, (shownNs - start) / 1000000.0, peakKiB / 1024.0};
}

// Takes a copy to sort, and needs at least one value. 1, 2, 3 give 2; 1, 2, 3, 4 give 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MedianOf(const Program& program, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample& sample : program.samples) {
        values.push_back(sample.*field);
    }
    return Median(values);
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 7;
    std::string platform = "xvfb";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--runs=", 0) == 0) {
            // Text that is not a number becomes 0 and is refused by the check below.
            runs = std::atoi(argument.c_str() + 7);
        } else if (argument.rfind("--platform=", 0) == 0) {
            platform = argument.substr(11);
        } else {
            std::fprintf(stderr, "usage: %s [--runs=N] [--platform=xvfb|offscreen]\n", argv[0]);
            return 2;
        }
    }
    if (runs < 1 || (platform != "xvfb" && platform != "offscreen")) {
        std::fprintf(stderr, "runs must be at least 1, the platform xvfb or offscreen\n");
        return 2;
    }

    // Declared before the screen and therefore destroyed after it: the server has stopped when the
    // folder goes.
    const Folder folder;
    if (!folder.valid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    std::optional<VirtualScreen> screen;
    Environment environment{"offscreen", std::string(), &folder};
    if (platform == "xvfb") {
        screen.emplace();
        if (screen->display().empty()) {
            std::fprintf(stderr, "Xvfb did not start (install the Debian package xvfb): measuring offscreen\n");
        } else {
            environment = Environment{"xcb", screen->display(), &folder};
        }
    }

    // The order matters: the ratios divide the second program's medians by the first's.
    Program programs[] = {{"bare window", QUENLARK_BARE_WINDOW_PATH, {}}, {"client", QUENLARK_CLIENT_PATH, {}}};
    // Round 0 warms the file cache and the font cache up and is not counted.
    for (int round = 0; round <= runs; ++round) {
        // Taking turns spreads a drift in the machine's load over both programs. Seven runs make 8
        // rounds and 16 starts.
        for (Program& program : programs) {
            const std::optional<Sample> sample = Run(program.path, environment);
            if (!sample) {
                return 1;
            }
            if (round > 0) {
                program.samples.push_back(*sample);
            }
        }
    }

    std::printf("Start to first shown window, median of %d runs, on %s%s\n", runs,
                environment.platform == "xcb" ? "Xvfb " : "offscreen", environment.display.c_str());
    std::printf("%-12s %12s %12s %16s\n", "", "CPU (ms)", "wall (ms)", "peak RSS (MiB)");
    double medians[2][3];
    for (int i = 0; i < 2; ++i) {
        medians[i][0] = MedianOf(programs[i], &Sample::cpuMs);
        medians[i][1] = MedianOf(programs[i], &Sample::wallMs);
        medians[i][2] = MedianOf(programs[i], &Sample::peakMiB);
        std::printf("%-12s %12.1f %12.1f %16.1f\n", programs[i].name, medians[i][0], medians[i][1], medians[i][2]);
    }
    // Client over bare window: 300 ms against 200 ms prints 1.50x. The fields are one narrower
    // than above to leave room for the x.
    std::printf("%-12s %11.2fx %11.2fx %15.2fx\n", "ratio", medians[1][0] / medians[0][0],
                medians[1][1] / medians[0][1], medians[1][2] / medians[0][2]);
    return 0;
}
