// Loading a directory into the scene: success, the tree the scene takes, the
// failed-load path, depth, and the colours of repeated loads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>

#include "app/beam_tree_scene.h"
#include "base/log.h"
#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "load/load_job.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"
#include "tree/tree_sizes.h"

namespace {

using arbolux::RevivavoDcene;
using arbolux::TreeNode;
using fixtures::makeFile;
using fixtures::TempDir;

const char* const kFailedText =
    "Error while reading directory!\n\nPlease choose a smaller directory / a directory without "
    "locked files!\n";

// Runs a load in a child without a display (so the message box goes to
// stderr) and reports: the result, the close request, the log, stderr.
std::string loadInChild(const std::string& path, bool withFailureHandling) {
  return fixtures::runUnprivileged([&] {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    int err = memfd_create("stderr", 0);
    dup2(err, 2);
    std::string log;
    arbolux::setLogSink([&](const std::string& m) { log += "[" + m + "]"; });
    arbolux::clearCloseRequest();
    bool ok;
    if (withFailureHandling) {
      RevivavoDcene scene;
      ok = scene.loadDirectory(path);
    } else {
      arbolux::LoadJob job;
      job.start(path);
      ok = job.poll().result == arbolux::LoadResult::succeeded;
    }
    std::string text(4096, '\0');
    text.resize(std::max<ssize_t>(0, pread(err, text.data(), text.size(), 0)));
    return std::string(ok ? "ok" : "failed") + (arbolux::closeRequested() ? " closing" : "") +
           " log=" + log + " stderr=" + text;
  });
}

// top/a (4 kB) and top/sub/b (8 kB) in tmp; returns top.
std::string smallTree(const TempDir& tmp) {
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  makeFile(top + "/a", 4096);
  fixtures::makeDir(top + "/sub");
  makeFile(top + "/sub/b", 8192);
  return top;
}

TEST(Load, SuccessCompletesTheTree) {
  TempDir tmp;
  const std::string top = smallTree(tmp);
  std::vector<std::string> log;
  arbolux::setLogSink([&](const std::string& m) { log.push_back(m); });
  RevivavoDcene scene;
  scene.orthoSize = 3.0f;
  EXPECT_TRUE(scene.loadDirectory(top));
  arbolux::setLogSink({});
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(arbolux::closeRequested());
  ASSERT_NE(scene.treeRoot, nullptr);
  TreeNode& root = *scene.treeRoot;
  EXPECT_EQ(root.name, "top");
  EXPECT_EQ(root.size, 12);
  EXPECT_EQ(root.slotRect.minX, -10.0f);
  EXPECT_EQ(root.slotRect.maxY, 5.0f);
  EXPECT_TRUE(root.meshReady);
  EXPECT_EQ(scene.orthoSize, 25.0f);
  scene.reset();
  EXPECT_EQ(scene.treeRoot, nullptr);
}

// The scene takes the job's tree as the scan made it: after its box and
// camera, every node in the order made, each with a renderer that draws on
// the scene's device, the root under the scene's root object.
TEST(Load, TheSceneTakesTheTreeInOrderWithRenderersOnItsDevice) {
  TempDir tmp;
  const std::string top = smallTree(tmp);
  arbolux::LoadJob job;
  job.start(top);
  arbolux::LoadedTree tree = job.takeTree();
  std::vector<arbolux::SceneObject*> made;
  for (const auto& node : tree.nodes) made.push_back(node.get());
  ASSERT_EQ(made.size(), 4u);

  arbolux::test::SceneRig rig(800, 600, true);
  RevivavoDcene& scene = rig.scene;
  scene.orthoSize = 3.0f;
  scene.takeTree(std::move(tree));
  EXPECT_EQ(scene.orthoSize, 25.0f);
  EXPECT_EQ(scene.treeRoot, made[0]);
  EXPECT_EQ(made[0]->getParent(), &scene.getRootObject());
  const auto& objects = scene.getAllObjects();
  ASSERT_EQ(objects.size(), 2u + made.size());
  EXPECT_EQ(objects[0].get(), scene.getBoxObject());
  EXPECT_EQ(objects[1].get(), scene.getCamera());
  ASSERT_EQ(scene.getRenderers().size(), 1u + made.size());  // the box's first
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(objects[2 + i].get(), made[i]);
    EXPECT_EQ(made[i]->getScene(), &scene);
    ASSERT_TRUE(made[i]->hasRenderer());
    EXPECT_EQ(made[i]->getRenderer(), scene.getRenderers()[1 + i]);
    EXPECT_EQ(made[i]->getRenderer()->getDevice(), rig.device());
  }
  scene.render(0.02f);
  EXPECT_FALSE(rig.device()->draws.empty()) << "the beams reach the device";
}

TEST(Load, FailuresShowTheMessageAndAskToClose) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  makeFile(top + "/a", 1);
  fixtures::makeDir(top + "/bad");
  fixtures::makeDir(tmp / "outer");
  fixtures::makeDir(tmp / "outer/sub");
  fixtures::makeDir(tmp / "outer/sub/bad");
  fixtures::makeDir(tmp / "locked");
  chmod((top + "/bad").c_str(), 0);
  chmod((tmp / "outer/sub/bad").c_str(), 0);
  chmod((tmp / "locked").c_str(), 0);
  makeFile(tmp / "plain", 1);
  const std::string failed = std::string("failed closing log=[") + "An Error occured while reading this directory!" +
                             "][LOADING FAILED] stderr=Vavivedi: " + kFailedText + "\n";
  const std::string failedQuietly =
      std::string("failed closing log=[LOADING FAILED] stderr=Vavivedi: ") + kFailedText + "\n";
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {top, failed},                                  // unreadable folder in the chosen one
      {tmp / "outer", "ok log=[An Error occured while reading this directory!] stderr="},
      {tmp / "missing", failedQuietly},               // nothing to read
      {tmp / "plain", failedQuietly},                 // not a folder
      {tmp / "locked", failedQuietly},                // its own listing cannot be opened
  };
  for (const Case& c : cases) EXPECT_EQ(loadInChild(c.path, true), c.expected) << c.path;
  // Without the failure handling: the result only.
  EXPECT_EQ(loadInChild(top, false), "failed log=[An Error occured while reading this directory!] stderr=");
  chmod((top + "/bad").c_str(), 0755);
  chmod((tmp / "outer/sub/bad").c_str(), 0755);
  chmod((tmp / "locked").c_str(), 0755);
}

TEST(Load, TenThousandNestedFolders) {
  TempDir tmp;
  fixtures::makeChain(tmp.path(), 10000, "d", 3 * 1024);
  RevivavoDcene scene;
  ASSERT_TRUE(scene.loadDirectory(tmp / "d"));
  EXPECT_EQ(scene.getAllObjects().size(), 10001u);
  EXPECT_EQ(arbolux::findSizeViolation(*scene.treeRoot), "");
  const TreeNode* node = scene.treeRoot;
  int depth = 0;
  while (!node->children.empty()) {
    node = arbolux::childNode(*node, 0);
    ++depth;
    EXPECT_EQ(node->size, 3);
    ASSERT_TRUE(std::isfinite(node->beamRect.minX + node->beamRect.maxY + node->position.x));
  }
  EXPECT_EQ(depth, 10000);
  EXPECT_TRUE(node->isFile);
  EXPECT_TRUE(node->meshReady);
  EXPECT_EQ(node->getParent()->getRotation().x, (depth - 1) % 2 ? -1.57075f : 1.57075f);
  scene.reset();
  EXPECT_TRUE(scene.getAllObjects().empty());
}

// The sequence goes on: a second load in the same process gets other colours.
TEST(Load, SecondLoadGetsOtherColours) {
  TempDir tmp;
  for (int i = 0; i < 4; ++i) makeFile(tmp / ("f" + std::to_string(i)), 2048);
  std::vector<arbolux::ColorValue> colours[2];
  for (auto& list : colours) {
    RevivavoDcene scene;
    ASSERT_TRUE(scene.loadDirectory(tmp.path()));
    for (size_t i = 0; i < scene.treeRoot->children.size(); ++i)
      list.push_back(arbolux::childNode(*scene.treeRoot, i)->beamMaterial.diffuse);
  }
  ASSERT_EQ(colours[0].size(), 4u);
  EXPECT_NE(colours[0], colours[1]);
}

}  // namespace
