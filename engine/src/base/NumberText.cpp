/*
 * Reads floats and doubles with the result conventions of std::from_chars and writes a float as
 * the shortest text that reads back as the same value. Reading first finds where the number ends
 * by its own scan, then gives just that span to strtof or strtod. Writing goes from
 * shortestDecimal, which searches for digits and exponent, through the fixed and scientific
 * layouts, of which shortestText keeps the shorter. Results are reported through error codes and
 * end pointers, and no terminator is added.
 */
#include "engine/base/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace engine {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether [at, last) starts with word, ignoring case.
bool startsWithWord(const char* at, const char* last, const char* word) {
    std::size_t length = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (lower(at[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

const char* skipDigits(const char* at, const char* last) {
    while (at != last && isDigit(*at)) {
        ++at;
    }
    return at;
}

// The end of "nan" with its optional "(chars)", where the parenthesised part counts only when it is closed.
const char* endOfNan(const char* at, const char* last) {
    // The caller has matched the three letters. "nan(a1)" is taken whole, while "nan(a1" ends
    // after "nan".
    at += 3;
    if (at == last || *at != '(') {
        return at;
    }
    const char* inside = at + 1;
    while (inside != last &&
           (isDigit(*inside) || lower(*inside) >= 'a' && lower(*inside) <= 'z' || *inside == '_')) {
        ++inside;
    }
    return (inside != last && *inside == ')') ? inside + 1 : at;
}

// A decimal number with an optional exponent; an exponent without digits is not part of it.
const char* endOfDecimal(const char* at, const char* last, bool& nonZero) {
    const char* start = at;
    const char* digitsEnd = skipDigits(at, last);
    bool hasDigits = digitsEnd != at;
    at = digitsEnd;
    if (at != last && *at == '.') {
        const char* fraction = skipDigits(at + 1, last);
        // Digits on either side of the point are enough: "5." and ".5" are numbers, a lone "." is
        // not.
        hasDigits = hasDigits || fraction != at + 1;
        at = fraction;
    }
    if (!hasDigits) {
        return nullptr;
    }
    // Only the part before the exponent is looked at, so that readNumber can tell a true zero such
    // as "0e5" from a value too small to hold.
    for (const char* c = start; c != at; ++c) {
        nonZero = nonZero || (isDigit(*c) && *c != '0');
    }
    if (at != last && lower(*at) == 'e') {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) {
            ++exponent;
        }
        const char* exponentEnd = skipDigits(exponent, last);
        if (exponentEnd != exponent) {
            at = exponentEnd;
        }
    }
    return at;
}

// One conversion per type: a float read through double would be rounded twice and could land on a
// neighbour.
template <class Number> Number fromText(const std::string& text);
template <> float fromText<float>(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}
template <> double fromText<double>(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// value is written only on success. Nothing but a minus may precede the number, so a plus sign or
// a space gives invalid_argument with the pointer back at first.
template <class Number>
std::from_chars_result readNumber(const char* first, const char* last, Number& value) {
    const char* at = first;
    bool negative = at != last && *at == '-';
    if (negative) {
        ++at;
    }
    if (startsWithWord(at, last, "inf")) {
        value = negative ? -INFINITY : INFINITY;
        return {startsWithWord(at, last, "infinity") ? at + 8 : at + 3, std::errc()};
    }
    if (startsWithWord(at, last, "nan")) {
        value = negative ? -NAN : NAN;
        return {endOfNan(at, last), std::errc()};
    }
    bool nonZero = false;
    const char* end = endOfDecimal(at, last, nonZero);
    if (!end) {
        return {first, std::errc::invalid_argument};
    }
    // The copy ends where the scan did, as strtof and strtod need a terminator and would otherwise
    // accept more, such as the hexadecimal "0x10", read here as 0 ending before the x.
    Number read = fromText<Number>(std::string(first, end));
    // "1e999" comes back infinite and "1e-999" zero with a nonzero digit: both are out of range,
    // with the pointer past the number.
    if (std::isinf(read) || (read == 0 && nonZero)) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

// The digits and decimal exponent of the shortest text that reads back as value (value > 0, finite): of
// the texts with that many digits, the nearest to value.
struct Decimal {
    // Digits "125" with exponent 1 stand for 1.25e+01, that is 12.5.
    std::string digits;
    int exponent = 0;
};

bool decimalOf(long long mantissa, int exponent, int precision, Decimal& out) {
    std::string digits = std::to_string(mantissa);
    // A neighbour may gain or lose a digit, as 99 + 1 = 100 at precision 2, and then exponent no
    // longer fits it.
    if (static_cast<int>(digits.size()) != precision) {
        return false;
    }
    out.digits = digits;
    out.exponent = exponent;
    return true;
}

std::string asScientificText(const Decimal& decimal) {
    std::string text = decimal.digits.substr(0, 1);
    if (decimal.digits.size() > 1) {
        text += "." + decimal.digits.substr(1);
    }
    char exponent[8];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                  std::abs(decimal.exponent));
    return text + exponent;
}

Decimal shortestDecimal(float value) {
    // Nine significant digits identify any float, so the search ends with a match at the latest
    // there.
    for (int precision = 1; precision <= 9; ++precision) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        std::string text = buffer;
        std::size_t e = text.find('e');
        // "1.25e+01" has its e at 4, so the digits are "1" and the 2 characters from index 2.
        std::string digits = text.substr(0, 1) + (precision > 1 ? text.substr(2, e - 2) : "");
        int exponent = std::atoi(text.c_str() + e + 1);
        long long nearest = std::atoll(digits.c_str());
        // printf's digits are the nearest, ties to even as the standard wants. Where the gaps to the
        // neighbouring floats differ on the two sides (at powers of two), they may miss while a neighbour on
        // the wider side still reads back.
        Decimal best;
        double bestDistance = INFINITY;
        for (long long mantissa : {nearest, nearest - 1, nearest + 1}) {
            Decimal candidate;
            if (!decimalOf(mantissa, exponent, precision, candidate)) {
                continue;
            }
            double read = std::strtod(asScientificText(candidate).c_str(), nullptr);
            double distance = std::fabs(read - static_cast<double>(value));
            if (static_cast<float>(read) == value && distance < bestDistance) {
                best = candidate;
                bestDistance = distance;
                if (mantissa == nearest) {
                    break;
                }
            }
        }
        if (bestDistance != INFINITY) {
            // The exponent belongs to the first digit, so dropping trailing zeros leaves it right.
            while (best.digits.size() > 1 && best.digits.back() == '0') {
                best.digits.pop_back();
            }
            return best;
        }
    }
    return {"0", 0};
}

std::string asFixedText(const Decimal& decimal, float value) {
    int length = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= length - 1) {
        // A whole number prints all its digits exactly: as short as trailing zeros, and nearer.
        char buffer[64];
        // For 1073741824 the digits are "10737418" with exponent 9, yet all ten digits are
        // printed.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    if (decimal.exponent >= 0) {
        return decimal.digits.substr(0, decimal.exponent + 1) + "." +
               decimal.digits.substr(decimal.exponent + 1);
    }
    // Digits "125" with exponent -3 get two zeros: "0.00125".
    return "0." + std::string(-decimal.exponent - 1, '0') + decimal.digits;
}

std::string shortestText(float value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    // signbit also catches negative zero, written as "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    float magnitude = std::fabs(value);
    if (std::isinf(magnitude)) {
        return sign + "inf";
    }
    if (magnitude == 0) {
        return sign + "0";
    }
    Decimal decimal = shortestDecimal(magnitude);
    std::string fixed = asFixedText(decimal, magnitude);
    std::string scientific = asScientificText(decimal);
    // Fixed wins a tie: 10000 stays, as "1e+04" is no shorter, while 100000 becomes "1e+05".
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

} // namespace

std::from_chars_result NumberText::readFloat(const char* first, const char* last, float& value) {
    return readNumber(first, last, value);
}

std::from_chars_result NumberText::readDouble(const char* first, const char* last, double& value) {
    return readNumber(first, last, value);
}

std::to_chars_result NumberText::writeShortest(char* first, char* last, float value) {
    std::string text = shortestText(value);
    // Too small a range is left untouched; no partial text is written.
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace engine
