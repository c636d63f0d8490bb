// Window events: translation into messages and their delivery.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/window/framework_state.h"
#include "platform/window/key_codes.h"
#include "platform/window/shell.h"

namespace arbolux {
namespace {

constexpr int kWheelDeltaPerNotch = 120;

// Window coordinates to client (drawable) pixels.
void toClientPixels(const FrameworkState& fw, int wx, int wy, int* x, int* y) {
  // The two sizes differ on high-density displays: in a window 800 wide with a drawable 1600 wide,
  // x 100 becomes 200. Multiplying before dividing keeps the integer result from collapsing to 0.
  // A size of 0 leaves the coordinate as it is.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(fw.window->sdl(), &ww, &wh);
  const int dw = fw.window->drawableWidth(), dh = fw.window->drawableHeight();
  *x = ww > 0 && dw > 0 ? wx * dw / ww : wx;
  *y = wh > 0 && dh > 0 ? wy * dh / wh : wy;
}

// The result indexes fw.buttons, whose entries 0 to 4 callInputCallbacks passes on in the order of
// MouseFn's parameters. With -1 translateButton drops the event.
int buttonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return Message::Left;
    case SDL_BUTTON_RIGHT: return Message::Right;
    case SDL_BUTTON_MIDDLE: return Message::Middle;
    case SDL_BUTTON_X1: return Message::Side1;
    case SDL_BUTTON_X2: return Message::Side2;
    default: return -1;
  }
}

bool translateKey(const SDL_KeyboardEvent& key, Message* m) {
  m->virtualKey = virtualKeyFromSdl(key.keysym.sym, key.keysym.scancode);
  // A key without a virtual key code reaches no callback and no message handler.
  if (m->virtualKey == 0) return false;
  m->type = key.type == SDL_KEYDOWN ? Message::Type::KeyDown : Message::Type::KeyUp;
  m->alt = (key.keysym.mod & KMOD_ALT) != 0;
  m->ctrl = (key.keysym.mod & KMOD_CTRL) != 0;
  m->shift = (key.keysym.mod & KMOD_SHIFT) != 0;
  // handleMessage relies on this so that holding Alt+Enter toggles fullscreen once.
  m->repeat = key.repeat != 0;
  return true;
}

bool translateButton(FrameworkState& fw, const SDL_MouseButtonEvent& b, Message* m) {
  const int index = buttonIndex(b.button);
  if (index < 0) return false;
  const bool down = b.type == SDL_MOUSEBUTTONDOWN;
  // Stored before the message is delivered, so the mouse callback already sees the new state of
  // the button.
  fw.buttons[index] = down;
  m->type = down ? Message::Type::MouseDown : Message::Type::MouseUp;
  m->button = static_cast<uint8_t>(index);
  m->clicks = b.clicks;
  toClientPixels(fw, b.x, b.y, &fw.mouseX, &fw.mouseY);
  return true;
}

bool translateWindowEvent(const SDL_WindowEvent& w, Message* m) {
  if (w.event == SDL_WINDOWEVENT_CLOSE) {
    m->type = Message::Type::Close;
    return true;
  }
  // SDL sends this event for resizes by the program as well as by the user.
  if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    m->type = Message::Type::Resize;
    return true;
  }
  if (w.event == SDL_WINDOWEVENT_EXPOSED) {
    m->type = Message::Type::Expose;
    return true;
  }
  return false;
}

// One SDL event as a message; false for events that carry none.
bool translate(FrameworkState& fw, const SDL_Event& e, Message* m) {
  // Cases that break are mouse messages and get the pointer position below; the others return with
  // their own data. A wheel event thus carries the last position stored by a move or button.
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return translateKey(e.key, m);
    case SDL_TEXTINPUT:
      m->type = Message::Type::Text;
      m->text = e.text.text;
      return true;
    case SDL_MOUSEMOTION:
      m->type = Message::Type::MouseMove;
      toClientPixels(fw, e.motion.x, e.motion.y, &fw.mouseX, &fw.mouseY);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!translateButton(fw, e.button, m)) return false;
      break;
    case SDL_MOUSEWHEEL:
      m->type = Message::Type::MouseWheel;
      m->wheelDelta = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) *
                      kWheelDeltaPerNotch;
      break;
    case SDL_QUIT:
      // SDL also sends a quit event after the last window closes, which would otherwise deliver a
      // second Close.
      if (fw.quit) return false;  // the window's own close came first
      m->type = Message::Type::Close;
      return true;
    case SDL_WINDOWEVENT:
      if (!translateWindowEvent(e.window, m)) return false;
      // For window messages x and y hold the drawable size, which handleMessage hands to
      // resizeDevice.
      m->x = fw.window->drawableWidth();
      m->y = fw.window->drawableHeight();
      return true;
    default:
      return false;
  }
  m->x = fw.mouseX;
  m->y = fw.mouseY;
  return true;
}

bool isMouseMessage(const Message& m) {
  return m.type == Message::Type::MouseMove || m.type == Message::Type::MouseDown ||
         m.type == Message::Type::MouseUp || m.type == Message::Type::MouseWheel;
}

void callInputCallbacks(FrameworkState& fw, const Message& m) {
  if (m.type == Message::Type::KeyDown || m.type == Message::Type::KeyUp) {
    if (fw.keyboard.fn) {
      fw.keyboard.fn(m.virtualKey, m.type == Message::Type::KeyDown, m.alt, fw.keyboard.user);
    }
  } else if (isMouseMessage(m)) {
    // The position was already stored by translate, so dropping the move here loses only the
    // notification.
    if (m.type == Message::Type::MouseMove && !fw.mouseMoveNotifications) return;
    if (!fw.mouse.fn) return;
    fw.mouse.fn(fw.buttons[0], fw.buttons[1], fw.buttons[2], fw.buttons[3], fw.buttons[4],
                m.wheelDelta, m.x, m.y, fw.mouse.user);
  }
}

// What the framework does itself with a message nobody took.
void handleMessage(FrameworkState& fw, const Message& m, bool taken) {
  // Close and Resize are acted on even when taken is set; taking a message only holds back the
  // Alt+Enter toggle.
  if (m.type == Message::Type::Close) {
    fw.quit = true;
    fw.exitCode = 0;
  } else if (m.type == Message::Type::Resize) {
    // Without force, an unchanged size causes no device-lost and device-reset round.
    resizeDevice(fw, m.x, m.y, false);
  } else if (!taken && fw.handleAltEnter && m.type == Message::Type::KeyDown &&
             m.virtualKey == VK_RETURN && m.alt && !m.repeat) {
    toggleFullscreen(fw);
  }
}

}  // namespace

void pumpEvents(FrameworkState& fw) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Message m;
    if (!translate(fw, e, &m)) continue;
    // The input callbacks run before msgProc, so marking a message as taken there does not keep it
    // from them.
    callInputCallbacks(fw, m);
    bool taken = false;
    if (fw.msgProc.fn) fw.msgProc.fn(m, &taken, fw.msgProc.user);
    handleMessage(fw, m, taken);
  }
  // This request is a flag and not an event, so no Close message is delivered for it. Clearing it
  // keeps it from ending a later loop too.
  if (closeRequested()) {
    clearCloseRequest();
    fw.quit = true;
    fw.exitCode = 0;
  }
}

// Messages go to onMessage instead of the registered input callbacks, while button states, pointer
// position and resizes are still tracked. fw.quit stays set after a close, so a main loop around
// the modal one ends as well.
bool pumpModalEvents(FrameworkState& fw, const std::function<bool(const Message&)>& onMessage) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Message m;
    if (!translate(fw, e, &m)) continue;
    const bool taken = onMessage && onMessage(m);
    handleMessage(fw, m, taken);
  }
  if (closeRequested()) {
    clearCloseRequest();
    fw.quit = true;
    fw.exitCode = 0;
  }
  return !fw.quit;
}

// With pointer (0, 0), pointerTo (100, 50) and 11 frames, last is 10, so frame 5 has a share of
// 0.5 and gives (50, 25). Later frames stay at the target, and a run of one frame starts there.
std::pair<int, int> scriptedPointerAt(const RunConfig& config, int64_t frame) {
  const std::pair<int, int> from = config.pointer.value_or(std::pair{0, 0});
  if (!config.pointerTo) return from;
  const int64_t last = config.frames.value_or(kPointerLineFrames) - 1;
  const double share =
      last > 0 ? static_cast<double>(std::min(frame, last)) / static_cast<double>(last) : 1.0;
  const auto along = [share](int a, int b) {
    return a + static_cast<int>(std::lround(static_cast<double>(b - a) * share));
  };
  return {along(from.first, config.pointerTo->first), along(from.second, config.pointerTo->second)};
}

// The scripted pointer position, as a mouse move at the start of the frame.
// A window keeps drawing frames while the pointer is on its way.
void deliverMouse(FrameworkState& fw) {
  const RunConfig& config = runConfig();
  if (!config.pointer) return;
  // fw.frames is the number of counted frames already done, so it is this frame's index from 0.
  // Waiting frames do not raise it and leave the pointer where it is.
  std::tie(fw.mouseX, fw.mouseY) = scriptedPointerAt(config, fw.frames);
  // With 60 frames this holds for frames 0 to 58; runFrame then requests the next frame, and frame
  // 59 draws the target.
  fw.pointerMoving = config.pointerTo && fw.frames < config.frames.value_or(kPointerLineFrames) - 1;
  if (!fw.mouse.fn) return;
  fw.mouse.fn(fw.buttons[0], fw.buttons[1], fw.buttons[2], fw.buttons[3], fw.buttons[4], 0,
              fw.mouseX, fw.mouseY, fw.mouse.user);
}

}  // namespace arbolux
