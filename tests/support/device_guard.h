#pragma once
// The current device of a test: set by a guard, and none again once the guard
// goes, so no test leaves its device behind for the next.
#include "render/device.h"
#include "render/null_device.h"

namespace arbolux::test {

class DeviceGuard {
 public:
  explicit DeviceGuard(Device* device = nullptr) { setCurrentDevice(device); }
  ~DeviceGuard() { setCurrentDevice(nullptr); }
  DeviceGuard(const DeviceGuard&) = delete;
  DeviceGuard& operator=(const DeviceGuard&) = delete;
  // For devices made after the guard (in a fixture's SetUp); null: none.
  void set(Device* device) { setCurrentDevice(device); }
};

// A NullDevice that is the current device while it lives.
struct CurrentNullDevice {
  explicit CurrentNullDevice(int width = 1024, int height = 768) : device(width, height) {}
  NullDevice device;
  DeviceGuard guard{&device};
};

}  // namespace arbolux::test
