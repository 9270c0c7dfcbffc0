// Small ".plist" sheets for the frame cache tests.
#pragma once

#include <string>

namespace tw::nodes {

// Format 2 sheet of "coin.png" (trimmed 20 x 18 of a 24 x 24 frame) and "star.png" (rotated
// 30 x 10) over texture `texture` (empty: no metadata texture name).
inline std::string sheetFormat2(const std::string& texture) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>coin.png</key>
    <dict>
      <key>frame</key><string>{{2,4},{20,18}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{3,4},{20,18}}</string>
      <key>sourceSize</key><string>{24,24}</string>
    </dict>
    <key>star.png</key>
    <dict>
      <key>frame</key><string>{{30,0},{30,10}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{0,0},{30,10}}</string>
      <key>sourceSize</key><string>{30,10}</string>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>2</integer>
)" + (texture.empty() ? std::string() : "    <key>textureFileName</key><string>" + texture + "</string>\n") +
         R"(    <key>size</key><string>{64,64}</string>
  </dict>
</dict>
</plist>
)";
}

// Format 3 sheet of "gem.png" (trimmed 10 x 12 of 16 x 16, rotated) over texture `texture`.
inline std::string sheetFormat3(const std::string& texture) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>frames</key>
  <dict>
    <key>gem.png</key>
    <dict>
      <key>aliases</key><array/>
      <key>spriteOffset</key><string>{0.5,-1}</string>
      <key>spriteSize</key><string>{10,12}</string>
      <key>spriteSourceSize</key><string>{16,16}</string>
      <key>textureRect</key><string>{{1,2},{10,12}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key>
  <dict>
    <key>format</key><integer>3</integer>
    <key>realTextureFileName</key><string>)" +
         texture + R"(</string>
    <key>textureFileName</key><string>)" +
         texture + R"(</string>
  </dict>
</dict>
</plist>
)";
}

// Sheet of one untrimmed frame `name` of w x h.
inline std::string sheetOneFrame(const std::string& name, int w, int h) {
  const std::string size = "{" + std::to_string(w) + "," + std::to_string(h) + "}";
  return "<plist><dict><key>frames</key><dict><key>" + name + "</key><dict><key>frame</key><string>{{0,0}," + size +
         "}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceSize</"
         "key><string>" +
         size +
         "</string></dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></"
         "dict></plist>";
}

}  // namespace tw::nodes
