// Start-up to the first shown window, and what it took, of the program and of a bare Qt window
// with 130 plain widgets, in turns in the same run. Each is started, watched in the X server
// until its window is viewable, looked at in /proc at that moment, closed through the window
// manager, and reaped. Run it inside an X server with an EWMH window manager.
//
//   startup_probe [RUNS]           wall time, CPU time, memory and libraries, medians of RUNS
//   startup_probe --instructions   instructions until the window is shown and painted, under
//                                  callgrind (a figure a busy machine does not move): each
//                                  started once with no state file, then once restoring it
// Either may be followed by other builds of the program to measure beside this one.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double shownMs = 0;      // from the spawn until the window is viewable
    double cpuMs = 0;        // CPU time of all the process's threads until then
    long rssAnonKiB = 0;     // resident then: the process's own pages
    long rssFileKiB = 0;     //   and pages of mapped files, libraries above all
    int libraries = 0;       // shared libraries mapped then
    long peakKiB = 0;        // peak resident size over the whole run, closing included
    long minorFaults = 0;    // over the whole run
};

// Watches the X server for a viewable top-level window of a given title.
class Screen {
public:
    Screen()
    {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_)) {
            std::fprintf(stderr, "startup_probe: no X server\n");
            std::exit(1);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        clientList_ = atom("_NET_CLIENT_LIST");
        name_ = atom("_NET_WM_NAME");
    }
    ~Screen() { xcb_disconnect(connection_); }

    bool shows(const std::string& title)
    {
        for (xcb_window_t w : property<xcb_window_t>(root_, clientList_, xcb_atom_t{XCB_ATOM_WINDOW})) {
            auto* attributes = xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, w), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attributes);
            if (!viewable)
                continue;
            const std::vector<char> name = property<char>(w, name_, xcb_atom_t{XCB_GET_PROPERTY_TYPE_ANY});
            if (std::string(name.begin(), name.end()) == title)
                return true;
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return a;
    }

    template <class T> std::vector<T> property(xcb_window_t w, xcb_atom_t p, xcb_atom_t type)
    {
        auto* reply = xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, w, p, type, 0, 1024), nullptr);
        std::vector<T> values;
        if (reply) {
            const auto* first = static_cast<const T*>(xcb_get_property_value(reply));
            values.assign(first, first + xcb_get_property_value_length(reply) / static_cast<int>(sizeof(T)));
        }
        std::free(reply);
        return values;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_atom_t clientList_;
    xcb_atom_t name_;
};

pid_t spawn(std::vector<std::string> args, bool quiet)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", args[0].c_str());
        std::exit(1);
    }
    return pid;
}

void runQuietly(std::vector<std::string> args)
{
    int status = 0;
    waitpid(spawn(std::move(args), true), &status, 0);
}

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long statusKiB(const std::string& status, const char* field)
{
    const size_t at = status.find(std::string("\n") + field + ":");
    return at == std::string::npos ? 0 : std::atol(status.c_str() + at + std::strlen(field) + 2);
}

// What the process holds at this moment.
void lookAt(pid_t pid, Sample& s)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    double ns = 0;
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ignored))
        ns += std::atof(slurp(task.path().string() + "/schedstat").c_str());
    s.cpuMs = ns / 1e6;
    const std::string status = slurp(proc + "/status");
    s.rssAnonKiB = statusKiB(status, "RssAnon");
    s.rssFileKiB = statusKiB(status, "RssFile");
    std::set<std::string> libraries;
    std::istringstream maps(slurp(proc + "/maps"));
    for (std::string line; std::getline(maps, line);) {
        const size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    s.libraries = static_cast<int>(libraries.size());
}

Sample measure(Screen& screen, const std::vector<std::string>& command, const std::string& title,
               const std::string& dumpAtShown = {})
{
    Sample s;
    const auto t0 = Clock::now();
    const pid_t pid = spawn(command, !dumpAtShown.empty());
    // Asked every millisecond in the probe's own connection: no process is started meanwhile
    // to compete with the one measured.
    const auto giveUp = t0 + std::chrono::minutes(dumpAtShown.empty() ? 1 : 10);
    while (!screen.shows(title)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid || Clock::now() > giveUp) {
            std::fprintf(stderr, "startup_probe: %s never showed its window\n", command.back().c_str());
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    s.shownMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    lookAt(pid, s);
    if (!dumpAtShown.empty()) {
        // The first paint follows the mapping; under callgrind it takes a while. Then the
        // program idles, so the count no longer depends on when the dump is asked for.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        runQuietly({"callgrind_control", "--dump=" + dumpAtShown, std::to_string(pid)});
    }
    runQuietly({"wmctrl", "-c", title});
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    s.peakKiB = usage.ru_maxrss;
    s.minorFaults = usage.ru_minflt;
    return s;
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> auto each(const std::vector<Sample>& samples, F field)
{
    std::vector<decltype(field(samples[0]))> v;
    for (const Sample& s : samples)
        v.push_back(field(s));
    return v;
}

std::string loadAverage()
{
    std::istringstream in(slurp("/proc/loadavg"));
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

struct Subject {
    std::string label;
    std::string binary;
    std::string title;
};

// The program's figures, then the bare window's, and each figure as a ratio to the bare window.
void printMedians(int runs, const std::string& loadBefore, const std::vector<Subject>& subjects,
                  const std::vector<std::vector<Sample>>& samples)
{
    std::printf("load average before: %s; medians of %d runs, taken in turns\n", loadBefore.c_str(), runs);
    std::printf("%-22s %18s %13s %12s %20s %10s %12s\n", "", "to shown (range)", "CPU to shown", "peak memory",
                "RSS shown anon+file", "libraries", "minor faults");
    struct Medians {
        double shown, cpu, peak, anon, file, libraries, faults;
    };
    std::vector<Medians> m;
    for (size_t k = 0; k < subjects.size(); ++k) {
        const auto& s = samples[k];
        const auto ms = each(s, [](const Sample& x) { return x.shownMs; });
        m.push_back({median(ms), median(each(s, [](const Sample& x) { return x.cpuMs; })),
                     static_cast<double>(median(each(s, [](const Sample& x) { return x.peakKiB; }))),
                     static_cast<double>(median(each(s, [](const Sample& x) { return x.rssAnonKiB; }))),
                     static_cast<double>(median(each(s, [](const Sample& x) { return x.rssFileKiB; }))),
                     static_cast<double>(median(each(s, [](const Sample& x) { return x.libraries; }))),
                     static_cast<double>(median(each(s, [](const Sample& x) { return x.minorFaults; })))});
        std::printf("%-22s %6.1f ms (%3.0f-%3.0f) %10.1f ms %8.0f KiB %8.0f + %5.0f KiB %10.0f %12.0f\n",
                    subjects[k].label.c_str(), m[k].shown, *std::min_element(ms.begin(), ms.end()),
                    *std::max_element(ms.begin(), ms.end()), m[k].cpu, m[k].peak, m[k].anon, m[k].file,
                    m[k].libraries, m[k].faults);
    }
    const Medians& bare = m.back();
    for (size_t k = 0; k + 1 < subjects.size(); ++k)
        std::printf("%-22s %9.2fx %20.2fx %10.2fx %10.2fx + %5.2fx %9.2fx %11.2fx\n",
                    ("ratio, " + subjects[k].label).c_str(), m[k].shown / bare.shown, m[k].cpu / bare.cpu,
                    m[k].peak / bare.peak, m[k].anon / bare.anon, m[k].file / bare.file,
                    m[k].libraries / bare.libraries, m[k].faults / bare.faults);
    std::printf("load average after: %s\n", loadAverage().c_str());
}

// The instructions of a callgrind dump: its "summary:" or "totals:" line.
double instructionsIn(const std::string& file)
{
    std::istringstream in(slurp(file));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
            return std::atof(line.c_str() + line.find(':') + 1);
    return 0;
}

// The program saves its state file on closing and reads it on starting. Each subject keeps its
// own, out of the user's: a build measured after another would otherwise start by loading the
// sheet the other saved, which the first never does.
void keepStateApart(const std::string& scratch, size_t subject)
{
    const std::string folder = scratch + "/state." + std::to_string(subject);
    std::filesystem::create_directories(folder);
    setenv("TEMP", folder.c_str(), 1);
}

void printInstructions(const std::string& scratch, Screen& screen, const std::vector<Subject>& subjects)
{
    // Each subject twice: as a first start, with no state file, then as every later start is,
    // restoring the sheet the first one saved as it closed.
    std::vector<double> counted[2];
    for (size_t k = 0; k < subjects.size(); ++k) {
        keepStateApart(scratch, k);
        for (int pass = 0; pass < 2; ++pass) {
            const std::string out = scratch + "/callgrind." + std::to_string(k) + "." + std::to_string(pass);
            measure(screen, {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, subjects[k].binary},
                    subjects[k].title, "shown");
            // The dump taken when the window was shown is numbered 1; the rest is the close.
            counted[pass].push_back(instructionsIn(out + ".1"));
        }
    }
    std::printf("instructions until the window is shown and painted (callgrind)\n");
    std::printf("%-22s %20s %20s\n", "", "no state file", "restoring a sheet");
    for (size_t k = 0; k < subjects.size(); ++k)
        std::printf("%-22s %8.1f M %8.2fx %8.1f M %8.2fx\n", subjects[k].label.c_str(), counted[0][k] / 1e6,
                    counted[0][k] / counted[0].back(), counted[1][k] / 1e6, counted[1][k] / counted[1].back());
}

} // namespace

int main(int argc, char** argv)
{
    const bool instructions = argc > 1 && std::strcmp(argv[1], "--instructions") == 0;
    const int runs = argc > 1 && !instructions ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<Subject> subjects{{"brindale", BRINDALE_BINARY, "Brindale"}};
    for (int i = 2; i < argc; ++i)
        subjects.push_back({(std::filesystem::path(argv[i]).parent_path().filename() / "brindale").string(), argv[i], "Brindale"});
    subjects.push_back({"bare window, 130", BARE_WINDOW_BINARY, "Bare window"});

    char scratch[] = "/tmp/brindale-probe-XXXXXX";
    if (!mkdtemp(scratch))
        return 1;
    Screen screen;
    if (instructions) {
        printInstructions(scratch, screen, subjects);
    } else {
        const std::string loadBefore = loadAverage();
        std::vector<std::vector<Sample>> samples(subjects.size());
        for (int i = 0; i < runs; ++i)
            for (size_t k = 0; k < subjects.size(); ++k) {
                keepStateApart(scratch, k);
                samples[k].push_back(measure(screen, {subjects[k].binary}, subjects[k].title));
            }
        printMedians(runs, loadBefore, subjects, samples);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
