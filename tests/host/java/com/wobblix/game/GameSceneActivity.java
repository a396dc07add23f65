package com.wobblix.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The host activity as the game sees it, on a desktop JVM: callJni keeps every message with the thread
 * it arrived on, and the native methods lead into the game.
 */
public class GameSceneActivity {
    /** One message from the game. */
    public record Message(String text, Thread thread) {}

    private static final List<Message> received = new ArrayList<>();
    private static volatile boolean refuseNext;
    private static volatile int offerWallAnswer = -1;

    /** The game's only way to reach its host. */
    public static void callJni(String message) {
        synchronized (received) {
            received.add(new Message(message, Thread.currentThread()));
        }
        if (refuseNext) {
            refuseNext = false;
            throw new IllegalStateException("the host refuses " + message);
        }
        int points = offerWallAnswer;
        if (points >= 0 && message.contains("\"checkAdWallScore\"")) {
            // Some hosts answer the offer-wall check before returning from callJni.
            new GameSceneActivity().domoUpdateScore(points);
        }
    }

    /** The messages since the last call, oldest first. */
    public static List<Message> takeMessages() {
        synchronized (received) {
            List<Message> messages = new ArrayList<>(received);
            received.clear();
            return messages;
        }
    }

    /** The next callJni throws after recording its message. */
    public static void refuseNextMessage() {
        refuseNext = true;
    }

    /** Answer every offer-wall check at once with this total; a negative total stops answering. */
    public static void answerOfferWallWith(int points) {
        offerWallAnswer = points;
    }

    public native void domoUpdateScore(int points);

    public native void shareSuccess(int unused);

    public native void addMoreVersion(String text);

    public native void setIsHidden(int value);

    public native void playWalkthrough(int levelTag);

    public native void setIsMute4Effect(int value);
}
