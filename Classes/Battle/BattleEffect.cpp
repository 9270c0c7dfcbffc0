#include "Battle/BattleEffect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/log.h"
#include "eng/sprite.h"

std::int32_t BattleEffect::cutToInt32(float value) {
  if (!(value == value)) return 0;
  if (value >= 2147483648.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

void BattleEffect::addScore(long long delta) {
  DataGameSetup* setup = DataGameSetup::sharedDataGameSetup();
  const long long sum = static_cast<long long>(setup->getCURRENT_SCORE()) + delta;
  setup->setCURRENT_SCORE(static_cast<std::int32_t>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX)));
}

void BattleEffect::playEffect(unsigned& lastId, const char* file) {
  eng::Audio& audio = eng::Audio::instance();
  if (lastId != 0) audio.stopEffect(lastId);
  lastId = UserData::getInstance()->getisSoundEffect() ? audio.playEffect(file, false, 1, 0, 1) : 0;
}

namespace {
// True when format has exactly one conversion and it prints an int (%d or %i with flags and a
// width), so that it is safe to hand to the formatter with one int.
bool isOneIntFormat(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p == '0' || *p == '-' || *p == '+' || *p == ' ') ++p;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p)
      if (++digits > 3) return false;
    if (*p != 'd' && *p != 'i') return false;
    ++conversions;
  }
  return conversions == 1;
}
}  // namespace

std::string BattleEffect::frameName(const char* format, int n) {
  if (!format || !*format) return {};
  if (!isOneIntFormat(format)) {
    // Once per format: a damaged row is named every frame.
    static std::set<std::string> reported;
    if (reported.insert(format).second)
      eng::log("BattleEffect::frameName format \"%s\" is not a frame format with one number", format);
    return {};
  }
  char name[512];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

std::vector<std::string> BattleEffect::frameNames(const char* format, int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) names.push_back(frameName(format, n));
  return names;
}

eng::Animate* BattleEffect::animate(const char* format, int first, int last, float seconds, unsigned loops) {
  std::vector<std::string> names = frameNames(format, first, last);
  const float delay = names.empty() ? 0 : seconds / static_cast<float>(names.size());
  return eng::Animate::create(eng::Animation::create(std::move(names), delay, loops));
}

eng::Sprite* BattleEffect::playOnce(eng::Node* parent, int z, float x, float y, float scale, const char* format,
                                    int first, int last, float seconds) {
  eng::Sprite* sprite = eng::Sprite::create();
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  parent->addChild(sprite, z);
  sprite->runAction(eng::Sequence::create(animate(format, first, last, seconds), eng::RemoveSelf::create()));
  return sprite;
}
