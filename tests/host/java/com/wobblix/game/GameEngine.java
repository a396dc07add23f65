package com.wobblix.game;

/**
 * The engine's entry points in libwobblix.so. The renderer's thread, the one that calls surfaceCreated,
 * is the engine's thread: call everything there. Calls from any other thread are handed over and run at
 * the start of the next drawFrame.
 */
public final class GameEngine {
    private GameEngine() {}

    /** Where the resources are and where the game may write; before the first surface only. */
    public static native void setDirectories(String resourceDir, String writableDir);

    /** The device's language, as Locale.toLanguageTag() gives it; before the first surface only. */
    public static native void setLocale(String localeTag);

    /** The drawing surface in pixels. The first one starts the game; later ones change nothing. */
    public static native void surfaceCreated(int width, int height);

    /** One frame of dt seconds; 0 draws a frame of the game's animation interval. */
    public static native void drawFrame(float dt);

    /** Touches in pixels of the surface, origin top left. */
    public static native void touchBegan(int id, float x, float y);

    public static native void touchMoved(int id, float x, float y);

    public static native void touchEnded(int id, float x, float y);

    public static native void touchCancelled(int id, float x, float y);

    public static native void backKey();

    public static native void menuKey();

    /** One accelerometer sample in units of g (Android's m/s² divided by 9.81), timestamp in seconds. */
    public static native void acceleration(float x, float y, float z, double timestamp);

    public static native void activityPaused();

    public static native void activityResumed();
}
