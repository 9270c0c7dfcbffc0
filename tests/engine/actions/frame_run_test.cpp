// Frame runs (Sprite::runFrames) against the actions they stand in for: the same frame on every
// frame, the same end call and removal frame, under pause, stop, removal and destruction.
#include <iterator>
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "eng/director.h"
#include "eng/ptr.h"
#include "eng/sprite.h"
#include "eng/testkit/recorders.h"

namespace {

using namespace eng;

// What the test does to both sprites part of the way through a case.
enum class Event { kNone, kPause, kStop, kParentRemoved, kDestroyed };

struct Case {
  const char* name;
  int frames;
  float delay;
  unsigned loops;
  bool restore;
  bool removeAtEnd;
  bool call;
  Event event;
  int at;  // frame of the event
};

// One sprite under its own parent, and what its run did.
struct Side {
  Node* parent = nullptr;
  Sprite* sprite = nullptr;
  int calls = 0;
  // Stays -1 when the end call does not come, so the two sides also compare equal where neither
  // was called.
  int callFrame = -1;
  // Turns false when the test gives up its sprite; the sprite pointer must not be read after that.
  bool alive = true;
};

class FrameRunTest : public tw::ActionTest {
 protected:
  void SetUp() override {
    tw::ActionTest::SetUp();
    eng::testkit::addFrames({"idle.png", "f_1.png", "f_2.png", "f_3.png", "f_4.png", "f_5.png"}, 10, 20);
  }

  // Each side gets a parent of its own, so that an event can remove one parent or empty it without
  // touching the other side. The raw pointers stay valid just as long as the tree or a Ptr holds
  // the nodes.
  Side makeSide() {
    Side side;
    side.parent = Node::create();
    scene->addChild(side.parent);
    side.sprite = Sprite::createWithSpriteFrameName("idle.png");
    side.parent->addChild(side.sprite);
    return side;
  }

  // n may go past the five numbered frames that SetUp registers; the later names are then missing
  // from the cache.
  static std::vector<std::string> names(int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("f_" + std::to_string(i) + ".png");
    return out;
  }
};

// The action form of a run: Animate, with a CallFunc and RemoveSelf as asked (AnimateAndRemove
// when it only removes).
Action* actionFor(const Case& c, Animation* animation, std::function<void()> done) {
  if (c.removeAtEnd && !c.call) return AnimateAndRemove::create(animation);
  std::vector<Action*> steps{Animate::create(animation)};
  // The call has to come before RemoveSelf: once the node is removed its sequence stops, and a
  // call placed behind it would not run.
  if (c.call) steps.push_back(CallFunc::create(std::move(done)));
  if (c.removeAtEnd) steps.push_back(RemoveSelf::create());
  return steps.size() == 1 ? steps[0] : Sequence::create(steps);
}

TEST_F(FrameRunTest, ShowsTheSameFramesAndEndsInTheSameStepAsTheActions) {
  // The delays are picked against the step of 1/60 s: 0.1 s is 6 steps, 0.07 s is 4.2, so frame
  // changes fall between steps, and a zero delay makes the whole run due at once. The longest row,
  // two loops of 0.5 s, needs 60 steps, which leaves room within the 90 that are stepped.
  const Case cases[] = {
      {"frame times on the 60 Hz step", 3, 0.1f, 1, false, false, false, Event::kNone, 0},
      {"frame times between steps", 5, 0.07f, 1, false, true, false, Event::kNone, 0},
      {"one step per frame, looped", 4, 1.0f / 60, 3, false, true, true, Event::kNone, 0},
      {"zero delay", 3, 0.0f, 1, false, true, true, Event::kNone, 0},
      {"one frame", 1, 0.25f, 1, false, false, true, Event::kNone, 0},
      {"loops between steps", 3, 0.033f, 4, false, true, false, Event::kNone, 0},
      {"restores at the end", 4, 0.05f, 1, true, false, true, Event::kNone, 0},
      {"restores, then leaves", 4, 0.05f, 2, true, true, false, Event::kNone, 0},
      {"paused and resumed", 5, 0.1f, 1, false, true, true, Event::kPause, 7},
      {"paused before the first step", 3, 0.1f, 1, false, false, true, Event::kPause, 0},
      {"stopped midway", 5, 0.1f, 1, false, true, true, Event::kStop, 10},
      {"stopped midway, restoring", 5, 0.1f, 1, true, false, true, Event::kStop, 10},
      {"the parent removed", 5, 0.1f, 2, false, true, true, Event::kParentRemoved, 12},
      {"the target destroyed", 5, 0.1f, 1, false, true, true, Event::kDestroyed, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ptr<Animation> animation(Animation::create(names(c.frames), c.delay, c.loops));
    animation->setRestoreOriginalFrame(c.restore);
    Side acted = makeSide(), ran = makeSide();
    // These references let the checks read a sprite after it has left the tree. The parents are
    // held as well, because the lines after the loop call them even when the event has already
    // removed them.
    Ptr<Sprite> keepActed(acted.sprite), keepRan(ran.sprite);
    Ptr<Node> keepParents[] = {acted.parent, ran.parent};
    // Declared outside the loop because both end calls record it through a reference.
    int frame = 0;
    acted.sprite->runAction(actionFor(c, animation.get(), [&] { ++acted.calls, acted.callFrame = frame; }));
    // Stays empty when the case wants no call, and is passed on like that.
    std::function<void()> done;
    if (c.call) done = [&] { ++ran.calls, ran.callFrame = frame; };
    if (c.removeAtEnd)
      ran.sprite->runFramesAndRemove(animation.get(), done);
    else
      ran.sprite->runFrames(animation.get(), done);
    EXPECT_EQ(ran.sprite->numberOfRunningActions(), 1u);
    EXPECT_EQ(ran.sprite->frameName(), "idle.png") << "nothing shown before the first step";
    for (frame = 1; frame <= 90; ++frame) {
      // The event comes before the step of its frame. Steps count from 1, so at = 0 does not match
      // in rows without an event, and the row that pauses at 0 needs the second condition to act
      // before step 1.
      if (frame == c.at || (c.event == Event::kPause && c.at == 0 && frame == 1)) {
        for (Side* side : {&acted, &ran}) {
          switch (c.event) {
            case Event::kPause:
              side->sprite->pause();
              break;
            case Event::kStop:
              side->sprite->stopAllActions();
              break;
            case Event::kParentRemoved:
              side->parent->removeFromParent(true);
              break;
            case Event::kDestroyed:
              side->alive = false;
              // Without clean-up, so the action and the run are not stopped here; the destruction
              // of the sprite has to end them.
              side->parent->removeAllChildren(false);
              break;
            case Event::kNone:
              break;
          }
        }
        // Drops the last references after both sides are detached, which destroys the sprites;
        // from here on they must not be touched.
        if (c.event == Event::kDestroyed) keepActed.reset(), keepRan.reset();
      }
      // With at = 7 the steps 7 to 13 are missed, and a run of 30 steps ends on step 37. With at =
      // 0 the steps 1 to 6 are missed, and 18 steps end on step 24.
      if (c.event == Event::kPause && frame == c.at + 7) acted.sprite->resume(), ran.sprite->resume();
      env.stepFrames(1);
      // Stands before the check of alive on purpose: it reads no sprite, and a call that came
      // after the destruction would show up here.
      ASSERT_EQ(acted.calls, ran.calls) << "frame " << frame;
      if (!ran.alive) continue;
      ASSERT_EQ(ran.sprite->frameName(), acted.sprite->frameName()) << "frame " << frame;
      ASSERT_EQ(ran.sprite->parent() == nullptr, acted.sprite->parent() == nullptr) << "frame " << frame;
      ASSERT_EQ(ran.sprite->numberOfRunningActions(), acted.sprite->numberOfRunningActions()) << "frame " << frame;
    }
    EXPECT_EQ(ran.callFrame, acted.callFrame);
    // Comparing the two sides would not notice if both went wrong in the same way, so the count is
    // also checked against the case itself: a pause merely delays the call, while a stop, a
    // removal or a destruction cancels it.
    EXPECT_EQ(
        ran.calls,
        c.call && c.event != Event::kStop && c.event != Event::kParentRemoved && c.event != Event::kDestroyed ? 1 : 0);
    // Takes whatever is left of this case out of the scene, so that the total after the last case
    // can be 0.
    acted.parent->removeFromParent(true);
    ran.parent->removeFromParent(true);
  }
  EXPECT_EQ(Director::instance().actionManager().totalCount(), 0u);
}

TEST_F(FrameRunTest, AnEndCallMayStopOtherRunsAndStartNewOnes) {
  Ptr<Animation> shortRun(Animation::create(names(2), 0.05f));
  Ptr<Animation> longRun(Animation::create(names(5), 0.1f));
  Side first = makeSide(), second = makeSide();
  Ptr<Sprite> keepSecond(second.sprite);
  int restarted = 0;
  // The short run's call destroys the second sprite (with its run) and starts another run on the
  // first, which steps from the next frame.
  first.sprite->runFrames(shortRun.get(), [&] {
    // Runs in the middle of a step: the second sprite's run is stopped, and the reset then
    // destroys the sprite while the runs are still being gone through.
    second.parent->removeAllChildren(true);
    keepSecond.reset();
    first.sprite->runFrames(longRun.get(), [&] { ++restarted; });
  });
  second.sprite->runFrames(longRun.get(), [&] { ADD_FAILURE() << "a stopped run's call ran"; });
  // Two frames of 0.05 s end on step 6, which makes the call. The one running action is then the
  // new run, which has not stepped yet, so the sprite still shows the last frame of the short one.
  env.stepFrames(6);
  EXPECT_EQ(first.sprite->frameName(), "f_2.png");
  EXPECT_EQ(first.sprite->numberOfRunningActions(), 1u);
  env.stepFrames(1);
  EXPECT_EQ(first.sprite->frameName(), "f_1.png") << "the new run's first frame, one frame later";
  // The new run takes 30 steps in all; 40 more are enough for it to end and call back once.
  env.stepFrames(40);
  EXPECT_EQ(restarted, 1);
  EXPECT_EQ(Director::instance().actionManager().totalCount(), 0u);
}

TEST_F(FrameRunTest, ATaggedRunIsFoundAndStoppedByItsTagAfterTheActionsWithIt) {
  Ptr<Animation> walk(Animation::create(names(5), 0.1f));
  walk->setRestoreOriginalFrame(true);
  Side side = makeSide();
  // An action and a run share tag 4, so the two calls of stopActionByTag below have to tell which
  // goes first.
  Action* sameTag = side.sprite->runAction(DelayTime::create(10));
  sameTag->setTag(4);
  side.sprite->runFrames(
      walk.get(), [] { ADD_FAILURE() << "a stopped run's call ran"; }, 4);
  // Step 8 lies in the second frame, as 0.1 s is 6 steps.
  env.stepFrames(8);
  EXPECT_TRUE(side.sprite->isRunningFrames(4));
  EXPECT_FALSE(side.sprite->isRunningFrames(5));
  EXPECT_EQ(side.sprite->frameName(), "f_2.png");
  side.sprite->stopActionByTag(4);
  EXPECT_EQ(side.sprite->getActionByTag(4), nullptr) << "the action with the tag goes first";
  EXPECT_TRUE(side.sprite->isRunningFrames(4));
  side.sprite->stopActionByTag(4);
  EXPECT_FALSE(side.sprite->isRunningFrames(4));
  EXPECT_EQ(side.sprite->frameName(), "idle.png") << "the original frame back";
  EXPECT_EQ(side.sprite->numberOfRunningActions(), 0u);
  side.sprite->runAction(DelayTime::create(10))->setTag(4);
  side.sprite->runFrames(walk.get(), {}, 4);
  side.sprite->stopFramesByTag(4);
  EXPECT_FALSE(side.sprite->isRunningFrames(4));
  EXPECT_NE(side.sprite->getActionByTag(4), nullptr) << "stopFramesByTag leaves the actions";
  // Longer than the 30 steps of a full run, so a stopped run that was still live would reach its
  // end call and fail the test.
  env.stepFrames(60);
}

TEST_F(FrameRunTest, ManyRunsOnOneSpriteAndManySpritesKeepTheirOrderAcrossCompaction) {
  // Runs end at different times by the hundred, so that finished slots are dropped while others
  // are live; on one sprite the run added last shows its frame, as the action added last would.
  Ptr<Animation> walk(Animation::create(names(5), 0.05f));
  std::vector<Side> sides;
  for (int i = 0; i < 300; ++i) {
    sides.push_back(makeSide());
    sides.back().sprite->runFramesAndRemove(walk.get());
    // One step after every seventh sprite makes 43 steps in the loop. A run lasts 15 steps, so the
    // early ones end and remove their sprites while new ones are still being added.
    if (i % 7 == 0) env.stepFrames(1);
  }
  Side shared = makeSide();
  Ptr<Animation> other(Animation::create({"f_4.png", "f_3.png", "f_2.png", "f_1.png"}, 0.05f));
  shared.sprite->runFrames(walk.get());
  shared.sprite->runFrames(other.get());
  env.stepFrames(1);
  EXPECT_EQ(shared.sprite->frameName(), "f_4.png");
  // After 7 steps, 0.117 s, both runs are in their third frame: f_3.png for the first and f_2.png
  // for the one added later.
  env.stepFrames(6);
  EXPECT_EQ(shared.sprite->frameName(), "f_2.png") << "the later run's third frame over the first's";
  // The later run ends after 12 steps and the first after 15, so the first has the sprite to
  // itself for its last frame.
  env.stepFrames(60);
  EXPECT_EQ(shared.sprite->frameName(), "f_5.png") << "the longer run shows its last frame after the other ends";
  // An empty parent shows that runFramesAndRemove took its sprite out, whatever place the run had
  // among the others.
  for (const Side& s : sides) EXPECT_TRUE(s.parent->children().empty());
  EXPECT_EQ(Director::instance().actionManager().totalCount(), 0u);
}

TEST_F(FrameRunTest, ShowsTheSameFramesAsAnimateUnderIrregularFrameTimes) {
  // Runs skip the frames in which nothing is due: frame times that land just before, on and just
  // after the frames' times, of no time and of several frames, must show what Animate shows.
  struct Timing {
    int frames;
    float delay;
    unsigned loops;
  };
  const Timing timings[] = {{5, 0.1f, 1}, {24, 1.0f / 24, 1}, {34, 1.0f / 34, 2}, {3, 0.0137f, 5}, {5, 0.3f / 5, 1}};
  // Used in turn, and one round of the ten adds up to about 0.5 s. Values such as 0.1f - 1e-6f
  // followed by 1e-6f stop just short of a frame change and then step onto it.
  const float dts[] = {1.0f / 60, 0.0f, 0.1f - 1e-6f, 1e-6f, 0.05f, 1.0f / 60, 0.0999999f, 0.2f, 0.0137f, 0.0001f};
  for (const Timing& t : timings) {
    SCOPED_TRACE(t.frames);
    Ptr<Animation> animation(Animation::create(names(t.frames), t.delay, t.loops));
    Side acted = makeSide(), ran = makeSide();
    acted.sprite->runAction(Animate::create(animation.get()));
    ran.sprite->runFrames(animation.get(), [&] { ++ran.calls; });
    // The end call of the run ends the loop. The longest animation lasts 2 s, about 40 of these
    // steps, so the limit of 400 matters only when a run fails to end, and the check of calls
    // below then fails.
    for (int frame = 0; frame < 400 && ran.calls == 0; ++frame) {
      Director::instance().step(dts[static_cast<std::size_t>(frame) % std::size(dts)]);
      ASSERT_EQ(ran.sprite->frameName(), acted.sprite->frameName()) << "frame " << frame;
      // The counts fall to 0 on the same step, so this also compares when the two sides end.
      ASSERT_EQ(ran.sprite->numberOfRunningActions(), acted.sprite->numberOfRunningActions()) << "frame " << frame;
    }
    EXPECT_EQ(ran.calls, 1);
    acted.parent->removeFromParent(true);
    ran.parent->removeFromParent(true);
  }
}

}  // namespace
