#include "tree/scan_parallel.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "tree/walk_tasks.h"

namespace arbolux {

namespace {

// Descriptors a walking thread may hold beyond the budget: its task's top
// folder, the innermost one, an anchor, and two while climbing or descending.
constexpr size_t kOwnDescriptors = 6;
// Left to the rest of the process.
constexpr size_t kOthersDescriptors = 16;
constexpr size_t kMostThreads = 32;

// Plays the tasks' batches into guard in the order of the walk in step: a
// link goes into the linked task's events first, then on after it.
void play(WalkTasks& tasks, WalkTask& top, SinkGuard& guard) {
  struct Place {
    WalkTask* task;
    std::unique_ptr<ScanRecord> batch;
    size_t next;
  };
  ScanPlayer player(guard);
  std::vector<Place> places;
  places.push_back({&top, nullptr, 0});
  while (!places.empty()) {
    Place& place = places.back();
    if (!place.batch) {
      place.batch = tasks.nextBatch(*place.task);
      place.next = 0;
      if (!place.batch) {
        if (place.task->error) std::rethrow_exception(place.task->error);
        places.pop_back();
        continue;
      }
    }
    const size_t at = player.play(*place.batch, place.next);
    if (at == place.batch->events.size()) {
      tasks.played(std::move(place.batch));
      continue;
    }
    place.next = at + 1;
    auto* linked = static_cast<WalkTask*>(place.batch->link(place.batch->events[at]));
    places.push_back({linked, nullptr, 0});
  }
}

// The cores this process may run on (its affinity), else the machine's.
size_t usableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
  return std::thread::hardware_concurrency();
}

}  // namespace

size_t walkingThreads() {
  const size_t cores = std::max<size_t>(2, usableCores());
  size_t threads = std::min(cores - 1, kMostThreads);
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const size_t reserved = DescriptorBudget::slotsFromLimit() + kOthersDescriptors;
    const size_t room = limit.rlim_cur > reserved ? limit.rlim_cur - reserved : 0;
    threads = std::min(threads, room / kOwnDescriptors);
  }
  return std::max<size_t>(threads, 1);
}

void scanParallel(SinkGuard& guard, const ScanContext& context, int fd, std::string_view name,
                  size_t threads) {
  if (threads == 0) threads = walkingThreads();
  WalkTasks tasks(context, threads, guard);
  std::vector<std::thread> walkers;
  auto joinAll = [&] {
    for (std::thread& walker : walkers) walker.join();
  };
  try {
    walkers.reserve(threads);
    for (size_t i = 0; i < threads; ++i)
      walkers.emplace_back([&tasks] {
        while (WalkTask* task = tasks.nextToWalk()) tasks.walk(*task);
      });
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  if (walkers.empty()) {
    ScanWalker(guard, context).walk(fd, name);
    return;
  }
  try {
    WalkTask* top = nullptr;
    try {
      top = &tasks.top(fd, name);
    } catch (...) {
      close(fd);
      throw;
    }
    play(tasks, *top, guard);
  } catch (...) {
    tasks.finish(true);
    joinAll();
    throw;
  }
  tasks.finish(false);
  joinAll();
}

}  // namespace arbolux
