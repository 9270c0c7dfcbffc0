#include "Tutorial/PlantTutorialLayer.h"

PlantTutorialLayer* PlantTutorialLayer::create() { return eng::createObject<PlantTutorialLayer>(); }

PlantTutorialLayer::PlantTutorialLayer() : step(-1) {}

PlantTutorialLayer::~PlantTutorialLayer() = default;

bool PlantTutorialLayer::init() { return BaseLayer::init(); }

void PlantTutorialLayer::onStart() { step = 0; }
