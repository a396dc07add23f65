#pragma once

#include "GameScene.h"

// Level 20: type the time and press ok. The clock on the screen races and the sun turns into a moon, but
// the time that counts is the phone's own clock, as HHMM.
class GameSceneNowTime : public GameScene {
public:
    // Tags on the level layer: the digit places are 0 to 3, left to right.
    static constexpr int HourHandTag = 100;
    static constexpr int MinuteHandTag = 101;
    static constexpr int FlashTag = 102;
    // Tags of the menu items: the digit keys 1 to 9 and 0 are 0 to 9.
    static constexpr int ClearKey = 10;
    static constexpr int OkKey = 11;
    static constexpr int SunItem = 12;
    static constexpr int ClockItem = 13;
    static constexpr int PlaceCount = 4;

    static GameSceneNowTime* create();
    bool init() override;
    bool initScene() override;
    // Down on the left: the sun, the clock and the keypad the hints name fill the rest.
    engine::Point messagePlace() const override;

    void setTimeLabel(int value, int place);
    void judgeTime();
    void actionTime();
    void actionWord();
    void removeLayerColor();
    virtual void gameOverAnimation();
    virtual void gameWinAnimation();
    virtual void callSunSwitchMoon(engine::Node* sender);
    virtual void callNumberKeyboard(engine::Node* sender);

    int getDigitCount() const { return digitCount; }
    bool getIsFinished() const { return isFinished; }

private:
    void addDigitPlaces();
    void addKeypad();
    void addFirstCaption();
    void addHands();
    void typeDigit(int digit);
    bool judgeDigit(int digit);
    void clearEntry();
    void toggleClock();
    int placeValue(int place);

    int digitCount = 0;
    bool isFinished = false;
    bool isFirstDigitTwo = false;
};
