// The texts in which stores are asked for, answered and written: "GUID=...&NAME=...&PATH=...", then either blocks
// ("&OFFSET=0&WIDTH=2&VALUE=1234") or named values ("&Speed=0A").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"

std::u16string FormatConfigHdr(const EFI_GUID& guid, std::u16string_view name, Bytes path);

// "&OFFSET=...&WIDTH=..."
std::u16string FormatOffsetWidth(size_t offset, size_t width);

// The first block's value, or the named one, as exactly `width` bytes. Nothing when the response is malformed.
std::optional<Buffer> ParseBlockResponse(std::u16string_view response, size_t width);
std::optional<Buffer> ParseNamedResponse(std::u16string_view response, std::u16string_view name, size_t width);

// `store` with each block of `blocks` written over it; a header may come first. Nothing when there is no block, or one
// is malformed or reaches beyond the store.
std::optional<Buffer> ApplyConfigRespValues(Bytes store, std::u16string_view blocks);
