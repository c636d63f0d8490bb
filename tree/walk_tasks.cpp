#include "tree/walk_tasks.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <utility>

#include "tree/scan_queue.h"

namespace arbolux {

// Records one task's walk into batches and takes the sub-folders the walk
// offers while threads are free for them, as links among its events.
class TaskWriter final : public ScanRecorder, public WalkHandOff {
 public:
  TaskWriter(WalkTasks& tasks, WalkTask& task)
      : ScanRecorder(nullptr), tasks_(tasks), task_(task), batch_(tasks.emptyBatch()) {
    record_ = batch_.get();
  }
  // Publishes what is left.
  void flush() {
    if (batch_->events.empty()) return;
    std::unique_ptr<ScanRecord> next = tasks_.emptyBatch();
    tasks_.publish(task_, std::move(batch_));
    batch_ = std::move(next);
    record_ = batch_.get();
  }

  bool offer(int fd, std::string_view name, const ScanWalker& from) override {
    if (!tasks_.wantsMore(task_) || !tasks_.context_.budget.take()) return false;
    try {
      record_->addLink(nullptr);  // the place first: a task handed over is sure to be played
      try {
        std::vector<uint32_t> place = task_.place;
        place.push_back(handedOver_);
        record_->links.back() = tasks_.handOver(fd, name, from.ancestors(), std::move(place), true);
      } catch (const std::bad_alloc&) {
        record_->events.pop_back();
        record_->links.pop_back();
        throw;
      }
    } catch (const std::bad_alloc&) {
      tasks_.context_.budget.give();
      return false;
    }
    ++handedOver_;
    added();
    return true;
  }

 private:
  void added() override {
    if (++sinceAsked_ == WalkTasks::kStopAskEvents) {
      sinceAsked_ = 0;
      if (tasks_.sink_.stopped()) tasks_.stop();
    }
    if (batch_->batchFull() || (tasks_.awaited(task_) && batch_->events.size() >= kEagerEvents))
      flush();
  }

  static constexpr size_t kEagerEvents = 256;

  WalkTasks& tasks_;
  WalkTask& task_;
  std::unique_ptr<ScanRecord> batch_;
  uint32_t handedOver_ = 0;
  size_t sinceAsked_ = 0;  // events recorded since the sink was last asked
};

WalkTasks::~WalkTasks() {
  for (const std::unique_ptr<WalkTask>& task : all_) {
    if (task->fd < 0) continue;
    close(task->fd);
    if (task->holdsSlot) context_.budget.give();
  }
}

WalkTask& WalkTasks::top(int fd, std::string_view name) {
  return *handOver(fd, name, {}, {}, false);
}

bool WalkTasks::wantsMore(const WalkTask& from) const {
  const size_t queued = queued_.load(std::memory_order_relaxed);
  return queued < threads_ ||
         (queued < kPlayedQueue * threads_ && played_.load(std::memory_order_relaxed) == &from);
}

WalkTask* WalkTasks::handOver(int fd, std::string_view name, std::vector<FolderId> ancestors,
                              std::vector<uint32_t> place, bool holdsSlot) {
  auto task = std::make_unique<WalkTask>();
  task->name.assign(name);
  task->ancestors = std::move(ancestors);
  task->place = std::move(place);
  std::lock_guard<std::mutex> lock(mutex_);
  all_.push_back(nullptr);
  try {
    waiting_.push_back(task.get());
  } catch (const std::bad_alloc&) {
    all_.pop_back();
    throw;
  }
  // From here on nothing throws: the task owns fd and its budget slot.
  task->fd = fd;
  task->holdsSlot = holdsSlot;
  all_.back() = std::move(task);
  ++queued_;
  toWalkers_.notify_one();
  return all_.back().get();
}

WalkTask* WalkTasks::nextToWalk() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    toWalkers_.wait(lock, [this] { return over_ || !waiting_.empty(); });
    if (over_) return nullptr;
    std::erase_if(waiting_, [](const WalkTask* task) {  // those the player walked
      return task->state != WalkTask::State::queued;
    });
    if (waiting_.empty()) continue;
    // Few wait (hardly more than there are threads): the first is looked for.
    auto first = std::min_element(
        waiting_.begin(), waiting_.end(),
        [](const WalkTask* a, const WalkTask* b) { return a->place < b->place; });
    WalkTask* task = *first;
    waiting_.erase(first);
    task->state = WalkTask::State::running;
    --queued_;
    return task;
  }
}

void WalkTasks::walk(WalkTask& task) {
  if (task.holdsSlot) {  // from now on the descriptor is the walking thread's own
    task.holdsSlot = false;
    context_.budget.give();
  }
  std::exception_ptr error;
  try {
    if (sink_.stopped()) stop();  // however few events each task has
    TaskWriter writer(*this, task);
    ScanWalker walker(writer, context_, &writer, task.ancestors);
    task.ancestors = {};
    walker.walk(std::exchange(task.fd, -1), task.name);
    writer.flush();
  } catch (const ScanCancelled&) {
  } catch (...) {
    error = std::current_exception();
  }
  if (task.fd >= 0) close(std::exchange(task.fd, -1));  // the walk could not start
  ended(task, error);
}

void WalkTasks::ended(WalkTask& task, std::exception_ptr error) {
  std::lock_guard<std::mutex> lock(mutex_);
  task.state = WalkTask::State::done;
  task.error = std::move(error);
  // What only its walk needed goes: the scan keeps every task to its end.
  task.place = {};
  task.name = {};
  toPlayer_.notify_one();
}

void WalkTasks::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    over_ = true;
    cancelled_ = true;
    stopped_ = true;
    toWalkers_.notify_all();
    toWriters_.notify_all();
    toPlayer_.notify_all();
  }
  throw ScanCancelled{};
}

void WalkTasks::publish(WalkTask& task, std::unique_ptr<ScanRecord> batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  // About to stop for want of room: the player may be waiting for a task no
  // thread is free to take, and must walk it itself.
  if (waitingEvents_ >= kMostWaitingEvents && &task != playing_) toPlayer_.notify_one();
  toWriters_.wait(lock, [&] {
    return cancelled_ || waitingEvents_ < kMostWaitingEvents || &task == playing_;
  });
  if (cancelled_) throw ScanCancelled{};
  task.batches.push_back(std::move(batch));
  waitingEvents_ += task.batches.back()->events.size();
  if (&task == playing_) toPlayer_.notify_one();
}

std::unique_ptr<ScanRecord> WalkTasks::nextBatch(WalkTask& task) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (playing_ != &task) {
    playing_ = &task;
    played_.store(&task, std::memory_order_relaxed);
    toWriters_.notify_all();
  }
  for (;;) {
    if (stopped_) throw ScanCancelled{};
    if (!task.batches.empty()) {
      std::unique_ptr<ScanRecord> batch = std::move(task.batches.front());
      task.batches.pop_front();
      waitingEvents_ -= batch->events.size();
      toWriters_.notify_all();
      return batch;
    }
    if (task.state == WalkTask::State::done) return nullptr;
    // A task no thread has taken yet is left to them, the first of those
    // waiting, unless walks may be stopped for want of room for batches:
    // then it is walked here.
    if (task.state == WalkTask::State::queued && waitingEvents_ >= kMostWaitingEvents) {
      task.state = WalkTask::State::running;
      --queued_;
      lock.unlock();
      walk(task);
      lock.lock();
      continue;
    }
    awaited_.store(&task, std::memory_order_relaxed);
    toPlayer_.wait(lock);
    awaited_.store(nullptr, std::memory_order_relaxed);
  }
}

void WalkTasks::finish(bool cancelled) {
  std::lock_guard<std::mutex> lock(mutex_);
  over_ = true;
  cancelled_ = cancelled;
  toWalkers_.notify_all();
  toWriters_.notify_all();
}

}  // namespace arbolux
