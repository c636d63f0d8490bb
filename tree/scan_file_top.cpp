#include "tree/scan_file_top.h"

#include <rapidjson/filereadstream.h>
#include <rapidjson/reader.h>

#include <cstdio>
#include <memory>

#include "tree/scanner.h"

namespace arbolux {

namespace {

constexpr size_t kReadBytes = 1 << 12;

// Follows [major, minor, {metadata}, [{"name": TOP, ...}, ...]] up to TOP and
// stops the reading there (or at the end of the top folder's info object).
class TopPathHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TopPathHandler> {
 public:
  bool Default() {
    element();
    return true;
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (nameNext_) {
      path_.assign(text, length);
      return false;
    }
    return Default();
  }
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    nameNext_ = inInfo_ && depth_ == 3 && std::string_view(text, length) == "name";
    return true;
  }
  bool StartArray() {
    element();
    ++depth_;
    if (depth_ == 2 && topElements_ == 4) inTopFolder_ = true;
    return true;
  }
  bool StartObject() {
    const bool first = inTopFolder_ && depth_ == 2 && folderElements_ == 0;
    element();
    ++depth_;
    if (first) inInfo_ = true;
    return true;
  }
  bool EndObject(rapidjson::SizeType) {
    if (inInfo_ && depth_ == 3) return false;  // the top folder's info ended without a name
    --depth_;
    return true;
  }
  bool EndArray(rapidjson::SizeType) {
    if (inTopFolder_ && depth_ == 2) return false;
    --depth_;
    return true;
  }
  const std::string& path() const { return path_; }

 private:
  // A value begins at the current depth.
  void element() {
    nameNext_ = false;
    if (depth_ == 1) ++topElements_;
    if (depth_ == 2 && inTopFolder_) ++folderElements_;
  }

  int depth_ = 0;          // arrays and objects open
  int topElements_ = 0;    // values begun in the outermost array
  int folderElements_ = 0; // values begun in the top folder's array
  bool inTopFolder_ = false, inInfo_ = false, nameNext_ = false;
  std::string path_;
};

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string scanFileTopPath(const std::string& path) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return {};
  char buffer[kReadBytes];
  rapidjson::FileReadStream stream(file.get(), buffer, sizeof buffer);
  TopPathHandler handler;
  rapidjson::Reader reader;
  reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
  return lexicalPath(handler.path());
}

}  // namespace arbolux
