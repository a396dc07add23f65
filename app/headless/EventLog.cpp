/*
 * Builds each event as one line of JSON and puts it on the output stream; str, num and flag make
 * members that callers join with commas and pass to write.
 */
#include "headless/EventLog.h"

#include "engine/scene/NodeWriter.h"

using engine::NodeWriter;

void EventLog::write(const std::string& event, const std::string& fields) {
    // The comma is added only after existing fields: "a":1 becomes "a":1,"replay":true, while
    // empty fields become "replay":true alone.
    std::string marked = replay_ ? (fields.empty() ? "" : fields + ",") + flag("replay", true) : fields;
    std::fputs((line(now_(), event, marked) + "\n").c_str(), out_);
}

std::string EventLog::line(double t, const std::string& event, const std::string& fields) {
    std::string text = "{\"t\":" + time(t) + ",\"ev\":" + NodeWriter::quote(event);
    return fields.empty() ? text + "}" : text + "," + fields + "}";
}

void EventLog::flush() {
    std::fflush(out_);
}

std::string EventLog::str(const std::string& name, const std::string& value) {
    return NodeWriter::quote(name) + ":" + NodeWriter::quote(value);
}

std::string EventLog::num(const std::string& name, double value) {
    return NodeWriter::quote(name) + ":" + NodeWriter::number(value);
}

std::string EventLog::flag(const std::string& name, bool value) {
    return NodeWriter::quote(name) + ":" + (value ? "true" : "false");
}

std::string EventLog::time(double seconds) {
    std::string text = NodeWriter::number(seconds);
    // Text without a point gains one, so 3 becomes 3.0.
    return text.find('.') == std::string::npos ? text + ".0" : text;
}
