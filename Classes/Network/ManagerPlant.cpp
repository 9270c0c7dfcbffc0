#include "Network/ManagerPlant.h"

#include "Data/UserData.h"
#include "eng/director.h"
#include "eng/reset_hooks.h"

namespace {
ManagerPlant* s_sharedManagerPlant = nullptr;
constexpr const char* kTimerKey = "ManagerPlant::onTime";
constexpr float kTimerInterval = 0.1f;
constexpr int kPots = 3;

bool validPot(int pot) {
  return pot >= 0 && pot < kPots;
}
}  // namespace

ManagerPlant* ManagerPlant::sharedManagerPlant() {
  if (!s_sharedManagerPlant) {
    s_sharedManagerPlant = new ManagerPlant();
    eng::registerResetHook([] {
      ManagerPlant* plant = s_sharedManagerPlant;
      s_sharedManagerPlant = nullptr;
      if (plant) plant->release();
    });
    s_sharedManagerPlant->init();
  }
  return s_sharedManagerPlant;
}

ManagerPlant::ManagerPlant()
    : delegate_(nullptr),
      running_(false),
      state_{},
      level_{},
      seed_{},
      growTime_{},
      ripeWindow_{},
      elapsed_(0),
      lastPlayTime_(0) {}

bool ManagerPlant::init() {
  if (!eng::Node::init()) return false;
  delegate_ = nullptr;
  running_ = false;
  updatePlant();
  elapsed_ = 0;
  lastPlayTime_ = 0;
  updateData();
  return true;
}

void ManagerPlant::setDelegate(ManagerPlantDelegate* delegate) {
  delegate_ = delegate;
}

void ManagerPlant::startTimer() {
  // Not paused: the clock runs although the node is in no scene.
  eng::Director::instance().scheduler().schedule(
      this, kTimerKey, [this](float dt) { onTime(dt); }, kTimerInterval, eng::kRepeatForever, 0, false);
}

void ManagerPlant::stopTimer() {
  eng::Director::instance().scheduler().unschedule(this, kTimerKey);
}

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

int ManagerPlant::getPlantState(int pot) const {
  return validPot(pot) ? state_[pot] : kNoPot;
}

float ManagerPlant::getTime(int pot) const {
  return validPot(pot) ? growTime_[pot] : 0;
}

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
        ripeWindow_[pot] = kRipeSeconds + growTime_[pot];
        ripeNow = true;
      }
    } else if (ripeWindow_[pot] > 0) {
      ripeWindow_[pot] -= static_cast<float>(elapsed_);
      ripeNow = true;
    }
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
    running_ = false;
    stopTimer();
  }
  if (delegate_) delegate_->updateView(this);
  saveLastTime();
}
