// The heart clock: below five hearts one heart comes back every 600 seconds, also while the game is
// closed.
#pragma once

#include <functional>

#include "Network/ManagerHeartDelegate.h"
#include "eng/node.h"
#include "eng/text.h"

// A node only to own its 0.1 s timer; never placed in a scene. The real count lives in UserData.
class ManagerHeart : public eng::Node {
 public:
  // Hearts that refill by time.
  static constexpr int kMaxHearts = 5;
  // Seconds per heart.
  static constexpr float kHeartSeconds = 600.0f;

  // The singleton; made and initialised on the first call.
  static ManagerHeart* sharedManagerHeart();
  // The singleton if it has been made, else null (destructors use this; they never make it).
  static ManagerHeart* existingManagerHeart();

  ManagerHeart();
  ~ManagerHeart() override;
  bool init() override;

  // Sets (or with null clears) the one view listener.
  void setDelegate(ManagerHeartDelegate* delegate);
  // The view listener, or null.
  ManagerHeartDelegate* getDelegate() const { return delegate_; }
  // One heart more, stored.
  void addHeart();
  // n hearts more, stored.
  void addHeart(int n);
  // One heart less, stored; callers spend only a heart the player has.
  void subHeart();
  // Stores n hearts and refreshes.
  void setHeart(int n);
  // At five or more hearts caps the clock's copy at five; below, stores the count again and refreshes.
  void setHeartMax();
  // Restarts the countdown at s seconds, no time away pending.
  void setRemainHeartTime(float s);
  // Seconds until the next heart (0 at five or more).
  float getRemainTime() const { return remaining_; }
  // The clock's copy of the heart count.
  int getHeartCount() const { return hearts_; }
  // True while the 0.1 s timer is scheduled.
  bool isTimerScheduled() const;
  // Keeps a result call-back, which the clock never calls.
  template <class T>
  void setCallback(T* target, void (T::*operation)(ManagerHeart*, bool)) {
    callbackTarget_ = target;
    callback_ = [target, operation](ManagerHeart* h, bool ok) { (target->*operation)(h, ok); };
  }
  // Asks nothing: hearts come from the clock alone.
  void requestHeart() {}
  // Stores the seconds left to the next heart, truncated, as the heart time.
  void saveLastTime();
  // Applies the time away since the stored last play time to the count and the countdown.
  void checkTermHeart(eng::Text* now);
  // Starts or stops the countdown for the current count and tells the listener.
  void updateData();
  // Timer step; dt in seconds.
  void onTime(float dt);

 private:
  void startTimer();
  void stopTimer();

  ManagerHeartDelegate* delegate_;
  eng::Object* callbackTarget_;
  std::function<void(ManagerHeart*, bool)> callback_;
  bool running_;
  float remaining_;
  int hearts_;
  int offlineRemainder_;
  double lastPlayTime_;
};
