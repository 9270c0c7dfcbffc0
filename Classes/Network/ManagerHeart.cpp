/*
 * Counts down to the next heart and hands it out. While the count is below five, updateData starts
 * a 0.1 s timer; onTime lowers the seconds left and at zero adds a heart, which leads back to
 * updateData and the next countdown. The count lives both in hearts_ and in UserData, and
 * addHeart, subHeart and setHeart write both. running_ marks a countdown under way, so updateData
 * can be called again without restarting it. checkTermHeart turns time away into hearts and a
 * remainder for the countdown.
 */
#include "Network/ManagerHeart.h"

#include <cmath>

#include "Data/UserData.h"
#include "eng/director.h"
#include "eng/reset_hooks.h"

namespace {
ManagerHeart* s_sharedManagerHeart = nullptr;
constexpr const char* kTimerKey = "ManagerHeart::onTime";
constexpr float kTimerInterval = 0.1f;
}  // namespace

ManagerHeart* ManagerHeart::sharedManagerHeart() {
  if (!s_sharedManagerHeart) {
    s_sharedManagerHeart = new ManagerHeart();
    eng::releaseAtReset(s_sharedManagerHeart);
    s_sharedManagerHeart->init();
  }
  return s_sharedManagerHeart;
}

ManagerHeart* ManagerHeart::existingManagerHeart() { return s_sharedManagerHeart; }

ManagerHeart::ManagerHeart()
    : delegate_(nullptr),
      callbackTarget_(nullptr),
      callback_(),
      running_(false),
      remaining_(0),
      hearts_(0),
      offlineRemainder_(0),
      lastPlayTime_(0) {}

ManagerHeart::~ManagerHeart() { stopTimer(); }

bool ManagerHeart::init() {
  if (!eng::Node::init()) return false;
  UserData* user = UserData::getInstance();
  delegate_ = nullptr;
  callbackTarget_ = nullptr;
  callback_ = nullptr;
  running_ = false;
  // A stored time of zero or less is replaced by a full 600 seconds in updateData if hearts are
  // missing.
  remaining_ = static_cast<float>(user->getheartTime());
  hearts_ = user->getheart();
  offlineRemainder_ = 0;
  lastPlayTime_ = 0;
  updateData();
  return true;
}

void ManagerHeart::setDelegate(ManagerHeartDelegate* delegate) { delegate_ = delegate; }

void ManagerHeart::startTimer() {
  // Not paused: the clock runs although the node is in no scene.
  eng::Director::instance().scheduler().schedule(
      this, kTimerKey, [this](float dt) { onTime(dt); }, kTimerInterval, eng::kRepeatForever, 0, false);
}

void ManagerHeart::stopTimer() {
  // Safe from inside the timer's own step, and a no-op when it is not scheduled.
  if (eng::Director* director = eng::Director::current()) director->scheduler().unschedule(this, kTimerKey);
}

bool ManagerHeart::isTimerScheduled() const {
  eng::Director* director = eng::Director::current();
  return director && director->scheduler().isScheduled(this, kTimerKey);
}

void ManagerHeart::addHeart() { addHeart(1); }

void ManagerHeart::addHeart(int n) {
  UserData* user = UserData::getInstance();
  hearts_ = user->getheart() + n;
  user->setheart(hearts_);
  updateData();
}

void ManagerHeart::subHeart() {
  UserData* user = UserData::getInstance();
  user->setheart(user->getheart() - 1);
  hearts_ = user->getheart();
  // Only the step from five to four begins a new countdown. From four to three one is already
  // running and keeps its progress.
  if (hearts_ == kMaxHearts - 1) {
    running_ = false;
    remaining_ = kHeartSeconds;
  }
  updateData();
}

void ManagerHeart::setHeartMax() {
  if (hearts_ >= kMaxHearts) {
    hearts_ = kMaxHearts;
    return;
  }
  UserData::getInstance()->setheart(hearts_);
  updateData();
}

void ManagerHeart::setRemainHeartTime(float s) {
  offlineRemainder_ = 0;
  remaining_ = s;
  updateData();
}

void ManagerHeart::setHeart(int n) {
  UserData* user = UserData::getInstance();
  user->setheart(n);
  hearts_ = user->getheart();
  updateData();
}

void ManagerHeart::saveLastTime() { UserData::getInstance()->setheartTime(static_cast<int>(remaining_)); }

void ManagerHeart::checkTermHeart(eng::Text* now) {
  UserData* user = UserData::getInstance();
  hearts_ = user->getheart();
  eng::Text* last = user->getlastPlayTime();
  lastPlayTime_ = last ? last->doubleValue() : 0;
  const double stamp = now ? now->doubleValue() : 0;
  // Without two usable stamps no time away can be worked out, so the count and countdown stay as
  // they are.
  if (lastPlayTime_ <= 0 || stamp <= 0) return;
  offlineRemainder_ = 0;
  const double elapsed = stamp - lastPlayTime_;
  if (elapsed <= 0) return;
  // After 1500 s away this gives 2 hearts and a remainder of 300 s. A player with 1 heart and 400
  // s left comes back to 3 hearts and 100 s.
  const int gained = static_cast<int>(elapsed / kHeartSeconds);
  offlineRemainder_ = static_cast<int>(std::fmod(elapsed, kHeartSeconds));
  saveLastTime();
  if (hearts_ >= kMaxHearts) {
    stopTimer();
    offlineRemainder_ = 0;
    return;
  }
  // Cleared so that updateData, reached through setHeart, takes the branch that subtracts the
  // remainder.
  running_ = false;
  hearts_ += gained;
  if (hearts_ < kMaxHearts) setHeart(hearts_);
  if (hearts_ >= kMaxHearts) {
    stopTimer();
    offlineRemainder_ = 0;
    hearts_ = kMaxHearts;
    user->setheart(kMaxHearts);
  }
}

void ManagerHeart::updateData() {
  if (hearts_ >= kMaxHearts) {
    offlineRemainder_ = 0;
    remaining_ = 0;
  } else if (!running_) {
    running_ = true;
    // The full period must be in place before the remainder is taken off in the next step.
    if (remaining_ <= 0) remaining_ = kHeartSeconds;
    remaining_ -= static_cast<float>(offlineRemainder_);
    offlineRemainder_ = 0;
    startTimer();
  }
  if (delegate_) delegate_->updateView(this);
}

void ManagerHeart::onTime(float dt) {
  remaining_ -= dt;
  if (hearts_ < kMaxHearts) {
    if (remaining_ <= 0) {
      // The order matters: addHeart calls updateData, which starts the next countdown only if
      // running_ is already false. At five hearts it starts none.
      stopTimer();
      running_ = false;
      remaining_ = kHeartSeconds;
      addHeart();
    } else if (delegate_) {
      delegate_->updateView(this);
    }
  } else {
    stopTimer();
    if (delegate_) delegate_->updateView(this);
  }
}
