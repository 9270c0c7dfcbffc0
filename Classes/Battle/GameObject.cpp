/*
 * Holds what battle objects have in common: a table record and the picture and sound name formats
 * drawn from it. setInitData only stores the record and init reads it, so the record has to be set
 * first. The time, touch, hit and action methods do nothing here.
 */
#include "Battle/GameObject.h"

#include "Data/TableLookup.h"

GameObject::GameObject()
    : record(Json::nullValue),
      imageFormat(nullptr),
      soundFormat(nullptr),
      imageFormatText(nullptr),
      soundFormatText(nullptr),
      subTag(0),
      actionState(0),
      type(0),
      lastEffectId(0) {}

GameObject::~GameObject() {
  if (imageFormat) imageFormat->release();
  if (soundFormat) soundFormat->release();
  removeAllChildren();
}

bool GameObject::init() {
  if (!eng::Layer::init()) return false;
  setTag(kDefaultTag);
  subTag = -1;
  lastEffectId = 0;
  if (imageFormat) imageFormat->release();
  if (soundFormat) soundFormat->release();
  // Clearing after release matters when init runs again: a plain record assigns no new formats,
  // and the destructor would otherwise release the old ones twice.
  imageFormat = soundFormat = nullptr;
  imageFormatText = soundFormatText = nullptr;
  // Objects made without a table row carry the integer 0 and have no formats.
  const bool plainZero = record.isIntegral() && TableLookup::toInt(record, -1) == 0;
  if (!plainZero) {
    imageFormat = new eng::Text(TableLookup::textOf(record, "IMG_FORMAT"));
    soundFormat = new eng::Text(TableLookup::textOf(record, "SE_FORMAT"));
    // These point into the Text objects above and are valid only as long as those live.
    imageFormatText = imageFormat->c_str();
    soundFormatText = soundFormat->c_str();
  }
  return true;
}

void GameObject::setInitData(Json::Value value) { record = std::move(value); }
void GameObject::onTime(float) {}
void GameObject::setType(int value) { type = value; }
int GameObject::getType() { return type; }
void GameObject::startAction() {}
void GameObject::nextAction() {}
void GameObject::setDelegate(GameObjectDelegate*) {}
bool GameObject::onHit(GameObject*) { return false; }
void GameObject::touchesBegan(const std::vector<eng::Touch*>&) {}
void GameObject::touchesMoved(const std::vector<eng::Touch*>&) {}
void GameObject::touchesEnded(const std::vector<eng::Touch*>&) {}

void GameObject::pauseSchedulerAndActions() {
  // The loop reaches direct children only; resumeSchedulerAndActions mirrors it.
  pause();
  for (eng::Node* child : children()) child->pause();
}

void GameObject::resumeSchedulerAndActions() {
  resume();
  for (eng::Node* child : children()) child->resume();
}
