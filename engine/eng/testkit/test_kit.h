// Test kit: a director on a manual clock, injected touches and keys, node search, captured log
// lines, and a fresh writable folder and resource root for each test.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/event_dispatcher.h"
#include "eng/geometry.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace eng::testkit {

// One frame at 60 frames per second.
inline constexpr float kFrame = 1.0f / 60.0f;

class TestEnvironment {
 public:
  // Makes a fresh temporary folder (writable folder and resource root under it), captures the log,
  // sets the frame to 640 x 960 and the design resolution to 640 x 960 fixed width.
  TestEnvironment();
  // Tears down every singleton and the director, restores the log sink, deletes the folder.
  ~TestEnvironment();
  TestEnvironment(const TestEnvironment&) = delete;
  TestEnvironment& operator=(const TestEnvironment&) = delete;

  // Absolute folder paths, each ending with a separator.
  const std::string& writablePath() const { return writable_; }
  const std::string& resourceRoot() const { return resources_; }
  // Writes a file under the resource root (folders made as needed).
  void writeResource(const std::string& name, const std::string& content) const;
  // Adds the project's shipped resources/ folder as a search path.
  void useProjectResources() const;
  // Ends every singleton as a new run of the process would and sets up the same folders, frame and
  // design resolution again: what the game stored in the writable folder is read by the next first
  // use. The log capture goes on.
  void restart();

  // Runs the scene as the first scene and steps one frame so that it is on screen.
  void runScene(Scene* scene);
  // The same with a new scene holding root (a scene's root layer); returns that scene.
  Scene* runRoot(Node* root);
  // Steps n frames of dt seconds.
  void stepFrames(int n, float dt = kFrame);
  // Steps whole frames of 1/60 s until `seconds` have passed (rounded to the nearest frame).
  void stepSeconds(double seconds);

  // Touches at design points, delivered at once through the event dispatcher.
  void touchBegan(Vec2 p, int id = 0);
  void touchMoved(Vec2 p, int id = 0);
  void touchEnded(Vec2 p, int id = 0);
  void touchCancelled(Vec2 p, int id = 0);
  // Began and ended at p.
  void tap(Vec2 p, int id = 0);
  void keyReleased(KeyCode code);
  void keyPressed(KeyCode code);

  // Every log line since the environment was made (or since clearLog()).
  const std::vector<std::string>& logLines() const { return log_; }
  // Number of log lines holding `text`.
  int logCount(const std::string& text) const;
  void clearLog() { log_.clear(); }

 private:
  // The file utilities' folders and the director's frame and design resolution.
  void setUpSingletons() const;

  std::string base_;
  std::string writable_;
  std::string resources_;
  std::vector<std::string> log_;
};

// Depth-first search under root (root included) for nodes that match.
std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& match);
// First node under root with this tag, or null.
Node* findByTag(Node* root, int tag);

}  // namespace eng::testkit
