/*
 * Font face names and weights are resolved to font files, checked by file name for a known
 * substitute and by existence for fallbacks.
 */
#include "platform/imgui/font_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace arbolux {
namespace {

TEST(FontResolver, ComicSansBoldResolvesToComicNeueBold) {
  const std::string file = resolveFontFile("Comic Sans MS", 700);
  // The dot after Bold keeps a name such as ComicNeue-BoldItalic.ttf from matching.
  EXPECT_NE(file.find("ComicNeue-Bold."), std::string::npos) << file;
  EXPECT_EQ(resolveFontFile("Comic Sans MS", 400).find("Bold"), std::string::npos);
}

TEST(FontResolver, DefaultAndUnknownFacesFallBackToAnExistingFile) {
  for (const char* face : {"", "Arial", "No Such Face 12345"}) {
    const std::string file = resolveFontFile(face, 400);
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << face << ": " << file;
  }
}

}  // namespace
}  // namespace arbolux
