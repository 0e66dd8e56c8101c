#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every file a doc or a comment names exists in the tree. It reads README.md and
# docs/*.md whole, and the comments of the sources (// in C++, # in CMake and shell files).
# A name counts as a file when it ends in an extension the tree uses for its files (.h, .cpp,
# .md, .sh, .txt, .in, .1, .png, ...). A name with a slash whose first part is a top-level
# folder of the tree must exist from the root or from the naming file's folder; a name
# without a slash (.h, .cpp, .md, .sh only) must be the name of some file in the tree. A name
# also counts when only its template (name.in) exists, for files the build generates. System
# headers in angle brackets (<poll.h>) are not the tree's and are left out.
# Usage: doc_names.sh [source root]; exits 1 and lists the missing names when any is missing.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$root"

files() {
    find . -type d \( -name '.git' -o -name 'build*' -o -name 'corpus' \) -prune -o -type f -print |
        sed 's|^\./||' | sort
}
mapfile -t all < <(files)
declare -A present basenames tops
for f in "${all[@]}"; do
    present[$f]=1
    basenames[${f##*/}]=1
    [[ $f == */* ]] && tops[${f%%/*}]=1
done

# The text to search in each file: docs whole, sources only their comments.
text_of() {
    case $1 in
    *.md) cat "$1" ;;
    *.h | *.cpp | *.h.in | *.cpp.in) grep -o '//.*' "$1" || true ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh) grep -v '^#!' "$1" | grep -o '#.*' || true ;;
    esac
}

exists() { # name, naming file
    local name=$1 from=$2 dir
    dir=$(dirname "$from")
    for candidate in "$name" "$dir/$name"; do
        candidate=$(realpath -m --relative-to=. "$candidate")
        [[ -n ${present[$candidate]:-} || -n ${present[$candidate.in]:-} ]] && return 0
    done
    return 1
}

ext='h|cpp|md|sh|txt|in|1|png|svg|desktop|xml|csv|json|ui|qrc|cmake'
missing=0
for f in "${all[@]}"; do
    case $f in
    README.md | docs/*.md | *.h | *.cpp | *.h.in | *.cpp.in | CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh) ;;
    *) continue ;;
    esac
    while IFS= read -r name; do
        name=${name%.} # a sentence's full stop
        if [[ $name == */* ]]; then
            [[ $name == /* || -z ${tops[${name%%/*}]:-} && ${name%%/*} != .. && ${name%%/*} != . ]] &&
                continue
            exists "$name" "$f" && continue
        else
            [[ $name =~ \.(h|cpp|md|sh)$ ]] || continue
            [[ -n ${basenames[$name]:-} || -n ${basenames[$name.in]:-} ]] && continue
        fi
        echo "$f: $name does not exist" >&2
        missing=1
    done < <(text_of "$f" | sed -E 's/<[A-Za-z0-9_./]+\.h>//g' | grep -oE "[A-Za-z0-9_+-][A-Za-z0-9_.+-]*(/[A-Za-z0-9_.+-]+)*\.($ext)\b" | sort -u)
done
exit $missing
