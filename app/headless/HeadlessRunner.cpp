/*
 * Plays a script against the game: run settles the data folder, logs the run event, launches the
 * driver, host and session, then passes each line to runLine until the input ends or a line stops
 * the run. The observers set in connectEvents turn what the game does into log lines, stamped by
 * now. A restart replaces the driver, host and session but keeps the options, the data folder and
 * the log, whose time goes on counting.
 */
#include "headless/HeadlessRunner.h"

#include "GameApplication.h"
#include "GameEvents.h"
#include "HostCalls.h"
#include "SceneSheets.h"
#include "ScriptFrames.h"
#include "ScriptLine.h"
#include "common/GameSession.h"
#include "engine/app/Director.h"
#include "engine/app/HeadlessDriver.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/RecordedMessageBox.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TemporaryDir.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/NodeWriter.h"
#include "engine/scene/Scene.h"
#include "headless/RecordingHost.h"

using engine::Director;

namespace {

// Recurses depth first: describe gives the node's own fields, and the children follow as a nested
// array, which is [] for a leaf.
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

// A scene is named after its first child, and by its own class only when it has no children.
std::string layerClassOf(engine::Scene* scene) {
    const auto& children = scene->getChildren();
    return children.empty() ? scene->className() : children.front()->className();
}

} // namespace

// The log calls now() only when it writes an event, so it does not matter that driver_ is
// constructed after log_.
HeadlessRunner::HeadlessRunner(CommandLine options, std::FILE* out)
    : options_(std::move(options)), log_(out, [this] { return now(); }) {
    // A fixed seed and clock make two runs of one script alike. A value the caller gave, or an
    // explicit wish for the current one, is left as it is.
    if (!options_.seed && !options_.seedNow) {
        options_.seed = CommandLine::HeadlessSeed;
    }
    if (!options_.clock && !options_.clockNow) {
        options_.clock = engine::WallClock::parseIso(CommandLine::HeadlessClock);
    }
}

HeadlessRunner::~HeadlessRunner() {
    // The scene observer and the game listener hold this, so they are cleared before the members
    // they use are destroyed.
    shutdown();
}

// launch copies the callback into the driver's options, so this has to be called before run; later
// restarts use it too.
void HeadlessRunner::drawEveryFrame(std::function<void(double)> frameTimed) {
    frameTimed_ = std::move(frameTimed);
}

double HeadlessRunner::now() const {
    // With 12.5 kept from before a restart and 2 on the new driver, an event is stamped 14.5.
    // Without a driver only the kept time counts.
    return timeBeforeRestarts_ + (driver_ ? driver_->time() : 0);
}

void HeadlessRunner::launch() {
    // Decoding on workers while the data folder and its settings open.
    SceneSheets::prefetchFirst(options_.resourceDir.empty() ? WOBBLIX_RESOURCE_DIR : options_.resourceDir,
                               options_.level);
    engine::HeadlessDriver::Options driverOptions;
    driverOptions.dataDir = dataDir_;
    driverOptions.resourceDir = options_.resourceDir;
    driverOptions.surfaceWidth = options_.surfaceWidth;
    driverOptions.surfaceHeight = options_.surfaceHeight;
    driverOptions.seed = options_.seed;
    driverOptions.clock = options_.clock;
    // A frame callback turns drawing on even when the options did not ask for it.
    driverOptions.draw = options_.draw || static_cast<bool>(frameTimed_);
    driverOptions.frameTimed = frameTimed_;
    driverOptions.savesOffFrame = static_cast<bool>(frameTimed_);
    driver_ = std::make_unique<engine::HeadlessDriver>(driverOptions);
    host_ = std::make_unique<RecordingHost>(
        [this](const std::string& message) { log_.write("host", EventLog::str("message", message)); });
    // This needs the driver, whose message box is observed, and has to come before the session
    // launches, or the events of the launch itself would not be logged.
    connectEvents();
    // Delivered at every start, as the desktop host does.
    if (options_.moreVersions) {
        HostCalls::addMoreVersion(options_.moreVersions->c_str());
    }
    session_ = std::make_unique<GameSession>(host_.get(), options_.level);
    // No locale: a run logs the same events on every machine.
    session_->setLanguage("", options_.language);
    session_->launch();
}

// Runs at every launch, because a restart clears the scene observer and the game listener and
// replaces the driver that owns the message box.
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
        // An effect carries only the members it has, in the order op, file, id, loop; music above
        // names its file in each event.
        if (!event.file.empty()) {
            fields += "," + EventLog::str("file", event.file);
        }
        if (event.onOneSound()) {
            fields += "," + EventLog::num("id", event.id);
        }
        if (event.op == Op::Play) {
            fields += "," + EventLog::flag("loop", event.loop);
        }
        log_.write("effect", fields);
    });
    director->settings().setWriteObserver([this](const std::string& key, const std::string& json) {
        // The value is already JSON and goes in unquoted: through str, the number 5 would become
        // the string "5".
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
        [this](const std::string& op, int level, bool won) {
            std::string fields = EventLog::str("op", op) + "," + EventLog::num("level", level);
            if (op == "stop") {
                fields += "," + EventLog::flag("won", won);
            }
            // Marked from the start event to the stop event alike, so a script can tell either way.
            log_.setReplay(true);
            log_.write("replay", fields);
            // Only start leaves the mark set; any other op clears it once its own event is
            // written.
            log_.setReplay(op == "start");
        },
    });
}

void HeadlessRunner::shutdown() {
    // As a killed process: nothing runs its exit handlers, and only what was flushed stays on disk.
    if (driver_) {
        // Read before the driver goes, so that times in the log do not fall back to zero after a
        // restart. A second shutdown finds no driver and adds nothing.
        timeBeforeRestarts_ += driver_->time();
        Director::get()->reset(false);
        Director::get()->setSceneObserver(nullptr);
    }
    GameEvents::setListener({});
    // The session was given a bare pointer to the host, so it goes first and the host last.
    session_.reset();
    driver_.reset();
    host_.reset();
}

// Returns 1 only when there is no data folder. A bad script line is logged as an error event, and
// the run still returns 0.
int HeadlessRunner::run(std::istream& script) {
    if (!openDataDir()) {
        return 1;
    }
    writeRunEvent();
    launch();
    std::string line;
    int number = 0;
    bool going = true;
    while (going && std::getline(script, line)) {
        // Blank lines count too, so the number in an error event matches the script's own line,
        // starting at 1.
        ++number;
        going = runLine(line, number);
        log_.flush();
    }
    // Written however the loop stopped: by a quit command, by the game ending itself or by the end
    // of the script.
    log_.write("quit");
    log_.flush();
    return 0;
}

// A fresh run gets a folder of its own, never a shared one where an earlier run's settings could wait.
bool HeadlessRunner::openDataDir() {
    dataDir_ = options_.dataDir;
    if (!dataDir_.empty()) {
        return true;
    }
    std::string why;
    // The runner keeps the folder in scratchDir_ for its whole life, so a launch after a restart
    // opens the same path.
    scratchDir_ = engine::TemporaryDir::make("wobblix-run-", why);
    if (!scratchDir_) {
        engine::Log::error("cannot run: no data folder (" + why + "); name one with --data DIR");
        return false;
    }
    dataDir_ = scratchDir_->path();
    return true;
}

// What a bug report needs to replay the run as it went.
void HeadlessRunner::writeRunEvent() {
    // A fixed seed is logged as a number, such as "seed":42, and a free one as "seed":"now".
    std::string seed =
        options_.seed ? "\"seed\":" + std::to_string(*options_.seed) : EventLog::str("seed", "now");
    std::tm start = options_.clock ? *options_.clock : engine::WallClock().localTime();
    log_.write("run", seed + "," + EventLog::str("clock", engine::WallClock::formatIso(start)));
}

void HeadlessRunner::error(int number, const std::string& text) {
    log_.write("error", EventLog::num("line", number) + "," + EventLog::str("text", text));
}

bool HeadlessRunner::runLine(const std::string& raw, int number) {
    ScriptLine line = ScriptLine::parse(raw);
    switch (line.kind()) {
    case ScriptLine::Kind::Nothing:
        return true;
    case ScriptLine::Kind::Error:
        // Returning true skips the bad line and lets the rest of the script run.
        error(number, line.error());
        return true;
    case ScriptLine::Kind::Repeat:
        return runRepeat(line, number);
    case ScriptLine::Kind::Command:
        break;
    }
    bool going = runCommand(line);
    // The game can end itself during a command, so the director is asked after each one, including
    // those inside a repeat.
    return going && !Director::get()->hasEnded();
}

bool HeadlessRunner::runRepeat(const ScriptLine& line, int number) {
    for (int i = 0; i < line.times(); ++i) {
        // Each pass goes through runLine again, so an error in the repeated text is reported under
        // the repeat's own line number. If the second of three passes stops the run, the third is
        // not played.
        if (!runLine(line.repeated(), number)) {
            return false;
        }
    }
    return true;
}

// The line's arguments are already checked: each command only runs.
bool HeadlessRunner::runCommand(const ScriptLine& line) {
    const std::string& command = line.command();
    // Takes numbers i and i + 1 as x and y: a swipe reads its start from 0 and 1, its end from 2
    // and 3, and its last argument from 4.
    auto point = [&](std::size_t i) {
        return engine::Point(static_cast<float>(line.number(i)), static_cast<float>(line.number(i + 1)));
    };
    if (command == "wait") {
        driver_->wait(line.number(0));
    } else if (command == "frames") {
        driver_->frames(static_cast<int>(line.number(0)));
    } else if (command == "tap") {
        driver_->tap(point(0));
    } else if (command == "press") {
        driver_->press(point(0));
    } else if (command == "move") {
        driver_->move(point(0));
    } else if (command == "release") {
        driver_->release(point(0));
    } else if (command == "cancel") {
        driver_->cancel(point(0));
    } else if (command == "swipe") {
        driver_->swipe(point(0), point(2), line.number(4));
    } else if (command == "key") {
        // Any word other than back presses the menu key.
        line.word(1) == "back" ? driver_->backKey() : driver_->menuKey();
    } else if (command == "background") {
        session_->application().onBackground();
    } else if (command == "foreground") {
        session_->application().onForeground();
    } else if (command == "resize") {
        // Kept for a restart, as a window keeps its size.
        options_.surfaceWidth = static_cast<int>(line.number(0));
        options_.surfaceHeight = static_cast<int>(line.number(1));
        driver_->resize(options_.surfaceWidth, options_.surfaceHeight);
    } else if (command == "type-time") {
        // The keys are worked out once, before the first tap, so time that passes while tapping
        // does not change them.
        for (engine::Point key : ScriptFrames::timeKeys(line, Director::get()->clock().localTime())) {
            driver_->tap(key);
        }
    } else if (command == "accel") {
        driver_->accelerate(line.number(0), line.number(1), line.number(2));
    } else if (command == "host") {
        runHostCall(line);
    } else if (command == "screenshot") {
        bool ok = driver_->screenshot(line.word(1));
        log_.write("screenshot", EventLog::str("file", line.word(1)) + "," + EventLog::flag("ok", ok));
    } else if (command == "dump") {
        dump();
    } else if (command == "restart") {
        // The order matters: shutdown adds up the old driver's time, then launch makes the objects
        // that later lines act on.
        shutdown();
        launch();
    } else if (command == "quit") {
        return false;
    }
    return true;
}

void HeadlessRunner::runHostCall(const ScriptLine& line) {
    const std::string& call = line.word(1);
    // This call takes the rest of the line as text, so it is handled before a number is read.
    if (call == "addMoreVersion") {
        HostCalls::addMoreVersion(line.rest().c_str());
        return;
    }
    int value = static_cast<int>(line.number(0));
    if (call == "domoUpdateScore") {
        HostCalls::domoUpdateScore(value);
    } else if (call == "shareSuccess") {
        HostCalls::shareSuccess(value);
    } else if (call == "setIsHidden") {
        HostCalls::setIsHidden(value);
    } else if (call == "setIsMute4Effect") {
        HostCalls::setIsMute4Effect(value);
    } else if (call == "playWalkthrough") {
        HostCalls::playWalkthrough(value);
    }
}

void HeadlessRunner::dump() {
    engine::Scene* scene = Director::get()->currentScene();
    // Without a current scene the event is still written, with null as its root.
    log_.write("tree", "\"root\":" + (scene ? nodeJson(scene) : std::string("null")));
}
