/*
 * Makes an MP3 by writing the samples to a temporary WAV, running the encoder on it as a child
 * process and waiting for it to finish. The encoder writes to a temporary path as well, which is
 * committed to the target only after a successful exit.
 */
#include "Mp3Encoder.h"

#include "AtomicFile.h"
#include "WavFile.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tools {

Mp3Encoder::Mp3Encoder(std::string lameProgram) : lame_(std::move(lameProgram)) {}

bool Mp3Encoder::runLame(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                         std::string& error) const {
    // A phone speaker reproduces nothing that 48 kbit/s of mono loses, and the package stays small.
    std::vector<std::string> arguments = {lame_, "--quiet", "-b", "48", wav.string(), mp3.string()};
    // These pointers lead into the strings of `arguments`, which must stay alive and unchanged
    // until the child has been spawned.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, lame_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawned != 0) {
        error = "cannot start " + lame_ + ": " + std::strerror(spawned);
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child is still running, so EINTR means wait again.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = "lost track of " + lame_ + ": " + std::strerror(errno);
            return false;
        }
    }
    // A child killed by a signal has no exit code and counts as a failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = lame_ + " failed on " + wav.string();
        return false;
    }
    return true;
}

bool Mp3Encoder::write(const std::vector<float>& samples, const std::filesystem::path& target,
                       std::string& error) const {
    AtomicFile wav(target.parent_path() / (target.filename().string() + ".wav"));
    AtomicFile mp3(target);
    if (!wav.writeText(WavFile::encode(samples), error)) {
        return false;
    }
    // The WAV is never committed: the AtomicFile removes its temporary file when it goes.
    return runLame(wav.tempPath(), mp3.tempPath(), error) && mp3.commit(error);
}

} // namespace tools
