#include "desktop/DesktopHost.h"

#include "HostCalls.h"
#include "WalkthroughRequest.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

std::string DesktopHost::stringField(const std::string& message, const std::string& name) {
    std::string key = "\"" + name + "\":\"";
    auto at = message.find(key);
    if (at == std::string::npos) {
        return "";
    }
    std::string value;
    for (std::size_t i = at + key.size(); i < message.size(); ++i) {
        char c = message[i];
        if (c == '"') {
            break;
        }
        if (c == '\\' && i + 1 < message.size()) {
            char escaped = message[++i];
            value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            continue;
        }
        value += c;
    }
    return value;
}

bool DesktopHost::isWebAddress(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           url.find_first_of(" \n\r\t") == std::string::npos;
}

void DesktopHost::openInBrowser(const std::string& url) {
    if (!isWebAddress(url)) {
        engine::Log::warning("not opening a non-web address: " + url);
        return;
    }
    // One argument vector, no shell: the address cannot become a command.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::warning("cannot start xdg-open for " + url);
    }
}

void DesktopHost::send(const std::string& message) {
    engine::Log::info("host message: " + message);
    std::string group = stringField(message, "group");
    std::string func = stringField(message, "func");
    if (group == "about" && func == "forward") {
        openInBrowser(stringField(message, "url"));
    } else if (group == "ad" && func == "checkAdWallScore" && offerWallPoints_) {
        int points = *offerWallPoints_;
        engine::Director::get()->queueTask([points] { HostCalls::domoUpdateScore(points); });
    } else if (WalkthroughRequest::answerWithReplay(message)) {
        // A desktop has no walkthrough page: the game shows the solution itself.
    } else if (group == "share" && shareSucceeds_) {
        engine::Director::get()->queueTask([] { HostCalls::shareSuccess(0); });
    }
}
