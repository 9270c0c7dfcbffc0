#include "Battle/BattleEffect.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <tuple>

#include "Data/DataGameSetup.h"
#include "Data/UserData.h"
#include "eng/actions/actions.h"
#include "eng/audio.h"
#include "eng/log.h"
#include "eng/ptr.h"
#include "eng/reset_hooks.h"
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

namespace {

// One kind of effect: its frames (the numbers first..last, or a list) and timing. Its animation is
// made once and shared by every effect of the kind, so that the frames are formatted and looked up
// once.
struct EffectKind {
  std::string format;
  int first;
  int last;
  std::vector<int> list;
  float seconds;
  unsigned loops;
};
struct EffectKindView {
  std::string_view format;
  int first;
  int last;
  std::span<const int> list;
  float seconds;
  unsigned loops;
};
EffectKindView view(const EffectKind& k) { return {k.format, k.first, k.last, k.list, k.seconds, k.loops}; }
EffectKindView view(const EffectKindView& k) { return k; }
// Orders kinds, and finds one by its view without making a text.
struct EffectKindOrder {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    const EffectKindView x = view(a), y = view(b);
    if (auto c = std::tie(x.format, x.first, x.last, x.seconds, x.loops) <=>
                 std::tie(y.format, y.first, y.last, y.seconds, y.loops);
        c != 0)
      return c < 0;
    return std::lexicographical_compare(x.list.begin(), x.list.end(), y.list.begin(), y.list.end());
  }
};

using EffectKinds = std::map<EffectKind, eng::Ptr<eng::Animation>, EffectKindOrder>;
EffectKinds* g_kinds = nullptr;

EffectKinds::iterator makeKind(const EffectKindView& key) {
  const std::string format(key.format);
  std::vector<std::string> names;
  if (key.list.empty()) {
    names = BattleEffect::frameNames(format.c_str(), key.first, key.last);
  } else {
    for (int n : key.list) names.push_back(BattleEffect::frameName(format.c_str(), n));
  }
  const float delay = names.empty() ? 0 : key.seconds / static_cast<float>(names.size());
  eng::Ptr<eng::Animation> animation(eng::Animation::create(std::move(names), delay, key.loops));
  return g_kinds
      ->emplace(EffectKind{format, key.first, key.last, {key.list.begin(), key.list.end()}, key.seconds, key.loops},
                animation)
      .first;
}

// The kinds asked for last, by where the caller's format text and frame list lie: most effects
// are asked for again and again from the same call with the same literal. A hit still compares
// the text and every number with the kind's own, so a text changed in place is looked up again.
struct RecentKind {
  const char* format = nullptr;
  const int* list = nullptr;
  const EffectKind* kind = nullptr;
  eng::Animation* animation = nullptr;
};
constexpr std::size_t kRecentKinds = 64;
RecentKind g_recent[kRecentKinds];

std::size_t recentSlot(const char* format, const int* list, int first, int last) {
  const auto bits = reinterpret_cast<std::uintptr_t>(format) ^ (reinterpret_cast<std::uintptr_t>(list) >> 2);
  return ((bits >> 3) ^ static_cast<std::uintptr_t>(first * 31 + last * 7)) % kRecentKinds;
}

bool sameKind(const EffectKind& k, const char* format, const EffectKindView& key) {
  return k.first == key.first && k.last == key.last && k.seconds == key.seconds && k.loops == key.loops &&
         std::equal(k.list.begin(), k.list.end(), key.list.begin(), key.list.end()) &&
         k.format.size() == key.format.size() &&
         std::char_traits<char>::compare(k.format.data(), format, k.format.size()) == 0;
}

eng::Animation* animationOf(const char* format, const EffectKindView& key) {
  if (!g_kinds) {
    g_kinds = new EffectKinds();
    eng::registerResetHook([] {
      delete g_kinds;
      g_kinds = nullptr;
      for (RecentKind& r : g_recent) r = {};
    });
  }
  RecentKind& recent = g_recent[recentSlot(format, key.list.data(), key.first, key.last)];
  if (recent.kind && recent.format == format && recent.list == key.list.data() && sameKind(*recent.kind, format, key))
    return recent.animation;
  auto it = g_kinds->find(key);
  if (it == g_kinds->end()) it = makeKind(key);
  recent = {format, key.list.data(), &it->first, it->second.get()};
  return it->second.get();
}

}  // namespace

eng::Animation* BattleEffect::animation(const char* format, int first, int last, float seconds, unsigned loops) {
  const char* text = format ? format : "";
  return animationOf(text, {text, first, last, {}, seconds, loops});
}

eng::Animation* BattleEffect::animation(const char* format, std::initializer_list<int> frames, float seconds) {
  const char* text = format ? format : "";
  return animationOf(text, {text, 0, 0, {frames.begin(), frames.size()}, seconds, 1});
}

eng::Animate* BattleEffect::animate(const char* format, int first, int last, float seconds, unsigned loops) {
  return eng::Animate::create(animation(format, first, last, seconds, loops));
}

eng::Animate* BattleEffect::animate(const char* format, std::initializer_list<int> frames, float seconds) {
  return eng::Animate::create(animation(format, frames, seconds));
}

eng::Sprite* BattleEffect::playOnce(eng::Node* parent, int z, float x, float y, float scale, const char* format,
                                    int first, int last, float seconds) {
  eng::Sprite* sprite = eng::Sprite::create();
  sprite->setPosition(x, y);
  sprite->setScale(scale);
  parent->addChild(sprite, z);
  sprite->runFramesAndRemove(animation(format, first, last, seconds));
  return sprite;
}
