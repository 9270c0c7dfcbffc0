// A bitmap-font label whose setString can shrink it horizontally to a maximum width.
#pragma once

#include "eng/bitmap_label.h"

class MyLabelBMFont : public eng::BitmapLabel {
 public:
  // Label of text in the ".fnt" font; width -1 wraps nothing. Null when the font cannot be read.
  static MyLabelBMFont* create(const char* text, const char* fontFile, float width = -1,
                               eng::TextHAlignment alignment = eng::TextHAlignment::Left,
                               eng::Vec2 imageOffset = {0, 0});
  // An empty label with no font.
  static MyLabelBMFont* create();

  MyLabelBMFont();
  ~MyLabelBMFont() override;

  // The widest the label may be drawn (design points); 0 or less: no limit.
  void autoResizeWidth(float width) { maxWidth = width; }
  // Sets the text; with a limit the x scale becomes min(1, limit / unscaled width), so a label
  // shrunk for a long text grows back for a short one. Without a limit the scale is untouched.
  virtual void setString(const char* text);

 private:
  float maxWidth;
};
