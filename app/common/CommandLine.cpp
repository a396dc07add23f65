/*
 * Reads the arguments from left to right into the object's fields and stops at the first one it
 * can't accept, leaving a message in error. Options with a value take the following argument
 * through one shared helper, and numbers must fill their whole text. Fields set before a failure
 * keep their new values, so they are meaningful only after parse has returned true. When an option
 * is repeated, the last one counts.
 */
#include "common/CommandLine.h"

#include "engine/base/NumberText.h"
#include "engine/platform/WallClock.h"

#include <charconv>

namespace {

// Succeeds only if the number reaches the end of the text: in 12x the reading stops at the x, so
// the text is refused.
template <class Number> bool parseNumber(const std::string& text, Number& out) {
    auto [end, error] = engine::NumberText::read(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// Splits at the first x, so 1340x640 gives 1340 and 640, while 10x20x30 fails because 20x30 is no
// number. Both sides must lie between 1 and 8192. The width may already have been written when the
// height is refused.
bool parseSurface(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    return parseNumber(text.substr(0, x), width) && parseNumber(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= 8192 && height <= 8192;
}

} // namespace

// The defaults for seed and clock are joined in from the constants, so the help follows them when
// they change. Neighbouring literals merge by themselves; a plus sign is needed only where a
// string object comes between.
std::string CommandLine::usage() {
    return "usage: wobblix [OPTION]...\n"
           "A trick-puzzle game of twenty-four levels. Without options it opens its window.\n"
           "\n"
           "  --level N              start on level N's scene (25: the all-levels-passed screen)\n"
           "  --data DIR             the writable folder (settings store, share.png);\n"
           "                         default $XDG_DATA_HOME/wobblix\n"
           "  --offer-wall N         the host answers every offer-wall check with a total of N points\n"
           "  --more-versions TEXT   the host's list of other games, name|url|name|url...\n"
           "  --share-succeeds       the host reports every share as successful\n"
           "  --language zh|en       the language the game speaks, over the player's choice\n"
           "                         (default: the choice, else the system's; a headless run's: zh)\n"
           "  --seed N|now           every seeding of the random generator uses N; now: the time\n"
           "                         (the game's default; a headless run's is " +
           std::to_string(HeadlessSeed) + ")\n" +
           "  --resources DIR        where the built resources are (default: the installed ones, or\n"
           "                         the build's own folder)\n"
           "  --demo                 show the engine's demo scene\n"
           "  --gpu                  draw with SDL's accelerated renderer (GL) rather than the\n"
           "                         engine's software one\n"
           "  --frames N             end after presenting N frames in the window, writing\n"
           "                         \"frame K presented\" to standard output after each\n"
           "  --headless             play a script without a window, at full speed; with:\n"
           "    --script FILE|-      the script (standard input when - or none)\n"
           "    --surface WxH        the surface in pixels (default 1340x640)\n"
           "    --clock YYYY-MM-DDTHH:MM:SS|now   the local time the game reads at the start\n"
           "                         (default " +
           HeadlessClock + "; now: the machine's clock)\n" + "  -h, --help             show this help\n";
}

// The list must not contain the program's name, since the first element is already read as an
// option. On success error is left untouched.
bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the next argument whatever it looks like: after --data, the word --gpu becomes the
        // folder's name. Moving i on keeps the loop from reading the value as an option. When
        // nothing follows, out is unchanged and error names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (option == "--help" || option == "-h") {
            // Only noted here. Reading goes on, so a wrong option after --help still makes parse
            // fail.
            help = true;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--share-succeeds") {
            shareSucceeds = true;
        } else if (option == "--gpu") {
            gpu = true;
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
                // Replaces the helper's general message, so a missing value and a malformed one
                // are reported alike. The other options with a fixed format do the same, except
                // --language.
                error = "--surface wants WxH, for example 1340x640";
                return false;
            }
        } else if (option == "--seed") {
            long number = 0;
            if (!value(text) || !(text == "now" || parseNumber(text, number))) {
                error = "--seed wants a whole number or now";
                return false;
            }
            // Exactly one of the two forms remains: --seed 5 followed by --seed now leaves seed
            // empty and seedNow true, and the reverse order leaves 5 and false.
            seedNow = text == "now";
            seed = seedNow ? std::nullopt : std::optional<long>(number);
        } else if (option == "--clock") {
            // The parsed time is stored within the condition, and an empty result counts as a
            // refusal. For now the parsing is skipped, so clock keeps whatever it held.
            if (!value(text) || !(text == "now" || (clock = engine::WallClock::parseIso(text)))) {
                error = "--clock wants YYYY-MM-DDTHH:MM:SS or now";
                return false;
            }
            clockNow = text == "now";
            if (clockNow) {
                // Drops the time of an earlier --clock, which would otherwise remain beside
                // clockNow.
                clock.reset();
            }
        } else if (option == "--level") {
            if (!value(text) || !parseNumber(text, level)) {
                error = "--level wants a whole number";
                return false;
            }
        } else if (option == "--frames") {
            if (!value(text) || !parseNumber(text, frames) || frames < 1) {
                error = "--frames wants a whole number of at least 1";
                return false;
            }
        } else if (option == "--offer-wall") {
            // Read into a local first, so offerWall holds a value only once a number has been
            // accepted.
            int points = 0;
            if (!value(text) || !parseNumber(text, points)) {
                error = "--offer-wall wants a whole number";
                return false;
            }
            offerWall = points;
        } else if (option == "--language") {
            if (!value(text)) {
                return false;
            }
            // Checked before the conversion, so fromTag is given only these two tags. A missing
            // value was handled above and keeps the helper's message.
            if (text != "zh" && text != "en") {
                error = "--language wants zh or en";
                return false;
            }
            language = engine::Language::fromTag(text);
        } else if (option == "--more-versions") {
            if (!value(text))
                return false;
            moreVersions = text;
        } else {
            // Words without dashes end up here too, as there are no positional arguments.
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}
