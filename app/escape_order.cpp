/*
 * Tests the flags from innermost to outermost and returns at the first one set, so one press
 * closes one thing.
 */
#include "app/escape_order.h"

namespace arbolux {

EscapeCloses escapeCloses(const OpenNow& open) {
  if (open.help) return EscapeCloses::help;
  if (open.load) return EscapeCloses::load;
  if (open.search) return EscapeCloses::search;
  if (open.selection) return EscapeCloses::selection;
  return EscapeCloses::nothing;
}

}  // namespace arbolux
