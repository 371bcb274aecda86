// Skia's file calls, over the file layer. What Skia holds as a FILE is a FILE_RECORD.
#include <SkOSFile.h>

#include "toolkit/files/file.h"

namespace {

FILE_RECORD* RecordOf(FILE* file) { return reinterpret_cast<FILE_RECORD*>(file); }

}  // namespace

FILE* sk_fopen(const char name[], SkFILE_Flags flags) {
  return flags == kRead_SkFILE_Flag ? reinterpret_cast<FILE*>(FileOpen(name).release()) : nullptr;
}

void sk_fclose(FILE* file) { delete RecordOf(file); }

// A stream that did not open passes null to most of these.
size_t sk_fgetsize(FILE* file) { return file ? RecordOf(file)->Size() : 0; }
size_t sk_ftell(FILE* file) { return file ? RecordOf(file)->Position() : 0; }
int sk_feof(FILE* file) { return sk_ftell(file) == sk_fgetsize(file); }
bool sk_fseek(FILE* file, size_t position) { return file && RecordOf(file)->Seek(position, SeekOrigin::Start); }
bool sk_frewind(FILE* file) { return sk_fseek(file, 0); }
bool sk_fmove(FILE* file, long distance) { return sk_fseek(file, sk_ftell(file) + distance); }

// Skia asks for more than is left and expects the rest. Without a buffer it means to skip.
size_t sk_fread(void* buffer, size_t count, FILE* file) {
  FILE_RECORD& record = *RecordOf(file);
  count = std::min(count, record.Size() - record.Position());
  if (buffer) return record.Read({static_cast<uint8_t*>(buffer), count});
  return record.Seek(count, SeekOrigin::Current) ? count : 0;
}

// Asked only after opening the same name a second time.
bool sk_fidentical(FILE* a, FILE* b) { return a && b && sk_fgetsize(a) == sk_fgetsize(b); }

// Firmware cannot map files; Skia then reads them.
void* sk_fmmap(FILE*, size_t*) { return nullptr; }
void sk_fmunmap(const void*, size_t) {}
