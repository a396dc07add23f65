/*
 * Takes up to four typed digits and, on ok, compares them with the device's local time. Every menu
 * item but the sun reports to callNumberKeyboard, which uses the item's tag to type, clear, judge
 * or toggle the clock. The digit labels themselves hold the entry: typeDigit writes their text,
 * digitCount says which place is next, and judgeTime reads the text back. The first win or loss
 * sets isFinished, after which keys do nothing and no second ending can start.
 */
#include "levels/GameSceneNowTime.h"

#include "Utils.h"
#include "VoiceUtil.h"
#include "engine/actions/Blink.h"
#include "engine/actions/Call.h"
#include "engine/actions/CallWithNode.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/Forever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/WallClock.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include <cstdlib>
#include <ctime>
#include <string>

using engine::Point;

namespace {
constexpr const char* KeySound = "now_time_button.mp3";
constexpr const char* DigitFont = "Arial";
constexpr float DigitFontSize = 40;
constexpr float PlaceX[GameSceneNowTime::PlaceCount] = {63, 138, 219, 291};
// The index becomes the key's tag, so the order is fixed by callNumberKeyboard: "1" is 0, "0" is
// 9, and "C" and "ok" must match ClearKey and OkKey.
constexpr const char* KeyTexts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "C", "ok"};
// Shared by both hands and the invisible button, which must stay on the same spot of the clock
// face.
const Point ClockCentre(-225.5f, 138.5f);
} // namespace

GameSceneNowTime* GameSceneNowTime::create() {
    return engine::makeAutoreleased<GameSceneNowTime>();
}

bool GameSceneNowTime::init() {
    if (!initWithTextureName("now_time")) {
        return false;
    }
    setLevelTag(20);
    setIsTouchAvailable(true);
    digitCount = 0;
    isFinished = false;
    isFirstDigitTwo = false;
    return true;
}

engine::Point GameSceneNowTime::messagePlace() const {
    return middle() + engine::Point(-380, -105);
}

bool GameSceneNowTime::initScene() {
    startMusic("now_time_shijian.mp3", 0.5f);
    getMessages().push_back("点击时钟会停下的,\n点击太阳会变化的哦!");
    getMessages().push_back("游戏的东西都是骗\n人的;");
    getMessages().push_back("时间就是你手机的\n时间啦!");
    addActor("background_16.png", middle());
    addDigitPlaces();
    addKeypad();
    addFirstCaption();
    addHands();
    // Needs addHands to have run, since it looks both hands up by tag and uses them without a
    // check.
    actionTime();
    return true;
}

void GameSceneNowTime::addDigitPlaces() {
    for (int i = 0; i < PlaceCount; ++i) {
        engine::Label* place = engine::Label::create("-", DigitFont, DigitFontSize);
        place->setPosition(middle() + Point(PlaceX[i], -2));
        // The tag is the place index, by which setTimeLabel, placeValue and clearEntry find the
        // label again.
        addChild(place, 0, i);
    }
}

void GameSceneNowTime::addKeypad() {
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, items can be placed in the level's own coordinates.
    menu->setPosition(0, 0);
    auto keyboard = [this](engine::Node* sender) { callNumberKeyboard(sender); };
    for (int k = 0; k <= OkKey; ++k) {
        engine::Label* text =
            engine::Label::create(KeyTexts[k], DigitFont, DigitFontSize, engine::Size(60, 50),
                                  engine::HAlign::Center, engine::VAlign::Center);
        engine::TextItem* key = engine::TextItem::create(text, keyboard);
        key->setTag(k);
        // Four keys to a row. Key "7" has k = 6, so column 2 and row 1: 89 + 120 = 209 across and
        // -91 - 51 = -142 down from the middle.
        key->setPosition(middle() + Point(89 + 60 * (k % 4), -91 - 51 * (k / 4)));
        menu->addChild(key);
    }
    // The toggle swaps its own picture; its callback adds a sound and has no bearing on the time
    // that is judged.
    engine::ToggleItem* sun =
        engine::ToggleItem::create([this](engine::Node* sender) { callSunSwitchMoon(sender); },
                                   {engine::ImageItem::create("sun.png", "sun.png", nullptr),
                                    engine::ImageItem::create("moon.png", "moon.png", nullptr)});
    sun->setTag(SunItem);
    sun->setPosition(middle() + Point(320, 180));
    sun->setScale(0.7f);
    menu->addChild(sun);
    // An invisible button over the clock face.
    engine::Label* blank = engine::Label::create(" ", DigitFont, DigitFontSize, engine::Size(130, 130),
                                                 engine::HAlign::Center, engine::VAlign::Center);
    // Uses the same callback as the keys; the tag ClockItem lies beyond the key tags and so leads
    // to toggleClock.
    engine::TextItem* clock = engine::TextItem::create(blank, keyboard);
    clock->setTag(ClockItem);
    clock->setPosition(middle() + ClockCentre);
    menu->addChild(clock);
    addChild(menu);
}

void GameSceneNowTime::addFirstCaption() {
    engine::Sprite* caption = addActor("word_01.png", middle() + Point(-102, -16));
    // Starts transparent so that the caption does not show at full strength before the fade. The
    // second caption is created when this fade ends.
    caption->setOpacity(0);
    caption->run(engine::Sequence::create(engine::FadeIn::create(1.5f),
                                          engine::Call::create([this] { actionWord(); })));
}

void GameSceneNowTime::actionWord() {
    engine::Sprite* caption = addActor("word_02.png", middle() + Point(-273, 16));
    caption->setOpacity(0);
    caption->run(engine::FadeIn::create(1.5f));
}

void GameSceneNowTime::addHands() {
    engine::Sprite* hour = engine::Sprite::fromFrame("hour_hand.png");
    hour->setPosition(middle() + ClockCentre);
    // Rotation turns about the anchor, so each hand needs the corner that sits at the clock's
    // centre: bottom left for this one, top left for the minute hand.
    hour->setAnchorPoint(Point(0, 0));
    addChild(hour, 1, HourHandTag);
    engine::Sprite* minute = engine::Sprite::fromFrame("minute_hand.png");
    minute->setPosition(middle() + ClockCentre);
    minute->setAnchorPoint(Point(0, 1));
    addChild(minute, 1, MinuteHandTag);
}

void GameSceneNowTime::actionTime() {
    // Also serves as the restart after toggleClock, which paused the music; at the first call this
    // line has nothing to undo.
    VoiceUtil::resumeBackgroundMusic();
    engine::Node* hour = childWithTag(HourHandTag);
    engine::Node* minute = childWithTag(MinuteHandTag);
    // Without these stops a second call would add another rotation to the running one and the
    // hands would turn faster.
    hour->stopAllActions();
    minute->stopAllActions();
    // One turn takes 60 seconds here and 10 for the minute hand. Neither hand is set from the real
    // time.
    hour->run(engine::Forever::create(engine::RotateBy::create(60, 360)));
    minute->run(engine::Forever::create(engine::RotateBy::create(10, 360)));
}

void GameSceneNowTime::callSunSwitchMoon(engine::Node*) {
    if (!isFinished) {
        VoiceUtil::playEffect("now_time_sunbianmoon.mp3", false);
    }
}

void GameSceneNowTime::callNumberKeyboard(engine::Node* sender) {
    if (isFinished) {
        return;
    }
    int tag = sender->getTag();
    engine::Log::info(engine::Log::format("key %d", tag));
    if (tag >= 0 && tag <= 9) {
        VoiceUtil::playEffect(KeySound, false);
        // Tags 0 to 8 are the keys 1 to 9, so tag 4 types 5; tag 9 is the key 0.
        typeDigit(tag == 9 ? 0 : tag + 1);
    } else if (tag == ClearKey) {
        VoiceUtil::playEffect(KeySound, false);
        clearEntry();
    } else if (tag == OkKey) {
        VoiceUtil::playEffect(KeySound, false);
        judgeTime();
    } else if (tag == ClockItem) {
        toggleClock();
    }
}

void GameSceneNowTime::typeDigit(int digit) {
    // With all places filled further digits are dropped, though the key still sounds, until C
    // empties the entry.
    if (digitCount >= PlaceCount) {
        return;
    }
    setTimeLabel(digit, digitCount);
    // Must come before digitCount goes up, as judgeDigit takes the place from it. A rejected digit
    // ends the level at once, without waiting for ok: a first digit of 3 does so.
    if (judgeDigit(digit)) {
        gameOverAnimation();
    }
    ++digitCount;
}

// Whether no time of day has this digit in this place (hours run to 23, minutes to 59); a first 2 limits
// the second digit.
bool GameSceneNowTime::judgeDigit(int digit) {
    switch (digitCount) {
    case 0:
        if (digit == 2) {
            // Remembered for the next digit, whose limit depends on it.
            isFirstDigitTwo = true;
        }
        return digit >= 3;
    case 1:
        return isFirstDigitTwo && digit >= 5;
    case 2:
        return digit >= 6;
    default:
        // The last place takes any digit from 0 to 9.
        return false;
    }
}

void GameSceneNowTime::setTimeLabel(int value, int place) {
    // The cast gives null for a missing node or one that is no label, and the call then changes
    // nothing.
    auto* label = dynamic_cast<engine::Label*>(childWithTag(place));
    if (label) {
        label->setString(std::to_string(value));
    }
}

void GameSceneNowTime::clearEntry() {
    for (int i = 0; i < PlaceCount; ++i) {
        if (auto* label = dynamic_cast<engine::Label*>(childWithTag(i))) {
            label->setString("-");
        }
    }
    digitCount = 0;
    // Without this, typing 2, C, 1, 5 would still treat the 5 as following a 2 and lose the level.
    isFirstDigitTwo = false;
}

void GameSceneNowTime::toggleClock() {
    engine::Node* hour = childWithTag(HourHandTag);
    // The hour hand stands for the whole clock, because both hands are started and stopped
    // together.
    if (hour->runningActionCount() == 0) {
        actionTime();
        return;
    }
    // The restart four seconds later is timed on digit place 0, not on a hand: a delay running on
    // the hour hand would make the stopped clock count as running.
    VoiceUtil::pauseBackgroundMusic();
    hour->stopAllActions();
    childWithTag(MinuteHandTag)->stopAllActions();
    // Once the level is decided the clock stays as it is and the music stays paused.
    childWithTag(0)->run(engine::Sequence::create(engine::Delay::create(4), engine::Call::create([this] {
                                                      if (!isFinished) {
                                                          actionTime();
                                                      }
                                                  })));
}

// The leading number of the place's text; an untouched "-" counts as 0.
int GameSceneNowTime::placeValue(int place) {
    auto* label = dynamic_cast<engine::Label*>(childWithTag(place));
    return label ? std::atoi(label->getString().c_str()) : 0;
}

void GameSceneNowTime::judgeTime() {
    // Read when ok is pressed, so an entry of 1259 loses if the minute has meanwhile turned to
    // 1300.
    std::tm local = engine::Director::get()->clock().localTime();
    char now[8] = {};
    // Both fields are 24-hour style and padded with zeros, so five past nine becomes "0905": one
    // character for each place, plus the terminator.
    std::strftime(now, sizeof now, "%H%M", &local);
    engine::Log::info(
        engine::Log::format("%d--%d--%d--%d", placeValue(0), placeValue(1), placeValue(2), placeValue(3)));
    for (int i = 0; i < PlaceCount; ++i) {
        // Subtracting '0' turns the character into its digit. Since an untouched place reads as 0,
        // at 09:00 typing 0 and 9 is enough. The first difference ends the level.
        if (placeValue(i) != now[i] - '0') {
            gameOverAnimation();
            return;
        }
        engine::Log::info("相等，继续判断下一个字符");
    }
    gameWinAnimation();
}

void GameSceneNowTime::gameWinAnimation() {
    if (isFinished) {
        return;
    }
    // Set at once although the win comes 0.8 seconds later, so that a key pressed during the delay
    // cannot start another ending.
    isFinished = true;
    setIsTouchAvailable(false);
    VoiceUtil::pauseBackgroundMusic();
    VoiceUtil::playEffect("now_time_win.mp3", false);
    run(engine::Sequence::create(engine::Delay::create(0.8f),
                                 engine::CallWithNode::create([this](engine::Node* node) {
                                     gameWin(node, "竟然过!\n这关不Wobblix啊!");
                                 })));
}

void GameSceneNowTime::gameOverAnimation() {
    if (isFinished) {
        return;
    }
    isFinished = true;
    setIsTouchAvailable(false);
    VoiceUtil::pauseBackgroundMusic();
    VoiceUtil::playEffect("now_time_zadang.mp3", false);
    engine::Sprite* blast = engine::Sprite::fromFrame("blow_up_01.png");
    blast->setPosition(middle() + Point(200, -113));
    addChild(blast);
    // The flash is removed and the hands stop when the explosion frames end, just before gameOver
    // is called.
    blast->run(engine::Sequence::create(
        Utils::createFramesAnimate(0.25f, 0.25f, 4,
                                   {"blow_up_02.png", "blow_up_03.png", "blow_up_04.png", "blow_up_01.png"}),
        engine::Call::create([this] { removeLayerColor(); }),
        engine::CallWithNode::create(
            [this](engine::Node* node) { gameOver(node, "泡妞都把时间给\n输错了!郁闷!。"); })));
    engine::ColorLayer* flash = engine::ColorLayer::create(engine::Color4{222, 222, 222, 250});
    flash->setPosition(0, 0);
    // Layer 2 puts the nearly opaque flash above the hands, which are on 1. The tag lets
    // removeLayerColor find it later.
    addChild(flash, 2, FlashTag);
    flash->run(engine::Blink::create(1, 5));
}

void GameSceneNowTime::removeLayerColor() {
    removeChildByTag(FlashTag);
    childWithTag(HourHandTag)->stopAllActions();
    childWithTag(MinuteHandTag)->stopAllActions();
}
