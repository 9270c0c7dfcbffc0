#include "Tutorial/StageTutorialLayer.h"

StageTutorialLayer* StageTutorialLayer::create() { return eng::createObject<StageTutorialLayer>(); }

StageTutorialLayer::StageTutorialLayer() : step(-1) {}

StageTutorialLayer::~StageTutorialLayer() = default;

bool StageTutorialLayer::init() { return BaseLayer::init(); }

void StageTutorialLayer::onStart() { step = 0; }

void StageTutorialLayer::onStart2() { step = 4; }
