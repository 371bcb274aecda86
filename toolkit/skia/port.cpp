// What Skia expects of the system that it runs on, apart from files.
#include <SkSemaphore.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/debug.h"

void SkDebugf(const char format[], ...) {
  char text[256];
  va_list arguments;
  va_start(arguments, format);
  // va_start has begun the list; the analyzer reports it as not begun here all the same.
  std::vsnprintf(text, sizeof(text), format, arguments);  // NOLINT(clang-analyzer-valist.Uninitialized)
  va_end(arguments);
  Trace("%a", static_cast<const char*>(text));
}

// There is one thread, so a lock is never contended, unless its holder asks for it again and would wait for ever.
void SkBaseSemaphore::osWait() { std::abort(); }
void SkBaseSemaphore::osSignal(int) {}
void SkBaseSemaphore::deleteSemaphore() {}
