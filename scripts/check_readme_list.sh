#!/usr/bin/env bash
# Checks README.md's "What Korvane does not do" against the programs of a
# built tree, line by line:
#   scripts/check_readme_list.sh BUILD_DIR
# Each item of the list names the programs it speaks of; every such program
# of the tree (a name of BUILD_DIR/bin) answers --help with its usage. An
# option an item names (`--name`) must be one that a program named in the
# item lists in its --help, and an item never calls such an option missing
# ("no ... `--print`", "`--print` ... yet"): the list says only what is not
# done, so it names no option that is there as one that is not.
set -uo pipefail
build=$(cd "$1" && pwd)
readme=$(cd "$(dirname "$0")/.." && pwd)/README.md
bin=$build/bin
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export KORVANE_HOME=$home
unset DISPLAY

# The list's items, one a line (continuation lines joined).
items=$(awk '
  /^## What Korvane does not do/ { inside = 1; next }
  inside && /^## / { inside = 0 }
  !inside { next }
  /^- / { if (item != "") print item; item = substr($0, 3); next }
  /^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
  /^$/ { if (item != "") print item; item = "" }
  END { if (item != "") print item }
' "$readme")
[[ -n "$items" ]] || { echo "README.md has no list of what Korvane does not do"; exit 1; }

failures=0
checked=0
declare -A helps
help_of() {
  local program=$1
  if [[ -z "${helps[$program]+set}" ]]; then
    local text status
    text=$(timeout 30 "$bin/$program" --help 2>&1)
    status=$?
    if [[ $status -ne 0 ]] || ! grep -qi "usage" <<<"$text"; then
      echo "FAIL: $program --help exited $status without its usage:"
      sed 's/^/    /' <<<"$text" | head -n 20
      failures=$((failures + 1))
    fi
    helps[$program]=$text
  fi
}

while IFS= read -r item; do
  programs=()
  for word in $(grep -oE '[A-Za-z][A-Za-z0-9_]*' <<<"$item" | sort -u); do
    [[ -f "$bin/$word" && -x "$bin/$word" ]] && programs+=("$word")
  done
  for program in "${programs[@]}"; do help_of "$program"; checked=$((checked + 1)); done
  for option in $(grep -oE '`--[a-z][a-z0-9-]*' <<<"$item" | tr -d '`' | sort -u); do
    found=0
    for program in "${programs[@]}"; do
      grep -qe "$option" <<<"${helps[$program]}" && found=1
    done
    if [[ $found -eq 0 ]]; then
      echo "FAIL: '$option' is in no --help of the programs this item names (${programs[*]:-none}):"
      echo "    $item"
      failures=$((failures + 1))
      continue
    fi
    # Within one sentence: "no ... `--x`" or "`--x` ... yet" calls it missing.
    while IFS= read -r sentence; do
      if grep -qE "(^|[^a-z])no [^.;]*\`$option\`|\`$option\`[^.;]* yet" <<<"$sentence"; then
        echo "FAIL: the item calls '$option' missing, but a program it names has it:"
        echo "    $item"
        failures=$((failures + 1))
      fi
    done < <(tr '.;' '\n\n' <<<"$item" | grep -e "$option")
  done
done <<<"$items"

echo "README list: $checked programs named, $failures failures"
[[ $checked -gt 0 && $failures -eq 0 ]]
