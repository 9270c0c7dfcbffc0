/*
 * Runs the growth clock of three pots, each with a level, a seed, seconds left to grow and seconds
 * left to harvest. setSeed starts a pot, onTime takes it from growing to ripe to withered in 0.1 s
 * steps, and setInitPot empties it. checkTermPlant applies time away in one go. updateData starts
 * the timer when a pot is growing or ripe, and onTime stops it when none is. Levels and seeds are
 * stored by storePot, times by saveLastTime, so a change to both needs both calls.
 */
#include "Network/ManagerPlant.h"

#include <cstdlib>

#include "Data/UserData.h"
#include "eng/director.h"
#include "eng/reset_hooks.h"

namespace {
ManagerPlant* s_sharedManagerPlant = nullptr;
constexpr const char* kTimerKey = "ManagerPlant::onTime";
constexpr float kTimerInterval = 0.1f;
constexpr int kPots = 3;

// Pots are numbered 0 to 2. Setters ignore other numbers, and getters answer them with zero or
// kNoPot.
bool validPot(int pot) { return pot >= 0 && pot < kPots; }

// One pot level. Higher levels grow faster: 24 hours at level 1, 8 at level 6.
struct PotRow {
  const char* price;
  int hours;
};
// By level 1-6.
constexpr PotRow kPotTable[] = {{"", 24}, {"5,000", 22}, {"10,000", 20}, {"20,000", 18}, {"30,000", 13}, {"40,000", 8}};

// Upper bounds (inclusive) of r in 0-999 for the rewards 1-10, per seed.
constexpr int kFreeSeedRewards[] = {399, 649, 799, 899, 959, 989, 994, 997, 998, 999};
// The gap between neighbouring bounds is a reward's weight. Reward 8 covers 831 to 969 here, 139
// in 1000, against 3 in 1000 for the free seed.
constexpr int kBoughtSeedRewards[] = {0, 300, 400, 600, 650, 730, 830, 969, 989, 999};

// The first bound not below r wins: with the free seed 399 gives reward 1 and 400 gives reward 2.
// The bounds must rise and end at 999, so that each r from 0 to 999 finds its row.
int rewardFor(const int (&bounds)[10], int r) {
  for (int i = 0; i < 10; ++i)
    if (r <= bounds[i]) return i + 1;
  return 10;
}
}  // namespace

ManagerPlant* ManagerPlant::sharedManagerPlant() {
  if (!s_sharedManagerPlant) {
    s_sharedManagerPlant = new ManagerPlant();
    eng::releaseAtReset(s_sharedManagerPlant);
    s_sharedManagerPlant->init();
  }
  return s_sharedManagerPlant;
}

ManagerPlant::ManagerPlant()
    : delegate_(nullptr),
      callbackTarget_(nullptr),
      callback_(),
      running_(false),
      state_{},
      level_{},
      seed_{},
      growTime_{},
      ripeWindow_{},
      elapsed_(0),
      lastPlayTime_(0) {}

ManagerPlant::~ManagerPlant() { stopTimer(); }

bool ManagerPlant::init() {
  if (!eng::Node::init()) return false;
  delegate_ = nullptr;
  callbackTarget_ = nullptr;
  callback_ = nullptr;
  running_ = false;
  // Must come before updateData, which looks at the pot states to decide whether the timer is
  // needed.
  updatePlant();
  elapsed_ = 0;
  lastPlayTime_ = 0;
  updateData();
  return true;
}

void ManagerPlant::setDelegate(ManagerPlantDelegate* delegate) { delegate_ = delegate; }

void ManagerPlant::startTimer() {
  // Not paused: the clock runs although the node is in no scene.
  eng::Director::instance().scheduler().schedule(
      this, kTimerKey, [this](float dt) { onTime(dt); }, kTimerInterval, eng::kRepeatForever, 0, false);
}

void ManagerPlant::stopTimer() {
  // Safe from inside the timer's own step, and a no-op when it is not scheduled.
  if (eng::Director* director = eng::Director::current()) director->scheduler().unschedule(this, kTimerKey);
}

bool ManagerPlant::isTimerScheduled() const {
  eng::Director* director = eng::Director::current();
  return director && director->scheduler().isScheduled(this, kTimerKey);
}

// Only levels, seeds and times are read from UserData. The states are worked out again from them.
void ManagerPlant::updatePlant() {
  UserData* user = UserData::getInstance();
  level_ = {user->getplant1(), user->getplant2(), user->getplant3()};
  seed_ = {user->getplant1Seed(), user->getplant2Seed(), user->getplant3Seed()};
  growTime_ = {static_cast<float>(user->getplant1Time()), static_cast<float>(user->getplant2Time()),
               static_cast<float>(user->getplant3Time())};
  ripeWindow_ = {static_cast<float>(user->getplant1DieTime()), static_cast<float>(user->getplant2DieTime()),
                 static_cast<float>(user->getplant3DieTime())};
  for (int pot = 0; pot < kPots; ++pot) setPlantState(pot);
}

// The order of the checks is the rule: no level means no pot, no seed means empty, and only then
// do the times count. A seed with both times used up is withered.
void ManagerPlant::setPlantState(int pot) {
  if (!validPot(pot)) return;
  if (level_[pot] == 0) {
    state_[pot] = kNoPot;
  } else if (seed_[pot] == 0) {
    state_[pot] = kEmpty;
  } else if (growTime_[pot] > 0) {
    state_[pot] = kGrowing;
  } else if (ripeWindow_[pot] > 0) {
    state_[pot] = kRipe;
    ripeWindow_[pot] = kRipeSeconds;
  } else {
    state_[pot] = kWithered;
    ripeWindow_[pot] = 0;
  }
}

int ManagerPlant::getPlantState(int pot) const { return validPot(pot) ? state_[pot] : kNoPot; }

int ManagerPlant::getPot(int pot) const { return validPot(pot) ? level_[pot] : 0; }

int ManagerPlant::getSeed(int pot) const { return validPot(pot) ? seed_[pot] : 0; }

float ManagerPlant::getTime(int pot) const { return validPot(pot) ? growTime_[pot] : 0; }

float ManagerPlant::getRipeTime(int pot) const { return validPot(pot) ? ripeWindow_[pot] : 0; }

const char* ManagerPlant::getPotPrice(int level) {
  return level >= 1 && level <= 6 ? kPotTable[level - 1].price : nullptr;
}

int ManagerPlant::getPotTime(int level) { return level >= 1 && level <= 6 ? kPotTable[level - 1].hours : 0; }

const char* ManagerPlant::getSeedPrice(int seed) {
  if (seed == kFreeSeed) return "free";
  if (seed == kBoughtSeed) return "500";
  return nullptr;
}

int ManagerPlant::getItemNum(int pot) const {
  // Until the tutorial flag is set the reward is fixed, whatever the seed, and no random number is
  // drawn.
  if (!UserData::getInstance()->getisTutorialPlant()) return kTutorialReward;
  // The C library's generator, left unseeded as the game always had it.
  const int r = static_cast<int>(::lrand48() % 1000);
  switch (getSeed(pot)) {
    case kFreeSeed:
      return rewardFor(kFreeSeedRewards, r);
    case kBoughtSeed:
      return rewardFor(kBoughtSeedRewards, r);
    default:
      return 0;
  }
}

void ManagerPlant::storePot(int pot) {
  UserData* user = UserData::getInstance();
  switch (pot) {
    case 0:
      user->setplant1(level_[0]);
      user->setplant1Seed(seed_[0]);
      break;
    case 1:
      user->setplant2(level_[1]);
      user->setplant2Seed(seed_[1]);
      break;
    case 2:
      user->setplant3(level_[2]);
      user->setplant3Seed(seed_[2]);
      break;
    default:
      break;
  }
}

void ManagerPlant::setPot(int pot, int level) {
  if (!validPot(pot)) return;
  level_[pot] = level;
  storePot(pot);
  setPlantState(pot);
}

void ManagerPlant::setSeed(int pot, int seed) {
  if (!validPot(pot)) return;
  seed_[pot] = seed;
  storePot(pot);
  // Set directly, because setPlantState would still see the old growing time, which is zero after
  // setInitPot. setPlantTiem then fills in the time, and its updateData finds a growing pot and
  // starts the timer.
  state_[pot] = kGrowing;
  setPlantTiem(pot);
}

void ManagerPlant::setPlantTiem(int pot) {
  if (!validPot(pot)) return;
  // Hours to seconds: a level 1 pot gets 24 * 3600 = 86400. A level outside 1 to 6 gives 0.
  growTime_[pot] = static_cast<float>(getPotTime(level_[pot]) * 3600);
  saveLastTime();
  updateData();
}

// Empties and stores the pot but does not call updateData, so the listener is not told here. If
// this was the last planted pot, the next onTime step stops the timer.
void ManagerPlant::setInitPot(int pot) {
  if (!validPot(pot)) return;
  seed_[pot] = kNoSeed;
  growTime_[pot] = 0;
  ripeWindow_[pot] = 0;
  state_[pot] = kEmpty;
  storePot(pot);
  saveLastTime();
}

bool ManagerPlant::isHarvest() const {
  for (int s : state_)
    if (s == kRipe) return true;
  return false;
}

// Resets the first pot in memory only; nothing is stored by this call.
void ManagerPlant::onTutorialInit() {
  state_[0] = kEmpty;
  seed_[0] = kNoSeed;
  growTime_[0] = 0;
  ripeWindow_[0] = 0;
}

// Leaves one second to grow, so a running timer ripens the first pot about a second later.
void ManagerPlant::onTutorialEvent() { growTime_[0] = 1; }

// Withered pots do not count, since no time is left to run for them.
bool ManagerPlant::isPlanting() const {
  for (int s : state_)
    if (s == kGrowing || s == kRipe) return true;
  return false;
}

void ManagerPlant::saveLastTime() {
  UserData* user = UserData::getInstance();
  user->setplant1Time(static_cast<int>(growTime_[0]));
  user->setplant2Time(static_cast<int>(growTime_[1]));
  user->setplant3Time(static_cast<int>(growTime_[2]));
  user->setplant1DieTime(static_cast<int>(ripeWindow_[0]));
  user->setplant2DieTime(static_cast<int>(ripeWindow_[1]));
  user->setplant3DieTime(static_cast<int>(ripeWindow_[2]));
}

void ManagerPlant::checkTermPlant(eng::Text* now) {
  eng::Text* last = UserData::getInstance()->getlastPlayTime();
  lastPlayTime_ = last ? last->doubleValue() : 0;
  const double stamp = now ? now->doubleValue() : 0;
  if (lastPlayTime_ <= 0 || stamp <= 0) return;
  const double away = stamp - lastPlayTime_;
  if (away <= 0) return;
  elapsed_ = static_cast<int>(away);
  for (int pot = 0; pot < kPots; ++pot) {
    bool ripeNow = false;
    if (growTime_[pot] > 0) {
      growTime_[pot] -= static_cast<float>(elapsed_);
      if (growTime_[pot] <= 0) {
        state_[pot] = kRipe;
        // growTime_ is zero or negative here, and the overshoot comes off the harvest time. With
        // 3600 s left and 5000 s away, the pot has been ripe for 1400 s already.
        ripeWindow_[pot] = kRipeSeconds + growTime_[pot];
        ripeNow = true;
      }
    } else if (ripeWindow_[pot] > 0) {
      ripeWindow_[pot] -= static_cast<float>(elapsed_);
      ripeNow = true;
    }
    // Also catches a pot that both ripened and withered during the same absence.
    if (ripeNow && ripeWindow_[pot] <= 0) {
      state_[pot] = kWithered;
      ripeWindow_[pot] = 0;
    }
  }
  saveLastTime();
  if (!isPlanting()) {
    running_ = false;
    stopTimer();
  }
  updateData();
}

void ManagerPlant::updateData() {
  if (!isPlanting()) {
    elapsed_ = 0;
    for (int pot = 0; pot < kPots; ++pot) {
      growTime_[pot] = 0;
      setPlantState(pot);
    }
  } else if (!running_) {
    running_ = true;
    elapsed_ = 0;
    startTimer();
  }
  if (delegate_) delegate_->updateView(this);
}

void ManagerPlant::onTime(float dt) {
  for (int pot = 0; pot < kPots; ++pot) {
    // Keeps the step that ripens a pot from also using up some of its fresh harvest time below.
    bool ripened = false;
    if (growTime_[pot] > 0) {
      growTime_[pot] -= dt;
      if (growTime_[pot] <= 0) {
        state_[pot] = kRipe;
        ripeWindow_[pot] = kRipeSeconds;
        ripened = true;
      }
    }
    if (!ripened && ripeWindow_[pot] > 0) {
      ripeWindow_[pot] -= dt;
      if (ripeWindow_[pot] <= 0) {
        state_[pot] = kWithered;
        ripeWindow_[pot] = 0;
      }
    }
  }
  if (!isPlanting()) {
    // Cleared together with the timer, so that updateData can start it again at the next planting.
    running_ = false;
    stopTimer();
  }
  if (delegate_) delegate_->updateView(this);
  // Stored on each step, cut to whole seconds. It comes after the listener, so times changed there
  // are saved as well.
  saveLastTime();
}
