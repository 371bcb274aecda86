#!/bin/bash
# Skia, FreeType, libpng, zlib with puff, liblzma, Ed25519 and uthash: their headers in include/, and one archive each for the
# firmware and for this machine.
set -euo pipefail

recipe=$(dirname "$(readlink -f "$0")")
readonly uthash=/usr/include/uthash.h  # Debian's uthash-dev

fail() {
  echo "$1"
  exit 1
}

while read -r folder kind origin sha256 path; do
  archive=$origin
  if [[ $kind == npm ]]; then
    archive=$(npm pack --silent --ignore-scripts "$origin" </dev/null) || fail "Could not download $origin."
  fi
  echo "$sha256 $archive" | sha256sum --check --status || fail "$origin is damaged: its checksum is not the pinned one."
  mkdir -p "source/$folder"
  slashes=${path//[^\/]/}
  tar -xf "$archive" -C "source/$folder" --strip-components=$((${#slashes} + 1)) "$path"
done < <(grep -v '^#' "$recipe/sources.txt")
rm -f ./*.tgz
tar -xf source/xz/xz-*.tar.bz2 -C source/xz --strip-components=1

# This copy of libpng was configured for another release of zlib.
sed -i 's/^#define PNG_ZLIB_VERNUM .*/#define PNG_ZLIB_VERNUM 0/' source/libpng/pnglibconf.h

mkdir include
cp -r source/skia/include include/skia
cp -r source/xz/src/liblzma/api/lzma{,.h} source/zlib/{zlib.h,zconf.h,contrib/puff/puff.h} "$uthash" include
cp source/ed25519/ed25519/ed25519.h include

cmake -S "$recipe" -B work -G Ninja -DOUTPUT_DIR="$PWD"
ninja -C work || fail "The libraries did not compile."
rm -rf work
