#!/usr/bin/env bash
# build.sh KIND: configures and builds one flavour of the tree in build/KIND.
#   release  optimised (the default)
#   asan     AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
kind=${1:-release}
top=$(cd "$(dirname "$0")/.." && pwd)
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  asan)    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=ON) ;;
  *) echo "build.sh: unknown kind $kind" >&2; exit 2 ;;
esac
cmake -S "$top" -B "$top/build/$kind" -G Ninja -DORVANTA_WERROR=ON "${flags[@]}" >/dev/null
cmake --build "$top/build/$kind" --parallel "$(nproc)"
