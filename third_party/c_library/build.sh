#!/bin/bash
# The firmware's C and maths library: newlib's headers and archives, in the current folder.
set -euo pipefail

readonly archive=/usr/src/newlib/newlib-3.3.0.tar.xz  # Debian's newlib-source
readonly sha256=c6f3a88b9d93420904241b231ca8647303be3bfb3cfef6adc8d1ea9207291033

echo "$sha256 $archive" | sha256sum --check --status ||
  { echo "$archive is missing or damaged; reinstall the package newlib-source."; exit 1; }

prefix=$PWD
mkdir source work
tar -xf "$archive" -C source --strip-components=1
cd work
../source/newlib/configure --prefix="$prefix" --host=x86_64-elf --disable-multilib --disable-newlib-supplied-syscalls \
  --disable-newlib-multithread --enable-newlib-io-long-long AR=llvm-ar-16 RANLIB=llvm-ranlib-16 \
  CC="clang-16 $FIRMWARE_FLAGS -isystem $PWD/targ-include -isystem $prefix/source/newlib/libc/include" \
  CFLAGS="-O2 -w -DMALLOC_PROVIDED -Wno-error=implicit-function-declaration -Wno-error=int-conversion"
make -j"$(nproc)"
make install
cd ..
mv x86_64-elf/include x86_64-elf/lib .
rm -rf source work x86_64-elf
