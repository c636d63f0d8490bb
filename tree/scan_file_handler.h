#pragma once
// The SAX handler behind tree/scan_file_reader.h: follows the nesting of a
// scan file, event by event, and reports its entries to a sink. A handler
// call that finds the file malformed, or whose sink call throws, returns
// false (which stops the reading) and keeps the reason.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "tree/scan_options.h"
#include "tree/scan_sink.h"

namespace arbolux {

class ScanFileHandler {
 public:
  ScanFileHandler(ScanSink& sink, const ScanOptions& options) : sink_(sink), options_(options) {}

  // RapidJSON's handler concept.
  bool Null() { return scalar(Value::other); }
  bool Bool(bool b);
  bool Int(int i) { return integer(i < 0 ? -1 : i); }
  bool Uint(unsigned u) { return integer(u); }
  bool Int64(int64_t i) { return integer(i < 0 ? -1 : i); }
  bool Uint64(uint64_t u) { return integer(u); }
  bool Double(double d);
  bool RawNumber(const char*, size_t, bool) { return scalar(Value::other); }
  bool String(const char* text, size_t length, bool);
  bool StartObject();
  bool Key(const char* text, size_t length, bool);
  bool EndObject(size_t);
  bool StartArray();
  bool EndArray(size_t);

  // The whole file was read: its outer array ended.
  bool complete() const { return complete_; }
  // Why the reading stopped ("" when it did not or the sink threw).
  const std::string& problem() const { return problem_; }
  // What the sink threw, to be thrown again once the reading has stopped.
  std::exception_ptr thrown() const { return thrown_; }

 private:
  enum class Value : uint8_t { number, other };
  // The members of an info object read here; every other one is skipped.
  enum class Member : uint8_t {
    name, asize, dsize, dev, ino, nlink, readError, hlnkc, notreg, excluded, other,
  };
  // A folder's array: what became of its info, and so of its entries.
  enum class Mode : uint8_t {
    noInfo,    // its info object has not been read yet
    entered,   // reported entered; entries follow
    unread,    // marked unreadable: reported once it is clear whether entries follow
    broken,    // marked unreadable, entries followed: its listing ends with an error
    skipped,   // left out, with everything in it
  };
  struct Folder {
    Mode mode = Mode::noInfo;
    ScanSink::Folder handle = nullptr;
    uint64_t dev = 0;
    std::string name;  // while unread
    EntryStat stat;
  };
  struct Info {
    std::string name;
    bool named = false;
    EntryStat stat;
    bool hasDev = false, hasLinks = false, hardLinked = false, readError = false;
    std::string excluded;
    bool isExcluded = false;
  };

  bool fail(std::string problem);
  bool wrongValue(const char* what);
  bool fileName(std::string_view name);
  bool scalar(Value value);
  bool integer(uint64_t value);  // (uint64_t)-1 for a negative one
  bool infoValue(Value value, uint64_t number = 0);
  bool nested();
  bool outerElement(Value value, uint64_t number);
  bool infoEnded();
  bool folderInfo();
  bool fileInfo();
  bool leftOut(const Info& info) const;
  bool onOtherFileSystem(const Info& info) const;
  ScanSink::Folder enclosing(size_t index);
  bool leaveFolder();
  template <typename Call>
  bool report(Call call);

  ScanSink& sink_;
  const ScanOptions& options_;
  size_t outer_ = 0;       // elements of the outer array begun; 0: not in it
  bool complete_ = false;
  std::vector<Folder> folders_;  // the arrays open, innermost last
  bool inInfo_ = false;
  Member member_ = Member::other;  // whose value comes next
  Info info_;                    // the info object being read
  size_t skipDepth_ = 0;         // nesting of a value being skipped
  std::string problem_;
  std::exception_ptr thrown_;
};

}  // namespace arbolux
