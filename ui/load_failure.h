#pragma once
// A load that failed at the chosen folder itself, and what the user is told
// about it: the system's reason and advice that fits the cause.
#include <string>

namespace arbolux {

struct LoadFailure {
  std::string path;            // as chosen (the system's bytes)
  int error = 0;               // errno of what made the folder fail; 0: not known
  bool listingBroken = false;  // the folder was opened, but its listing broke off
  // The reason where the error's text does not give it ("out of memory",
  // "malformed scan file: ... at byte N"); empty: the error's text.
  std::string reason = {};
  bool scanFile = false;  // the path is a file, read (or to be read) as a scan file
};

// The reason: the one given, else the system's text for the error ("No
// such file or directory").
std::string loadFailureReason(const LoadFailure& failure);
// What to do about it ("The folder does not exist. ...").
std::string loadFailureAdvice(const LoadFailure& failure);

}  // namespace arbolux
