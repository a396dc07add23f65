#pragma once

#include <jni.h>
#include <memory>
#include <string>
#include <string_view>

// Text crossing the native interface. Java strings are built from UTF-16, because the interface's
// "modified UTF-8" would corrupt every character outside the basic plane; malformed UTF-8 becomes U+FFFD.
class JavaStrings {
public:
    // Each maximal ill-formed subpart becomes one U+FFFD, the Unicode standard's recommended practice.
    static std::u16string utf8ToUtf16(std::string_view text);
    // Null, after a log line, when the VM cannot make the string.
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // A new NUL-terminated UTF-8 copy of the string, from its getBytes("UTF-8"); null for a null or empty
    // string.
    static std::unique_ptr<char[]> jstringToChar(JNIEnv* env, jstring text);
};
