/*
 * Builds the pieces of text that do not depend on the tree's type, for the templates in the header
 * to join.
 */
#include "tree/entry_texts.h"

namespace arbolux {

std::string inForm(std::string_view name, NameForm form) {
  return form ? form(name) : std::string(name);
}

namespace tree_read {

std::string sizeText(int64_t bytes) {
  if (bytes < 1024) return readableSize(bytes);
  return readableSize(bytes) + " (" + groupedDigits(bytes) + " bytes)";
}

std::string countText(int64_t count, const char* one, const char* many) {
  // Only 1 takes the singular, so zero gives "0 files".
  return groupedDigits(count) + " " + (count == 1 ? one : many);
}

}  // namespace tree_read
}  // namespace arbolux
