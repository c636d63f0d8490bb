/*
 * Small RGBA images go through writePng and are checked by decoding the file again with stb_image,
 * or by the false result and the error text when writing cannot succeed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "platform/gl/png_writer.h"

namespace arbolux {
namespace {

TEST(PngWriter, WritesOpaqueRowsFromTheTop) {
  const std::string path = std::filesystem::temp_directory_path() / "arbolux-png-test.png";
  // 2 x 2: red, green / blue, white; alpha values that must not reach the file.
  const std::vector<uint8_t> rgba = {255, 0, 0, 0,   0, 255, 0, 10,
                                     0, 0, 255, 128, 255, 255, 255, 255};
  ASSERT_TRUE(writePng(path, 2, 2, rgba));
  int w = 0, h = 0, channels = 0;
  // Asking for 0 channels makes stb_image keep the file's own count, so the 3 expected below shows
  // that no alpha was stored.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 0);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(channels, 3);
  const std::vector<uint8_t> rgb(data, data + 12);
  stbi_image_free(data);
  std::filesystem::remove(path);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
}

TEST(PngWriter, RefusesShortDataAndUnwritablePaths) {
  // 4 x 4 RGBA pixels need 64 bytes, and only 10 are given.
  EXPECT_FALSE(writePng("/tmp/arbolux-short.png", 4, 4, std::vector<uint8_t>(10)));
  EXPECT_FALSE(writePng("/tmp/arbolux-empty.png", 0, 4, {}));
  std::string error;
  // Four bytes are enough for one pixel, so only the path can make this fail.
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 1, 1, std::vector<uint8_t>(4), &error));
  EXPECT_EQ(error, "No such file or directory");
  // A device takes the bytes directly and fails on the first write.
  EXPECT_FALSE(writePng("/dev/full", 1, 1, std::vector<uint8_t>(4), &error));
  EXPECT_EQ(error, "No space left on device");
}

}  // namespace
}  // namespace arbolux
