/*
 * Turns the samples gathered during a run into short lines of text. Each line pulls one field at a
 * time out of the samples into a column, then reduces it to a median, percentile or maximum. Pick
 * times and rest intervals arrive through separate calls, and pending state holds them until they
 * are taken or closed.
 */
#include "base/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace arbolux {
namespace {

// One field of the samples after the first.
std::vector<double> column(const std::vector<FrameSample>& samples,
                           const std::function<double(const FrameSample&)>& field) {
  std::vector<double> values;
  // Starting at 1 also makes none or a single sample give an empty column, which the reductions
  // below report as 0.
  for (size_t i = 1; i < samples.size(); ++i) values.push_back(field(samples[i]));
  return values;
}

double largest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // For four sorted values this averages indexes 1 and 2; for five it takes index 2.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

double percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // With 30 values and a share of 0.95 the rank is 28.5 rounded up to 29, so the result is
  // values[28]. The clamp keeps a share of 0 at rank 1, where index - 1 would otherwise wrap
  // round.
  const double rank = std::ceil(share * static_cast<double>(values.size()));
  const size_t index =
      static_cast<size_t>(std::clamp(rank, 1.0, static_cast<double>(values.size())));
  return values[index - 1];
}

std::string FrameStats::line() const {
  const std::vector<double> wall = column(samples_, [](const FrameSample& s) { return s.wallMs; });
  const std::vector<double> cpu = column(samples_, [](const FrameSample& s) { return s.cpuMs; });
  const auto count = [this](uint64_t FrameSample::*field) {
    return median(
        column(samples_, [field](const FrameSample& s) { return static_cast<double>(s.*field); }));
  };
  char text[256];
  std::snprintf(text, sizeof text,
                "frames %zu, median %.2f ms, p95 %.2f ms, max %.2f ms, cpu %.2f ms, "
                "triangles %.0f, beams %.0f, ",
                wall.size(), median(wall), percentile(wall, 0.95), largest(wall), median(cpu),
                count(&FrameSample::triangles), count(&FrameSample::beams));
  char rest[64] = "rest -";
  // An interval still open prints as "-", even when an earlier one left its time in restMs_.
  if (!restOpen_ && restMs_ >= 0.0) std::snprintf(rest, sizeof rest, "rest %.2f ms", restMs_);
  return std::string(text) + rest;
}

void FrameStats::restBegins(double seconds) {
  // A second begin before the end restarts the interval from the later change.
  restBegan_ = seconds;
  restOpen_ = true;
}

void FrameStats::restEnds(double seconds) {
  // Only the first end after a begin counts; later ones leave the measured time alone.
  if (!restOpen_) return;
  restMs_ = (seconds - restBegan_) * 1e3;
  restOpen_ = false;
}

std::string FrameStats::pickLine() const {
  const std::vector<double> pick = column(samples_, [](const FrameSample& s) { return s.pickUs; });
  char text[128];
  std::snprintf(text, sizeof text, "pick median %.1f us, p95 %.1f us, max %.1f us", median(pick),
                percentile(pick, 0.95), largest(pick));
  return text;
}

std::string FrameStats::handOverLine() const {
  if (handOverMs_ < 0.0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "handover %.3f ms", handOverMs_);
  return text;
}

double FrameStats::takePickTime() {
  // Reading empties the sum, so one frame's picks are not counted again in the next.
  const double us = pendingPickUs_;
  pendingPickUs_ = 0.0;
  return us;
}

FrameStats& frameStats() {
  static FrameStats stats;
  return stats;
}

}  // namespace arbolux
