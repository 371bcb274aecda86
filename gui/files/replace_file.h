// Files that are written whole and must never be found half written, such as a screenshot on a drive that fills up or
// a profile that replaces an older one: the new content goes into a file of a temporary name beside the target, and
// takes the target's name only once all of it is on the drive.
#pragma once

#include <string>
#include <string_view>

#include "gui/files/drives.h"

enum class FileReplaceResult {
  Replaced,
  NotCreated,  // Nothing could be created there: a drive that is write-protected, or a path that it refuses.
  NotWritten,  // The content did not fit or could not be written; the target is as it was.
};

// Makes `content` the whole of the file at `path` ("fs1:\dir\name.ext"). An older file of that name is replaced only
// by the complete new content; a write that fails leaves no temporary file behind.
FileReplaceResult ReplaceDriveFile(const DRIVE_LIST& list, std::u16string_view path, Bytes content);

// Where the new content of `path` is written first: the same name with the extension ".$$$".
std::u16string TemporaryPathFor(std::u16string_view path);
