/*
 * Runs a load as a fixed chain of steps: scan, sums, layout, build, and for a scene the beams,
 * picks and lists. One thread works on the tree while others follow through atomics; enter moves
 * from step to step, taking the times and looking for a cancel. The tree may be touched from
 * outside only once the step is ended.
 */
#include "load/load_job.h"

#include <malloc.h>

#include "beamtree/beam_looks.h"
#include "beamtree/layout.h"

namespace arbolux {

namespace {

// Maps scan, sums, layout and build to 0, 1, 2 and 3. The ended step would give 4, one past the
// times kept, so a step's time must be stored before step_ moves on to ended.
size_t stepIndex(LoadStep step) {
  return static_cast<size_t>(step) - static_cast<size_t>(LoadStep::scan);
}

}  // namespace

LoadJob::LoadJob(LoadBuild build)
    : LoadJob(
          [](const std::string& path, ScanSink& sink, const ScanOptions& options,
             ScanFailure* failure) {
            return scanDirectory(path, sink, ScanMode::parallel, options, failure);
          },
          build) {}

LoadJob::LoadJob(ScanFunction scan, LoadBuild build) : scan_(std::move(scan)), build_(build) {}

void LoadJob::begin() {
  tree_ = {};
  scanFailure_ = {};
  cancelled_.store(false);
  counters_.entries.store(0);
  counters_.folders.store(0);
  counters_.kilobytes.store(0);
  counters_.folder.set({});
  for (auto& seconds : stepSeconds_) seconds.store(0.0);
  result_.store(LoadResult::none);
  step_.store(LoadStep::notStarted);
}

void LoadJob::run(const std::string& path, const ScanOptions& options) {
  const LoadResult result = steps(path, options);
  endStep();
  if (result == LoadResult::cancelled) tree_ = {};
  // The result goes before the step, and the tree is final before both: whoever sees ended can
  // rely on the result and take the tree.
  result_.store(result);
  step_.store(LoadStep::ended);
}

LoadResult LoadJob::steps(const std::string& path, const ScanOptions& options) {
  bool read = false;
  // Only a cancel is caught here. Other exceptions, such as std::bad_alloc, leave run before the
  // step becomes ended.
  try {
    read = enter(LoadStep::scan) && scan(path, options);
  } catch (const LoadCancelled&) {
    return LoadResult::cancelled;
  }
  // scan also returns false when a cancel kept the sums from beginning, so this test must come
  // before the one for failure.
  if (cancelled_.load()) return LoadResult::cancelled;
  if (!read) return LoadResult::failed;
  // The scan's listings and records are freed by now, much of it in the
  // walking threads' arenas: given back, they do not stay resident under
  // the beams the build makes next.
  malloc_trim(0);
  FileTree& files = tree_.files;
  if (!enter(LoadStep::layout)) return LoadResult::cancelled;
  files.makeLayoutColumns();
  layoutSlots(files, 0, kTreeRootSlot, kTreeRootAlongX, &cancelled_);
  if (!enter(LoadStep::build)) return LoadResult::cancelled;
  buildBeams(files);
  if (build_ == LoadBuild::scene && !files.empty()) {
    // A cancel is seen between these parts, each linear in the tree.
    const auto cancelled = [this] { return cancelled_.load(); };
    if (cancelled()) return LoadResult::cancelled;
    tree_.beams = makeShownBeams(files, 0, tree_.arrival, beamLookMaterials());
    if (cancelled()) return LoadResult::cancelled;
    buildPicks(tree_);
    if (cancelled()) return LoadResult::cancelled;
    tree_.largest = largestItems(files, 0, largestListed);
    tree_.impossible = impossibleBeams(files, 0, ImpossibleBeams::kListed);
  }
  // Catches a cancel made during the last part, after which no enter follows.
  return cancelled_.load() ? LoadResult::cancelled : LoadResult::succeeded;
}

void buildPicks(LoadedTree& tree) {
  const ShownBeams& beams = tree.beams;
  const FileTree& files = tree.files;
  tree.picks.build(files, beams, [&beams, &files](FileTree::Index i, Vector4* lo, Vector4* hi) {
    return beamWorldBox(beams, files, i, lo, hi);
  });
}

bool LoadJob::scan(const std::string& path, const ScanOptions& options) {
  // Builder and sink live only in this call, so their memory is released before steps trims the
  // heap.
  FileTreeBuilder builder;
  LoadSink sink(builder, counters_, cancelled_);
  const bool read = scan_(path, sink, options, &scanFailure_);
  if (!enter(LoadStep::sums)) return false;
  // Finished even when the read failed, so that a failed load still holds the part read.
  tree_.files = builder.finish(build_ == LoadBuild::scene ? &tree_.arrival : nullptr);
  return read && !tree_.files.empty();
}

bool LoadJob::enter(LoadStep step) {
  // The old step's time is stored even if the load turns out cancelled; step_ then keeps naming
  // the last step begun.
  endStep();
  if (cancelled_.load()) return false;
  stepStart_ = std::chrono::steady_clock::now();
  timing_ = true;
  step_.store(step);
  return true;
}

void LoadJob::endStep() {
  // Makes a second call harmless: after a cancel found in enter, run calls this again with no step
  // under way.
  if (!timing_) return;
  timing_ = false;
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - stepStart_;
  stepSeconds_[stepIndex(step_.load())].store(spent.count());
}

LoadProgress LoadJob::poll() const {
  LoadProgress progress;
  // Read before the result, the reverse of the order run stores them in, so ended never comes with
  // the result none. The counters are read one by one and may be slightly out of step with each
  // other.
  progress.step = step_.load();
  progress.result = result_.load();
  progress.entries = counters_.entries.load(std::memory_order_relaxed);
  progress.folders = counters_.folders.load(std::memory_order_relaxed);
  progress.kilobytes = counters_.kilobytes.load(std::memory_order_relaxed);
  progress.folder = counters_.folder.get();
  for (size_t i = 0; i < stepSeconds_.size(); ++i) progress.stepSeconds[i] = stepSeconds_[i].load();
  return progress;
}

LoadedTree LoadJob::takeTree() {
  if (step_.load() != LoadStep::ended) return {};
  LoadedTree taken = std::move(tree_);
  // Moved-from members need not be empty; the reset makes a second call return an empty tree.
  tree_ = {};
  return taken;
}

}  // namespace arbolux
