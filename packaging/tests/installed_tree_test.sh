#!/usr/bin/env bash
# installed_tree_test.sh CHECK BUILD PREFIX [SAMPLES]: the suite as
# `cmake --install BUILD --prefix PREFIX` leaves it, judged by readelf, the
# dynamic loader, desktop-file-validate, update-mime-database, xdg-mime and gio.
#
#   tree                installs afresh; the manifest lists exactly what is there;
#                       every run path is $ORIGIN-relative
#   programs            the installed programs work with nothing of the build tree
#   desktop             the desktop entry and the MIME types, and opening a file
#                       with a space in its path through the entry
#   open-accented-name  the same with an accented letter in the file's name
#   icons               the icons at their sizes; the SVG as librsvg draws it is
#                       the 32-pixel PNG
#   man-pages           groff reads every manual page without a warning
set -uo pipefail
check=$1
build=$(cd "$2" && pwd)
prefix=$(realpath -m "$3")
samples=${4:-}
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A clean environment: nothing that would lead a program to the build tree.
run_clean() {
  env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$scratch/home" LANG=C.UTF-8 \
    ORVANTA_ROOT="$scratch/session" ORVANTA_DISPLAY=headless "$@"
}

elf_files() {
  find "$prefix" -type f -print0 | while IFS= read -r -d '' f; do
    [ "$(head -c 4 "$f" | od -An -c | tr -d ' ')" = '177ELF' ] && printf '%s\n' "$f"
  done
}

# Opens FILE through the installed desktop entry as a file manager would
# (gio launch), headless with a script that checks the title, and waits for
# the script to have passed.
open_through_entry() {
  local file=$1 shown=$2
  local script="$scratch/look.script" passed="$scratch/shown.png"
  rm -f "$passed"
  printf 'expect-title Zelta View - %s  Page 1/2  High Resolution\nsnapshot %s\nmenu File > Exit\n' \
    "$shown" "$passed" > "$script"
  run_clean XDG_DATA_HOME="$prefix/share" ORVANTA_SCRIPT="$script" \
    gio launch "$prefix/share/applications/orvanta-zelta-view.desktop" "$file"
  for _ in $(seq 1 100); do
    [ -s "$passed" ] && return 0
    sleep 0.1
  done
  fail "the viewer opened from the desktop entry did not show \"$shown\" for $file"
}

scratch="$build/installed-test-scratch/$check"
rm -rf "$scratch"
mkdir -p "$scratch/home"

case "$check" in
  tree)
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix" --component suite > "$scratch/install.log" ||
      { cat "$scratch/install.log"; fail "cmake --install"; exit 1; }
    manifest="$build/install_manifest_suite.txt"
    # An uninstall removes what the manifest lists: that must be everything.
    diff <(sort "$manifest") <(find "$prefix" \( -type f -o -type l \) | sort) > "$scratch/diff" ||
      { cat "$scratch/diff"; fail "the manifest and the installed files differ"; }
    libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
    for name in bin/zelta_vw bin/fax2pbm bin/faxdriver-host bin/glyphon-host bin/comapp-host \
      "$libdir"/orvanta/liborvanta-platform.so "$libdir"/orvanta/libteldir.so \
      "$libdir"/orvanta/libglyphon.so "$libdir"/orvanta/LINOFACE.FNT \
      share/man/man1/zelta_vw.1.gz share/man/man1/fax2pbm.1.gz \
      share/applications/orvanta-zelta-view.desktop share/mime/packages/orvanta-fax.xml \
      share/icons/hicolor/48x48/apps/orvanta-zelta-view.png \
      share/icons/hicolor/scalable/apps/orvanta-zelta-view.svg; do
      [ -e "$prefix/$name" ] || fail "$name is not installed"
    done
    while IFS= read -r f; do
      dynamic=$(readelf -d "$f")
      grep -q '(RPATH)' <<< "$dynamic" && fail "$f has an RPATH"
      runpath=$(sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p' <<< "$dynamic")
      [ -n "$runpath" ] || fail "$f has no RUNPATH"
      IFS=: read -r -a entries <<< "$runpath"
      for entry in "${entries[@]}"; do
        case "$entry" in
          '$ORIGIN' | '$ORIGIN/'*) ;;
          *) fail "$f: RUNPATH entry $entry is not relative to \$ORIGIN" ;;
        esac
      done
    done < <(elf_files)
    ;;

  programs)
    cd "$scratch" || exit 1
    # Every object the loader maps must come from the prefix or the system.
    loaded_from_build() {
      grep -o 'calling init: .*' "$1" | sed 's/calling init: //' | grep -F "$build" |
        grep -vF "$prefix/" || true
    }
    out=$(run_clean LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" zelta_vw --version)
    [ "$out" = "zelta_vw $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")" ] ||
      fail "zelta_vw --version printed \"$out\""
    out=$(run_clean LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" fax2pbm --info "$samples/letter.tif")
    grep -qx 'pages=2' <<< "$out" || fail "fax2pbm --info printed \"$out\""
    out=$(run_clean LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" glyphon-host --to-number 123 \
      --pbm "$scratch/header.pbm")
    grep -q '^status 1' <<< "$out" || fail "glyphon-host printed \"$out\""
    [ "$(pnmfile "$scratch/header.pbm" 2> /dev/null | grep -o '1728 by [0-9]*')" ] ||
      fail "glyphon-host wrote no 1728-pixel header"
    echo 'click 2' > "$scratch/abort.script"
    out=$(run_clean LD_DEBUG=files LD_DEBUG_OUTPUT="$scratch/ld" \
      ORVANTA_SCRIPT="$scratch/abort.script" faxdriver-host)
    grep -qx 'result 0' <<< "$out" || fail "faxdriver-host printed \"$out\""
    for log in "$scratch"/ld.*; do
      from_build=$(loaded_from_build "$log")
      [ -z "$from_build" ] || fail "loaded from the build tree: $from_build"
    done
    ;;

  desktop)
    entry="$prefix/share/applications/orvanta-zelta-view.desktop"
    desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
    update-mime-database "$prefix/share/mime" > "$scratch/mime.log" 2>&1 ||
      { cat "$scratch/mime.log"; fail "update-mime-database refused the MIME type"; }
    update-desktop-database "$prefix/share/applications" || fail "update-desktop-database"
    # Only the prefix's data and an empty configuration: the answer is ours.
    mkdir -p "$scratch/config" "$scratch/data"
    for type in image/tiff image/x-orvanta-t4; do
      default=$(run_clean XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$scratch/data" \
        XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/config" \
        xdg-mime query default "$type")
      [ "$default" = orvanta-zelta-view.desktop ] ||
        fail "xdg-mime names \"$default\" for $type"
    done
    head -c 512 /dev/urandom > "$scratch/page.t4"
    head -c 512 /dev/urandom > "$scratch/PAGE.G3"
    for file in page.t4 PAGE.G3; do
      type=$(run_clean XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share \
        gio info -a standard::content-type "$scratch/$file" | sed -n 's/.*content-type: //p')
      [ "$type" = image/x-orvanta-t4 ] || fail "gio takes $file for \"$type\""
    done
    mkdir -p "$scratch/my faxes"
    cp "$samples/letter.tif" "$scratch/my faxes/letter one.tif"
    open_through_entry "$scratch/my faxes/letter one.tif" "LETTER ONE.TIF"
    ;;

  open-accented-name)
    mkdir -p "$scratch/my faxes"
    cp "$samples/letter.tif" "$scratch/my faxes/lettré.tif"
    open_through_entry "$scratch/my faxes/lettré.tif" "LETTRÉ.TIF"
    ;;

  icons)
    icons="$prefix/share/icons/hicolor"
    for size in 16 32 48; do
      header=$(pngtopam -alphapam "$icons/${size}x$size/apps/orvanta-zelta-view.png" | head -n 7)
      grep -q "^WIDTH $size\$" <<< "$header" && grep -q "^HEIGHT $size\$" <<< "$header" &&
        grep -q '^TUPLTYPE RGB_ALPHA$' <<< "$header" || fail "the ${size}x$size icon: $header"
    done
    rsvg-convert -w 32 -h 32 "$icons/scalable/apps/orvanta-zelta-view.svg" -o "$scratch/svg.png" ||
      fail "librsvg cannot draw the scalable icon"
    cmp <(pngtopam -alphapam "$scratch/svg.png") \
      <(pngtopam -alphapam "$icons/32x32/apps/orvanta-zelta-view.png") ||
      fail "the scalable icon differs from the 32-pixel one"
    ;;

  man-pages)
    for page in "$prefix"/share/man/man1/*.1.gz; do
      warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z 2>&1)
      [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    done
    ;;

  *)
    echo "installed_tree_test.sh: unknown check $check" >&2
    exit 2
    ;;
esac

[ "$failures" -eq 0 ] && echo "$check: passed"
[ "$failures" -eq 0 ]
