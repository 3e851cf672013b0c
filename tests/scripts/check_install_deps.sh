#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_install_deps.sh PATH-TO-SCRIPTS/INSTALL-DEPS
# Runs scripts/install-deps on a PATH of stand-ins: dpkg-query reports the
# packages of a list as missing and every other one as installed, apt-get and apt-cache only note their calls,
# and sudo is there only where a case says so.
set -euo pipefail

scratch=$(mktemp -d)
chmod 755 "$scratch"
trap 'rm -rf "$scratch"' EXIT
# A copy that the other user can read whatever the checkout's folders allow
# (a clone in a private temporary folder, a home folder of mode 0700).
install_deps="$scratch/install-deps"
cp "$1" "$install_deps"
chmod a+rx "$install_deps"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tools="$scratch/tools"
mkdir "$tools"
for tool in bash env id grep cat; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
cat >"$tools/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# dpkg-query -W -f='${Status}' PACKAGE
package=${!#}
if grep -qx "$package" "$MISSING"; then
    echo "dpkg-query: no packages found matching $package" >&2
    exit 1
fi
printf 'install ok installed'
STUB
for tool in apt-get apt-cache; do
    printf '#!/usr/bin/env bash\necho "%s $*" >>"$CALLS"\n' "$tool" >"$tools/$tool"
done
sudo_tools="$scratch/sudo-tools"
mkdir "$sudo_tools"
printf '#!/usr/bin/env bash\necho "sudo $1 ..." >>"$CALLS"\n' >"$sudo_tools/sudo"
chmod -R a+rx "$tools" "$sudo_tools"

export MISSING="$scratch/missing" CALLS="$scratch/calls"
touch "$MISSING" "$CALLS"
chmod a+rw "$MISSING" "$CALLS"

# Runs install-deps as a user other than root (as "nobody" when the test
# runs as root) with PATH as given; sets status, output and error.
run_as_user() {
    local path=$1
    shift
    local as_user=()
    if [[ $(id -u) -eq 0 ]]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    fi
    : >"$CALLS"
    status=0
    "${as_user[@]}" env -i PATH="$path" MISSING="$MISSING" CALLS="$CALLS" \
        bash "$install_deps" "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
    output=$(cat "$scratch/out")
    error=$(cat "$scratch/err")
}

# Nothing missing: nothing to do, with or without sudo.
run_as_user "$tools" xdotool
[[ $status -eq 0 && -z $output$error && ! -s $CALLS ]] ||
    fail "with everything installed: status $status, output '$output', error '$error'"

# A build package and two test packages missing, and no sudo: one
# sentence, then the one command to copy, status 1, and apt is never called.
printf '%s\n' cmake xdotool socat >"$MISSING"
run_as_user "$tools" xdotool socat
[[ $status -eq 1 ]] || fail "without sudo: status $status (expected 1), error: $error"
expected="Some packages are missing and sudo is not installed: run this again as root, or install them as root with:
    apt-get install cmake xdotool socat"
[[ $error == "$expected" ]] || fail "without sudo the message is:"$'\n'"$error"
[[ ! -s $CALLS ]] || fail "without sudo apt was called: $(cat "$CALLS")"
[[ $error != *"command not found"* ]] || fail "without sudo: $error"

# The same with sudo on PATH: apt runs through sudo.
run_as_user "$tools:$sudo_tools" xdotool
[[ $status -eq 0 ]] || fail "with sudo: status $status, error: $error"
grep -qx "sudo apt-get ..." "$CALLS" || fail "with sudo, apt-get was not run through it: $(cat "$CALLS")"

echo "PASS"
