/*
 * Turns the argument words into the options of one job, or into an error text. parse walks the
 * words once, letting an option that needs a value swallow the next word, and calls validate only
 * at the end, so options and SVG files may come in any order. A non-empty imageFile chooses the
 * rules: one source and no name for a picture; a name, a folder and at least one source for a
 * sheet.
 */
#include "SheetPackOptions.h"

namespace tools {

namespace {

bool validate(const SheetPackOptions& options, std::string& error) {
    if (options.singleImage()) {
        if (options.sources.size() != 1 || !options.sheetName.empty()) {
            error = "--image takes exactly one SVG and no --name";
            return false;
        }
        return true;
    }
    if (options.sheetName.empty() || options.outputDir.empty()) {
        error = "a sheet needs --name and --out";
        return false;
    }
    // The name is joined to the output folder to form the .png and .plist paths, so a slash would
    // move them into another folder.
    if (options.sheetName.find('/') != std::string::npos) {
        error = "the sheet name must not contain '/'";
        return false;
    }
    if (options.sources.empty()) {
        error = "no SVG files given for sheet " + options.sheetName;
        return false;
    }
    return true;
}

} // namespace

const char* SheetPackOptions::usage() {
    return "usage: sheetpack --name SHEET --out DIR [--preview PREVIEW.png] [--webp] SVG...\n"
           "       sheetpack --image OUT.png [--webp] SVG\n";
}

std::optional<SheetPackOptions> SheetPackOptions::parse(const std::vector<std::string>& arguments,
                                                        std::string& error) {
    SheetPackOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takesValue =
            argument == "--name" || argument == "--out" || argument == "--preview" || argument == "--image";
        // Keeps the arguments[++i] below inside the list: with only "--name" given, i + 1 is 1,
        // the size, and parsing stops.
        if (takesValue && i + 1 == arguments.size()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        if (argument == "--name") {
            options.sheetName = arguments[++i];
        } else if (argument == "--out") {
            options.outputDir = arguments[++i];
        } else if (argument == "--preview") {
            options.previewFile = arguments[++i];
        } else if (argument == "--image") {
            options.imageFile = arguments[++i];
        } else if (argument == "--webp") {
            options.webp = true;
        } else if (argument.starts_with("--")) {
            error = "unknown option " + argument;
            return std::nullopt;
        } else {
            options.sources.emplace_back(argument);
        }
    }
    if (!validate(options, error)) {
        return std::nullopt;
    }
    return options;
}

} // namespace tools
