// The folder chooser's replacement hook, which tests and scripted runs use.
#include "platform/imgui/folder_chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace arbolux {
namespace {

TEST(FolderChooserHook, ReplacesTheDialog) {
  std::string seenTitle;
  setFolderChooserHook([&](const std::string& title) -> std::optional<std::string> {
    seenTitle = title;
    return std::string("/tmp/K\xE4se");
  });
  EXPECT_EQ(browseForFolder("Select a Directory"), std::optional<std::string>("/tmp/K\xE4se"));
  EXPECT_EQ(seenTitle, "Select a Directory");
  setFolderChooserHook([](const std::string&) { return std::optional<std::string>(); });
  EXPECT_EQ(browseForFolder("Select a Directory"), std::nullopt);
  setFolderChooserHook(nullptr);
}

}  // namespace
}  // namespace arbolux
