// The result panel of an infinity run: its score, the best score before it (or a message when
// there was none) and whether it set a new record, which is stored at once; its button returns to
// the map.
#pragma once

#include "Network/ManagerGameServerDelegate.h"
#include "UI/LayerPopup.h"

namespace eng {
class BitmapLabel;
class Menu;
class TextLabel;
}  // namespace eng
class MyMenuItemSprite;

class ChallengeEndPopup : public LayerPopup, public ManagerGameServerDelegate {
 public:
  // A new hidden popup (autoreleased); null when it cannot be made.
  static ChallengeEndPopup* create();
  ChallengeEndPopup();
  ~ChallengeEndPopup() override;
  // The panel, the score label, the hidden record layer, close and the message button.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // Does nothing: the popup sends no request.
  void reciveGameServer(ManagerGameServer* server, int id, bool ok) override;
  // The run's score.
  void setGameScore(long score) { gameScore = score; }
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); showing writes the score and runs setNone; hiding withdraws
  // the popup from the game-server client.
  virtual void setShow(bool show);
  // The best score before the run (or string-table entry 155) and the record mark; a run above
  // that best is stored as the new best.
  void setNone();
  // The click, the popup hides, the loading scene towards the map.
  void onClose(eng::Object* sender);
  // The click; the ranking message it would send does nothing.
  void onMessage(eng::Object* sender);
  void sendChallengeRank() {}
  void setRankData() {}
  void requestHeartFriend() {}
  void updatePush() {}
  void actionRankStart() {}
  void actionEffectStart() {}

  long getGameScore() const { return gameScore; }
  int getPreviousBest() const { return previousBest; }
  // Times the popup has been opened.
  int getShowCount() const { return showCount; }
  eng::Layer* getRecordLayer() const { return recordLayer; }
  eng::BitmapLabel* getScoreLabel() const { return scoreLabel; }
  MyMenuItemSprite* getCloseButton() const { return closeButton; }
  MyMenuItemSprite* getMessageButton() const { return messageButton; }

 private:
  int previousBest;
  long gameScore;
  int showCount;
  MyMenuItemSprite* closeButton;
  MyMenuItemSprite* messageButton;
  eng::Menu* menu;
  eng::BitmapLabel* scoreLabel;
  eng::TextLabel* messageLabel;
  eng::BitmapLabel* bestLabel;
  eng::Layer* recordLayer;
};
