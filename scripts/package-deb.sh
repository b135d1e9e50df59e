#!/usr/bin/env bash
# package-deb.sh: builds the optimised tree and packs it as the Debian
# package build/release/orvanta-fax_VERSION_ARCH.deb, whose name it prints.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" release
cd "$top/build/release"
rm -f orvanta-fax_*.deb
cpack -G DEB > cpack.log || { cat cpack.log >&2; exit 1; }
ls "$top"/build/release/orvanta-fax_*.deb
