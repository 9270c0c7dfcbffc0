// The player's values. (Only the settings the board reads; the stored values with their keys come
// with the data layer.)
#pragma once

#include "eng/object.h"

class UserData : public eng::Object {
 public:
  // The one instance, made on first use.
  static UserData* getInstance();
  UserData();
  ~UserData() override;

  // Game mode: 0 time mode, 1 turn mode.
  int getgamemode() const { return gamemode; }
  void setgamemode(int value) { gamemode = value; }
  // Whether effect sounds play (default on).
  bool getisSoundEffect() const { return isSettingSoundEffect; }
  bool getisSettingSoundEffect() const { return isSettingSoundEffect; }
  void setisSettingSoundEffect(bool value) { isSettingSoundEffect = value; }

 private:
  int gamemode;
  bool isSettingSoundEffect;
};
