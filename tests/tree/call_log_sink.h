#pragma once
// A ScanSink that writes down every call it gets, and every message logged
// meanwhile, as one line each, so two scans can be compared call by call.
// Folders are named by their creation number. It can be told to refuse
// (throw std::bad_alloc, as running out of memory would) chosen entries.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "tree/scan_record.h"
#include "tree/scanner.h"
#include "tree/sink_guard.h"

namespace fixtures {

class CallLogSink : public arbolux::ScanSink {
 public:
  // Told each call that may refuse (entered and not entered folders, files,
  // entry errors), counted from 0, with its line (already written down);
  // true makes the call throw.
  using FailWhen = std::function<bool(long call, const std::string& line)>;
  explicit CallLogSink(FailWhen failWhen = {}) : failWhen_(std::move(failWhen)) {}

  Folder folderEntered(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    const size_t id = ++folders_;
    note("folder " + idOf(parent) + " " + std::string(name) + " #" + std::to_string(id) + " " +
         statText(stat));
    return reinterpret_cast<Folder>(id);
  }
  void file(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    note("file " + idOf(parent) + " " + std::string(name) + " " + statText(stat));
  }
  void otherFileSystem(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    note("other file system " + idOf(parent) + " " + std::string(name) + " " + statText(stat));
  }
  void folderLeft(Folder folder) override { lines.push_back("left " + idOf(folder)); }
  void error(Folder folder, arbolux::ScanError what, std::string_view name) override {
    if (what == arbolux::ScanError::listing)
      lines.push_back("listing error " + idOf(folder));
    else
      note("entry error " + idOf(folder) + " " + std::string(name));
  }
  void folderNotEntered(Folder parent, std::string_view name) override {
    note("not entered " + idOf(parent) + " " + std::string(name));
  }

  // The scan's result and what it called, with the log lines among them.
  std::string scan(const std::string& path, arbolux::ScanMode mode,
                   const arbolux::ScanOptions& options = {}) {
    return logged([&] { return arbolux::scanDirectory(path, *this, mode, options); });
  }
  // The same for the parallel scan with this many walking threads.
  std::string scanParallel(const std::string& path, size_t threads) {
    return logged([&] { return arbolux::scanDirectoryParallel(path, *this, threads); });
  }
  // The same for a recorded scan played into this sink as a scan delivers
  // to it (through the guard).
  std::string play(const arbolux::ScanRecord& record) {
    return logged([&] {
      arbolux::SinkGuard guard(*this);
      try {
        arbolux::ScanPlayer(guard).play(record);
      } catch (const arbolux::ScanStopped&) {
      }
      return guard.succeeded();
    });
  }

  std::vector<std::string> lines;

 private:
  // Length, disk bytes, links, identity.
  static std::string statText(const arbolux::EntryStat& stat) {
    return std::to_string(stat.bytes) + " " + std::to_string(stat.diskBytes) + " " +
           std::to_string(stat.nlink) + " " + std::to_string(stat.dev) + ":" +
           std::to_string(stat.ino) + (stat.brokenListing ? " broken" : "");
  }
  static std::string idOf(Folder folder) {
    return "#" + std::to_string(reinterpret_cast<size_t>(folder));
  }
  void note(std::string line) {
    lines.push_back(std::move(line));
    if (failWhen_ && failWhen_(calls_++, lines.back())) throw std::bad_alloc();
  }
  std::string logged(const std::function<bool()>& run) {
    arbolux::setLogSink([this](const std::string& m) { lines.push_back("log " + m); });
    bool ok = run();
    arbolux::setLogSink({});
    std::string text = ok ? "ok\n" : "failed\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  FailWhen failWhen_;
  long calls_ = 0;
  size_t folders_ = 0;
};

}  // namespace fixtures
