#include "web/WebHost.h"

#include "HostCalls.h"
#include "WalkthroughRequest.h"
#include "common/HostMessage.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "web/PageBridge.h"

#include <emscripten.h>

void WebHost::send(const std::string& message) {
    engine::Log::info("host message: " + message);
    std::string group = HostMessage::stringField(message, "group");
    std::string func = HostMessage::stringField(message, "func");
    if (group == "about" && func == "forward") {
        std::string url = HostMessage::stringField(message, "url");
        if (HostMessage::isWebAddress(url)) {
            PageBridge::openTab(url);
        } else {
            engine::Log::warning("not opening a non-web address: " + url);
        }
    } else if (WalkthroughRequest::answerWithReplay(message)) {
        // As on the desktop: the page has no walkthrough of its own, the game shows the solution.
    } else if (group == "share") {
        PageBridge::sharePicture(writableDir_ + "/share.png");
    }
}

// Called by the page once the browser's share sheet reports the share as done.
extern "C" EMSCRIPTEN_KEEPALIVE void wobblix_share_done() {
    engine::Director::get()->queueTask([] { HostCalls::shareSuccess(0); });
}
