/*
 * Builds a scene from engine parts alone: a coloured background at the bottom, then a looping
 * sprite animation, a label and a menu with one button, stacked by the order number given to
 * addChild. Positions are fractions of the visible size, so the layout follows the surface. The
 * caller gets the scene and has to start it.
 */
#include "demo/DemoScene.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Forever.h"
#include "engine/actions/RotateBy.h"
#include "engine/app/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/FrameCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

using namespace engine;

Scene* DemoScene::create() {
    // Must come before the sprite and the animation below, which look up their frames by name in
    // the shared cache.
    FrameCache::shared().addSheet(Sheet);
    Size win = Director::get()->visibleSize();
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create({40, 120, 160, 255}), 0);

    Sprite* dancer = Sprite::fromFrame("win-1.png");
    dancer->setPosition(win.width / 4, win.height / 2);
    Animation* dance = Animation::create(0.08f, 1);
    for (const char* frame : {"win-2.png", "win-3.png", "win-4.png", "win-5.png", "win-6.png", "win-7.png"}) {
        dance->addFrame(FrameCache::shared().frame(frame), 1);
    }
    dancer->run(Forever::create(Animate::create(dance)));
    scene->addChild(dancer, 1);

    Label* greeting = Label::create("你好，Wobblix！", "fzktjt.ttf", 64);
    greeting->setColor({255, 240, 200});
    greeting->setPosition(win.width * 0.65f, win.height * 0.7f);
    scene->addChild(greeting, 2);

    Menu* menu = Menu::create();
    auto* spin = ImageItem::create("play-1.png", "play-2.png",
                                   [](Node* sender) { sender->run(RotateBy::create(0.5f, 360)); });
    spin->setPosition(win.width * 0.65f, win.height * 0.3f);
    menu->addChild(spin);
    scene->addChild(menu, 3);
    return scene;
}
