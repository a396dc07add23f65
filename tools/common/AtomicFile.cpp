/*
 * Contents go to a temporary sibling of the target, and commit() renames it into place in one
 * step. The caller fills it through writeText() or by writing to tempPath(), and must have closed
 * it before commit(). Until a rename has succeeded, committed_ stays false and the destructor
 * deletes the temporary.
 */
#include "AtomicFile.h"

#include "engine/platform/NonRegularFile.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace tools {

namespace {

std::filesystem::path tempNameFor(const std::filesystem::path& target) {
    // In process 42, out/a.png gives out/.a.png.tmp42, so two processes building the same target
    // don't share a temporary.
    auto name = "." + target.filename().string() + ".tmp" + std::to_string(::getpid());
    return target.parent_path() / name;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path target)
    : target_(std::move(target)), temp_(tempNameFor(target_)) {}

AtomicFile::~AtomicFile() {
    if (!committed_) {
        std::error_code ignored;
        std::filesystem::remove(temp_, ignored);
    }
}

bool AtomicFile::writeText(std::string_view text, std::string& error) {
    std::FILE* file = std::fopen(temp_.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temp_.string();
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose() stands first so that it runs even after a short write; it flushes the buffer, so a
    // full disk may show only here.
    written = (std::fclose(file) == 0) && written;
    if (!written) {
        error = "cannot write " + temp_.string();
    }
    return written;
}

bool AtomicFile::commit(std::string& error) {
    if (std::string inTheWay = engine::nonRegularFileAt(target_.string()); !inTheWay.empty()) {
        error = inTheWay + " stands at " + target_.string() + " and is left as it is";
        return false;
    }
    std::error_code code;
    std::filesystem::rename(temp_, target_, code);
    if (code) {
        error = "cannot rename " + temp_.string() + " to " + target_.string() + ": " + code.message();
        return false;
    }
    committed_ = true;
    return true;
}

} // namespace tools
