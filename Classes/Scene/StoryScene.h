// The introductory story: five pictures and six captions paged by a next button, with a skip
// button. It marks the story as seen when it starts and ends on the world map, with the stage
// tutorial when the tutorial is not finished and the player is not logged in.
#pragma once

#include "UI/BaseScene.h"

namespace eng {
class Menu;
class Node;
class Object;
class Scene;
class Sprite;
}  // namespace eng

class StoryScene : public BaseScene {
 public:
  // Tag of the engine scene that scene() makes and of the story layer.
  static constexpr int kTag = 800000000;
  // Pages 0 to 5.
  static constexpr int kLastPage = 5;
  static constexpr const char* kMusic = "Sound/game_story_001.mp3";
  static constexpr const char* kPageSound = "Sound/game_story_next_001.mp3";
  // Seconds: picture to caption, caption to buttons, and the slide of a picture.
  static constexpr float kCaptionDelay = 0.4f;
  static constexpr float kMenuDelay = 0.1f;
  static constexpr float kSlideSeconds = 0.7f;

  // The picture and the caption frame of a page (0 to 5).
  static const char* pictureOf(int page);
  static const char* captionOf(int page);

  // A new scene (tag kTag) holding a new story.
  static eng::Scene* scene();
  // A new autoreleased story; null on failure.
  static StoryScene* create();

  StoryScene();
  // Removes the frames of the story sheets.
  ~StoryScene() override;
  // Black; page 0; the screen; the story music (music setting on, none playing); the story is
  // stored as seen.
  bool init() override;

  // The next button: slides to the next page (pages 0 to 3), shows page 5 at once (page 4), or
  // ends the story (page 5). Plays no click.
  void onNext(eng::Object* sender);
  // The skip button: the story is seen, then the map.
  void onSkip(eng::Object* sender);
  // The next page's picture, then its caption 0.4 s later.
  void onNextPage();
  // Board and caption of the page; the buttons 0.1 s later.
  void actionBoard();
  void actionText();
  void actionMenu();
  // onNext without a sender; and a back handler that does nothing (no callers).
  void actionNext();
  void onBack(eng::Object* sender);
  // To the map through the loading scene: option 500 (the stage tutorial) when the tutorial is
  // not finished and the player is not logged in, else 0. The argument is not used.
  void nextScene(eng::Node* node);

  int getPage() const { return page; }
  eng::Menu* getMenu() const { return menu; }
  eng::Sprite* getPicture() const { return picture; }
  eng::Sprite* getNextPicture() const { return nextPicture; }
  eng::Sprite* getBoard() const { return board; }
  eng::Sprite* getCaption() const { return caption; }

 private:
  void createObject();
  // Picture and next picture of the current page, lower-left corners at (0, 0).
  void makePictures();

  int page;
  eng::Menu* menu;
  eng::Sprite* picture;
  eng::Sprite* nextPicture;
  eng::Sprite* board;
  eng::Sprite* caption;
  bool ended;
};
