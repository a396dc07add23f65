#pragma once

#include <random>
#include <string>
#include <vector>

// Writes a random player's script for the headless runner: taps and swipes anywhere (a little off the
// screen too), long presses, the back and menu keys, trips to the background, tilts, host calls with
// absurd values and damaged text, lines that are no command, scene dumps and restarts.
class Monkey {
public:
    explicit Monkey(unsigned seed) : random_(seed) {}

    // One round's script, about `frames` frames of play long, ending in "quit".
    std::string script(long frames);
    // A level to start a round on: -1 for the start screen, else 1 to 25 (25: all levels passed).
    int startLevel();

private:
    // The next few lines and the frames they take, roughly.
    long step(std::vector<std::string>& lines);
    long touches(std::vector<std::string>& lines);
    long trip(std::vector<std::string>& lines);
    std::string hostCall();
    std::string damagedText(std::size_t most);
    std::string point();
    std::string seconds(double most);
    int uniform(int low, int high);
    bool chance(double p);

    std::mt19937 random_;
};
