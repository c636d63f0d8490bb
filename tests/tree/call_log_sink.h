#pragma once
// A ScanSink that writes down every call it gets, and every message logged
// meanwhile, as one line each, so two scans can be compared call by call.
// Folders are named by their creation number. It can be told to fail (throw
// std::bad_alloc, as running out of memory would) at chosen calls.
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "base/log.h"
#include "tree/scanner.h"

namespace fixtures {

class CallLogSink : public arbolux::ScanSink {
 public:
  // Told each createFolder and createFile call, counted from 0, with its
  // line (already written down); true makes the call throw.
  using FailWhen = std::function<bool(long call, const std::string& line)>;
  explicit CallLogSink(FailWhen failWhen = {}) : failWhen_(std::move(failWhen)) {}

  Folder createFolder(Folder parent, std::string_view name) override {
    const size_t id = ++folders_;
    note("folder " + idOf(parent) + " " + std::string(name) + " #" + std::to_string(id));
    return reinterpret_cast<Folder>(id);
  }
  void createFile(Folder parent, std::string_view name, int64_t bytes) override {
    note("file " + idOf(parent) + " " + std::string(name) + " " + std::to_string(bytes));
  }
  void folderDone(Folder folder) override { lines.push_back("done " + idOf(folder)); }

  // The scan's result and what it called, with the log lines among them.
  std::string scan(const std::string& path, arbolux::ScanMode mode) {
    arbolux::setLogSink([this](const std::string& m) { lines.push_back("log " + m); });
    bool ok = arbolux::scanDirectory(path, *this, mode);
    arbolux::setLogSink({});
    std::string text = ok ? "ok\n" : "failed\n";
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }

  std::vector<std::string> lines;

 private:
  static std::string idOf(Folder folder) {
    return "#" + std::to_string(reinterpret_cast<size_t>(folder));
  }
  void note(std::string line) {
    lines.push_back(std::move(line));
    if (failWhen_ && failWhen_(calls_++, lines.back())) throw std::bad_alloc();
  }

  FailWhen failWhen_;
  long calls_ = 0;
  size_t folders_ = 0;
};

}  // namespace fixtures
