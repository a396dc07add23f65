#include "headless/HeadlessRunner.h"

#include "GameApplication.h"
#include "GameEvents.h"
#include "HostCalls.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/RecordedMessageBox.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/NodeWriter.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

using engine::Director;

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool toDouble(const std::string& text, double& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool toInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Numbers of a command, all of them well formed, or nothing.
bool numbers(const std::vector<std::string>& words, std::size_t count, std::vector<double>& out) {
    if (words.size() != count + 1) {
        return false;
    }
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (!toDouble(words[i + 1], out[i])) {
            return false;
        }
    }
    return true;
}

std::string nodeJson(engine::Node* node) {
    engine::NodeWriter writer;
    node->describe(writer);
    std::string children;
    for (engine::Node* child : node->getChildren()) {
        children += (children.empty() ? "" : ",") + nodeJson(child);
    }
    writer.rawField("children", "[" + children + "]");
    return "{" + writer.json() + "}";
}

std::string layerClassOf(engine::Scene* scene) {
    const auto& children = scene->getChildren();
    return children.empty() ? scene->className() : children.front()->className();
}

// Seconds within a day can be big; frames of 1/60 s for hours are fine, absurd waits are refused.
constexpr double LongestWait = 24 * 3600;
// Enough for a level's hundred taps many times over; a typo of a few more digits is refused.
constexpr int MostRepeats = 100000;
// A window side no screen reaches; keeps a typo from asking for gigabytes of surface.
constexpr double MostSurfacePixels = 8192;

// "repeat N COMMAND": N and the command's text, or false when the line is no repeat.
bool splitRepeat(const std::string& line, std::string& count, std::string& command) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 7, "repeat ") != 0) {
        return false;
    }
    std::size_t countStart = line.find_first_not_of(" \t", start + 7);
    std::size_t countEnd =
        countStart == std::string::npos ? std::string::npos : line.find_first_of(" \t", countStart);
    count = countStart == std::string::npos ? "" : line.substr(countStart, countEnd - countStart);
    std::size_t commandStart =
        countEnd == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", countEnd);
    command = commandStart == std::string::npos ? "" : line.substr(commandStart);
    return true;
}

} // namespace

HeadlessRunner::HeadlessRunner(CommandLine options, std::FILE* out)
    : options_(std::move(options)), log_(out, [this] { return now(); }) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblix-run-XXXXXX").string();
        dataDir_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
    }
}

HeadlessRunner::~HeadlessRunner() {
    shutdown();
}

double HeadlessRunner::now() const {
    return timeBeforeRestarts_ + (driver_ ? driver_->time() : 0);
}

void HeadlessRunner::launch() {
    engine::HeadlessDriver::Options driverOptions;
    driverOptions.dataDir = dataDir_;
    driverOptions.resourceDir = options_.resourceDir;
    driverOptions.surfaceWidth = options_.surfaceWidth;
    driverOptions.surfaceHeight = options_.surfaceHeight;
    driverOptions.seed = options_.seed;
    driverOptions.clock = options_.clock;
    driver_ = std::make_unique<engine::HeadlessDriver>(driverOptions);
    host_ = std::make_unique<RecordingHost>(
        [this](const std::string& message) { log_.write("host", EventLog::str("message", message)); });
    connectEvents();
    // Delivered at every start, as the desktop host does.
    if (options_.moreVersions) {
        HostCalls::addMoreVersion(options_.moreVersions->c_str());
    }
    session_ = std::make_unique<GameSession>(host_.get(), options_.level);
    session_->launch();
}

void HeadlessRunner::connectEvents() {
    Director* director = Director::get();
    director->setSceneObserver(
        [this](engine::Scene* scene) { log_.write("scene", EventLog::str("class", layerClassOf(scene))); });
    director->audio().setObserver([this](const engine::AudioEvent& event) {
        using Op = engine::AudioEvent::Op;
        // Cache and volume calls are the engine's business, not something a player hears.
        if (event.op == Op::Preload || event.op == Op::Unload || event.op == Op::Volume) {
            return;
        }
        std::string fields = EventLog::str("op", event.opName());
        if (event.channel == engine::AudioEvent::Channel::Music) {
            fields += "," + EventLog::str("file", event.file);
            if (event.op == Op::Play) {
                fields += "," + EventLog::flag("loop", event.loop);
            }
            log_.write("music", fields);
            return;
        }
        if (!event.file.empty()) {
            fields += "," + EventLog::str("file", event.file);
        }
        if (event.onOneSound()) {
            fields += "," + EventLog::num("id", event.id);
        }
        log_.write("effect", fields);
    });
    director->settings().setWriteObserver([this](const std::string& key, const std::string& json) {
        log_.write("setting", EventLog::str("key", key) + ",\"value\":" + json);
    });
    driver_->messageBox().setObserver([this](const engine::RecordedMessageBox::Message& message) {
        log_.write("messagebox",
                   EventLog::str("title", message.title) + "," + EventLog::str("text", message.text));
    });
    GameEvents::setListener({
        [this](const std::string& kind, const std::string& text) {
            log_.write("dialog", EventLog::str("kind", kind) + "," + EventLog::str("text", text));
        },
        [this](const std::string& text) { log_.write("panel", EventLog::str("text", text)); },
        [this](int change) { log_.write("coins", EventLog::num("change", change)); },
        [this](const std::string& name, bool ok) {
            log_.write("file", EventLog::str("name", name) + "," + EventLog::flag("ok", ok));
        },
    });
}

void HeadlessRunner::shutdown() {
    // As a killed process: nothing runs its exit handlers, and only what was flushed stays on disk.
    if (driver_) {
        timeBeforeRestarts_ += driver_->time();
        Director::get()->reset(false);
        Director::get()->setSceneObserver(nullptr);
    }
    GameEvents::setListener({});
    session_.reset();
    driver_.reset();
    host_.reset();
}

int HeadlessRunner::run(std::istream& script) {
    launch();
    std::string line;
    int number = 0;
    bool going = true;
    while (going && std::getline(script, line)) {
        ++number;
        going = runLine(line, number);
        log_.flush();
    }
    log_.write("quit");
    log_.flush();
    return 0;
}

void HeadlessRunner::error(int number, const std::string& text) {
    log_.write("error", EventLog::num("line", number) + "," + EventLog::str("text", text));
}

bool HeadlessRunner::runLine(const std::string& raw, int number) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    std::string count;
    std::string command;
    if (splitRepeat(line, count, command)) {
        return runRepeat(count, command, number);
    }
    auto hash = line.find('#');
    // "host addMoreVersion" takes the rest of the line verbatim, '#' included.
    std::vector<std::string> words = splitWords(line);
    bool verbatim = words.size() >= 2 && words[0] == "host" && words[1] == "addMoreVersion";
    if (!verbatim && hash != std::string::npos) {
        line = line.substr(0, hash);
        words = splitWords(line);
    }
    if (words.empty()) {
        return true;
    }
    std::string rest;
    if (verbatim) {
        auto at = line.find("addMoreVersion") + std::string("addMoreVersion").size();
        rest = at < line.size() ? line.substr(at + 1) : "";
    }
    bool going = runCommand(words, rest, number);
    return going && !Director::get()->hasEnded();
}

bool HeadlessRunner::runRepeat(const std::string& count, const std::string& command, int number) {
    int times = 0;
    std::string bare = command.substr(0, command.find('#'));
    if (!toInt(count, times) || times < 0 || times > MostRepeats || splitWords(bare).empty()) {
        error(number, "repeat wants a count from 0 to " + std::to_string(MostRepeats) + " and a command");
        return true;
    }
    for (int i = 0; i < times; ++i) {
        if (!runLine(command, number)) {
            return false;
        }
    }
    return true;
}

bool HeadlessRunner::runCommand(const std::vector<std::string>& words, const std::string& rest, int number) {
    const std::string& command = words[0];
    std::vector<double> n;
    auto point = [&](std::size_t i) {
        return engine::Point(static_cast<float>(n[i]), static_cast<float>(n[i + 1]));
    };
    if (command == "wait" && numbers(words, 1, n) && n[0] >= 0 && n[0] <= LongestWait) {
        driver_->wait(n[0]);
    } else if (command == "frames" && numbers(words, 1, n) && n[0] >= 0 && n[0] <= LongestWait * 60 &&
               n[0] == std::floor(n[0])) {
        driver_->frames(static_cast<int>(n[0]));
    } else if (command == "tap" && numbers(words, 2, n)) {
        driver_->tap(point(0));
    } else if (command == "press" && numbers(words, 2, n)) {
        driver_->press(point(0));
    } else if (command == "move" && numbers(words, 2, n)) {
        driver_->move(point(0));
    } else if (command == "release" && numbers(words, 2, n)) {
        driver_->release(point(0));
    } else if (command == "cancel" && numbers(words, 2, n)) {
        driver_->cancel(point(0));
    } else if (command == "swipe" && numbers(words, 5, n) && n[4] >= 0 && n[4] <= LongestWait) {
        driver_->swipe(point(0), point(2), n[4]);
    } else if (command == "key" && words.size() == 2 && (words[1] == "back" || words[1] == "menu")) {
        words[1] == "back" ? driver_->backKey() : driver_->menuKey();
    } else if (command == "background" && words.size() == 1) {
        session_->application().onBackground();
    } else if (command == "foreground" && words.size() == 1) {
        session_->application().onForeground();
    } else if (command == "resize" && numbers(words, 2, n) && n[0] >= 1 && n[0] <= MostSurfacePixels &&
               n[1] >= 1 && n[1] <= MostSurfacePixels && n[0] == std::floor(n[0]) &&
               n[1] == std::floor(n[1])) {
        // Kept for a restart, as a window keeps its size.
        options_.surfaceWidth = static_cast<int>(n[0]);
        options_.surfaceHeight = static_cast<int>(n[1]);
        driver_->resize(options_.surfaceWidth, options_.surfaceHeight);
    } else if (command == "accel" && numbers(words, 3, n)) {
        driver_->accelerate(n[0], n[1], n[2]);
    } else if (command == "host" && words.size() >= 2 && words[1] == "addMoreVersion") {
        HostCalls::addMoreVersion(rest.c_str());
    } else if (command == "host" && words.size() == 3) {
        int value = 0;
        if (!toInt(words[2], value)) {
            error(number, "host " + words[1] + " wants a whole number");
        } else if (words[1] == "domoUpdateScore") {
            HostCalls::domoUpdateScore(value);
        } else if (words[1] == "shareSuccess") {
            HostCalls::shareSuccess(value);
        } else if (words[1] == "setIsHidden") {
            HostCalls::setIsHidden(value);
        } else if (words[1] == "setIsMute4Effect") {
            HostCalls::setIsMute4Effect(value);
        } else {
            error(number, "unknown host call: " + words[1]);
        }
    } else if (command == "screenshot" && words.size() == 2) {
        bool ok = driver_->screenshot(words[1]);
        log_.write("screenshot", EventLog::str("file", words[1]) + "," + EventLog::flag("ok", ok));
    } else if (command == "dump" && words.size() == 1) {
        dump();
    } else if (command == "restart" && words.size() == 1) {
        shutdown();
        launch();
    } else if (command == "quit" && words.size() == 1) {
        return false;
    } else {
        error(number, "cannot run: " + command + (words.size() > 1 ? " (check its arguments)" : ""));
    }
    return true;
}

void HeadlessRunner::dump() {
    engine::Scene* scene = Director::get()->currentScene();
    log_.write("tree", "\"root\":" + (scene ? nodeJson(scene) : std::string("null")));
}
