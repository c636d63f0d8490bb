#pragma once
// A rectangle of the layout plane: a slot or a beam's footprint.
namespace arbolux {

struct LayoutRect {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
};

}  // namespace arbolux
