/*
 * Checks how a resource name becomes a file path: a relative name is joined to the root with a
 * slash, while an absolute name or an empty root leaves the name as it is.
 */
#include "engine/platform/ResourcePaths.h"

#include <gtest/gtest.h>
#include <string>

using engine::ResourcePaths;

TEST(ResourcePaths, NamesResolveUnderTheRootUnlessAbsoluteOrWithoutRoot) {
    struct Case {
        const char* root;
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"/res", "level_scene.plist", "/res/level_scene.plist"},
        {"/res", "fonts/fontmap.txt", "/res/fonts/fontmap.txt"},
        {"build/res", "labyrinthMap.tmx", "build/res/labyrinthMap.tmx"},
        {"/res", "/tmp/own.png", "/tmp/own.png"},
        {"", "main_title.png", "main_title.png"},
        {"", "/tmp/own.png", "/tmp/own.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourcePaths(c.root).resolve(c.name), c.file) << c.root << " + " << c.name;
    }
}

TEST(ResourcePaths, StartsWithoutRoot) {
    // A default-constructed object behaves like the table's rows with an empty root.
    ResourcePaths paths;
    EXPECT_EQ(paths.root(), "");
    EXPECT_EQ(paths.resolve("share.png"), "share.png");
}
