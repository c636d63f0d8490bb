#pragma once
// Prefetching for the walks: objects of a large tree lie hundreds of bytes
// apart, and a walk otherwise waits on memory for each one it visits. While a
// walk visits one child it asks for a child a few entries further on.
#include <cstddef>
#include <cstdint>

#include "engine/scene_object.h"
#include "engine/walk_stack.h"

namespace arbolux {

constexpr uint32_t kPrefetchDistance = 6;

// The first bytes of the object (to the end of the fields a walk reads).
inline void prefetchObject(const SceneObject* object, size_t bytes) {
  const char* start = reinterpret_cast<const char*>(object);
  for (size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(start + offset);
  __builtin_prefetch(start + bytes - 1);
}

inline void prefetchChild(const SceneObject* parent, uint32_t index, size_t bytes) {
  const auto& children = parent->children;
  if (index + kPrefetchDistance < children.size())
    prefetchObject(children[index + kPrefetchDistance].get(), bytes);
}

// About how far into an object each walk reads (see the field order of
// SceneObject): flags and links, the transform with the boxes, everything.
constexpr size_t kFlagsAndLinksBytes = 88;
constexpr size_t kTransformBytes = 248;
constexpr size_t kBoundsBytes = sizeof(SceneObject);

// The next child of frame's object, or null once all are visited; asks for
// the first bytes of a later child meanwhile.
inline SceneObject* nextChild(WalkFrame& frame, size_t prefetchBytes) {
  const auto& children = frame.object->children;
  if (frame.next >= children.size()) return nullptr;
  prefetchChild(frame.object, frame.next, prefetchBytes);
  return children[frame.next++].get();
}

}  // namespace arbolux
