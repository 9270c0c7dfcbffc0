#include "Popup/PlantPopup.h"

#include "Data/UserData.h"
#include "Network/ManagerPlant.h"
#include "Popup/PlantGetPopup.h"
#include "Popup/PlantSeedPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "UI/UiSound.h"
#include "eng/menu.h"
#include "eng/sprite.h"

namespace {
eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }
constexpr int kPot = 0;
}  // namespace

PlantPopup* PlantPopup::create() { return eng::createObject<PlantPopup>(); }

PlantPopup::PlantPopup()
    : tutorial(false),
      menu(nullptr),
      sowButton(nullptr),
      harvestButton(nullptr),
      seedPopup(nullptr),
      rewardPopup(nullptr) {}

PlantPopup::~PlantPopup() {
  ManagerPlant* model = ManagerPlant::sharedManagerPlant();
  if (shown) model->setDelegate(nullptr);
}

bool PlantPopup::init() {
  if (!LayerPopup::init()) return false;
  eng::Sprite* background = frame("ui_plant_bg_001.png");
  background->setAnchorPoint(eng::Vec2(0, 0));
  background->setPosition(35, 131);
  auto* close = MyMenuItemSprite::create(frame("ui_button_close_001.png"), frame("ui_button_close_002.png"), this,
                                         &PlantPopup::onClose);
  close->setPositionCenter(eng::Vec2(538, 715));
  harvestButton = MyMenuItemSprite::create(frame("UI_plant_button_002.png"), frame("UI_plant_button_003.png"),
                                           frame("UI_plant_button_003.png"), this, &PlantPopup::onPot1Get);
  sowButton = MyMenuItemSprite::create(frame("UI_plant_button_006.png"), frame("UI_plant_button_007.png"),
                                       frame("UI_plant_button_007.png"), this, &PlantPopup::onPot1Planting);
  for (MyMenuItemSprite* button : {harvestButton, sowButton}) button->setPositionCenter(eng::Vec2(101, 220));
  menu = eng::Menu::create({close, harvestButton, sowButton});
  menu->setPosition(0, 0);
  contentLayer->addChild(background, 0);
  contentLayer->addChild(menu, 1);
  seedPopup = PlantSeedPopup::create();
  rewardPopup = PlantGetPopup::create();
  for (LayerPopup* child : {static_cast<LayerPopup*>(seedPopup), static_cast<LayerPopup*>(rewardPopup)}) {
    child->setDelegate(this);
    child->setVisible(false);
    addChild(child, 2);
  }
  return true;
}

void PlantPopup::setShow(bool show) {
  LayerPopup::setShow(show, true);
  ManagerPlant* model = ManagerPlant::sharedManagerPlant();
  if (!show) {
    model->setDelegate(nullptr);
    return;
  }
  model->setDelegate(this);
  if (!UserData::getInstance()->getisTutorialPlant()) model->onTutorialInit();
  seedPopup->setVisible(false);
  rewardPopup->setVisible(false);
  setPlantState();
}

void PlantPopup::setTutorial(bool on) {
  tutorial = on;
  if (!on) setPlantState();
}

void PlantPopup::setEnabled(bool enabled) { menu->setEnabled(enabled); }

void PlantPopup::setPlantState() {
  const int state = ManagerPlant::sharedManagerPlant()->getPlantState(kPot);
  sowButton->setVisible(state == ManagerPlant::kEmpty);
  harvestButton->setVisible(state == ManagerPlant::kRipe);
}

void PlantPopup::updateView(ManagerPlant*) { setPlantState(); }

void PlantPopup::onPot1Planting(eng::Object*) {
  seedPopup->setTag(kPot + 1);
  seedPopup->setPotIdx(kPot);
  seedPopup->setShow(true);
}

void PlantPopup::onPot1Get(eng::Object*) {
  ManagerPlant* model = ManagerPlant::sharedManagerPlant();
  rewardPopup->setTag(kPot + 1);
  rewardPopup->setItemNum(model->getItemNum(kPot));
  rewardPopup->setShow(true);
  model->setInitPot(kPot);
  setPlantState();
}

void PlantPopup::onClose(eng::Object*) {
  UiSound::playButton();
  setShow(false);
}
