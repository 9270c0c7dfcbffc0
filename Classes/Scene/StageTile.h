// The player's avatar on the world map: the profile photo in a frame over a round background.
#pragma once

#include "eng/layer.h"

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

class StageTile : public eng::Layer {
 public:
  // The photo file in the writable folder, and the frame shown without it.
  static constexpr const char* kPhotoFile = "mypic.png";
  static constexpr const char* kDefaultPhoto = "ui_photo_003.png";
  // Width the photo is drawn at, design points.
  static constexpr float kPhotoWidth = 42.0f;

  // A new tile; null when it cannot be made.
  static StageTile* create();
  StageTile();
  ~StageTile() override;
  // Type 0, id 0, stage 1; background, default photo and frame, centred on the tile's origin.
  bool init() override;

  // Frame "user_icon_002.png" for any type but 0, "user_icon_001.png" for 0.
  void setType(int type);
  int getType() const { return type; }
  // The photo "mypic.png" of the writable folder, or the default frame when that file is missing
  // or is no image; either is drawn 42 points wide. The argument is not used.
  void setProfileImage(eng::Texture* texture);
  void setStage(int value) { stage = value; }
  int getStage() const { return stage; }
  void setId(int value) { id = value; }
  int getId() const { return id; }

  eng::Sprite* getPhoto() const { return photo; }
  eng::Sprite* getFrame() const { return frame; }

 private:
  int type;
  int id;
  int stage;
  eng::Sprite* background;
  eng::Sprite* photo;
  eng::Sprite* frame;
};
