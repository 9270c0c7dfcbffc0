/*
 * Builds the scrolling world map and keeps its buttons, fogs, background and moving decorations in
 * step with the scroll offset and the player's progress. init makes and places the objects,
 * applies progress from UserData, then attaches them to the map container. The layer is its own
 * scroll delegate, so a scroll report starts or stops the decorations, hides buttons out of view,
 * stores the offset and swaps the three background pictures. The offset and the avatar's stage
 * live in DataGameSetup, outside this layer, so other code can read or reset them. Taps and
 * mission messages go to the parent scene, which has to be set after init because init clears it.
 */
#include "Scene/MapScrollLayer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Data/DataGameSetup.h"
#include "Data/DataStage.h"
#include "Data/UserData.h"
#include "Scene/KeyMenuItemSprite.h"
#include "Scene/MapScene.h"
#include "Scene/StageFog.h"
#include "Scene/StageMenuItemSprite.h"
#include "Scene/StageTile.h"
#include "UI/UiSound.h"
#include "eng/actions/animate.h"
#include "eng/actions/animation.h"
#include "eng/actions/call_func.h"
#include "eng/actions/flip_x.h"
#include "eng/actions/move_actions.h"
#include "eng/actions/repeat.h"
#include "eng/actions/rotate_actions.h"
#include "eng/actions/scale_actions.h"
#include "eng/actions/sequence.h"
#include "eng/director.h"
#include "eng/layer.h"
#include "eng/log.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/texture.h"
#include "eng/widgets/particle_batch_node.h"
#include "eng/widgets/particle_system.h"

namespace {

// Where each stage's point lies on the map, in order of stage number.
constexpr eng::Vec2 kStagePoints[MapScrollLayer::kStages] = {
    {495, 124},   {347, 103},   {221, 104},   {142, 182},   {161, 296},   {295, 328},   {458, 373},   {437, 503},
    {305, 529},   {158, 539},   {84, 640},    {95, 764},    {198, 838},   {330, 859},   {455, 889},   {435, 1000},
    {309, 1014},  {211, 1046},  {321, 1135},  {186, 1201},  {183, 1660},  {324, 1737},  {193, 1788},  {71, 1849},
    {166, 1932},  {301, 1954},  {428, 2030},  {292, 2075},  {153, 2090},  {94, 2204},   {158, 2309},  {287, 2356},
    {422, 2418},  {286, 2465},  {159, 2525},  {263, 2625},  {354, 2737},  {166, 2787},  {91, 2882},   {177, 3002},
    {451, 3241},  {439, 3373},  {323, 3470},  {203, 3577},  {146, 3704},  {297, 3740},  {471, 3759},  {512, 3891},
    {400, 3974},  {260, 4003},  {202, 4103},  {319, 4174},  {454, 4224},  {435, 4360},  {276, 4414},  {149, 4491},
    {224, 4589},  {379, 4637},  {353, 4783},  {218, 4836},  {104, 5077},  {178, 5176},  {293, 5255},  {325, 5362},
    {143, 5393},  {200, 5511},  {341, 5550},  {471, 5619},  {407, 5738},  {272, 5801},  {180, 5905},  {199, 6058},
    {308, 6140},  {443, 6174},  {535, 6267},  {469, 6373},  {319, 6403},  {152, 6413},  {80, 6539},   {220, 6638},
    {73, 6872},   {68, 7027},   {91, 7171},   {173, 7291},  {337, 7330},  {457, 7407},  {450, 7558},  {320, 7648},
    {158, 7685},  {75, 7813},   {117, 7958},  {263, 8013},  {424, 8046},  {495, 8172},  {406, 8277},  {263, 8332},
    {148, 8404},  {178, 8535},  {317, 8587},  {464, 8632},  {483, 9000},  {383, 9106},  {240, 9181},  {64, 9256},
    {119, 9388},  {289, 9419},  {460, 9428},  {477, 9565},  {320, 9611},  {134, 9623},  {39, 9736},   {123, 9873},
    {343, 9884},  {483, 10004}, {446, 10153}, {271, 10197}, {117, 10291}, {207, 10440}, {377, 10521}, {269, 10662},
    {404, 11080}, {409, 11240}, {235, 11339}, {97, 11419},  {38, 11554},  {166, 11657}, {304, 11715}, {414, 11819},
    {410, 12000}, {342, 12142}, {215, 12244}, {52, 12275},  {93, 12417},  {235, 12470}, {379, 12396}, {505, 12483},
    {468, 12619}, {328, 12658}, {174, 12674}, {88, 12796},  {151, 13258}, {225, 13372}, {380, 13454}, {422, 13561},
    {273, 13620}, {129, 13672}, {103, 13789}, {239, 13844}, {391, 13866}, {301, 13967}, {420, 14035}, {467, 14160},
    {380, 14258}, {266, 14347}, {335, 14437}, {442, 14516}, {264, 14542}, {151, 14619}, {151, 14743}, {239, 14846},
};

// Where each key gate's point lies.
constexpr eng::Vec2 kKeyPoints[MapScrollLayer::kGates] = {{270, 1287}, {282, 3062},  {121, 4957}, {248, 6743},
                                                          {504, 8758}, {118, 10741}, {61, 12935}, {286, 14929}};

// Height of each gate's fog, measured from 200 above the gate's point. Gate 0 lies at y 1287, so
// its fog starts at 1487 and, 1800 high, ends at 3287.
constexpr float kFogHeights[MapScrollLayer::kGates] = {1800, 1900, 2000, 2000, 2000, 2200, 2000, 2000};

// Buttons and the avatar stand this far above their point.
constexpr float kLift = 100;
// Gull flight: the off-screen x at either side and the base height of each gull.
constexpr float kGullLeft = -310;
constexpr float kGullRight = 960;
constexpr float kGullBase[3] = {1503, 2103, 2703};

// A pseudo-random value in [0, 1), and an integer from 0 to 200.
float random01() { return static_cast<float>(static_cast<double>(::lrand48()) / 2147483648.0); }
// Gives a scale from 0.3 up to, but not including, 0.8.
float gullScale() { return 0.3f + 0.5f * random01(); }
float gullDrop() { return static_cast<float>(::lrand48() % 201); }

// The pattern must hold exactly one integer conversion: "game_map_%03d.png" with 7 gives
// "game_map_007.png". A name longer than 63 characters would be cut off by the buffer.
std::string numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof name, pattern, n);
  return name;
}

// The frames of pattern numbered 1 to 3 over `seconds`, looped for ever.
eng::Action* frameLoop(const char* pattern, float seconds) {
  // The time given covers one full round, so each of the three frames gets a third of it: 3
  // seconds means one second a frame. Not restoring the original frame keeps the sprite from
  // jumping back to its first picture between rounds.
  std::vector<std::string> frames;
  for (int i = 1; i <= 3; ++i) frames.push_back(numbered(pattern, i));
  eng::Animation* animation = eng::Animation::create(frames, seconds / 3, 1);
  animation->setRestoreOriginalFrame(false);
  return eng::RepeatForever::create(eng::Animate::create(animation));
}

// placeEffect counts on the scale of 2 set here; a different scale would move the corner it aims
// for.
eng::Sprite* effect(const char* frame) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  sprite->setScale(2);
  return sprite;
}

// With scale 2 about its centre, a sprite at p plus its content size has its lower-left corner on p.
void placeEffect(eng::Sprite* sprite, eng::Vec2 p) {
  const eng::Size s = sprite->contentSize();
  sprite->setPosition(p + eng::Vec2(s.width, s.height));
}

}  // namespace

// Index counts from 0, so stage 1 is index 0. An index outside the table is clamped: -5 gives the
// first stage's point and 200 the last one's, which lets callers pass target - 1 or an unset stage
// without reading past the array.
eng::Vec2 MapScrollLayer::stagePoint(int index) {
  return kStagePoints[index < 0 ? 0 : index >= kStages ? kStages - 1 : index];
}

// Clamped like stagePoint, with gates counted from 0.
eng::Vec2 MapScrollLayer::keyPoint(int gate) { return kKeyPoints[gate < 0 ? 0 : gate >= kGates ? kGates - 1 : gate]; }

// Unlike the two point lookups this does not clamp: a gate that does not exist has a fog of height
// 0.
float MapScrollLayer::fogHeight(int gate) { return gate < 0 || gate >= kGates ? 0 : kFogHeights[gate]; }

// Picks the three neighbouring background bands, counted from 1, for a scroll offset that is zero
// or negative. Offset -2500 gives m = 2500 / 1000 + 1 = 3 and so bands 2, 3 and 4. At the ends a
// band is repeated instead of leaving the range: offset 0 gives 1, 1, 2. The middle entry is
// different for each distinct set, and setBG relies on that when it compares only the middle band.
void MapScrollLayer::bandsFor(float offsetY, int out[3]) {
  const int m = static_cast<int>(-offsetY) / 1000 + 1;
  if (m <= 1) {
    out[0] = 1, out[1] = 1, out[2] = 2;
  } else if (m >= kBands) {
    out[0] = kBands - 1, out[1] = kBands, out[2] = kBands;
  } else {
    out[0] = m - 1, out[1] = m, out[2] = m + 1;
  }
}

eng::Vec2 MapScrollLayer::tilePoint(int index) { return stagePoint(index) + eng::Vec2(0, kLift); }

// The offset that puts a stage's point at half the view's height. In a view 960 high, index 40 at
// y 3241 gives 480 - 3241 = -2761. For the lowest stages the result can be positive (480 - 124 =
// 356 for index 0); the scroll report then pulls the map back to 0.
float MapScrollLayer::centreOffset(int index) {
  return eng::Director::instance().visibleSize().height * 0.5f - stagePoint(index < 0 ? 0 : index).y;
}

// Index of the first stage not cleared, or kStages when all are cleared, so callers must test for
// that value before using it as an index. Closed gates are not considered here.
int MapScrollLayer::firstOpenStage() {
  UserData* user = UserData::getInstance();
  for (int i = 0; i < kStages; ++i)
    if (!user->getStageClear(i)) return i;
  return kStages;
}

MapScrollLayer* MapScrollLayer::create() { return eng::createObject<MapScrollLayer>(); }

// Everything starts null, so getStageButton, getKeyButton and getFog answer null until createObjs
// has run. A nextReadyStage of -1 means no popup waits for the avatar's walk.
MapScrollLayer::MapScrollLayer()
    : parentScene(nullptr),
      nextReadyStage(-1),
      mapContainer(nullptr),
      bands{nullptr, nullptr, nullptr},
      stageMenu(nullptr),
      keyMenu(nullptr),
      windmill(nullptr),
      gulls{nullptr, nullptr, nullptr},
      waterfall(nullptr),
      light(nullptr),
      orange(nullptr),
      balloon(nullptr),
      snow(nullptr),
      snowBatch(nullptr),
      fogs(),
      tile(nullptr) {}

// The delegate is this object itself, so it is cleared first: no scroll report can then arrive
// while the sprites it would touch are being removed.
MapScrollLayer::~MapScrollLayer() {
  setDelegate(nullptr);
  fogs.reset();
  removeAllChildren(true);
}

// The order matters. The starting offset is stored before setObjs reads it, and createObjs runs
// before setObjs because moving the map there already triggers a scroll report that touches the
// buttons and decorations. Returns false when the container or the scroll view cannot be made.
bool MapScrollLayer::init() {
  const eng::Size visible = eng::Director::instance().visibleSize();
  mapContainer = eng::Layer::create();
  if (!mapContainer || !initWithViewSize(visible, mapContainer)) return false;
  parentScene = nullptr;
  nextReadyStage = -1;
  const int last = UserData::getInstance()->getLastStage();
  DataGameSetup::sharedDataGameSetup()->setSTAGE_OFFSET_Y(centreOffset(last < 0 ? 0 : last));
  createObjs();
  setObjs();
  setFog();
  setTile();
  updateStageState();
  updateKeyState();
  addObjs();
  // setObjs left the bands with tag -1, which matches no band number, so this call always loads
  // the pictures.
  setBG(DataGameSetup::sharedDataGameSetup()->getSTAGE_OFFSET_Y());
  return true;
}

// A scene of another type, or null, leaves parentScene null; taps then only play their sound and
// nothing is relayed.
void MapScrollLayer::setParentScene(BaseScene* scene) { parentScene = dynamic_cast<MapScene*>(scene); }

// Only makes the objects; addObjs attaches them later. Stage buttons carry their number from 1 as
// tag, gate buttons theirs from 0, and the lookups and tap handlers depend on these tags.
void MapScrollLayer::createObjs() {
  for (eng::Sprite*& band : bands) band = eng::Sprite::create();
  stageMenu = eng::Menu::create();
  UserData* user = UserData::getInstance();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  for (int i = 0; i < kStages; ++i) {
    StageMenuItemSprite* button = StageMenuItemSprite::create(this, &MapScrollLayer::onStage);
    // The button takes the stage number from 1, while UserData is asked with the index from 0.
    button->setStageInfo(i + 1, user->getStageGrade(i));
    button->setTag(i + 1);
    button->setPositionCenter(stagePoint(i) + eng::Vec2(0, kLift));
    eng::ObjectArray* rows = setup->getStageInfo(i + 1);
    const auto* first = rows ? rows->atAs<DataStage>(0) : nullptr;
    if (first) {
      button->setCrown(first->isCrown);
    } else {
      eng::log("MapScrollLayer: stage %d has no row in the stage table; no crown", i + 1);
      button->setCrown(false);
    }
    // Buttons start hidden; cull shows those in view with the first scroll report.
    button->setVisible(false);
    stageMenu->addChild(button);
  }
  keyMenu = eng::Menu::create();
  fogs = eng::ObjectArray::create();
  for (int k = 0; k < kGates; ++k) {
    KeyMenuItemSprite* button = KeyMenuItemSprite::create(this, &MapScrollLayer::onKey);
    button->setTag(k);
    button->setPositionCenter(keyPoint(k) + eng::Vec2(0, kLift));
    button->setEnabled(false);
    if (k == kGates - 1) button->setKeyLast();
    keyMenu->addChild(button);
    // A fog is made for open gates too, so that the position in the array equals the gate number,
    // as getFog expects.
    fogs->add(StageFog::create());
  }
  tile = StageTile::create();

  windmill = effect("game_map_effect_001_001.png");
  for (eng::Sprite*& gull : gulls) gull = effect("game_map_effect_002_001.png");
  waterfall = effect("game_map_effect_003_001.png");
  light = effect("game_map_effect_005_001.png");
  orange = effect("game_map_effect_007_001.png");
  balloon = effect("game_map_effect_006_001.png");
  // When the particle file gives no system, snowBatch stays null as well, and addObjs tests for
  // that.
  snow = eng::ParticleSystem::create("particle/snow.plist");
  if (snow) {
    snow->setAnchorPoint({0, 0});
    snow->setPosition(0, 6960);
    snow->stopSystem();
    snowBatch = eng::ParticleBatchNode::createWithTexture(snow->texture(), 500);
    snowBatch->setVisible(false);
    snowBatch->addChild(snow);
  }
}

void MapScrollLayer::setObjs() {
  const float h = eng::Director::instance().visibleSize().height;
  mapContainer->setContentSize(eng::Size(640, kMapHeight));
  setDirection(Direction::Vertical);
  // Set before the offset below so that this first move is reported to scrollViewDidScroll, which
  // shows the buttons in view and starts the decorations.
  setDelegate(this);
  setContentOffset(eng::Vec2(0, DataGameSetup::sharedDataGameSetup()->getSTAGE_OFFSET_Y()), false);
  // Dragging never goes past the map's ends.
  setBounceable(false);
  // The lowest allowed offset shows the map's top edge at the top of the view. Centring one of the
  // last stages could go below it and show empty space.
  if (contentOffset().y < h - kMapHeight) setContentOffset(eng::Vec2(0, h - kMapHeight), false);
  // Marks the bands as holding no picture yet, so the next setBG cannot skip its work.
  for (eng::Sprite* band : bands) band->setTag(-1);
  for (eng::Menu* menu : {stageMenu, keyMenu}) {
    // With anchor and position at zero, a button's position is also its position on the map; cull
    // compares the two directly.
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
  }
  tile->setProfileImage(nullptr);

  placeEffect(windmill, {1, 1107});
  for (eng::Sprite* gull : gulls) placeEffect(gull, {kGullRight, 2003});
  placeEffect(waterfall, {287, 4878});
  placeEffect(light, {-2, 7269});
  const eng::Size lightSize = light->contentSize();
  // Replaces the scale of 2 by one for each axis, so the light covers 640 by 1619 whatever the
  // size of its picture: a width of 320 would give 640 / 320 = 2. The test avoids a division by
  // zero for an empty picture.
  if (lightSize.width > 0 && lightSize.height > 0) {
    light->setScaleX(640 / lightSize.width);
    light->setScaleY(1619 / lightSize.height);
  }
  placeEffect(orange, {240, 9833});
  placeEffect(balloon, {369, 13056});
}

void MapScrollLayer::setFog() {
  UserData* user = UserData::getInstance();
  for (int i = 0; i < kGates; ++i) {
    // The fog of an open gate gets neither height nor position.
    if (user->getKeyMission(i)) continue;
    StageFog* fog = getFog(i);
    fog->setHeigth(fogHeight(i));
    fog->setAnchorPoint({0, 0});
    fog->setPosition(0, keyPoint(i).y + 200);
  }
}

// The z-orders decide what covers what: bands at 0, buttons at 10, the light at 14, the avatar at
// 15, most decorations at 20 and the fogs at 30, above all of these, so that closed regions stay
// covered. The waterfall shares z 0 with the bands and is added after them to be drawn on top.
void MapScrollLayer::addObjs() {
  for (eng::Sprite* band : bands) mapContainer->addChild(band, 0);
  mapContainer->addChild(stageMenu, 10);
  mapContainer->addChild(keyMenu, 10);
  mapContainer->addChild(tile, 15);
  for (eng::Object* fog : *fogs) mapContainer->addChild(static_cast<StageFog*>(fog), 30);
  mapContainer->addChild(windmill, 20);
  for (eng::Sprite* gull : gulls) mapContainer->addChild(gull, 20);
  mapContainer->addChild(waterfall, 0);
  mapContainer->addChild(light, 14);
  mapContainer->addChild(orange, 20);
  mapContainer->addChild(balloon, 20);
  if (snowBatch) addChild(snowBatch, 0);
}

StageMenuItemSprite* MapScrollLayer::getStageButton(int stage) const {
  return stageMenu ? dynamic_cast<StageMenuItemSprite*>(stageMenu->getChildByTag(stage)) : nullptr;
}

KeyMenuItemSprite* MapScrollLayer::getKeyButton(int gate) const {
  return keyMenu ? dynamic_cast<KeyMenuItemSprite*>(keyMenu->getChildByTag(gate)) : nullptr;
}

StageFog* MapScrollLayer::getFog(int gate) const {
  return fogs && gate >= 0 && gate < static_cast<int>(fogs->count()) ? fogs->atAs<StageFog>(gate) : nullptr;
}

// updateStageState has to come before updateKeyState: it enables a gate's button once the stage
// below it is cleared, even if the gate is already open, and updateKeyState then disables the open
// ones. In the reverse order an open gate could be tapped again.
void MapScrollLayer::updateState() {
  updateStageState();
  updateKeyState();
  updateTile();
}

// As updateState, but first clears the fogs and scrolls up the map; updateTile then finds the gate
// open and lets the avatar walk through.
void MapScrollLayer::onOpenKey() {
  openNewStage();
  updateStageState();
  updateKeyState();
  updateTile();
}

void MapScrollLayer::updateStageState() {
  UserData* user = UserData::getInstance();
  for (int i = 0; i < kStages; ++i) {
    StageMenuItemSprite* button = getStageButton(i + 1);
    if (!button) continue;
    button->setStageInfo(i + 1, user->getStageGrade(i));
    // The first stage is always active, and the others need the stage before them cleared. From
    // the second group on, the gate below the group must be open too: with 20 stages to a gate,
    // index 45 asks for gate 45 / 20 - 1 = 1. Earlier gates are not checked.
    bool active = i == 0;
    if (i >= 1 && i < kStagesPerGate) active = user->getStageClear(i - 1);
    if (i >= kStagesPerGate) active = user->getStageClear(i - 1) && user->getKeyMission(i / kStagesPerGate - 1);
    button->setActive(active);
  }
  for (int k = 0; k < kGates; ++k) {
    KeyMenuItemSprite* button = getKeyButton(k);
    if (!button) continue;
    // Every gate is switched off first, so one whose stage is no longer cleared, as after a change
    // of game mode, does not stay tappable.
    button->setEnabled(false);
    button->showGuide(false);
    // The last gate opens no stage: never tappable.
    if (k != kGates - 1 && user->getStageClear(kStagesPerGate * k + kStagesPerGate - 1)) {
      button->setEnabled(true);
      button->showGuide(true);
    }
  }
}

// Only ever disables buttons; enabling them is left to updateStageState.
void MapScrollLayer::updateKeyState() {
  UserData* user = UserData::getInstance();
  for (int k = 0; k < kGates; ++k) {
    KeyMenuItemSprite* button = getKeyButton(k);
    if (!button) continue;
    const bool open = user->getKeyMission(k);
    button->setKeyCount(open);
    if (open) button->setEnabled(false);
  }
}

// Puts the avatar down without a walk. A stage remembered in BEFORE_LAST_STAGE wins; only when
// that is negative is the place worked out from the last stage reached.
void MapScrollLayer::setTile() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  const int before = setup->getBEFORE_LAST_STAGE();
  tile->setType(0);
  if (before >= 0) {
    tile->setStage(before);
    tile->setPosition(tilePoint(before));
    return;
  }
  // One past the last stage, then corrected. With 20 stages to a gate, a last stage of 19 gives
  // 20, which falls back to 19 while gate 0 is closed. A last stage of -1 gives 0, and 159 gives
  // 160, which ends as 159.
  int target = user->getLastStage() + 1;
  // The avatar waits on the last stage before a closed gate.
  if (target >= kStagesPerGate && target % kStagesPerGate == 0 && !user->getKeyMission(target / kStagesPerGate - 1))
    target -= 1;
  if (target < 0) target = 0;
  if (target > kStages - 1) target = kStages - 1;
  // Remembered so that updateTile knows where the next walk begins.
  setup->setBEFORE_LAST_STAGE(target);
  tile->setStage(target);
  tile->setPosition(tilePoint(target));
}

// Walks the avatar to the first stage not yet cleared. Nothing happens when all stages are cleared
// or the avatar is already there or beyond.
void MapScrollLayer::updateTile() {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  UserData* user = UserData::getInstance();
  const int before = setup->getBEFORE_LAST_STAGE();
  const int target = firstOpenStage();
  if (target >= kStages || before >= target) return;
  const int next = before + 1;
  if (next >= kStagesPerGate && next % kStagesPerGate == 0 && !user->getKeyMission(next / kStagesPerGate - 1)) {
    // The next stage lies behind a closed gate, so the avatar stays where it is. BEFORE_LAST_STAGE
    // is left unchanged on purpose: once the gate opens, the next call still sees a walk to make.
    tile->setPosition(tilePoint(before));
    tile->setStage(next);
    return;
  }
  // Stored before the walk starts, so a second call finds the target reached and does not start
  // another.
  setup->setBEFORE_LAST_STAGE(target);
  tile->setStage(target);
  // The walk covers one stage only, however far behind the avatar was: from 5 to a target of 9 it
  // is placed on 8 and walks to 9.
  tile->setPosition(tilePoint(target - 1));
  eng::Action* walk = eng::MoveTo::create(kWalkSeconds, tilePoint(target));
  // When the mission belongs to the current game mode and its stage is reached, its message takes
  // the place of a waiting ready popup: the avatar walks without the closing call.
  if (user->getmissionType() == user->getgamemode() && target >= user->getmissionStage()) {
    if (parentScene) parentScene->showMissionComplete();
    tile->runAction(walk);
    return;
  }
  if (nextReadyStage == -1)
    tile->runAction(walk);
  else
    tile->runAction(eng::Sequence::create(walk, eng::CallFunc::create([this] { onNextReadyStage(); })));
}

// Runs when the avatar's walk ends and acts like a tap on the stage button, sound included.
void MapScrollLayer::onNextReadyStage() {
  UiSound::playButton();
  if (parentScene) parentScene->onGameReady(nextReadyStage);
}

// Every open gate's fog is told to open, not only that of the newest gate, from the top gate down.
void MapScrollLayer::openNewStage() {
  UserData* user = UserData::getInstance();
  for (int i = kGates - 1; i >= 0; --i)
    if (user->getKeyMission(i))
      if (StageFog* fog = getFog(i)) fog->actionOpen(true);
  const eng::Vec2 now = contentOffset();
  // A smaller offset shows a higher part of the map: from -700 the view moves to -1200.
  setContentOffsetInDuration(eng::Vec2(0, now.y - 500), kOpenScrollSeconds);
}

void MapScrollLayer::onChangeGameMode() {
  updateStageState();
  updateKeyState();
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  // Drops the remembered stage so that setTile below works out the avatar's place from the current
  // progress; it must be reset before that call.
  setup->setBEFORE_LAST_STAGE(-1);
  const int last = UserData::getInstance()->getLastStage();
  setup->setSTAGE_OFFSET_Y(centreOffset(last < 0 ? 0 : last));
  // All buttons are shown before the long scroll; the scroll reports on the way hide those out of
  // view again.
  for (eng::Node* button : stageMenu->children()) button->setVisible(true);
  for (eng::Node* button : keyMenu->children()) button->setVisible(true);
  setContentOffsetInDuration(eng::Vec2(0, setup->getSTAGE_OFFSET_Y()), kModeScrollSeconds);
  setTile();
}

void MapScrollLayer::onStage(eng::Object* sender) {
  UiSound::playButton();
  auto* button = dynamic_cast<eng::Node*>(sender);
  // The tag is the stage number from 1, as onGameReady expects.
  if (button && parentScene) parentScene->onGameReady(button->tag());
}

void MapScrollLayer::onKey(eng::Object* sender) {
  UiSound::playButton();
  auto* button = dynamic_cast<eng::Node*>(sender);
  if (button && parentScene) parentScene->onKey(button->tag());
  // Refreshed after the scene has handled the tap, so a gate opened during that call is shown open
  // and disabled at once.
  updateKeyState();
}

void MapScrollLayer::setBG(float offsetY) {
  int wanted[3];
  bandsFor(offsetY, wanted);
  // Comparing the middle band is enough, as bandsFor gives each set its own middle. This keeps
  // most scroll reports from reloading pictures.
  if (bands[1]->tag() == wanted[1]) return;
  for (int i = 0; i < 3; ++i) {
    bands[i]->setSpriteFrame(numbered("game_map_%03d.png", wanted[i]));
    bands[i]->setTag(wanted[i]);
    bands[i]->setAnchorPoint({0, 0});
    // Band n starts at y 1000 n - 900, so band 3 lies at 2100. A band repeated at either end of
    // the map simply lies on its twin.
    bands[i]->setPosition(0, 1000.0f * static_cast<float>(wanted[i]) - 900);
  }
}

// Setting the offset to 0 calls this method again from inside itself; since 0 is not above 0, that
// inner call goes on to the full update and the recursion ends there.
void MapScrollLayer::scrollViewDidScroll(eng::ScrollView* view) {
  if (view != this) return;
  if (contentOffset().y > 0) {
    // The map's bottom never leaves the screen's bottom; the report of this move does the rest.
    setContentOffset(eng::Vec2(0, 0), false);
    return;
  }
  const float y = contentOffset().y;
  switchAmbient(y);
  cull(y);
  DataGameSetup::sharedDataGameSetup()->setSTAGE_OFFSET_Y(y);
  setBG(y);
}

void MapScrollLayer::scrollViewDidZoom(eng::ScrollView*) {}

// Shows only the buttons near the visible strip. With y = -2000 and a view 960 high the strip runs
// from 2000 to 2960: a stage button shows while its centre lies between 1900 and 2910, a gate
// button between 1900 and 2860.
void MapScrollLayer::cull(float y) {
  const float h = eng::Director::instance().visibleSize().height;
  const float bottom = -y;
  const float top = h - y;
  for (eng::Node* button : stageMenu->children()) {
    const float c = button->positionY();
    button->setVisible(c > bottom - 100 && c + 50 < top);
  }
  for (eng::Node* button : keyMenu->children()) {
    const float c = button->positionY();
    button->setVisible(c > bottom - 100 && c + 100 < top);
  }
}

// Runs on each scroll report, so the start and stop methods must bear repeated calls; the looping
// ones check their action's tag for this. The ranges are offsets, hence negative, and some
// overlap: at -1000 both the windmill and the gulls move.
void MapScrollLayer::switchAmbient(float y) {
  if (-1200 < y && y <= 0)
    actionWindmill();
  else
    stopWindmill();
  if (-2974 <= y && y <= -763)
    actionGull();
  else
    stopGull();
  if (-4873 <= y && y <= -3829)
    actionWarterfall();
  else
    stopWarterfall();
  if (-6156 <= y && y <= -5054)
    actionSnow();
  else
    stopSnow();
  if (-8900 <= y && y <= -6232)
    actionLight();
  else
    stopLight();
  if (-9876 <= y && y <= -8758)
    actionOrange();
  else
    stopOrange();
  if (-12140 <= y && y <= -11823)
    actionBalloon();
  else
    stopBalloon();
}

void MapScrollLayer::actionWindmill() {
  // Without this test each scroll report would add another rotation on top of the running one, and
  // the windmill would turn faster and faster.
  if (windmill->getActionByTag(kTagWindmill)) return;
  eng::Action* turn = eng::RepeatForever::create(eng::RotateBy::create(7, 360));
  turn->setTag(kTagWindmill);
  windmill->runAction(turn);
}

void MapScrollLayer::stopWindmill() {
  if (windmill->getActionByTag(kTagWindmill)) windmill->stopAllActions();
}

// Puts the gulls on their starting sides, off the 640 wide map. actionGull and stopGull both use
// it, so a flight always begins from the same places.
void MapScrollLayer::placeGulls() {
  const float xs[3] = {kGullRight, kGullLeft, kGullRight};
  for (int i = 0; i < 3; ++i) {
    const eng::Size s = gulls[i]->contentSize();
    gulls[i]->setPosition(eng::Vec2(xs[i], kGullBase[i]) + eng::Vec2(s.width / 2, s.height / 2));
  }
}

void MapScrollLayer::actionGull() {
  // Only the first gull's flight carries the tag, and it stands for all three, which are started
  // and stopped together.
  if (gulls[0]->getActionByTag(kTagGull)) return;
  placeGulls();
  for (int i = 0; i < 3; ++i) {
    gulls[i]->setScale(gullScale());
    // Gulls 1 and 3 start on the right looking left; gull 2 starts on the left, flipped.
    gulls[i]->setFlippedX(i == 1);
  }
  for (int i = 0; i < 3; ++i) {
    const float h = gulls[i]->positionY();
    const bool fromRight = i != 1;
    const float farX = fromRight ? kGullLeft : kGullRight;
    const float homeX = fromRight ? kGullRight : kGullLeft;
    // Each gull crosses in 4 seconds, ending 200 to 400 above its starting height, then drops to
    // its base height, turns round and changes size while out of sight before flying back the same
    // way. The random heights and sizes are drawn once, when the sequence is built, so every round
    // repeats them until the flight is started anew.
    eng::Action* flight = eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveTo::create(4, eng::Vec2(farX, h - gullDrop() + 400)),
         eng::MoveTo::create(0.01f, eng::Vec2(farX, kGullBase[i])), eng::FlipX::create(fromRight),
         eng::ScaleTo::create(0.01f, gullScale()), eng::MoveTo::create(4, eng::Vec2(homeX, h - gullDrop() + 400)),
         eng::MoveTo::create(0.01f, eng::Vec2(homeX, kGullBase[i])), eng::FlipX::create(!fromRight),
         eng::ScaleTo::create(0.01f, gullScale())}));
    if (i == 0) flight->setTag(kTagGull);
    gulls[i]->runAction(flight);
  }
}

void MapScrollLayer::stopGull() {
  if (!gulls[0]->getActionByTag(kTagGull)) return;
  placeGulls();
  for (eng::Sprite* gull : gulls) gull->stopAllActions();
}

void MapScrollLayer::actionWarterfall() {
  if (waterfall->getActionByTag(kTagWaterfall)) return;
  eng::Action* fall = frameLoop("game_map_effect_003_%03d.png", 1.0f);
  fall->setTag(kTagWaterfall);
  waterfall->runAction(fall);
}

void MapScrollLayer::stopWarterfall() {
  if (waterfall->getActionByTag(kTagWaterfall)) waterfall->stopAllActions();
}

void MapScrollLayer::actionSnow() {
  if (parentScene) parentScene->actionSnow();
}

void MapScrollLayer::stopSnow() {
  if (parentScene) parentScene->stopSnow();
}

void MapScrollLayer::actionLight() {
  if (light->getActionByTag(kTagLight)) return;
  eng::Action* flicker = frameLoop("game_map_effect_005_%03d.png", 3.0f);
  flicker->setTag(kTagLight);
  light->runAction(flicker);
}

void MapScrollLayer::stopLight() {
  if (light->getActionByTag(kTagLight)) light->stopAllActions();
}

void MapScrollLayer::actionOrange() {
  if (orange->getActionByTag(kTagOrange)) return;
  // A swing stopped halfway leaves the sprite tilted; this brings it upright so that the new one
  // starts from 0. One swing takes 4 seconds: to 30 degrees, back to 15, then to 0.
  orange->setRotation(0);
  eng::Action* swing = eng::RepeatForever::create(
      eng::Sequence::create(eng::RotateTo::create(2, 30), eng::RotateTo::create(1, 15), eng::RotateTo::create(1, 0)));
  swing->setTag(kTagOrange);
  orange->runAction(swing);
}

void MapScrollLayer::stopOrange() {
  if (orange->getActionByTag(kTagOrange)) orange->stopAllActions();
}

void MapScrollLayer::actionBalloon() {
  if (balloon->getActionByTag(kTagBalloon)) return;
  // The moves below are relative and add up to zero (50 - 100 + 50), so the balloon keeps its
  // height over a full round. Stopped midway it would stay displaced, and without this reset each
  // restart could shift it further.
  balloon->setPositionY(12956);
  eng::Action* drift = eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(1, eng::Vec2(0, 50)),
                                                                        eng::MoveBy::create(2, eng::Vec2(0, -100)),
                                                                        eng::MoveBy::create(1, eng::Vec2(0, 50))));
  drift->setTag(kTagBalloon);
  balloon->runAction(drift);
}

void MapScrollLayer::stopBalloon() {
  if (balloon->getActionByTag(kTagBalloon)) balloon->stopAllActions();
}
