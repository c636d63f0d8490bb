/*
 * Grows random trees of beams, drawing every choice from the caller's generator. buildRandomTree
 * fills an empty rig breadth first and then sizes, lays out and builds it; addAwkwardNodes hangs
 * degenerate, duplicate and foreign nodes on the result, so it has to run second.
 * BeamTreeRig::place brings the world matrices and the flat node list up to date, and both are
 * stale again once nodes are added.
 */
#include "tests/beamtree/random_beam_tree.h"

#include <cmath>
#include <deque>
#include <limits>

#include "beamtree/beam_geometry.h"
#include "beamtree/layout.h"
#include "nodes/tree_sizes.h"

namespace arbolux::test {
namespace {

// From 0 to n - 1, both included, so n must be at least 1.
int below(std::mt19937& random, int n) {
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}
float uniform(std::mt19937& random, float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(random);
}

// A quarter are empty, a quarter 1 to 10, and half are the exponential of an even draw, which
// spreads them over the magnitudes from 1 to about 160,000 instead of crowding them at the top.
int64_t fileKilobytes(std::mt19937& random) {
  switch (below(random, 4)) {
    case 0:
      return 0;  // under a kilobyte: a segment of no length
    case 1:
      return 1 + below(random, 10);
    default:
      return static_cast<int64_t>(std::exp(uniform(random, 0.0f, 12.0f)));
  }
}

std::shared_ptr<TreeNode> newNode(bool isFile) {
  auto node = std::make_shared<TreeNode>();
  node->isFile = isFile;
  return node;
}

// A hand-made beam whose local box is its cylinder's.
std::shared_ptr<TreeNode> handMade(SceneObject& parent, Vector4 position, Vector4 rotation,
                                   float radius, float length) {
  auto node = newNode(true);
  node->setPosition(position);
  node->setRotation(rotation);
  node->beamRadius = radius;
  node->beamLength = length;
  node->setMeshReady(true);
  const float r = std::fabs(radius), h = std::fabs(length) * 0.5f;
  // Built from absolute sizes, so negative ones still give an ordered box; an undefined length
  // makes its z bounds undefined too.
  node->setLocalBox(Vector4(-r, -r, -h), Vector4(r, r, h));
  parent.addChild(node);
  return node;
}

// Slightly more than half a turn either way, so each angle covers the full circle.
Vector4 randomTurn(std::mt19937& random) {
  return {uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f), uniform(random, -3.2f, 3.2f)};
}

}  // namespace

// Lists the nodes in pre-order with a stack of its own, so depth costs no recursion. The pointers
// do not own their nodes.
void BeamTreeRig::place() {
  const Matrix4 identity;
  holder.updateWorldMatricesAndBounds(&identity);
  nodes.clear();
  std::vector<TreeNode*> stack{root.get()};
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    nodes.push_back(node);
    // Pushed last to first, so the first child is popped next. A child that is no TreeNode is left
    // out with all below it.
    for (auto it = node->getChildren().rbegin(); it != node->getChildren().rend(); ++it)
      if (auto* child = dynamic_cast<TreeNode*>(it->get())) stack.push_back(child);
  }
}

void buildRandomTree(BeamTreeRig& rig, std::mt19937& random, int entries) {
  rig.root = newNode(false);
  rig.holder.addChild(rig.root);
  struct Pending {
    TreeNode* folder;
    int depth;
  };
  std::deque<Pending> queue{{rig.root.get(), 0}};
  // The root counts as an entry. Both inner loops check the limit too, so the tree may end in the
  // middle of a folder.
  int made = 1;
  while (!queue.empty() && made < entries) {
    const Pending pending = queue.front();
    queue.pop_front();
    TreeNode& folder = *pending.folder;
    // One folder in five has no files; of the others, one in six draws 0 to 39 and the rest 0 to
    // 8.
    const int files = below(random, 5) == 0 ? 0 : below(random, below(random, 6) == 0 ? 40 : 9);
    for (int i = 0; i < files && made < entries; ++i, ++made) {
      auto file = newNode(true);
      file->size = file->leafSize = fileKilobytes(random);
      folder.addChildFront(file);  // the scanner's order: files first, reversed
      ++folder.fileCount;
    }
    // The top two levels get 2 to 4 folders each, so the queue does not run dry at once; deeper, a
    // third get none and the others 1 to 3.
    const int folders = pending.depth < 2       ? 2 + below(random, 3)
                        : below(random, 3) == 0 ? 0
                                                : 1 + below(random, 3);
    for (int i = 0; i < folders && made < entries; ++i, ++made) {
      auto child = newNode(false);
      folder.addChild(child);
      queue.push_back({child.get(), pending.depth + 1});
    }
  }
  // Only files have been given a size so far; the folders' sums come before the layout, and the
  // beams are built last.
  sumSizes(*rig.root);
  layoutSlots(*rig.root, LayoutRect{-10.0f, 10.0f, -5.0f, 5.0f}, true);
  buildBeamTree(*rig.root, true);
}

// Needs a built tree. The caller must place the rig again afterwards, as the nodes added here are
// not in its list.
void addAwkwardNodes(BeamTreeRig& rig, std::mt19937& random) {
  rig.place();
  // A copy from before the additions: parents are drawn from the built nodes alone, so no awkward
  // node gets a child by chance.
  const std::vector<TreeNode*> built = rig.nodes;
  auto anyNode = [&]() -> TreeNode& {
    return *built[below(random, static_cast<int>(built.size()))];
  };
  auto near = [&](float spread) {
    return Vector4(uniform(random, -spread, spread), uniform(random, -spread, spread),
                   uniform(random, -spread, spread));
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();

  handMade(anyNode(), near(2), {}, 0.0f, 3.0f);                    // no radius
  handMade(anyNode(), near(2), {}, 0.5f, 0.0f);                    // no length
  handMade(anyNode(), near(2), randomTurn(random), -0.3f, -2.0f);  // negative sizes
  handMade(anyNode(), near(2), {}, 1e-6f, 1.0f);                   // thinner than the rounding
  handMade(anyNode(), near(2), {}, 0.4f, nan);                     // no defined length: end-on only
  // Sides of 1200 make a diagonal of about 2078.
  auto huge = handMade(anyNode(), near(2), {}, 0.5f, 2.0f);
  huge->setLocalBox(Vector4(-600, -600, -600), Vector4(600, 600, 600));  // a diagonal over 1000
  handMade(*huge, near(2), {}, 0.5f, 2.0f);  // searched all the same
  auto undefined = handMade(anyNode(), near(2), {}, 0.5f, 2.0f);
  undefined->setLocalBox(Vector4(nan, 0, 0), undefined->getLocalBoxMax());
  handMade(*undefined, near(2), {}, 0.5f, 2.0f);
  for (int i = 0; i < 4; ++i) handMade(anyNode(), near(3), randomTurn(random), 0.3f, 2.5f);

  // Twins: the same parent, place and cylinder, so the same distance; one
  // before and one after the original in the list.
  for (int i = 0; i < 6; ++i) {
    TreeNode& original = anyNode();
    // A node whose parent is no TreeNode is passed over without another draw, so there can be
    // fewer than six twins.
    auto* parent = dynamic_cast<TreeNode*>(original.getParent());
    if (!parent) continue;
    auto twin = newNode(true);
    twin->setPosition(original.getPosition());
    twin->setRotation(original.getRotation());
    twin->beamRadius = original.beamRadius;
    twin->beamLength = original.beamLength;
    twin->setLocalBox(original.getLocalBoxMin(), original.getLocalBoxMax());
    // Odd turns append the twin, even turns put it in front.
    if (i % 2)
      parent->addChild(twin);
    else
      parent->addChildFront(twin);
  }

  // A child listed twice, and a non-tree object whose beams are never searched.
  TreeNode& twice = anyNode();
  // The same node, not a copy, so place lists it and all below it once more. Nothing is added when
  // the node drawn has no children.
  if (!twice.getChildren().empty()) twice.addChild(twice.getChildren().front());
  auto foreign = std::make_shared<SceneObject>();
  anyNode().addChild(foreign);
  handMade(*foreign, near(1), {}, 1.0f, 4.0f);

  // A long list of short beams along one axis, like the files of a folder;
  // now and then longer than runs of runs.
  auto folder = handMade(anyNode(), near(2), randomTurn(random), 0.0f, 0.0f);
  // The centres start at -7 and step by 0.2: 20 beams end at -3.2, 70 at 6.8. At a length of 0.15
  // neighbours stay 0.05 apart. Their folder has neither radius nor length.
  const int files = below(random, 3) == 0 ? 70 : 20;
  for (int i = 0; i < files; ++i) handMade(*folder, {0, 0, -7.0f + 0.2f * i}, {}, 0.2f, 0.15f);
}

}  // namespace arbolux::test
