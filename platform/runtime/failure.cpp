// Where the C and C++ libraries end up when they cannot go on.
#include <__verbose_abort>
#include <cassert>
#include <cstdlib>

#include "platform/debug.h"

// A processor exception rather than a quiet halt: the firmware then prints the registers and the image's name.
extern "C" void abort() {
  Trace("Aborted\n");
  __builtin_trap();
}

extern "C" void __assert_func(const char* file, int line, const char*, const char* condition) {
  Trace("%a:%d: assertion failed: %a\n", file, line, condition);
  abort();
}

extern "C" void __cxa_pure_virtual() { abort(); }

void std::__libcpp_verbose_abort(const char* format, ...) {
  Trace("%a\n", format);
  abort();
}
