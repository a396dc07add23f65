#include "GameFixture.h"
#include "JniUtil.h"
#include "desktop/DesktopHost.h"
#include "engine/platform/RecordedMessageBox.h"

#include <gtest/gtest.h>

namespace {

class DesktopWalkthroughTest : public GameFixture {
protected:
    void TearDown() override {
        JniUtil::setChannel(host.get());
        GameFixture::TearDown();
    }
    DesktopHost desktop{std::nullopt, false};
};

} // namespace

// The walkthrough book shows every hint of the running level, also one already bought, under its title.
TEST_F(DesktopWalkthroughTest, TheBookShowsTheLevelsHintsInAMessageBox) {
    launch(4);
    JniUtil::setChannel(&desktop);
    engine::RecordedMessageBox& box = driver->messageBox();
    box.clear();
    driver->tap({315, 590}); // buys the first hint
    driver->tap({65, 65});
    driver->frames(1);
    ASSERT_EQ(box.messages().size(), 1u);
    EXPECT_EQ(box.messages()[0].title, "攻略");
    EXPECT_EQ(box.messages()[0].text,
              std::string("叫你点的地方不要点") + "\n\n" + "找到屏幕上的Menu，\n点击即可过关!");
}
