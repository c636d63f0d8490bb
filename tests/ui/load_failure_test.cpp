// What a failed load tells the user: the system's reason and advice that
// fits the cause.
#include "ui/load_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace arbolux {
namespace {

// Each row is one failure with the reason and advice it must give. Rows that differ in a single
// field show what that field decides: with EIO, a broken listing changes the advice, while with
// ENOMEM it does not.
TEST(LoadFailure, ReasonAndAdviceFitTheCause) {
  struct Case {
    int error;
    bool listingBroken;
    // Where no reason is given, these are the C library's English texts for the error number,
    // except for 0, which must read "Unknown error".
    const char* reason;
    const char* advice;  // its start
    // When not empty, it replaces the text of the error number: ENOMEM then reads "out of memory".
    // The two scan file rows with error 0 differ only here, yet expect different advice.
    const char* given = "";  // the failure's own reason
    // Turns "folder" into "file" in the advice for EACCES; the advice for EIO and ENOMEM stays the
    // same.
    bool scanFile = false;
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
      // Reasons of their own, and scan files.
      {ENOMEM, true, "out of memory", "Memory ran out while reading it.", "out of memory"},
      {ENOMEM, false, "out of memory", "Memory ran out while reading it.", "out of memory", true},
      {0, false, "malformed scan file: \"name\" holds a slash at byte 35",
       "It is not a scan file as ncdu -o, gdu -o or arbolux --export-scan write it.",
       "malformed scan file: \"name\" holds a slash at byte 35", true},
      {0, false, "the scan file records the folder as unreadable",
       "Please choose another scan file, or a folder.",
       "the scan file records the folder as unreadable", true},
      {EACCES, false, "Permission denied", "You may not read this file.", "", true},
      {EIO, false, "Input/output error", "The disk could not be read.", "", true},
  };
  for (const Case& c : cases) {
    const LoadFailure failure{"/some/where", c.error, c.listingBroken, c.given, c.scanFile};
    EXPECT_EQ(loadFailureReason(failure), c.reason) << c.reason;
    const std::string advice = loadFailureAdvice(failure);
    // Searching backward from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(advice.rfind(c.advice, 0), 0u) << c.reason << ": " << advice;
    EXPECT_EQ(advice.find("smaller directory"), std::string::npos) << "the old advice";
  }
}

}  // namespace
}  // namespace arbolux
