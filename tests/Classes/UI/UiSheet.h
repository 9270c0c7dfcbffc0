// A drawn sheet of the UI kit's frames for the drawing tests: each frame a flat colour of its own
// with a darker two-pixel border, packed into one PNG and described by a format 2 ".plist".
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "eng/geometry.h"
#include "eng/image/png_codec.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/test_kit.h"

namespace tw::ui {

struct SheetFrame {
  std::string name;
  int width, height;
  eng::Color4B color;
};

// The frames of resources/art/frames-ui.txt, coloured by `colors` (others a grey of their own).
inline std::vector<SheetFrame> uiSheetFrames(const std::map<std::string, eng::Color4B>& colors) {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/resources/art/frames-ui.txt");
  std::vector<SheetFrame> frames;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    SheetFrame f;
    if (!(fields >> f.name >> f.width >> f.height)) continue;
    auto it = colors.find(f.name);
    const auto grey = static_cast<std::uint8_t>(90 + (n++ * 37) % 120);
    f.color = it != colors.end() ? it->second : eng::Color4B(grey, grey, grey, 255);
    frames.push_back(f);
  }
  return frames;
}

// Writes "name.png" and "name.plist" under the resource root and loads the sheet.
inline void loadSheet(const eng::testkit::TestEnvironment& env, const std::string& name,
                      const std::vector<SheetFrame>& frames) {
  constexpr int kWidth = 1024;
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = 0, y = 0, rowHeight = 0;
  for (const SheetFrame& f : frames) {
    if (x + f.width > kWidth) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += f.width;
    rowHeight = std::max(rowHeight, f.height);
  }
  const int height = y + rowHeight;
  eng::Image image;
  image.width = kWidth;
  image.height = height;
  image.pixels.assign(static_cast<std::size_t>(kWidth) * height * 4, 0);
  std::string entries;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const SheetFrame& f = frames[i];
    for (int py = 0; py < f.height; ++py) {
      for (int px = 0; px < f.width; ++px) {
        const bool border = px < 2 || py < 2 || px >= f.width - 2 || py >= f.height - 2;
        std::uint8_t* p =
            image.pixels.data() + (static_cast<std::size_t>(places[i].y + py) * kWidth + places[i].x + px) * 4;
        p[0] = border ? f.color.r / 2 : f.color.r;
        p[1] = border ? f.color.g / 2 : f.color.g;
        p[2] = border ? f.color.b / 2 : f.color.b;
        p[3] = f.color.a;
      }
    }
    const std::string rect = "{{" + std::to_string(places[i].x) + "," + std::to_string(places[i].y) + "},{" +
                             std::to_string(f.width) + "," + std::to_string(f.height) + "}}";
    const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
    entries += "<key>" + f.name + "</key><dict><key>frame</key><string>" + rect +
               "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceColorRect</key><string>{{0,0}," +
               size + "}</string><key>sourceSize</key><string>" + size + "</string></dict>\n";
  }
  env.writeResource(name + ".png", *eng::encodePng(image));
  env.writeResource(
      name + ".plist",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n" + entries +
          "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
          "<key>textureFileName</key><string>" + name + ".png</string></dict></dict></plist>\n");
  eng::SpriteFrameCache::instance().addSpriteFramesWithFile(name + ".plist");
}

}  // namespace tw::ui
