#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteBatch.h"
#include "engine/scene/Node.h"

// One level tile of the level selection: the level's cover, its number on a badge, a lock while the level
// is not open yet and a check mark once it is passed.
class LevelItemNode : public engine::Node {
public:
    static constexpr engine::Size TileSize{240, 160};

    static LevelItemNode* create(int levelTag, engine::Size size);
    void onEnter() override;

    virtual engine::SpriteBatch* getLevelImageactors() { return levelImageactors.get(); }
    virtual void setLevelImageactors(engine::SpriteBatch* batch) { levelImageactors = batch; }
    virtual int getLevelTag() { return levelTag; }
    virtual void setLevelTag(int tag) { levelTag = tag; }
    virtual bool getIsLock() { return isLock; }
    virtual void setIsLock(bool value) { isLock = value; }
    virtual void onCreateMenu();
    virtual bool initWithLevel(int tag, engine::Size size);

    using engine::Node::init;
    // makeAutoreleased runs this; the tile's real set-up is initWithLevel.
    bool init(int tag, engine::Size size) { return initWithLevel(tag, size); }

private:
    void addToBatch(const char* frame, engine::Point position);

    engine::RefPtr<engine::SpriteBatch> levelImageactors;
    int levelTag = 0;
    bool isLock = false;
};
