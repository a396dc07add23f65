#pragma once

#include <string>
#include <vector>

struct ToolResult {
    int exitCode = -1;
    std::string messages; // what it wrote to stdout and stderr
};

// Runs a program with an argument vector and waits for it, collecting what it prints.
class ToolRunner {
public:
    static ToolResult run(const std::vector<std::string>& arguments);
};
