#!/bin/bash
# The operating system that the machine tests boot: Debian's current kernel and its efivarfs module, in the current
# folder. The package is only unpacked; installing it would make it a kernel of this machine.
set -euo pipefail

readonly metapackage=linux-image-amd64

download() {
  local package
  package=$(apt-cache "$@" depends $metapackage | awk '$1 == "Depends:" { print $2; exit }') &&
    [[ -n $package ]] && apt-get "$@" download "$package"
}

# Where the machine's package lists are missing or out of date, fresh ones of our own need no privilege.
mkdir -p work/lists/partial
cd work
own_lists=(-o "Dir::State::Lists=$PWD/lists" -o "Dir::Cache=$PWD")
download || { apt-get "${own_lists[@]}" update && download "${own_lists[@]}"; } ||
  { echo "cannot download the kernel of $metapackage; check the network."; exit 1; }

dpkg-deb --fsys-tarfile ./*.deb | tar -x --wildcards './boot/vmlinuz-*' '*/efivarfs.ko'
cd ..
mv work/boot/vmlinuz-* vmlinuz
find work -name efivarfs.ko -exec mv {} . \;
rm -rf work
