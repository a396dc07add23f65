#include "headless/RecordingHost.h"

#include "WalkthroughRequest.h"
#include "engine/base/Log.h"

void RecordingHost::send(const std::string& message) {
    engine::Log::info("jni->recording host/callJni:此函数存在");
    messages_.push_back(message);
    if (onMessage_) {
        onMessage_(message);
    }
    engine::Log::info("jni-java函数执行完毕");
    // Like the desktop, the runner has no walkthrough page: the book plays the solution.
    WalkthroughRequest::answerWithReplay(message);
}
