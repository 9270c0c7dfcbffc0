// Shared pieces of the UI kit tests: the kit's frames at their manifest sizes (no pixels), the
// audio recorder, and a host activity whose calls are recorded.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Network/JniAndroid.h"
#include "eng/audio.h"
#include "eng/audio/recorder/audio_recorder.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/host/native/native_host_object.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"

namespace tw::ui {

// Registers a frame of w x h points without pixels.
inline void addFrame(const std::string& name, float w, float h) {
  eng::SpriteFrameCache::instance().addSpriteFrame(eng::SpriteFrame::create(nullptr, eng::Rect(0, 0, w, h)), name);
}

// Registers every frame of resources/art/frames-ui.txt at its listed size; returns their names.
inline std::vector<std::string> addUiFrames() {
  std::ifstream in(std::string(TW_SOURCE_DIR) + "/resources/art/frames-ui.txt");
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    float w = 0, h = 0;
    if (fields >> name >> w >> h) {
      addFrame(name, w, h);
      names.push_back(name);
    }
  }
  return names;
}

inline eng::AudioRecorder& audio() { return static_cast<eng::AudioRecorder&>(eng::Audio::instance()); }

// The stand-in activity: "activityPointer" gives an activity object and "ShowExit" exists.
inline void installActivity() {
  auto activity = std::make_shared<eng::NativeHostObject>(JniAndroid::kActivityClass);
  eng::NativeHostBackend& host = eng::HostSeam::native();
  host.registerStatic(JniAndroid::kActivityClass, "activityPointer", "()Ljava/lang/Object;",
                      [activity](const eng::NativeHostObject*, const eng::HostArgs&) {
                        return eng::NativeHostValue{std::nullopt, activity};
                      });
  host.registerMethod(JniAndroid::kActivityClass, "ShowExit", "()V",
                      [](const eng::NativeHostObject*, const eng::HostArgs&) { return eng::NativeHostValue{}; });
}

// Number of calls of an activity method that reached the host's handler.
inline int hostCalls(const std::string& name) {
  int n = 0;
  for (const eng::HostCallRecord& call : eng::HostSeam::native().calls())
    if (call.method.name == name && call.status == eng::HostStatus::Ok) ++n;
  return n;
}

}  // namespace tw::ui
