#!/bin/bash
# The operating system that the machine tests boot: Debian's current kernel and its efivarfs module, in the current
# folder, with what the test network's PPPoE server needs: the e1000 network driver and the modules of PPP over a
# terminal, through which the server hands each session to pppd.
# The package is only unpacked; installing it would make it a kernel of this machine.
set -euo pipefail

readonly metapackage=linux-image-amd64
readonly modules=(efivarfs.ko e1000.ko slhc.ko ppp_generic.ko ppp_async.ko)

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

dpkg-deb --fsys-tarfile ./*.deb | tar -x --wildcards './boot/vmlinuz-*' "${modules[@]/#/*/}"
cd ..
mv work/boot/vmlinuz-* vmlinuz
for module in "${modules[@]}"; do
  find work -name "$module" -exec mv {} . \;
done
rm -rf work
