// Small fixtures shared by the core tests: a node that reports its destruction, a one-shot
// test action, and a renderer that records frames.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "eng/action.h"
#include "eng/node.h"
#include "eng/object.h"
#include "eng/renderer.h"

namespace tw::core {

// A node that sets *destroyed when it is deleted (the flag must outlive the node).
class ProbeNode : public eng::Node {
 public:
  static ProbeNode* create(bool* destroyed) {
    auto* n = new ProbeNode(destroyed);
    n->autorelease();
    return n;
  }
  explicit ProbeNode(bool* destroyed) : destroyed_(destroyed) {}
  ~ProbeNode() override {
    if (destroyed_) *destroyed_ = true;
  }
  void onEnter() override {
    ++enters;
    eng::Node::onEnter();
  }
  int enters = 0;

 private:
  bool* destroyed_;
};

// An object that appends its name to a list when it is deleted.
class ProbeObject : public eng::Object {
 public:
  ProbeObject(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~ProbeObject() override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// A test action: calls fn(dt) at each step for `steps` steps (1: a call-back), then is done.
class CallAction : public eng::Action {
 public:
  static CallAction* create(std::function<void(float)> fn, int steps = 1) {
    auto* a = new CallAction(std::move(fn), steps);
    a->autorelease();
    return a;
  }
  CallAction(std::function<void(float)> fn, int steps) : fn_(std::move(fn)), left_(steps) {}
  void start(eng::Node* target) override {
    eng::Action::start(target);
    ++starts;
  }
  void step(float dt) override {
    if (left_ <= 0) return;
    --left_;
    if (fn_) fn_(dt);
  }
  bool isDone() const override { return left_ <= 0; }
  void stop() override {
    ++stops;
    eng::Action::stop();
  }
  int starts = 0;
  int stops = 0;

 private:
  std::function<void(float)> fn_;
  int left_;
};

// Records the frames it is asked to draw.
class RecordingRenderer : public eng::Renderer {
 public:
  explicit RecordingRenderer(std::function<void()> onBegin) : onBegin_(std::move(onBegin)) {}
  void beginFrame() override {
    if (onBegin_) onBegin_();
  }
  void endFrame() override {}
  void drawSolidRect(const eng::Transform&, const eng::Rect&, eng::Color4B) override {}

 private:
  std::function<void()> onBegin_;
};

}  // namespace tw::core
