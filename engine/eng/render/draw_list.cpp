/*
 * Gathers quads into batches of equal drawing state, moving a quad back to an earlier batch when
 * nothing drawn in between may overlap it. After reset, addQuads finds the state, marks the grid
 * cells a quad touches and picks its batch, while addClipStep puts in a barrier no quad crosses.
 * layOut then groups the vertices by batch. sameAs compares those grouped vertices, so both lists
 * must be laid out first. Each step owns kGridRows words of grids_, so the two must grow together.
 */
#include "eng/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Divides c * a by 255, rounded, without a division: 200 and 128 give 25728, then (25728 + 100) >>
// 8 = 100.
std::uint8_t scaleByAlpha(std::uint8_t c, std::uint8_t a) {
  unsigned v = static_cast<unsigned>(c) * a + 128;
  return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
}

// Columns first..last (0..63) as bits.
std::uint64_t columnMask(int first, int last) {
  // Shifting a 64-bit word by 64 is undefined, so column 63 has its own case. Columns 2 to 4 give
  // 31 without the low two bits, which is 28.
  const std::uint64_t upToLast = last >= 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
  return upToLast & ~((std::uint64_t{1} << first) - 1);
}

// A quad's bounding rectangle: min x, min y, max x, max y.
struct Bounds {
  float minX, minY, maxX, maxY;
};
Bounds boundsOf(const Quad& q) {
  // Steps through the corners as one array, which relies on the quad being four adjoining
  // vertices.
  const QuadVertex* v = &q.bl;
  Bounds b{v[0].position.x, v[0].position.y, v[0].position.x, v[0].position.y};
  for (int i = 1; i < 4; ++i) {
    b.minX = std::min(b.minX, v[i].position.x);
    b.maxX = std::max(b.maxX, v[i].position.x);
    b.minY = std::min(b.minY, v[i].position.y);
    b.maxY = std::max(b.maxY, v[i].position.y);
  }
  return b;
}

bool sameValues(const ShaderProgram::Value* a, const ShaderProgram::Value* b, std::uint32_t n) {
  for (std::uint32_t i = 0; i < n; ++i) {
    if (a[i].location != b[i].location || a[i].count != b[i].count) return false;
    // Bytes are compared, not numbers, so 0.0 and -0.0 count as different.
    if (std::memcmp(a[i].v, b[i].v, sizeof a[i].v) != 0) return false;
  }
  return true;
}

}  // namespace

static_assert(DrawList::kGridColumns == 64, "a grid row is one 64-bit word");
static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex), "a quad is its four corners");

void DrawList::reset(Rect area, bool batching) {
  area_ = area;
  batching_ = batching;
  steps_.clear();
  states_.clear();
  values_.clear();
  quads_.clear();
  quadStep_.clear();
  grids_.clear();
  laidOut_.clear();
  joinFrom_ = 0;
  // lastState_ would otherwise index into the emptied states_.
  haveLastState_ = false;
}

// Returns the index of a matching state, adding one if there is none. The uniform version is part
// of the match, so quads added before and after a uniform change don't share a batch.
std::uint32_t DrawList::stateFor(unsigned texture, BlendFunc blend, const ShaderProgram* program) {
  const std::uint64_t version = program ? program->uniformVersion() : 0;
  const std::uint64_t id = program ? program->objectId() : 0;
  auto same = [&](const State& s) {
    return s.texture == texture && s.blend == blend && s.program == program && s.programId == id &&
           s.uniformVersion == version;
  };
  // Tries the state of the previous call first, which spares the search for runs of like quads.
  if (haveLastState_ && same(states_[lastState_])) return lastState_;
  for (std::uint32_t i = 0; i < states_.size(); ++i) {
    if (same(states_[i])) {
      lastState_ = i;
      return i;
    }
  }
  State s{texture, blend, program, id, version, static_cast<std::uint32_t>(values_.size()), 0};
  if (program) {
    // The values now: later changes make a new state.
    const auto& values = program->uniformValues();
    values_.insert(values_.end(), values.begin(), values.end());
    s.valueCount = static_cast<std::uint32_t>(values.size());
  }
  states_.push_back(s);
  lastState_ = static_cast<std::uint32_t>(states_.size() - 1);
  haveLastState_ = true;
  return lastState_;
}

// False means the quad lies outside the area and cells is not set.
bool DrawList::cellsOf(const Quad& q, Cells* cells) const {
  const auto [minX, minY, maxX, maxY] = boundsOf(q);
  const float x0 = area_.minX(), x1 = area_.maxX(), y0 = area_.minY(), y1 = area_.maxY();
  // One infinite or NaN bound is enough to make the sum non-finite.
  if (!std::isfinite(minX + maxX + minY + maxY)) {
    // No bounds to judge by: the quad covers the whole grid.
    *cells = {0, kGridRows - 1, ~std::uint64_t{0}};
    return true;
  }
  if (maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1) return false;  // no pixel in the area
  auto cell = [](float p, float from, float size, int n) {
    // In an area 1024 wide with 64 columns, p = 100 from the left gives 6.25, so column 6.
    // Clamping comes before the cast because converting an out-of-range float to int is undefined.
    const float c = std::floor((p - from) / size * static_cast<float>(n));
    return static_cast<int>(std::clamp(c, 0.0f, static_cast<float>(n - 1)));
  };
  // The minimum of 1 keeps an empty area from dividing by zero.
  const float w = std::max(x1 - x0, 1.0f), h = std::max(y1 - y0, 1.0f);
  cells->y0 = cell(minY, y0, h, kGridRows);
  cells->y1 = cell(maxY, y0, h, kGridRows);
  // An edge exactly on a cell border also claims the next cell, so quads that only touch may count
  // as overlapping. That can cost a batch but never breaks the drawing order.
  cells->columns = columnMask(cell(minX, x0, w, kGridColumns), cell(maxX, x0, w, kGridColumns));
  return true;
}

bool DrawList::occupied(std::size_t batch, const Cells& cells) const {
  const std::uint64_t* grid = &grids_[batch * kGridRows];
  for (int y = cells.y0; y <= cells.y1; ++y)
    if (grid[y] & cells.columns) return true;
  return false;
}

void DrawList::occupy(std::size_t batch, const Cells& cells) {
  std::uint64_t* grid = &grids_[batch * kGridRows];
  for (int y = cells.y0; y <= cells.y1; ++y) grid[y] |= cells.columns;
}

void DrawList::addQuads(unsigned texture, BlendFunc blend, const ShaderProgram* program, const Quad* quads,
                        std::size_t count) {
  if (count == 0) return;
  const std::uint32_t state = stateFor(texture, blend, program);
  const bool premultiply = blend.expectsPremultiplied();
  for (std::size_t i = 0; i < count; ++i) {
    Cells cells{};
    if (!cellsOf(quads[i], &cells)) continue;
    // The last batch of this state that no later batch's quads overlap the quad in, if any.
    std::size_t join = steps_.size();
    if (batching_) {
      // The search goes back at most kLookBack steps and never past the last clip step.
      const std::size_t stop = steps_.size() - std::min(steps_.size() - joinFrom_, kLookBack);
      for (std::size_t k = steps_.size(); k > stop; --k) {
        const Step& s = steps_[k - 1];
        // State is tested before overlap: within its own batch a quad is still drawn after the
        // earlier ones, so overlap there does no harm.
        if (s.state == state) {
          join = k - 1;
          break;
        }
        // Going further back would draw this quad beneath one it may have to cover.
        if (occupied(k - 1, cells)) break;
      }
    }
    // No batch was found, or batching is off, in which case each quad gets its own step.
    if (join == steps_.size()) {
      steps_.push_back({Op::Quads, state, 0, 0, 0});
      grids_.resize(grids_.size() + kGridRows, 0);
    }
    occupy(join, cells);
    ++steps_[join].quads;
    Quad q = quads[i];
    if (premultiply) {
      for (QuadVertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        // Full alpha would leave the colour unchanged.
        if (v->color.a == 255) continue;
        v->color.r = scaleByAlpha(v->color.r, v->color.a);
        v->color.g = scaleByAlpha(v->color.g, v->color.a);
        v->color.b = scaleByAlpha(v->color.b, v->color.a);
      }
    }
    quads_.push_back(q);
    quadStep_.push_back(static_cast<std::uint32_t>(join));
  }
}

// The clip step gets an empty grid too, so that a step's index still finds its rows.
void DrawList::addClipStep(Op op, int depth) {
  steps_.push_back({op, 0, 0, 0, depth});
  grids_.resize(grids_.size() + kGridRows, 0);
  joinFrom_ = steps_.size();
}

void DrawList::layOut() {
  // Each batch's place, in step order; then every quad to its batch's next place, in the order
  // the quads came.
  std::vector<std::uint32_t> next(steps_.size(), 0);
  std::uint32_t at = 0;
  // Batches of 3 and 2 quads start at 0 and 3; clip steps hold no quads and take no room.
  for (std::size_t k = 0; k < steps_.size(); ++k) {
    steps_[k].firstQuad = at;
    next[k] = at;
    at += steps_[k].quads;
  }
  laidOut_.resize(static_cast<std::size_t>(at) * 4);
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    const Quad& q = quads_[i];
    QuadVertex* to = &laidOut_[static_cast<std::size_t>(next[quadStep_[i]]++) * 4];
    to[0] = q.bl;
    to[1] = q.br;
    to[2] = q.tl;
    to[3] = q.tr;
  }
}

// Programs are compared by id and uniform values, not by version, so setting a uniform again to
// the value it had still counts as the same.
bool DrawList::sameAs(const DrawList& other) const {
  if (steps_.size() != other.steps_.size() || states_.size() != other.states_.size() ||
      laidOut_.size() != other.laidOut_.size() || !(area_ == other.area_))
    return false;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step &a = steps_[i], &b = other.steps_[i];
    if (a.op != b.op || a.state != b.state || a.quads != b.quads || a.depth != b.depth) return false;
  }
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const State &a = states_[i], &b = other.states_[i];
    if (a.texture != b.texture || !(a.blend == b.blend) || a.programId != b.programId || a.valueCount != b.valueCount ||
        !sameValues(values_.data() + a.firstValue, other.values_.data() + b.firstValue, a.valueCount))
      return false;
  }
  return laidOut_.empty() ||
         std::memcmp(laidOut_.data(), other.laidOut_.data(), laidOut_.size() * sizeof(QuadVertex)) == 0;
}

// Gives a lower bound on the batches that keep the drawing order: for each run between clip steps,
// the larger of its distinct states and its longest chain of state changes through overlapping
// quads. It compares the quads of a run in pairs, so the cost grows with the square of their
// number.
std::size_t DrawList::fewestBatches() const {
  std::vector<Bounds> boxes(quads_.size());
  for (std::size_t i = 0; i < quads_.size(); ++i) boxes[i] = boundsOf(quads_[i]);
  // A quad's run: the clip steps before its step. Quads arrive in step order within a run.
  std::vector<std::size_t> runOf(steps_.size(), 0);
  for (std::size_t k = 0, run = 0; k < steps_.size(); ++k) {
    if (steps_[k].op != Op::Quads) ++run;
    runOf[k] = run;
  }
  // level[i]: the earliest batch (counted from 1 in its run) quad i can be drawn in.
  std::vector<std::size_t> level(quads_.size(), 1);
  std::vector<std::uint32_t> runStates;
  std::size_t total = 0, runBest = 0, run = 0, runStart = 0;
  auto endRun = [&] {
    std::sort(runStates.begin(), runStates.end());
    const auto states = static_cast<std::size_t>(std::unique(runStates.begin(), runStates.end()) - runStates.begin());
    total += std::max(runBest, states);
    runStates.clear();
    runBest = 0;
  };
  for (std::size_t i = 0; i < quads_.size(); ++i) {
    const std::size_t r = runOf[quadStep_[i]];
    // A run without quads is skipped here and adds nothing.
    if (r != run) {
      endRun();
      run = r;
      runStart = i;
    }
    const std::uint32_t state = steps_[quadStep_[i]].state;
    runStates.push_back(state);
    const Bounds& a = boxes[i];
    for (std::size_t j = runStart; j < i; ++j) {
      const Bounds& b = boxes[j];
      if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) continue;
      // A quad over one of another state needs a later batch. With states 1, 2, 1 stacked on each
      // other the levels are 1, 2, 3, so three batches for two states.
      const std::size_t need = level[j] + (steps_[quadStep_[j]].state != state ? 1 : 0);
      level[i] = std::max(level[i], need);
    }
    runBest = std::max(runBest, level[i]);
  }
  // No later quad closes the last run.
  endRun();
  return total;
}

}  // namespace eng
