#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/PixelRect.h"
#include "engine/render/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// Sprite frames by name, from sheets (".plist" frame lists with their textures). A sheet whose frames carry
// words has an English twin beside it ("level.en.plist", see LanguageFiles) holding those frames only, under
// the same names: while English is read, a frame is taken from the twin first.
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
    struct EnglishFrame {
        std::string sheet; // the Chinese sheet the frame stands in for
        RefPtr<SpriteFrame> frame;
    };

    void addFrame(const std::string& plistFile, SpriteFrame* frame);
    bool readSheet(const std::string& plistFile, std::vector<RefPtr<SpriteFrame>>& frames) const;
    void readEnglishTwins();

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::string> sheetOfFrame_;
    std::map<std::string, std::set<std::string>> framesOfSheet_;
    std::set<std::string> reportedMissing_;
    std::map<std::string, EnglishFrame> englishFrames_;
    // The loaded sheets whose twin was looked for, found or not.
    std::set<std::string> englishTried_;
};

} // namespace engine
