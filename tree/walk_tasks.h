#pragma once
// The folders of a parallel scan that are walked on their own (tasks): the
// top folder, and sub-folders a walk hands over while a thread is free for
// them. Each task's events go into batches, handed from the thread that
// walks it to the thread that plays them into the sink; a handed-over
// sub-folder is a link in its parent task's events. One lock guards it all;
// it is taken once per batch and once per task.
//
// The walking threads take the waiting task the sink needs first: the first
// in the order of the walk in step (each task knows its place in it: that of
// the task it was handed over from, then how many that task's walk had
// handed over before it). Batches wait until they are played, and a walk
// that runs far ahead stops when too many wait, unless it is the task the
// sink is waiting for. A walk asks the sink whether it has stopped as it
// begins and every few hundred events; once it has, all walks stop and the
// player is told.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <list>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tree/batch_pool.h"
#include "tree/scan_record.h"
#include "tree/scan_walker.h"

namespace arbolux {

struct WalkTask {
  enum class State : uint8_t { queued, running, done };
  int fd = -1;  // the folder, open, until its walk starts
  std::string name;
  std::vector<FolderId> ancestors;
  // Its place in the walk in step: that of its parent task, then the number
  // of tasks the parent's walk had handed over before it.
  std::vector<uint32_t> place;
  State state = State::queued;
  bool holdsSlot = false;  // its descriptor counts in the budget until its walk starts
  // Walked, not yet played (a list: it holds nothing once empty, and a big
  // tree has tasks by the ten thousand).
  std::list<std::unique_ptr<ScanRecord>> batches;
  std::exception_ptr error;                        // the walk ended with it
};

class WalkTasks {
 public:
  static constexpr size_t kMostWaitingEvents = size_t{1} << 21;
  // How many tasks may wait, per walking thread, while the walk of the task
  // the player plays hands sub-folders over (else: one).
  static constexpr size_t kPlayedQueue = 4;

  // Events a walk records between two questions to the sink whether it has stopped.
  static constexpr size_t kStopAskEvents = 256;

  // threads: how many threads walk tasks (a task is handed over only while
  // fewer than that wait); sink: asked whether it has stopped (from the
  // walking threads).
  WalkTasks(const ScanContext& context, size_t threads, const ScanSink& sink)
      : context_(context), threads_(threads), sink_(sink), pool_(false, 2 * threads) {}
  // Closes the folders of the tasks never walked.
  ~WalkTasks();
  WalkTasks(const WalkTasks&) = delete;
  WalkTasks& operator=(const WalkTasks&) = delete;

  // The top folder, open as fd, as the first task (fd is taken unless this
  // throws).
  WalkTask& top(int fd, std::string_view name);

  // Walking side.
  // The oldest waiting task, now running; nullptr once the scan is over.
  WalkTask* nextToWalk();
  // Walks the task into its batches, handing sub-folders over as tasks.
  void walk(WalkTask& task);

  // Playing side.
  // The task's next batch, waiting for it; nullptr once its walk has ended
  // and every batch was taken. A task no thread has taken is walked right
  // here if walks may be stopped for want of room for batches. Throws
  // ScanCancelled once a walk has found the sink stopped.
  std::unique_ptr<ScanRecord> nextBatch(WalkTask& task);
  // The batch was played and may be reused.
  void played(std::unique_ptr<ScanRecord> batch) { pool_.give(std::move(batch)); }
  // Walks stop: at once when cancelled (their next batch throws
  // ScanCancelled), else once every task has been walked.
  void finish(bool cancelled);

 private:
  friend class TaskWriter;
  bool wantsMore(const WalkTask& from) const;
  bool awaited(const WalkTask& task) const {
    return awaited_.load(std::memory_order_relaxed) == &task;
  }
  // A task for the folder open as fd (taken unless this throws).
  WalkTask* handOver(int fd, std::string_view name, std::vector<FolderId> ancestors,
                     std::vector<uint32_t> place, bool holdsSlot);
  void publish(WalkTask& task, std::unique_ptr<ScanRecord> batch);
  void ended(WalkTask& task, std::exception_ptr error);
  // A walk found the sink stopped: every walk stops, and so does the player.
  [[noreturn]] void stop();
  std::unique_ptr<ScanRecord> emptyBatch() { return pool_.take(); }

  const ScanContext& context_;
  const size_t threads_;
  const ScanSink& sink_;
  std::mutex mutex_;
  // toWalkers_: a task is waiting; toWriters_: room for batches, or another
  // task playing; toPlayer_: a batch published or a walk ended.
  std::condition_variable toWalkers_, toWriters_, toPlayer_;
  std::vector<std::unique_ptr<WalkTask>> all_;
  std::vector<WalkTask*> waiting_;  // queued (claimed ones are dropped as they are met)
  std::atomic<size_t> queued_{0};  // tasks in waiting_ not yet claimed
  // The task the player waits on for want of batches: its walk publishes
  // what it has at once, rather than a whole batch.
  std::atomic<const WalkTask*> awaited_{nullptr};
  // The task the player plays (playing_, for the walks): its walk hands
  // sub-folders over even when enough tasks wait, so that the folders the
  // player needs next are walked by many threads.
  std::atomic<const WalkTask*> played_{nullptr};
  // As many kept as may be filled and played at a time. Batches grow as they
  // fill: a task that lists a few entries takes a few hundred bytes.
  BatchPool pool_;
  size_t waitingEvents_ = 0;     // in batches not yet played
  WalkTask* playing_ = nullptr;  // the task the player waits on or plays
  bool over_ = false, cancelled_ = false;
  bool stopped_ = false;  // by the sink
};

}  // namespace arbolux
