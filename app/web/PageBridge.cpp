/*
 * Carries calls from C++ to the page's script object, Module.wobblixPage, and its answers back.
 * Strings go out as UTF-8 pointers, which each EM_JS body turns into JavaScript strings during the
 * call. Text comes back in a buffer that the script allocates on the C heap and the C++ side
 * copies and frees. Numbers pass straight through.
 */
#include "web/PageBridge.h"

#include <cstdlib>
#include <emscripten.h>

namespace {

// The page's script is in site/page.js; these only hand over.
EM_JS(void, pageOpenTab, (const char* url), { Module.wobblixPage.openTab(UTF8ToString(url)); });
EM_JS(void, pageShare, (const char* path), { Module.wobblixPage.share(UTF8ToString(path)); });
EM_JS(void, pageShowMessage, (const char* title, const char* text),
      { Module.wobblixPage.showMessage(UTF8ToString(title), UTF8ToString(text)); });
EM_JS(void, pagePersist, (), { Module.wobblixPage.persist(); });
EM_JS(int, pageScreenAngle, (), { return Module.wobblixPage.screenAngle(); });
// The size counts UTF-8 bytes plus one for the terminator: "é" needs 3, though its JavaScript
// length is 1. The caller owns the buffer and must free it.
EM_JS(char*, pageOtherGames, (), {
    var text = Module.wobblixPage.otherGames();
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, pageLocale, (), {
    var text = Module.wobblixPage.locale();
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
EM_JS(int, pageStartLevel, (), { return Module.wobblixPage.startLevel(); });
EM_JS(void, pageSceneShown, (const char* name), { Module.wobblixPage.sceneShown(UTF8ToString(name)); });

EM_JS(void, pageDialogShown, (const char* kind, const char* text),
      { Module.wobblixPage.dialogShown(UTF8ToString(kind), UTF8ToString(text)); });

} // namespace

void PageBridge::dialogShown(const std::string& kind, const std::string& text) {
    pageDialogShown(kind.c_str(), text.c_str());
}

std::string PageBridge::locale() {
    char* text = pageLocale();
    // The copy has to be made before the free. A null pointer becomes an empty string, and free
    // accepts null.
    std::string locale = text ? text : "";
    free(text);
    return locale;
}

int PageBridge::startLevel() {
    return pageStartLevel();
}

void PageBridge::sceneShown(const std::string& name) {
    pageSceneShown(name.c_str());
}

void PageBridge::openTab(const std::string& url) {
    pageOpenTab(url.c_str());
}

void PageBridge::sharePicture(const std::string& path) {
    pageShare(path.c_str());
}

void PageBridge::showMessage(const std::string& title, const std::string& text) {
    pageShowMessage(title.c_str(), text.c_str());
}

void PageBridge::persist() {
    pagePersist();
}

int PageBridge::screenAngle() {
    return pageScreenAngle();
}

std::string PageBridge::otherGames() {
    char* text = pageOtherGames();
    std::string copy = text ? text : "";
    free(text);
    return copy;
}
