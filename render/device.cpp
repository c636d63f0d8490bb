/*
 * Keeps one process-wide device pointer without owning it, null until set.
 */
#include "render/device.h"

namespace arbolux {

namespace {
Device* gCurrentDevice = nullptr;
}

Device* currentDevice() { return gCurrentDevice; }
void setCurrentDevice(Device* device) { gCurrentDevice = device; }

}  // namespace arbolux
