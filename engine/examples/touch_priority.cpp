// Touch priority and swallowing.
//
// Two overlapping cards each claim the touches that begin on them with a one-by-one listener at
// scene-graph priority: the card drawn on top hears a touch first, and while it swallows, the card
// below never hears a touch it claimed. A watcher at fixed priority -1 hears every touch before
// any card and claims none; an all-at-once listener gets only the touches nobody claimed. Each
// card marks where it was touched, so the PNG shows who got what.
#include <cstdio>
#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/draw_node.h"
#include "eng/event_dispatcher.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/text_label.h"
#include "eng/touch.h"
#include "examples/example_stage.h"

namespace {

using eng::Vec2;

// Receivers of the current tap, in the order they heard it.
std::vector<std::string> heard;

// True when the touch lies on node's content (its own space, edges included).
bool hits(eng::Node* node, eng::Touch* touch) {
  const Vec2 p = node->convertToNodeSpace(touch->location());
  const eng::Size s = node->contentSize();
  return eng::Rect(0, 0, s.width, s.height).containsPoint(p);
}

struct Card {
  eng::ColorLayer* layer;
  eng::TouchOneByOneListener* listener;
};

// A card of 300 x 300 points with its lower-left corner at origin and its name at labelAt (card
// space), claiming the touches that begin on it and marking each with a dot.
Card makeCard(const std::string& name, Vec2 origin, Vec2 labelAt, eng::Color4B color) {
  eng::ColorLayer* card = eng::ColorLayer::create(color, 300, 300);
  card->setPosition(origin);
  eng::TextLabel* label = eng::TextLabel::create(name, "Arial", 36);
  label->setPosition(labelAt);
  card->addChild(label);

  eng::TouchOneByOneListener* listener = eng::TouchOneByOneListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [card, name](eng::Touch* touch) {
    if (!hits(card, touch)) return false;  // not ours: the next listener may have it
    heard.push_back(name);
    eng::DrawNode* dot = eng::DrawNode::create();
    dot->drawDot(card->convertToNodeSpace(touch->location()), 14, {1, 1, 1, 1});
    card->addChild(dot);
    return true;  // claimed: moved and ended come to this listener
  };
  // The listener lives as long as the card is in a running scene, ordered by the card's place in
  // the drawing order.
  eng::Director::instance().eventDispatcher().addWithSceneGraphPriority(listener, card);
  return {card, listener};
}

}  // namespace

int main(int argc, char** argv) {
  example::ExampleStage stage;
  eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();

  eng::Scene* scene = eng::Scene::create();
  scene->addChild(eng::ColorLayer::create({30, 34, 48, 255}));
  Card back = makeCard("back", {80, 420}, {150, 250}, {40, 110, 220, 255});
  Card front = makeCard("front", {260, 260}, {150, 50}, {230, 130, 30, 255});
  scene->addChild(back.layer);
  scene->addChild(front.layer);  // same z, later arrival: drawn on top, so it hears touches first

  // Fixed priority below 0 comes before every scene-graph listener; it claims nothing.
  eng::TouchOneByOneListener* watcher = eng::TouchOneByOneListener::create();
  watcher->onTouchBegan = [](eng::Touch*) {
    heard.push_back("watcher");
    return false;
  };
  events.addWithFixedPriority(watcher, -1);

  // Touches no one-by-one listener claimed, as lists.
  eng::TouchAllAtOnceListener* background = eng::TouchAllAtOnceListener::create();
  background->onTouchesBegan = [scene](const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
      heard.push_back("background");
      eng::DrawNode* dot = eng::DrawNode::create();
      dot->drawDot(touch->location(), 14, {0.6f, 0.6f, 0.6f, 1});
      scene->addChild(dot);
    }
  };
  events.addWithSceneGraphPriority(background, scene);

  stage.run(scene);

  // Taps and who must hear them.
  struct Case {
    const char* what;
    Vec2 at;
    std::vector<std::string> expected;
  };
  auto tap = [&](const Case& c) {
    heard.clear();
    stage.tap(c.at);
    std::string got;
    for (const std::string& name : heard) got += (got.empty() ? "" : ", ") + name;
    std::printf("%-40s (%3.0f, %3.0f): %s\n", c.what, c.at.x, c.at.y, got.c_str());
    stage.expect(heard == c.expected, c.what);
  };

  tap({"on the overlap, front swallows", {320, 500}, {"watcher", "front"}});
  tap({"on the back card only", {120, 680}, {"watcher", "back"}});
  tap({"on neither card", {560, 120}, {"watcher", "background"}});

  // Without swallowing, a claimed touch goes on down the order.
  front.listener->setSwallowTouches(false);
  tap({"on the overlap, front lets it through", {340, 470}, {"watcher", "front", "back"}});
  front.listener->setSwallowTouches(true);

  // The order follows the drawing order: brought to the top, the back card hears first.
  scene->reorderChild(back.layer, 1);
  tap({"on the overlap, back now on top", {360, 530}, {"watcher", "back"}});

  stage.save(example::pngPath(argc, argv, "touch_priority"));
  return stage.result();
}
