// Finds a firmware file by its name anywhere in an update image, and a section of a given type in a file or a section
// stream: through nested volumes, compressed sections and sections that another driver's extraction protocol opens.
//
// Found sections lie in the image or in buffers decompressed here, which are kept until the system resets.
#pragma once

#include "platform/bytes.h"
#include "platform/uefi/firmware_volume.h"

// `*file` is the file's header and all of the file.
EFI_STATUS FindFfsFileInImage(Bytes image, const EFI_GUID& name, Bytes* file);

// With a name, the sections of that file in `buffer` are searched; without one, `buffer` is a section stream.
// `*section` is the section with its header.
EFI_STATUS FindSectionInImage(Bytes buffer, const EFI_GUID* file, EFI_SECTION_TYPE type, Bytes* section);

// Searches the decompressed stream of a compression section.
EFI_STATUS ExtractCompressedSection(Bytes compressed, EFI_SECTION_TYPE type, Bytes* section);

// The data of a section that the search found, after its header of either size.
Bytes SectionData(Bytes section);
