#include "platform/print.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/text.h"

namespace {

using Kind = FormatArgument::Kind;

// Keeps a damaged format from asking for all of memory.
constexpr size_t kMaxWidth = 1024;

struct StatusName {
  EFI_STATUS status;
  const char* name;
};

constexpr StatusName kStatusNames[] = {
    {EFI_SUCCESS, "Success"},
    {EFI_WARN_UNKNOWN_GLYPH, "Warning Unknown Glyph"},
    {EFI_WARN_DELETE_FAILURE, "Warning Delete Failure"},
    {EFI_WARN_WRITE_FAILURE, "Warning Write Failure"},
    {EFI_WARN_BUFFER_TOO_SMALL, "Warning Buffer Too Small"},
    {EFI_LOAD_ERROR, "Load Error"},
    {EFI_INVALID_PARAMETER, "Invalid Parameter"},
    {EFI_UNSUPPORTED, "Unsupported"},
    {EFI_BAD_BUFFER_SIZE, "Bad Buffer Size"},
    {EFI_BUFFER_TOO_SMALL, "Buffer Too Small"},
    {EFI_NOT_READY, "Not Ready"},
    {EFI_DEVICE_ERROR, "Device Error"},
    {EFI_WRITE_PROTECTED, "Write Protected"},
    {EFI_OUT_OF_RESOURCES, "Out of Resources"},
    {EFI_VOLUME_CORRUPTED, "Volume Corrupt"},
    {EFI_VOLUME_FULL, "Volume Full"},
    {EFI_NO_MEDIA, "No Media"},
    {EFI_MEDIA_CHANGED, "Media Changed"},
    {EFI_NOT_FOUND, "Not Found"},
    {EFI_ACCESS_DENIED, "Access Denied"},
    {EFI_NO_RESPONSE, "No Response"},
    {EFI_NO_MAPPING, "No Mapping"},
    {EFI_TIMEOUT, "Time Out"},
    {EFI_NOT_STARTED, "Not Started"},
    {EFI_ALREADY_STARTED, "Already Started"},
    {EFI_ABORTED, "Aborted"},
    {EFI_ICMP_ERROR, "ICMP Error"},
    {EFI_TFTP_ERROR, "TFTP Error"},
    {EFI_PROTOCOL_ERROR, "Protocol Error"},
    {EFI_INCOMPATIBLE_VERSION, "Incompatible Version"},
    {EFI_SECURITY_VIOLATION, "Security Violation"},
    {EFI_CRC_ERROR, "CRC Error"},
    {EFI_END_OF_MEDIA, "End of Media"},
    {EFI_END_OF_FILE, "End of File"},
    {EFI_INVALID_LANGUAGE, "Invalid Language"},
    {EFI_COMPROMISED_DATA, "Compromised Data"},
};

char16_t Wide(char c) { return Widen(c); }
char16_t Wide(char16_t c) { return c; }

bool IsConversion(char16_t c) { return std::u16string_view(u"sSacduxXrgp").find(c) != std::u16string_view::npos; }

// What stands between a '%' and its letter.
struct Field {
  bool align_left = false;
  bool pad_with_zeros = false;
  size_t width = 0;
  std::optional<size_t> precision;  // The least digits of a number, the most characters of a text.
};

// Writes one value into its field.
class FieldWriter {
 public:
  FieldWriter(TextSink& sink, const Field& field) : sink_(sink), field_(field) {}

  void Write(char16_t conversion, const FormatArgument* argument) {
    if (!argument || !TryWrite(conversion, *argument)) Padded<char>("<?>");
  }

 private:
  bool TryWrite(char16_t conversion, const FormatArgument& argument) {
    if (conversion == 's' || conversion == 'S' || conversion == 'a') return TryText(argument);
    if (conversion == 'g') return TryGuid(argument);
    if (conversion == 'p') {
      field_.precision = 2 * sizeof(void*);
      Number(argument.kind == Kind::Number ? argument.bits : reinterpret_cast<uintptr_t>(argument.data), 16);
      return true;
    }
    if (argument.kind != Kind::Number) return false;
    switch (conversion) {
      case 'd': Number(argument.negative ? 0 - argument.number : argument.number, 10, argument.negative); return true;
      case 'u': Number(argument.bits, 10); return true;
      case 'X': field_.pad_with_zeros = true; [[fallthrough]];
      case 'x': Number(argument.bits, 16); return true;
      case 'c': {
        const auto c = static_cast<char16_t>(argument.negative ? argument.bits & 0xFF : argument.bits);
        Padded(BoundedText(&c, 1));
        return true;
      }
      case 'r': Status(argument.number); return true;
      default: return false;
    }
  }

  bool TryText(const FormatArgument& argument) {
    const size_t limit = std::min(argument.limit, field_.precision.value_or(SIZE_MAX));
    if (argument.kind != Kind::Ascii && argument.kind != Kind::Utf16) return false;
    if (!argument.data) {
      Padded<char>("<null string>");
    } else if (argument.kind == Kind::Ascii) {
      Padded(BoundedText(static_cast<const char*>(argument.data), limit));
    } else {
      Padded(BoundedText(static_cast<const char16_t*>(argument.data), limit));
    }
    return true;
  }

  bool TryGuid(const FormatArgument& argument) {
    if (argument.kind != Kind::Guid || !argument.data) return false;
    constexpr size_t kLength = 36;
    EFI_GUID guid;
    std::memcpy(&guid, argument.data, sizeof(guid));
    const UINT8* tail = guid.Data4;
    PadBefore(kLength);
    FormatTo(
        sink_, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
        {guid.Data1, guid.Data2, guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]});
    PadAfter(kLength);
    return true;
  }

  void Status(EFI_STATUS status) {
    for (const StatusName& known : kStatusNames) {
      if (known.status == status) return Padded<char>(known.name);
    }
    field_.precision = 8;
    Number(status, 16);
  }

  void Number(uint64_t magnitude, unsigned base, bool negative = false) {
    char digits[20];  // Lowest first.
    size_t count = 0;
    do {
      digits[count++] = HexDigit(magnitude % base);
      magnitude /= base;
    } while (magnitude != 0);

    const size_t sign = negative ? 1 : 0;
    size_t length = sign + std::clamp(field_.precision.value_or(0), count, kMaxWidth);
    if (field_.pad_with_zeros && !field_.align_left && !field_.precision) length = std::max(length, field_.width);
    PadBefore(length);
    Repeat('-', sign);
    Repeat('0', length - sign - count);
    while (count > 0) sink_.Put(Widen(digits[--count]));
    PadAfter(length);
  }

  template <typename Char>
  void Padded(std::basic_string_view<Char> text) {
    PadBefore(text.size());
    for (const Char c : text) sink_.Put(Wide(c));
    PadAfter(text.size());
  }

  void PadBefore(size_t length) {
    if (!field_.align_left && field_.width > length) Repeat(' ', field_.width - length);
  }
  void PadAfter(size_t length) {
    if (field_.align_left && field_.width > length) Repeat(' ', field_.width - length);
  }
  void Repeat(char16_t c, size_t count) {
    for (size_t i = 0; i < count; ++i) sink_.Put(c);
  }

  TextSink& sink_;
  Field field_;
};

// Walks a format and its arguments side by side.
template <typename Char>
class Formatter {
 public:
  Formatter(std::basic_string_view<Char> format, FormatArguments arguments) : rest_(format), arguments_(arguments) {}

  void WriteTo(TextSink& sink) {
    while (!rest_.empty()) {
      if (!Accept('%')) {
        sink.Put(Next());
        continue;
      }
      const auto after_percent = rest_;
      const size_t used_before = used_;
      const Field field = ReadField();
      if (!rest_.empty() && IsConversion(Wide(rest_.front()))) {
        const char16_t conversion = Next();
        FieldWriter(sink, field).Write(conversion, NextArgument());
      } else {
        // No conversion, as in "100%" or "%%": the sign stands for itself.
        rest_ = after_percent;
        used_ = used_before;
        Accept('%');
        sink.Put('%');
      }
    }
  }

 private:
  Field ReadField() {
    Field field;
    field.pad_with_zeros = Accept('0');
    field.align_left = Accept('-');
    field.pad_with_zeros |= Accept('0');
    field.width = std::min(ReadCount(), kMaxWidth);
    if (Accept('.')) field.precision = ReadCount();
    while (Accept('l') || Accept('L')) continue;
    return field;
  }

  size_t ReadCount() {
    if (Accept('*')) {
      const FormatArgument* argument = NextArgument();
      return argument && !argument->negative ? argument->number : 0;
    }
    size_t count = 0;
    while (!rest_.empty() && IsDigit(rest_.front())) count = std::min(count * 10 + (Next() - '0'), kMaxWidth);
    return count;
  }

  bool Accept(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  char16_t Next() {
    const Char c = rest_.front();
    rest_.remove_prefix(1);
    return Wide(c);
  }

  const FormatArgument* NextArgument() { return used_ < arguments_.size() ? arguments_.begin() + used_++ : nullptr; }

  std::basic_string_view<Char> rest_;
  FormatArguments arguments_;
  size_t used_ = 0;
};

struct StringSink final : TextSink {
  void Put(char16_t c) override { text.push_back(c); }

  std::u16string text;
};

}  // namespace

void FormatTo(TextSink& sink, std::u16string_view format, FormatArguments arguments) {
  Formatter<char16_t>(format, arguments).WriteTo(sink);
}

void FormatTo(TextSink& sink, std::string_view format, FormatArguments arguments) {
  Formatter<char>(format, arguments).WriteTo(sink);
}

std::u16string FormatList(std::u16string_view format, FormatArguments arguments) {
  StringSink sink;
  FormatTo(sink, format, arguments);
  return std::move(sink.text);
}

std::string FormatList(std::string_view format, FormatArguments arguments) {
  StringSink sink;
  FormatTo(sink, format, arguments);
  return Narrow(sink.text);
}
