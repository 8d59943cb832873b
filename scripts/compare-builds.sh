# Sourced by scripts/build-windows.sh and scripts/build-cross.sh: runs the same programs on the
# Linux build of this machine (the reference) and on another build, and compares their outputs
# byte for byte: the code page 936 codec, the math functions on 100,000 arguments, and random
# lines through orlinde-cli in basic and scientific mode, each with and without a decimals box.
#
# Set before calling compare_builds:
#   compare_reference  the reference build's folder (orlinde-cli, orlinde-platform-dump and
#                      orlinde-random-lines, built)
#   compare_other      the other build's folder
#   compare_name       what messages call the other build (Windows, arm64, ...)
#   compare_run        an array: the command that runs a program of the other build (the Wine
#                      wrapper, qemu); empty to run it directly
#   compare_suffix     the other build's suffix of program files (.exe, or empty)
#   compare_work       a folder for the inputs and the outputs, which stay there for a look after
#                      a difference
#   compare_lines      the number of random lines (100000 unless set)
# compare_builds runs every comparison, says how each went, and returns 1 if any differed.
# shellcheck shell=bash
# shellcheck disable=SC2154 # the settings above are the sourcing script's

# compare_one NAME PROGRAM ARGS...: PROGRAM ARGS on both builds, standard input from
# $compare_work/stdin. A difference is shown line by line, with the input line where there is
# one (orlinde-cli writes one result line per input line).
compare_one() {
  local name=$1 program=$2
  shift 2
  local reference_out=$compare_work/$name.reference other_out=$compare_work/$name.other
  local start=$SECONDS
  "$compare_reference/$program" "$@" <"$compare_work/stdin" >"$reference_out"
  "${compare_run[@]}" "$compare_other/$program$compare_suffix" "$@" \
    <"$compare_work/stdin" >"$other_out"
  if cmp -s "$reference_out" "$other_out"; then
    echo "   $name: $(wc -l <"$reference_out") lines, identical ($((SECONDS - start)) s)" >&2
    return 0
  fi
  local count
  count=$(diff "$reference_out" "$other_out" | grep -c '^[<>]' || true)
  echo "compare: $name differs between this machine's build and the $compare_name build" \
    "($count lines of diff; the outputs are in $compare_work):" >&2
  # The first 20 differing lines, each with its number, its input line, and both results.
  awk -v name="$name" -v other="$compare_name" '
    FILENAME == ARGV[1] { input[FNR] = $0; next }
    FILENAME == ARGV[2] { reference[FNR] = $0; reference_lines = FNR; next }
    {
      other_lines = FNR
      if ($0 != reference[FNR] && shown < 20) {
        shown++
        printf "   %s line %d:\n", name, FNR
        if (FNR in input) printf "     input:     %s\n", input[FNR]
        printf "     reference: %s\n     %-10s %s\n", reference[FNR], other ":", $0
      }
    }
    END {
      if (other_lines != reference_lines)
        printf "   %s: %d lines here, %d in the %s build\n", name, reference_lines, other_lines,
          other
    }' "$compare_work/stdin" "$reference_out" "$other_out" >&2
  return 1
}

compare_builds() {
  local status=0
  mkdir -p "$compare_work"
  : >"$compare_work/stdin"
  compare_one cp936 orlinde-platform-dump cp936 || status=1
  compare_one math orlinde-platform-dump math 100000 || status=1
  "$compare_reference/orlinde-random-lines" "${compare_lines:-100000}" >"$compare_work/stdin"
  compare_one basic orlinde-cli || status=1
  compare_one basic-decimals orlinde-cli --decimals 2 || status=1
  compare_one scientific orlinde-cli --scientific || status=1
  compare_one scientific-decimals orlinde-cli --scientific --decimals 3 || status=1
  return $status
}
