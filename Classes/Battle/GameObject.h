// Base of every battle object and of the board's piece: a layer node made from one JSON record.
#pragma once

#include <json/json.h>

#include <vector>

#include "eng/layer.h"
#include "eng/text.h"
#include "eng/touch.h"

// Declared for the object listener hook; nothing implements it.
class GameObjectDelegate {
 protected:
  ~GameObjectDelegate() = default;
};

class GameObject : public eng::Layer {
 public:
  // Node tag of an object nobody has numbered yet.
  static constexpr int kDefaultTag = 2000000;

  // The create pattern of every battle object: construct, setInitData(record), init(); the object
  // is autoreleased, or destroyed and null when init() fails.
  template <class T>
  static T* createWithRecord(const Json::Value& record) {
    T* object = new T();
    object->setInitData(record);
    if (!object->init()) {
      delete object;
      return nullptr;
    }
    object->autorelease();
    return object;
  }

  GameObject();
  ~GameObject() override;
  // Tag 2000000, sub tag -1, no sound id; the image and sound formats of a table row.
  bool init() override;

  // Replaces the stored record (a copy).
  virtual void setInitData(Json::Value record);
  // Timed hook; does nothing.
  virtual void onTime(float seconds);
  virtual void setType(int type);
  virtual int getType();
  virtual void startAction();
  virtual void nextAction();
  // Ignores the listener.
  virtual void setDelegate(GameObjectDelegate* listener);
  // Whether the hit by other took effect; false in the base.
  virtual bool onHit(GameObject* other);
  // Touch hooks, handed the engine's touch list by the owner of the object.
  virtual void touchesBegan(const std::vector<eng::Touch*>& touches);
  virtual void touchesMoved(const std::vector<eng::Touch*>& touches);
  virtual void touchesEnded(const std::vector<eng::Touch*>& touches);

  void setSubTag(int tag) { subTag = tag; }
  int getSubTag() const { return subTag; }
  void setActionState(int state) { actionState = state; }
  int getActionState() const { return actionState; }
  // Pauses (resumes) the timers and actions of this node and its direct children.
  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  const Json::Value& getInitData() const { return record; }
  // "IMG_FORMAT" / "SE_FORMAT" of the record; null for a record that is the integer 0.
  const char* getImgFormat() const { return imageFormatText; }
  const char* getSeFormat() const { return soundFormatText; }
  // Id of the effect sound this object last started; 0 none.
  unsigned getLastEffectId() const { return lastEffectId; }

 protected:
  Json::Value record;
  eng::Text* imageFormat;
  eng::Text* soundFormat;
  const char* imageFormatText;
  const char* soundFormatText;
  int subTag;
  int actionState;
  int type;
  unsigned lastEffectId;
};
