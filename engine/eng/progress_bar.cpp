#include "eng/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eng/renderer.h"
#include "eng/sprite.h"

namespace eng {

namespace {
Vec2 clamp01(Vec2 v) { return {std::clamp(v.x, 0.0f, 1.0f), std::clamp(v.y, 0.0f, 1.0f)}; }

// The point of quad q at fraction p of its width and height (bilinear, so trimmed and rotated
// frames keep their texture mapping).
QuadVertex at(const Quad& q, Vec2 p) {
  auto mix = [](float a, float b, float f) { return a + (b - a) * f; };
  auto mixVertex = [&](const QuadVertex& a, const QuadVertex& b, float f) {
    return QuadVertex{{mix(a.position.x, b.position.x, f), mix(a.position.y, b.position.y, f)},
                      mix(a.u, b.u, f),
                      mix(a.v, b.v, f),
                      a.color};
  };
  return mixVertex(mixVertex(q.bl, q.br, p.x), mixVertex(q.tl, q.tr, p.x), p.y);
}
}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) { return createObject<ProgressBar>(sprite); }

ProgressBar::ProgressBar() : type_(Type::Radial), midpoint_(0.5f, 0.5f), rate_(1, 1), reverse_(false), percentage_(0) {
  setAnchorPoint({0.5f, 0.5f});
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(Sprite* sprite) {
  setSprite(sprite);
  return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  syncSize();
}

void ProgressBar::syncSize() { setContentSize(sprite_ ? sprite_->contentSize() : Size()); }

void ProgressBar::setMidpoint(Vec2 midpoint) { midpoint_ = clamp01(midpoint); }

void ProgressBar::setBarChangeRate(Vec2 rate) { rate_ = clamp01(rate); }

void ProgressBar::setPercentage(float percentage) {
  // NaN counts as empty.
  percentage_ = percentage >= 0 ? std::min(percentage, 100.0f) : 0.0f;
  syncSize();
}

Rect ProgressBar::barRect(float fraction, Vec2 midpoint, Vec2 rate) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // Each axis keeps (1 - rate) of the content and shows the fraction of the rest, placed so that
  // it grows out of the midpoint.
  float w = 1 - rate.x * (1 - fraction);
  float h = 1 - rate.y * (1 - fraction);
  return {midpoint.x * (1 - w), midpoint.y * (1 - h), w, h};
}

std::vector<Vec2> ProgressBar::radialFan(float fraction, Vec2 m, bool reverse) {
  if (reverse) {
    // The anticlockwise sweep is the mirror image of the clockwise one about the mirrored midpoint.
    std::vector<Vec2> fan = radialFan(fraction, Vec2(1 - m.x, m.y));
    for (Vec2& p : fan) p.x = 1 - p.x;
    return fan;
  }
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0) return {};
  constexpr float kTurn = 2 * std::numbers::pi_v<float>;
  constexpr float kEpsilon = 1e-6f;
  const float sweep = fraction * kTurn;
  // Clockwise angle from 12 o'clock of p seen from the midpoint, in [0, 2 pi).
  auto angleOf = [m](Vec2 p) {
    float a = std::atan2(p.x - m.x, p.y - m.y);
    return a < 0 ? a + kTurn : a;
  };
  // Where the ray at clockwise angle a from 12 o'clock leaves the unit square.
  auto rim = [m](float a) {
    Vec2 d(std::sin(a), std::cos(a));
    float t = INFINITY;
    if (d.x > kEpsilon) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -kEpsilon) t = std::min(t, -m.x / d.x);
    if (d.y > kEpsilon) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -kEpsilon) t = std::min(t, -m.y / d.y);
    if (!std::isfinite(t)) t = 0;
    return Vec2(std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f));
  };
  std::vector<std::pair<float, Vec2>> corners;
  for (Vec2 c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
    if (c.distance(m) < kEpsilon) continue;  // the midpoint on a corner: that corner is the centre
    float a = angleOf(c);
    if (a > kEpsilon && a < sweep - kEpsilon) corners.emplace_back(a, c);
  }
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vec2> fan{m, Vec2(m.x, 1)};
  for (const auto& corner : corners) fan.push_back(corner.second);
  fan.push_back(fraction >= 1 ? Vec2(m.x, 1) : rim(sweep));
  return fan;
}

std::vector<Vec2> ProgressBar::shape() const {
  Size size = sprite_ ? sprite_->contentSize() : Size();
  if (size.width <= 0 || size.height <= 0) return {};
  float fraction = percentage_ / 100.0f;
  auto toNode = [size](Vec2 p) { return Vec2(p.x * size.width, p.y * size.height); };
  std::vector<Vec2> out;
  if (type_ == Type::Bar) {
    Rect r = barRect(fraction, midpoint_, rate_);
    if (r.size.width <= 0 || r.size.height <= 0) return {};
    for (Vec2 p :
         {Vec2(r.minX(), r.minY()), Vec2(r.maxX(), r.minY()), Vec2(r.maxX(), r.maxY()), Vec2(r.minX(), r.maxY())})
      out.push_back(toNode(p));
    return out;
  }
  for (Vec2 p : radialFan(fraction, midpoint_, reverse_)) out.push_back(toNode(p));
  return out;
}

void ProgressBar::visit(Renderer& renderer, const Transform& parent) {
  syncSize();
  Node::visit(renderer, parent);
}

void ProgressBar::draw(Renderer& renderer, const Transform& world) {
  if (!sprite_ || percentage_ <= 0) return;
  Quad whole;
  unsigned texture = 0;
  // The sprite's quad in the bar's space: its content box is the bar's.
  if (!sprite_->quadFor(world, &whole, &texture)) return;
  const Color3B tint = displayedColor();
  const std::uint8_t opacity = displayedOpacity();
  for (QuadVertex* v : {&whole.bl, &whole.br, &whole.tl, &whole.tr}) {
    v->color.r = static_cast<std::uint8_t>(v->color.r * tint.r / 255);
    v->color.g = static_cast<std::uint8_t>(v->color.g * tint.g / 255);
    v->color.b = static_cast<std::uint8_t>(v->color.b * tint.b / 255);
    v->color.a = static_cast<std::uint8_t>(v->color.a * opacity / 255);
  }
  const float fraction = percentage_ / 100.0f;
  if (type_ == Type::Bar) {
    Rect r = barRect(fraction, midpoint_, rate_);
    if (r.size.width <= 0 || r.size.height <= 0) return;
    Quad part{at(whole, {r.minX(), r.minY()}), at(whole, {r.maxX(), r.minY()}), at(whole, {r.minX(), r.maxY()}),
              at(whole, {r.maxX(), r.maxY()})};
    renderer.drawQuads(texture, &part, 1, sprite_->blendFunc(), sprite_->shaderProgram());
    return;
  }
  if (fraction >= 1) {
    renderer.drawQuads(texture, &whole, 1, sprite_->blendFunc(), sprite_->shaderProgram());
    return;
  }
  std::vector<Vec2> fan = radialFan(fraction, midpoint_, reverse_);
  if (fan.size() < 3) return;
  const QuadVertex centre = at(whole, fan[0]);
  std::vector<Quad> quads;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    QuadVertex a = at(whole, fan[i]), b = at(whole, fan[i + 1]);
    quads.push_back({centre, a, b, b});  // a triangle: the fourth corner repeats the third
  }
  renderer.drawQuads(texture, quads.data(), quads.size(), sprite_->blendFunc(), sprite_->shaderProgram());
}

}  // namespace eng
