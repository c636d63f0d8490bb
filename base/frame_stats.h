#pragma once
// The measurements of a run's frames (--stats): wall and CPU time, the pick's
// time, and what the device was asked to draw, one sample a frame.
#include <cstdint>
#include <string>
#include <vector>

namespace arbolux {

struct FrameSample {
  double wallMs = 0.0;                // from the frame's start to its picture presented
  double cpuMs = 0.0;                 // of the process's threads but the GL driver's rasterizers
  double pickUs = 0.0;                // picking the node under the pointer
  uint64_t triangles = 0, beams = 0;  // submitted to the device
};

class FrameStats {
 public:
  void add(const FrameSample& sample) { samples_.push_back(sample); }
  const std::vector<FrameSample>& samples() const { return samples_; }
  void clear() {
    samples_.clear();
    restOpen_ = false;
    restMs_ = -1.0;
  }
  // Over the frames after the first (the first holds the load):
  // "frames N, median M ms, p95 P ms, max X ms, cpu C ms, triangles T, beams B,
  // rest R ms", the CPU time, triangles and beams as medians.
  std::string line() const;
  // The view last changed in a frame that began at seconds (wall clock);
  // the full picture of it was complete at seconds. The line ends in
  // ", rest R ms" for the last such interval of the run, ", rest -" when the
  // last change has no complete picture yet.
  void restBegins(double seconds);
  void restEnds(double seconds);
  // "pick median U us, p95 P us, max X us", over the same frames.
  std::string pickLine() const;

  // How long the scene took to take the last tree loaded (its hand-over, on
  // the main thread); "handover H ms" (none: no tree was taken).
  void setHandOverMs(double ms) { handOverMs_ = ms; }
  std::string handOverLine() const;

  // The pick time of the frame being measured, handed over by the picker.
  void addPickTime(double microseconds) { pendingPickUs_ += microseconds; }
  double takePickTime();

 private:
  std::vector<FrameSample> samples_;
  double pendingPickUs_ = 0.0;
  double restBegan_ = 0.0, restMs_ = -1.0;
  double handOverMs_ = -1.0;
  bool restOpen_ = false;
};

// The run's statistics.
FrameStats& frameStats();

// The median (of an even count, the mean of the middle two) and the nearest-rank
// percentile of values, 0 for none.
double median(std::vector<double> values);
double percentile(std::vector<double> values, double share);

}  // namespace arbolux
