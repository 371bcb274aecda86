// The files that the toolkit and Skia read. Nothing is ever written.
//
//   "DroidSans.ttf"        the font inside the driver
//   "file://dir\a.png"     on the driver's own volume, or else on the first other one that has it
//   "file://fs1:\a.png"    the same, but volume 1 comes before the others
#pragma once

#include <memory>
#include <string_view>

#include "platform/bytes.h"

enum class SeekOrigin { Start, Current, End };

// An open file, which is closed with its owner.
class FILE_RECORD {
 public:
  FILE_RECORD(const FILE_RECORD&) = delete;
  FILE_RECORD& operator=(const FILE_RECORD&) = delete;
  virtual ~FILE_RECORD() = default;

  size_t Size() const { return size_; }
  size_t Position() const { return position_; }

  // All or nothing: the size of `buffer`, or 0 with the position unchanged.
  size_t Read(MutableBytes buffer);

  // False, with the position unchanged, for a place beyond the end.
  bool Seek(size_t offset, SeekOrigin origin);

 protected:
  explicit FILE_RECORD(size_t size) : size_(size) {}

 private:
  // The range lies within the file.
  virtual bool ReadRange(size_t offset, MutableBytes buffer) = 0;

  size_t size_;
  size_t position_ = 0;
};

// Null when there is no such file. Volumes are listed afresh, so a drive that was just plugged in is found.
std::unique_ptr<FILE_RECORD> FileOpen(std::string_view name);

// Names the image whose volume is searched first.
void SetFileLayerImage(EFI_HANDLE image);
