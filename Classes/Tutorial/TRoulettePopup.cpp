/*
 * Passes the tutorial's choices to the battle roulette as settings and directs its result to the
 * shared tutorial scene, made then if none exists.
 */
#include "Tutorial/TRoulettePopup.h"

#include "Tutorial/TutorialScene.h"

TRoulettePopup* TRoulettePopup::create() { return eng::createObject<TRoulettePopup>(); }

TRoulettePopup::TRoulettePopup()
    : RoulettePopup(RoulettePopupSettings{.closeable = false, .spendsItem = false, .closeDelay = kCloseDelay}) {}

TRoulettePopup::~TRoulettePopup() = default;

GameScene* TRoulettePopup::resultScene() const { return TutorialScene::sharedScene(); }
