#pragma once
// What a scene needs of the application that owns it: its size and its log.
#include <string>

namespace arbolux {

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual void log(std::string message) = 0;
};

}  // namespace arbolux
