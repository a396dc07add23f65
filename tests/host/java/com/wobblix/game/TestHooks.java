package com.wobblix.game;

/** Test-only native methods (libwobblix_host_hooks.so): views into the game and ways to make it talk. */
final class TestHooks {
    private TestHooks() {}

    /** What the library's load hook answers when called again. */
    static native int loadHookAnswer();

    static native boolean keptVmIsThisVm();

    static native void startLogRecording();

    /** The library's log lines since the last call, one per line. */
    static native String takeLog();

    /** "key=value" lines; only "launched=0" off the engine thread or before start-up. */
    static native String state();

    static native int handedOverCount();

    /** The more-version entries, "name\turl" per line. */
    static native String moreVersions();

    /** Effects started since the last call, one file per line. */
    static native String takeEffectsPlayed();

    /** Replaces the running scene by the registry's scene for the tag. */
    static native void startLevel(int tag);

    /** Makes the game send the "forward" message for the url. */
    static native void forward(String url);

    static native void forwardMoreVersion(int index);

    /** The bytes, unchanged, to the transport as one message. */
    static native void sendRaw(byte[] message);

    /** The host class the transport looks for, in slash form. */
    static native void useHostClass(String classPath);

    static native void playMusic(String file);

    /** Adds a layer that keeps the accelerometer samples it receives. */
    static native void watchAccelerometer();

    /** "x,y,z,timestamp" of the newest sample, or "". */
    static native String lastAcceleration();
}
