// A sequence whose call-back removes its node.
//
// Three coins fly into a bag one after another. Each coin's sequence is delay, move, then a
// call-back that counts the coin and removes it from the scene; one more call-back comes after it
// and never runs, because removing a node with clean-up stops its actions. The action runner keeps
// the coin alive until its step returns, so the call-back may remove its own target safely; the
// coin is freed right after. The last coin ends with the RemoveSelf action instead.
#include <cstdio>
#include <string>

#include "eng/actions/actions.h"
#include "eng/director.h"
#include "eng/draw_node.h"
#include "eng/layer.h"
#include "eng/scene.h"
#include "eng/text_label.h"
#include "examples/example_stage.h"

namespace {

using eng::Vec2;

int coinsInBag = 0;
int coinsFreed = 0;
int neverRun = 0;

// Frames stepped so far.
unsigned long long frameNow() { return static_cast<unsigned long long>(eng::Director::instance().frameCount()); }

// A gold dot that says when it is freed.
class Coin : public eng::DrawNode {
 public:
  bool init() override {
    drawDot({0, 0}, 30, {1.0f, 0.8f, 0.1f, 1});
    return true;
  }
  ~Coin() override {
    ++coinsFreed;
    std::printf("frame %3llu: coin %d freed\n", frameNow(), tag());
  }
};

}  // namespace

int main(int argc, char** argv) {
  example::ExampleStage stage;

  eng::Scene* scene = eng::Scene::create();
  scene->addChild(eng::ColorLayer::create({20, 60, 40, 255}));
  eng::ColorLayer* bag = eng::ColorLayer::create({120, 80, 40, 255}, 240, 160);
  bag->setPosition(200, 80);
  scene->addChild(bag);
  eng::TextLabel* count = eng::TextLabel::create("0 coins", "Arial", 40);
  count->setPosition(320, 300);
  scene->addChild(count);

  // Counts a coin that reached the bag.
  auto countCoin = [count](eng::Node* coin) {
    ++coinsInBag;
    count->setText(std::to_string(coinsInBag) + " coins");
    std::printf("frame %3llu: coin %d in the bag\n", frameNow(), coin->tag());
  };

  const Vec2 bagMouth{320, 240};
  for (int i = 1; i <= 3; ++i) {
    Coin* coin = eng::createObject<Coin>();
    coin->setTag(i);
    coin->setPosition(140.0f * static_cast<float>(i), 860);
    scene->addChild(coin);

    auto* wait = eng::DelayTime::create(0.4f * static_cast<float>(i - 1));
    auto* fly = eng::MoveTo::create(0.6f, bagMouth);
    eng::Action* flight = nullptr;
    if (i < 3) {
      // The call-back removes its own target with clean-up: the coin's actions stop, this sequence
      // with them, so the call-back after it never runs.
      auto* intoBag = eng::CallFuncN::create([countCoin](eng::Node* target) {
        countCoin(target);
        target->removeFromParent();
      });
      flight = eng::Sequence::create(wait, fly, intoBag, eng::CallFunc::create([] { ++neverRun; }));
    } else {
      // The same as an action of its own.
      flight = eng::Sequence::create(wait, fly, eng::CallFuncN::create(countCoin), eng::RemoveSelf::create());
    }
    coin->runAction(flight);
  }

  stage.run(scene);
  // 1.2 s in: two coins home, the third on its way; the frame for the PNG.
  stage.step(72);
  stage.expect(coinsInBag == 2 && coinsFreed == 2, "two coins in the bag and freed after 1.2 s");
  stage.expect(scene->childCount() == 4, "background, bag, label and the third coin left");
  stage.save(example::pngPath(argc, argv, "sequence_remove"));

  stage.step(30);
  stage.expect(coinsInBag == 3 && coinsFreed == 3, "all three coins in the bag and freed");
  stage.expect(neverRun == 0, "no step after the removing call-back");
  std::printf("coins in the bag: %d, freed: %d, call-backs after a removal: %d\n", coinsInBag, coinsFreed, neverRun);
  return stage.result();
}
