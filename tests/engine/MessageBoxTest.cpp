/*
 * Tests two message boxes behind one interface: one keeps its messages and tells an observer, the
 * other writes to the log when there is no display. For the second, the display variables are
 * removed and the log is captured before the message is shown, and the variables come back when
 * the test ends.
 */
#include "PlatformLogRecorder.h"
#include "engine/platform/RecordedMessageBox.h"
#include "engine/platform/SdlMessageBox.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using engine::MessageBox;
using engine::RecordedMessageBox;
using engine::SdlMessageBox;
using platformtest::PlatformLogRecorder;

namespace {

// Hides the display for one test so no real window can pop up and wait for a click.
class NoDisplay {
public:
    NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            if (const char* value = std::getenv(names_[i])) {
                // Copied into a string because the pointer from getenv may not survive the change
                // to the environment that follows.
                saved_[i] = value;
            }
            ::unsetenv(names_[i]);
        }
    }
    ~NoDisplay() {
        for (int i = 0; i < 2; ++i) {
            // A variable that was not set stays unset, while one that was set to an empty text
            // gets that back.
            if (saved_[i]) {
                ::setenv(names_[i], saved_[i]->c_str(), 1);
            }
        }
    }

private:
    const char* names_[2] = {"DISPLAY", "WAYLAND_DISPLAY"};
    std::optional<std::string> saved_[2];
};

} // namespace

TEST(RecordedMessageBox, KeepsEveryMessageInOrderAndTellsTheObserver) {
    RecordedMessageBox recorded;
    std::vector<RecordedMessageBox::Message> observed;
    recorded.setObserver([&](const RecordedMessageBox::Message& m) { observed.push_back(m); });

    MessageBox& box = recorded;
    box.show("提示", "金币不足！");
    box.show("Error", "");

    std::vector<RecordedMessageBox::Message> expected = {{"提示", "金币不足！"}, {"Error", ""}};
    EXPECT_EQ(recorded.messages(), expected);
    EXPECT_EQ(observed, expected);
}

TEST(RecordedMessageBox, ObserverMayShowAnotherMessage) {
    RecordedMessageBox recorded;
    std::vector<std::string> observedTitles;
    recorded.setObserver([&](const RecordedMessageBox::Message& m) {
        observedTitles.push_back(m.title);
        // Only the outer message starts the loop. The nested ones call this observer again but
        // have another title, so the recursion stops after one level.
        if (m.title == "first") {
            for (int i = 0; i < 20; ++i) { // enough to make the vector move
                recorded.show("nested", std::to_string(i));
            }
        }
    });
    recorded.show("first", "text");
    // One outer message and twenty nested ones. The outer one comes first, so it was stored before
    // the observer was called.
    ASSERT_EQ(recorded.messages().size(), 21u);
    EXPECT_EQ(observedTitles.front(), "first");
    EXPECT_EQ(recorded.messages().front().title, "first");
}

TEST(SdlMessageBox, WithoutADisplayTheMessageGoesToTheLog) {
    NoDisplay noDisplay;
    PlatformLogRecorder log;
    std::unique_ptr<MessageBox> box = std::make_unique<SdlMessageBox>();
    box->show("出错了", "找不到文件 level1.png");
    ASSERT_EQ(log.problems().size(), 1u);
    EXPECT_NE(log.problems()[0].find("出错了"), std::string::npos);
    EXPECT_NE(log.problems()[0].find("找不到文件 level1.png"), std::string::npos);
}
