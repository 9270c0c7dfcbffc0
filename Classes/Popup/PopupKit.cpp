/*
 * Builds the sprites, buttons and labels that popup panels are put together from, each already
 * anchored and placed when it is returned. Nothing here keeps state or adds a node by itself, so
 * the caller puts the result into a parent. A bitmap label may come back null, and the adding and
 * text-setting helpers accept that null, so panels can chain the calls without a check.
 */
#include "Popup/PopupKit.h"

#include <memory>

#include "UI/MyMenuItemSprite.h"
#include "Utils/Macros.h"
#include "eng/bitmap_label.h"
#include "eng/sprite.h"

namespace {

eng::Sprite* placed(eng::Sprite* sprite, eng::Vec2 corner) {
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition(corner);
  return sprite;
}

}  // namespace

eng::Sprite* PopupKit::frameAt(const char* frame, eng::Vec2 corner) {
  return placed(eng::Sprite::createWithSpriteFrameName(frame), corner);
}

// The position is moved by half the frame's size to make up for the centre anchor: a 40 x 20 frame
// for corner (100, 50) is placed at (120, 60).
eng::Sprite* PopupKit::frameCentredAt(const char* frame, eng::Vec2 corner) {
  eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
  const eng::Size size = sprite->contentSize();
  sprite->setAnchorPoint({0.5f, 0.5f});
  sprite->setPosition(corner + eng::Vec2(size.width / 2, size.height / 2));
  return sprite;
}

eng::Sprite* PopupKit::imageAt(const char* file, eng::Vec2 corner) { return placed(eng::Sprite::create(file), corner); }

MyMenuItemSprite* PopupKit::button(const char* normal, const char* pressed, eng::Vec2 corner, MenuHandler handler,
                                   const char* disabled) {
  MyMenuItemSprite* item = MyMenuItemSprite::create(
      eng::Sprite::createWithSpriteFrameName(normal), eng::Sprite::createWithSpriteFrameName(pressed),
      disabled ? eng::Sprite::createWithSpriteFrameName(disabled) : nullptr, std::move(handler));
  item->setPositionCenter(corner);
  return item;
}

eng::TextLabel* PopupKit::label(const std::string& text, float size, eng::Size box, eng::TextHAlignment h,
                                eng::TextVAlignment v, eng::Color4B color, eng::Vec2 anchor, eng::Vec2 position) {
  eng::TextLabel* l = eng::TextLabel::create(text, kFont, size, box, h, v);
  l->setTextColor(color);
  l->setAnchorPoint(anchor);
  l->setPosition(position);
  return l;
}

eng::BitmapLabel* PopupKit::bitmapLabel(const char* text, const char* fnt, eng::TextHAlignment alignment,
                                        eng::Vec2 anchor, eng::Vec2 position) {
  eng::BitmapLabel* l = eng::BitmapLabel::create(text, fnt, 0, alignment);
  // Leaves before the anchor and position are touched, since there is no label to set them on.
  if (!l) return nullptr;
  l->setAnchorPoint(anchor);
  l->setPosition(position);
  return l;
}

void PopupKit::add(eng::Node* parent, eng::Node* child, int z) {
  if (child) parent->addChild(child, z);
}

void PopupKit::setText(eng::BitmapLabel* label, const std::string& text) {
  if (label) label->setText(text);
}

std::string PopupKit::grouped(long long value) {
  const std::string digits = std::to_string(value);
  // The helper's array is owned here and freed on return, after its text has been copied into the
  // result; 25000 gives "25,000".
  std::unique_ptr<const char[]> text(util_add_comma_to_num(digits.c_str(), 1024));
  return text.get();
}
