#pragma once
// A load job on a thread of its own, so that the frames go on while it runs:
// start returns at once, the frames poll the progress, and a cancel does not
// wait for the load to stop. One load runs at a time: a start first waits for
// the thread of the load before it (cancelled, or ended and not waited for).
//
// The signals that end the program (SIGINT, SIGTERM, SIGHUP) are blocked in
// the load's thread and in the threads the scan and the build start from it,
// so they always reach the main thread, never one busy with a scan.
#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "load/load_job.h"

namespace arbolux {

class LoadThread {
 public:
  LoadThread() = default;
  explicit LoadThread(LoadJob::ScanFunction scan) : job_(std::move(scan)) {}
  ~LoadThread();  // cancels the load under way and waits for its thread
  LoadThread(const LoadThread&) = delete;
  LoadThread& operator=(const LoadThread&) = delete;

  // Starts loading path. When no thread can be had, the load runs here, to its end.
  void start(const std::string& path, const ScanOptions& options = {});
  LoadProgress poll() const { return job_.poll(); }
  void cancel() { job_.cancel(); }
  // Whether the load started last has ended; once it has, its thread is
  // joined, and the job's tree and failure may be taken. What the load threw
  // (running out of memory) is thrown here, once.
  bool ended();
  // Waits for the load started last to end, then as ended().
  void wait();
  // Cancels the load and leaves its threads unwaited for: only right before
  // the process ends at once.
  void abandon();
  // Lets what is given go on a thread of its own (a tree of a million entries
  // takes a while to free); the next start waits for it, as the end does.
  void drop(std::shared_ptr<const void> garbage);
  LoadJob& job() { return job_; }

 private:
  void join();

  LoadJob job_;
  std::thread thread_;
  std::thread dropping_;
  std::atomic<bool> done_{true};
  std::exception_ptr error_;
};

}  // namespace arbolux
