/*
 * Starts a program with its stdout and stderr going to one temporary file, waits for it, then
 * reads the file back and deletes it. exitCode stays -1 when the program can't be started, and is
 * -1 too when a signal ended it.
 */
#include "ToolRunner.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ToolResult ToolRunner::run(const std::vector<std::string>& arguments) {
    ToolResult result;
    char capture[] = "/tmp/wobblix-tool-XXXXXX";
    int fd = mkstemp(capture);
    if (fd < 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fd, STDERR_FILENO);
    // argv needs writable char pointers; they point into these strings, which must outlive the
    // spawn.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // A signal can interrupt the wait, so it is tried again.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fd);
    std::ifstream in(capture);
    std::ostringstream text;
    text << in.rdbuf();
    result.messages = text.str();
    std::remove(capture);
    return result;
}
