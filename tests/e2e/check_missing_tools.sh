#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_missing_tools.sh PYTHON END_TO_END.PY PROGRAM
# Runs the end-to-end test on an empty PATH, where Xvfb, xdotool and socat
# cannot be found: it must skip naming them, and fail under CI=true.
set -euo pipefail

# The interpreter itself, not a launcher that needs PATH (a pyenv shim).
python=$("$1" -c "import sys; print(sys.executable)")
end_to_end=$2
program=$3
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Sets status and output (stdout and stderr together).
run_without_tools() {
    status=0
    output=$(env -u CI PATH="$empty" "$@" "$python" "$end_to_end" "$program" 2>&1) || status=$?
}

run_without_tools
[[ $status -eq 77 ]] || fail "without its tools the test ended with $status (expected 77): $output"
for tool in "Xvfb (xvfb)" "xdotool (xdotool)" "socat (socat)"; do
    [[ $output == "SKIP: missing "*"$tool"* ]] || fail "the skip message does not name $tool: $output"
done

run_without_tools CI=true
[[ $status -eq 1 ]] || fail "under CI=true the test ended with $status (expected 1): $output"
[[ $output == "FAIL: missing "*"xdotool (xdotool)"* ]] || fail "under CI=true: $output"

echo "PASS"
