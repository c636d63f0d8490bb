#include "app/escape_order.h"

namespace arbolux {

EscapeCloses escapeCloses(bool helpShown, bool loadRunning) {
  if (helpShown) return EscapeCloses::help;
  if (loadRunning) return EscapeCloses::load;
  return EscapeCloses::nothing;
}

}  // namespace arbolux
