/*
 * Installs the handlers that end a run on the signals in kEndingSignals. Scripted runs get
 * endAtOnce; the others get closeThenEnd, which asks the window to close and turns to endAtOnce
 * when signalled was already set.
 */
#include "app/signals.h"

#include <unistd.h>

#include <atomic>
#include <csignal>

#include "app/command_line.h"
#include "base/output_file.h"
#include "platform/window/shell.h"

namespace arbolux {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> signalled{false};
static_assert(std::atomic<bool>::is_always_lock_free, "used from a signal handler");

extern "C" void endAtOnce(int signal) {
  if (holdEndingSignal(signal)) return;  // raised again once the target is whole
  removePendingOutputs();
  // Unlike exit, _exit may be called from a signal handler; it skips destructors and atexit
  // functions. SIGINT, number 2, gives status 130.
  _exit(128 + signal);
}

extern "C" void closeThenEnd(int signal) {
  // The flag is shared by the three signals, so a SIGTERM after a SIGINT counts as the second.
  if (signalled.exchange(true)) endAtOnce(signal);
  requestClose();
}

void handle(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}

bool ignoredAtStart(int signal) {
  struct sigaction current = {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

void installSignalHandlers(const Options& options) {
  const bool scripted = scriptedRun(options);
  for (int signal : kEndingSignals) {
    // Ignored by whoever started the program (nohup, a script's background
    // job): it stays ignored.
    if (!ignoredAtStart(signal)) handle(signal, scripted ? endAtOnce : closeThenEnd);
  }
  if (!options.exportFile.empty() || !options.exportScanFile.empty() || !options.snapshot.empty()) {
    handle(SIGPIPE, SIG_IGN);
    handle(SIGXFSZ, SIG_IGN);
  }
}

}  // namespace arbolux
