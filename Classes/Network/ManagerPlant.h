// The farm model: three pots whose crops grow and wither in real time, also while the game is closed.
#pragma once

#include <array>
#include <functional>

#include "Network/ManagerPlantDelegate.h"
#include "eng/node.h"
#include "eng/text.h"

// A node only to own its 0.1 s timer; never placed in a scene. Pots are numbered 0-2 here and 1-3
// in the player's values.
class ManagerPlant : public eng::Node {
 public:
  // Pot states.
  static constexpr int kNoPot = 1;
  static constexpr int kEmpty = 2;
  static constexpr int kGrowing = 3;
  static constexpr int kRipe = 4;
  static constexpr int kWithered = 5;
  // Seconds a ripe crop keeps before it withers.
  static constexpr float kRipeSeconds = 21600.0f;
  // Seeds.
  static constexpr int kNoSeed = 0;
  static constexpr int kFreeSeed = 1;
  static constexpr int kBoughtSeed = 2;
  // Reward of every harvest while the farm tutorial is not finished.
  static constexpr int kTutorialReward = 3;

  // The singleton; made and initialised on the first call.
  static ManagerPlant* sharedManagerPlant();
  // The singleton when it has been made, else null (a listener going away after it).
  static ManagerPlant* existingManagerPlant();

  ManagerPlant();
  ~ManagerPlant() override;
  bool init() override;

  // Sets (or with null clears) the one view listener.
  void setDelegate(ManagerPlantDelegate* delegate);
  // Reloads the three pots from the player's values and classifies each.
  void updatePlant();
  // Classifies pot 0-2; a pot found ripe gets a full ripe window, a withered one none.
  void setPlantState(int pot);
  // State of pot 0-2 (kNoPot..kWithered).
  int getPlantState(int pot) const;
  // Level (0 no pot, 1-6) of pot 0-2.
  int getPot(int pot) const;
  // Seed (0-2) of pot 0-2.
  int getSeed(int pot) const;
  // Seconds until pot 0-2 is ripe.
  float getTime(int pot) const;
  // Seconds until ripe pot 0-2 withers.
  float getRipeTime(int pot) const;
  // Coin price text of a pot of level 1-6 ("" for level 1); null for other levels.
  static const char* getPotPrice(int level);
  // Growing time in hours of a pot of level 1-6; 0 for other levels.
  static int getPotTime(int level);
  // Price text of seed 1 ("free") or 2 ("500"); null for other seeds.
  static const char* getSeedPrice(int seed);
  // The harvest reward 1-10 of pot 0-2 (drawn by its seed); 0 without seed, 3 in the farm tutorial.
  int getItemNum(int pot) const;
  // Stores level 0-6 of pot 0-2 and classifies it again.
  void setPot(int pot, int level);
  // Stores the seed of pot 0-2 and starts its growing time.
  void setSeed(int pot, int seed);
  // Starts the growing time of pot 0-2 for its level, stores every timer and refreshes.
  void setPlantTiem(int pot);
  // Empties pot 0-2 (no seed, no timers; the level stays), stored.
  void setInitPot(int pot);
  // True when any pot is ripe.
  bool isHarvest() const;
  // True when any pot is growing or ripe.
  bool isPlanting() const;
  // The farm tutorial's first pot: empty, in memory only.
  void onTutorialInit();
  // The farm tutorial's crop: one second to ripen, in memory only.
  void onTutorialEvent();
  // True while the 0.1 s timer is scheduled.
  bool isTimerScheduled() const;
  // Keeps a result call-back, which the model never calls.
  template <class T>
  void setCallback(T* target, void (T::*operation)(ManagerPlant*, bool)) {
    callbackTarget_ = target;
    callback_ = [target, operation](ManagerPlant* p, bool ok) { (target->*operation)(p, ok); };
  }
  // Stores the grow time and ripe window of the three pots (whole seconds).
  void saveLastTime();
  // Applies the time away since the stored last play time to the three pots.
  void checkTermPlant(eng::Text* now);
  // Starts or stops the timer for the pots' states and tells the listener.
  void updateData();
  // Timer step; dt in seconds.
  void onTime(float dt);

 private:
  void startTimer();
  void stopTimer();

  void storePot(int pot);

  ManagerPlantDelegate* delegate_;
  eng::Object* callbackTarget_;
  std::function<void(ManagerPlant*, bool)> callback_;
  bool running_;
  std::array<int, 3> state_;
  std::array<int, 3> level_;
  std::array<int, 3> seed_;
  std::array<float, 3> growTime_;
  std::array<float, 3> ripeWindow_;
  int elapsed_;
  double lastPlayTime_;
};
