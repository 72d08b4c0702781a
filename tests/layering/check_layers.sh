#!/usr/bin/env bash
# Checks that every source file includes only what its folder may include, by the table of allowed edges
# (allowed_edges.txt beside this script, or the table given as the second argument):
#   check_layers.sh SOURCE_ROOT [TABLE]
# Prints one line per forbidden include ("file:line: ...") and exits 1 when there is any, else prints the
# number of files checked and exits 0.
set -euo pipefail

root=${1:?usage: check_layers.sh SOURCE_ROOT [TABLE]}
table=${2:-$(dirname "$0")/allowed_edges.txt}
[ -d "$root" ] || { echo "check_layers: no folder $root" >&2; exit 2; }
[ -r "$table" ] || { echo "check_layers: cannot read the table $table" >&2; exit 2; }

cd "$root"
# Every C and C++ source of the tree's own folders (build trees and corpora are not sources).
mapfile -t sources < <(find . \( -name 'build*' -o -name .git -o -name corpus \) -prune -o \
    -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's#^\./##' | sort)

# One awk pass: the table first, then every include line of every source ("path:line:text" from grep).
grep -n -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${sources[@]}" /dev/null |
    awk -v files="${#sources[@]}" '
    FNR == NR {
        sub(/#.*/, "")
        if ($0 !~ /:/) next
        folder = $0; sub(/:.*/, "", folder); gsub(/[[:space:]]/, "", folder)
        rest = $0; sub(/^[^:]*:/, "", rest)
        folders[folder] = 1
        n = split(rest, edges, /[[:space:]]+/)
        for (i = 1; i <= n; i++)
            if (edges[i] != "") allowed[folder, edges[i]] = 1
        next
    }
    # The longest folder of the table that the path lies in, or "" when none.
    function owner(path,    f, best) {
        best = ""
        for (f in folders)
            if ((path == f || index(path, f "/") == 1) && length(f) > length(best)) best = f
        return best
    }
    function frontEnd(f) { return f == "app" || f == "cli" }
    function may(from, to) {
        if (from == to || allowed[from, to]) return 1
        return allowed[from, "*"] && !frontEnd(to)
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        from = owner(file)
        if (from == "") next
        if (match(text, /<wx\//)) {
            if (!allowed[from, "gui"]) {
                printf "%s:%s: includes the toolkit (%s), which only the GUI folders may\n", file, line, text
                bad++
            }
            next
        }
        if (!match(text, /"[^"]*"/)) next
        target = substr(text, RSTART + 1, RLENGTH - 2)
        if (index(target, "/") == 0) next
        to = owner(target)
        if (to == "") {
            printf "%s:%s: includes %s, which lies in no folder of the table\n", file, line, target
            bad++
        } else if (!may(from, to)) {
            printf "%s:%s: %s/ may not include %s/ (%s)\n", file, line, from, to, target
            bad++
        }
    }
    END {
        if (bad) { printf "check_layers: %d forbidden include(s)\n", bad; exit 1 }
        printf "check_layers: %d files, every include allowed\n", files
    }' "$table" -
