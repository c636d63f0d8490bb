/*
 * Turns the parser's events into sink calls as the nesting unfolds. outer_ counts the elements of
 * the outer array and folders_ holds the open folder arrays, while skipDepth_ and inInfo_ decide
 * first what an event means. Key picks the member, the value callbacks fill info_, and EndObject
 * hands it to folderInfo for the first object of an array or to fileInfo for a later one. A folder
 * marked unreadable is reported late: by enclosing once an entry inside it is reported, or by
 * leaveFolder if none was. Returning false ends the parse, so state is not restored after a
 * failure.
 */
#include "tree/scan_file_handler.h"

#include <iterator>
#include <limits>

#include "tree/scanner.h"

namespace arbolux {

namespace {

// What -1 becomes in integer's unsigned parameter, and what Double passes on for a number that is
// not whole; a literal 18446744073709551615 counts as negative too.
constexpr uint64_t kNegative = std::numeric_limits<uint64_t>::max();

// In the order of Member: Key turns an index here into a Member and wrongValue turns it back, so
// both lists change together. Member::other has no name and must not reach wrongValue.
constexpr std::string_view kMemberNames[] = {"name",       "asize", "dsize",  "dev",
                                             "ino",        "nlink", "read_error", "hlnkc",
                                             "notreg",     "excluded"};

}  // namespace

bool ScanFileHandler::wrongValue(const char* what) {
  return fail("\"" + std::string(kMemberNames[static_cast<size_t>(member_)]) + "\" " + what);
}

bool ScanFileHandler::fail(std::string problem) {
  problem_ = std::move(problem);
  return false;
}

// Calls the sink; what it throws stops the reading and is kept.
template <typename Call>
bool ScanFileHandler::report(Call call) {
  try {
    call();
    return true;
  } catch (...) {
    thrown_ = std::current_exception();
    return false;
  }
}

// An array or object begins inside a skipped value or as a member's value
// in an info object: skipped, unless the member needs a plain value.
bool ScanFileHandler::nested() {
  if (skipDepth_ > 0) {
    // Each opening bracket adds one and each closing one takes one off: a value [{}] goes 1, 2, 1,
    // 0, and 0 resumes normal reading.
    ++skipDepth_;
    return true;
  }
  if (member_ != Member::other) return wrongValue("holds an array or object");
  skipDepth_ = 1;  // a member of no interest here
  return true;
}

bool ScanFileHandler::scalar(Value value) {
  if (skipDepth_ > 0) return true;
  if (inInfo_) return infoValue(value);
  if (outer_ == 0) return fail("a scan file is an array");
  if (folders_.empty()) return outerElement(value, 0);
  return fail("a folder's array holds only folders (arrays) and entries (objects)");
}

bool ScanFileHandler::integer(uint64_t value) {
  if (skipDepth_ > 0) return true;
  if (inInfo_) return infoValue(Value::number, value);
  // A version number needs its value, which scalar would pass on as 0.
  if (outer_ > 0 && folders_.empty()) return outerElement(Value::number, value);
  return scalar(Value::number);
}

bool ScanFileHandler::Double(double d) {
  if (skipDepth_ > 0) return true;
  // The bound lies below 2^64, and && tests it before the cast, which is undefined for a value out
  // of range. 4096.0 becomes 4096, while 1.5 is passed on as kNegative.
  const bool whole = d >= 0 && d < 1.8e19 && d == static_cast<double>(static_cast<uint64_t>(d));
  if (inInfo_ && !whole && member_ != Member::other)
    return wrongValue("is not a whole number of at least 0");
  return integer(whole ? static_cast<uint64_t>(d) : kNegative);
}

bool ScanFileHandler::Bool(bool b) {
  if (skipDepth_ > 0 || !inInfo_) return scalar(Value::other);
  switch (member_) {
    case Member::readError: info_.readError = b; return true;
    case Member::hlnkc: info_.hardLinked = b; return true;
    case Member::notreg: return true;
    case Member::excluded: info_.isExcluded = b; return true;
    default: return infoValue(Value::other);
  }
}

bool ScanFileHandler::String(const char* text, size_t length, bool) {
  if (skipDepth_ > 0 || !inInfo_) return scalar(Value::other);
  if (member_ == Member::name) {
    info_.name.assign(text, length);
    info_.named = true;
    // The mode stays noInfo until the info object ends, so this picks out the top folder's own
    // name, which is a path and may hold slashes; the names of its files are checked.
    const bool topFolder = folders_.size() == 1 && folders_.back().mode == Mode::noInfo;
    return topFolder || fileName(info_.name);
  }
  if (member_ == Member::excluded) {
    info_.excluded.assign(text, length);
    info_.isExcluded = true;
    return true;
  }
  return infoValue(Value::other);
}

// A name below the top folder is one a file system allows: a component of a
// path, not empty, not "." or "..", without a slash or a NUL byte.
bool ScanFileHandler::fileName(std::string_view name) {
  if (name.empty()) return fail("\"name\" is empty");
  if (name == "." || name == "..") return fail("\"name\" is \"" + std::string(name) + "\"");
  if (name.find('/') != std::string_view::npos) return fail("\"name\" holds a slash");
  if (name.find('\0') != std::string_view::npos) return fail("\"name\" holds a NUL byte");
  return true;
}

// A member's value in an info object (strings and flags are taken above).
bool ScanFileHandler::infoValue(Value value, uint64_t number) {
  constexpr uint64_t most = std::numeric_limits<int64_t>::max();
  EntryStat& stat = info_.stat;
  switch (member_) {
    case Member::other:
      return true;
    case Member::name:
    case Member::excluded:
    case Member::readError:
    case Member::hlnkc:
    case Member::notreg:
      return wrongValue("has a value of the wrong kind");
    default:
      break;
  }
  if (value != Value::number || number == kNegative)
    return wrongValue("is not a whole number of at least 0");
  switch (member_) {
    case Member::asize: stat.bytes = static_cast<int64_t>(number > most ? most : number); break;
    case Member::dsize: stat.diskBytes = static_cast<int64_t>(number > most ? most : number); break;
    case Member::ino: stat.ino = number; break;
    case Member::dev:
      stat.dev = number;
      info_.hasDev = true;
      break;
    case Member::nlink:
      stat.nlink = number > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(number);
      info_.hasLinks = true;
      break;
    default:
      break;
  }
  return true;
}

// Elements of the outer array: major version 1, minor version, metadata,
// then the top folder's array (begun in StartArray).
bool ScanFileHandler::outerElement(Value value, uint64_t number) {
  // The count before this element: StartArray set outer_ to 1, so the major version is element 1
  // and leaves outer_ at 2.
  const size_t element = ++outer_ - 1;
  if (element == 1 && (value != Value::number || number != 1))
    return fail("the format's major version is not 1");
  if (element == 2 && value != Value::number) return fail("the format's minor version is not a number");
  if (element == 3) return fail("the metadata is not an object");
  if (element == 4) return fail("the fourth element is not a folder's array");
  if (element > 4) return fail("the scan file holds more than one folder");
  return true;
}

bool ScanFileHandler::StartObject() {
  if (skipDepth_ > 0 || inInfo_) return nested();
  if (outer_ == 0) return fail("a scan file is an array");
  if (folders_.empty()) {
    if (outer_ != 3) return outerElement(Value::other, 0);
    ++outer_;
    skipDepth_ = 1;  // the metadata
    return true;
  }
  if (folders_.back().mode == Mode::skipped) {
    skipDepth_ = 1;
    return true;
  }
  inInfo_ = true;
  member_ = Member::other;
  // info_ is reused for each object, so a value left from the last entry would carry over to one
  // that lacks the member.
  info_.name.clear();
  info_.excluded.clear();
  info_.named = info_.hasDev = info_.hasLinks = info_.hardLinked = info_.readError = false;
  info_.isExcluded = false;
  info_.stat = EntryStat{};
  return true;
}

bool ScanFileHandler::Key(const char* text, size_t length, bool) {
  if (skipDepth_ > 0) return true;
  const std::string_view key(text, length);
  member_ = Member::other;
  // Most names differ in length or first letter from the key.
  for (size_t i = 0; i < std::size(kMemberNames); ++i) {
    const std::string_view name = kMemberNames[i];
    // Comparing lengths first also keeps text[0] from being read for an empty key, as no name in
    // the table is empty.
    if (name.size() == length && name[0] == text[0] && name == key) {
      member_ = static_cast<Member>(i);
      break;
    }
  }
  return true;
}

bool ScanFileHandler::EndObject(size_t) {
  if (skipDepth_ > 0) {
    --skipDepth_;
    return true;
  }
  inInfo_ = false;
  return infoEnded();
}

bool ScanFileHandler::StartArray() {
  if (skipDepth_ > 0 || inInfo_) return nested();
  if (outer_ == 0) {
    outer_ = 1;
    return true;
  }
  if (folders_.empty()) {
    if (outer_ != 4) return outerElement(Value::other, 0);
    // outer_ becomes 5, which EndArray takes as proof that a folder was read and outerElement as
    // the reason to refuse a second one.
    ++outer_;
    folders_.emplace_back();
    return true;
  }
  Folder& parent = folders_.back();
  if (parent.mode == Mode::noInfo) return fail("a folder's array does not begin with its info object");
  if (parent.mode == Mode::skipped) {
    skipDepth_ = 1;
    return true;
  }
  const uint64_t dev = parent.dev;  // before the vector may move it
  folders_.emplace_back();
  folders_.back().dev = dev;
  return true;
}

bool ScanFileHandler::EndArray(size_t) {
  if (skipDepth_ > 0) {
    --skipDepth_;
    return true;
  }
  if (folders_.empty()) {
    if (outer_ < 5) return fail("the scan file holds no folder");
    complete_ = true;
    return true;
  }
  return leaveFolder();
}

bool ScanFileHandler::leaveFolder() {
  Folder folder = std::move(folders_.back());
  // Popped before reporting, so the last element of folders_ is now the parent.
  folders_.pop_back();
  switch (folder.mode) {
    case Mode::noInfo:
      return fail("a folder's array is empty");
    case Mode::entered:
      return report([&] { sink_.folderLeft(folder.handle); });
    case Mode::unread: {
      return report([&] {
        // Nothing was reported inside this folder, or its mode would be broken. Asking for the
        // parent's handle enters an unread parent first.
        ScanSink::Folder parent = folders_.empty() ? nullptr : enclosing(folders_.size() - 1);
        sink_.folderNotEntered(parent, folder.name);
      });
    }
    case Mode::broken:
      return report([&] {
        sink_.error(folder.handle, ScanError::listing, {});
        sink_.folderLeft(folder.handle);
      });
    case Mode::skipped:
      return true;
  }
  return true;
}

bool ScanFileHandler::infoEnded() {
  if (!info_.named) return fail("an entry has no \"name\"");
  // folderInfo leaves another mode behind when it succeeds, so each later object of the array
  // counts as a file.
  return folders_.back().mode == Mode::noInfo ? folderInfo() : fileInfo();
}

bool ScanFileHandler::leftOut(const Info& info) const {
  // An entry on another file system passes the first test but is still left out if a pattern
  // matches its name.
  return (info.isExcluded && !onOtherFileSystem(info)) ||
         (!options_.excludes.empty() && options_.excluded(info.name.c_str()));
}

bool ScanFileHandler::onOtherFileSystem(const Info& info) const {
  return info.excluded == "otherfs" || info.excluded == "othfs" || info.excluded == "kernfs";
}

// The sink's handle of the folder at index, entered first if it was marked
// unreadable and waited to see whether entries follow (and so, first, any
// such folders around it).
ScanSink::Folder ScanFileHandler::enclosing(size_t index) {
  if (folders_[index].mode != Mode::unread) return folders_[index].handle;
  // The unread folders form one run at the inner end of folders_, as entering a folder enters
  // those around it. If 1 and 2 are unread and a file turns up in 2, outermost becomes 1, and the
  // loop enters 1, then 2 with the handle of 1.
  size_t outermost = index;
  while (outermost > 0 && folders_[outermost - 1].mode == Mode::unread) --outermost;
  for (size_t i = outermost; i <= index; ++i) {
    Folder& folder = folders_[i];
    EntryStat stat = folder.stat;
    stat.brokenListing = true;
    folder.handle = sink_.folderEntered(i > 0 ? folders_[i - 1].handle : nullptr, folder.name, stat);
    folder.mode = Mode::broken;
  }
  return folders_[index].handle;
}

// The info object that begins a folder's array.
bool ScanFileHandler::folderInfo() {
  const bool top = folders_.size() == 1;
  Folder& folder = folders_.back();
  if (info_.hasDev) folder.dev = info_.stat.dev;
  // A folder without "dev" has its parent's, put there by StartArray: under dev 5 it reports 5 and
  // passes 5 on.
  info_.stat.dev = folder.dev;
  info_.stat.nlink = 1;
  if (top) {
    info_.name = leafName(lexicalPath(info_.name));
    // The top folder is not left out, neither by a mark nor by a pattern.
    info_.isExcluded = false;
  } else if (leftOut(info_)) {
    folder.mode = Mode::skipped;
    return true;
  }
  if (!top && info_.isExcluded) {  // on another file system: its entries are not read
    folder.mode = Mode::skipped;
    return report([&] {
      sink_.otherFileSystem(enclosing(folders_.size() - 2), info_.name, info_.stat);
    });
  }
  if (info_.readError) {
    // Not reported yet; name and stat are saved because the next entry overwrites info_.
    folder.mode = Mode::unread;
    folder.name = std::move(info_.name);
    folder.stat = info_.stat;
    return true;
  }
  folder.mode = Mode::entered;
  return report([&] {
    ScanSink::Folder above = top ? nullptr : enclosing(folders_.size() - 2);
    folders_.back().handle = sink_.folderEntered(above, info_.name, info_.stat);
  });
}

// An info object after the first in a folder's array: a file, or an
// entry on another file system.
bool ScanFileHandler::fileInfo() {
  // Returns before enclosing is called, so a left-out entry does not turn an unread folder into a
  // broken one.
  if (leftOut(info_)) return true;
  EntryStat& stat = info_.stat;
  if (!info_.hasDev) stat.dev = folders_.back().dev;
  if (!info_.hasLinks) stat.nlink = info_.hardLinked ? 2 : 1;
  return report([&] {
    ScanSink::Folder parent = enclosing(folders_.size() - 1);
    // The order decides for an entry with both marks: another file system wins over a read error.
    if (info_.isExcluded)
      sink_.otherFileSystem(parent, info_.name, stat);
    else if (info_.readError)
      sink_.error(parent, ScanError::entry, info_.name);
    else
      sink_.file(parent, info_.name, stat);
  });
}

}  // namespace arbolux
