#pragma once

#include <set>
#include <string>
#include <vector>

// The promises a random player must never break, read from the runner's event lines: each line is JSON,
// the stored coins never go below zero and the furthest level reached never goes back.
class SoakChecks {
public:
    // Reads one round's events; the broken promises are added to faults().
    void readEvents(const std::string& events);
    // The values the store holds after a round, as the next start will find them.
    void readStore(int coins, int lastLevel);

    const std::vector<std::string>& faults() const { return faults_; }
    long frames() const { return frames_; }
    long lines() const { return lines_; }
    std::size_t screensSeen() const { return screens_.size(); }

private:
    void readLine(const std::string& line);
    void checkCoins(long coins, const std::string& where);
    void checkLastLevel(long level, const std::string& where);
    void fault(const std::string& what);

    std::vector<std::string> faults_;
    long furthestLevel_ = 1;
    long frames_ = 0;
    long lines_ = 0;
    std::set<std::string> screens_;
};
