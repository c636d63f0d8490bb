#include "base/log.h"

#include <mutex>

namespace arbolux {

namespace {
// Never destroyed: components may still log while static objects are torn down.
LogSink& sink() {
  static LogSink* installed = new LogSink();
  return *installed;
}
// A load logs from its own thread: one message at a time reaches the sink.
std::mutex& sinkMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}
}  // namespace

void log(std::string message) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (sink()) sink()(message);
}

void setLogSink(LogSink newSink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  sink() = std::move(newSink);
}

}  // namespace arbolux
