/*
 * Turns a failed load into two user-facing strings: the reason and the advice. Both functions read
 * the same record independently and keep no state, so either may be called first. The advice goes
 * by the first cause that matches, so the order of its tests decides the text.
 */
#include "ui/load_failure.h"

#include <cerrno>
#include <cstring>

namespace arbolux {

std::string loadFailureReason(const LoadFailure& failure) {
  if (!failure.reason.empty()) return failure.reason;
  // The text is copied into the returned string at once, since a later strerror call may overwrite
  // its buffer.
  return failure.error != 0 ? std::strerror(failure.error) : "Unknown error";
}

std::string loadFailureAdvice(const LoadFailure& failure) {
  if (failure.error == ENOMEM)
    return "Memory ran out while reading it. Please choose a smaller folder, or close other "
           "programs and try again.";
  // Every case below returns, so listingBroken has no effect for a scan file.
  if (failure.scanFile) {
    switch (failure.error) {
      case EACCES:
      case EPERM: return "You may not read this file. Please choose one you have permission to read.";
      case EIO: return "The disk could not be read. Please check the disk and try again.";
      default:
        // Matches only at position 0: "malformed scan file: ..." with error 0 lands here and gets
        // the format advice.
        if (failure.reason.rfind("malformed", 0) == 0)
          return "It is not a scan file as ncdu -o, gdu -o or arbolux --export-scan write it. "
                 "Please choose another scan file, or a folder.";
        return "Please choose another scan file, or a folder.";
    }
  }
  // Tested before the error code, so a listing broken off by EIO gets this text, not the disk one
  // below.
  if (failure.listingBroken)
    return "Its listing broke off part-way. Please try again, or check the disk.";
  switch (failure.error) {
    case ENOENT: return "The folder does not exist. Please choose one that does.";
    case ENOTDIR: return "This is not a folder. Please choose a folder.";
    case EACCES:
    case EPERM: return "You may not read this folder. Please choose one you have permission to read.";
    case ELOOP: return "The path leads round a loop of links. Please choose the folder itself.";
    case ENAMETOOLONG: return "The path is too long. Please choose a folder with a shorter path.";
    case EMFILE:
    case ENFILE: return "Too many files are open. Please close other programs and try again.";
    case EIO: return "The disk could not be read. Please check the disk and try again.";
    default: return "Please choose another folder.";
  }
}

}  // namespace arbolux
