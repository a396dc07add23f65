// The load hook and the engine's entry points, as the host's renderer and activity call them: the static
// native methods of com.wobblix.game.GameEngine.
#include "JavaStrings.h"
#include "JniGame.h"
#include "engine/app/ProcessSetUp.h"

#include <jni.h>
#include <string>

namespace {

// jstringToChar gives null for a null or empty Java string, and a std::string must not be built
// from a null pointer, so both cases become empty text.
std::string copyOrEmpty(JNIEnv* env, jstring text) {
    std::unique_ptr<char[]> copy = JavaStrings::jstringToChar(env, text);
    return copy ? std::string(copy.get()) : std::string();
}

// Positions pass through as surface pixels from the top; JniGame drops any that are not finite and
// converts the rest on the engine thread.
void touch(JniGame::TouchPhase phase, jint id, jfloat x, jfloat y) {
    JniGame::get().touch(phase, static_cast<int>(id), static_cast<float>(x), static_cast<float>(y));
}

} // namespace

extern "C" {

// The VM calls this when it loads the library and reads the needed JNI version from the result.
// The process is set up before the first get() creates the game object.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::ProcessSetUp::atProgramStart();
    return JniGame::get().libraryLoaded(vm);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_setDirectories(JNIEnv* env, jclass,
                                                                       jstring resourceDir,
                                                                       jstring writableDir) {
    // Has to come before the game launches; later directories are ignored with a warning. The text
    // is copied because the Java references are valid only during this call.
    JniGame::get().setDirectories(copyOrEmpty(env, resourceDir), copyOrEmpty(env, writableDir));
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_setLocale(JNIEnv* env, jclass, jstring localeTag) {
    // Like the directories, a locale that comes after launch is ignored.
    JniGame::get().setLocale(copyOrEmpty(env, localeTag));
}

// Makes the calling thread the engine thread. The first surface with a positive width and height
// launches the game; a later one lets it go on.
JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_surfaceCreated(JNIEnv*, jclass, jint width,
                                                                       jint height) {
    JniGame::get().surfaceCreated(static_cast<int>(width), static_cast<int>(height));
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_drawFrame(JNIEnv*, jclass, jfloat dt) {
    // In seconds: zero, negative or non-finite values become the director's frame interval, and
    // 0.5 is cut to 1/15.
    JniGame::get().drawFrame(static_cast<float>(dt));
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_touchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                   jfloat y) {
    touch(JniGame::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_touchMoved(JNIEnv*, jclass, jint id, jfloat x,
                                                                   jfloat y) {
    touch(JniGame::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_touchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                   jfloat y) {
    touch(JniGame::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_touchCancelled(JNIEnv*, jclass, jint id, jfloat x,
                                                                       jfloat y) {
    touch(JniGame::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_backKey(JNIEnv*, jclass) {
    JniGame::get().backKey();
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_menuKey(JNIEnv*, jclass) {
    JniGame::get().menuKey();
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_acceleration(JNIEnv*, jclass, jfloat x, jfloat y,
                                                                     jfloat z, jdouble timestamp) {
    // A newer sample replaces one still waiting for the engine thread.
    JniGame::get().acceleration(x, y, z, timestamp);
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_activityPaused(JNIEnv*, jclass) {
    // A repeated pause without a resume between is only logged.
    JniGame::get().activityPaused();
}

JNIEXPORT void JNICALL Java_com_wobblix_game_GameEngine_activityResumed(JNIEnv*, jclass) {
    JniGame::get().activityResumed();
}

} // extern "C"
