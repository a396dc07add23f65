#pragma once

namespace engine {
class Layer;
}

// The table of levels: tag → the level's factory and its cover frame.
class LevelRegistry {
public:
    // A new autoreleased level layer for the tag (the template level for unknown tags).
    static engine::Layer* createLevel(int tag);
    static const char* coverOf(int tag);
    // The name of the level's sheet (without extension), or null for tags without one.
    static const char* sheetOf(int tag);
};
