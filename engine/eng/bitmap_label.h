// A label drawn from a bitmap font (".fnt" with its page images): text, width limit, alignment.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/text_layout.h"
#include "eng/texture.h"

namespace eng {

class BitmapFont;

class BitmapLabel : public Node {
 public:
  // Label of text in the ".fnt" font; width > 0 wraps lines at that width (points), width <= 0
  // fits the text. imageOffset shifts the glyph boxes in the page image (pixels). Null, with one
  // log line, when the font file is missing or damaged.
  static BitmapLabel* create(const std::string& text, const std::string& fntFile, float width = 0,
                             TextHAlignment alignment = TextHAlignment::Left, Vec2 imageOffset = {0, 0});
  BitmapLabel();
  ~BitmapLabel() override;
  bool init(const std::string& text, const std::string& fntFile, float width, TextHAlignment alignment,
            Vec2 imageOffset);

  // UTF-8 text; '\n' breaks lines. Codepoints the font lacks take no room (one log line per text).
  void setText(const std::string& text);
  const std::string& text() const { return text_; }
  const std::string& fntFile() const { return fntFile_; }
  // Line width limit in points; <= 0: none. With a limit the content width is the limit.
  void setWidth(float width);
  float width() const { return width_; }
  void setAlignment(TextHAlignment alignment);
  TextHAlignment alignment() const { return alignment_; }
  Vec2 imageOffset() const { return imageOffset_; }

  // The parsed font (page image paths for the renderer).
  const BitmapFont* font() const { return font_.get(); }
  // Lines and glyph pen positions in the label's space.
  const TextLayout& layout() const { return layout_; }

  // Glyph boxes from the font's page images, tinted by the node's colour and opacity.
  void draw(Renderer& renderer, const Transform& world) override;

 private:
  void relayout();

  std::string text_;
  std::string fntFile_;
  float width_;
  TextHAlignment alignment_;
  Vec2 imageOffset_;
  std::shared_ptr<const BitmapFont> font_;
  TextLayout layout_;
  // Page textures by page id, loaded at the first draw.
  std::vector<Ptr<Texture>> pages_;
};

}  // namespace eng
