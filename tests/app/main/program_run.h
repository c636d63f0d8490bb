#pragma once
// The real program as a child process: run to its end, or started in the
// background to be signalled. Its standard output and error go to files in a
// scratch folder; shell statements before it ("ulimit -f 16;", "unset
// DISPLAY;", "export HOME=...;") may change its surroundings.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace arbolux::programs {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;  // the shell's: 128 + n when signal n ended the program
  std::string out, err;
};

std::string readAll(const fs::path& path);
std::string assetsDir();

// Runs the program in cwd with args (shell words) after the shell statements
// of prefix. Its output lands in scratch.
Outcome run(const fs::path& cwd, const std::string& args, const fs::path& scratch,
            const std::string& prefix = "");

// The program started in the background, the same way.
class Started {
 public:
  Started(const fs::path& cwd, const std::string& args, const fs::path& scratch,
          const std::string& prefix = "");
  ~Started();  // kills it if it still runs
  void signal(int number);
  // Waits for the end: the outcome, with exit code 128 + n for signal n.
  Outcome wait();
  // What it wrote to stderr so far.
  std::string err() const { return readAll(scratch_ / "stderr.txt"); }
  // Polls until stderr holds text; false when the deadline passed first.
  bool waitForErr(const std::string& text, std::chrono::seconds deadline) const;

 private:
  pid_t pid_ = -1;
  fs::path scratch_;
};

}  // namespace arbolux::programs
