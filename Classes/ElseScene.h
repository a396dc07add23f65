#pragma once

#include "engine/render/SpriteBatch.h"
#include "engine/scene/Layer.h"

// Base of the screens and dialogs drawn from the shared interface sheet through one sprite batch.
class ElseScene : public engine::Layer {
public:
    static ElseScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual engine::SpriteBatch* getEveryactors() { return everyactors; }
    virtual void setEveryactors(engine::SpriteBatch* batch) { everyactors = batch; }

protected:
    engine::SpriteBatch* everyactors = nullptr;
};
