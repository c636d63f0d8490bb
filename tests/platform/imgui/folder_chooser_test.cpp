// The folder chooser's replacement hook, which tests and scripted runs use.
#include "platform/imgui/folder_chooser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace arbolux {
namespace {

TEST(FolderChooserHook, ReplacesTheDialog) {
  std::string seenTitle;
  FolderChooserOptions options{true, {"*.o"}};
  setFolderChooserHook([&](const std::string& title,
                           FolderChooserOptions& shown) -> std::optional<std::string> {
    seenTitle = title;
    shown.excludes.push_back("tmp");
    // The byte E4 alone is not valid UTF-8; the path has to come back byte for byte.
    return std::string("/tmp/K\xE4se");
  });
  EXPECT_EQ(browseForFolder("Select a Directory", "/", options),
            std::optional<std::string>("/tmp/K\xE4se"));
  EXPECT_EQ(seenTitle, "Select a Directory");
  // The hook gets the caller's own options by reference, so the pattern it added is still there
  // after the call.
  EXPECT_EQ(options, (FolderChooserOptions{true, {"*.o", "tmp"}}));
  setFolderChooserHook([](const std::string&, FolderChooserOptions&) {
    return std::optional<std::string>();
  });
  EXPECT_EQ(browseForFolder("Select a Directory", "/", options), std::nullopt);
  // The hook outlives this test unless it is cleared, and later calls would reach it instead of
  // the dialog.
  setFolderChooserHook(nullptr);
}

}  // namespace
}  // namespace arbolux
