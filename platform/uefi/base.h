// UEFI's basic types, its status codes and GUIDs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#define EFIAPI __attribute__((ms_abi))

using UINT8 = uint8_t;
using UINT16 = uint16_t;
using UINT32 = uint32_t;
using UINT64 = uint64_t;
using UINTN = size_t;
using INT8 = int8_t;
using INT16 = int16_t;
using INT32 = int32_t;
using INT64 = int64_t;
using INTN = ptrdiff_t;
using CHAR8 = char;
using CHAR16 = char16_t;
using BOOLEAN = uint8_t;  // Not bool: another driver may hand us any non-zero byte.

using EFI_STATUS = UINTN;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = UINTN;
using EFI_LBA = UINT64;
using EFI_PHYSICAL_ADDRESS = UINT64;

inline constexpr EFI_STATUS kErrorBit = EFI_STATUS{1} << 63;

constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kErrorBit) != 0; }

// For work that goes on after a failure and reports the first one.
constexpr void KeepFirstError(EFI_STATUS& first, EFI_STATUS status) {
  if (!EFI_ERROR(first) && EFI_ERROR(status)) first = status;
}

inline constexpr EFI_STATUS EFI_SUCCESS = 0;
inline constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
inline constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
inline constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
inline constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;

inline constexpr EFI_STATUS EFI_LOAD_ERROR = kErrorBit | 1;
inline constexpr EFI_STATUS EFI_INVALID_PARAMETER = kErrorBit | 2;
inline constexpr EFI_STATUS EFI_UNSUPPORTED = kErrorBit | 3;
inline constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kErrorBit | 4;
inline constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kErrorBit | 5;
inline constexpr EFI_STATUS EFI_NOT_READY = kErrorBit | 6;
inline constexpr EFI_STATUS EFI_DEVICE_ERROR = kErrorBit | 7;
inline constexpr EFI_STATUS EFI_WRITE_PROTECTED = kErrorBit | 8;
inline constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kErrorBit | 9;
inline constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kErrorBit | 10;
inline constexpr EFI_STATUS EFI_VOLUME_FULL = kErrorBit | 11;
inline constexpr EFI_STATUS EFI_NO_MEDIA = kErrorBit | 12;
inline constexpr EFI_STATUS EFI_MEDIA_CHANGED = kErrorBit | 13;
inline constexpr EFI_STATUS EFI_NOT_FOUND = kErrorBit | 14;
inline constexpr EFI_STATUS EFI_ACCESS_DENIED = kErrorBit | 15;
inline constexpr EFI_STATUS EFI_NO_RESPONSE = kErrorBit | 16;
inline constexpr EFI_STATUS EFI_NO_MAPPING = kErrorBit | 17;
inline constexpr EFI_STATUS EFI_TIMEOUT = kErrorBit | 18;
inline constexpr EFI_STATUS EFI_NOT_STARTED = kErrorBit | 19;
inline constexpr EFI_STATUS EFI_ALREADY_STARTED = kErrorBit | 20;
inline constexpr EFI_STATUS EFI_ABORTED = kErrorBit | 21;
inline constexpr EFI_STATUS EFI_ICMP_ERROR = kErrorBit | 22;
inline constexpr EFI_STATUS EFI_TFTP_ERROR = kErrorBit | 23;
inline constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kErrorBit | 24;
inline constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kErrorBit | 25;
inline constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kErrorBit | 26;
inline constexpr EFI_STATUS EFI_CRC_ERROR = kErrorBit | 27;
inline constexpr EFI_STATUS EFI_END_OF_MEDIA = kErrorBit | 28;
inline constexpr EFI_STATUS EFI_END_OF_FILE = kErrorBit | 31;
inline constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kErrorBit | 32;
inline constexpr EFI_STATUS EFI_COMPROMISED_DATA = kErrorBit | 33;

struct EFI_GUID {
  UINT32 Data1;
  UINT16 Data2;
  UINT16 Data3;
  UINT8 Data4[8];

  friend constexpr bool operator==(const EFI_GUID&, const EFI_GUID&) = default;
};
static_assert(sizeof(EFI_GUID) == 16);

// Never defined: reaching it during constant evaluation stops the compiler at the bad literal.
void MalformedGuidLiteral();

// A GUID from its registry form, "5B1B31A1-9562-11D2-8E3F-00A0C969723B".
consteval EFI_GUID Guid(std::string_view text) {
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    MalformedGuidLiteral();
  }
  const auto hex = [text](size_t at, size_t digits) {
    UINT32 value = 0;
    for (const char c : text.substr(at, digits)) {
      const size_t digit = std::string_view("0123456789ABCDEF").find(c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c);
      if (digit == std::string_view::npos) MalformedGuidLiteral();
      value = value * 16 + static_cast<UINT32>(digit);
    }
    return value;
  };
  EFI_GUID guid{hex(0, 8), static_cast<UINT16>(hex(9, 4)), static_cast<UINT16>(hex(14, 4)), {}};
  for (size_t i = 0; i < 8; ++i) guid.Data4[i] = static_cast<UINT8>(hex((i < 2 ? 19 : 20) + 2 * i, 2));
  return guid;
}
