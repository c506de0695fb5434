#!/usr/bin/env bash
# Fails when a C++ source of the project differs from what the project's clang-format makes of it.
set -eu
exe=${1:-clang-format}
cd "$(dirname "$0")/.."
mapfile -t files < <(find platform engine converter app include tests bench \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -type f 2>/dev/null | sort)
[ ${#files[@]} -gt 0 ] || exit 0
"$exe" --dry-run --Werror "${files[@]}"
echo "clang-format: ${#files[@]} files checked"
