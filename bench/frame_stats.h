// Per-frame figures of a benchmark: each frame's time (and draw calls) recorded, reported as the
// median and the 90th percentile, so that a burst of slow frames and a settled run are told apart
// and a few lucky or unlucky frames move nothing.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

class FrameStats {
 public:
  // Times fn() as one frame; returns its seconds.
  template <class F>
  double time(F&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds_.size() < kKept) seconds_.push_back(s);
    total_ += s;
    return s;
  }
  void addDrawCalls(double calls) {
    if (calls_.size() < kKept) calls_.push_back(calls);
  }
  // The fewest draw calls the frame's order allows (DrawList::fewestBatches).
  void addFewestCalls(double calls) {
    if (fewest_.size() < kKept) fewest_.push_back(calls);
  }
  // Frames kept for the percentiles (the first ones; a run of cheap frames does not grow the
  // process's memory without end).
  static constexpr std::size_t kKept = 100000;
  std::size_t frames() const { return seconds_.size(); }
  // Seconds of every frame timed so far.
  double seconds() const { return total_; }

  // Counters "<prefix>median_us", "<prefix>p90_us" and, with draw calls recorded,
  // "<prefix>calls_median", "<prefix>calls_p90" and "<prefix>calls_max", and with the fewest the
  // order allows, "<prefix>fewest_median", "<prefix>fewest_p90" and "<prefix>fewest_max".
  void report(benchmark::State& state, const std::string& prefix = "") const {
    if (!seconds_.empty()) {
      state.counters[prefix + "median_us"] = percentile(seconds_, 0.5) * 1e6;
      state.counters[prefix + "p90_us"] = percentile(seconds_, 0.9) * 1e6;
    }
    if (!calls_.empty()) {
      state.counters[prefix + "calls_median"] = percentile(calls_, 0.5);
      state.counters[prefix + "calls_p90"] = percentile(calls_, 0.9);
      state.counters[prefix + "calls_max"] = *std::max_element(calls_.begin(), calls_.end());
    }
    if (!fewest_.empty()) {
      state.counters[prefix + "fewest_median"] = percentile(fewest_, 0.5);
      state.counters[prefix + "fewest_p90"] = percentile(fewest_, 0.9);
      state.counters[prefix + "fewest_max"] = *std::max_element(fewest_.begin(), fewest_.end());
    }
  }

  // The q-quantile (0..1) of values, nearest rank.
  static double percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    const auto rank = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
  }

 private:
  std::vector<double> seconds_;
  std::vector<double> calls_;
  std::vector<double> fewest_;
  double total_ = 0;
};

}  // namespace bench
