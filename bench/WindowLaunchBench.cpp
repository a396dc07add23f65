// Launch to the first frame in a window: the real desktop program started in a window of an X server of its
// own (Xvfb, which must be installed: Debian's xvfb package), timed from the moment it is started to the
// moment it says its first frame is presented (--frames 1). Median of N runs, for the start screen and for
// each level asked for, each run in a fresh data folder (a first launch) and in one kept from the run
// before (a player coming back).
//
//   window_launch_bench [--runs N] [--program PATH] [--display :N] [--level N]...
//
// Run it pinned, as the play benchmark is: taskset -c 3 build/dev/bench/window_launch_bench --level 3.
// Without a sound card the program plays on SDL's silent audio driver, as a machine without one would.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int runs = 9;
    std::string program = WOBBLIX_PROGRAM;
    std::string display = ":47";
    std::vector<int> levels = {-1};
};

bool onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

// The X server for every run, so that its own start is no part of any launch.
class XServer {
public:
    explicit XServer(const std::string& display) : display_(display) {
        pid_ = fork();
        if (pid_ == 0) {
            std::freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1600x900x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ready_ = std::filesystem::exists(socket);
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }

private:
    std::string display_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Milliseconds from the fork to the line telling the first frame is presented; negative when the program
// never told it.
double launchOnce(const Options& options, int level, const std::string& dataDir) {
    int ends[2];
    if (pipe(ends) != 0) {
        return -1;
    }
    std::vector<std::string> args = {options.program, "--frames", "1", "--data", dataDir};
    if (level >= 0) {
        args.insert(args.end(), {"--level", std::to_string(level)});
    }
    Clock::time_point started = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        dup2(ends[1], 1);
        std::freopen("/dev/null", "w", stderr);
        setenv("DISPLAY", options.display.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(ends[1]);
    double ms = -1;
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) > 0;) {
        said.append(chunk, static_cast<std::size_t>(got));
        if (ms < 0 && said.find("frame 1 presented") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        }
    }
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (ms < 0) {
        std::fprintf(stderr, "%s never told its first frame (exit status %d)\n", options.program.c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

bool parse(int argc, char** argv, Options& options) {
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--program" && i + 1 < argc) {
            options.program = argv[++i];
        } else if (arg == "--display" && i + 1 < argc) {
            options.display = argv[++i];
        } else if (arg == "--level" && i + 1 < argc) {
            levels.push_back(std::atoi(argv[++i]));
        } else {
            return false;
        }
    }
    if (!levels.empty()) {
        options.levels.insert(options.levels.end(), levels.begin(), levels.end());
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: window_launch_bench [--runs N] [--program PATH] [--display :N] "
                             "[--level N]...\n");
        return 2;
    }
    if (!onPath("Xvfb")) {
        std::fprintf(stderr, "window_launch_bench needs Xvfb (apt-get install xvfb)\n");
        return 2;
    }
    XServer server(options.display);
    if (!server.ready()) {
        std::fprintf(stderr, "Xvfb did not start on %s\n", options.display.c_str());
        return 1;
    }
    std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("wobblix-window-launch-" + std::to_string(getpid()));
    std::printf("%-14s %12s %12s\n", "start", "first ms", "again ms");
    for (int level : options.levels) {
        std::vector<double> first;
        std::vector<double> again;
        std::filesystem::path kept = scratch / "kept";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(kept);
        launchOnce(options, level, kept.string());
        for (int run = 0; run < options.runs; ++run) {
            std::filesystem::path fresh = scratch / ("fresh-" + std::to_string(run));
            std::filesystem::create_directories(fresh);
            first.push_back(launchOnce(options, level, fresh.string()));
            again.push_back(launchOnce(options, level, kept.string()));
        }
        std::string name = level < 0 ? "start screen" : "level " + std::to_string(level);
        std::printf("%-14s %12.1f %12.1f\n", name.c_str(), median(first), median(again));
        std::fflush(stdout);
    }
    std::filesystem::remove_all(scratch);
    return 0;
}
