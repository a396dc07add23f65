/*
 * Picks string values out of host messages by text search, without parsing them, and recognises
 * web addresses.
 */
#include "common/HostMessage.h"

std::string HostMessage::stringField(const std::string& message, const std::string& name) {
    // The search needs the colon and the opening quote right after the name, so a numeric field
    // reads as absent.
    std::string key = "\"" + name + "\":\"";
    auto at = message.find(key);
    if (at == std::string::npos) {
        return "";
    }
    std::string value;
    for (std::size_t i = at + key.size(); i < message.size(); ++i) {
        char c = message[i];
        if (c == '"') {
            break;
        }
        // An escaped quote is taken here as plain text, so it does not end the value.
        if (c == '\\' && i + 1 < message.size()) {
            char escaped = message[++i];
            value += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            continue;
        }
        value += c;
    }
    return value;
}

bool HostMessage::isWebAddress(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) &&
           url.find_first_of(" \n\r\t") == std::string::npos;
}
