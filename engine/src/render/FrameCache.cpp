/*
 * Keeps sprite frames by name, loaded and dropped a sheet at a time. addSheet() reads a sheet
 * whole before it registers anything, so a failed read leaves the cache as it was. `frames_`,
 * `sheetOfFrame_` and `framesOfSheet_` change together and give a name to one sheet, the last that
 * brought it. English pictures lie apart in `englishFrames_`, each tied to the sheet it stands in
 * for, and frame() chooses between the two at every lookup.
 */
#include "engine/render/FrameCache.h"

#include "engine/app/Stage.h"
#include "engine/base/Language.h"
#include "engine/base/Log.h"
#include "engine/platform/ResourcePaths.h"
#include "engine/render/LanguageFiles.h"
#include "engine/render/SheetPlist.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The texture named by a sheet sits beside the sheet.
std::string besideSheet(const std::string& plistFile, const std::string& textureFile) {
    // "ui/common.plist" with "common.png" gives "ui/common.png". A sheet without a folder, or an
    // absolute texture path, leaves the texture name as it is.
    std::size_t slash = plistFile.rfind('/');
    if (slash == std::string::npos || (!textureFile.empty() && textureFile[0] == '/')) {
        return textureFile;
    }
    return plistFile.substr(0, slash + 1) + textureFile;
}

bool fitsTexture(const SheetFrame& frame, const Texture& texture) {
    // A rotated frame lies on its side in the texture while its rectangle keeps the upright size.
    // A 40x10 one at x = 80 takes 10 columns, up to 90, and fits a texture 100 wide; unswapped it
    // would seem to reach 120.
    Size occupied = frame.rotated ? Size(frame.rect.size.height, frame.rect.size.width) : frame.rect.size;
    return frame.rect.minX() >= 0 && frame.rect.minY() >= 0 && occupied.width > 0 && occupied.height > 0 &&
           frame.rect.minX() + occupied.width <= static_cast<float>(texture.width()) &&
           frame.rect.minY() + occupied.height <= static_cast<float>(texture.height());
}

} // namespace

FrameCache& FrameCache::shared() {
    static FrameCache cache;
    return cache;
}

bool FrameCache::addSheet(const std::string& plistFile) {
    if (hasSheet(plistFile)) {
        return true;
    }
    std::vector<RefPtr<SpriteFrame>> frames;
    if (!readSheet(plistFile, frames)) {
        return false;
    }
    // The entry is made even when no frame fitted, so hasSheet() is true and the file is not read
    // again.
    std::set<std::string>& added = framesOfSheet_[plistFile];
    for (const RefPtr<SpriteFrame>& frame : frames) {
        addFrame(plistFile, frame.get());
        added.insert(frame->name());
    }
    return true;
}

bool FrameCache::readSheet(const std::string& plistFile, std::vector<RefPtr<SpriteFrame>>& frames) const {
    std::optional<SheetLayout> layout = loadSheetPlist(Stage::resources().resolve(plistFile));
    if (!layout) {
        return false;
    }
    std::string textureFile = besideSheet(plistFile, layout->textureFile);
    Texture* texture = TextureCache::shared().get(textureFile);
    if (!texture) {
        return false;
    }
    for (const SheetFrame& entry : layout->frames) {
        if (!fitsTexture(entry, *texture)) {
            Log::warning("Frame " + entry.name + " of " + plistFile + " lies outside " + textureFile +
                         "; left out");
            // Only this frame is dropped; the rest of the sheet still loads.
            continue;
        }
        frames.emplace_back(SpriteFrame::create(texture, entry.rect, entry.rotated, entry.offset,
                                                entry.sourceSize, entry.name));
    }
    return true;
}

void FrameCache::readEnglishTwins() {
    for (const auto& [plistFile, names] : framesOfSheet_) {
        // Each sheet is tried once, whether or not it has a twin. That lets frame() call this at
        // every English lookup, and a sheet added later is picked up at the next one.
        if (!englishTried_.insert(plistFile).second) {
            continue;
        }
        std::string twin = LanguageFiles::englishName(plistFile);
        std::vector<RefPtr<SpriteFrame>> frames;
        if (!LanguageFiles::exists(twin) || !readSheet(twin, frames)) {
            continue;
        }
        for (const RefPtr<SpriteFrame>& frame : frames) {
            // A twin may only replace names its sheet still holds. One that another sheet has
            // taken over is left out too.
            if (!names.count(frame->name())) {
                Log::warning("Frame " + frame->name() + " of " + twin + " has no Chinese frame in " +
                             plistFile + "; left out");
                continue;
            }
            englishFrames_[frame->name()] = {plistFile, frame};
        }
    }
}

void FrameCache::addFrame(const std::string& plistFile, SpriteFrame* frame) {
    const std::string& name = frame->name();
    // A later sheet that reuses a name takes the frame over.
    if (auto previous = sheetOfFrame_.find(name);
        previous != sheetOfFrame_.end() && previous->second != plistFile) {
        // Otherwise removing the earlier sheet would take the later one's frame with it: if
        // a.plist and b.plist both bring "ok.png", b.plist loaded last, removing a.plist must
        // leave "ok.png" alone.
        framesOfSheet_[previous->second].erase(name);
    }
    frames_[name] = frame;
    sheetOfFrame_[name] = plistFile;
    // The name is known again, so if its sheet goes, the next failed lookup is logged anew.
    reportedMissing_.erase(name);
}

void FrameCache::removeSheet(const std::string& plistFile) {
    auto sheet = framesOfSheet_.find(plistFile);
    if (sheet == framesOfSheet_.end()) {
        return;
    }
    for (const std::string& name : sheet->second) {
        frames_.erase(name);
        sheetOfFrame_.erase(name);
        // The English picture under this name may come from another sheet, which then keeps it.
        if (auto english = englishFrames_.find(name);
            english != englishFrames_.end() && english->second.sheet == plistFile) {
            englishFrames_.erase(english);
        }
    }
    // Erased only now, since the loop walks the set of names inside this entry.
    framesOfSheet_.erase(sheet);
    // Lets the twin be read again if the sheet comes back.
    englishTried_.erase(plistFile);
}

bool FrameCache::hasSheet(const std::string& plistFile) const {
    return framesOfSheet_.count(plistFile) != 0;
}

// Tries the English picture, then the sheet's own, and returns null when neither exists, with one
// warning per name. The cache holds the reference behind the returned pointer.
SpriteFrame* FrameCache::frame(const std::string& name) {
    // The twins are read when first asked for, so that a language chosen after the sheets were loaded
    // (at start, the common sheets) still finds its words, and a Chinese game never reads them.
    if (Language::isEnglish()) {
        readEnglishTwins();
        auto english = englishFrames_.find(name);
        auto sheet = sheetOfFrame_.find(name);
        // A frame another sheet has taken the name over for keeps its own picture.
        if (english != englishFrames_.end() && sheet != sheetOfFrame_.end() &&
            sheet->second == english->second.sheet) {
            return english->second.frame.get();
        }
    }
    if (auto found = frames_.find(name); found != frames_.end()) {
        return found->second.get();
    }
    if (reportedMissing_.insert(name).second) {
        Log::warning("Frame " + name + " is in no loaded sheet");
    }
    return nullptr;
}

std::string FrameCache::sheetOf(const std::string& frameName) const {
    auto found = sheetOfFrame_.find(frameName);
    return found == sheetOfFrame_.end() ? std::string() : found->second;
}

// Goes through both tables, as a texture may carry ordinary frames or English ones. Areas are not
// merged, so frames that share texels give repeated or overlapping entries.
std::vector<PixelRect> FrameCache::areasOn(const Texture& texture) const {
    std::vector<PixelRect> areas;
    for (const auto& [name, frame] : frames_) {
        if (frame->texture() == &texture) {
            areas.push_back(frame->texelArea());
        }
    }
    for (const auto& [name, english] : englishFrames_) {
        if (english.frame->texture() == &texture) {
            areas.push_back(english.frame->texelArea());
        }
    }
    return areas;
}

void FrameCache::clear() {
    frames_.clear();
    sheetOfFrame_.clear();
    framesOfSheet_.clear();
    reportedMissing_.clear();
    // The twins and the record of sheets tried must go together: with the record left behind, a
    // sheet loaded again would never get its English frames back.
    englishFrames_.clear();
    englishTried_.clear();
}

} // namespace engine
