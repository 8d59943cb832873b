#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `cmake --install <build> --prefix <dir>` does
# for a person installing from source, and checks what lands there: the file list and modes,
# the installed command-line tool, the manual pages (the command-line tool's against its own
# usage text, the window's examples against the calculation), the licence and the history in
# Debian's formats, the desktop entry, the AppStream data and the icons.
#
# Usage: install_test.sh BUILD_DIR VERSION APP_ID GUI(ON|OFF)
set -uo pipefail
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"

build=$1 version=$2 app_id=$3 gui=$4
source_dir=$(cd "$here/../.." && pwd)
need cmake file groff gzip dpkg-parsechangelog
if [ "$gui" = ON ]; then need desktop-file-validate appstreamcli rsvg-convert; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orlinde-install-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# A group-writable umask, as on many desktops: the installed folders must still be 755.
umask 0002
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  finish
fi

# --- The file list and the modes ------------------------------------------------------------
expected=$(expected_files "$gui" "$app_id")
actual=$(cd "$prefix" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
if [ "$expected" != "$actual" ]; then
  fail "installed files differ from the expected list:"
  diff <(echo "$expected") <(echo "$actual") >&2
fi
while read -r path; do
  [ -f "$prefix/$path" ] || continue
  expect_eq "mode of $path" "$(expected_mode "$path")" "$(stat -c %a "$prefix/$path")"
done <<<"$expected"
while read -r dir; do
  expect_eq "mode of folder $dir" 755 "$(stat -c %a "$dir")"
done < <(find "$prefix" -mindepth 1 -type d)

# --- The installed command-line tool --------------------------------------------------------
cli=$prefix/bin/orlinde-cli
expect_eq "orlinde-cli 1+1" "1+1=2" "$("$cli" "1+1" 2>&1)"
expect_eq "orlinde-cli --version" "orlinde-cli $version" "$("$cli" --version 2>&1)"
help=$("$cli" --help)

# --- The manual page ------------------------------------------------------------------------
man_gz=$prefix/share/man/man1/orlinde-cli.1.gz
if gzip -t "$man_gz" 2>/dev/null; then
  gzip -dc "$man_gz" >"$work/orlinde-cli.1"
  warnings=$(groff -man -ww -z -Tutf8 "$work/orlinde-cli.1" 2>&1)
  expect_eq "groff warnings on the manual page" "" "$warnings"
  page=$(groff -man -Tutf8 -P-cbou "$work/orlinde-cli.1" 2>/dev/null)
  if command -v man >/dev/null 2>&1; then
    if ! MANPAGER=cat MANWIDTH=80 man -l "$man_gz" >/dev/null 2>"$work/man.err"; then
      fail "man -l cannot show the installed page: $(cat "$work/man.err")"
    fi
  fi

  # The text of one section of the rendered page, without its heading.
  section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' <<<"$page"; }
  squeeze() { tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

  expect_eq "NAME" "orlinde-cli - calculate the arithmetic in each line of a text" \
    "$(section NAME | squeeze)"
  expect_eq "SYNOPSIS against the usage line" "$(head -n 1 <<<"$help" | sed 's/^Usage: //')" \
    "$(section SYNOPSIS | squeeze)"
  # Every option of the usage text has an entry in OPTIONS, and OPTIONS lists no other.
  # An option with a short form stands as «-f, --file» in both; the long form names it.
  help_options=$(grep -oE '^  (-[A-Za-z], )?--[a-z]*' <<<"$help" | grep -oE -- '--[a-z]*$' |
    LC_ALL=C sort)
  page_options=$(section OPTIONS | grep -oE '^       (-[A-Za-z]( [A-Z]+)?, )?--[a-z]*' |
    grep -oE -- '--[a-z]*$' | LC_ALL=C sort)
  expect_eq "options in OPTIONS against the usage text" "$help_options" "$page_options"
  [ -n "$help_options" ] || fail "no options found in the usage text"

  # Each example runs as shown: a "$ " line is a command, the lines after it its output.
  examples=$(section EXAMPLES | sed 's/^       //')
  [ -n "$examples" ] || fail "the manual page has no examples"
  command_line="" shown=""
  run_example() {
    [ -n "$command_line" ] || return 0
    local got
    got=$(PATH="$prefix/bin:$PATH" bash -c "$command_line" 2>&1)
    expect_eq "example \`$command_line\`" "$shown" "$got"
  }
  while IFS= read -r line; do
    if [[ $line == '$ '* ]]; then
      run_example
      command_line=${line#'$ '} shown=""
    elif [ -n "$line" ]; then
      shown+=${shown:+$'\n'}$line
    fi
  done <<<"$examples"
  run_example
else
  fail "$man_gz is not a gzip file"
fi

# --- The licence and the history, in Debian's formats ---------------------------------------
copyright=$prefix/share/doc/orlinde/copyright
expect_eq "copyright format" \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  "$(head -n 1 "$copyright")"
# The value of a field in the paragraph that starts with the given first line.
paragraph_field() {
  awk -v first="$1" -v name="$2" '
    $0 == first { on = 1 } /^$/ { on = 0 }
    on && index($0, name ": ") == 1 { print substr($0, length(name) + 3) }' "$copyright"
}
copyright_license=$(paragraph_field "Files: *" License)
expect_eq "licence of every file" MIT "$copyright_license"
# The licence paragraph holds the text of LICENSE after its title and copyright line, with
# Debian's one-space indent and "." for an empty line.
licence_text=$(awk -v name="License: $copyright_license" '
  $0 == name { on = 1; next } on && !/^ / { on = 0 } on' "$copyright" |
  sed 's/^ //; s/^\.$//')
expect_eq "licence text against LICENSE" "$(sed '1,/^Copyright/d' "$source_dir/LICENSE" | sed '/./,$!d')" \
  "$licence_text"
expect_eq "copyright holders against LICENSE" \
  "$(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$(paragraph_field "Files: *" Copyright)"

changelog=$prefix/share/doc/orlinde/changelog.gz
if gzip -t "$changelog" 2>/dev/null; then
  gzip -dc "$changelog" >"$work/changelog"
  expect_eq "newest changelog entry, the program's version" "$version" \
    "$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1)"
  changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$work/changelog" -S Date)" +%F 2>&1)
else
  fail "$changelog is not a gzip file"
  changelog_date=
fi

if [ "$gui" != ON ]; then finish; fi

# --- The window's manual page ---------------------------------------------------------------
man_gz=$prefix/share/man/man1/orlinde.1.gz
if gzip -t "$man_gz" 2>/dev/null; then
  gzip -dc "$man_gz" >"$work/orlinde.1"
  expect_eq "groff warnings on the window's manual page" "" \
    "$(groff -man -ww -z -Tutf8 "$work/orlinde.1" 2>&1)"
  window_page=$(groff -man -Tutf8 -P-cbou "$work/orlinde.1" 2>/dev/null)
  # The text of one section of the rendered page, without its heading.
  window_section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name); next } on' <<<"$window_page"; }
  expect_eq "NAME of the window's page" \
    "orlinde - calculator window for the arithmetic in each line of a text" \
    "$(window_section NAME | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')"
  expect_eq "date of the window's page, the release's" "$changelog_date" \
    "$(sed -n 's/^\.TH ORLINDE 1 \([^ ]*\) .*/\1/p' "$work/orlinde.1")"
  # Each example table pairs typed lines with what the results box shows; the command-line tool
  # calculates the same way, so it checks every row. The second table is the scientific one.
  rows=$(window_section EXAMPLES | awk '
    /^ *Input box +Results box$/ { table++; on = 1; next }
    on && /^ *$/ { on = 0; next }
    on { sub(/^ +/, ""); split($0, f, /  +/); print table "\t" f[1] "\t" f[2] }')
  expect_eq "example tables on the window's page" "1 2" "$(cut -f 1 <<<"$rows" | uniq | xargs)"
  for table in 1 2; do
    options=()
    [ "$table" -eq 2 ] && options=(--scientific)
    mapfile -t typed < <(awk -F '\t' -v t="$table" '$1 == t { print $2 }' <<<"$rows")
    [ ${#typed[@]} -gt 0 ] || continue
    expect_eq "example table $table of the window's page" \
      "$(awk -F '\t' -v t="$table" '$1 == t { print $3 }' <<<"$rows")" \
      "$("$prefix/bin/orlinde-cli" "${options[@]}" -- "${typed[@]}" 2>&1)"
  done
else
  fail "$man_gz is not a gzip file"
fi

# --- The application's id ------------------------------------------------------------------
# Reverse DNS with at least three parts, outside the reserved example domains.
[[ $app_id =~ ^[a-z][a-z0-9]*(\.[A-Za-z_][A-Za-z0-9_-]*){2,}$ ]] ||
  fail "the application id [$app_id] is not in reverse-DNS form"
[[ $app_id =~ ^(org|com|net)\.example\. || $app_id =~ ^example\. ]] &&
  fail "the application id [$app_id] lies in a reserved example domain"

# --- The desktop entry ----------------------------------------------------------------------
desktop=$prefix/share/applications/$app_id.desktop
verdict=$(desktop-file-validate "$desktop" 2>&1)
status=$?
expect_eq "desktop-file-validate exit status" 0 "$status"
expect_eq "desktop-file-validate messages" "" "$verdict"
# The value of a key of the [Desktop Entry] group.
key() { sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$(sed 's/[][]/\\&/g' <<<"$1")=//p}" "$desktop"; }
expect_eq "Type" Application "$(key Type)"
expect_eq "Name" Orlinde "$(key Name)"
expect_eq "Exec" orlinde "$(key Exec)"
expect_eq "Icon, the application id" "$app_id" "$(key Icon)"
expect_eq "Terminal" false "$(key Terminal)"
# The window ends the desktop's start-up notification when it shows (Qt does so on X11 and
# Wayland), and on X11 it is found by its class.
expect_eq "StartupNotify" true "$(key StartupNotify)"
expect_eq "StartupWMClass, the window's class" orlinde "$(key StartupWMClass)"
for k in GenericName Comment; do
  grep -qE '^[A-Za-z][ -~]*[a-z]$' <<<"$(key $k)" || fail "$k is not an English text: [$(key $k)]"
  grep -qP '\p{Han}' <<<"$(key "$k[zh_CN]")" || fail "$k[zh_CN] is not Chinese: [$(key "$k[zh_CN]")]"
done
grep -qE '^calculator;([a-z]+;)+$' <<<"$(key Keywords)" ||
  fail "Keywords are not English words: [$(key Keywords)]"
grep -qP '^(\p{Han}+;)+$' <<<"$(key 'Keywords[zh_CN]')" ||
  fail "Keywords[zh_CN] are not Chinese words: [$(key 'Keywords[zh_CN]')]"
for category in Utility Calculator; do
  grep -qE "(^|;)$category;" <<<"$(key Categories)" || fail "Categories lacks $category"
done
[ -x "$prefix/bin/$(key Exec)" ] || fail "Exec names no installed program"
[ -f "$prefix/share/icons/hicolor/48x48/apps/$(key Icon).png" ] || fail "Icon names no installed icon"

# --- The AppStream data ---------------------------------------------------------------------
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
# Strict: what software centres and distributions' checks require, without reaching the network
# for the screenshot and the homepage.
if ! appstreamcli validate --strict --no-net "$metainfo" >"$work/as.log" 2>&1; then
  fail "appstreamcli validate --strict --no-net: $(cat "$work/as.log")"
fi
# The tree check also pairs the component with its desktop entry and icons.
if ! appstreamcli validate-tree --strict --no-net "$prefix" >"$work/astree.log" 2>&1; then
  fail "appstreamcli validate-tree --strict --no-net: $(cat "$work/astree.log")"
fi
element() { sed -n "s:.*<$1>\(.*\)</$1>.*:\1:p" "$metainfo" | head -n 1; }
# The value of an attribute of the first element of that name.
attribute() { sed -n "s:.*<$1 [^>]*$2=\"\([^\"]*\)\".*:\1:p" "$metainfo" | head -n 1; }
expect_eq "component type" desktop-application "$(attribute component type)"
expect_eq "component id, the desktop entry's name" "$app_id" "$(element id)"
expect_eq "launchable" "$app_id.desktop" "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"
expect_eq "stock icon, the installed icons' name" "$app_id" \
  "$(sed -n 's:.*<icon type="stock">\(.*\)</icon>.*:\1:p' "$metainfo")"
case $(element metadata_license) in
  FSFAP | CC0-1.0) ;;
  *) fail "metadata_license is [$(element metadata_license)], not FSFAP or CC0-1.0" ;;
esac
expect_eq "project_license against the licence file" "$copyright_license" "$(element project_license)"
[ -n "$(element summary)" ] || fail "the component has no summary"
grep -q '<description>' "$metainfo" || fail "the component has no description"
grep -qP '<keyword>[a-z]+</keyword>' "$metainfo" || fail "the component has no English keyword"
grep -qP '<keyword xml:lang="zh_CN">\p{Han}+</keyword>' "$metainfo" ||
  fail "the component has no Chinese keyword"
expect_eq "content rating" oars-1.1 "$(attribute content_rating type)"
# The newest release is this version, dated as its changelog entry.
expect_eq "newest release, the program's version" "$version" "$(attribute release version)"
expect_eq "newest release's date, the changelog's" "$changelog_date" "$(attribute release date)"
# Every address lies under the homepage, and the screenshot is the one in docs/, published
# there under its own name, with its real size.
homepage=$(sed -n 's:.*<url type="homepage">\(https\://[^<]*/\)</url>.*:\1:p' "$metainfo")
[ -n "$homepage" ] || fail "the component has no https homepage ending in /"
while read -r address; do
  [[ $address == "$homepage"* ]] || fail "$address lies outside the homepage $homepage"
done < <(grep -oE '[a-z]+://[^<" ]*' "$metainfo")
if grep -nE '://|www\.' "$desktop" >&2; then fail "the desktop entry names a web address"; fi
screenshot=$(sed -n 's:.*<image type="source"[^>]*>\(.*\)</image>.*:\1:p' "$metainfo")
shot_file=$source_dir/docs/${screenshot#"$homepage"}
if [[ $screenshot == "$homepage"* && -f $shot_file ]]; then
  expect_eq "screenshot size" "$(attribute image width) x $(attribute image height)" \
    "$(file -b "$shot_file" | sed -n 's/^PNG image data, \([0-9]* x [0-9]*\),.*/\1/p')"
else
  fail "the screenshot [$screenshot] is not a file of docs/ under the homepage"
fi

# --- The icons ------------------------------------------------------------------------------
for size in 16 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  description=$(file -b "$png")
  [[ $description == "PNG image data, $size x $size,"* ]] ||
    fail "${size}x${size} icon: $description"
done
svg=$prefix/share/icons/hicolor/scalable/apps/$app_id.svg
[[ $(file -b "$svg") == SVG* ]] || fail "scalable icon: $(file -b "$svg")"
if rsvg-convert -w 48 -h 48 "$svg" -o "$work/scalable.png" 2>"$work/rsvg.err"; then
  [[ $(file -b "$work/scalable.png") == "PNG image data, 48 x 48,"* ]] ||
    fail "the scalable icon renders as $(file -b "$work/scalable.png")"
else
  fail "the scalable icon does not render: $(cat "$work/rsvg.err")"
fi

finish
