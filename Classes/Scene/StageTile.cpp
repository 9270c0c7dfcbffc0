/*
 * Stacks a background, a photo and a frame on one point and changes the last two as the player's
 * data arrives. The photo comes from a file in the writable folder, so that file must be in place
 * before setProfileImage is called. Without a usable file the default frame stands in.
 */
#include "Scene/StageTile.h"

#include <string>

#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/log.h"
#include "eng/sprite.h"
#include "eng/texture.h"
#include "eng/texture_cache.h"

StageTile* StageTile::create() { return eng::createObject<StageTile>(); }

StageTile::StageTile() : type(0), id(0), stage(1), background(nullptr), photo(nullptr), frame(nullptr) {}

StageTile::~StageTile() = default;

bool StageTile::init() {
  if (!eng::Layer::init()) return false;
  type = 0;
  id = 0;
  stage = 1;
  background = eng::Sprite::createWithSpriteFrameName("user_icon_bg.png");
  photo = eng::Sprite::createWithSpriteFrameName(kDefaultPhoto);
  frame = eng::Sprite::createWithSpriteFrameName("user_icon_001.png");
  // Draw order follows the order of adding: the frame comes last and lies over the photo.
  for (eng::Sprite* sprite : {background, photo, frame}) {
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setPosition(0, 0);
    addChild(sprite);
  }
  return true;
}

void StageTile::setType(int value) {
  type = value;
  frame->setSpriteFrame(value != 0 ? "user_icon_002.png" : "user_icon_001.png");
}

void StageTile::setProfileImage(eng::Texture*) {
  const std::string path = eng::FileUtils::instance().writablePath() + kPhotoFile;
  eng::Texture* picture = nullptr;
  eng::FileUtils& files = eng::FileUtils::instance();
  if (files.isFileExist(path)) {
    // Decoded here first: a file that is no image, or an image of no width, shows the default.
    bool read = false;
    const std::vector<std::uint8_t> bytes = files.getFileData(path, &read);
    std::optional<eng::Image> image = read ? eng::decodeImage(bytes, kPhotoFile) : std::nullopt;
    if (image && image->width > 0 && image->height > 0) {
      eng::TextureCache& textures = eng::TextureCache::instance();
      // A photo downloaded again in this run replaces the one read before.
      textures.removeTextureForKey(path);
      // The image decoded above serves as a check and is then dropped; the cache is given the
      // path, not the pixels.
      picture = textures.addImage(path);
    } else {
      eng::log("StageTile: \"%s\" is not an image; the default photo is shown", kPhotoFile);
    }
  }
  if (picture && picture->pixelsWide() > 0)
    photo->setTexture(picture);
  else
    photo->setSpriteFrame(kDefaultPhoto);
  // Measured after the picture is chosen, since sizes differ: a width of 84 gives scale 0.5, a
  // width of 21 gives 2. A width of 0 keeps the old scale instead of dividing by zero.
  const float width = photo->contentSize().width;
  if (width > 0) photo->setScale(kPhotoWidth / width);
}
