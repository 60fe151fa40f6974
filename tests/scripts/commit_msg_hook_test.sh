#!/usr/bin/env bash
# Runs the commit-msg hook (path in $1) on a table of messages: whether it lets each commit pass.
set -uo pipefail
hook=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

repeat() { local out= i; for ((i = 0; i < $2; i++)); do out+=$1; done; printf '%s' "$out"; }
a72=$(repeat a 72)
e72=$(repeat é 72)   # 72 characters, 144 bytes
k36=$(repeat 字 36)  # 36 characters, 108 bytes

# what the case shows | the message (printf format) | pass or fail
cases=(
  "72 letters|$a72\n|pass"
  "73 letters|${a72}b\n|fail"
  "72 two-byte letters are 72 characters|$e72\n|pass"
  "73 two-byte letters|${e72}é\n|fail"
  "three-byte letters counted once each|$k36$k36\n|pass"
  "a long body line after a short subject|Short subject\n\n$a72$a72\n|pass"
  "comment lines and blank lines before the subject|# $a72$a72\n\n   \nShort\n|pass"
  "the subject after the comments is the one measured|# short comment\n\n${a72}b\n|fail"
  "a subject ending with CR LF|$a72\r\nbody\r\n|pass"
  "no final newline|${a72}b|fail"
  "an empty message, which git refuses itself|\n# only a comment\n|pass"
  "a fixup subject, replaced by an autosquash rebase|fixup! ${a72}b\n|pass"
)

failures=0
for c in "${cases[@]}"; do
  IFS='|' read -r what message expect <<<"$c"
  printf "$message" >message
  out=$(bash "$hook" message 2>&1)
  status=$?
  if [[ $expect == pass && $status -ne 0 ]] || [[ $expect == fail && $status -ne 1 ]]; then
    echo "FAIL: $what: expected $expect, exit status $status: $out"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
