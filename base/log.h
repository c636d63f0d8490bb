#pragma once
// The system's log: every component hands its messages to the application's
// log operation. Messages are discarded unless a sink is installed (the
// application installs one for --log; tests install recorders). Any thread
// may log; the sink is called for one message at a time.
#include <functional>
#include <string>

namespace arbolux {

using LogSink = std::function<void(const std::string&)>;
void log(std::string message);
void setLogSink(LogSink sink);  // an empty sink discards

}  // namespace arbolux
