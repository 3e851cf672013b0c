#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_format.sh SOURCE_FOLDER [--fix]
# Checks every C++ file of the program, its tests, benchmarks, fuzz targets
# and build tools against the style in .clang-format, with clang-format of
# the major version that file is written for (Debian 12's). Another version
# formats some constructs differently, so the check skips (status 77) with
# a message where only another one, or none, is at hand. --fix formats the
# files in place instead; that is how the tree is formatted.
set -euo pipefail

wanted_major=14
source_folder=$1
fix=${2:-}

tool=""
for candidate in "clang-format-$wanted_major" clang-format; do
    if command -v "$candidate" >/dev/null; then
        version=$("$candidate" --version)
        # "Debian clang-format version 14.0.6", "clang-format version 14.0.0-1ubuntu1"
        major=$(sed -n 's/.*clang-format version \([0-9]*\)\..*/\1/p' <<<"$version")
        if [[ $major == "$wanted_major" ]]; then
            tool=$candidate
            break
        fi
        echo "SKIP: $candidate is version ${major:-unknown} ($version), the style is checked with $wanted_major" >&2
    fi
done
if [[ -z $tool ]]; then
    echo "SKIP: clang-format $wanted_major is not installed (Debian: apt-get install clang-format)" >&2
    exit 77
fi

cd "$source_folder"
mapfile -d '' files < <(find src tests bench fuzz data -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((${#files[@]} == 0)); then
    echo "FAIL: no C++ files found under $source_folder" >&2
    exit 1
fi

if [[ $fix == --fix ]]; then
    "$tool" -i --style=file "${files[@]}"
    exit 0
fi

# One run for all: each difference is reported as "FILE:LINE:COLUMN: error: …".
report=$("$tool" --dry-run --Werror --style=file "${files[@]}" 2>&1) || true
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [[ -n $report && ${#unformatted[@]} -eq 0 ]]; then
    echo "FAIL: clang-format did not run through:" >&2
    echo "$report" | head -n 20 >&2
    exit 1
fi
if ((${#unformatted[@]} > 0)); then
    echo "FAIL: ${#unformatted[@]} of ${#files[@]} files are not formatted as .clang-format says:" >&2
    printf '    %s\n' "${unformatted[@]}" >&2
    echo "The first differences:" >&2
    "$tool" --style=file "${unformatted[0]}" | diff -u "${unformatted[0]}" - | head -n 40 >&2 || true
    echo "Format them with: tests/format/check_format.sh . --fix" >&2
    exit 1
fi
echo "${#files[@]} files are formatted as .clang-format says."
