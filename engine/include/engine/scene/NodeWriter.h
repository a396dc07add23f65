#pragma once

#include <string>

namespace engine {

// Collects the fields of one node for a scene dump, as the members of a JSON object.
class NodeWriter {
public:
    void field(const std::string& name, const std::string& text);
    void field(const std::string& name, double number);
    void field(const std::string& name, bool flag);
    void rawField(const std::string& name, const std::string& json);
    const std::string& json() const { return json_; }

    static std::string quote(const std::string& text);
    static std::string number(double value);

private:
    void key(const std::string& name);
    std::string json_;
};

} // namespace engine
