#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence line "SPDX-License-Identifier: GPL-3.0-or-later" at the top of every source
# file of the repository that lacks it (after a "#!" line), as a comment of the file's
# language. Files that have it are left as they are, so it can run again after any merge.
# With --check it changes nothing and lists the files that lack the line (exit 1 if any).
# Usage: scripts/add-spdx-headers.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

identifier="SPDX-License-Identifier: GPL-3.0-or-later"
check=false
[ "${1:-}" = "--check" ] && check=true

comment_for() {
    case $1 in
        .ci/*) return 1 ;; # the CI runner's entry is not Korvex's source
        *.cpp | *.h | *.h.in) echo "// $identifier" ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | *.rules | *.bash-completion)
            echo "# $identifier" ;;
        packaging/debian/postinst | packaging/debian/postrm) echo "# $identifier" ;;
        *) return 1 ;;
    esac
}

# The repository's files; outside a git checkout, every file but the build folders.
source_files() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . -path './build*' -prune -o -type f -printf '%P\0'
    fi
}

missing=0
while IFS= read -r -d '' file; do
    [ -f "$file" ] || continue
    comment=$(comment_for "$file") || continue
    head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
    if $check; then
        echo "no licence line: $file"
        missing=1
        continue
    fi
    if head -n 1 "$file" | grep -q '^#!'; then
        sed -i "1a $comment" "$file"
    else
        sed -i "1i $comment" "$file"
    fi
done < <(source_files)
exit $missing
