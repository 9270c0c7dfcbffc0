// The result panel of a stage battle. Showing it after a clear pays the stage's rewards (coins,
// experience, the clear, score and grade, one heart back) and announces a level-up; after a loss
// it shows the fail view. From either the player opens the stage's start panel (retry) and starts
// the battle again in place, goes on to the next stage, or returns to the map.
#pragma once

#include <cstdint>

#include "UI/LayerPopup.h"

namespace eng {
class BitmapLabel;
class Menu;
class Sprite;
class TextLabel;
}  // namespace eng
class LevelUpPopup;
class MyMenuItemSprite;
class RecordView;
class StageStartPanel;
class WarningPopup;

class GameEndPopup : public LayerPopup, public LayerPopupDelegate {
 public:
  // What a clear pays.
  struct Rewards {
    int coins;       // the score to the power 0.4, truncated
    int experience;  // the square root of the score, truncated; times 1.5 with the food item
    int grade;       // 1 to 3 stars by the stage's star scores
  };

  // A new hidden popup (autoreleased); null when it cannot be made.
  static GameEndPopup* create();
  GameEndPopup();
  ~GameEndPopup() override;
  // The clear and fail views, the start panel, the record box, the level-up popup and the no-food
  // message; score 0, not cleared, not shown.
  bool init() override;
  // Empty; never scheduled.
  void update(float dt) override;

  // Stage just played (1-based), its score, whether it was won: stored only. A new result can be
  // paid again.
  void setStageNumber(int stage);
  void setGameScore(long score);
  void setSucess(bool win);
  using LayerPopup::setShow;
  // LayerPopup::setShow(show, true); when showing, then setObject(). The rewards of one result are
  // paid at its first showing only.
  virtual void setShow(bool show);

  // The record box, then the clear view (with the rewards) or the fail view.
  void setObject();
  void setSucessObject();
  void setFailObject();
  void setStageObject();
  void setRecordObject();
  void createSucessObject();
  void createFailObject();
  void createStageObject();
  void createRecordObject();

  // What a clear of score pays with or without the food item, by the star scores of the battle.
  static Rewards rewardsFor(std::int32_t score, bool food);

  // Controls. Once a start is accepted, taps on start, close and the food toggle are ignored
  // until the heart animation has ended.
  void onClose(eng::Object* sender);
  void onRetry(eng::Object* sender);
  void onNextGame(eng::Object* sender);
  void onGameStart(eng::Object* sender);
  void onItem(eng::Object* sender);
  // The heart animation, and what follows it: with a heart still held one is spent and the battle
  // restarts in place; without, the map opens its heart popup.
  void actionHeart();
  void actionHeartEnd();
  void setShowTouchPriority(int priority) { LayerPopup::setShowTouchPriority(priority); }

  int getStageNumber() const { return stageNumber; }
  long getGameScore() const { return gameScore; }
  bool getSucess() const { return success; }
  // Times the popup has been opened.
  int getShowCount() const { return showCount; }
  eng::Layer* getSucessView() const { return sucessView; }
  eng::Layer* getFailView() const { return failView; }
  StageStartPanel* getStagePanel() const { return stageView; }
  RecordView* getRecordView() const { return recordView; }
  LevelUpPopup* getLevelUpPopup() const { return levelUpPopup; }
  WarningPopup* getMessageDialog() const { return messageDialog; }
  MyMenuItemSprite* getNextButton() const { return nextButton; }
  eng::Sprite* getSucessCaption() const { return sucessCaption; }
  eng::Sprite* getSucessStar(int i) const { return sucessStars[i]; }
  eng::TextLabel* getScoreLabel() const { return scoreLabel; }
  eng::TextLabel* getExpLabel() const { return expLabel; }
  eng::TextLabel* getCoinLabel() const { return coinLabel; }
  bool isStarting() const { return starting; }

 private:
  // Leaves for the map with option and value, the record box and the popup hidden first.
  void leaveForMap(int option, int value);

  int stageNumber;
  long gameScore;
  bool success;
  int showCount;
  bool paid;  // the rewards of the result held have been paid
  bool starting;
  LevelUpPopup* levelUpPopup;
  WarningPopup* messageDialog;
  MyMenuItemSprite* closeButton;
  eng::Menu* closeMenu;
  eng::Layer* sucessView;
  eng::Sprite* sucessCaption;
  eng::BitmapLabel* sucessStageLabel;
  eng::Sprite* sucessStars[3];
  eng::TextLabel* scoreLabel;
  eng::TextLabel* expLabel;
  eng::TextLabel* coinLabel;
  MyMenuItemSprite* nextButton;
  eng::Layer* failView;
  eng::BitmapLabel* failStageLabel;
  StageStartPanel* stageView;
  eng::Layer* recordLayer;
  RecordView* recordView;
};
