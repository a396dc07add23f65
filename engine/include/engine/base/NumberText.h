#pragma once

#include <charconv>
#include <type_traits>

namespace engine {

// Number text as std::from_chars and std::to_chars read and write it, on every standard library: some
// (the web build's) have the whole-number forms only. Whole numbers go to the standard functions; floating
// ones are read and written here, to the same results.
class NumberText {
public:
    // The longest prefix of [first, last) in from_chars' general form: no leading blanks or '+', "inf",
    // "infinity" and "nan" in any case. A value out of the type's range leaves value as it was and answers
    // result_out_of_range.
    static std::from_chars_result readFloat(const char* first, const char* last, float& value);
    static std::from_chars_result readDouble(const char* first, const char* last, double& value);

    // The shortest text that reads back as value, fixed or scientific, whichever is shorter (fixed on a
    // tie), as to_chars without a format writes it.
    static std::to_chars_result writeShortest(char* first, char* last, float value);

    template <class Number>
    static std::from_chars_result read(const char* first, const char* last, Number& value) {
        if constexpr (std::is_same_v<Number, float>) {
            return readFloat(first, last, value);
        } else if constexpr (std::is_same_v<Number, double>) {
            return readDouble(first, last, value);
        } else {
            return std::from_chars(first, last, value);
        }
    }
};

} // namespace engine
