#pragma once

#include <string>

// What the game asks of the page around it; each call is answered by the page's own script.
class PageBridge {
public:
    // A new tab, with no way back to this page.
    static void openTab(const std::string& url);
    // The browser's share sheet with the picture where it takes files, else a download; the page reports a
    // share that really happened through wobblix_share_done.
    static void sharePicture(const std::string& path);
    static void showMessage(const std::string& title, const std::string& text);
    // Writes the saved files through to the browser's storage.
    static void persist();
    // How far the screen is turned from the device's natural orientation, in degrees.
    static int screenAngle();
    static std::string otherGames();
    // The browser's language ("en-US", "zh-CN"), or the one the address asks for (?lang=en).
    static std::string locale();
    // The level the address asks for (?level=N), or -1 for the start screen.
    static int startLevel();
    // Tells the page which screen shows now, for its tests and its title.
    static void sceneShown(const std::string& name);
    // A dialog the game shows (kind win, over or pause), told the page as the headless runner logs it.
    static void dialogShown(const std::string& kind, const std::string& text);
};
