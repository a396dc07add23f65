// Plays a runner script and checks its expectations:
//   # expect: FRAGMENT       an event line containing FRAGMENT must follow the previous expectation's line
//   # expect-not: FRAGMENT   no event line may contain FRAGMENT
//   # options: ARGS          extra runner options (for example --seed 3 --level 2)
//   # deterministic          the script is played twice, on fresh data each time; the events must be equal
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// Also drops a trailing '\r', so directives in a script with Windows line ends still match. A text
// of blanks alone gives "".
std::string trim(const std::string& text) {
    auto first = text.find_first_not_of(" \t");
    auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// Plays the script once and returns the runner's stdout, one event per line. If the runner can't
// be started, the whole check ends here with status 1.
std::vector<std::string> runRunner(const std::string& program, const std::string& script,
                                   const std::vector<std::string>& extra, const std::string& dataDir) {
    std::string output = dataDir + "/events.jsonl";
    std::vector<std::string> args = {program, "--headless", "--script", script, "--data", dataDir};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into args, so args must not grow or change from here until the spawn.
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is the runner's stdout. Its stderr is left alone and shows up with this
    // program's own messages.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "cannot start " << program << "\n";
        std::exit(1);
    }
    int status = 0;
    // The file is read only after the runner has ended, when all its events are written.
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "runner failed with status " << status << "\n";
    }
    std::vector<std::string> lines;
    std::ifstream in(output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check_script WOBBLIX SCRIPT\n";
        return 2;
    }
    std::vector<std::string> expected;
    std::vector<std::string> forbidden;
    std::vector<std::string> extra;
    bool deterministic = false;
    std::ifstream script(argv[2]);
    for (std::string line; std::getline(script, line);) {
        std::string text = trim(line);
        auto take = [&](const std::string& prefix, std::vector<std::string>& into) {
            // rfind with position 0 tests only the start of the text. The colon is part of the
            // prefix, so "# expect:" doesn't match a "# expect-not:" line.
            if (text.rfind(prefix, 0) == 0) {
                into.push_back(trim(text.substr(prefix.size())));
                return true;
            }
            return false;
        };
        std::vector<std::string> options;
        deterministic = deterministic || text == "# deterministic";
        // Only an options line fills options; after the other two directives the loop below has
        // nothing to do. "# options: --seed 3" adds two arguments, "--seed" and "3", split at
        // white space with no regard for quotes.
        if (take("# expect:", expected) || take("# expect-not:", forbidden) || take("# options:", options)) {
            for (const auto& option : options) {
                std::istringstream words(option);
                for (std::string word; words >> word;) {
                    extra.push_back(word);
                }
            }
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-script-XXXXXX").string();
    // mkdtemp writes the real name over the XXXXXX, so from here on pattern is the path of the new
    // folder.
    if (!mkdtemp(pattern.data())) {
        return 1;
    }
    std::vector<std::string> events = runRunner(argv[1], argv[2], extra, pattern);
    int failures = 0;
    if (deterministic) {
        // Whatever the first run saved would change the second, so the folder is emptied and made
        // again under the same path. The first run's events are already in memory.
        std::filesystem::remove_all(pattern);
        std::filesystem::create_directory(pattern);
        std::vector<std::string> again = runRunner(argv[1], argv[2], extra, pattern);
        if (again != events) {
            std::cerr << "a second run gave other events (" << again.size() << " against " << events.size()
                      << ")\n";
            // Stops at the end of the shorter list. If one run only has more events at its end, no
            // pair differs and the counts printed above are the only sign.
            for (std::size_t i = 0; i < std::min(again.size(), events.size()); ++i) {
                if (again[i] != events[i]) {
                    std::cerr << "first difference:\n  " << events[i] << "\n  " << again[i] << "\n";
                    break;
                }
            }
            ++failures;
        }
    }
    // The index of the first event the next expectation may match. With events a, b, a and
    // expectations a, a it goes from 0 to 1 to 3: the second a can't match the first event again.
    std::size_t at = 0;
    for (const auto& fragment : expected) {
        std::size_t found = at;
        while (found < events.size() && events[found].find(fragment) == std::string::npos) {
            ++found;
        }
        // A missing fragment leaves at where it was, so the later expectations are still searched
        // for from the same place.
        if (found == events.size()) {
            std::cerr << "missing (after event " << at << "): " << fragment << "\n";
            ++failures;
        } else {
            at = found + 1;
        }
    }
    // Order plays no part here: each forbidden fragment is held against the whole list, including
    // events that met an expectation.
    for (const auto& fragment : forbidden) {
        for (const auto& event : events) {
            if (event.find(fragment) != std::string::npos) {
                std::cerr << "unexpected: " << event << "\n";
                ++failures;
            }
        }
    }
    if (failures > 0) {
        std::cerr << "events were:\n";
        for (const auto& event : events) {
            std::cerr << "  " << event << "\n";
        }
    }
    std::filesystem::remove_all(pattern);
    std::size_t checks = expected.size() + forbidden.size() + (deterministic ? 1 : 0);
    std::cout << checks - static_cast<std::size_t>(failures) << " passed, " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}
