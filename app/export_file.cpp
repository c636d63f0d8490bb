#include "app/export_file.h"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <ostream>
#include <streambuf>

#include "base/escape.h"
#include "base/output_file.h"

namespace arbolux {

namespace {

// An unbuffered stream buffer over an output file: the JSON writer hands
// over large chunks; a failed write sets the stream's badbit.
class OutputFileBuffer final : public std::streambuf {
 public:
  explicit OutputFileBuffer(OutputFile& file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    return file_.write(data, static_cast<size_t>(size)) ? size : 0;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return file_.write(&byte, 1) ? c : traits_type::eof();
  }

 private:
  OutputFile& file_;
};

}  // namespace

int writeOutputFile(const std::string& file, const std::function<bool(std::ostream&)>& write) {
  const bool toStandardOutput = file == "-";
  const std::string shown = toStandardOutput ? "standard output" : escapeControls(file);
  // Made before the writing, which may take the last memory.
  const std::string outOfMemory = "arbolux: out of memory while writing " + shown + "\n";
  std::string error;
  try {
    OutputFile output = toStandardOutput ? OutputFile(STDOUT_FILENO) : OutputFile(file);
    if (output.ok()) {
      OutputFileBuffer buffer(output);
      std::ostream out(&buffer);
      if (!write(out)) return 1;  // uncommitted: the temporary goes
    }
    if (output.commit()) return 0;
    error = output.error();
  } catch (const std::bad_alloc&) {
    std::fputs(outOfMemory.c_str(), stderr);
    return 1;
  }
  std::fprintf(stderr, "arbolux: cannot write %s: %s\n", shown.c_str(), error.c_str());
  return 1;
}

}  // namespace arbolux
