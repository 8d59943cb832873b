#!/bin/sh
# orlinde-cli.exe under Wine, writing into a Unix pipe whose reader leaves (`| head -n 1`), which
# Wine shows the program as ERROR_PIPE_NOT_CONNECTED: the program ends at once, quietly and with
# status 0, as orlinde-cli does on Linux.
#
# Usage: cli_wine_pipe_test.sh WINE_RUN ORLINDE_CLI_EXE
set -u
wine_run=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
check() {
  if [ "$2" != "$3" ]; then
    echo "cli_wine_pipe_test: $1: expected «$3», got «$2»" >&2
    status=1
  fi
}

# An input that never ends: only the reader's leaving can end the program.
first=$(yes 1+1 | { "$wine_run" "$cli" 2>"$work/err"; echo $? >"$work/status"; } | head -n 1)
check "the first result" "$first" "1+1=2"
check "the exit status" "$(cat "$work/status")" "0"
check "standard error" "$(cat "$work/err")" ""

exit $status
