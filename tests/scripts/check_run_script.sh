#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_run_script.sh PATH-TO-SCRIPTS/RUN
# Copies scripts/run into a scratch repository whose install and build
# steps only note that they ran and whose "program" reports its folder and
# arguments, then starts it from another folder as a user would.
set -euo pipefail

run_script=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

repository="$scratch/repository"
mkdir -p "$repository/scripts" "$repository/build/src"
cp "$run_script" "$repository/scripts/run"
# Both print on stdout, as apt and ninja do: none of it may reach the
# program's stdout.
cat >"$repository/scripts/install-deps" <<'STUB'
#!/usr/bin/env bash
echo "install-deps $*" >>"$STEPS"
echo "Installing: cmake"
STUB
cat >"$repository/scripts/build" <<'STUB'
#!/usr/bin/env bash
echo "build target=${MUSTER_TARGET:-all} $*" >>"$STEPS"
echo "ninja: no work to do."
STUB
# The program prints its folder, then each argument between brackets, then
# the first line of the file its first argument names.
cat >"$repository/build/src/mustergenerator" <<'STUB'
#!/usr/bin/env bash
pwd
for argument in "$@"; do
    echo "[$argument]"
done
head -n 1 "$1"
STUB
chmod +x "$repository/scripts/"* "$repository/build/src/mustergenerator"

caller="$scratch/patterns/today"
mkdir -p "$caller"
printf ' 255\r\n 3\r\n' >"$caller/muster.LED"
export STEPS="$scratch/steps"

# The script named by a relative path and by an absolute one, from the
# folder that holds the file.
for script in ../../repository/scripts/run "$repository/scripts/run"; do
    : >"$STEPS"
    output=$(cd "$caller" && "$script" muster.LED --port "USB 0" '' '*' 2>"$scratch/stderr") ||
        fail "$script ended with status $?"
    errors=$(cat "$scratch/stderr")
    [[ $errors == $'Installing: cmake\nninja: no work to do.' ]] ||
        fail "$script printed on stderr:"$'\n'"$errors"
    expected=$(printf '%s\n' "$caller" "[muster.LED]" "[--port]" "[USB 0]" "[]" "[*]" $' 255\r')
    [[ $output == "$expected" ]] ||
        fail "$script ran the program as:"$'\n'"$output"$'\n'"expected:"$'\n'"$expected"
    steps=$(cat "$STEPS")
    [[ $steps == $'install-deps \nbuild target=mustergenerator ' ]] ||
        fail "$script took these steps before the program:"$'\n'"$steps"
done

# A failing build stops the script before the program starts.
cat >"$repository/scripts/build" <<'STUB'
#!/usr/bin/env bash
exit 3
STUB
status=0
output=$(cd "$caller" && "$repository/scripts/run" muster.LED) || status=$?
[[ $status -ne 0 && -z $output ]] || fail "after a failed build: status $status, output: $output"

echo "PASS"
