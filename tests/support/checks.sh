# Checks for the shell tests: `check WHAT COMMAND...` counts COMMAND's success or prints WHAT as a
# failure; `finish NAME` prints the tally and fails when any check did.
failures=0
passed=0

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}
contains() { [[ $1 == *"$2"* ]]; }
finish() {
  echo "$1: $passed passed, $failures failed"
  [ "$failures" = 0 ]
}
