// Loading a directory into the scene: success, the tree the scene takes, the
// failed-load path, unreadable folders and refused entries, depth, and the
// colours of repeated loads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/beam_tree_scene.h"
#include "base/log.h"
#include "beamtree/beam_material.h"
#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "load/load_job.h"
#include "nodes/tree_sink.h"
#include "nodes/tree_sizes.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"
#include "tests/support/fixtures.h"
#include "tests/support/tree_builder.h"
#include "tests/support/unprivileged.h"
#include "tree/scanner.h"
#include "ui/dialog.h"

namespace {

using arbolux::RevivavoDcene;
using arbolux::TreeNode;
using fixtures::makeFile;
using fixtures::TempDir;

// Runs a load (as an unprivileged user) in a child without a display and
// reports: the result, a close request, the log, stderr, and the failure
// box's texts when it is shown.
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
    std::string box;
    if (withFailureHandling) {
      arbolux::Dialog panel;
      RevivavoDcene scene;
      scene.setControlPanel(&panel);
      scene.createControls();
      ok = scene.loadDirectory(path);
      if (scene.failureBox().visible()) box = " box=" + scene.failureBox().texts();
      if (scene.failureBox().visible() != scene.loadFailure().has_value()) box += " (not in step)";
    } else {
      arbolux::LoadJob job;
      job.start(path);
      ok = job.poll().result == arbolux::LoadResult::succeeded;
    }
    std::string text(4096, '\0');
    text.resize(std::max<ssize_t>(0, pread(err, text.data(), text.size(), 0)));
    return std::string(ok ? "ok" : "failed") + (arbolux::closeRequested() ? " closing" : "") +
           " log=" + log + " stderr=" + text + box;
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
  EXPECT_TRUE(root.isMeshReady());
  EXPECT_EQ(scene.orthoSize, 25.0f);
  scene.reset();
  EXPECT_EQ(scene.treeRoot, nullptr);
}

// The scene takes the job's tree as the scan made it: after its box and
// camera, every node in the order made, all with the one renderer that draws
// them on the scene's device, the root under the scene's root object. A
// load that replaces the tree lists that renderer again, once.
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
  // The box's renderer, then the one every node shares.
  ASSERT_EQ(scene.getRenderers().size(), 2u);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_EQ(objects[2 + i].get(), made[i]);
    EXPECT_EQ(made[i]->getScene(), &scene);
    ASSERT_TRUE(made[i]->hasRenderer());
    EXPECT_EQ(made[i]->getRenderer(), scene.getRenderers()[1]);
    EXPECT_EQ(made[i]->getRenderer()->getDevice(), rig.device());
  }
  scene.render(0.02f);
  EXPECT_FALSE(rig.device()->instanceDraws.empty()) << "the beams reach the device";

  ASSERT_TRUE(scene.loadDirectory(top));
  ASSERT_EQ(scene.getRenderers().size(), 2u);
  EXPECT_EQ(scene.treeRoot->getRenderer(), scene.getRenderers()[1]);
  rig.device()->instanceDraws.clear();
  scene.render(0.02f);
  EXPECT_FALSE(rig.device()->instanceDraws.empty()) << "the new tree's beams reach it too";
}

// A failed load is shown in the failure box with the path, the system's
// reason and fitting advice; nothing asks the window to close, and nothing
// goes to stderr. Unreadable folders below the chosen one fail nothing.
TEST(Load, FailuresAreShownInTheBoxAndTheProgramGoesOn) {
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
  auto failed = [](const std::string& path, const char* reason, const char* advice) {
    return "failed log=[LOADING FAILED] stderr= box=Vavivedi\nError while reading directory!\n" +
           path + "\n" + reason + "\n" + advice + "\n";
  };
  const std::string readWithError = "ok log=[An Error occured while reading this directory!] stderr=";
  struct Case {
    std::string path;
    std::string expected;
  } cases[] = {
      {top, readWithError},            // unreadable folder in the chosen one
      {tmp / "outer", readWithError},  // and deeper down
      {tmp / "missing", failed(tmp / "missing", "No such file or directory",
                               "The folder does not exist. Please choose one that does.")},
      {tmp / "plain", failed(tmp / "plain", "Not a directory",
                             "This is not a folder. Please choose a folder.")},
      {tmp / "locked", failed(tmp / "locked", "Permission denied",
                              "You may not read this folder. Please choose one you have "
                              "permission to read.")},
  };
  for (const Case& c : cases) EXPECT_EQ(loadInChild(c.path, true), c.expected) << c.path;
  // Without the failure handling: the result only.
  EXPECT_EQ(loadInChild(tmp / "locked", false), "failed log= stderr=");
  chmod((top + "/bad").c_str(), 0755);
  chmod((tmp / "outer/sub/bad").c_str(), 0755);
  chmod((tmp / "locked").c_str(), 0755);
}

// An unreadable folder keeps its place among its siblings, marked; the
// files in front, reversed, then the folders in listing order.
TEST(Load, UnreadableFolderKeepsItsPlace) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (int i = 0; i < 10; ++i) {
    makeFile(top + "/f" + std::to_string(i), 1);
    fixtures::makeDir(top + "/d" + std::to_string(i));
  }
  // The unreadable one: the folder listed first, so that most entries come after it.
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(top))
    listed.push_back(entry.path().filename().string());
  std::string bad;
  for (auto it = listed.rbegin(); it != listed.rend(); ++it)
    if ((*it)[0] == 'd') bad = *it;
  chmod((top + "/" + bad).c_str(), 0);
  std::vector<std::string> files, folders;
  for (const std::string& name : listed) (name[0] == 'f' ? files : folders).push_back(name);
  std::reverse(files.begin(), files.end());
  std::string expected = "ok ";
  for (const auto& list : {files, folders})
    for (const std::string& name : list) expected += name + (name == bad ? "(unreadable) " : " ");
  std::string order = fixtures::runUnprivileged([&] {
    RevivavoDcene scene;
    std::string names = scene.loadDirectory(top) ? "ok " : "failed ";
    for (size_t i = 0; i < scene.treeRoot->getChildren().size(); ++i) {
      const TreeNode& child = *arbolux::childNode(*scene.treeRoot, i);
      names += child.name.str() + (child.unreadable ? "(unreadable) " : " ");
    }
    return names;
  });
  chmod((top + "/" + bad).c_str(), 0755);
  EXPECT_EQ(order, expected);
}

// Memory running out for a node ends the listing it is in, as a read error
// does: what was made of that folder stays, in the usual order, the folder is
// marked, and the folder above goes on.
TEST(Load, RefusedNodeEndsItsListing) {
  TempDir tmp;
  std::string top = tmp / "top";
  fixtures::makeDir(top);
  for (const char* name : {"a", "b", "c"}) makeFile(top + "/" + name, 1024);
  fixtures::makeDir(top + "/sub");
  for (int i = 0; i < 8; ++i) makeFile(top + "/sub/f" + std::to_string(i), 1024);
  const std::vector<std::string> inSub = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(top + "/sub"))
      names.push_back(entry.path().filename().string());
    return names;
  }();
  TreeNode holder;
  std::vector<std::shared_ptr<TreeNode>> made;
  TreeNode* root = nullptr;
  arbolux::TreeNodeSink sink(
      [&](arbolux::SceneObject* parent, bool isFile, std::string_view name) -> TreeNode* {
        if (parent != &holder && static_cast<TreeNode*>(parent)->name == "sub" &&
            parent->getChildren().size() == 5)
          throw std::bad_alloc();
        made.push_back(std::make_shared<TreeNode>());
        made.back()->isFile = isFile;
        made.back()->name = name;
        parent->addChild(made.back());
        return made.back().get();
      },
      &holder, &root);
  ASSERT_TRUE(arbolux::scanDirectory(top, sink));
  ASSERT_NE(root, nullptr);
  const TreeNode* sub = fixtures::findNode(*root, "sub");
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->unreadable);
  EXPECT_FALSE(root->unreadable);
  EXPECT_EQ(root->getChildren().size(), 4u);
  std::string names;
  for (size_t i = 0; i < sub->getChildren().size(); ++i)
    names += arbolux::childNode(*sub, i)->name.str() + " ";
  EXPECT_EQ(names, inSub[4] + " " + inSub[3] + " " + inSub[2] + " " + inSub[1] + " " + inSub[0] + " ");
  EXPECT_EQ(sub->fileCount, 5);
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
  while (!node->getChildren().empty()) {
    node = arbolux::childNode(*node, 0);
    ++depth;
    EXPECT_EQ(node->size, 3);
    ASSERT_TRUE(std::isfinite(node->beamRect.minX + node->beamRect.maxY + node->getPosition().x));
  }
  EXPECT_EQ(depth, 10000);
  EXPECT_TRUE(node->isFile);
  EXPECT_TRUE(node->isMeshReady());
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
    for (size_t i = 0; i < scene.treeRoot->getChildren().size(); ++i)
      list.push_back(arbolux::beamMaterialOf(*arbolux::childNode(*scene.treeRoot, i)).diffuse);
  }
  ASSERT_EQ(colours[0].size(), 4u);
  EXPECT_NE(colours[0], colours[1]);
}

}  // namespace
