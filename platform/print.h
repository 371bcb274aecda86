// Formatted text in UEFI's style.
//
//   %s %a   text (by custom UTF-16 and ASCII; either takes both)    %c   character
//   %d %u   decimal                                                 %r   the name of a status
//   %x      upper-case hexadecimal                                  %g   GUID
//   %X      the same, padded with zeros to the width                %p   pointer
//
// Between the '%' and the letter may come '-' (align left), '0', a width, a precision and 'l' or 'L'; '*' takes a width
// or precision from the arguments. Each argument carries its own type, so 'l' changes nothing and a format may come
// from a string package: an argument that is missing or of the wrong kind prints as "<?>".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/uefi/base.h"

// One argument of a format. It refers to a text or GUID and does not copy it.
struct FormatArgument {
  enum class Kind : uint8_t { Number, Pointer, Ascii, Utf16, Guid };

  template <typename T>
    requires std::is_integral_v<T>
  FormatArgument(T value) : kind(Kind::Number), number(+value) {
    if constexpr (std::is_signed_v<T>) negative = value < 0;
    // A negative number shows in hexadecimal with the digits of its own type, or of int when that is wider.
    bits = static_cast<std::make_unsigned_t<decltype(+value)>>(value);
  }
  template <typename T>
    requires std::is_enum_v<T>
  FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value)) {}

  FormatArgument(const char* text) : kind(Kind::Ascii), data(text) {}
  FormatArgument(const char16_t* text) : kind(Kind::Utf16), data(text) {}
  FormatArgument(std::string_view text)
      : kind(Kind::Ascii), data(text.empty() ? "" : text.data()), limit(text.size()) {}
  FormatArgument(std::u16string_view text)
      : kind(Kind::Utf16), data(text.empty() ? u"" : text.data()), limit(text.size()) {}
  FormatArgument(const EFI_GUID& guid) : kind(Kind::Guid), data(&guid) {}
  FormatArgument(const EFI_GUID* guid) : kind(Kind::Guid), data(guid) {}
  FormatArgument(const void* pointer) : kind(Kind::Pointer), data(pointer) {}
  FormatArgument(std::nullptr_t) : kind(Kind::Pointer) {}

  // An array is read no further than its end, terminated or not.
  template <typename T>
  static FormatArgument Of(const T& value) {
    FormatArgument argument(value);
    if constexpr (std::is_bounded_array_v<T>) argument.limit = std::extent_v<T>;
    return argument;
  }

  Kind kind;
  bool negative = false;
  uint64_t number = 0;  // Sign-extended.
  uint64_t bits = 0;
  const void* data = nullptr;
  size_t limit = SIZE_MAX;  // A text ends here or at its terminator.
};

using FormatArguments = std::initializer_list<FormatArgument>;

// Where formatted characters go.
class TextSink {
 public:
  virtual void Put(char16_t c) = 0;

 protected:
  ~TextSink() = default;
};

// Allocates nothing, and so may run at any task priority.
void FormatTo(TextSink& sink, std::u16string_view format, FormatArguments arguments);
void FormatTo(TextSink& sink, std::string_view format, FormatArguments arguments);

std::u16string FormatList(std::u16string_view format, FormatArguments arguments);
std::string FormatList(std::string_view format, FormatArguments arguments);

template <typename... Arguments>
std::u16string Format(std::u16string_view format, const Arguments&... arguments) {
  return FormatList(format, {FormatArgument::Of(arguments)...});
}

template <typename... Arguments>
std::string FormatAscii(std::string_view format, const Arguments&... arguments) {
  return FormatList(format, {FormatArgument::Of(arguments)...});
}
