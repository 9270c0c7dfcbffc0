// What one frame (or one offscreen picture) draws, recorded before any GL call: the quads with
// their state (texture, blend, program and its uniform values) and the stencil-clip steps between
// them, laid out into as few batches as the picture allows.
//
// A quad joins the last batch of its state when no quad drawn between that batch and it overlaps
// it, so it may move ahead of quads of other states, never past one that shares a pixel with it:
// the picture is exactly that of drawing every quad in the order it came. Overlap is judged on a
// grid of cells over the drawing area (two quads in one cell count as overlapping), and clip
// steps end every batch before them. Quads wholly outside the drawing area are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eng/blend_func.h"
#include "eng/geometry.h"
#include "eng/render/shader_program.h"
#include "eng/renderer.h"

namespace eng {

class DrawList {
 public:
  // The steps of a list, in drawing order.
  enum class Op : std::uint8_t {
    Quads,      // one batch: `quads` quads from `firstQuad` on, in `state`
    ClipShape,  // the renderer's clip calls, at clip depth `depth` (see Renderer)
    Clipped,
    ClippedEnd,
    ClipEnd,
  };
  struct Step {
    Op op;
    std::uint32_t state;      // Quads: index into states()
    std::uint32_t firstQuad;  // Quads: first quad in vertices(), after layOut()
    std::uint32_t quads;      // Quads: quad count
    int depth;                // clip steps: the clip depth they work at
  };
  struct State {
    unsigned texture;
    BlendFunc blend;
    const ShaderProgram* program;
    std::uint64_t programId;       // the program's object id (an address may be reused)
    std::uint64_t uniformVersion;  // the program's uniform version when the quads came
    std::uint32_t firstValue;      // its uniform values: values()[firstValue, + valueCount)
    std::uint32_t valueCount;
  };

  // Grid over the drawing area on which overlap is judged.
  static constexpr int kGridColumns = 64;
  static constexpr int kGridRows = 64;
  // Batches looked back through for one of the quad's state.
  static constexpr std::size_t kLookBack = 48;

  // Empties the list for drawing into `area` (points). Without batching every quad is a batch of
  // its own, in the order it came.
  void reset(Rect area, bool batching);
  bool empty() const { return steps_.empty(); }

  // Adds quads in the given state (null program: none recorded), premultiplying their colours
  // when the blend expects it.
  void addQuads(unsigned texture, BlendFunc blend, const ShaderProgram* program, const Quad* quads, std::size_t count);
  // Adds a clip step; no batch joins across it.
  void addClipStep(Op op, int depth);

  // Puts the quads in batch order: vertices() then holds each batch's quads together, and each
  // Quads step its place. Call once, after the last add.
  void layOut();

  const std::vector<Step>& steps() const { return steps_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<ShaderProgram::Value>& values() const { return values_; }
  // Four corners per quad, bottom-left, bottom-right, top-left, top-right (after layOut()).
  const std::vector<QuadVertex>& vertices() const { return laidOut_; }
  // True when both lists draw the same picture from the same textures and programs.
  bool sameAs(const DrawList& other) const;
  // A floor under the batches of any layout of these quads that keeps in order every two quads of
  // different states whose bounding rectangles overlap, and keeps clip steps where they are: per
  // run between clip steps, its longest chain of such quads or its number of states, whichever
  // is more. Quadratic in the quads; for benchmarks and tests, not for frames.
  std::size_t fewestBatches() const;

 private:
  std::uint32_t stateFor(unsigned texture, BlendFunc blend, const ShaderProgram* program);
  // The grid cells a quad's bounds cover: rows y0..y1 and a mask of columns.
  struct Cells {
    int y0, y1;
    std::uint64_t columns;
  };
  bool cellsOf(const Quad& q, Cells* cells) const;
  bool occupied(std::size_t batch, const Cells& cells) const;
  void occupy(std::size_t batch, const Cells& cells);

  Rect area_;
  bool batching_ = true;
  std::vector<Step> steps_;
  std::vector<State> states_;
  std::vector<ShaderProgram::Value> values_;
  // Quads as they came, and the step (batch) each joined.
  std::vector<Quad> quads_;
  std::vector<std::uint32_t> quadStep_;
  // Per Quads step: its grid, kGridRows words of column bits (clip steps hold none).
  std::vector<std::uint64_t> grids_;
  // The first step a new quad may join (the step after the last clip step).
  std::size_t joinFrom_ = 0;
  std::uint32_t lastState_ = 0;
  bool haveLastState_ = false;
  std::vector<QuadVertex> laidOut_;
};

}  // namespace eng
