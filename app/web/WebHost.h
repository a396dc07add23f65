#pragma once

#include "HostChannel.h"

#include <string>

// The host in a browser: web pages open in a new tab (http and https only), shares go to the browser's share
// sheet with the screenshot and pay only when the browser says the share happened, a walkthrough shows the
// level's hints, and, having no offer wall, it never answers a points check.
class WebHost : public HostChannel {
public:
    explicit WebHost(std::string writableDir) : writableDir_(std::move(writableDir)) {}
    void send(const std::string& message) override;

private:
    std::string writableDir_;
};
