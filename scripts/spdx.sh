#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# spdx.sh [--check]: puts the licence line at the head of every source, build, script and
# data file that lacks it (after the #! line of a script, or the XML declaration); with
# --check it only lists those files and fails if any. Prose (README, docs/), the Debian
# changelog and the copyright file, whose formats allow no such line, are not looked at.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
line='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r -d '' file; do
    head -n 3 "$file" | grep -q "$line" && continue
    missing=1
    if [ "${1:-}" = --check ]; then
        echo "no licence line: $file"
        continue
    fi
    case "$file" in
    *.cpp | *.h | *.h.in) comment="// $line" ;;
    *.1 | *.1.in) comment=".\\\\\\\" $line" ;; # sed's text reads \\ as one backslash
    *.xml.in | *.svg) comment="<!-- $line -->" ;;
    *) comment="# $line" ;;
    esac
    if head -n 1 "$file" | grep -q '^#!\|^<?xml'; then
        sed -i "1a $comment" "$file"
    else
        sed -i "1i $comment" "$file"
    fi
done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.h.in' \
    '*CMakeLists.txt' '*.cmake' '*.sh' '.ci/run' 'scripts/packages/*.txt' '.clang-format' \
    '.gitignore' '*.desktop.in' '*.xml.in' '*.svg' '*.1' '*.1.in')
[ "${1:-}" != --check ] || [ "$missing" -eq 0 ]
