/*
 * Checks that a game object takes its picture and sound formats from the JSON record it is created
 * with, and what its tags, hit hook and plain setters give on the base class.
 */
#include "Battle/GameObject.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"

namespace tw {
namespace {

class GameObjectTest : public EngineTest {};

TEST_F(GameObjectTest, RecordDecidesTheFormats) {
  // A record that is no JSON object, here the number 0, leaves both formats null, so callers must
  // tell null from the empty format below.
  GameObject* zero = GameObject::createWithRecord<GameObject>(Json::Value(0));
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->getImgFormat(), nullptr);
  EXPECT_EQ(zero->getSeFormat(), nullptr);

  Json::Value row(Json::objectValue);
  row["IMG_FORMAT"] = "monster_007_%03d.png";
  GameObject* monster = GameObject::createWithRecord<GameObject>(row);
  EXPECT_STREQ(monster->getImgFormat(), "monster_007_%03d.png");
  ASSERT_NE(monster->getSeFormat(), nullptr);
  EXPECT_STREQ(monster->getSeFormat(), "");  // a missing member gives the empty format, not none
  EXPECT_EQ(monster->getInitData()["IMG_FORMAT"].asString(), "monster_007_%03d.png");
}

TEST_F(GameObjectTest, BaseHooksAndTags) {
  GameObject* o = GameObject::createWithRecord<GameObject>(Json::Value(0));
  EXPECT_EQ(o->tag(), GameObject::kDefaultTag);
  EXPECT_EQ(o->getSubTag(), -1);
  EXPECT_EQ(o->getLastEffectId(), 0u);
  // The base hook takes no hit; a class that can be hit has to override it.
  EXPECT_FALSE(o->onHit(o));
  o->setType(4);
  EXPECT_EQ(o->getType(), 4);
  o->setDelegate(nullptr);
  o->setActionState(3);
  EXPECT_EQ(o->getActionState(), 3);
}

}  // namespace
}  // namespace tw
