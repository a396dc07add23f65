#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/PixelRect.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Sprite frames by name, from sheets (".plist" frame lists with their textures).
class FrameCache {
public:
    static FrameCache& shared();
    // Adds every frame of the sheet; a missing or damaged sheet adds nothing (one log line).
    bool addSheet(const std::string& plistFile);
    // Removes the frames that sheet added; sprites that use them keep drawing.
    void removeSheet(const std::string& plistFile);
    bool hasSheet(const std::string& plistFile) const;
    // Null, with one log line per name, when no loaded sheet has the frame.
    SpriteFrame* frame(const std::string& name);
    // The sheet a frame came from ("" when unknown).
    std::string sheetOf(const std::string& frameName) const;
    void clear();
    // The pixels each frame of the texture takes in it, a rotated frame as it lies turned.
    std::vector<PixelRect> areasOn(const Texture& texture) const;

private:
    void addFrame(const std::string& plistFile, SpriteFrame* frame);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::string> sheetOfFrame_;
    std::map<std::string, std::set<std::string>> framesOfSheet_;
    std::set<std::string> reportedMissing_;
};

} // namespace engine
