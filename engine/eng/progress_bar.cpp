#include "eng/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "eng/renderer.h"

namespace eng {

namespace {

// The point of quad q at fraction (s, t) of its width and height (bilinear: trimmed and rotated
// frames keep their texture mapping).
QuadVertex lerp(const Quad& q, float s, float t) {
  auto mix = [](float a, float b, float f) { return a + (b - a) * f; };
  QuadVertex bottom{{mix(q.bl.position.x, q.br.position.x, s), mix(q.bl.position.y, q.br.position.y, s)},
                    mix(q.bl.u, q.br.u, s),
                    mix(q.bl.v, q.br.v, s),
                    q.bl.color};
  QuadVertex top{{mix(q.tl.position.x, q.tr.position.x, s), mix(q.tl.position.y, q.tr.position.y, s)},
                 mix(q.tl.u, q.tr.u, s),
                 mix(q.tl.v, q.tr.v, s),
                 q.bl.color};
  return {{mix(bottom.position.x, top.position.x, t), mix(bottom.position.y, top.position.y, t)},
          mix(bottom.u, top.u, t),
          mix(bottom.v, top.v, t),
          q.bl.color};
}

// Where the ray from m at angle a (radians clockwise from straight up) leaves the unit square.
Vec2 edgePoint(Vec2 m, float a) {
  const float dx = std::sin(a), dy = std::cos(a);
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (1 - m.x) / dx);
  if (dx < -1e-6f) t = std::min(t, -m.x / dx);
  if (dy > 1e-6f) t = std::min(t, (1 - m.y) / dy);
  if (dy < -1e-6f) t = std::min(t, -m.y / dy);
  return {m.x + dx * t, m.y + dy * t};
}

}  // namespace

ProgressBar* ProgressBar::create(Sprite* sprite) {
  return createObject<ProgressBar>(sprite);
}

ProgressBar::ProgressBar()
    : type_(Type::Radial), midpoint_(0.5f, 0.5f), rate_(1, 1), reverse_(false), percentage_(0) {
  setAnchorPoint({0.5f, 0.5f});
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(Sprite* sprite) {
  setSprite(sprite);
  return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  setContentSize(sprite ? sprite->contentSize() : Size());
}

void ProgressBar::setMidpoint(Vec2 midpoint) {
  midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressBar::setPercentage(float percentage) {
  percentage_ = std::clamp(percentage, 0.0f, 100.0f);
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
  const float alpha = percentage_ / 100.0f;
  if (type_ == Type::Bar) {
    // Along an axis with rate 1 the fill is alpha of the whole; with rate 0 it is all of it.
    const Vec2 extent((1 - rate_.x) + alpha * rate_.x, (1 - rate_.y) + alpha * rate_.y);
    const float s0 = midpoint_.x * (1 - extent.x), s1 = midpoint_.x + (1 - midpoint_.x) * extent.x;
    const float t0 = midpoint_.y * (1 - extent.y), t1 = midpoint_.y + (1 - midpoint_.y) * extent.y;
    Quad part{lerp(whole, s0, t0), lerp(whole, s1, t0), lerp(whole, s0, t1), lerp(whole, s1, t1)};
    renderer.drawQuads(texture, &part, 1, sprite_->blendFunc(), sprite_->shaderProgram());
    return;
  }
  if (alpha >= 1) {
    renderer.drawQuads(texture, &whole, 1, sprite_->blendFunc(), sprite_->shaderProgram());
    return;
  }
  // The swept area as a fan round the midpoint: the start, every corner passed, the end.
  const float sweep = alpha * 2 * std::numbers::pi_v<float> * (reverse_ ? -1.0f : 1.0f);
  std::vector<Vec2> rim{edgePoint(midpoint_, 0)};
  const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};  // clockwise from top-right
  std::vector<std::pair<float, Vec2>> passed;
  for (Vec2 c : corners) {
    float a = std::atan2(c.x - midpoint_.x, c.y - midpoint_.y);  // clockwise from up
    if (reverse_) a = -a;
    if (a < 0) a += 2 * std::numbers::pi_v<float>;
    if (a < std::abs(sweep)) passed.emplace_back(a, c);
  }
  std::sort(passed.begin(), passed.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (const auto& [a, c] : passed) rim.push_back(c);
  rim.push_back(edgePoint(midpoint_, sweep));
  std::vector<Quad> fan;
  const QuadVertex centre = lerp(whole, midpoint_.x, midpoint_.y);
  for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
    QuadVertex a = lerp(whole, rim[i].x, rim[i].y), b = lerp(whole, rim[i + 1].x, rim[i + 1].y);
    fan.push_back({centre, a, b, b});
  }
  renderer.drawQuads(texture, fan.data(), fan.size(), sprite_->blendFunc(), sprite_->shaderProgram());
}

}  // namespace eng
