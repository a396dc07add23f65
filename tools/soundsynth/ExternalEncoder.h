#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Encodes through an outside program (lame, opusenc) that takes its options, a WAV file and the file to
// write, started with an argument vector (never a shell), so file names with blanks or quotes pass
// through untouched.
class ExternalEncoder {
public:
    // A phone speaker reproduces nothing that 48 kbit/s of mono MP3 loses; the browser build plays these.
    static ExternalEncoder mp3(std::string lameProgram);
    // What the game ships: about half the MP3's bytes for the same sound in the band a phone plays.
    static ExternalEncoder opus(std::string opusencProgram, int kbitPerSecond);

    bool write(const std::vector<float>& samples, const std::filesystem::path& target,
               std::string& error) const;

private:
    ExternalEncoder(std::string program, std::vector<std::string> options);
    bool run(const std::filesystem::path& wav, const std::filesystem::path& encoded,
             std::string& error) const;

    std::string program_;
    std::vector<std::string> options_;
};

} // namespace tools
