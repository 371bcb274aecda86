// The update index: the text file on the update server that lists the board's published images, each as a
// "<version>", a "<release-date>" and a "<path>" line. The update flow offers the newest of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "update/net/protocols.h"

// Below this version nothing is offered, whatever the index holds.
inline constexpr UINT64 kLowestIndexVersion = 315;

struct ReleaseDate {
  UINT8 day = 0;
  UINT8 month = 0;
  UINT16 year = 0;  // (year + 48) modulo 256.
};

struct IndexPath {
  bool found = false;  // Whether the value had a separator.
  std::string path;    // The folder, without its last separator.
  std::string name;
};

struct IndexEntry {
  UINT64 version = 0;
  ReleaseDate date;
  IndexPath location;

  // The update flow needs a name and a folder to ask for.
  bool Usable() const { return location.found && !location.name.empty(); }
};

struct ParsedIndex {
  std::vector<IndexEntry> entries;  // At most kUpdateIndexEntries.
  std::optional<size_t> newest;     // The usable entry of the highest version, the first of equals.
};

// Reads the index within its bytes.
ParsedIndex ParseUpdateIndex(Bytes text);

// The date after "<release-date>", up to the line end: day, month and year separated by "/".
std::optional<ReleaseDate> ParseReleaseDate(std::string_view value);

// The path after "<path>", up to the line end. The value ends at a closing tag or at the carriage return of the line.
IndexPath GetPath(std::string_view line);

void SplitPathAtLastSeparator(std::string_view text, char separator, std::string* path, std::string* name);

// Fills the instance's records from the index text: the first holds the summary (the newest usable entry, at least
// kLowestIndexVersion), the others the entries in order. EFI_NOT_FOUND when no entry is usable.
EFI_STATUS AnalyzeIdx(HTTP_INSTANCE* instance, const CHAR8* text, UINT64 length, UPDATE_INDEX_ENTRY** entries);

EFI_STATUS EFIAPI GET_Idx(HTTP_CLIENT_PROTOCOL* self, HTTP_INSTANCE* instance, const CHAR8* host, const CHAR8* path);
