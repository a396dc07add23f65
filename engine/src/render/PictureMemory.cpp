/*
 * Counts bytes held and their highest total in atomics shared by the whole process; remove must be
 * given what add was given, or the unsigned count drifts or wraps.
 */
#include "engine/render/PictureMemory.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<std::size_t> held{0};
std::atomic<std::size_t> most{0};

} // namespace

void PictureMemory::add(std::size_t bytes) {
    std::size_t now = held += bytes;
    std::size_t before = most.load();
    // A failed exchange reloads before, so the loop ends once this total or a higher one is
    // stored.
    while (now > before && !most.compare_exchange_weak(before, now)) {
    }
}

void PictureMemory::remove(std::size_t bytes) {
    held -= bytes;
}

std::size_t PictureMemory::bytes() {
    return held.load();
}

std::size_t PictureMemory::peak() {
    return most.load();
}

void PictureMemory::resetPeak() {
    most = held.load();
}

} // namespace engine
