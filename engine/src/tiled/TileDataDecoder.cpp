/*
 * Turns the CSV or base64 text of a tile layer into 32-bit GIDs and refuses input whose count
 * differs from the cells asked for. CSV is read token by token straight into the result. Base64
 * goes through up to three steps: text to bytes, an optional inflate capped by the layer's size,
 * and bytes to integers. A failing step ends the decoding with std::nullopt and a reason in the
 * caller's string.
 */
#include "tiled/TileDataDecoder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <zlib.h>

namespace engine {

namespace {

constexpr std::size_t kBytesPerGid = 4;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Gives the 6-bit value of a character of the standard alphabet and -1 for anything else. '=' also
// gives -1, so decodeBase64 handles it before calling.
int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

// Collects 6 bits per character and writes three bytes for four characters: "TWFu" gives "Man".
// White space may stand anywhere; after the first '=' only more '=' and white space are accepted.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int pending = 0;
    bool padded = false;
    for (char c : text) {
        if (isSpace(c)) {
            continue;
        }
        int value = c == '=' ? 0 : base64Value(c);
        if (value < 0 || (padded && c != '=')) {
            return std::nullopt;
        }
        if (c == '=') {
            padded = true;
            continue;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        if (++pending == 4) {
            bytes += {static_cast<char>(bits >> 16), static_cast<char>(bits >> 8), static_cast<char>(bits)};
            bits = 0;
            pending = 0;
        }
    }
    // A single character left over holds 6 bits, too few for a byte.
    if (pending == 1) {
        return std::nullopt;
    }
    // Two characters left hold 12 bits, and the top 8 are the byte: "TQ" has the values 19 and 16,
    // so 19 * 64 + 16 = 1232, and 1232 >> 4 = 77, which is 'M'. Three hold 18 bits: two bytes and
    // 2 spare bits.
    if (pending == 2) {
        bytes += static_cast<char>(bits >> 4);
    } else if (pending == 3) {
        bytes += {static_cast<char>(bits >> 10), static_cast<char>(bits >> 2)};
    }
    return bytes;
}

constexpr std::size_t kFirstInflateStep = 64u << 10;

std::string damage(const z_stream& stream, int result) {
    if (result == Z_NEED_DICT) {
        return "compressed data needs a preset dictionary";
    }
    if (result == Z_MEM_ERROR) {
        return "out of memory while decompressing";
    }
    return std::string("compressed data damaged (") +
           (stream.msg != nullptr ? stream.msg : "no reason given") + ")";
}

// Inflates into what the stream really holds, growing the buffer as it goes, and stops one byte past the
// layer: a few bytes that would inflate far beyond it cost no more than the layer itself, and a short
// stream costs only what it holds.
bool inflateLayer(std::string_view packed, std::size_t wanted, std::string& out, std::string& problem) {
    // zlib counts its input in a uInt, so the cast below would silently shorten anything larger.
    if (packed.size() > UINT_MAX) {
        problem = "compressed data too large";
        return false;
    }
    z_stream stream{};
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
        problem = "cannot start decompression";
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    // Room for one extra byte lets an overlong stream show itself; with exactly `wanted` bytes of
    // room it would look like one that fits.
    const std::size_t limit = wanted + 1;
    int result = Z_OK;
    // `out` has to be empty on entry. The room grows by 64 KiB first and then doubles, up to the
    // limit. When the input runs out early, a further inflate call makes no progress and returns
    // Z_BUF_ERROR, which ends the loop.
    while (result == Z_OK && out.size() < limit) {
        std::size_t had = out.size();
        std::size_t step = std::min({limit - had, std::max(had, kFirstInflateStep), std::size_t{UINT_MAX}});
        out.resize(had + step);
        // The resize may have moved the buffer, so the output pointer is set anew in each round.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + had);
        stream.avail_out = static_cast<uInt>(step);
        result = inflate(&stream, Z_NO_FLUSH);
        // Cuts off what inflate left unfilled, so that out.size() is the real byte count for the
        // loop test and the checks below.
        out.resize(had + step - stream.avail_out);
    }
    // Tested before the result code, because a stream may end properly on the extra byte and still
    // be too long.
    if (out.size() > wanted) {
        problem = "decompressed data longer than the layer";
    } else if (result == Z_STREAM_END) {
        problem = out.size() < wanted ? "decompressed data shorter than the layer" : "";
    } else if (result == Z_BUF_ERROR || result == Z_OK) {
        problem = "compressed data cut short";
    } else {
        problem = damage(stream, result);
    }
    inflateEnd(&stream);
    return problem.empty();
}

std::vector<std::uint32_t> gidsFromLittleEndian(std::string_view bytes) {
    std::vector<std::uint32_t> gids(bytes.size() / kBytesPerGid);
    // Read as unsigned, since a negative char would spread its sign over the higher bits. Building
    // the value by shifts makes it independent of the machine's byte order: 05 00 00 80 gives
    // 0x80000005.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < gids.size(); ++i) {
        const unsigned char* b = data + i * kBytesPerGid;
        gids[i] = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                  std::uint32_t{b[3]} << 24;
    }
    return gids;
}

std::string countMismatch(std::size_t found, std::size_t cells, const char* unit) {
    return std::to_string(found) + " " + unit + " for " + std::to_string(cells) + " cells";
}

} // namespace

std::optional<std::vector<std::uint32_t>> TileDataDecoder::fromCsv(std::string_view text, std::size_t cells,
                                                                   std::string& problem) {
    std::vector<std::uint32_t> gids;
    // Every value takes at least two characters, so the text bounds what is worth reserving.
    gids.reserve(std::min(cells, text.size() / 2 + 1));
    std::size_t values = 0;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view token = trimmed(text.substr(0, comma));
        bool last = comma == std::string_view::npos;
        // One trailing comma after the last value is tolerated.
        if (token.empty() && last && values > 0) {
            break;
        }
        std::uint32_t gid = 0;
        auto [end, failure] = std::from_chars(token.data(), token.data() + token.size(), gid);
        // from_chars stops at the first character that does not fit, so the end check refuses
        // "12x". A minus sign, a value past 32 bits and an empty token between two commas are
        // refused too.
        if (token.empty() || failure != std::errc() || end != token.data() + token.size()) {
            problem = "CSV value \"" + std::string(token.substr(0, 16)) + "\" is not a tile id";
            return std::nullopt;
        }
        // Counted before the value is stored, so the result does not grow past `cells` however
        // long the text is.
        if (++values > cells) {
            problem = "more CSV values than the " + std::to_string(cells) + " cells";
            return std::nullopt;
        }
        gids.push_back(gid);
        if (last) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    if (values != cells) {
        problem = countMismatch(values, cells, "CSV values");
        return std::nullopt;
    }
    return gids;
}

std::optional<std::vector<std::uint32_t>> TileDataDecoder::fromBase64(std::string_view text,
                                                                      std::string_view compression,
                                                                      std::size_t cells,
                                                                      std::string& problem) {
    std::optional<std::string> bytes = decodeBase64(text);
    if (!bytes) {
        problem = "base64 data damaged";
        return std::nullopt;
    }
    if (!compression.empty()) {
        std::string inflated;
        if (!inflateLayer(*bytes, cells * kBytesPerGid, inflated, problem)) {
            return std::nullopt;
        }
        bytes = std::move(inflated);
    }
    // Inflated data already has the right size here; this catches uncompressed data of the wrong
    // length. A layer of 10 x 10 cells needs 400 bytes.
    if (bytes->size() != cells * kBytesPerGid) {
        problem = countMismatch(bytes->size(), cells, "bytes");
        return std::nullopt;
    }
    return gidsFromLittleEndian(*bytes);
}

} // namespace engine
