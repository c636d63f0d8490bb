#include "app/out_of_memory.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <system_error>

namespace arbolux {

int endOnOutOfMemory(const std::function<int()>& body, const std::string& message) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error& e) {
    // std::thread reports a thread it cannot start (no memory for its stack) so.
    if (e.code() != std::errc::resource_unavailable_try_again) throw;
  }
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(nullptr);
  std::_Exit(1);
}

}  // namespace arbolux
