#include "Tutorial/TGameHudLayer.h"

#include "Battle/BattleEffect.h"
#include "eng/reset_hooks.h"

namespace {
TGameHudLayer* s_tHud = nullptr;
}

TGameHudLayer* TGameHudLayer::sharedTGameHudLayer() {
  if (!s_tHud) {
    eng::forgetAtReset(s_tHud);
    auto* hud = new TGameHudLayer();
    s_tHud = hud;
    hud->init();
    hud->autorelease();
  }
  return s_tHud;
}

TGameHudLayer::TGameHudLayer() = default;

TGameHudLayer::~TGameHudLayer() {
  if (s_tHud == this) s_tHud = nullptr;
}

void TGameHudLayer::onMissilAction(float x, float y) {
  BattleEffect::playOnce(this, 2, x, y, 0.8f, "missile_%03d.png", 1, 19, 1.0f);
  BattleEffect::playEffect(lastEffectId, "Sound/battle_se_rocket_002.mp3");
}
