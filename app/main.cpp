/*
 * Turns the command line into one run: the desktop game, or the headless runner fed from a script
 * file or standard input. Bad arguments and an unreadable script end with status 2, help with 0,
 * and otherwise the chosen run's own status is returned.
 */
#include "common/CommandLine.h"
#include "common/InstalledResources.h"
#ifndef __EMSCRIPTEN__
#include "desktop/DesktopGame.h"
#endif
#include "engine/app/ProcessSetUp.h"
#include "headless/HeadlessRunner.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    engine::ProcessSetUp::atProgramStart();
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!options.parse(args, error)) {
        std::cerr << error << "\n" << CommandLine::usage();
        return 2;
    }
    if (options.help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (options.resourceDir.empty()) {
        options.resourceDir = InstalledResources::besideProgram();
    }
#ifndef __EMSCRIPTEN__
    if (!options.headless) {
        return DesktopGame(options).run();
    }
#endif
    // An Emscripten build comes here even without the headless option, since the desktop branch is
    // compiled out.
    HeadlessRunner runner(options, stdout);
    if (options.script.empty() || options.script == "-") {
        return runner.run(std::cin);
    }
    std::ifstream script(options.script);
    if (!script) {
        std::cerr << "cannot read script " << options.script << "\n";
        return 2;
    }
    return runner.run(script);
}
