/*
 * Acts on the messages the game sends to its host. After logging a message, send() reads its group
 * and func, and the first branch that fits handles it; a message that fits none is only logged.
 * Offer-wall and share answers are queued on the director as tasks, so the game is not called back
 * from inside its own send.
 */
#include "desktop/DesktopHost.h"

#include "HostCalls.h"
#include "WalkthroughRequest.h"
#include "common/HostMessage.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

void DesktopHost::openInBrowser(const std::string& url) {
    if (!HostMessage::isWebAddress(url)) {
        engine::Log::warning("not opening a non-web address: " + url);
        return;
    }
    // One argument vector, no shell: the address cannot become a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // The child gets this process's environment, which xdg-open needs to find the user's desktop
    // session and browser.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::warning("cannot start xdg-open for " + url);
    }
}

void DesktopHost::send(const std::string& message) {
    engine::Log::info("host message: " + message);
    std::string group = HostMessage::stringField(message, "group");
    std::string func = HostMessage::stringField(message, "func");
    if (group == "about" && func == "forward") {
        openInBrowser(HostMessage::stringField(message, "url"));
    } else if (group == "ad" && func == "checkAdWallScore" && offerWallPoints_) {
        // Copied so that the queued task carries the number itself and does not depend on this
        // host.
        int points = *offerWallPoints_;
        engine::Director::get()->queueTask([points] { HostCalls::domoUpdateScore(points); });
    } else if (WalkthroughRequest::answerWithReplay(message)) {
        // A desktop has no walkthrough page: the game shows the solution itself.
    } else if (group == "share" && shareSucceeds_) {
        engine::Director::get()->queueTask([] { HostCalls::shareSuccess(0); });
    }
}
