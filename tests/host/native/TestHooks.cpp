// Test-only native methods of com.wobblix.game.TestHooks: what the JVM test needs to see inside the game
// and a few ways to make it send messages. Built into a library of its own that uses libwobblix.so, so
// the game under test is the library a host ships.
#include "AccelerometerProbe.h"
#include "GameConfig.h"
#include "GameScene.h"
#include "JavaHostChannel.h"
#include "JavaStrings.h"
#include "JniGame.h"
#include "JniUtil.h"
#include "LevelControler.h"
#include "RecordedLog.h"
#include "SolutionReplay.h"
#include "VoiceUtil.h"
#include "engine/app/Director.h"
#include "engine/audio/SilentAudio.h"
#include "engine/base/Language.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"

#include <jni.h>
#include <memory>
#include <sstream>
#include <string>

using engine::Director;

namespace {

// Gives a job its own copy of the Java text to carry to the engine thread. A null copy becomes an
// empty string, so callers need no check.
std::string copyOrEmpty(JNIEnv* env, jstring text) {
    std::unique_ptr<char[]> copy = JavaStrings::jstringToChar(env, text);
    return copy ? std::string(copy.get()) : std::string();
}

jstring javaString(JNIEnv* env, const std::string& text) {
    return JavaStrings::newString(env, text);
}

// The level is looked for as the first child of the current scene. Null when there is no scene,
// the scene has no child, or that child is not a GameScene; gameState then reports level -1.
GameScene* runningLevel() {
    engine::Scene* scene = Director::get()->currentScene();
    if (!scene || scene->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<GameScene*>(scene->getChildren().front().get());
}

// Reads engine objects directly, so it must run on the engine thread after launch; the state hook
// checks that first. Live values stand beside stored ones, so a test can tell a value that changed
// from one that was also saved.
std::string gameState() {
    Director* director = Director::get();
    GameConfig* config = GameConfig::shareConfig();
    engine::SettingsStore& store = director->settings();
    GameScene* level = runningLevel();
    std::ostringstream out;
    out << "launched=1\n"
        << "surface=" << director->surfaceWidth() << "x" << director->surfaceHeight() << "\n"
        << "coins=" << config->getScore() << "\n"
        << "storedCoins=" << store.getInt("key_score", -1) << "\n"
        << "dmScore=" << config->getDMScore() << "\n"
        << "storedDmScore=" << store.getInt("key_DMScore", -1) << "\n"
        << "hidden=" << config->getIsHidden() << "\n"
        << "muteEffect=" << config->getIsMute4Effect() << "\n"
        << "storedMuteEffect=" << store.getBool("key_b_effect", false) << "\n"
        << "muteMusic=" << config->getIsMute4BackgroundMusic() << "\n"
        << "pauseFlag=" << config->getIsPause() << "\n"
        << "directorPaused=" << director->isPaused() << "\n"
        << "animating=" << director->framesRunning() << "\n"
        << "frames=" << director->frameCount() << "\n"
        << "musicPlaying=" << director->audio().isMusicPlaying() << "\n"
        << "level=" << (level ? level->getLevelTag() : -1) << "\n"
        << "menuShown=" << (level && level->getMenuIsShow()) << "\n"
        << "replaying=" << SolutionReplay::isPlaying() << "\n"
        << "language=" << engine::Language::tag(engine::Language::current()) << "\n";
    return out.str();
}

// Effects the audio engine started since the last call, one file per line.
std::string takeEffectsPlayed() {
    auto* audio = dynamic_cast<engine::SilentAudio*>(&Director::get()->audio());
    if (!audio) {
        return "";
    }
    std::string files;
    for (const engine::AudioEvent& call : audio->calls()) {
        // A play with id 0 is left out, since the list is of effects that did start.
        if (call.channel == engine::AudioEvent::Channel::Effect && call.op == engine::AudioEvent::Op::Play &&
            call.id != 0) {
            files += call.file + "\n";
        }
    }
    // Drops the other recorded calls along with the effects just listed, so the next call begins
    // from nothing.
    audio->clearCalls();
    return files;
}

// Both must hold before a hook may read the game directly. Hooks that act on the game post a job
// instead, so they need not be called on the engine thread.
bool onEngineThreadAfterLaunch() {
    JniGame& game = JniGame::get();
    return game.isLaunched() && game.engineThread().isCurrent();
}

} // namespace

extern "C" {

// Runs the library's load hook once more by hand, with the VM of the calling thread, and returns
// the JNI version it answers.
JNIEXPORT jint JNICALL Java_com_wobblix_game_TestHooks_loadHookAnswer(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return JNI_OnLoad(vm, nullptr);
}

// The null test keeps a failed GetJavaVM from passing as a match when the game has kept no VM
// either.
JNIEXPORT jboolean JNICALL Java_com_wobblix_game_TestHooks_keptVmIsThisVm(JNIEnv* env, jclass) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm != nullptr && JniGame::get().vm() == vm;
}

JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_startLogRecording(JNIEnv*, jclass) {
    RecordedLog::shared().start();
}

JNIEXPORT jstring JNICALL Java_com_wobblix_game_TestHooks_takeLog(JNIEnv* env, jclass) {
    std::string text;
    for (const std::string& line : RecordedLog::shared().take()) {
        text += line + "\n";
    }
    return javaString(env, text);
}

// Only on the engine thread after start-up; "launched=0" otherwise.
JNIEXPORT jstring JNICALL Java_com_wobblix_game_TestHooks_state(JNIEnv* env, jclass) {
    return javaString(env, onEngineThreadAfterLaunch() ? gameState() : "launched=0\n");
}

// Asked on the calling thread without posting a job, so the question adds nothing to the queue it
// counts.
JNIEXPORT jint JNICALL Java_com_wobblix_game_TestHooks_handedOverCount(JNIEnv*, jclass) {
    return static_cast<jint>(JniGame::get().engineThread().handedOverCount());
}

// "name\turl" per line.
JNIEXPORT jstring JNICALL Java_com_wobblix_game_TestHooks_moreVersions(JNIEnv* env, jclass) {
    std::string text;
    if (onEngineThreadAfterLaunch()) {
        for (const MoreVersionEntry& entry : GameConfig::shareConfig()->getMoreVersion()) {
            text += entry.name + "\t" + entry.url + "\n";
        }
    }
    return javaString(env, text);
}

// Off the engine thread nothing is read or cleared, so the recorded effects wait for a later call.
JNIEXPORT jstring JNICALL Java_com_wobblix_game_TestHooks_takeEffectsPlayed(JNIEnv* env, jclass) {
    return javaString(env, onEngineThreadAfterLaunch() ? takeEffectsPlayed() : "");
}

JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_startLevel(JNIEnv*, jclass, jint tag) {
    JniGame::get().onEngineThread("startLevel", [tag] {
        Director::get()->switchTo(LevelControler::shareControler()->getSceneByTag(tag));
    });
}

// The address is copied before the job is posted: env belongs to the calling thread, and the
// jstring is a local reference that ends with this call.
JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_forward(JNIEnv* env, jclass, jstring url) {
    JniGame::get().onEngineThread("forward", [url = copyOrEmpty(env, url)] {
        JniUtil::send("about", "forward", JniUtil::urlAttribute(url));
    });
}

// The index is checked inside the job, where the list is read. One outside the list sends nothing
// and reports nothing.
JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_forwardMoreVersion(JNIEnv*, jclass, jint index) {
    JniGame::get().onEngineThread("forwardMoreVersion", [index] {
        const auto& entries = GameConfig::shareConfig()->getMoreVersion();
        if (index >= 0 && static_cast<std::size_t>(index) < entries.size()) {
            JniUtil::send("about", "forward", JniUtil::urlAttribute(entries[index].url));
        }
    });
}

// The bytes as they stand, unescaped, straight to the transport.
JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_sendRaw(JNIEnv* env, jclass, jbyteArray bytes) {
    // A null array counts as zero bytes and still sends an empty message.
    jsize count = bytes ? env->GetArrayLength(bytes) : 0;
    std::string message(static_cast<std::size_t>(count), '\0');
    if (count > 0) {
        env->GetByteArrayRegion(bytes, 0, count, reinterpret_cast<jbyte*>(message.data()));
    }
    // The job owns its copy of the bytes. Only a pointer is passed on, so as a C string the
    // message ends at the first zero byte.
    JniGame::get().onEngineThread("sendRaw", [message] { JniUtil::callJni(message.c_str()); });
}

// Acts at once on the calling thread, not through a job; without a host channel it does nothing.
JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_useHostClass(JNIEnv* env, jclass, jstring classPath) {
    if (JavaHostChannel* channel = JniGame::get().hostChannel()) {
        channel->setClassPath(copyOrEmpty(env, classPath));
    }
}

JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_playMusic(JNIEnv* env, jclass, jstring file) {
    JniGame::get().onEngineThread(
        "playMusic", [file = copyOrEmpty(env, file)] { VoiceUtil::playBackgroundMusic(file.c_str(), true); });
}

// The probe joins the scene that is current when the job runs; a scene switched to later has none
// until this is called again.
JNIEXPORT void JNICALL Java_com_wobblix_game_TestHooks_watchAccelerometer(JNIEnv*, jclass) {
    JniGame::get().onEngineThread("watchAccelerometer", [] {
        if (engine::Scene* scene = Director::get()->currentScene()) {
            scene->addChild(AccelerometerProbe::create());
        }
    });
}

JNIEXPORT jstring JNICALL Java_com_wobblix_game_TestHooks_lastAcceleration(JNIEnv* env, jclass) {
    return javaString(env, AccelerometerProbe::lastSample());
}

} // extern "C"
