#pragma once

#include <cstdio>
#include <functional>
#include <string>

// Writes the runner's events, one JSON object a line, each stamped with the run's time.
class EventLog {
public:
    EventLog(std::FILE* out, std::function<double()> now) : out_(out), now_(std::move(now)) {}

    // fields: the members after "t" and "ev", already JSON ("\"class\":\"MainScene\"") or empty.
    void write(const std::string& event, const std::string& fields = "");
    void flush();
    // While set, every event carries "replay":true: it happened in a solution shown, not in play.
    void setReplay(bool replay) { replay_ = replay; }
    // The line write() puts out at time t, without its newline.
    static std::string line(double t, const std::string& event, const std::string& fields = "");

    static std::string str(const std::string& name, const std::string& value);
    static std::string num(const std::string& name, double value);
    static std::string flag(const std::string& name, bool value);
    static std::string time(double seconds);

private:
    std::FILE* out_;
    std::function<double()> now_;
    bool replay_ = false;
};
