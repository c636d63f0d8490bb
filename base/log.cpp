#include "base/log.h"

namespace arbolux {

namespace {
// Never destroyed: components may still log while static objects are torn down.
LogSink& sink() {
  static LogSink* installed = new LogSink();
  return *installed;
}
}  // namespace

void log(std::string message) {
  if (sink()) sink()(message);
}

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

}  // namespace arbolux
