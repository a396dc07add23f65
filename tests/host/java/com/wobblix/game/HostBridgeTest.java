package com.wobblix.game;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Objects;
import java.util.stream.Stream;

/**
 * Drives libwobblix.so the way a host activity would, from this JVM, and checks what comes back: the
 * messages sent to callJni, the game's state, the library's log. Prints "N passed, N failed"; exits
 * non-zero on any failure.
 */
public final class HostBridgeTest {
    private static final String HOST_CLASS = "com/wobblix/game/GameSceneActivity";
    private static final float FRAME = 1f / 60;
    private static final int WIDTH = 1340;
    private static final int HEIGHT = 640;
    private static final int TEMPLATE_LEVEL = 99;
    private static final String AD_CHECK = "{\"group\":\"ad\", \"func\":\"checkAdWallScore\", \"attr\":{}}";

    private final GameSceneActivity activity = new GameSceneActivity();
    private final Thread engineThread = Thread.currentThread();
    private int passed;
    private int failed;

    public static void main(String[] args) throws Exception {
        System.exit(new HostBridgeTest().run());
    }

    private int run() throws Exception {
        Path dataDir = Files.createTempDirectory("wobblix-host-");
        try {
            loadsTheLibraryAndKeepsTheVm();
            holdsCallsMadeBeforeTheSurface();
            startsOnTheFirstSurface(dataDir);
            ignoresASecondSurface();
            paysOfferWallPointsOnce();
            paysTwoCoinsPerShare();
            takesMoreVersionsAndSendsTheirUrlsBack();
            sendsChineseAndCharactersBeyondTheBasicPlaneIntact();
            replacesMalformedUtf8();
            dropsTheMessageWhenTheHostClassIsMissing();
            goesOnWhenTheHostThrows();
            sendsTheWalkthroughOfTheLevelTapped();
            playsTheSolutionWhenTheHostAsksForIt();
            opensAndClosesThePauseMenuWithTheKeys();
            deliversAccelerometerSamples();
            stopsInTheBackgroundAndComesBack();
            comesBackPausedWhenThePauseMenuWasOpen();
            mutesEffectsAndKeepsTheSwitchesInAgreement();
            defersAHostAnswerGivenInsideCallJni();
            handsCallsFromAnotherThreadOverToTheEngineThread();
            refusesFramesFromAnotherThread();
            takesManyCallsFromAnotherThreadWhileFramesRun();
        } catch (Throwable thrown) {
            failed++;
            System.out.println("FAIL: stopped by " + thrown);
            thrown.printStackTrace(System.out);
        } finally {
            deleteTree(dataDir);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        return failed == 0 ? 0 : 1;
    }

    // Scenarios, in the order a host's life would bring them.

    private void loadsTheLibraryAndKeepsTheVm() {
        System.loadLibrary("wobblix");
        System.loadLibrary("wobblix_host_hooks");
        TestHooks.startLogRecording();
        check("the load hook answers version 1.4", 0x00010004, TestHooks.loadHookAnswer());
        check("the load hook kept this VM", true, TestHooks.keptVmIsThisVm());
    }

    private void holdsCallsMadeBeforeTheSurface() {
        activity.setIsHidden(1);
        GameEngine.drawFrame(FRAME);
        check("nothing runs before the surface", "0", state().get("launched"));
        check("the early call waits", 1, TestHooks.handedOverCount());
        checkLogged("a frame before the surface is refused", "drawFrame ignored: no surface yet");
    }

    private void startsOnTheFirstSurface(Path dataDir) {
        GameEngine.setDirectories(System.getProperty("wobblix.resources"), dataDir.toString());
        GameEngine.setLocale("en-GB");
        TestHooks.takeLog();
        GameEngine.surfaceCreated(WIDTH, HEIGHT);
        frames(2);
        check("the device's English locale is the game's language", "en", state().get("language"));
        List<GameSceneActivity.Message> messages = GameSceneActivity.takeMessages();
        check("the start screen checks the offer wall", List.of(AD_CHECK), texts(messages));
        check("callJni runs on the engine thread", true,
              !messages.isEmpty() && messages.get(0).thread() == engineThread);
        Map<String, String> state = state();
        check("the game has started", "1", state.get("launched"));
        check("the surface is the one given", WIDTH + "x" + HEIGHT, state.get("surface"));
        check("a first start has 100 coins", "100", state.get("coins"));
        check("the 100 coins are stored", "100", state.get("storedCoins"));
        check("the call made before the surface ran after start-up", "1", state.get("hidden"));
        String log = TestHooks.takeLog();
        checkContainsInOrder("callJni logs the lookup and the end", log,
                             "jni->" + HOST_CLASS + "/callJni:此函数存在", "jni-java函数执行完毕");
        check("setIsHidden logs its name", true, hasLine(log, "setIsHidden"));
    }

    private void ignoresASecondSurface() {
        GameEngine.surfaceCreated(800, 480);
        frames(3);
        check("no second start screen", List.of(), texts(GameSceneActivity.takeMessages()));
        check("the first surface stays", WIDTH + "x" + HEIGHT, state().get("surface"));
        check("the coins stay", "100", state().get("coins"));
        checkLogged("the second surface is noted", "surface re-created");
        GameEngine.setLocale("zh-CN");
        checkLogged("a locale after the start is refused", "setLocale ignored");
        check("the language stays", "en", state().get("language"));
    }

    private void paysOfferWallPointsOnce() {
        int[][] reportsAndCoins = {{30, 130}, {30, 130}, {45, 145}, {10, 145}, {30, 165}};
        for (int[] step : reportsAndCoins) {
            activity.domoUpdateScore(step[0]);
            Map<String, String> state = state();
            check("after a report of " + step[0] + " the coins are", String.valueOf(step[1]), state.get("coins"));
            check("after a report of " + step[0] + " the stored coins are", String.valueOf(step[1]),
                  state.get("storedCoins"));
            check("the paid total follows the report", String.valueOf(step[0]), state.get("storedDmScore"));
        }
        checkContainsInOrder("domoUpdateScore logs its name and each reward", TestHooks.takeLog(),
                             "domoUpdateScore", "通过了积分墙获得了30金币的奖励！", "通过了积分墙获得了15金币的奖励！",
                             "通过了积分墙获得了20金币的奖励！");
    }

    private void paysTwoCoinsPerShare() {
        activity.shareSuccess(0);
        activity.shareSuccess(7);
        check("two shares earn 4 coins", "169", state().get("coins"));
        check("shareSuccess logs its name", true, hasLine(TestHooks.takeLog(), "shareSuccess"));
    }

    private void takesMoreVersionsAndSendsTheirUrlsBack() {
        activity.addMoreVersion("游戏一|http://a.cn/一|游戏二|http://b.cn/二?q=😀");
        List<String> pairs = List.of("游戏一\thttp://a.cn/一", "游戏二\thttp://b.cn/二?q=😀");
        check("two entries, Chinese intact", pairs, moreVersions());
        activity.addMoreVersion("");
        activity.addMoreVersion(null);
        activity.addMoreVersion("null");
        check("empty, null and \"null\" texts change nothing", pairs, moreVersions());
        activity.addMoreVersion("甲|http://c.cn/甲|乙");
        List<String> entries = moreVersions();
        check("an odd text keeps its whole pair", "甲\thttp://c.cn/甲", entries.size() > 2 ? entries.get(2) : null);
        check("a lone name is dropped or has no url", true,
              entries.size() == 3 || (entries.size() == 4 && entries.get(3).equals("乙\t")));
        check("addMoreVersion logs its name", true, hasLine(TestHooks.takeLog(), "addMoreVersion"));

        TestHooks.forwardMoreVersion(1);
        check("an entry's url comes back in a forward message", List.of(forwardMessage("http://b.cn/二?q=😀")),
              texts(GameSceneActivity.takeMessages()));
    }

    private void sendsChineseAndCharactersBeyondTheBasicPlaneIntact() {
        String url = "http://例子.cn/游戏?表情=😀&字=𠀀";
        TestHooks.forward(url);
        List<String> received = texts(GameSceneActivity.takeMessages());
        check("the url arrives intact", List.of(forwardMessage(url)), received);
        check("the emoji arrives as one code point", true,
              !received.isEmpty() && received.get(0).codePoints().anyMatch(c -> c == 0x1F600));
    }

    private void replacesMalformedUtf8() {
        // One U+FFFD per maximal ill-formed subpart, as the Unicode standard recommends.
        record Case(byte[] bytes, String text) {}
        Case[] cases = {
            new Case(bytes(0x61, 0xFF, 0x62), "a\uFFFDb"),                    // never starts a character
            new Case(bytes(0xE4, 0xB8), "\uFFFD"),                            // cut short
            new Case(bytes(0xE4, 0xB8, 0xAD, 0xE6), "中\uFFFD"),              // whole, then cut short
            new Case(bytes(0xED, 0xA0, 0x80), "\uFFFD\uFFFD\uFFFD"),          // an encoded surrogate
            new Case(bytes(0xC0, 0x80), "\uFFFD\uFFFD"),                      // an overlong NUL
            new Case(bytes(0xF4, 0x90, 0x80, 0x80), "\uFFFD\uFFFD\uFFFD\uFFFD"), // past U+10FFFF
            new Case(bytes(0xF0, 0x9F, 0x98, 0x80), "😀"),                   // well formed
            new Case(bytes(0x80, 0xE4, 0xB8, 0xAD, 0xC3), "\uFFFD中\uFFFD"),  // stray, 中, lone lead
        };
        for (Case c : cases) {
            TestHooks.sendRaw(c.bytes());
            check("bytes " + hex(c.bytes()) + " arrive as " + c.text(), List.of(c.text()),
                  texts(GameSceneActivity.takeMessages()));
        }
    }

    private void dropsTheMessageWhenTheHostClassIsMissing() {
        TestHooks.takeLog();
        TestHooks.useHostClass("com/wobblix/game/NoSuchActivity");
        TestHooks.forward("http://a.cn/");
        check("nothing reaches the host", List.of(), texts(GameSceneActivity.takeMessages()));
        checkContainsInOrder("the missing method is logged", TestHooks.takeLog(),
                             "jni->com/wobblix/game/NoSuchActivity/callJni:此函数不存在", "jni-java函数执行完毕");
        TestHooks.useHostClass(HOST_CLASS);
        TestHooks.forward("http://a.cn/");
        check("the host is reached again", List.of(forwardMessage("http://a.cn/")),
              texts(GameSceneActivity.takeMessages()));
    }

    private void goesOnWhenTheHostThrows() {
        GameSceneActivity.refuseNextMessage();
        TestHooks.forward("http://a.cn/1");
        TestHooks.forward("http://a.cn/2");
        check("the host saw both messages", List.of(forwardMessage("http://a.cn/1"), forwardMessage("http://a.cn/2")),
              texts(GameSceneActivity.takeMessages()));
        checkLogged("the throw is logged", "the host's callJni threw");
    }

    private void sendsTheWalkthroughOfTheLevelTapped() {
        TestHooks.startLevel(3);
        frames(2);
        check("the level checks the offer wall", List.of(AD_CHECK), texts(GameSceneActivity.takeMessages()));
        String tag = state().get("level");
        check("a level runs", true, !"-1".equals(tag));
        TestHooks.takeEffectsPlayed();
        tapWalkthrough();
        check("the walkthrough of level " + tag + " is asked for", List.of(walkthroughMessage(tag)),
              texts(GameSceneActivity.takeMessages()));
        check("the button clicks", true, TestHooks.takeEffectsPlayed().contains("common_click.mp3"));
        frames(2);
        check("the phone's host shows its own page: the game plays nothing", "0", state().get("replaying"));
    }

    private void playsTheSolutionWhenTheHostAsksForIt() {
        TestHooks.startLevel(7);
        frames(2);
        GameSceneActivity.takeMessages();
        String coins = state().get("coins");
        new GameSceneActivity().playWalkthrough(7);
        frames(60);
        check("the host's call starts the replay", "1", state().get("replaying"));
        check("the level replayed is the one asked for", "7", state().get("level"));
        check("the replayed level tells the host nothing", List.of(), texts(GameSceneActivity.takeMessages()));
        checkLogged("playWalkthrough logs its name", "playWalkthrough");
        tapWalkthrough();
        Map<String, String> after = state();
        check("a touch stops the replay", "0", after.get("replaying"));
        check("and gives the level back", "7", after.get("level"));
        check("the level given back is played again", List.of(AD_CHECK), texts(GameSceneActivity.takeMessages()));
        check("watching cost nothing", coins, after.get("coins"));
    }

    private void opensAndClosesThePauseMenuWithTheKeys() {
        // From here on the template level: it does nothing by itself, so only the host's calls change it.
        TestHooks.startLevel(TEMPLATE_LEVEL);
        frames(2);
        GameSceneActivity.takeMessages();
        GameEngine.backKey();
        frames(1);
        check("back opens the pause menu", "1", state().get("menuShown"));
        check("the menu pauses the game", "1", state().get("pauseFlag"));
        GameEngine.backKey();
        frames(1);
        check("back again closes it", "0", state().get("menuShown"));
        GameEngine.menuKey();
        frames(1);
        check("the menu key opens it", "1", state().get("menuShown"));
        GameEngine.backKey();
        frames(1);
        check("and back closes it", "0", state().get("menuShown"));
        check("the game runs again", "0", state().get("pauseFlag"));
    }

    private void deliversAccelerometerSamples() {
        TestHooks.watchAccelerometer();
        frames(1);
        GameEngine.acceleration(0.5f, -0.25f, -1f, 2.5);
        frames(1);
        check("the sample arrives in g", "0.5,-0.25,-1,2.5", TestHooks.lastAcceleration());
        GameEngine.acceleration(Float.NaN, 0f, 0f, 3.0);
        frames(1);
        check("a sample that is not a number is dropped", "0.5,-0.25,-1,2.5", TestHooks.lastAcceleration());
    }

    private void stopsInTheBackgroundAndComesBack() {
        TestHooks.playMusic("entireBG.mp3");
        frames(1);
        check("music plays", "1", state().get("musicPlaying"));
        GameEngine.activityPaused();
        Map<String, String> paused = state();
        check("the background stops the frames", "0", paused.get("animating"));
        check("the background pauses the music", "0", paused.get("musicPlaying"));
        frames(5);
        check("no frame runs in the background", paused.get("frames"), state().get("frames"));
        GameEngine.activityResumed();
        Map<String, String> resumed = state();
        check("the foreground starts the frames", "1", resumed.get("animating"));
        check("the foreground resumes the music", "1", resumed.get("musicPlaying"));
        check("the game is not paused", "0", resumed.get("directorPaused"));
        check("the music switch stays on", "0", resumed.get("muteMusic"));
        check("the effect switch stays on", "0", resumed.get("muteEffect"));
        frames(1);
        check("frames run again", Long.parseLong(paused.get("frames")) + 1, Long.parseLong(state().get("frames")));
    }

    private void comesBackPausedWhenThePauseMenuWasOpen() {
        GameEngine.backKey();
        frames(1);
        GameEngine.activityPaused();
        GameEngine.activityResumed();
        Map<String, String> state = state();
        check("the game comes back paused", "1", state.get("directorPaused"));
        check("the menu is still shown", "1", state.get("menuShown"));
        check("no music plays", "0", state.get("musicPlaying"));
        GameEngine.backKey();
        frames(1);
        check("closing the menu resumes the music", "1", state().get("musicPlaying"));
    }

    private void mutesEffectsAndKeepsTheSwitchesInAgreement() {
        activity.setIsMute4Effect(1);
        Map<String, String> muted = state();
        check("effects are muted", "1", muted.get("muteEffect"));
        check("and the switch is stored", "1", muted.get("storedMuteEffect"));
        check("the music switch is untouched", "0", muted.get("muteMusic"));
        check("the current track keeps playing", "1", muted.get("musicPlaying"));
        check("setIsMute4Effect logs its name", true, hasLine(TestHooks.takeLog(), "setIsMute4Effect"));
        TestHooks.takeEffectsPlayed();
        tapWalkthrough();
        check("the walkthrough is still asked for", List.of(walkthroughMessage(state().get("level"))),
              texts(GameSceneActivity.takeMessages()));
        check("but its click is silent", "", TestHooks.takeEffectsPlayed());
        GameEngine.activityPaused();
        GameEngine.activityResumed();
        Map<String, String> back = state();
        check("coming back mutes the music too", "1", back.get("muteMusic"));
        check("effects stay muted", "1", back.get("muteEffect"));
        check("the music stays paused", "0", back.get("musicPlaying"));
    }

    private void defersAHostAnswerGivenInsideCallJni() {
        int coins = coins();
        int paid = Integer.parseInt(state().get("dmScore"));
        GameSceneActivity.answerOfferWallWith(paid + 50);
        TestHooks.startLevel(TEMPLATE_LEVEL);
        GameSceneActivity.answerOfferWallWith(-1);
        check("the level checked the offer wall", List.of(AD_CHECK), texts(GameSceneActivity.takeMessages()));
        check("the answer given inside callJni waits", coins, coins());
        frames(1);
        check("and is paid on the next frame", coins + 50, coins());
    }

    private void handsCallsFromAnotherThreadOverToTheEngineThread() throws InterruptedException {
        int coins = coins();
        String url = "http://线程.cn/😀";
        onAnotherThread(() -> {
            activity.shareSuccess(0);
            TestHooks.forward(url);
            GameEngine.activityPaused();
        });
        Map<String, String> before = state();
        check("nothing ran on the other thread", coins, Integer.parseInt(before.get("coins")));
        check("no message yet", List.of(), texts(GameSceneActivity.takeMessages()));
        check("still in the foreground", "1", before.get("animating"));
        check("three calls wait", 3, TestHooks.handedOverCount());
        frames(1);
        List<GameSceneActivity.Message> messages = GameSceneActivity.takeMessages();
        check("the next frame ran them: coins", coins + 2, coins());
        check("the next frame ran them: message", List.of(forwardMessage(url)), texts(messages));
        check("the message came on the engine thread", true,
              !messages.isEmpty() && messages.get(0).thread() == engineThread);
        check("the next frame ran them: background", "0", state().get("animating"));
        onAnotherThread(GameEngine::activityResumed);
        frames(1);
        check("a resume handed over runs although no frame is drawn in the background", "1",
              state().get("animating"));
        checkLogged("handing over is logged", "handed over to the engine thread: shareSuccess");
    }

    private void refusesFramesFromAnotherThread() throws InterruptedException {
        String frames = state().get("frames");
        onAnotherThread(() -> GameEngine.drawFrame(FRAME));
        check("a frame from another thread is not drawn", frames, state().get("frames"));
        checkLogged("and that is logged", "drawFrame ignored: called off the thread that created the surface");
    }

    private void takesManyCallsFromAnotherThreadWhileFramesRun() throws InterruptedException {
        int coins = coins();
        int shares = 500;
        Thread sharer = new Thread(() -> {
            for (int i = 0; i < shares; i++) {
                activity.shareSuccess(0);
            }
        });
        sharer.start();
        while (sharer.isAlive()) {
            frames(1);
        }
        sharer.join();
        // A frame runs the waiting calls for its budget only; the rest wait, in order, for the next ones.
        for (int frame = 0; frame < 1000 && TestHooks.handedOverCount() > 0; frame++) {
            frames(1);
        }
        frames(1);
        check("every share from the other thread counted once", coins + 2 * shares, coins());
    }

    // Helpers.

    private void tapWalkthrough() {
        // The walkthrough button stands at (65, 65) in design points, from the bottom left; the surface has
        // one pixel per point and counts from the top.
        float x = 65;
        float y = HEIGHT - 65;
        GameEngine.touchBegan(1, x, y);
        frames(1);
        GameEngine.touchEnded(1, x, y);
        frames(2);
    }

    private static void frames(int count) {
        for (int i = 0; i < count; i++) {
            GameEngine.drawFrame(FRAME);
        }
    }

    private static void onAnotherThread(Runnable work) throws InterruptedException {
        Thread thread = new Thread(work, "other");
        thread.start();
        thread.join();
    }

    private static Map<String, String> state() {
        Map<String, String> values = new HashMap<>();
        for (String line : TestHooks.state().split("\n")) {
            int equals = line.indexOf('=');
            if (equals > 0) {
                values.put(line.substring(0, equals), line.substring(equals + 1));
            }
        }
        return values;
    }

    private static int coins() {
        return Integer.parseInt(state().get("coins"));
    }

    private static List<String> moreVersions() {
        String text = TestHooks.moreVersions();
        return text.isEmpty() ? List.of() : List.of(text.split("\n"));
    }

    private static List<String> texts(List<GameSceneActivity.Message> messages) {
        List<String> texts = new ArrayList<>();
        for (GameSceneActivity.Message message : messages) {
            texts.add(message.text());
        }
        return texts;
    }

    private static String forwardMessage(String url) {
        return "{\"group\":\"about\", \"func\":\"forward\", \"attr\":{\"url\":\"" + url + "\"}}";
    }

    private static String walkthroughMessage(String tag) {
        return "{\"group\":\"gameRaiders\", \"func\":\"" + tag + "\", \"attr\":{}}";
    }

    private static byte[] bytes(int... values) {
        byte[] out = new byte[values.length];
        for (int i = 0; i < values.length; i++) {
            out[i] = (byte) values[i];
        }
        return out;
    }

    private static String hex(byte[] bytes) {
        StringBuilder out = new StringBuilder();
        for (byte b : bytes) {
            out.append(String.format("%02X", b & 0xFF));
        }
        return out.toString();
    }

    private void check(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
            System.out.println("ok   " + what);
        } else {
            failed++;
            System.out.println("FAIL " + what + ": expected <" + expected + "> but got <" + actual + ">");
        }
    }

    private static boolean hasLine(String log, String line) {
        return List.of(log.split("\n")).contains(line);
    }

    private void checkLogged(String what, String fragment) {
        String log = TestHooks.takeLog();
        check(what, true, log.contains(fragment));
    }

    private void checkContainsInOrder(String what, String text, String... fragments) {
        int from = 0;
        for (String fragment : fragments) {
            int at = text.indexOf(fragment, from);
            if (at < 0) {
                check(what + " (" + fragment + ")", "present", "missing");
                return;
            }
            from = at + fragment.length();
        }
        check(what, true, true);
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : paths.sorted(Comparator.reverseOrder()).toList()) {
                Files.deleteIfExists(path);
            }
        }
    }
}
