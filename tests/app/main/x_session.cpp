#include "tests/app/main/x_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

namespace arbolux::e2e {
namespace {

using Clock = std::chrono::steady_clock;

void sleepBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(150)); }

// Waits for a child until the deadline; true when it was reaped (status filled).
bool reap(pid_t pid, int* status, std::chrono::seconds deadline) {
  const auto end = Clock::now() + deadline;
  do {
    if (waitpid(pid, status, WNOHANG) == pid) return true;
    sleepBriefly();
  } while (Clock::now() < end);
  return false;
}

void stopChild(pid_t pid) {
  int status = 0;
  kill(pid, SIGTERM);
  if (reap(pid, &status, std::chrono::seconds(10))) return;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
}

}  // namespace

std::string shell(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  const int code = pclose(pipe);
  if (status) *status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
  return out;
}

bool toolAvailable(const std::string& name) {
  int status = 0;
  shell("command -v " + quoted(name) + " >/dev/null 2>&1", &status);
  return status == 0;
}

std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!condition()) {
    if (Clock::now() >= end) return false;
    sleepBriefly();
  }
  return true;
}

// A private server keeps other tests' windows off our screenshots and input;
// -displayfd lets Xvfb pick a free display number itself. -noreset: a
// server that resets when its last client leaves (each look of the test is a
// client of its own) refuses connections meanwhile, and the program, finding
// no display, would run offscreen.
XServer::XServer() {
  if (!toolAvailable("Xvfb")) {
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
      ready_ = true;
      return;
    }
    why_ = "neither Xvfb nor DISPLAY";
    return;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    why_ = "no pipe for Xvfb";
    return;
  }
  xvfb_ = fork();
  if (xvfb_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-noreset", "-screen", "0", "1280x1024x24",
           "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (xvfb_ < 0 || number.empty()) {
    why_ = "Xvfb did not start";
    return;
  }
  if (const char* display = std::getenv("DISPLAY")) savedDisplay_ = display;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  ownDisplay_ = true;
  int status = 0;
  ready_ = waitUntil(
      [&] {
        shell("xdotool getdisplaygeometry >/dev/null 2>&1", &status);
        return status == 0;
      },
      std::chrono::seconds(60));
  if (!ready_) why_ = "Xvfb :" + number + " does not answer";
}

XServer::~XServer() {
  if (xvfb_ > 0) stopChild(xvfb_);
  if (!ownDisplay_) return;
  if (savedDisplay_) setenv("DISPLAY", savedDisplay_->c_str(), 1);
  else unsetenv("DISPLAY");
}

void XServer::kill() {
  if (xvfb_ <= 0) return;
  ::kill(xvfb_, SIGKILL);
  int status = 0;
  waitpid(xvfb_, &status, 0);
  xvfb_ = -1;
}

namespace {

// A connection to the display of DISPLAY for one look: a test may kill its
// X server and start another, and a connection kept over that would end the
// test process at its next request.
class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {
    // A window that goes while it is looked at is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XConnection() {
    if (display_) XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }

 private:
  Display* display_;
};

}  // namespace

// The window's area read from the root window in one request (a few
// milliseconds), so that a change on screen is seen soon after it happens.
bool Screenshot::take(int windowX, int windowY, int width, int height) {
  const XConnection connection;
  Display* display = connection.get();
  if (!display || width <= 0 || height <= 0) return false;
  const int screen = DefaultScreen(display);
  const int rootWidth = DisplayWidth(display, screen), rootHeight = DisplayHeight(display, screen);
  const int x0 = std::max(windowX, 0), y0 = std::max(windowY, 0);
  const int x1 = std::min(windowX + width, rootWidth), y1 = std::min(windowY + height, rootHeight);
  width_ = width;
  height_ = height;
  rgb_.assign(static_cast<size_t>(width) * height * 3, 0);
  if (x0 >= x1 || y0 >= y1) return true;
  XImage* image = XGetImage(display, RootWindow(display, screen), x0, y0,
                            static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                            AllPlanes, ZPixmap);
  if (!image) return false;
  auto channel = [](unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++shift;
    }
    return static_cast<uint8_t>(mask ? ((pixel >> shift) & mask) * 255 / mask : 0);
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned long pixel = XGetPixel(image, x - x0, y - y0);
      const size_t to = (static_cast<size_t>(y - windowY) * width + (x - windowX)) * 3;
      rgb_[to] = channel(pixel, image->red_mask);
      rgb_[to + 1] = channel(pixel, image->green_mask);
      rgb_[to + 2] = channel(pixel, image->blue_mask);
    }
  XDestroyImage(image);
  return true;
}

Rgb Screenshot::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

int Screenshot::count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) n += test(at(x, y)) ? 1 : 0;
  return n;
}

ProgramWindow::ProgramWindow(const std::string& binary, const std::vector<std::string>& args,
                             const std::string& workingFolder, const std::string& outputFolder) {
  logPath_ = outputFolder + "/stderr.txt";
  const std::string outPath = outputFolder + "/stdout.txt";
  pid_ = fork();
  if (pid_ != 0) return;
  if (chdir(workingFolder.c_str()) != 0) _exit(126);
  ::signal(SIGTERM, SIG_DFL);  // the tests send it; an ignored one would stay ignored
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(binary.c_str(), argv.data());
  _exit(127);
}

ProgramWindow::~ProgramWindow() {
  if (pid_ > 0 && running()) stopChild(pid_);
}

namespace {

// The window's name (UTF-8), as window managers show it.
// A property of the window as bytes (empty when it has none).
std::string windowProperty(Display* display, Window window, const char* name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom property = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, property, 0, 1 << 16, False, type, &actual, &format,
                         &items, &after, &data) != Success ||
      !data)
    return {};
  std::string value(reinterpret_cast<const char*>(data), items * static_cast<size_t>(format / 8));
  XFree(data);
  return value;
}

// The window's name (UTF-8), as window managers show it.
std::string nameOf(Display* display, Window window) {
  return windowProperty(display, window, "_NET_WM_NAME",
                        XInternAtom(display, "UTF8_STRING", False));
}

std::string windowName(const std::string& id) {
  const XConnection connection;
  Display* display = connection.get();
  if (!display || id.empty()) return {};
  return nameOf(display, std::stoul(id));
}

// The process that says it owns the window (_NET_WM_PID), if one does.
std::optional<uint32_t> ownerOf(Display* display, Window window) {
  const std::string owner = windowProperty(display, window, "_NET_WM_PID", XA_CARDINAL);
  if (owner.size() < sizeof(uint32_t)) return std::nullopt;
  return *reinterpret_cast<const uint32_t*>(owner.data());
}

// Calls visit with every window below window and its depth (0: a child of
// window), each before its own children, in stacking order.
void walkWindows(Display* display, Window window, int depth,
                 const std::function<void(Window, int)>& visit) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) {
    visit(children[i], depth);
    walkWindows(display, children[i], depth + 1, visit);
  }
  if (children) XFree(children);
}

// Every window of the display, a line each: id, owner's pid, map state, name.
std::string describeWindows(Display* display) {
  std::string out;
  walkWindows(display, DefaultRootWindow(display), 0, [&](Window window, int depth) {
    const std::optional<uint32_t> owner = ownerOf(display, window);
    XWindowAttributes attributes;
    const bool known = XGetWindowAttributes(display, window, &attributes);
    out += std::string(2 * depth, ' ') + std::to_string(window) + " pid " +
           (owner ? std::to_string(*owner) : std::string("-")) + " map " +
           (known ? std::to_string(attributes.map_state) : std::string("?")) + " '" +
           nameOf(display, window) + "'\n";
  });
  return out;
}

// The viewable windows of the process pid, in stacking order.
std::vector<Window> windowsOf(Display* display, pid_t pid) {
  std::vector<Window> found;
  walkWindows(display, DefaultRootWindow(display), 0, [&](Window window, int) {
    XWindowAttributes attributes;
    if (ownerOf(display, window) == static_cast<uint32_t>(pid) &&
        XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      found.push_back(window);
  });
  return found;
}

}  // namespace

// xdotool's own --name search reads only names stored as Latin-1 text, so a
// title beyond ASCII is matched here, on the name as getwindowname gives it.
// Through Xlib in this process: one connection, no tool started for every look.
bool ProgramWindow::findWindow(const std::string& title, std::chrono::seconds deadline) {
  const std::regex wanted(title);
  Window found = 0;
  const bool seen = waitUntil(
      [&] {
        if (!running()) return true;
        const XConnection connection;
        Display* display = connection.get();
        if (!display) return false;
        for (Window window : windowsOf(display, pid_)) {
          if (std::regex_match(nameOf(display, window), wanted)) {
            found = window;
            return true;
          }
        }
        return false;
      },
      deadline);
  if (!seen || !found) {
    const char* name = std::getenv("DISPLAY");
    findReport_ = std::string("display ") + (name ? name : "(none)") + ", program " +
                  std::to_string(pid_) + (running() ? " running" : " ended") + "\n";
    const XConnection connection;
    if (Display* display = connection.get())
      findReport_ += describeWindows(display);
    else
      findReport_ += "no connection to the display\n";
    return false;
  }
  window_ = std::to_string(found);
  const XConnection connection;
  Display* display = connection.get();
  XWindowAttributes attributes;
  Window child = 0;
  if (!display || !XGetWindowAttributes(display, found, &attributes) ||
      !XTranslateCoordinates(display, found, DefaultRootWindow(display), 0, 0, &x_, &y_, &child))
    return false;
  width_ = attributes.width;
  height_ = attributes.height;
  // Keys go to the window that has the input focus.
  moveMouse(width_ / 2, height_ / 2);
  shell("xdotool windowfocus " + window_ + " >/dev/null 2>&1");
  return width_ > 0 && height_ > 0;
}

bool ProgramWindow::running() {
  if (exited_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  exited_ = true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return false;
}

std::optional<int> ProgramWindow::waitForExit(std::chrono::seconds deadline) {
  if (!waitUntil([&] { return !running(); }, deadline)) return std::nullopt;
  if (exitCode_ < 0) return std::nullopt;
  return exitCode_;
}

void ProgramWindow::signal(int number) {
  if (pid_ > 0 && running()) kill(pid_, number);
}

std::string ProgramWindow::log() const {
  std::ifstream in(logPath_, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ProgramWindow::moveMouse(int x, int y) {
  shell("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " +
        std::to_string(y) + " >/dev/null 2>&1");
}

void ProgramWindow::click(int x, int y) {
  moveMouse(x, y);
  shell("xdotool click 1 >/dev/null 2>&1");
}

void ProgramWindow::drag(int x0, int y0, int x1, int y1, int steps,
                         std::chrono::milliseconds pause) {
  auto at = [&](int x, int y) {
    return " mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y);
  };
  const std::string wait =
      pause.count() > 0 ? " sleep " + std::to_string(static_cast<double>(pause.count()) / 1000.0)
                        : "";
  std::string command = "xdotool" + at(x0, y0) + " mousedown 1";
  for (int i = 1; i <= steps; ++i)
    command += wait + at(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  shell(command + wait + " mouseup 1 >/dev/null 2>&1");
}

void ProgramWindow::doubleClick(int x, int y) {
  moveMouse(x, y);
  shell("xdotool click --repeat 2 --delay 80 1 >/dev/null 2>&1");
}

void ProgramWindow::wheel(int notches) {
  const int button = notches > 0 ? 4 : 5;
  shell("xdotool click --repeat " + std::to_string(std::abs(notches)) + " --delay 60 " +
        std::to_string(button) + " >/dev/null 2>&1");
}

std::string ProgramWindow::title() { return windowName(window_); }

void ProgramWindow::key(const std::string& keysym) {
  shell("xdotool key " + quoted(keysym) + " >/dev/null 2>&1");
}

void ProgramWindow::type(const std::string& text) {
  shell("xdotool type --delay 30 " + quoted(text) + " >/dev/null 2>&1");
}

bool ProgramWindow::screenshot(Screenshot* shot) { return shot->take(x_, y_, width_, height_); }

}  // namespace arbolux::e2e
