#include "platform/runtime/start.h"

#include <span>

#include "platform/services.h"

// From image.ld.
using Constructor = void (*)();
extern const Constructor gFirstConstructor[];
extern const Constructor gEndOfConstructors[];

EFI_STATUS RunImage(ImageEntry* entry, EFI_HANDLE image, EFI_SYSTEM_TABLE* system_table) {
  InitializeServices(system_table);
  for (const Constructor construct : std::span(gFirstConstructor, gEndOfConstructors)) construct();
  return entry(image, system_table);
}
