// What a failed load tells the user: the system's reason and advice that
// fits the cause.
#include "ui/load_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace arbolux {
namespace {

TEST(LoadFailure, ReasonAndAdviceFitTheCause) {
  struct Case {
    int error;
    bool listingBroken;
    const char* reason;
    const char* advice;  // its start
  };
  const Case cases[] = {
      {ENOENT, false, "No such file or directory", "The folder does not exist."},
      {ENOTDIR, false, "Not a directory", "This is not a folder."},
      {EACCES, false, "Permission denied", "You may not read this folder."},
      {EPERM, false, "Operation not permitted", "You may not read this folder."},
      {ELOOP, false, "Too many levels of symbolic links", "The path leads round a loop"},
      {ENAMETOOLONG, false, "File name too long", "The path is too long."},
      {EMFILE, false, "Too many open files", "Too many files are open."},
      {EIO, false, "Input/output error", "The disk could not be read."},
      {EIO, true, "Input/output error", "Its listing broke off part-way."},
      {ENOMEM, false, "Cannot allocate memory", "Memory ran out while reading it."},
      {ENOMEM, true, "Cannot allocate memory", "Memory ran out while reading it."},
      {0, true, "Unknown error", "Its listing broke off part-way."},
      {EXDEV, false, "Invalid cross-device link", "Please choose another folder."},
  };
  for (const Case& c : cases) {
    const LoadFailure failure{"/some/where", c.error, c.listingBroken};
    EXPECT_EQ(loadFailureReason(failure), c.reason) << c.reason;
    const std::string advice = loadFailureAdvice(failure);
    EXPECT_EQ(advice.rfind(c.advice, 0), 0u) << c.reason << ": " << advice;
    EXPECT_EQ(advice.find("smaller directory"), std::string::npos) << "the old advice";
  }
}

}  // namespace
}  // namespace arbolux
