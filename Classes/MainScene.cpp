#include "MainScene.h"

#include "LevelControler.h"

// Until the start screen is built, the game opens on the template level.
engine::Scene* MainScene::scene() { return LevelControler::shareControler()->getSceneByTag(0); }
