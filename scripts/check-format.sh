#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted by the root .clang-format; prints each
# misformatted file and exits 1 if there is one. Generated sources (first line "// Generated ...")
# are left out. To mend a file: clang-format -i <file>.
#   scripts/check-format.sh            every tracked or new C++ file
#   scripts/check-format.sh FILE...    only these files
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is missing (scripts/setup.sh installs it)" >&2
  exit 2
fi

if (($# > 0)); then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
                         '*.cpp' '*.cc' '*.c' '*.h' '*.hpp' '*.inc' | sort -u)
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \
                         \( -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' -o -name '*.inc' \) \
                         -print | sort)
fi

checked=()
for f in "${files[@]}"; do
  [[ -f "$f" ]] || continue
  IFS= read -r first <"$f" || true
  [[ "$first" == "// Generated"* ]] && continue
  checked+=("$f")
done

# clang-format --Werror names each place it would change and fails; one line per misformatted file.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${checked[@]}" |
  xargs -0 -n 50 -P "${JOBS:-$(nproc)}" clang-format --dry-run --Werror >"$log" 2>&1 || status=$?
bad=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' "$log" | sort -u)
if [[ -n "$bad" ]]; then
  echo "check-format: these files differ from .clang-format (mend with clang-format -i FILE):"
  sed 's/^/  /' <<<"$bad"
  exit 1
fi
if ((status != 0)); then
  echo "check-format: clang-format failed:" >&2
  cat "$log" >&2
  exit 1
fi
echo "check-format: ${#checked[@]} files formatted as .clang-format says ($(clang-format --version | sed 's/.*version //'))"
