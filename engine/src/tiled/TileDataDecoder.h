#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Turns the text of a layer's <data> element into exactly `cells` GIDs as stored, flip bits included.
// Anything else (too few or too many values, a bad character, a damaged stream) gives std::nullopt
// with `problem` saying why.
class TileDataDecoder {
public:
    static std::optional<std::vector<std::uint32_t>> fromCsv(std::string_view text, std::size_t cells,
                                                             std::string& problem);
    // `compression` is "", "zlib" or "gzip".
    static std::optional<std::vector<std::uint32_t>>
    fromBase64(std::string_view text, std::string_view compression, std::size_t cells, std::string& problem);
};

} // namespace engine
