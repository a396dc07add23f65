/*
 * Converts text between the game's UTF-8 and Java strings. Outgoing text is decoded to UTF-16
 * here, with malformed bytes replaced, and handed to NewString, since JNI's NewStringUTF expects a
 * modified UTF-8 that differs for NUL and for characters above U+FFFF. Incoming text is encoded by
 * Java's own String.getBytes and copied into a NUL-terminated buffer. Both directions report
 * failure as null, with the Java exception logged and cleared.
 */
#include "JavaStrings.h"

#include "engine/base/Log.h"

#include <climits>

using engine::Log;

namespace {

constexpr char16_t Replacement = 0xFFFD;

// How long the sequence a lead byte starts is, and the range its second byte must lie in: narrowing
// that range refuses overlong forms, surrogates and values past U+10FFFF at the earliest byte.
struct LeadByte {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

// Length 0 marks a byte that can't start a sequence: a continuation byte, 0xC0, 0xC1 or anything
// above 0xF4.
LeadByte classify(unsigned char lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

void appendCodePoint(std::u16string& out, char32_t code) {
    if (code < 0x10000) {
        out += static_cast<char16_t>(code);
        return;
    }
    // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and
    // lower ten bits 0x200 give 0xDE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Must follow each call that can throw before the next JNI call is made, as few of those are
// allowed while an exception is pending.
bool takeJavaException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    Log::error(what);
    return true;
}

} // namespace

std::u16string JavaStrings::utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        LeadByte kind = classify(lead);
        if (kind.length <= 1) {
            out += kind.length == 1 ? static_cast<char16_t>(lead) : Replacement;
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes.
        // For E2 82 AC the code goes 0x2, 0x82, 0x20AC.
        char32_t code = lead & (0xFF >> (kind.length + 1));
        std::size_t taken = 1;
        for (; taken < kind.length && i + taken < text.size(); ++taken) {
            auto next = static_cast<unsigned char>(text[i + taken]);
            unsigned char low = taken == 1 ? kind.secondLow : 0x80;
            unsigned char high = taken == 1 ? kind.secondHigh : 0xBF;
            if (next < low || next > high) {
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (taken == kind.length) {
            appendCodePoint(out, code);
        } else {
            out += Replacement;
        }
        // A broken sequence costs one replacement, and decoding resumes at the byte that broke it:
        // E2 82 41 gives U+FFFD and then 'A'. taken is at least 1, so the loop moves on.
        i += taken;
    }
    return out;
}

jstring JavaStrings::newString(JNIEnv* env, std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    // NewString takes its length as a 32-bit signed jsize, so a longer text would be cut or turn
    // negative in the cast.
    if (units.size() > static_cast<std::size_t>(INT_MAX)) {
        Log::error(Log::format("a text of %zu UTF-16 units is too long for a Java string", units.size()));
        return nullptr;
    }
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (takeJavaException(env, "the VM could not make a Java string") || !text) {
        return nullptr;
    }
    return text;
}

// Null stands for a null string, a failure and an empty string alike, so callers must test the
// result before reading it. A NUL inside the text is copied too, and a reader of C strings stops
// there.
std::unique_ptr<char[]> JavaStrings::jstringToChar(JNIEnv* env, jstring text) {
    if (!text) {
        return nullptr;
    }
    jclass stringClass = env->GetObjectClass(text);
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    env->DeleteLocalRef(stringClass);
    if (takeJavaException(env, "String.getBytes(String) is missing") || !getBytes) {
        return nullptr;
    }
    jstring charset = env->NewStringUTF("UTF-8");
    if (takeJavaException(env, "the VM could not make the charset name") || !charset) {
        return nullptr;
    }
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    env->DeleteLocalRef(charset);
    if (takeJavaException(env, "a host string could not be encoded as UTF-8") || !bytes) {
        return nullptr;
    }
    jsize count = env->GetArrayLength(bytes);
    std::unique_ptr<char[]> copy;
    // An empty array leaves copy null.
    if (count >= 1) {
        // Value-initialised, so the byte after the copy is already the terminating NUL.
        copy = std::make_unique<char[]>(static_cast<std::size_t>(count) + 1);
        env->GetByteArrayRegion(bytes, 0, count, reinterpret_cast<jbyte*>(copy.get()));
    }
    env->DeleteLocalRef(bytes);
    return copy;
}
