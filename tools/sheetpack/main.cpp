/*
 * Runs the sheet packer from the command line: exit code 2 with the usage text for bad arguments,
 * 1 when the build itself fails, 0 on success.
 */
#include "SheetBuilder.h"
#include "SheetPackOptions.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    std::optional<tools::SheetPackOptions> options = tools::SheetPackOptions::parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "sheetpack: %s\n%s", error.c_str(), tools::SheetPackOptions::usage());
        return 2;
    }
    tools::SheetBuilder builder(std::move(*options));
    if (!builder.run(error)) {
        std::fprintf(stderr, "sheetpack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
