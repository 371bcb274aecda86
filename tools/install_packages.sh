#!/bin/bash
# Installs what packages.txt lists and this machine lacks, then checks that the tools can be found.
set -euo pipefail

fail() {
  echo "$1" >&2
  exit 1
}

command -v dpkg-query >/dev/null || fail "This build needs Debian 12: dpkg-query was not found."

missing=$(comm -23 <(grep '^[a-z]' "$(dirname "$0")/../packages.txt" | sort -u) \
  <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort -u) | xargs)

# Any npm will do, and Debian's conflicts with Node.js from elsewhere.
command -v npm >/dev/null || missing+=" npm ca-certificates"

if [[ -n $missing ]]; then
  as_root=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "Install these packages as root, since sudo was not found: $missing"
    as_root=(sudo)
  fi
  echo "Installing Debian packages: $missing"
  # shellcheck disable=SC2086  # A list of words.
  "${as_root[@]}" apt-get update -qq &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null ||
    fail "Could not install: $missing"
fi

for tool in cmake ninja clang-16 clang++-16 ld.lld-16 llvm-ar-16 llvm-symbolizer-16 clang-format-16 npm rsvg-convert \
  mformat qemu-system-x86_64; do
  command -v "$tool" >/dev/null || fail "$tool was not found on the PATH."
done
