#include "common/CommandLine.h"

#include "engine/platform/WallClock.h"

#include <charconv>

namespace {

template <class Number> bool parseNumber(const std::string& text, Number& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSurface(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 8192 && height <= 8192;
}

} // namespace

std::string CommandLine::usage() {
    return "usage: wobblix [--headless] [--script FILE|-] [--data DIR] [--surface WxH] [--seed N]\n"
           "               [--clock YYYY-MM-DDTHH:MM:SS] [--level N] [--resources DIR]\n"
           "               [--offer-wall N] [--more-versions TEXT] [--share-succeeds] [--demo]\n";
}

bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (option == "--headless") {
            headless = true;
        } else if (option == "--share-succeeds") {
            shareSucceeds = true;
        } else if (option == "--demo") {
            demo = true;
        } else if (option == "--script") {
            if (!value(script))
                return false;
        } else if (option == "--data") {
            if (!value(dataDir))
                return false;
        } else if (option == "--resources") {
            if (!value(resourceDir))
                return false;
        } else if (option == "--surface") {
            if (!value(text) || !parseSurface(text, surfaceWidth, surfaceHeight)) {
                error = "--surface wants WxH, for example 1340x640";
                return false;
            }
        } else if (option == "--seed") {
            long number = 0;
            if (!value(text) || !parseNumber(text, number)) {
                error = "--seed wants a whole number";
                return false;
            }
            seed = number;
        } else if (option == "--clock") {
            if (!value(text) || !(clock = engine::WallClock::parseIso(text))) {
                error = "--clock wants YYYY-MM-DDTHH:MM:SS";
                return false;
            }
        } else if (option == "--level") {
            if (!value(text) || !parseNumber(text, level)) {
                error = "--level wants a whole number";
                return false;
            }
        } else if (option == "--offer-wall") {
            int points = 0;
            if (!value(text) || !parseNumber(text, points)) {
                error = "--offer-wall wants a whole number";
                return false;
            }
            offerWall = points;
        } else if (option == "--more-versions") {
            if (!value(text))
                return false;
            moreVersions = text;
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}
