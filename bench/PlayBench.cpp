// Every frame a player plays: each levelN-win and menus script of tests/scripts is played by the headless
// runner with every frame drawn on the software renderer at 1340 × 640, and each whole frame (input,
// update, scene change, draw) is timed. Each script runs in a process of its own, as a player's launch
// does, so that nothing one script opened is already open for the next.
//
//   play_bench [--paced] [--runs N] [--json FILE] [--slow MS] [--profile FIFO FROM TO] [--scripts DIR]
//              [SCRIPT...]
//
// --paced sleeps to a real 60 frames a second between frames, as a phone's display does; --runs (3 unless
// told) plays each script that many times and reports the medians. Per script: the frames played (the
// launch frame left out); p50, p99 and the worst of the frames that are not a scene's first, with the events
// of the worst; the worst of the scenes' first frames, which have a goal of their own; and launch to the
// first drawn frame. Run it pinned to one
// core: taskset -c 3 build/dev/bench/play_bench. --slow MS lists, from each script's first run, every frame
// that took longer than MS with what happened in it: where to look before a profile. --profile FIFO FROM TO
// has a perf started with `perf record -D -1 --control fifo:FIFO,ACK` sample frames FROM to TO alone (run it
// under `setarch -R` so that every play's symbols sit where perf saw them first).
#include "common/CommandLine.h"
#include "engine/app/ProcessSetUp.h"
#include "engine/platform/WallClock.h"
#include "headless/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto FramePeriod = std::chrono::nanoseconds(1'000'000'000 / 60);

struct Figures {
    std::string script;
    int frames = 0;
    double p50 = 0;
    double p99 = 0;
    double worst = 0;
    double worstFirst = 0;
    double launch = 0;
    std::string worstWhat;
    std::string slowFrames;
};

struct PlayedFrame {
    double ms = 0;
    std::string events;
};

std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// The runner options a script asks for in its "# options:" lines, and a fixed seed and clock where it
// names none, as the screenshot runs use.
CommandLine optionsOf(const std::string& path) {
    std::vector<std::string> args;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::string text = trim(line);
        if (text.rfind("# options:", 0) == 0) {
            std::istringstream words(text.substr(10));
            for (std::string word; words >> word;) {
                args.push_back(word);
            }
        }
    }
    CommandLine options;
    std::string error;
    if (!options.parse(args, error)) {
        std::cerr << path << ": " << error << "\n";
    }
    options.headless = true;
    if (!options.seed) {
        options.seed = 7;
    }
    if (!options.clock) {
        options.clock = engine::WallClock::parseIso("2026-06-01T12:00:00");
    }
    return options;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    auto rank = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(rank, values.size() - 1)];
}

std::string oneLine(std::string text, std::size_t most) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    text = trim(text);
    if (text.size() > most) {
        text = text.substr(0, most) + "...";
    }
    return text.empty() ? "no event" : text;
}

std::string slowFramesOf(const std::vector<PlayedFrame>& frames, double overMs) {
    std::string listed;
    for (std::size_t i = 1; i < frames.size() && overMs > 0; ++i) {
        if (frames[i].ms > overMs) {
            char line[64];
            std::snprintf(line, sizeof line, "    frame %zu %.3f ms: ", i, frames[i].ms);
            listed += line + oneLine(frames[i].events, 200) + "\x1f";
        }
    }
    return listed;
}

Figures summarise(const std::string& name, const std::vector<PlayedFrame>& frames, double launchMs) {
    Figures figures;
    figures.script = name;
    figures.launch = launchMs;
    std::vector<double> played;
    std::size_t worstAt = 0;
    // The launch frame is the launch's, not play's.
    for (std::size_t i = 1; i < frames.size(); ++i) {
        bool first = frames[i].events.find("\"ev\":\"scene\"") != std::string::npos;
        if (!first) {
            played.push_back(frames[i].ms);
        }
        if (first) {
            figures.worstFirst = std::max(figures.worstFirst, frames[i].ms);
        } else if (frames[i].ms > figures.worst) {
            figures.worst = frames[i].ms;
            worstAt = i;
        }
    }
    figures.frames = static_cast<int>(frames.size()) - 1;
    figures.p50 = percentile(played, 0.5);
    figures.p99 = percentile(played, 0.99);
    if (worstAt > 0) {
        char where[64];
        std::snprintf(where, sizeof where, "frame %zu: ", worstAt);
        figures.worstWhat = where + oneLine(frames[worstAt].events, 160);
    }
    return figures;
}

// Plays one script in this process; the events each frame wrote tell what happened in it.
// Profiles only the frames FROM to TO (as --slow numbers them) by telling a perf started with
// `perf record -D -1 --control fifo:CTL,ACK` when to sample.
struct ProfileWindow {
    std::string fifo;
    int from = 0;
    int to = -1;
    std::FILE* control = nullptr;

    void say(const char* what) {
        if (!control) {
            control = std::fopen(fifo.c_str(), "w");
        }
        if (control) {
            std::fputs(what, control);
            std::fflush(control);
        }
    }
    void atFrameEnd(int frame) {
        if (fifo.empty()) {
            return;
        }
        if (frame == from - 1) {
            say("enable\n");
        } else if (frame == to) {
            say("disable\n");
        }
    }
};

Figures play(const std::string& path, bool paced, double slowMs, ProfileWindow profile) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* events = open_memstream(&buffer, &size);
    std::vector<PlayedFrame> frames;
    std::size_t seen = 0;
    Clock::time_point launched = Clock::now();
    Clock::time_point nextFrame = launched;
    double launchMs = 0;
    HeadlessRunner runner(optionsOf(path), events);
    runner.drawEveryFrame([&](double seconds) {
        std::fflush(events);
        frames.push_back({seconds * 1000.0, std::string(buffer + seen, size - seen)});
        seen = size;
        if (frames.size() == 1) {
            launchMs = std::chrono::duration<double, std::milli>(Clock::now() - launched).count();
            nextFrame = Clock::now();
        }
        profile.atFrameEnd(static_cast<int>(frames.size()) - 1);
        if (paced) {
            nextFrame = std::max(nextFrame + FramePeriod, Clock::now());
            std::this_thread::sleep_until(nextFrame);
        }
    });
    std::ifstream script(path);
    runner.run(script);
    std::fclose(events);
    std::free(buffer);
    if (profile.control) {
        std::fclose(profile.control);
    }
    Figures figures = summarise(std::filesystem::path(path).stem().string(), frames, launchMs);
    figures.slowFrames = slowFramesOf(frames, slowMs);
    std::replace(figures.slowFrames.begin(), figures.slowFrames.end(), '\t', ' ');
    return figures;
}

std::string serialise(const Figures& f) {
    std::ostringstream out;
    out << f.script << '\t' << f.frames << '\t' << f.p50 << '\t' << f.p99 << '\t' << f.worst << '\t'
        << f.worstFirst << '\t' << f.launch << '\t' << f.worstWhat << '\t' << f.slowFrames;
    return out.str();
}

Figures deserialise(const std::string& line) {
    Figures f;
    std::istringstream in(line);
    std::string field;
    std::getline(in, f.script, '\t');
    in >> f.frames >> f.p50 >> f.p99 >> f.worst >> f.worstFirst >> f.launch;
    in.get();
    std::getline(in, f.worstWhat, '\t');
    std::getline(in, f.slowFrames);
    return f;
}

// The game's log lines still cost their writing, as on a phone, but stay off the table.
void quietLog() {
    int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, 2);
        close(nowhere);
    }
}

// A fresh process per play: fonts, caches and the allocator start as a player's launch finds them.
Figures playInChild(const std::string& path, bool paced, double slowMs, const ProfileWindow& profile) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        quietLog();
        engine::ProcessSetUp::atProgramStart();
        std::string line = serialise(play(path, paced, slowMs, profile)) + "\n";
        ssize_t ignored = write(pipeEnds[1], line.data(), line.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string text;
    char chunk[4096];
    for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (text.empty()) {
        std::cerr << path << ": the play ended without figures (status " << status << ")\n";
        Figures failed;
        failed.script = std::filesystem::path(path).stem().string();
        return failed;
    }
    return deserialise(text.substr(0, text.find('\n')));
}

double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// Each figure's median over the runs; the worst frame's story is told from the run with the median worst.
Figures medianOf(const std::vector<Figures>& runs) {
    auto of = [&](double Figures::*field) {
        std::vector<double> values;
        for (const Figures& run : runs) {
            values.push_back(run.*field);
        }
        return median(values);
    };
    Figures figures = runs.front();
    figures.slowFrames = runs.front().slowFrames;
    figures.p50 = of(&Figures::p50);
    figures.p99 = of(&Figures::p99);
    figures.worst = of(&Figures::worst);
    figures.worstFirst = of(&Figures::worstFirst);
    figures.launch = of(&Figures::launch);
    for (const Figures& run : runs) {
        if (run.worst == figures.worst) {
            figures.worstWhat = run.worstWhat;
        }
    }
    return figures;
}

std::vector<std::string> defaultScripts(const std::vector<std::string>& dirs) {
    std::vector<std::string> scripts;
    for (const std::string& dir : dirs) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            bool won = name.rfind("level", 0) == 0 && name.size() > 11 &&
                       name.compare(name.size() - 11, 11, "-win.script") == 0;
            bool menus = name.rfind("menus-", 0) == 0 && entry.path().extension() == ".script";
            if (won || menus) {
                scripts.push_back(entry.path().string());
            }
        }
    }
    auto order = [](const std::string& path) {
        std::string stem = std::filesystem::path(path).stem().string();
        int level = stem.rfind("level", 0) == 0 ? std::atoi(stem.c_str() + 5) : 100;
        return std::make_pair(level, stem);
    };
    std::sort(scripts.begin(), scripts.end(),
              [&](const std::string& a, const std::string& b) { return order(a) < order(b); });
    return scripts;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c == '\t' ? ' ' : c;
    }
    return out + "\"";
}

void writeJson(const std::string& path, const std::vector<Figures>& all, bool paced) {
    std::ofstream out(path);
    out << "[\n";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Figures& f = all[i];
        char numbers[256];
        std::snprintf(
            numbers, sizeof numbers,
            "\"frames\":%d,\"p50_ms\":%.3f,\"p99_ms\":%.3f,\"worst_ms\":%.3f,\"worst_first_ms\":%.3f,"
            "\"launch_ms\":%.2f",
            f.frames, f.p50, f.p99, f.worst, f.worstFirst, f.launch);
        out << "  {\"script\":" << jsonString(f.script) << "," << numbers
            << ",\"paced\":" << (paced ? "true" : "false") << ",\"worst\":" << jsonString(f.worstWhat) << "}"
            << (i + 1 < all.size() ? "," : "") << "\n";
    }
    out << "]\n";
}

void printRow(const Figures& f) {
    std::printf("%-28s %6d %7.3f %7.3f %8.3f %8.3f %8.1f  %s\n", f.script.c_str(), f.frames, f.p50, f.p99,
                f.worst, f.worstFirst, f.launch, f.worstWhat.c_str());
    std::string slow = f.slowFrames;
    std::replace(slow.begin(), slow.end(), '\x1f', '\n');
    std::fputs(slow.c_str(), stdout);
}

} // namespace

int main(int argc, char** argv) {
    bool paced = false;
    int runs = 3;
    double slowMs = 0;
    ProfileWindow profile;
    std::string json;
    // The won-level scripts are the walkthrough's solutions; the menu scripts live with the other tests.
    std::vector<std::string> dirs = {WOBBLIX_SOLUTIONS_DIR, WOBBLIX_SCRIPTS_DIR};
    std::vector<std::string> scripts;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--paced") {
            paced = true;
        } else if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--json" && i + 1 < argc) {
            json = argv[++i];
        } else if (arg == "--slow" && i + 1 < argc) {
            slowMs = std::atof(argv[++i]);
        } else if (arg == "--profile" && i + 3 < argc) {
            profile.fifo = argv[++i];
            profile.from = std::atoi(argv[++i]);
            profile.to = std::atoi(argv[++i]);
        } else if (arg == "--scripts" && i + 1 < argc) {
            dirs = {argv[++i]};
        } else if (!arg.empty() && arg[0] != '-') {
            scripts.push_back(arg);
        } else {
            std::cerr
                << "usage: play_bench [--paced] [--runs N] [--json FILE] [--slow MS] [--profile FIFO FROM TO]"
                   " [--scripts DIR] [SCRIPT...]\n";
            return 2;
        }
    }
    if (scripts.empty()) {
        scripts = defaultScripts(dirs);
    }
    std::printf("%-28s %6s %7s %7s %8s %8s %8s  %s\n", "script", "frames", "p50 ms", "p99 ms", "worst",
                "first", "launch", "worst frame");
    std::vector<Figures> all;
    for (const std::string& script : scripts) {
        std::vector<Figures> played;
        for (int run = 0; run < runs; ++run) {
            played.push_back(playInChild(script, paced, run == 0 ? slowMs : 0, profile));
        }
        all.push_back(medianOf(played));
        printRow(all.back());
        std::fflush(stdout);
    }
    if (!json.empty()) {
        writeJson(json, all, paced);
    }
    return 0;
}
