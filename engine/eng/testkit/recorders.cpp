/*
 * Gives tests short ways to read what the audio, host and HTTP layers recorded, and to set up
 * shared state. The queries filter the call lists of the global instances, so they count
 * everything recorded there so far, not just one step. The fixtures put frames in the shared
 * sprite frame cache, either as bare sizes or as a sheet that is packed, painted, written to disk
 * and then loaded like any other.
 */
#include "eng/testkit/recorders.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "eng/audio.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/director.h"
#include "eng/event_dispatcher.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/host/native/native_host_object.h"
#include "eng/image/png_codec.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/testkit/test_kit.h"

namespace eng::testkit {

// The cast is to a reference, so it throws std::bad_cast if another backend is installed.
AudioRecorder& audio() { return dynamic_cast<AudioRecorder&>(Audio::instance()); }

// Counts lines, not occurrences: a line holding the text twice adds one, and an empty text matches
// every line.
int audioCalls(const std::string& text) {
  const std::vector<std::string>& calls = audio().calls();
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const std::string& c) { return c.find(text) != std::string::npos; }));
}

namespace {
NativeHostValue nothing(const NativeHostObject*, const HostArgs&) { return NativeHostValue{}; }
}  // namespace

void installHostObject(const std::string& className, const std::string& pointerMethod,
                       std::initializer_list<std::pair<std::string, std::string>> voidMethods) {
  // The handler's copy of the pointer keeps the object alive, and each call hands out this same
  // object.
  auto object = std::make_shared<NativeHostObject>(className);
  NativeHostBackend& host = HostSeam::native();
  host.registerStatic(className, pointerMethod, "()Ljava/lang/Object;",
                      [object](const NativeHostObject*, const HostArgs&) {
                        return NativeHostValue{std::nullopt, object};
                      });
  for (const auto& [name, signature] : voidMethods) host.registerMethod(className, name, signature, nothing);
}

void answerHostMethod(const std::string& className, const std::string& name, const std::string& signature) {
  HostSeam::native().registerMethod(className, name, signature, nothing);
}

void answerHostStatic(const std::string& className, const std::string& name, const std::string& signature) {
  HostSeam::native().registerStatic(className, name, signature, nothing);
}

int hostCalls(const std::string& name) {
  int n = 0;
  // Matches by method name alone, so calls of that name on different classes add up.
  for (const HostCallRecord& call : HostSeam::native().calls())
    if (call.method.name == name && call.status == HostStatus::Ok) ++n;
  return n;
}

// Unlike hostCalls(), this takes calls of any status. Arguments that are not text are dropped: Buy
// with 3 and "item5" becomes "Buy item5".
std::vector<std::string> hostCallLines(const std::string& skip) {
  std::vector<std::string> out;
  for (const HostCallRecord& call : HostSeam::native().calls()) {
    if (call.method.name == skip) continue;
    std::string line = call.method.name;
    for (const HostArg& arg : call.args)
      if (const auto* text = std::get_if<std::string>(&arg)) line += " " + *text;
    out.push_back(line);
  }
  return out;
}

void recordHttp() { HttpClient::instance().setRecording(true); }

std::vector<HttpRecord> httpRequests(const std::string& urlEnd) {
  std::vector<HttpRecord> out;
  for (const HttpRecord& r : HttpClient::instance().records())
    if (r.url.ends_with(urlEnd)) out.push_back(r);
  return out;
}

std::vector<std::string> httpBodies(const std::string& urlEnd) {
  std::vector<std::string> bodies;
  for (const HttpRecord& r : httpRequests(urlEnd)) bodies.push_back(r.body);
  return bodies;
}

void countTouches(Node* node, int* count) {
  auto* listener = TouchOneByOneListener::create();
  listener->setSwallowTouches(true);
  // The listener keeps the pointer itself, so the counter must outlive it.
  listener->onTouchBegan = [count](Touch*) {
    ++*count;
    return true;
  };
  Director::instance().eventDispatcher().addWithSceneGraphPriority(listener, node);
}

void addFrame(const std::string& name, float w, float h) {
  SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(nullptr, Rect(0, 0, w, h)), name);
}

void addFrames(const std::vector<std::string>& names, float w, float h) {
  for (const std::string& name : names) addFrame(name, w, h);
}

std::vector<ArtFrame> artFrames(const std::string& list) {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/resources/art/" + list);
  std::vector<ArtFrame> frames;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ArtFrame f;
    // A line without a name and two whole numbers is skipped, and further fields are ignored. A
    // list that cannot be opened gives no frames.
    if (fields >> f.name >> f.width >> f.height) frames.push_back(f);
  }
  return frames;
}

std::vector<std::string> addArtFrames(const std::string& list) {
  std::vector<std::string> names;
  for (const ArtFrame& f : artFrames(list)) {
    addFrame(f.name, static_cast<float>(f.width), static_cast<float>(f.height));
    names.push_back(f.name);
  }
  return names;
}

namespace {

// The frames packed left to right in rows of a 1024-pixel page.
struct Packing {
  // Top-left corner of each frame in image pixels, in the order of the frames given.
  std::vector<Vec2> places;
  int width = 1024;
  int height = 0;
};

Packing pack(const std::vector<DrawnFrame>& frames) {
  Packing p;
  int x = 0, y = 0, rowHeight = 0;
  for (const DrawnFrame& f : frames) {
    // A frame that would cross the right edge opens a new row below the tallest frame of the
    // current one. Frames of 600x50 and 500x80 go to (0, 0) and (0, 50), for a height of 130. Each
    // frame must be at most 1024 wide to fit a row.
    if (x + f.width > p.width) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    p.places.push_back(Vec2(static_cast<float>(x), static_cast<float>(y)));
    x += f.width;
    rowHeight = std::max(rowHeight, f.height);
  }
  // The last row is still open after the loop, so its height is added here.
  p.height = y + rowHeight;
  return p;
}

void paint(Image& image, const DrawnFrame& f, int left, int top) {
  for (int py = 0; py < f.height; ++py)
    for (int px = 0; px < f.width; ++px) {
      // The border lies inside the frame's size; a frame up to 4 pixels wide or high is all
      // border.
      const bool border = px < 2 || py < 2 || px >= f.width - 2 || py >= f.height - 2;
      // Four bytes per pixel, rows from the top: the first pixel of a frame at left 10, top 2 on a
      // 1024 wide page is at byte (2 * 1024 + 10) * 4 = 8232.
      std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(top + py) * image.width + left + px) * 4;
      p[0] = border ? f.color.r / 2 : f.color.r;
      p[1] = border ? f.color.g / 2 : f.color.g;
      p[2] = border ? f.color.b / 2 : f.color.b;
      p[3] = f.color.a;
    }
}

// Describes an untrimmed, unrotated frame, so the source size equals the packed size: 32x16 at
// (600, 50) gives the rect "{{600,50},{32,16}}". The name goes into the XML unescaped and must
// hold no markup characters.
std::string plistEntry(const DrawnFrame& f, int x, int y) {
  const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
  const std::string rect = "{{" + std::to_string(x) + "," + std::to_string(y) + "}," + size + "}";
  return "<key>" + f.name + "</key><dict><key>frame</key><string>" + rect +
         "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
         "<key>sourceColorRect</key><string>{{0,0}," +
         size + "}</string><key>sourceSize</key><string>" + size + "</string></dict>\n";
}

}  // namespace

void loadDrawnSheet(const TestEnvironment& env, const std::string& sheet, const std::vector<DrawnFrame>& frames) {
  const Packing packing = pack(frames);
  Image image;
  image.width = packing.width;
  image.height = packing.height;
  // Starts fully transparent, so the gaps between frames stay without colour.
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  std::string entries;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The same corner serves the painting and the sheet entry, which keeps the pixels and the
    // listed rects in step.
    const int x = static_cast<int>(packing.places[i].x), y = static_cast<int>(packing.places[i].y);
    paint(image, frames[i], x, y);
    entries += plistEntry(frames[i], x, y);
  }
  env.writeResource(sheet + ".png", *encodePng(image));
  env.writeResource(
      sheet + ".plist",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n" + entries +
          "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>" +
          "<key>textureFileName</key><string>" + sheet + ".png</string></dict></dict></plist>\n");
  // Both files must be written by now, as the cache reads them here. It does not read a loaded
  // sheet again, so new drawings need a new sheet name or the old frames removed first.
  SpriteFrameCache::instance().addSpriteFramesWithFile(sheet + ".plist");
}

}  // namespace eng::testkit
