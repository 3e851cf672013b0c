#!/usr/bin/env bash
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

if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "SKIP: dpkg-shlibdeps (dpkg-dev) is not installed"
    exit 77
fi

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
package=$(ls "$scratch"/out/mustergenerator_*.deb)

contents=$(dpkg-deb --contents "$package")
for path in ./usr/bin/mustergenerator ./usr/share/applications/mustergenerator.desktop \
    ./usr/share/icons/hicolor/scalable/apps/mustergenerator.svg; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

depends=$(dpkg-deb --field "$package" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6svg6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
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

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$scratch/root/usr/share/applications/mustergenerator.desktop" ||
        fail "the .desktop entry is not valid"
fi

echo "PASS: $(basename "$package"): $depends"
