// The nodes every popup panel is made of, placed as the panels are laid out: sprites and buttons
// by their lower-left corner, labels by their anchor.
#pragma once

#include <string>

#include "UI/MenuHandler.h"
#include "eng/geometry.h"
#include "eng/text_label.h"

namespace eng {
class BitmapLabel;
class Node;
class Sprite;
}  // namespace eng
class MyMenuItemSprite;

class PopupKit {
 public:
  PopupKit() = delete;

  // The TTF font of the panels.
  static constexpr const char* kFont = "font.ttf";

  // A sprite of the sheet frame with its lower-left corner at corner (design points).
  static eng::Sprite* frameAt(const char* frame, eng::Vec2 corner);
  // The same with the anchor at the frame's centre, so that it turns and scales about it; its
  // lower-left corner still lands on corner.
  static eng::Sprite* frameCentredAt(const char* frame, eng::Vec2 corner);
  // A sprite of the image file (not a sheet frame) with its lower-left corner at corner.
  static eng::Sprite* imageAt(const char* file, eng::Vec2 corner);
  // A button of the frames normal / pressed (and disabled, when given) that calls handler, its
  // lower-left corner at corner.
  static MyMenuItemSprite* button(const char* normal, const char* pressed, eng::Vec2 corner, MenuHandler handler,
                                  const char* disabled = nullptr);
  template <class T, class U>
  static MyMenuItemSprite* button(const char* normal, const char* pressed, eng::Vec2 corner, T* target,
                                  void (U::*handler)(eng::Object*), const char* disabled = nullptr) {
    return button(normal, pressed, corner, bindMenuHandler(target, handler), disabled);
  }
  // A "font.ttf" label of size points in a box, coloured, placed at position with anchor.
  static eng::TextLabel* label(const std::string& text, float size, eng::Size box, eng::TextHAlignment h,
                               eng::TextVAlignment v, eng::Color4B color, eng::Vec2 anchor, eng::Vec2 position);
  // A bitmap-font label of the ".fnt" file at its natural width, placed at position with anchor;
  // null (logged by the engine) when the font cannot be read.
  static eng::BitmapLabel* bitmapLabel(const char* text, const char* fnt, eng::TextHAlignment alignment,
                                       eng::Vec2 anchor, eng::Vec2 position);
  // Adds child to parent at z; a missing child (a label whose font could not be read) is skipped.
  static void add(eng::Node* parent, eng::Node* child, int z = 0);
  // Sets the text of a bitmap-font label that may be missing.
  static void setText(eng::BitmapLabel* label, const std::string& text);
  // value in decimal with a ',' between groups of three digits counted from the right.
  static std::string grouped(long long value);
};
