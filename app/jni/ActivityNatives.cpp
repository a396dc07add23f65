// The native methods of com.wobblix.game.GameSceneActivity: the host's calls into the game. Each may
// come from any thread; HostCalls runs on the engine thread and logs the call's name.
#include "HostCalls.h"
#include "JavaStrings.h"
#include "JniGame.h"

#include <jni.h>
#include <memory>

extern "C" {

JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_domoUpdateScore(JNIEnv*, jobject,
                                                                               jint points) {
    JniGame::get().onEngineThread("domoUpdateScore", [points] { HostCalls::domoUpdateScore(points); });
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_shareSuccess(JNIEnv*, jobject, jint unused) {
    JniGame::get().onEngineThread("shareSuccess", [unused] { HostCalls::shareSuccess(unused); });
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_addMoreVersion(JNIEnv* env, jobject,
                                                                              jstring text) {
    // Copied now: the Java string belongs to this call and this thread.
    std::shared_ptr<char[]> copy = JavaStrings::jstringToChar(env, text);
    JniGame::get().onEngineThread("addMoreVersion", [copy] { HostCalls::addMoreVersion(copy.get()); });
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_setIsHidden(JNIEnv*, jobject, jint value) {
    JniGame::get().onEngineThread("setIsHidden", [value] { HostCalls::setIsHidden(value); });
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_setIsMute4Effect(JNIEnv*, jobject,
                                                                                jint value) {
    JniGame::get().onEngineThread("setIsMute4Effect", [value] { HostCalls::setIsMute4Effect(value); });
}

// For a host without a walkthrough page: the book's message answered with the game's own replay.
JNIEXPORT void JNICALL Java_com_wobblix_game_GameSceneActivity_playWalkthrough(JNIEnv*, jobject,
                                                                               jint levelTag) {
    JniGame::get().onEngineThread("playWalkthrough", [levelTag] { HostCalls::playWalkthrough(levelTag); });
}

} // extern "C"
