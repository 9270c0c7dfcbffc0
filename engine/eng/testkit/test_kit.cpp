/*
 * Gives a test a private engine by resetting the process-wide singletons, pointing FileUtils at a
 * new temporary folder and driving the Director by hand. Scenes are run through runScene, and all
 * time then passes through stepFrames, one Director step per frame. Touches and keys go straight
 * to the director's event dispatcher, so they need no step to be delivered. The singletons and the
 * log sink are shared by the whole process, so one environment should be alive at a time.
 */
#include "eng/testkit/test_kit.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "eng/director.h"
#include "eng/file_utils.h"
#include "eng/log.h"
#include "eng/node.h"
#include "eng/reset_hooks.h"
#include "eng/scene.h"

namespace eng::testkit {

namespace fs = std::filesystem;

TestEnvironment::TestEnvironment() {
  resetAllSingletons();
  std::string tmpl = (fs::temp_directory_path() / "tw-test-XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl's own buffer and returns a pointer into it, so the
  // template must be writable and the result is copied.
  char* made = ::mkdtemp(tmpl.data());
  base_ = made ? std::string(made) : tmpl;
  writable_ = base_ + "/writable/";
  resources_ = base_ + "/resources/";
  fs::create_directories(writable_);
  fs::create_directories(resources_);
  // The sink captures this, so it must be replaced before the object dies; the destructor does so.
  setLogSink([this](const std::string& line) { log_.push_back(line); });
  setUpSingletons();
}

void TestEnvironment::setUpSingletons() const {
  FileUtils& files = FileUtils::instance();
  files.setResourceRoot(resources_);
  files.setWritablePath(writable_);
  Director& d = Director::instance();
  d.setFrameSize({640, 960});
  d.setDesignResolution({640, 960}, ResolutionPolicy::FixedWidth);
}

void TestEnvironment::restart() {
  resetAllSingletons();
  setUpSingletons();
}

TestEnvironment::~TestEnvironment() {
  // Singletons go first, while the sink still works and the folder still exists, so teardown code
  // can log and reach its files.
  resetAllSingletons();
  setLogSink({});
  std::error_code ec;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  fs::remove_all(base_, ec);
}

void TestEnvironment::writeResource(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(resources_) / name;
  // A name such as "ui/a.txt" needs its parent made first, because ofstream creates no folders.
  fs::create_directories(p.parent_path());
  // The temporary stream closes at the end of this statement, so the content is written out before
  // the cache is purged.
  std::ofstream(p, std::ios::binary) << content;
  // What was read by that name before is read again.
  FileUtils::instance().purgeCachedEntries();
}

void TestEnvironment::useProjectResources() const {
#ifdef TW_SOURCE_DIR
  FileUtils::instance().addSearchPath(std::string(TW_SOURCE_DIR) + "/resources/");
#else
  if (const char* dir = std::getenv("TW_SOURCE_DIR"))
    FileUtils::instance().addSearchPath(std::string(dir) + "/resources/");
#endif
}

void TestEnvironment::runScene(Scene* scene) {
  Director::instance().runWithScene(scene);
  stepFrames(1);
}

Scene* TestEnvironment::runRoot(Node* root) {
  Scene* scene = Scene::create();
  scene->addChild(root);
  runScene(scene);
  return scene;
}

void TestEnvironment::stepFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) Director::instance().step(dt);
}

// 0.5 s gives 30 frames; 0.008 s is 0.48 of a frame and steps none.
void TestEnvironment::stepSeconds(double seconds) { stepFrames(static_cast<int>(std::lround(seconds * 60.0))); }

namespace {
void touch(TouchPhase phase, Vec2 p, int id) { Director::instance().eventDispatcher().handleTouches(phase, {{id, p}}); }
}  // namespace

void TestEnvironment::touchBegan(Vec2 p, int id) { touch(TouchPhase::Began, p, id); }
void TestEnvironment::touchMoved(Vec2 p, int id) { touch(TouchPhase::Moved, p, id); }
void TestEnvironment::touchEnded(Vec2 p, int id) { touch(TouchPhase::Ended, p, id); }
void TestEnvironment::touchCancelled(Vec2 p, int id) { touch(TouchPhase::Cancelled, p, id); }

void TestEnvironment::tap(Vec2 p, int id) {
  touchBegan(p, id);
  touchEnded(p, id);
}

void TestEnvironment::keyReleased(KeyCode code) { Director::instance().eventDispatcher().handleKey(code, false); }
void TestEnvironment::keyPressed(KeyCode code) { Director::instance().eventDispatcher().handleKey(code, true); }

int TestEnvironment::logCount(const std::string& text) const {
  int n = 0;
  // A line counts once however often it holds the text, and an empty text matches every line.
  for (const std::string& line : log_)
    if (line.find(text) != std::string::npos) ++n;
  return n;
}

std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& match) {
  std::vector<Node*> out;
  if (!root) return out;
  // The lambda calls itself by name, hence the std::function. Parents come before their children,
  // and match must not change the child list being walked.
  std::function<void(Node*)> walk = [&](Node* n) {
    if (match(n)) out.push_back(n);
    for (Node* c : n->children()) walk(c);
  };
  walk(root);
  return out;
}

Node* findByTag(Node* root, int tag) {
  auto found = findAll(root, [tag](Node* n) { return n->tag() == tag; });
  return found.empty() ? nullptr : found.front();
}

}  // namespace eng::testkit
