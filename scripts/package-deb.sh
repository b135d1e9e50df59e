#!/usr/bin/env bash
# package-deb.sh: builds the suite for /usr in build/package, as a Debian
# build would configure it (libraries in /usr/lib/<multiarch>/orvanta), and
# packs it as build/package/orvanta-fax_VERSION_ARCH.deb, whose name it prints.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/build/package"
cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DORVANTA_WERROR=ON -DORVANTA_BENCH=OFF > /dev/null
cmake --build "$out" --parallel "$(nproc)"
cd "$out"
rm -f orvanta-fax_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
ls "$out"/orvanta-fax_*.deb
