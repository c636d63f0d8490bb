// The level of detail of retained beams: the shape a projected radius asks
// for, and the choice of shapes under a budget, largest beams first.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/draw_budget.h"

namespace arbolux {
namespace {

TEST(DrawBudget, TheRadiusChoosesTheShapeAtTheCutOffs) {
  const struct {
    double radius;
    BeamShape shape;
  } cases[] = {
      {100.0, BeamShape::full},         {kSlices8Below, BeamShape::full},
      {6.56, BeamShape::slices8},       {kSlices6Below, BeamShape::slices8},
      {3.72, BeamShape::slices6},       {kSlices3Below, BeamShape::slices6},
      {0.99, BeamShape::slices3},       {kPointRadiusBelow, BeamShape::slices3},
      {0.49, BeamShape::point},         {0.0, BeamShape::point},
      {std::nan(""), BeamShape::point}, {INFINITY, BeamShape::full},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeForRadius(c.radius), c.shape) << c.radius;
  // The cut-offs keep an n-gon's outline within half a pixel of the circle.
  for (const auto& [below, slices] : {std::pair{kSlices8Below, 8}, {kSlices6Below, 6},
                                      {kSlices3Below, 3}})
    EXPECT_LE(below * (1 - std::cos(3.14159265358979 / slices)), 0.5 + 1e-3) << slices;
}

TEST(DrawBudget, TheLargestBeamsGetTheirShapeFirstAndTheRestWhatIsLeft) {
  // Ten big beams among many small ones; units for four full beams and a bit.
  std::vector<float> radii;
  for (int i = 0; i < 1000; ++i) radii.push_back(i % 100 == 50 ? 40.0f + i / 100 : 0.8f);
  std::vector<BeamShape> shapes(radii.size());
  const double units = 4 * shapeUnits(BeamShape::full) + 2 * shapeUnits(BeamShape::slices3);
  const double spent = chooseShapes(radii, {}, units, shapes);
  EXPECT_LE(spent, units);
  int full = 0, points = 0;
  for (size_t i = 0; i < radii.size(); ++i) {
    full += shapes[i] == BeamShape::full;
    points += shapes[i] == BeamShape::point;
    if (shapes[i] == BeamShape::full) {
      EXPECT_GE(radii[i], 46.0f) << "the largest four: " << i;
    }
  }
  EXPECT_EQ(full, 4);
  // What they left pays for the fifth largest only as a hexagonal prism
  // (not as an octagonal one); the rest are points.
  EXPECT_EQ(shapes[550], BeamShape::slices6);
  EXPECT_EQ(points, 1000 - 5);
  // Without units everything is a point; with plenty, each gets its own shape.
  EXPECT_EQ(chooseShapes(radii, {}, 0, shapes), 0.0);
  for (BeamShape shape : shapes) EXPECT_EQ(shape, BeamShape::point);
  chooseShapes(radii, {}, 1e9, shapes);
  for (size_t i = 0; i < radii.size(); ++i) EXPECT_EQ(shapes[i], shapeForRadius(radii[i])) << i;
}

TEST(DrawBudget, FragmentsCountAgainstTheUnits) {
  const std::vector<float> radii = {50.0f, 40.0f};
  const std::vector<float> fragments = {1e7f, 0.0f};
  std::vector<BeamShape> shapes(2);
  chooseShapes(radii, fragments, 2 * shapeUnits(BeamShape::full), shapes);
  EXPECT_EQ(shapes[0], BeamShape::point) << "its fill alone is past the units";
  EXPECT_EQ(shapes[1], BeamShape::full);
}

}  // namespace
}  // namespace arbolux
