// Skia's file calls. Fonts and pictures reach it as memory streams, so no name opens and the rest is never reached.
#include <SkOSFile.h>

FILE* sk_fopen(const char[], SkFILE_Flags) { return nullptr; }
void sk_fclose(FILE*) {}
size_t sk_fread(void*, size_t, FILE*) { return 0; }
size_t sk_fgetsize(FILE*) { return 0; }
size_t sk_ftell(FILE*) { return 0; }
int sk_feof(FILE*) { return 1; }
bool sk_frewind(FILE*) { return false; }
bool sk_fseek(FILE*, size_t) { return false; }
bool sk_fmove(FILE*, long) { return false; }
bool sk_fidentical(FILE*, FILE*) { return false; }
void* sk_fmmap(FILE*, size_t*) { return nullptr; }
void sk_fmunmap(const void*, size_t) {}
