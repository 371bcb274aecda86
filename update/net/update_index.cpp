#include "update/net/update_index.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/owners.h"
#include "update/net/http_client.h"

namespace {

constexpr std::string_view kVersionElement = "<version>";
constexpr std::string_view kDateElement = "<release-date>";
constexpr std::string_view kPathElement = "<path>";
constexpr UINT16 kYearBias = 48;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
}

// The leading digits of `text`, skipped; 0 without any. Nothing when the number does not fit.
std::optional<UINT64> TakeNumber(std::string_view& text) {
  UINT64 value = 0;
  while (!text.empty() && IsDigit(text.front())) {
    const auto digit = static_cast<UINT64>(text.front() - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    text.remove_prefix(1);
  }
  return value;
}

// The rest of the line that starts at `from`; the text's end also ends a line.
std::string_view LineFrom(std::string_view text, size_t from) {
  const std::string_view rest = text.substr(from);
  return rest.substr(0, rest.find('\n'));
}

std::u16string Widen(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (const char c : text) wide.push_back(static_cast<char16_t>(static_cast<UINT8>(c)));
  return wide;
}

void FreeRecords(UPDATE_INDEX_ENTRY* records) {
  if (!records) return;
  for (size_t i = 0; i < kUpdateIndexEntries; ++i) {
    if (records[i].Name) gBS->FreePool(records[i].Name);
    if (records[i].Path) gBS->FreePool(records[i].Path);
  }
  gBS->FreePool(records);
}

bool Fill(UPDATE_INDEX_ENTRY& record, const IndexEntry& entry, UINT64 version) {
  record.Version = version;
  record.Day = entry.date.day;
  record.Month = entry.date.month;
  record.Year = entry.date.year;
  record.Name = CopyTextToPool(Widen(entry.location.name)).release();
  record.Path = CopyTextToPool(Widen(entry.location.path)).release();
  return record.Name && record.Path;
}

}  // namespace

std::optional<ReleaseDate> ParseReleaseDate(std::string_view value) {
  SkipBlanks(value);
  UINT64 numbers[3];
  for (size_t i = 0; i < 3; ++i) {
    const auto number = TakeNumber(value);
    if (!number) return std::nullopt;
    numbers[i] = *number;
    if (i < 2) {
      if (value.empty() || value.front() != '/') return std::nullopt;
      value.remove_prefix(1);
    }
  }
  const ReleaseDate date{static_cast<UINT8>(numbers[0]), static_cast<UINT8>(numbers[1]),
                         static_cast<UINT16>((numbers[2] + kYearBias) % 256)};
  Trace("Day=%d    ", date.day);
  Trace("Month=%d    ", date.month);
  Trace("Year=%d\n", date.year);
  return date;
}

void SplitPathAtLastSeparator(std::string_view text, char separator, std::string* path, std::string* name) {
  const size_t last = text.rfind(separator);
  if (last == std::string_view::npos) {
    if (path) path->clear();
    if (name) *name = text;
    return;
  }
  if (path) *path = text.substr(0, last);
  if (name) *name = text.substr(last + 1);
}

IndexPath GetPath(std::string_view line) {
  std::string_view value = line.substr(0, line.find('<'));
  if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
  char separator = '\\';
  size_t start = value.find(separator);
  if (start == std::string_view::npos) {
    separator = '/';
    start = value.find(separator);
  }
  IndexPath found;
  if (start == std::string_view::npos) {
    Trace("GetPath: can't find symbol\n");
    return found;
  }
  found.found = true;
  SplitPathAtLastSeparator(value.substr(start), separator, &found.path, &found.name);
  Trace("Rom path is %s\n", std::string_view(found.path));
  Trace("Rom name is %s\n", std::string_view(found.name));
  return found;
}

ParsedIndex ParseUpdateIndex(Bytes bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  ParsedIndex index;
  UINT64 newest_version = kLowestIndexVersion;
  size_t from = 0;
  while (index.entries.size() < kUpdateIndexEntries) {
    const size_t version_at = text.find(kVersionElement, from);
    if (version_at == std::string_view::npos) {
      Trace("can't find <version>\n");
      break;
    }
    IndexEntry entry;
    std::string_view value = LineFrom(text, version_at + kVersionElement.size());
    SkipBlanks(value);
    const auto version = TakeNumber(value);
    if (!version) break;
    entry.version = *version;
    Trace("Version=%04d\n", entry.version);

    const size_t date_at = text.find(kDateElement, version_at);
    if (date_at == std::string_view::npos) {
      Trace("can't find <release-date>\n");
      break;
    }
    const auto date = ParseReleaseDate(LineFrom(text, date_at + kDateElement.size()));
    if (!date) break;
    entry.date = *date;

    const size_t path_at = text.find(kPathElement, date_at);
    if (path_at == std::string_view::npos) {
      Trace("can't find <path>\n");
      break;
    }
    entry.location = GetPath(LineFrom(text, path_at + kPathElement.size()));

    // Only an entry that names an image may be offered.
    if (entry.Usable() && (!index.newest || entry.version > index.entries[*index.newest].version)) {
      index.newest = index.entries.size();
      if (entry.version > newest_version) {
        newest_version = entry.version;
        Trace("Now version is :%04d\n", newest_version);
      }
    }
    index.entries.push_back(std::move(entry));
    from = path_at;
  }
  return index;
}

EFI_STATUS AnalyzeIdx(HTTP_INSTANCE* instance, const CHAR8* text, UINT64 length, UPDATE_INDEX_ENTRY** entries) {
  if (!instance || (!text && length != 0)) return EFI_INVALID_PARAMETER;
  const ParsedIndex index = ParseUpdateIndex(BytesAt(text, length));
  auto* records = AllocatePool<UPDATE_INDEX_ENTRY>(kUpdateIndexEntries * sizeof(UPDATE_INDEX_ENTRY)).release();
  if (!records) return EFI_OUT_OF_RESOURCES;

  bool filled = true;
  for (size_t i = 1; i < index.entries.size(); ++i)
    filled = Fill(records[i], index.entries[i], index.entries[i].version) && filled;
  static const IndexEntry kNone;
  const IndexEntry& newest = index.newest ? index.entries[*index.newest] : kNone;
  filled = Fill(records[0], newest, std::max(newest.version, kLowestIndexVersion)) && filled;
  if (!filled) {
    FreeRecords(records);
    return EFI_OUT_OF_RESOURCES;
  }

  FreeRecords(instance->IndexEntries);
  instance->IndexEntries = records;
  instance->IndexEntryCount = static_cast<UINT8>(index.entries.size());
  if (entries) *entries = records;
  return index.newest ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI GET_Idx(HTTP_CLIENT_PROTOCOL*, HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path) {
  if (!instance || !path) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = HTTP_GET(instance, host, path);
  Trace("GET_Idx Status = %r\n", status);
  if (EFI_ERROR(status)) {
    Trace("HTTP_GET cmd fail\n");
    return status;
  }

  UINT8* body = nullptr;
  UINT64 size = 0;
  status = HTTP_RecieveFile(instance, instance->Connection, &body, &size);
  const PoolPtr<UINT8> owned(body);
  Trace("HTTP_RecieveFile end, Status = %r\n", status);
  Trace("contentBufferSize = %d\n", size);
  if (EFI_ERROR(status)) return status;

  const EFI_STATUS parsed = AnalyzeIdx(instance, reinterpret_cast<const CHAR8*>(body), size, nullptr);
  if (instance->IndexEntries) {
    const UPDATE_INDEX_ENTRY& summary = instance->IndexEntries[0];
    Trace("Final (HTTPptr->IdexDataptr)->Version = %04d\n", summary.Version);
    Trace("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", summary.Path ? summary.Path : u"");
    Trace("Final (HTTPptr->IdexDataptr)->Name = %s\n", summary.Name ? summary.Name : u"");
  }
  if (EFI_ERROR(parsed)) {
    Trace("The index names no image\n");
    return parsed;
  }
  return status;
}
