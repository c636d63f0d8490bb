#pragma once
// The path a scan file records for its top folder: the absolute path of the
// folder that was scanned (the tree shown from the file is named by its last
// component only).
#include <string>

namespace arbolux {

// The top folder's recorded name, read from the start of the scan file at
// path, lexically normalised (tree/scanner.h); empty when the file cannot be
// read or records none.
std::string scanFileTopPath(const std::string& path);

}  // namespace arbolux
