#pragma once
// What a scene needs of the application that owns it: its size, its log and
// the device it was handed (the scene takes it at init).
#include <string>

namespace arbolux {

class Device;

class SceneHost {
 public:
  virtual ~SceneHost() = default;
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual void log(std::string message) = 0;
  // Null while there is none.
  virtual Device* getDevice() const = 0;
};

}  // namespace arbolux
