#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// Encodes through the `lame` program, started with an argument vector (never a shell), so file names with
// blanks or quotes pass through untouched.
class Mp3Encoder {
public:
    explicit Mp3Encoder(std::string lameProgram);

    bool write(const std::vector<float>& samples, const std::filesystem::path& target,
               std::string& error) const;

private:
    bool runLame(const std::filesystem::path& wav, const std::filesystem::path& mp3,
                 std::string& error) const;

    std::string lame_;
};

} // namespace tools
