#pragma once

#include <string>

namespace engine {

// Finds a sound file that ends before its own headers say it should (a download or copy cut short). The
// decoders play such a file up to the cut without a word, so the mixer asks this when it loads one.
class SoundCutCheck {
public:
    // Empty when the file is whole or of a kind this cannot judge; otherwise what is missing.
    static std::string findCut(const std::string& bytes);

private:
    static std::string findWavCut(const std::string& bytes);
    static std::string findMp3Cut(const std::string& bytes);
    static std::string findOggCut(const std::string& bytes);
};

} // namespace engine
