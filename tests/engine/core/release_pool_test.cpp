/*
 * Checks when reference-counted objects are deleted: at the end of a frame, on the last release,
 * or when a container or pointer lets go of them. The test objects add a name to a list as they
 * are destroyed, so the list shows which have died and in what order. Stepping a frame drains the
 * release pool, and the checks before and after each step show which references are left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/director.h"
#include "eng/node.h"
#include "eng/object_array.h"
#include "eng/ptr.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"
#include "engine/core/probes.h"
#include "support/engine_test.h"

namespace {

using eng::Director;
using eng::ReleasePool;
using tw::core::ProbeObject;

class ReleasePoolTest : public tw::EngineTest {};

// An object with the two-stage creation of every `create`.
class Made : public ProbeObject {
 public:
  Made() : ProbeObject(sLog, "made") {}
  bool init(bool ok) { return ok; }
  // The default constructor has no parameter for a list, so the test hands it over here before it
  // creates the first object. Each object copies the pointer when built, and the list must outlive
  // them all.
  static std::vector<std::string>* sLog;
};
std::vector<std::string>* Made::sLog = nullptr;

TEST_F(ReleasePoolTest, CreatedObjectsDieAtTheEndOfTheFrameUnlessRetained) {
  std::vector<std::string> gone;
  Made::sLog = &gone;
  Made* kept = nullptr;
  std::vector<std::string> seenInFrame;
  // Posted work runs inside the stepped frame, before that frame's drain; seenInFrame copies the
  // list at this point.
  Director::instance().mainQueue().post([&] {
    eng::createObject<Made>(true);
    kept = eng::createObject<Made>(true);
    kept->retain();
    seenInFrame = gone;
  });
  env.stepFrames(1);
  EXPECT_TRUE(seenInFrame.empty()) << "alive for the rest of the frame";
  EXPECT_EQ(gone, std::vector<std::string>{"made"}) << "the unretained one went with the pool";
  kept->release();
  EXPECT_EQ(gone.size(), 2u) << "the last release deletes at once";
  EXPECT_EQ(eng::createObject<Made>(false), nullptr) << "a failed init gives null";
  EXPECT_EQ(gone.size(), 3u) << "and the object is deleted";
  // The list dies with the test body, so the static must not go on pointing to it.
  Made::sLog = nullptr;
}

TEST_F(ReleasePoolTest, ObjectsAutoreleasedWhileDrainingGoInTheSameDrain) {
  std::vector<std::string> gone;
  struct Chain : ProbeObject {
    Chain(std::vector<std::string>* log, int left) : ProbeObject(log, std::to_string(left)), log_(log), left_(left) {}
    ~Chain() override {
      // The base destructor logs after this body, so the next object is already in the pool when
      // "2" is logged. A drain that stopped at its starting size would leave "1" and "0" behind.
      if (left_ > 0) (new Chain(log_, left_ - 1))->autorelease();
    }
    std::vector<std::string>* log_;
    int left_;
  };
  (new Chain(&gone, 2))->autorelease();
  env.stepFrames(1);
  EXPECT_EQ(gone, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(ReleasePool::current().size(), 0u);
}

TEST_F(ReleasePoolTest, ContainersAndPointersHoldReferences) {
  std::vector<std::string> gone;
  auto* array = eng::ObjectArray::create();
  auto* dict = eng::TextDictionary::create();
  eng::Ptr<eng::ObjectArray> holdArray(array);
  eng::Ptr<eng::TextDictionary> holdDict(dict);
  auto make = [&](const char* name) {
    auto* o = new ProbeObject(&gone, name);
    o->autorelease();
    return o;
  };
  array->add(make("a"));
  // Inserting at 0 puts b before a, and the text added later gets index 2; that is why removeAt(0)
  // below deletes b.
  array->insert(make("b"), 0);
  dict->set("c", make("c"));
  dict->set("d", make("d"));
  eng::Ptr<eng::Object> e = make("e");
  auto* text = eng::Text::create("12 apples");
  array->add(text);
  env.stepFrames(1);
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(array->atAs<ProbeObject>(0), array->at(0));
  EXPECT_EQ(array->at(9), nullptr);
  EXPECT_EQ(array->atAs<eng::Text>(2)->intValue(), 12);
  array->removeAt(0);
  EXPECT_EQ(gone, std::vector<std::string>{"b"});
  dict->set("c", make("c2"));
  EXPECT_EQ(gone.back(), "c") << "a replaced value is released";
  dict->remove("d");
  EXPECT_EQ(gone.back(), "d");
  e.reset();
  EXPECT_EQ(gone.back(), "e");
  holdArray.reset();
  // This drain also drops the pool's reference to c2, which leaves the dictionary as its only
  // holder.
  env.stepFrames(1);
  EXPECT_EQ(gone.back(), "a");
  holdDict.reset();
  env.stepFrames(1);
  EXPECT_EQ(gone.back(), "c2");
}

// A reference call on an object with none left (here from its own destructor) is refused with a
// log line in every build, instead of deleting the object a second time.
TEST_F(ReleasePoolTest, ReferenceCallsWithNoReferenceLeftAreRefused) {
  struct SelfReleasing : eng::Object {
    explicit SelfReleasing(int* deaths) : deaths(deaths) {}
    ~SelfReleasing() override {
      // The count is already zero here: one refused retain and two refused releases make the three
      // log lines, and deaths stays at 1.
      ++*deaths;
      retain();
      release();
      release();
    }
    int* deaths;
  };
  int deaths = 0;
  (new SelfReleasing(&deaths))->release();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(env.logCount("Object::retain: object"), 1);
  EXPECT_EQ(env.logCount("Object::release: object"), 2);
  EXPECT_EQ(env.logCount("has no reference left"), 3);
}

}  // namespace
