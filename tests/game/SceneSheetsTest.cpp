// The pictures of the screen a button leads to are decoded from the moment it is pressed, and that screen
// draws the very pictures decoded then; with a core to spare, the start screen decodes them on a guess.
#include "SceneSheets.h"

#include "GameFixture.h"
#include "LevelSelectorScene.h"
#include "engine/platform/UsableCores.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class SceneSheetsTest : public GameFixture {
protected:
    static constexpr engine::Point PauseListButton{670, 320};
    static constexpr engine::Point Information{1175, 50};

    static bool isAhead(const std::string& file) {
        engine::Texture* newest = engine::TextureCache::shared().ahead();
        return newest && newest->path().size() >= file.size() &&
               newest->path().compare(newest->path().size() - file.size(), file.size(), file) == 0;
    }
};

TEST_F(SceneSheetsTest, PressingThePauseMenusListButtonDecodesTheListsPicturesWhichTheListThenDraws) {
    launch(1);
    driver->backKey();
    driver->frames(30);
    ASSERT_FALSE(isAhead("level_image.png"));
    driver->press(PauseListButton);
    ASSERT_TRUE(isAhead("level_image.png"));
    engine::RefPtr<engine::Texture> decoded(engine::TextureCache::shared().ahead());
    driver->frames(2);
    driver->release(PauseListButton);
    driver->frames(1);
    ASSERT_NE(running<LevelSelectorScene>(), nullptr);
    EXPECT_EQ(engine::TextureCache::shared().get("level_image.png"), decoded.get());
    EXPECT_FALSE(engine::TextureCache::shared().isAhead(decoded.get()));
}

TEST_F(SceneSheetsTest, WithACoreToSpareTheStartScreenDecodesWhereItsButtonsLeadOneAtATimeWhileItShows) {
    if (engine::UsableCores::count() < 2) {
        GTEST_SKIP() << "one core: nothing is decoded on a guess";
    }
    launch();
    // A frame of each sheet: the list's background, a level tile's lock, the information screen's picture.
    auto aheadOf = [](const char* frame) {
        engine::SpriteFrame* shown = engine::FrameCache::shared().frame(frame);
        return shown && engine::TextureCache::shared().isAhead(shown->texture());
    };
    EXPECT_FALSE(aheadOf("list-bg.png")) << "the launch frame decodes only its own pictures";
    driver->frames(1);
    EXPECT_TRUE(aheadOf("list-bg.png"));
    EXPECT_FALSE(aheadOf("information-bg.png")) << "one worker at a time";
    // The screen goes on being drawn while the workers decode.
    for (int frame = 0; frame < 5000 && !aheadOf("information-bg.png"); ++frame) {
        driver->frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const char* frame : {"list-bg.png", "lock-level.png", "information-bg.png"}) {
        EXPECT_TRUE(aheadOf(frame)) << frame;
    }
    // Guesses get no copy between frames; a press on the button makes its screen's picture the next one's.
    EXPECT_EQ(engine::TextureCache::shared().ahead(), nullptr);
    driver->press(Information);
    EXPECT_TRUE(isAhead("aboutscene.png"));
}

} // namespace
