# Shared by the check scripts' tests: a small tree in $tree, each case of the array `cases` adds one
# file to it and says whether $check must still pass on the tree, and what its report must name if
# not. Sourced after `check` and `tree` are set.

put() { mkdir -p "$tree/$(dirname "$1")" && printf '%s\n' "$2" >"$tree/$1"; }

# Runs every case of `cases` ("file|its text|pass or fail|what the report names"); exits 1 when
# one does not hold, or when the tree fails before any case is added.
run_cases() {
  local failures=0 out status c file text expect names
  out=$("$check" "$tree" 2>&1) || { echo "the base tree fails:"; echo "$out"; exit 1; }
  for c in "${cases[@]}"; do
    IFS='|' read -r file text expect names <<<"$c"
    put "$file" "$text"
    out=$("$check" "$tree" 2>&1)
    status=$?
    rm -f "$tree/$file"
    if [[ $expect == pass && $status -ne 0 ]] || [[ $expect == fail && $status -ne 1 ]]; then
      echo "FAIL: $file ($text): expected $expect, exit status $status:"; echo "$out"
      failures=$((failures + 1))
    elif [[ -n $names && $out != *"$names"* ]]; then
      echo "FAIL: $file ($text): the report does not name '$names':"; echo "$out"
      failures=$((failures + 1))
    fi
  done
  exit $((failures > 0))
}
