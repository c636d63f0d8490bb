/*
 * Drops the alpha byte of each pixel, encodes the rest with stb_image_write and passes the bytes
 * to an OutputFile, which is committed only after encoding succeeded.
 */
#include "platform/gl/png_writer.h"

#include "base/output_file.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace arbolux {

namespace {

bool failed(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return false;
}

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
  if (width <= 0 || height <= 0) return failed(error, "the image is empty");
  // Widened before multiplying, so a large image does not overflow int. A 2 x 2 image needs 16
  // bytes of input and gives 12 of RGB; surplus input is ignored.
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (rgba.size() < pixels * 4) return failed(error, "the image data is short");
  std::vector<uint8_t> rgb(pixels * 3);
  for (size_t i = 0; i < pixels; ++i) {
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  OutputFile file(path);
  // stb takes a plain function pointer, so the lambda captures nothing and gets the file through
  // context.
  auto write = [](void* context, void* data, int size) {
    static_cast<OutputFile*>(context)->write(data, static_cast<size_t>(size));
  };
  // The last argument is the row stride: rows are packed without padding.
  if (stbi_write_png_to_func(write, &file, width, height, 3, rgb.data(), width * 3) == 0) {
    return failed(error, "out of memory while encoding");  // the file is discarded
  }
  if (!file.commit()) return failed(error, file.error());
  return true;
}

}  // namespace arbolux
