// The game's sounds in each format it could ship, through the real mixer as the game opens it (44100 Hz,
// 16-bit stereo, the dummy driver): how long decoding every effect takes (the mixer decodes an effect whole
// when it is first played or preloaded, on the game's thread), the worst level's own effects together,
// and how close each decode comes to what the synthesiser rendered in the band a phone speaker plays
// (300 Hz to 8 kHz): the waveform's signal-to-noise ratio and the mean difference of the third-octave
// band levels over 20 ms frames.
//   sound_bench [--runs N] [NAME=FOLDER ...]
// Without folders it compares the shipped Ogg Opus (the built resources) with the browser's MP3s; more
// folders of the same names (other encodes) can be given.
#include "RecipeParser.h"
#include "SoundRenderer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kRate = 44100; // the synthesiser's, and the rate the game opens the mixer at
constexpr double kBandLow = 300;
constexpr double kBandHigh = 8000;
// Searched in both directions, so a decode may start up to 1200 / 44100 s, about 27 ms, late or
// early against the reference.
constexpr int kMaxLag = 1200;          // samples: more than any encoder's delay
constexpr std::size_t kFrame = 882;    // 20 ms
constexpr double kQuietestBandDb = 50; // under the loudest band of any frame: the floor of what is judged

// Reads the bytes as they are on disk. A file that cannot be opened gives an empty string rather
// than an error, so callers see no matches or a parse failure.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A second-order section after the audio EQ cookbook.
class Biquad {
public:
    // A Q of 1/√2 makes the section a Butterworth filter: flat in the band it passes and 3 dB down
    // at the given frequency.
    static Biquad highPass(double frequency) { return make(frequency, M_SQRT1_2, true); }
    static Biquad lowPass(double frequency) { return make(frequency, M_SQRT1_2, false); }
    static Biquad bandPass(double centre, double q) {
        double w = 2 * M_PI * centre / kRate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        // This form has a gain of one at the centre whatever the Q, so the levels of different
        // bands can be compared with each other.
        return Biquad{alpha / a0, 0, -alpha / a0, -2 * std::cos(w) / a0, (1 - alpha) / a0};
    }

    // The filter's memory starts at zero on each call and lives in locals, so one filter can run
    // over several signals and the output is as long as the input.
    std::vector<double> apply(const std::vector<double>& in) const {
        std::vector<double> out(in.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            double y = b0 * in[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            // The older sample has to be moved on before the newer one is overwritten, here and
            // for y below.
            x2 = x1;
            x1 = in[i];
            y2 = y1;
            y1 = y;
            out[i] = y;
        }
        return out;
    }

    // Already divided by a0, which is why apply has no division. They are public and in this order
    // because bandPass and make fill them by aggregate initialisation; reordering them would
    // silently swap coefficients.
    double b0, b1, b2, a1, a2;

private:
    static Biquad make(double frequency, double q, bool high) {
        double w = 2 * M_PI * frequency / kRate;
        double alpha = std::sin(w) / (2 * q);
        double c = std::cos(w);
        double a0 = 1 + alpha;
        // The high pass and the low pass share their denominator; they differ in the sign of the
        // cosine here and in the sign of the middle coefficient below.
        double b = high ? (1 + c) / 2 : (1 - c) / 2;
        return Biquad{b / a0, (high ? -2 * b : 2 * b) / a0, b / a0, -2 * c / a0, (1 - alpha) / a0};
    }
};

// Reference and decode both go through this same pair of filters, so the phase shift the filters
// add is equal on both sides and does not count as a difference.
std::vector<double> phoneBand(const std::vector<double>& samples) {
    return Biquad::lowPass(kBandHigh).apply(Biquad::highPass(kBandLow).apply(samples));
}

// The decode's start moved so that it lines up best with the reference (MP3 decoders may keep the
// encoder's delay).
std::vector<double> aligned(const std::vector<double>& reference, const std::vector<double>& decoded) {
    // Half a second at most is correlated: the search tries 2401 lags, and with 22050 samples each
    // that is already some 53 million products per sound.
    std::size_t span = std::min<std::size_t>({reference.size(), decoded.size(), 22050});
    int bestLag = 0;
    double best = -1e300;
    // Plain cross-correlation: the lag with the largest sum wins, and on a tie the earlier one
    // tried. A positive lag means the decode starts late. If it carries 1105 samples of delay, the
    // sum peaks at lag 1105 and out[0] below becomes decoded[1105].
    for (int lag = -kMaxLag; lag <= kMaxLag; ++lag) {
        double sum = 0;
        for (std::size_t i = 0; i < span; ++i) {
            long j = static_cast<long>(i) + lag;
            if (j >= 0 && j < static_cast<long>(decoded.size())) {
                sum += reference[i] * decoded[j];
            }
        }
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    // The result has exactly the reference's length, with silence where the decode has no sample.
    // snrDb and spectralDifferenceDb rely on this when they index both signals with one counter.
    std::vector<double> out(reference.size(), 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        long j = static_cast<long>(i) + bestLag;
        if (j >= 0 && j < static_cast<long>(decoded.size())) {
            out[i] = decoded[j];
        }
    }
    return out;
}

// Everything that differs from the reference is noise, a change of loudness included: a perfect
// copy at 0.9 of the level leaves an error of 0.01 of the energy, so 20 dB. Silence in place of
// the sound gives 0 dB.
double snrDb(const std::vector<double>& reference, const std::vector<double>& decoded) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) {
        signal += reference[i] * reference[i];
        noise += (decoded[i] - reference[i]) * (decoded[i] - reference[i]);
    }
    // Identical signals would divide by zero; 99 stands for a perfect match and keeps the medians
    // finite.
    return noise == 0 ? 99 : 10 * std::log10(signal / noise);
}

// Frame by band levels in dB.
std::vector<std::vector<double>> bandLevels(const std::vector<double>& samples) {
    std::vector<std::vector<double>> levels;
    // Steps of a third of an octave from 315 Hz give 14 bands, the last at about 6350 Hz; the next
    // centre would be 8000.5 Hz, just past the limit. The outer index of the result is the band,
    // the inner one the frame.
    for (double centre = 315; centre <= kBandHigh; centre *= std::pow(2.0, 1.0 / 3)) {
        // A third-octave band has its edges a sixth of an octave either side of the centre, so Q =
        // 1 / (2^(1/6) - 2^(-1/6)), about 4.32.
        std::vector<double> band = Biquad::bandPass(centre, 4.32).apply(samples);
        std::vector<double> frames;
        // Whole frames only: a remainder shorter than 20 ms at the end is left out.
        for (std::size_t at = 0; at + kFrame <= band.size(); at += kFrame) {
            // Keeps the logarithm finite in a silent frame, which comes out near -149 dB, far
            // below the floor used for judging.
            double energy = 1e-12;
            for (std::size_t i = at; i < at + kFrame; ++i) {
                energy += band[i] * band[i];
            }
            frames.push_back(10 * std::log10(energy / kFrame));
        }
        levels.push_back(frames);
    }
    return levels;
}

double spectralDifferenceDb(const std::vector<double>& reference, const std::vector<double>& decoded) {
    auto want = bandLevels(reference);
    auto got = bandLevels(decoded);
    // Taken from the reference alone, so a decode cannot move the floor it is judged against.
    double loudest = -1e300;
    for (const auto& band : want) {
        for (double level : band) {
            loudest = std::max(loudest, level);
        }
    }
    // A level below the floor counts as the floor: an encoder's faint tail in a gap between notes, far
    // under what a phone speaker brings out, is not a difference of tens of dB.
    double floor = loudest - kQuietestBandDb;
    double sum = 0;
    long count = 0;
    for (std::size_t b = 0; b < want.size(); ++b) {
        for (std::size_t f = 0; f < want[b].size(); ++f) {
            // Where both sides are under the floor the cell is left out of the count too, so
            // silent stretches do not pull the mean towards zero. With the loudest at -20 dB the
            // floor is -70: a wanted -90 against a decoded -60 counts as 10 dB, not 30.
            if (std::max(want[b][f], got[b][f]) > floor) {
                sum += std::abs(std::max(want[b][f], floor) - std::max(got[b][f], floor));
                ++count;
            }
        }
    }
    return count == 0 ? 0 : sum / count;
}

struct Sound {
    // The recipe's file name without ".recipe", so it still ends in .mp3. It is the key in the
    // results and the file name looked up in each format's folder, whatever the encoding inside.
    std::string name;
    bool music = false;
    std::vector<double> reference; // in the phone's band
};

// Every .mp3 recipe, rendered; music is what the game's sources start as music.
std::vector<Sound> renderSounds(const std::set<std::string>& music) {
    std::vector<Sound> sounds;
    for (const auto& entry : fs::directory_iterator(WOBBLIX_RECIPE_DIR)) {
        std::string file = entry.path().filename().string();
        // ".mp3.recipe" is 11 characters; the length test comes first because size() - 11 would
        // wrap round for a shorter name.
        if (file.size() < 11 || file.compare(file.size() - 11, 11, ".mp3.recipe") != 0) {
            continue;
        }
        std::string error;
        auto recipe = tools::RecipeParser(file).parse(readText(entry.path()), error);
        if (!recipe) {
            std::fprintf(stderr, "%s\n", error.c_str());
            // The reference is what each format is measured against, so a recipe that does not
            // parse ends the run.
            std::exit(1);
        }
        std::vector<float> rendered = tools::SoundRenderer(*recipe).render();
        Sound sound;
        sound.name = file.substr(0, file.size() - 7);
        sound.music = music.count(sound.name) != 0;
        sound.reference = phoneBand(std::vector<double>(rendered.begin(), rendered.end()));
        sounds.push_back(std::move(sound));
    }
    // Directory order is unspecified; sorting gives the same table rows on each run.
    std::sort(sounds.begin(), sounds.end(), [](const Sound& a, const Sound& b) { return a.name < b.name; });
    return sounds;
}

// Here the name is the first group and the extension the last, so this pattern suits levelEffects,
// which reads group 1, and not namesCalled, which takes the last group.
const std::regex soundLiteral("\"([^\"]+\\.(mp3|WAV))\"");
const std::regex preloadCall("loadEffect\\(\"([^\"]+)\"");
// Matches calls with the name written as a literal first argument; a name passed in a variable is
// not found.
const std::regex musicCall("(startMusic|playBackgroundMusic)\\(\"([^\"]+)\"");

// The sound names the game's sources pass to one kind of call (the call's pattern captures the name last).
std::set<std::string> namesCalled(const std::regex& call) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(WOBBLIX_GAME_DIR)) {
        std::string text = readText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
            names.insert((*it)[it->size() - 1]);
        }
    }
    return names;
}

// Each level's effects: the sound names in its own source that it does not start as music.
std::map<std::string, std::set<std::string>> levelEffects(const std::set<std::string>& music) {
    std::map<std::string, std::set<std::string>> levels;
    for (const auto& entry : fs::directory_iterator(fs::path(WOBBLIX_GAME_DIR) / "levels")) {
        if (entry.path().extension() != ".cpp") {
            continue;
        }
        std::string text = readText(entry.path());
        // Taking the reference creates the entry, so a level that names no sound is still listed,
        // with an empty set.
        auto& effects = levels[entry.path().stem().string()];
        for (std::sregex_iterator it(text.begin(), text.end(), soundLiteral), end; it != end; ++it) {
            // The music set comes from all the game's sources, so a name started as music anywhere
            // is left out of each level. The set also counts an effect named several times once.
            if (music.count((*it)[1]) == 0) {
                effects.insert((*it)[1]);
            }
        }
    }
    return levels;
}

// The zeros are what a sound that fails to load shows in the table and adds to the decoding times.
struct Decode {
    double milliseconds = 0;     // the median load as an effect, decoded whole
    double openMilliseconds = 0; // the median open as music, which streams
    double snr = 0;
    double spectral = 0;
    std::uintmax_t bytes = 0;
    bool ok = false;
};

// The mixer converts a chunk to the format the device was opened with, here 16-bit stereo: four
// bytes per sample pair, the left sample first. A chunk of 176400 bytes is 44100 samples, one
// second. Opening the mixer in another format would break this reading.
std::vector<double> leftChannel(const Mix_Chunk* chunk) {
    const auto* pcm = reinterpret_cast<const Sint16*>(chunk->abuf);
    std::vector<double> left(chunk->alen / 4);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = pcm[2 * i] / 32768.0;
    }
    return left;
}

double medianOpen(const fs::path& file, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        // The 1 hands the stream to the mixer, which closes it. The clock is read before the music
        // is freed, so freeing is not timed.
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        Mix_FreeMusic(music);
    }
    std::sort(times.begin(), times.end());
    // Needs at least one run, which main ensures. With an even number of runs this is the upper of
    // the two middle times.
    return times[times.size() / 2];
}

Decode decode(const fs::path& file, const Sound& sound, int runs) {
    Decode result;
    std::error_code missing;
    // The overload with an error code does not throw on a missing file; the load below reports it
    // and the result goes back with ok still false.
    result.bytes = fs::file_size(file, missing);
    std::vector<double> times;
    Mix_Chunk* kept = nullptr;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (chunk == nullptr) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), Mix_GetError());
            return result;
        }
        // One chunk is held at a time, and the previous one is freed outside the timed stretch.
        // The last is kept for the comparison.
        if (kept) {
            Mix_FreeChunk(kept);
        }
        kept = chunk;
    }
    // Only the middle element has to be in its place. With five runs that is the third fastest, so
    // a slow first read from disk does not show.
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    result.milliseconds = times[times.size() / 2];
    // The reference was band-limited in renderSounds, so the decode is filtered before the two are
    // lined up and compared.
    std::vector<double> decoded = aligned(sound.reference, phoneBand(leftChannel(kept)));
    Mix_FreeChunk(kept);
    result.snr = snrDb(sound.reference, decoded);
    result.spectral = spectralDifferenceDb(sound.reference, decoded);
    result.ok = true;
    if (sound.music) {
        result.openMilliseconds = medianOpen(file, runs);
    }
    return result;
}

// Takes its own copy to sort, so the caller's order stays. An empty list gives 0, and {1, 2, 3, 4}
// gives 3, the upper middle.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<std::pair<std::string, fs::path>> formats;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--runs" && i + 1 < argc) {
            // Text that is not a number reads as 0 and becomes 1: the medians need at least one
            // run.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (auto equals = argument.find('='); equals != std::string::npos) {
            formats.emplace_back(argument.substr(0, equals), argument.substr(equals + 1));
        } else {
            std::fprintf(stderr, "usage: sound_bench [--runs N] [NAME=FOLDER ...]\n");
            return 2;
        }
    }
    // Folders given on the command line replace this pair; to compare others with the shipped
    // sounds, those have to be named as well.
    if (formats.empty()) {
        formats = {{"mp3", WOBBLIX_WEB_SOUND_DIR}, {"opus", WOBBLIX_RESOURCE_DIR}};
    }
    // Has to come before SDL_Init, which picks the audio driver. The dummy driver needs no sound
    // hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Init(MIX_INIT_OPUS | MIX_INIT_MP3);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "no mixer: %s\n", SDL_GetError());
        return 1;
    }
    // The music names come first because renderSounds and levelEffects both use them to tell music
    // from effects.
    std::set<std::string> music = namesCalled(musicCall);
    std::set<std::string> launch = namesCalled(preloadCall);
    std::vector<Sound> sounds = renderSounds(music);
    auto levels = levelEffects(music);

    std::printf("%-44s", "sound");
    for (const auto& [name, folder] : formats) {
        std::printf(" | %8s: bytes   ms   SNR  dspec", name.c_str());
    }
    std::printf("\n");
    // Filled once by the first table, by format and then sound name; the summaries below read it
    // and decode nothing again.
    std::map<std::string, std::map<std::string, Decode>> results;
    for (const Sound& sound : sounds) {
        std::printf("%-44s", (sound.name + (sound.music ? " (music)" : "")).c_str());
        for (const auto& [name, folder] : formats) {
            Decode d = decode(folder / sound.name, sound, runs);
            results[name][sound.name] = d;
            std::printf(" | %16ju %5.2f %5.1f %5.2f", d.bytes, d.milliseconds, d.snr, d.spectral);
        }
        std::printf("\n");
    }

    std::printf("\n%-8s %10s %10s %12s %10s %10s %12s %12s %10s\n", "format", "bytes", "effects ms",
                "effect SNR", "(worst)", "music SNR", "effect dspec", "(worst)", "music dspec");
    for (const auto& [name, folder] : formats) {
        std::uintmax_t bytes = 0;
        double effectMs = 0;
        std::vector<double> effectSnr, musicSnr, effectSpec, musicSpec;
        for (const Sound& sound : sounds) {
            const Decode& d = results[name][sound.name];
            bytes += d.bytes;
            if (sound.music) {
                musicSnr.push_back(d.snr);
                musicSpec.push_back(d.spectral);
            } else {
                // A sum of medians: the time to decode each effect once, one after another. Music
                // is left out, as the game streams it.
                effectMs += d.milliseconds;
                effectSnr.push_back(d.snr);
                effectSpec.push_back(d.spectral);
            }
        }
        std::printf("%-8s %10ju %10.1f %12.1f %10.1f %10.1f %12.2f %12.2f %10.2f\n", name.c_str(), bytes,
                    effectMs, median(effectSnr), *std::min_element(effectSnr.begin(), effectSnr.end()),
                    median(musicSnr), median(effectSpec),
                    *std::max_element(effectSpec.begin(), effectSpec.end()), median(musicSpec));
    }
    std::printf(
        "(SNR and dspec: medians in dB, SNR higher and dspec lower is closer; effects ms: every effect "
        "decoded once)\n\n");

    for (const auto& [name, folder] : formats) {
        std::string worst;
        // Below any real sum, so the first level is taken even when its effects add up to 0 ms.
        double worstMs = -1;
        for (const auto& [level, effects] : levels) {
            double ms = 0;
            for (const std::string& effect : effects) {
                auto found = results[name].find(effect);
                // A name without a decode, such as a .WAV literal, adds no time but is still in
                // the number of effects printed.
                ms += found == results[name].end() ? 0 : found->second.milliseconds;
            }
            if (ms > worstMs) {
                worstMs = ms;
                worst = level;
            }
        }
        std::printf("%-8s worst level's effects: %s, %zu effects, %.2f ms to decode\n", name.c_str(),
                    worst.c_str(), levels[worst].size(), worstMs);
        double launchMs = 0;
        for (const std::string& effect : launch) {
            launchMs += results[name][effect].milliseconds;
        }
        std::printf("%-8s the %zu effects the game preloads at launch: %.2f ms to decode\n", name.c_str(),
                    launch.size(), launchMs);
        const Sound* largest = nullptr;
        double slowestOpen = 0, opens = 0;
        for (const Sound& sound : sounds) {
            const Decode& d = results[name][sound.name];
            // Chosen by decoding time, not by file size, and among effects alone.
            if (!sound.music && (!largest || d.milliseconds > results[name][largest->name].milliseconds)) {
                largest = &sound;
            }
            // Stays 0 for effects, since decode measures the opening for music alone.
            opens += d.openMilliseconds;
            slowestOpen = std::max(slowestOpen, d.openMilliseconds);
        }
        std::printf("%-8s slowest single effect: %s, %.2f ms; music opens: slowest %.2f ms, all %.2f ms\n",
                    name.c_str(), largest->name.c_str(), results[name][largest->name].milliseconds,
                    slowestOpen, opens);
    }
    // Closed in the reverse of the order they were opened: the device, the mixer's decoders, then
    // SDL itself.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
    return 0;
}
