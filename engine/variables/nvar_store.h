// Reading a store of NVAR records, the format of the board's default stores.
//
// Records follow each other from the start of the store, and a table of GUIDs grows down from its end. A record that
// was superseded links forward to the one with the newer data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/bytes.h"

// After the header: a GUID or its index in the table, the terminated name, the data, and the extended header.
struct NVAR_RECORD_HEADER {
  UINT32 signature;
  UINT16 size;  // Of the whole record.
  UINT8 next[3];
  UINT8 attributes;
} __attribute__((packed));
static_assert(sizeof(NVAR_RECORD_HEADER) == 10);

inline constexpr UINT32 kNvarSignature = 0x5241564E;  // "NVAR"

inline constexpr UINT8 kNvarAsciiName = 0x02;
inline constexpr UINT8 kNvarGuidInRecord = 0x04;
inline constexpr UINT8 kNvarDataOnly = 0x08;  // No GUID and no name: it continues a chain.
inline constexpr UINT8 kNvarExtendedHeader = 0x10;
inline constexpr UINT8 kNvarLive = 0x80;

// The newest data of a variable, as a part of `store`. Damaged records count as absent.
std::optional<Bytes> NvarGetVariable(Bytes store, std::u16string_view name, const EFI_GUID& guid);
