/*
 * Turns a recipe file into a sound file in one pass: read, parse, render, then encode in the
 * format the output's extension picks. A step that fails stops the run with a message on stderr
 * and exit status 1. Wrong arguments print the usage and exit with 2.
 */
#include "Mp3Encoder.h"
#include "RecipeParser.h"
#include "SoundRenderer.h"
#include "WavFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

const char* usage = "usage: soundsynth [--lame PROGRAM] RECIPE OUTPUT.(wav|mp3)\n";

std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // Takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool readFile(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    // Tells whether the file opened; an empty one still succeeds, with empty text.
    return static_cast<bool>(in);
}

int fail(const std::string& message) {
    std::fprintf(stderr, "soundsynth: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string lame = "lame";
    // Dropping the option and its value leaves RECIPE and OUTPUT at 0 and 1, as without the
    // option.
    if (arguments.size() == 4 && arguments[0] == "--lame") {
        lame = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.size() != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    const std::filesystem::path recipeFile = arguments[0];
    const std::filesystem::path output = arguments[1];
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
    // The renderer holds a reference to the recipe, so the recipe must outlive it.
    tools::SoundRenderer renderer(*recipe);
    std::vector<float> samples = renderer.render();
    if (samples.empty()) {
        return fail(recipeFile.string() + ": the recipe makes no sound");
    }
    // Clipping only warns; the file is still written. The count is read after render().
    if (renderer.clippedSamples() > 0) {
        std::fprintf(stderr, "soundsynth: warning: %s: %d samples clipped, lower its volume\n",
                     recipeFile.c_str(), renderer.clippedSamples());
    }
    // A failure here is dropped, since a bare file name has no directory to create; the write
    // below decides the exit status.
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    bool written = extension == ".mp3" ? tools::Mp3Encoder(lame).write(samples, output, error)
                                       : tools::WavFile::write(samples, output, error);
    return written ? 0 : fail(error);
}
