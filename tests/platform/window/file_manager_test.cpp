// Opening a folder in the file manager: xdg-open found on PATH or not, and
// the folder handed to it as its one argument, untouched by any shell.
#include "platform/window/file_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/fixtures.h"

namespace arbolux {
namespace {

// PATH set to one folder for the test's span.
struct PathOf {
  std::optional<std::string> saved;
  explicit PathOf(const std::string& folder) {
    if (const char* path = std::getenv("PATH")) saved = path;
    setenv("PATH", folder.c_str(), 1);
  }
  ~PathOf() {
    if (saved) setenv("PATH", saved->c_str(), 1);
    else unsetenv("PATH");
  }
};

std::string readWhenThere(const std::string& path) {
  for (int i = 0; i < 600; ++i) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find("end\n") != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return "nothing written";
}

TEST(FileManager, WithoutXdgOpenNothingIsStarted) {
  fixtures::TempDir empty;
  PathOf path(empty.path());
  EXPECT_FALSE(fileManagerOpenerFound());
  std::string why;
  EXPECT_EQ(openInFileManager("/tmp", &why), OpenOutcome::noOpener);
}

// A stand-in xdg-open writes each of its arguments on a line of its own.
TEST(FileManager, TheFolderIsTheOpenersOneArgumentAsItIs) {
  fixtures::TempDir bin;
  const std::string record = bin / "args";
  {
    std::ofstream script(bin / "xdg-open");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record
           << ".part'\necho end >> '" << record << ".part'\nmv '" << record << ".part' '"
           << record << "'\n";
  }
  ASSERT_EQ(chmod((bin / "xdg-open").c_str(), 0755), 0);
  PathOf path(bin.path() + ":/usr/bin:/bin");
  EXPECT_TRUE(fileManagerOpenerFound());
  const std::string folder = bin / ("a b; $(touch " + (bin / "pwned") + ") 'q' \"d\" `x`");
  std::string why;
  ASSERT_EQ(openInFileManager(folder, &why), OpenOutcome::opened) << why;
  EXPECT_EQ(readWhenThere(record), folder + "\nend\n");
  struct stat st;
  EXPECT_NE(stat((bin / "pwned").c_str(), &st), 0) << "no shell ran the name";
}

}  // namespace
}  // namespace arbolux
