// The farm model: three pots whose crops grow and wither in real time, also while the game is closed.
#pragma once

#include <array>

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

  // The singleton; made and initialised on the first call.
  static ManagerPlant* sharedManagerPlant();

  ManagerPlant();
  bool init() override;

  // Sets (or with null clears) the one view listener.
  void setDelegate(ManagerPlantDelegate* delegate);
  // Reloads the three pots from the player's values and classifies each.
  void updatePlant();
  // Classifies pot 0-2; a pot found ripe gets a full ripe window, a withered one none.
  void setPlantState(int pot);
  // State of pot 0-2 (kNoPot..kWithered).
  int getPlantState(int pot) const;
  // Seconds until pot 0-2 is ripe.
  float getTime(int pot) const;
  // True when any pot is growing or ripe.
  bool isPlanting() const;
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

  ManagerPlantDelegate* delegate_;
  bool running_;
  std::array<int, 3> state_;
  std::array<int, 3> level_;
  std::array<int, 3> seed_;
  std::array<float, 3> growTime_;
  std::array<float, 3> ripeWindow_;
  int elapsed_;
  double lastPlayTime_;
};
