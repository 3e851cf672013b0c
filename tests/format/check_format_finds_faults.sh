#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_format_finds_faults.sh SOURCE_FOLDER
# The format check against small trees with the project's .clang-format:
# a formatted tree passes, a file with a fault is named, --fix mends it.
set -euo pipefail

source_folder=$1
check="$source_folder/tests/format/check_format.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

tree="$scratch/tree"
mkdir -p "$tree/src/pattern" "$tree/tests/pattern" "$tree/bench" "$tree/fuzz" "$tree/data"
cp "$source_folder/.clang-format" "$tree/"
cat >"$tree/src/pattern/good.cpp" <<'CPP'
namespace {

int twice(int value)
{
    return 2 * value;
}

} // namespace
CPP
cp "$tree/src/pattern/good.cpp" "$tree/tests/pattern/also_good.h"

status=0
output=$(bash "$check" "$tree" 2>&1) || status=$?
if ((status == 77)); then
    echo "$output"
    exit 77
fi
((status == 0)) || fail "a formatted tree fails (status $status): $output"

# Two blanks of indent and a brace on the function's line.
printf 'int twice(int value) {\n  return 2 * value;\n}\n' >"$tree/tests/pattern/bad.cpp"
status=0
output=$(bash "$check" "$tree" 2>&1) || status=$?
((status == 1)) || fail "a file with a fault passes (status $status): $output"
grep -q '^    tests/pattern/bad.cpp$' <<<"$output" || fail "the faulty file is not named: $output"
if grep -q '^    src/pattern/good.cpp$' <<<"$output"; then
    fail "a formatted file is named: $output"
fi

bash "$check" "$tree" --fix
bash "$check" "$tree" >/dev/null 2>&1 || fail "--fix leaves a fault"
grep -q '^int twice(int value)$' "$tree/tests/pattern/bad.cpp" || fail "--fix wrote: $(cat "$tree/tests/pattern/bad.cpp")"
echo "the format check finds a fault and mends it"
