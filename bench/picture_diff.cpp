// The share of pixels that differ between two snapshots of the same size:
// a pixel counts when its red, green or blue differs by more than LEVELS
// (8 unless given) of 255.
//   build/release/bench/picture_diff A.png B.png [LEVELS]
#include <cstdio>
#include <cstdlib>
#include <memory>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> rgb{nullptr, stbi_image_free};
};

bool load(const char* path, Picture* picture) {
  int channels = 0;
  picture->rgb.reset(stbi_load(path, &picture->width, &picture->height, &channels, 3));
  if (!picture->rgb) std::fprintf(stderr, "picture_diff: cannot read %s\n", path);
  return picture->rgb != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: picture_diff A.png B.png [LEVELS]\n");
    return 2;
  }
  const int levels = argc > 3 ? std::atoi(argv[3]) : 8;
  Picture a, b;
  if (!load(argv[1], &a) || !load(argv[2], &b)) return 1;
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "picture_diff: the sizes differ\n");
    return 1;
  }
  const size_t pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
  size_t differing = 0;
  for (size_t p = 0; p < pixels; ++p) {
    bool differs = false;
    for (int c = 0; c < 3; ++c) {
      const int d = static_cast<int>(a.rgb.get()[p * 3 + c]) - b.rgb.get()[p * 3 + c];
      differs = differs || d > levels || -d > levels;
    }
    differing += differs;
  }
  std::printf("%zu of %zu pixels differ (%.2f %%)\n", differing, pixels,
              100.0 * static_cast<double>(differing) / static_cast<double>(pixels));
  return 0;
}
