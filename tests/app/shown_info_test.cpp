// The panel's static texts about the node under the mouse: decoding and the
// 259-character cut.
#include "base/utf8.h"
#include "tests/app/scene_rig.h"
#include "tree/node_info.h"

namespace arbolux::test {
namespace {

using fixtures::file;
using fixtures::folder;

struct ShownInfoTest : ::testing::Test {
  SceneRig rig;
  std::u32string shown(int id) { return rig.control(id)->text(); }
};

TEST_F(ShownInfoTest, NoNodeEmptiesBothTexts) {
  ASSERT_EQ(rig.control(kHeaderText)->textUtf8(), "Load a directory to display");
  rig.show(folder("Data", {folder("B", {file("c", 5), folder("E", {})})}));
  rig.scene.showNodeInfo(FileTree::kNone);
  EXPECT_EQ(shown(kHeaderText), U"");
  EXPECT_EQ(shown(kBodyText), U"");
}

TEST_F(ShownInfoTest, NamesAreDecodedAsUtf8AndStrayBytesShowTheirOwnCode) {
  // "日本" holding UTF-8 "Äpfel" holding a lone byte 228.
  rig.show(folder("\xE6\x97\xA5\xE6\x9C\xAC", {folder("\xC3\x84pfel", {file("\xE4x", 5)})}));
  rig.scene.showNodeInfo(rig.shownNode("\xE4x"));
  EXPECT_EQ(shown(kHeaderText), U"File \u00E4x");
  EXPECT_EQ(shown(kBodyText), U"Size: 5 kB\nin folder /\u65E5\u672C/\u00C4pfel/");
  rig.scene.showNodeInfo(rig.shownNode("\xC3\x84pfel"));
  EXPECT_EQ(shown(kHeaderText), U"Folder \u00C4pfel");
}

TEST_F(ShownInfoTest, ALongBodyIsCutAfter259CharactersNeverInsideOne) {
  // "Size: 5 kB\nin folder /Dat/" is 26 characters; each "日/" adds two, so the
  // 259th character is a three-byte one.
  fixtures::Entry chain = file("f", 5);
  for (int i = 0; i < 200; ++i) chain = folder("\xE6\x97\xA5", {chain});
  rig.show(folder("Dat", {chain}));
  const FileTree::Index leaf = rig.shownNode("f");
  rig.scene.showNodeInfo(leaf);
  const std::u32string body = shown(kBodyText);
  ASSERT_EQ(body.size(), 259u);
  const std::u32string full = decodeUtf8(nodeInfoTexts(rig.scene.files(), leaf, 0).body);
  EXPECT_EQ(body, full.substr(0, 259));
  EXPECT_EQ(body.back(), U'\u65E5');  // the 259th character is a whole one
  EXPECT_EQ(rig.control(kBodyText)->textUtf8(), encodeUtf8(body));
}

}  // namespace
}  // namespace arbolux::test
