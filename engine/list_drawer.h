#pragma once
// A drawer of a scene's whole render list from data of its own (retained on
// the device), instead of entry by entry through the renderers. The scene
// hands it the list when the list is regular and as made; the drawer may
// decline, and the scene then draws the entries itself.
#include <cstdint>

namespace arbolux {

class Scene;
class Device;

// How a drawing of the list is to be made.
struct DrawPass {
  enum class Mode : uint8_t {
    moving,    // the view moves: as much as a frame's budget allows
    refining,  // the view rests: the next share of the full picture
    full,      // everything in full, in the list's order
  };
  Mode mode = Mode::full;
  // refining: the first share (the target was just cleared).
  bool restart = false;
  // Set by the drawer: the picture drawn (all the shares since the restart,
  // for refining) equals the full one.
  bool complete = true;
};

class ListDrawer {
 public:
  virtual ~ListDrawer() = default;
  // Draws the scene's render list with the scene's device; false when it
  // cannot (nothing drawn).
  virtual bool drawList(const Scene& scene, DrawPass& pass) = 0;
  // The device the drawer may hold data of is going away or changing.
  virtual void forgetDevice() = 0;
};

}  // namespace arbolux
