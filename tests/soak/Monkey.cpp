/*
 * Writes a script one random action at a time: step picks an action, appends its lines and returns
 * a rough cost in frames, and script adds up the costs until the budget is spent. All draws come
 * from the one generator seeded in the constructor, so in one build the same seed and the same
 * order of calls give the same scripts. A draw that is added, removed or moved changes everything
 * after it.
 */
#include "Monkey.h"

#include <climits>
#include <cstdio>

namespace {

constexpr int ScreenWidth = 1340;
constexpr int ScreenHeight = 640;
constexpr int FramesPerSecond = 60;

std::string join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

} // namespace

// Both ends are included.
int Monkey::uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
}

bool Monkey::chance(double p) {
    return std::bernoulli_distribution(p)(random_);
}

// x runs from -20 to 1360 and y from -20 to 660, so some points miss the screen.
std::string Monkey::point() {
    return std::to_string(uniform(-20, ScreenWidth + 20)) + " " +
           std::to_string(uniform(-20, ScreenHeight + 20));
}

std::string Monkey::seconds(double most) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::uniform_real_distribution<double>(0, most)(random_));
    return text;
}

int Monkey::startLevel() {
    // Both 0 and 26 become -1, so the start screen comes up twice as often as any one level: 2 in
    // 27 against 1 in 27.
    int level = uniform(0, 26);
    return level == 0 || level == 26 ? -1 : level;
}

std::string Monkey::script(long frames) {
    std::vector<std::string> lines;
    // Some actions cost 0 and just add lines; the others bring the loop to its end. The last
    // action may overshoot the budget.
    for (long spent = 0; spent < frames;) {
        spent += step(lines);
    }
    lines.push_back("quit");
    return join(lines);
}

long Monkey::step(std::vector<std::string>& lines) {
    // The limits below are cumulative, so an action's share is the gap to the limit before it: 30
    // in 100 for a tap, 10 for a swipe, 16 for frames, and the remaining 15 for a wait.
    int roll = uniform(0, 99);
    if (roll < 30) {
        lines.push_back("tap " + point());
        return 2;
    }
    if (roll < 40) {
        lines.push_back("swipe " + point() + " " + point() + " " + seconds(0.8));
        // A swipe lasts up to 0.8 seconds, 48 frames, so this is about the average.
        return 25;
    }
    if (roll < 45) {
        return touches(lines);
    }
    if (roll < 50) {
        lines.push_back(chance(0.7) ? "key back" : "key menu");
        return 1;
    }
    if (roll < 57) {
        return trip(lines);
    }
    if (roll < 60) {
        // The minus sign is fixed text, so the second value lies between -2 and 0.
        lines.push_back("accel " + seconds(2) + " -" + seconds(2) + " " + seconds(1));
        return 1;
    }
    if (roll < 65) {
        lines.push_back(hostCall());
        return 0;
    }
    if (roll < 67) {
        lines.push_back(damagedText(40));
        return 0;
    }
    if (roll < 68) {
        lines.push_back("dump");
        return 0;
    }
    if (roll < 69) {
        lines.push_back("restart");
        return 1;
    }
    if (roll < 85) {
        lines.push_back("frames " + std::to_string(uniform(1, 90)));
        return 45;
    }
    std::string wait = seconds(chance(0.2) ? 12 : 2.5);
    lines.push_back("wait " + wait);
    // Uses the rounded text rather than the drawn number, so the cost fits what the script says:
    // "2.500" gives 150 frames.
    return static_cast<long>(std::stod(wait) * FramesPerSecond);
}

// A finger that stays down a while, wanders, and is lifted or cancelled.
long Monkey::touches(std::vector<std::string>& lines) {
    lines.push_back("press " + point());
    int moves = uniform(0, 6);
    for (int i = 0; i < moves; ++i) {
        lines.push_back("move " + point());
        lines.push_back("frames " + std::to_string(uniform(1, 20)));
    }
    lines.push_back((chance(0.9) ? "release " : "cancel ") + point());
    // Each move is followed by 1 to 20 frames, about 11 on average; three moves count as 35.
    return 2 + moves * 11;
}

// The player leaves for a while and, mostly, comes back; the taps in between reach a game in the
// background.
long Monkey::trip(std::vector<std::string>& lines) {
    lines.push_back("background");
    long frames = 0;
    if (chance(0.3)) {
        lines.push_back("tap " + point());
        frames += 2;
    }
    if (chance(0.6)) {
        lines.push_back("wait " + seconds(3));
        frames += 90;
    }
    // One trip in ten writes no "foreground", so the actions after it may still reach a game in
    // the background.
    if (chance(0.9)) {
        lines.push_back("foreground");
    }
    return frames;
}

std::string Monkey::hostCall() {
    static const int values[] = {0, 1, -1, 7, 100, -100, 1000000, INT_MAX, INT_MIN};
    // The upper bound is the last index of values and must change with the table.
    std::string value = std::to_string(values[uniform(0, 8)]);
    switch (uniform(0, 5)) {
    case 0:
        return "host domoUpdateScore " + value;
    case 1:
        return "host shareSuccess " + value;
    case 2:
        return "host setIsHidden " + std::to_string(uniform(0, 1));
    case 3:
        return "host setIsMute4Effect " + std::to_string(uniform(0, 1));
    case 4:
        return "host addMoreVersion " + damagedText(200);
    default:
        return "host addMoreVersion game|http://example.cn/" + std::to_string(uniform(0, 99));
    }
}

// Bytes a host or a careless script might send: any byte but the line end, '|' often.
std::string Monkey::damagedText(std::size_t most) {
    std::string text;
    std::size_t length = static_cast<std::size_t>(uniform(0, static_cast<int>(most)));
    for (std::size_t i = 0; i < length; ++i) {
        // Zero is never drawn, so the text holds no null byte.
        int byte = chance(0.15) ? '|' : uniform(1, 255);
        text += static_cast<char>(byte == '\n' ? ' ' : byte);
    }
    return text;
}
