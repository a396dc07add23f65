// Plays a runner script and checks its expectations:
//   # expect: FRAGMENT       an event line containing FRAGMENT must follow the previous expectation's line
//   # expect-not: FRAGMENT   no event line may contain FRAGMENT
//   # options: ARGS          extra runner options (for example --seed 3 --level 2)
//   # deterministic          the script is played twice, on fresh data each time; the events must be equal
//   # data: none             no --data: the runner makes its own folder in a private TMPDIR, which must be
//                            as empty after the run as before it
//   # data: missing          --data names a folder that does not exist yet
//   # tmpdir: file|missing   no --data, and TMPDIR names a file or nothing
//   # exit: N                the runner's exit status (0 unless said)
//   # stderr: FRAGMENT       the runner's standard error must contain FRAGMENT
// With --english after the script, a Chinese script is played in English: the runner gets --language en,
// and an expectation that quotes a Chinese text keeps only what comes before the text (the event and its
// kind), since the words are the catalogue's to check and the play is the script's.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Plan {
    std::vector<std::string> expected;
    std::vector<std::string> forbidden;
    std::vector<std::string> extra;
    std::vector<std::string> stderrFragments;
    bool deterministic = false;
    std::string data = "given"; // given, none or missing
    std::string tmpdir;         // empty (a private folder), file or missing
    int exitStatus = 0;
};

struct Outcome {
    std::vector<std::string> events;
    std::string errors;
    int exitStatus = -1;
};

// Also drops a trailing '\r', so directives in a script with Windows line ends still match. A text
// of blanks alone gives "".
std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

Plan readPlan(const std::string& path) {
    Plan plan;
    std::ifstream script(path);
    for (std::string line; std::getline(script, line);) {
        std::string text = trim(line);
        auto value = [&](const std::string& prefix, std::string& out) {
            if (text.rfind(prefix, 0) != 0) {
                return false;
            }
            out = trim(text.substr(prefix.size()));
            return true;
        };
        std::string found;
        plan.deterministic = plan.deterministic || text == "# deterministic";
        if (value("# expect:", found)) {
            plan.expected.push_back(found);
        } else if (value("# expect-not:", found)) {
            plan.forbidden.push_back(found);
        } else if (value("# stderr:", found)) {
            plan.stderrFragments.push_back(found);
        } else if (value("# data:", found)) {
            plan.data = found;
        } else if (value("# tmpdir:", found)) {
            plan.tmpdir = found;
            plan.data = "none";
        } else if (value("# exit:", found)) {
            plan.exitStatus = std::atoi(found.c_str());
        } else if (value("# options:", found)) {
            std::istringstream words(found);
            for (std::string word; words >> word;) {
                plan.extra.push_back(word);
            }
        }
    }
    return plan;
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The scratch folder holds the runner's output, its data folder and its TMPDIR, all made afresh.
std::string prepare(const Plan& plan, const std::string& scratch, std::vector<std::string>& args) {
    fs::remove_all(scratch);
    fs::create_directories(scratch + "/out");
    if (plan.data == "given") {
        args.insert(args.end(), {"--data", scratch + "/data"});
        fs::create_directory(scratch + "/data");
    } else if (plan.data == "missing") {
        args.insert(args.end(), {"--data", scratch + "/data/made/here"});
    }
    if (plan.tmpdir == "missing") {
        return scratch + "/no/such/folder";
    }
    if (plan.tmpdir == "file") {
        std::ofstream(scratch + "/tmp") << "a file, not a folder\n";
        return scratch + "/tmp";
    }
    fs::create_directory(scratch + "/tmp");
    return scratch + "/tmp";
}

std::vector<char*> environmentWith(const std::string& tmpdir, std::vector<std::string>& storage) {
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0) {
            storage.emplace_back(*entry);
        }
    }
    storage.push_back("TMPDIR=" + tmpdir);
    std::vector<char*> pointers;
    for (auto& text : storage) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

Outcome runRunner(const std::string& program, const std::string& script, const Plan& plan,
                  const std::string& scratch) {
    std::vector<std::string> args = {program, "--headless", "--script", script};
    std::string tmpdir = prepare(plan, scratch, args);
    args.insert(args.end(), plan.extra.begin(), plan.extra.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    std::vector<char*> envp = environmentWith(tmpdir, environment);
    std::string events = scratch + "/out/events.jsonl";
    std::string errors = scratch + "/out/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, events.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::cerr << "cannot start " << program << "\n";
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.events = readLines(events);
    std::ifstream in(errors);
    outcome.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return outcome;
}

int checkTwiceTheSame(const Outcome& first, const Outcome& again) {
    if (again.events == first.events) {
        return 0;
    }
    std::cerr << "a second run gave other events (" << again.events.size() << " against "
              << first.events.size() << ")\n";
    for (std::size_t i = 0; i < std::min(again.events.size(), first.events.size()); ++i) {
        if (again.events[i] != first.events[i]) {
            std::cerr << "first difference:\n  " << first.events[i] << "\n  " << again.events[i] << "\n";
            break;
        }
    }
    return 1;
}

int checkEvents(const Plan& plan, const std::vector<std::string>& events) {
    int failures = 0;
    std::size_t at = 0;
    for (const auto& fragment : plan.expected) {
        std::size_t found = at;
        while (found < events.size() && events[found].find(fragment) == std::string::npos) {
            ++found;
        }
        if (found == events.size()) {
            std::cerr << "missing (after event " << at << "): " << fragment << "\n";
            ++failures;
        } else {
            at = found + 1;
        }
    }
    for (const auto& fragment : plan.forbidden) {
        for (const auto& event : events) {
            if (event.find(fragment) != std::string::npos) {
                std::cerr << "unexpected: " << event << "\n";
                ++failures;
            }
        }
    }
    return failures;
}

int checkExit(const Plan& plan, const Outcome& outcome) {
    int failures = 0;
    if (outcome.exitStatus != plan.exitStatus) {
        std::cerr << "the runner exited with " << outcome.exitStatus << ", not " << plan.exitStatus << "\n";
        ++failures;
    }
    for (const auto& fragment : plan.stderrFragments) {
        if (outcome.errors.find(fragment) == std::string::npos) {
            std::cerr << "missing on standard error: " << fragment << "\n";
            ++failures;
        }
    }
    if (failures > 0) {
        std::cerr << "standard error was:\n" << outcome.errors;
    }
    return failures;
}

// A run that made its own data folder leaves the temporary folder as empty as it found it.
int checkTemporaryFolderLeftEmpty(const std::string& scratch) {
    int failures = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(scratch + "/tmp", error)) {
        std::cerr << "left in the temporary folder: " << entry.path().filename().string() << "\n";
        ++failures;
    }
    return failures;
}

bool quotesChinese(const std::string& fragment) {
    return std::any_of(fragment.begin(), fragment.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void playInEnglish(Plan& plan) {
    plan.extra.insert(plan.extra.end(), {"--language", "en"});
    std::vector<std::string> expected;
    for (const std::string& fragment : plan.expected) {
        if (!quotesChinese(fragment)) {
            expected.push_back(fragment);
        } else if (std::size_t text = fragment.find("\"text\":"); text != std::string::npos && text > 0) {
            expected.push_back(fragment.substr(0, text));
        }
    }
    plan.expected = expected;
    // A Chinese text forbidden in Chinese says nothing of an English run.
    plan.forbidden.erase(std::remove_if(plan.forbidden.begin(), plan.forbidden.end(), quotesChinese),
                         plan.forbidden.end());
}

} // namespace

int main(int argc, char** argv) {
    bool english = argc == 4 && std::strcmp(argv[3], "--english") == 0;
    if (argc != 3 && !english) {
        std::cerr << "usage: check_script WOBBLIX SCRIPT [--english]\n";
        return 2;
    }
    Plan plan = readPlan(argv[2]);
    if (english) {
        playInEnglish(plan);
    }
    std::string scratch = (fs::temp_directory_path() / "wobblix-script-XXXXXX").string();
    if (!mkdtemp(scratch.data())) {
        return 1;
    }
    Outcome outcome = runRunner(argv[1], argv[2], plan, scratch);
    bool checksFolder = plan.data == "none" && plan.tmpdir.empty();
    int failures = checkExit(plan, outcome) + checkEvents(plan, outcome.events);
    if (checksFolder) {
        failures += checkTemporaryFolderLeftEmpty(scratch);
    }
    if (plan.deterministic) {
        failures += checkTwiceTheSame(outcome, runRunner(argv[1], argv[2], plan, scratch));
    }
    if (failures > 0) {
        std::cerr << "events were:\n";
        for (const auto& event : outcome.events) {
            std::cerr << "  " << event << "\n";
        }
    }
    fs::remove_all(scratch);
    std::size_t checks = 1 + plan.stderrFragments.size() + plan.expected.size() + plan.forbidden.size() +
                         (checksFolder ? 1 : 0) + (plan.deterministic ? 1 : 0);
    std::cout << checks - std::min<std::size_t>(checks, static_cast<std::size_t>(failures)) << " passed, "
              << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
