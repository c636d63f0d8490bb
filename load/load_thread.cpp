/*
 * Runs a load job on a thread of its own and releases large objects on a second one. The owner
 * starts a load, then asks ended or waits; done_ hands over the job's outcome, and an exception of
 * the load is thrown again on the asking thread.
 */
#include "load/load_thread.h"

#include <pthread.h>

#include <csignal>
#include <system_error>
#include <utility>

namespace arbolux {

namespace {

// Blocks the ending signals on this thread while it lives, so that a thread
// started meanwhile begins with them blocked.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
    // A new thread inherits this mask, so a signal sent to the process goes to a thread that does
    // not block it. The old mask is kept because the caller may have blocked some already.
    pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace

LoadThread::~LoadThread() {
  job_.cancel();
  join();
}

void LoadThread::start(const std::string& path, const ScanOptions& options) {
  // An earlier load must be over before begin resets the state it writes.
  join();
  error_ = nullptr;  // of a load given up
  job_.begin();
  // Set before the thread starts; later it could overwrite the true of a quick load.
  done_.store(false);
  try {
    EndingSignalsBlocked blocked;
    // path and options are copied, as the caller's may be gone while the load runs.
    thread_ = std::thread([this, path, options] {
      try {
        job_.run(path, options);
      } catch (...) {
        // An exception leaving a thread's function would end the program.
        error_ = std::current_exception();
      }
      // Pairs with the acquire in ended, which makes error_ visible there.
      done_.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // No thread could be started: the load runs here, and start returns after it.
    job_.run(path, options);
    done_.store(true);
  }
}

bool LoadThread::ended() {
  if (!done_.load(std::memory_order_acquire)) return false;
  join();
  // The exchange clears the error, so it is thrown once and the next call returns true.
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return true;
}

void LoadThread::wait() {
  join();
  // Called for its rethrow; the thread is already joined.
  ended();
}

void LoadThread::abandon() {
  job_.cancel();
  // The detached load still uses this object, which must therefore outlive it.
  if (thread_.joinable()) thread_.detach();
  if (dropping_.joinable()) dropping_.detach();
}

void LoadThread::drop(std::shared_ptr<const void> garbage) {
  // One release at a time: a second drop waits for the first.
  if (dropping_.joinable()) dropping_.join();
  try {
    EndingSignalsBlocked blocked;
    dropping_ = std::thread([garbage = std::move(garbage)]() mutable { garbage.reset(); });
  } catch (const std::system_error&) {
    // let go here, with the lambda that held it
  }
}

void LoadThread::join() {
  if (thread_.joinable()) thread_.join();
  if (dropping_.joinable()) dropping_.join();
}

}  // namespace arbolux
