/*
 * Turns samples into a compressed file by writing a temporary WAV and running another program on
 * it. The factory methods fix the options; write prepares both temporary files, and run starts the
 * program, waits for it and judges it by its exit status. The target is committed only when the
 * program exits with 0.
 */
#include "ExternalEncoder.h"

#include "AtomicFile.h"
#include "WavFile.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tools {

ExternalEncoder ExternalEncoder::mp3(std::string lameProgram) {
    return ExternalEncoder(std::move(lameProgram), {"--quiet", "-b", "48"});
}

ExternalEncoder ExternalEncoder::opus(std::string opusencProgram, int kbitPerSecond) {
    // Unconstrained VBR spends nearly twice the asked rate on pure synthetic tones; constrained VBR
    // keeps to it, and its frames cost no more to decode.
    return ExternalEncoder(std::move(opusencProgram),
                           {"--quiet", "--cvbr", "--bitrate", std::to_string(kbitPerSecond)});
}

ExternalEncoder::ExternalEncoder(std::string program, std::vector<std::string> options)
    : program_(std::move(program)), options_(std::move(options)) {}

bool ExternalEncoder::run(const std::filesystem::path& wav, const std::filesystem::path& encoded,
                          std::string& error) const {
    std::vector<std::string> arguments = {program_};
    arguments.insert(arguments.end(), options_.begin(), options_.end());
    arguments.push_back(wav.string());
    arguments.push_back(encoded.string());
    std::vector<char*> argv;
    // argv only points into these strings, so arguments must be complete before this loop and
    // outlive the spawn.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    // Looks the program up in PATH when its name has no slash, and returns the error number itself
    // instead of setting errno.
    int spawned = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        error = "cannot start " + program_ + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
    // give up.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost track of " + program_ + ": " + std::strerror(errno);
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = program_ + " failed on " + wav.string();
        return false;
    }
    return true;
}

bool ExternalEncoder::write(const std::vector<float>& samples, const std::filesystem::path& target,
                            std::string& error) const {
    // For a/x.mp3 the WAV is named after a/x.mp3.wav, which keeps it apart from the encoder's own
    // output.
    AtomicFile wav(target.parent_path() / (target.filename().string() + ".wav"));
    AtomicFile encoded(target);
    if (!wav.writeText(WavFile::encode(samples), error)) {
        return false;
    }
    // The WAV is never committed: the AtomicFile removes its temporary file when it goes.
    return run(wav.tempPath(), encoded.tempPath(), error) && encoded.commit(error);
}

} // namespace tools
