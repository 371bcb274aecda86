// The hexadecimal forms that values and names take in HII configuration strings.
//
// The two readers take the digits that `text` starts with, in either case, and ignore the rest.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"

// One number, stored lowest byte first: "123" gives 23 01.
Buffer HexStringToBuffer(std::u16string_view text);

// A 16-bit number, lowest byte first, for every four digits: "00410042" gives 41 00 42 00. So does a shorter last
// group.
Buffer HexStringToBytes(std::u16string_view text);

// The bytes as one number in upper case: 34 AB gives "AB34".
std::u16string BytesToHexReversed(Bytes bytes);

// The same for up to eight bytes. A longer value is a text, and each character becomes four digits.
std::u16string BufferToHexString(Bytes bytes);

// Four digits for each character.
std::u16string StringToHexLower(std::u16string_view text);

// Two digits for each byte, in their order.
std::u16string BytesToHexLower(Bytes bytes);
