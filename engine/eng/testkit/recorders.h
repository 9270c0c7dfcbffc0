// The test kit's recorders and fixtures of shared state: the audio backend every test runs on,
// host calls by method name, HTTP requests, touches that reach a node, sprite frames at a size and
// the frames of the placeholder art's lists at their manifest sizes.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "eng/audio/recorder/audio_recorder.h"
#include "eng/geometry.h"
#include "eng/host/host_seam.h"
#include "eng/host/native/native_host_backend.h"
#include "eng/http/http_client.h"

namespace eng {
class Node;
}  // namespace eng

namespace eng::testkit {

class TestEnvironment;

// ---- Audio ----
// The audio backend of the test run (the recorder: every call is a line such as "playEffect x.mp3").
AudioRecorder& audio();
// Number of recorded audio calls holding `text`.
int audioCalls(const std::string& text);

// ---- Host calls ----
// A host object of `className` handed out by its static `pointerMethod` "()Ljava/lang/Object;",
// with each (name, signature) of `voidMethods` answering as a method that returns nothing.
void installHostObject(const std::string& className, const std::string& pointerMethod,
                       std::initializer_list<std::pair<std::string, std::string>> voidMethods = {});
// An instance method, or a static one, of `className` that returns nothing.
void answerHostMethod(const std::string& className, const std::string& name, const std::string& signature);
void answerHostStatic(const std::string& className, const std::string& name, const std::string& signature);
// Number of calls of the host method `name` that reached a handler.
int hostCalls(const std::string& name);
// Every host call so far as a line of its method name and its text arguments ("Buy item5"), the
// calls of the method `skip` left out.
std::vector<std::string> hostCallLines(const std::string& skip = {});

// ---- HTTP ----
// Records every request sent from now on (they are still sent).
void recordHttp();
// The requests recorded so far whose address ends with `urlEnd` (all with the empty text).
std::vector<HttpRecord> httpRequests(const std::string& urlEnd = {});
// The bodies of those requests.
std::vector<std::string> httpBodies(const std::string& urlEnd);

// ---- Touches ----
// A listener of node's that takes and swallows every touch reaching it and adds one to *count at
// each (a screen under a popup: what the popup lets through).
void countTouches(Node* node, int* count);

// ---- Sprite frames ----
// A frame of w x h points without pixels in the frame cache: a sprite that shows it has that size.
void addFrame(const std::string& name, float w, float h);
// Each of `names` at w x h.
void addFrames(const std::vector<std::string>& names, float w, float h);

// One line of a placeholder art list (resources/art/frames-*.txt): "name width height".
struct ArtFrame {
  std::string name;
  int width = 0;
  int height = 0;
};
// The frames of the list resources/art/`list` of the project ("#" lines are comments).
std::vector<ArtFrame> artFrames(const std::string& list);
// Adds every frame of the list at its size (no pixels); returns their names.
std::vector<std::string> addArtFrames(const std::string& list);

// A frame of a drawn sheet: a flat colour with a darker two-pixel border.
struct DrawnFrame {
  std::string name;
  int width = 0;
  int height = 0;
  Color4B color;
};
// Writes "`sheet`.png" and "`sheet`.plist" (format 2) under the environment's resource root and
// loads the sheet into the frame cache.
void loadDrawnSheet(const TestEnvironment& env, const std::string& sheet, const std::vector<DrawnFrame>& frames);

}  // namespace eng::testkit
