#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_debian_package.sh BUILD-FOLDER
# Makes the .deb with cpack in a scratch folder and checks what it holds.
set -euo pipefail

build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# scripts/test installs every tool that is needed here.
for tool in dpkg-shlibdeps desktop-file-validate update-mime-database gio appstreamcli lintian file; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test installs it)"
        exit 77
    fi
done

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
package=$(ls "$scratch"/out/mustergenerator_*.deb)

contents=$(dpkg-deb --contents "$package")
icon_sizes=(16 32 48 64 128 256)
icons=()
for size in "${icon_sizes[@]}"; do
    icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/mustergenerator.png")
done
metainfo=./usr/share/metainfo/invalid.mustergenerator.Mustergenerator.metainfo.xml
for path in ./usr/bin/mustergenerator ./usr/share/applications/mustergenerator.desktop \
    ./usr/share/applications/mustergenerator-platine.desktop \
    ./usr/share/icons/hicolor/scalable/apps/mustergenerator.svg \
    ./usr/share/mime/packages/mustergenerator.xml "$metainfo" \
    ./usr/share/man/man1/mustergenerator.1.gz \
    ./usr/share/man/de/man1/mustergenerator.1.gz \
    ./usr/share/doc/mustergenerator/copyright ./usr/share/doc/mustergenerator/changelog.gz \
    "${icons[@]}"; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

depends=$(dpkg-deb --field "$package" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6svg6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

recommends=$(dpkg-deb --field "$package" Recommends)
for package_name in qt6-translations-l10n qt6-wayland; do
    grep -q "\b$package_name\b" <<<"$recommends" || fail "Recommends lacks $package_name: $recommends"
done

# Every dependency must be installable here (nothing is installed).
apt-get install --simulate --no-install-recommends "$package" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log"; fail "the package's dependencies cannot be met"; }

# The unpacked program finds all its libraries and starts; it runs until
# the time-out ends it (status 124), as a window program should.
dpkg-deb --extract "$package" "$scratch/root"
program="$scratch/root/usr/bin/mustergenerator"
if ldd "$program" | grep -q "not found"; then
    ldd "$program"
    fail "unresolved libraries"
fi
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$program" >"$scratch/run.log" 2>&1 || status=$?
[[ $status -eq 124 ]] || { cat "$scratch/run.log"; fail "the program ended with status $status"; }

# --help and --version answer where there is no display at all.
for option in --help --version; do
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$option" \
        >"$scratch/option.log" 2>&1 || status=$?
    [[ $status -eq 0 ]] || { cat "$scratch/option.log"; fail "$option ended with status $status"; }
done
grep -q "^Aufruf: mustergenerator" < <(env -u DISPLAY "$program" --help) ||
    fail "--help shows no usage line"

# The printing virtual board needs no display either: it prints its link,
# ends with status 0 on SIGINT and removes the link.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$scratch" \
    timeout --preserve-status -s INT 2 "$program" --virtual-board --print \
    >"$scratch/board.log" 2>&1 || status=$?
[[ $status -eq 0 ]] || { cat "$scratch/board.log"; fail "--virtual-board --print ended with status $status"; }
grep -qx "$scratch/mustergenerator-platine" "$scratch/board.log" ||
    { cat "$scratch/board.log"; fail "--virtual-board --print did not print its link"; }
[[ ! -e "$scratch/mustergenerator-platine" ]] || fail "the virtual board left its link behind"

# The desktop's side, in the unpacked tree as the desktop finds it once
# the package is installed.
share="$scratch/root/usr/share"
entry="$share/applications/mustergenerator.desktop"
desktop-file-validate "$entry" || fail "the .desktop entry is not valid"
grep -qx 'Exec=mustergenerator %f' "$entry" || fail "the .desktop entry does not pass the file on"
board_entry="$share/applications/mustergenerator-platine.desktop"
desktop-file-validate "$board_entry" || fail "the virtual board's .desktop entry is not valid"
grep -qx 'Exec=mustergenerator --virtual-board' "$board_entry" ||
    fail "the virtual board's .desktop entry does not start the board"
mime_types=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$share/mime/packages/mustergenerator.xml" |
    tr '\n' ';')
[[ $mime_types == "text/x-led-pattern;text/x-led-sequence;" ]] ||
    fail "the file types are $mime_types, not the pattern's and the sequence's"
grep -qx "MimeType=$mime_types" "$entry" ||
    fail "the .desktop entry does not offer the program for $mime_types"
mime_type=text/x-led-pattern

# The file types: found for pattern and sequence files, by their name
# alone, and not for other text files.
update-mime-database "$share/mime" || fail "update-mime-database failed"
mkdir "$scratch/files" "$scratch/data-home"
printf ' 1\r\n 2\r\n' >"$scratch/files/muster.LED"
printf ' 1\r\n 2\r\n' >"$scratch/files/lauflicht.led"
printf ' 1\r\n 2\r\n' >"$scratch/files/notiz.txt"
printf 'Mustergenerator-Ablauf 1\r\n' >"$scratch/files/lauf.LEDA"
printf 'Mustergenerator-Ablauf 1\r\n' >"$scratch/files/lauf.leda"
type_of() {
    XDG_DATA_HOME="$scratch/data-home" XDG_DATA_DIRS="$share:/usr/share" \
        gio info --attributes=standard::content-type "$1" |
        sed -n 's/^ *standard::content-type: //p'
}
for file in muster.LED lauflicht.led; do
    found=$(type_of "$scratch/files/$file")
    [[ $found == "$mime_type" ]] || fail "$file is taken for ${found:-nothing}, not $mime_type"
done
for file in lauf.LEDA lauf.leda; do
    found=$(type_of "$scratch/files/$file")
    [[ $found == text/x-led-sequence ]] || fail "$file is taken for ${found:-nothing}, not text/x-led-sequence"
done
found=$(type_of "$scratch/files/notiz.txt")
[[ $found == text/plain ]] || fail "notiz.txt is taken for ${found:-nothing}, not text/plain"

for size in "${icon_sizes[@]}"; do
    icon="$share/icons/hicolor/${size}x${size}/apps/mustergenerator.png"
    file --brief "$icon" | grep -q "^PNG image data, $size x $size," ||
        fail "$icon is not a $size-pixel PNG: $(file --brief "$icon")"
done

appstreamcli validate --no-net "$scratch/root/$metainfo" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fail "the AppStream metadata is not valid"; }
# The metadata provides every file type the package installs, so that
# software centres offer the program for sequence files as well.
provided=$(sed -n 's/.*<mediatype>\([^<]*\)<\/mediatype>.*/\1/p' "$scratch/root/$metainfo" | tr '\n' ';')
[[ $provided == "$mime_types" ]] ||
    fail "the AppStream metadata provides $provided, not the file types $mime_types"

for page in man1 de/man1; do
    gzip --test "$share/man/$page/mustergenerator.1.gz" || fail "the manual page in $page is not gzipped"
    zcat "$share/man/$page/mustergenerator.1.gz" | grep -q '^\.TH MUSTERGENERATOR 1 ' ||
        fail "the manual page in $page is not mustergenerator(1)"
done
# The German page: in German, its umlauts written as groff escapes.
zcat "$share/man/de/man1/mustergenerator.1.gz" | grep -q '^\.SH BESCHREIBUNG' ||
    fail "the German manual page is not in German"
if zcat "$share/man/de/man1/mustergenerator.1.gz" | LC_ALL=C grep -q '[^ -~]'; then
    fail "the German manual page holds characters that are not ASCII"
fi
zcat "$share/doc/mustergenerator/changelog.gz" | head -n 1 |
    grep -q '^mustergenerator (.*) .*; urgency=' || fail "the changelog is not in Debian's format"

# The copyright file states the program's licence in Debian's format.
copyright="$share/doc/mustergenerator/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file names no GPL-3.0-or-later"

lintian --fail-on error --display-info "$package" \
    >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian reports errors"; }
# The binary is hardened (fortified functions, bound at start) and the
# desktop entry has keywords for the desktop's search.
if grep -E 'hardening-|desktop-entry-lacks-keywords-entry' "$scratch/lintian.log"; then
    fail "lintian reports the hardening or the keywords as missing"
fi

echo "PASS: $(basename "$package"): $depends"
