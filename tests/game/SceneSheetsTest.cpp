// The pictures of the screen a button leads to are decoded from the moment it is pressed, and that screen
// draws the very pictures decoded then.
#include "SceneSheets.h"

#include "GameFixture.h"
#include "LevelSelectorScene.h"
#include "engine/platform/UsableCores.h"
#include "engine/render/FrameCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

class SceneSheetsTest : public GameFixture {
protected:
    static constexpr engine::Point PauseListButton{670, 320};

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

TEST_F(SceneSheetsTest, WithACoreToSpareTheStartScreenDecodesWhereItsButtonsLeadWhileItShows) {
    if (engine::UsableCores::count() < 2) {
        GTEST_SKIP() << "one core: nothing is decoded on a guess";
    }
    launch();
    driver->frames(1);
    // A frame of each sheet: the list's background, a level tile's lock, the information screen's picture.
    for (const char* frame : {"list-bg.png", "lock-level.png", "information-bg.png"}) {
        engine::SpriteFrame* shown = engine::FrameCache::shared().frame(frame);
        ASSERT_NE(shown, nullptr) << frame;
        EXPECT_TRUE(engine::TextureCache::shared().isAhead(shown->texture())) << frame;
    }
}

} // namespace
