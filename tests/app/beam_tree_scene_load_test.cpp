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
#include "beamtree/beam_tree_object.h"
#include "engine/box_object.h"
#include "engine/camera.h"
#include "engine/renderer.h"
#include "load/load_job.h"
#include "platform/window/shell.h"
#include "tests/app/scene_rig.h"
#include "tests/support/file_tree_sums.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged.h"
#include "tree/file_tree_builder.h"
#include "tree/scanner.h"
#include "ui/dialog.h"

namespace {

using arbolux::FileTree;
using arbolux::RevivavoDcene;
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
  ASSERT_TRUE(scene.hasTree());
  const FileTree& files = scene.files();
  EXPECT_EQ(files.name(0), "top");
  EXPECT_EQ(files.kilobytes(0), 12);
  EXPECT_EQ(files.slotRect(0).minX, -10.0f);
  EXPECT_EQ(files.slotRect(0).maxY, 5.0f);
  EXPECT_NE(scene.shownBeams()->beamOf(0), arbolux::ShownBeams::kNoBeam) << "the root is drawn";
  EXPECT_EQ(scene.orthoSize, 25.0f);
  scene.reset();
  EXPECT_FALSE(scene.hasTree());
}

// The scene takes the job's tree whole, with the beams the job made: one
// object draws them all, after the box and the camera, under the scene's
// root object, with the one renderer that draws them on the scene's device.
// A load that replaces the tree keeps that object and its renderer.
TEST(Load, TheSceneTakesTheTreeWholeAsOneObjectOnItsDevice) {
  TempDir tmp;
  const std::string top = smallTree(tmp);
  arbolux::LoadJob job;
  job.start(top);
  arbolux::LoadedTree tree = job.takeTree();
  ASSERT_EQ(tree.files.size(), 4u);
  const size_t beams = tree.beams.list.size();
  ASSERT_GT(beams, 0u);

  arbolux::test::SceneRig rig(800, 600, true);
  RevivavoDcene& scene = rig.scene;
  scene.orthoSize = 3.0f;
  scene.takeTree(std::move(tree));
  EXPECT_EQ(scene.orthoSize, 25.0f);
  ASSERT_TRUE(scene.hasTree());
  EXPECT_EQ(scene.files().size(), 4u);
  EXPECT_EQ(scene.files().name(0), "top");
  EXPECT_EQ(scene.shownBeams()->list.size(), beams) << "the beams the job made";
  const auto& objects = scene.getAllObjects();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[0].get(), scene.getBoxObject());
  EXPECT_EQ(objects[1].get(), scene.getCamera());
  auto* beamTree = dynamic_cast<arbolux::BeamTreeObject*>(objects[2].get());
  ASSERT_NE(beamTree, nullptr);
  EXPECT_EQ(beamTree->beams(), scene.shownBeams());
  EXPECT_EQ(beamTree->getParent(), &scene.getRootObject());
  EXPECT_EQ(beamTree->getScene(), &scene);
  // The box's renderer, then the beam tree's.
  ASSERT_EQ(scene.getRenderers().size(), 2u);
  ASSERT_TRUE(beamTree->hasRenderer());
  EXPECT_EQ(beamTree->getRenderer(), scene.getRenderers()[1]);
  EXPECT_EQ(beamTree->getRenderer()->getDevice(), rig.device());
  scene.render(0.02f);
  EXPECT_FALSE(rig.device()->instanceDraws.empty()) << "the beams reach the device";

  ASSERT_TRUE(scene.loadDirectory(top));
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2].get(), beamTree);
  EXPECT_EQ(beamTree->beams(), scene.shownBeams());
  ASSERT_EQ(scene.getRenderers().size(), 2u);
  EXPECT_EQ(beamTree->getRenderer(), scene.getRenderers()[1]);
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
    const FileTree& files = scene.files();
    for (FileTree::Index c = 1; c < files.size() && c < files.end(0); c = files.end(c))
      names += std::string(files.name(c)) + (files.unreadable(c) ? "(unreadable) " : " ");
    return names;
  });
  chmod((top + "/" + bad).c_str(), 0755);
  EXPECT_EQ(order, expected);
}

// Passes a scan on to a file tree's builder, refusing (as memory running
// out would) every entry of the folder "sub" after its fifth.
class RefusingSink final : public arbolux::ScanSink {
 public:
  Folder folderEntered(Folder parent, std::string_view name,
                       const arbolux::EntryStat& stat) override {
    refuse(parent);
    Folder folder = builder.folderEntered(parent, name, stat);
    if (name == "sub") sub_ = folder;
    return folder;
  }
  void file(Folder parent, std::string_view name, const arbolux::EntryStat& stat) override {
    refuse(parent);
    builder.file(parent, name, stat);
  }
  void folderLeft(Folder folder) override { builder.folderLeft(folder); }
  void error(Folder folder, arbolux::ScanError what, std::string_view name) override {
    builder.error(folder, what, name);
  }
  void folderNotEntered(Folder parent, std::string_view name) override {
    builder.folderNotEntered(parent, name);
  }
  void otherFileSystem(Folder parent, std::string_view name,
                       const arbolux::EntryStat& stat) override {
    builder.otherFileSystem(parent, name, stat);
  }

  arbolux::FileTreeBuilder builder;

 private:
  void refuse(Folder parent) {
    if (parent != nullptr && parent == sub_ && inSub_++ == 5) throw std::bad_alloc();
  }
  Folder sub_ = nullptr;
  int inSub_ = 0;
};

// Memory running out for an entry ends the listing it is in, as a read
// error does: what was made of that folder stays, in the usual order, the
// folder is marked, and the folder above goes on.
TEST(Load, RefusedEntryEndsItsListing) {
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
  RefusingSink sink;
  ASSERT_TRUE(arbolux::scanDirectory(top, sink));
  const FileTree files = sink.builder.finish();
  ASSERT_FALSE(files.empty());
  const FileTree::Index sub = fixtures::findEntry(files, "sub");
  ASSERT_NE(sub, FileTree::kNone);
  EXPECT_TRUE(files.unreadable(sub));
  EXPECT_FALSE(files.unreadable(0));
  int children = 0;
  for (FileTree::Index c = 1; c < files.end(0); c = files.end(c)) ++children;
  EXPECT_EQ(children, 4);
  std::string names;
  for (FileTree::Index i = sub + 1; i < files.end(sub); ++i)
    names += std::string(files.name(i)) + " ";
  EXPECT_EQ(names,
            inSub[4] + " " + inSub[3] + " " + inSub[2] + " " + inSub[1] + " " + inSub[0] + " ");
  EXPECT_EQ(files.fileCount(sub), 5u);
}

// Every folder of the chain is drawn (the innermost's kilobytes all lie in
// its file, which is drawn in its place), each turned the other way from
// its parent.
TEST(Load, TenThousandNestedFolders) {
  TempDir tmp;
  fixtures::makeChain(tmp.path(), 10000, "d", 3 * 1024);
  RevivavoDcene scene;
  ASSERT_TRUE(scene.loadDirectory(tmp / "d"));
  const FileTree& files = scene.files();
  ASSERT_EQ(files.size(), 10001u);
  EXPECT_EQ(fixtures::findSumViolation(files), "");
  const arbolux::ShownBeams& beams = *scene.shownBeams();
  FileTree::Index i = 0;
  for (; i + 1 < files.size(); ++i) {
    ASSERT_FALSE(files.isFile(i)) << i;
    ASSERT_EQ(files.parent(i + 1), i);
    ASSERT_EQ(files.kilobytes(i), 3) << i;
    ASSERT_EQ(files.turned(i), i % 2 == 1) << i;
    ASSERT_TRUE(std::isfinite(files.beamRect(i).minX + files.beamRect(i).maxY +
                              files.beamShift(i) + files.beamRadius(i) + files.beamLength(i)))
        << i;
    ASSERT_EQ(beams.beamOf(i) != arbolux::ShownBeams::kNoBeam, i + 2 < files.size()) << i;
  }
  EXPECT_EQ(i, 10000u);
  EXPECT_TRUE(files.isFile(i));
  EXPECT_EQ(files.kilobytes(i), 3);
  EXPECT_NE(beams.beamOf(i), arbolux::ShownBeams::kNoBeam);
  scene.reset();
  EXPECT_FALSE(scene.hasTree());
}

// The sequence goes on: a second load in the same process gets other colours.
TEST(Load, SecondLoadGetsOtherColours) {
  TempDir tmp;
  for (int i = 0; i < 4; ++i) makeFile(tmp / ("f" + std::to_string(i)), 2048);
  std::vector<arbolux::ColorValue> colours[2];
  for (auto& list : colours) {
    RevivavoDcene scene;
    ASSERT_TRUE(scene.loadDirectory(tmp.path()));
    const arbolux::ShownBeams& beams = *scene.shownBeams();
    ASSERT_TRUE(beams.list.hasInstances());
    for (FileTree::Index i = 1; i < scene.files().size(); ++i) {
      const uint32_t b = beams.beamOf(i);
      ASSERT_NE(b, arbolux::ShownBeams::kNoBeam);
      const arbolux::BeamInstance& beam = beams.list.beam(b);
      list.push_back({beam.red, beam.green, beam.blue, 1.0f});
    }
  }
  ASSERT_EQ(colours[0].size(), 4u);
  EXPECT_NE(colours[0], colours[1]);
}

}  // namespace
