// Start-up to the first shown window, and peak memory, of the program and of a bare Qt window
// with 130 plain widgets, in the same run. Each is started, waited for until its window is
// mapped, closed through the window manager, and reaped. Run it inside an X server.
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double startupMs;
    long peakKiB;
};

int run(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Sample measure(const char* binary, const char* title)
{
    std::string path = binary;
    char* argv[] = {path.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, binary, nullptr, nullptr, argv, environ) != 0) {
        std::perror("spawn");
        std::exit(1);
    }
    // Polled at a few milliseconds: xdotool's own --sync waits half a second between looks.
    while (run({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + title + "$"}) != 0)
        usleep(2000);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    run({"wmctrl", "-c", title});
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {ms, usage.ru_maxrss};
}

template <class T> T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    std::vector<double> sheetMs, bareMs;
    std::vector<long> sheetKiB, bareKiB;
    // The program saves its state file on closing; keep it out of the user's own.
    char scratch[] = "/tmp/brindale-probe-XXXXXX";
    if (!mkdtemp(scratch))
        return 1;
    setenv("TEMP", scratch, 1);
    for (int i = 0; i < runs; ++i) {
        const Sample s = measure(BRINDALE_BINARY, "Brindale");
        const Sample b = measure(BARE_WINDOW_BINARY, "Bare window");
        sheetMs.push_back(s.startupMs);
        sheetKiB.push_back(s.peakKiB);
        bareMs.push_back(b.startupMs);
        bareKiB.push_back(b.peakKiB);
    }
    std::printf("median of %d runs     start-up to shown   peak memory\n", runs);
    std::printf("brindale              %8.1f ms         %6ld KiB\n", median(sheetMs), median(sheetKiB));
    std::printf("bare window, 130      %8.1f ms         %6ld KiB\n", median(bareMs), median(bareKiB));
    std::printf("ratio                 %8.2f            %6.2f\n", median(sheetMs) / median(bareMs),
                static_cast<double>(median(sheetKiB)) / static_cast<double>(median(bareKiB)));
    unlink((std::string(scratch) + "/tempfeed.tmp").c_str());
    rmdir(scratch);
    return 0;
}
