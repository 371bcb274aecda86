// The calls beneath the C library's streams. Libraries complain on standard error; that goes to the debug console.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/debug.h"

extern "C" {

int write(int, const void* data, size_t size) {
  Trace("%a", std::string_view(static_cast<const char*>(data), size));
  return static_cast<int>(size);
}

int read(int, void*, size_t) { return 0; }
off_t lseek(int, off_t, int) { return -1; }
int fstat(int, struct stat*) { return -1; }
int isatty(int) { return 1; }
int close(int) { return 0; }

}  // extern "C"
