// The heart clock: below five hearts one heart comes back every 600 seconds, also while the game is
// closed.
#pragma once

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
  bool init() override;

  // Sets (or with null clears) the one view listener.
  void setDelegate(ManagerHeartDelegate* delegate);
  // The view listener, or null.
  ManagerHeartDelegate* getDelegate() const { return delegate_; }
  // One heart more, stored.
  void addHeart();
  // Stores n hearts and refreshes.
  void setHeart(int n);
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
  bool running_;
  float remaining_;
  int hearts_;
  int offlineRemainder_;
  double lastPlayTime_;
};
