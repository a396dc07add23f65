/*
 * Turns one recipe file into one sound file: the arguments are parsed, the recipe text is read and
 * parsed, its tracks are rendered to samples, and one of three writers stores them. The output's
 * extension picks WAV or an external encoder, and for .mp3 the recipe's music flag and the
 * --opusenc option decide between MP3 and Opus. Each stage runs only if the one before it
 * succeeded; a failure prints one message to stderr and ends with exit code 1, while bad arguments
 * print the usage and give 2.
 */
#include "ExternalEncoder.h"
#include "RecipeParser.h"
#include "SoundRenderer.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Measured against the synthesiser's own samples in the band a phone speaker plays (bench/sound_bench):
// at 24 kbit/s the music's band levels come closer to the source than the 48 kbit/s MP3's, the effects'
// within a few tenths of a dB of it; at 20 kbit/s the effects fall clearly behind, and 32 buys little.
constexpr int kOpusKbps = 24;

const char* usage =
    "usage: soundsynth [--lame PROGRAM] [--opusenc PROGRAM] RECIPE OUTPUT.(wav|mp3)\n"
    "  --opusenc: an .mp3 output of a music recipe holds Ogg Opus, made by PROGRAM, under the name the game\n"
    "             asks for; effects stay MP3\n";

struct Options {
    std::string lame = "lame";
    std::string opusenc; // empty: every .mp3 output is MP3
    std::filesystem::path recipe;
    std::filesystem::path output;
};

// False on anything but the documented forms.
bool parseOptions(std::vector<std::string> arguments, Options& options) {
    // More than two arguments must remain, so an option pair is never taken from the final two.
    // With "--lame x" alone the loop doesn't run and the "--" check below rejects it. A repeated
    // option keeps its last value.
    while (arguments.size() > 2 && (arguments[0] == "--lame" || arguments[0] == "--opusenc")) {
        (arguments[0] == "--lame" ? options.lame : options.opusenc) = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2 || options.lame.empty() || arguments[0].rfind("--", 0) == 0) {
        return false;
    }
    options.recipe = arguments[0];
    options.output = arguments[1];
    return true;
}

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF. "Boom.WAV" yields ".wav".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool readFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    // Tests whether the file opened: inserting an empty buffer sets the fail bit on contents, not
    // on in, so an empty file still returns true with empty text.
    return static_cast<bool>(in);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "soundsynth: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::filesystem::path& recipeFile = options.recipe;
    const std::filesystem::path& output = options.output;
    const std::string extension = lowerExtension(output);
    if (extension != ".wav" && extension != ".mp3") {
        return fail(output.string() + ": the output must end in .wav or .mp3");
    }
    std::string text;
    if (!readFile(recipeFile, text)) {
        return fail("cannot read " + recipeFile.string());
    }
    std::string error;
    std::optional<tools::Recipe> recipe = tools::RecipeParser(recipeFile.string()).parse(text, error);
    if (!recipe) {
        return fail(error);
    }
    // The renderer keeps a reference to the recipe, which must therefore outlive it.
    tools::SoundRenderer renderer(*recipe);
    std::vector<float> samples = renderer.render();
    if (samples.empty()) {
        return fail(recipeFile.string() + ": the recipe makes no sound");
    }
    // Meaningful only after render(), since the count starts at 0. Clipping only warns; the file
    // is still written.
    if (renderer.clippedSamples() > 0) {
        std::fprintf(stderr, "soundsynth: warning: %s: %d samples clipped, lower its volume\n",
                     recipeFile.c_str(), renderer.clippedSamples());
    }
    // A bare file name has an empty parent path, so an error here doesn't end the run; the
    // writer's result decides.
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    bool written = false;
    if (extension == ".wav") {
        written = tools::WavFile::write(samples, output, error);
    } else if (options.opusenc.empty() || !recipe->music) {
        written = tools::ExternalEncoder::mp3(options.lame).write(samples, output, error);
    } else {
        written = tools::ExternalEncoder::opus(options.opusenc, kOpusKbps).write(samples, output, error);
    }
    return written ? 0 : fail(error);
}
