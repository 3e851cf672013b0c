#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Mustergenerator authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Usage: check_reuse_lint.sh SOURCE-FOLDER
# Every file of the git tree states its copyright and licence, in a header
# or in .reuse/dep5, and every licence named has its text under LICENSES/.
set -euo pipefail

source_folder=$1

if ! command -v reuse >/dev/null; then
    # scripts/test installs it: under CI a missing reuse is a broken step.
    if [[ ${CI:-} == true ]]; then
        echo "FAIL: reuse is not installed (Debian package reuse), and CI=true" >&2
        exit 1
    fi
    echo "SKIP: reuse is not installed (Debian package reuse; scripts/test installs it)"
    exit 77
fi
# reuse leaves out what git ignores (the build folders) only inside a git tree.
if ! git -C "$source_folder" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "SKIP: $source_folder is not a git tree; reuse lint would read the build folders too"
    exit 77
fi

cd "$source_folder"
reuse lint
