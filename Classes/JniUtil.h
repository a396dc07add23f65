#pragma once

#include <string>

class HostChannel;

// The sending side of the host bridge: builds the JSON messages and hands them to the host.
class JniUtil {
public:
    // Delivers the message to the host's callJni; logs it when no host is connected.
    static void callJni(const char* message);
    // {"group":"G", "func":"F", "attr":{A}}: group and func are escaped as JSON strings; attr is a
    // fragment the caller built with the helpers below.
    static std::string buildMessage(const std::string& group, const std::string& func,
                                    const std::string& attr);
    static void send(const std::string& group, const std::string& func, const std::string& attr = "");
    static std::string urlAttribute(const std::string& url);
    static std::string shareAttribute(int levelTag);

    // While held, messages are logged and dropped: what the player merely watches tells the host nothing.
    static void holdMessages(bool held);
    static void setChannel(HostChannel* channel);
    static HostChannel* channel();
};
