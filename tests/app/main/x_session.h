#pragma once
// What the end-to-end tests need of a real X display: a server (the one in
// DISPLAY, or a private Xvfb), the program as a child process, xdotool for
// real input and ImageMagick's import for screenshots. Every wait polls a
// condition with a generous deadline, so a loaded machine only makes it slower.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace arbolux::e2e {

// Runs a shell command; its standard output, and its exit status in *status.
std::string shell(const std::string& command, int* status = nullptr);
bool toolAvailable(const std::string& name);
// Quotes an argument for the shell.
std::string quoted(const std::string& text);

// Polls until condition holds; false when the deadline passed first.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds deadline);

// The X server the tests talk to: DISPLAY when set, else a private Xvfb.
class XServer {
 public:
  XServer();
  ~XServer();
  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  // A server of our own (not the one in DISPLAY), whose settings the test may change.
  bool isPrivate() const { return xvfb_ > 0; }
  // Kills a private server at once, as a crash of the display would end it.
  void kill();

 private:
  pid_t xvfb_ = -1;
  bool ownDisplay_ = false;  // DISPLAY names our server (and is set back when it ends)
  std::optional<std::string> savedDisplay_;
  bool ready_ = false;
  std::string why_;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A screenshot of one window, from the root window (what is really on screen).
class Screenshot {
 public:
  bool take(int windowX, int windowY, int width, int height);
  Rgb at(int x, int y) const;
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels inside [x0, x1) x [y0, y1) that satisfy test.
  int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgb_;
};

// The program in a window: started in a working folder, its stdout and
// stderr kept in files, found and driven through xdotool.
class ProgramWindow {
 public:
  ProgramWindow(const std::string& binary, const std::vector<std::string>& args,
                const std::string& workingFolder, const std::string& outputFolder);
  ~ProgramWindow();  // ends the program if it still runs

  // Waits for the main window (by process, and a title that the regular
  // expression title matches whole); false on timeout.
  bool findWindow(const std::string& title, std::chrono::seconds deadline);
  // After a findWindow that failed: the display and the windows it had.
  const std::string& findReport() const { return findReport_; }
  bool running();
  // Waits for the exit; the exit code, or nothing (timeout or killed by a signal).
  std::optional<int> waitForExit(std::chrono::seconds deadline);
  std::string log() const;  // what the program wrote to stderr
  void signal(int number);

  // Input through the X test extension, positions in window pixels.
  void moveMouse(int x, int y);
  void click(int x, int y);
  // A left drag from (x0, y0) to (x1, y1) through steps moves: all in one
  // go (xdotool sends them back to back) or with a pause before every move
  // and before the release.
  void drag(int x0, int y0, int x1, int y1, int steps, std::chrono::milliseconds pause);
  void doubleClick(int x, int y);
  // Turns of the wheel at the pointer: away from the user for notches > 0.
  void wheel(int notches);
  void key(const std::string& keysym);
  void type(const std::string& text);

  bool screenshot(Screenshot* shot);
  std::string title();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  bool exited_ = false;
  std::string window_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::string logPath_;
  std::string findReport_;
};

}  // namespace arbolux::e2e
