#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds the Debian package from
# the same rules; lists both, checks that each names the program where it
# installs it (the manual's cron lines, the service's ExecStart), that the
# install manifest lists every file installed, that man renders the manual
# page without a warning and that the manual and the example control file
# name every keyword of the control file.
#
#   install_package.sh SOURCE_DIR BUILD_DIR
set -u
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/busyhour-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

want_tree='bin/busyhour
lib/systemd/system/busyhour@.service
lib/systemd/system/busyhour@.timer
share/doc/busyhour/changelog.gz
share/doc/busyhour/copyright
share/doc/busyhour/examples/BUSYHOUR.CTL.example
share/lintian/overrides/busyhour
share/man/man1/busyhour.1.gz'

echo "== cmake --install --strip into a scratch prefix"
# The build's install manifest is the sysop's record of a real install: kept.
manifest=$build_dir/install_manifest.txt
[ -f "$manifest" ] && cp -p "$manifest" "$work/manifest.saved"
cmake --install "$build_dir" --prefix "$work/prefix" --strip >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
listed=$(sed "s|^$work/prefix/||" "$manifest" | sort)
if [ -f "$work/manifest.saved" ]; then cp -p "$work/manifest.saved" "$manifest"; else rm -f "$manifest"; fi
# What "xargs rm < build/install_manifest.txt" removes.
[ "$listed" = "$want_tree" ] || fail "install_manifest.txt lists: $listed"
tree=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
echo "$tree"
[ "$tree" = "$want_tree" ] || fail "install tree differs from: $want_tree"
[ -x "$work/prefix/bin/busyhour" ] || fail "bin/busyhour is not executable"
# Stripped as the package's: no symbol table, no debugging information.
sections=$(readelf -S -W "$work/prefix/bin/busyhour" | grep -o -E '\.(symtab|debug_[a-z]+)' | sort -u | tr '\n' ' ')
[ -z "$sections" ] || fail "bin/busyhour is not stripped: $sections"
version=$(cd "$work" && "$work/prefix/bin/busyhour" --version)
# The program where this install put it, named in the service and the manual.
names_program() {
  local where=$1 unit=$2 page=$3
  grep -q -x "ExecStart=$where -q -C %f" "$unit" || fail "$unit does not start $where"
  local cron
  cron=$(zcat "$page" | grep -E '^5 0 ')
  [ "$(grep -c -F " $where " <<<"$cron")" -eq 2 ] || fail "the manual's cron lines do not name $where: $cron"
  zcat "$page" | grep -q '@BUSYHOUR' && fail "$page holds a placeholder"
}
names_program "$work/prefix/bin/busyhour" "$work/prefix/lib/systemd/system/busyhour@.service" \
  "$work/prefix/share/man/man1/busyhour.1.gz"
[ "$version" = "BUSYHOUR Version 2.10 dated 04/25/90 14:00" ] || fail "installed busyhour --version: $version"

echo "== cpack"
(cd "$work" && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
  fail "no .deb built"
else
  echo "$(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends
  contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | sort)
  echo "$contents"
  files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/||' | sort)
  [ "$files" = "$want_tree" ] || fail "package files differ from the install tree"
  [ "$(dpkg-deb --field "$deb" Package)" = busyhour ] || fail "package name"
  [ "$(dpkg-deb --field "$deb" Version)" = 2.10 ] || fail "package version"
  cmp -s <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/bin/busyhour) "$work/prefix/bin/busyhour" ||
    fail "the package's program differs from the one cmake --install --strip installs"
  mkdir "$work/root"
  dpkg-deb --extract "$deb" "$work/root"
  names_program /usr/bin/busyhour "$work/root/usr/lib/systemd/system/busyhour@.service" \
    "$work/root/usr/share/man/man1/busyhour.1.gz"
  # The Windows zip's example has CR LF line ends; the package's keeps LF.
  cmp -s "$work/root/usr/share/doc/busyhour/examples/BUSYHOUR.CTL.example" "$source_dir/share/BUSYHOUR.CTL.example" ||
    fail "the package's example control file differs from share/BUSYHOUR.CTL.example"
  cmp -s "$work/root/usr/lib/systemd/system/busyhour@.timer" "$source_dir/share/systemd/busyhour@.timer" ||
    fail "the package's timer differs from share/systemd/busyhour@.timer"
  # systemd reads the units again after an install, an upgrade and a removal.
  for script in postinst postrm; do
    dpkg-deb --ctrl-tarfile "$deb" | tar -xO "./$script" | grep -q 'systemctl --system daemon-reload' ||
      fail "the package's $script does not reload systemd's units"
  done
  echo "== lintian"
  if command -v lintian >/dev/null; then
    # Nothing at all, not even the note that it runs as root.
    said=$(lintian "$deb" 2>&1 | grep -v -x 'running with root privileges is not recommended!')
    [ -z "$said" ] || fail "lintian: $said"
  else
    fail "lintian is not installed (scripts/setup.sh installs it)"
  fi
fi

echo "== man -l"
# The package's page, which names /usr/bin (the scratch prefix's long path
# would widen its cron lines), and a source install's, which names
# /usr/local/bin.
mkdir -p "$work/local"
(cd "$work/local" && DESTDIR=$work/local cmake -DCMAKE_INSTALL_PREFIX=/usr/local \
  -DBUSYHOUR_SOURCE_DIR="$source_dir" -DBUSYHOUR_BINDIR=bin -DBUSYHOUR_MANDIR=share/man \
  -P "$source_dir/cmake/install_program_paths.cmake" >/dev/null) || fail "install_program_paths.cmake"
for page in "$work/root/usr/share/man/man1/busyhour.1.gz" "$work/local/usr/local/share/man/man1/busyhour.1.gz"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/page.txt")
  [ -z "$warnings" ] || fail "man warns: $warnings"
  grep -q '^NAME' "$work/page.txt" && grep -q 'EXIT STATUS' "$work/page.txt" || fail "the page did not render"
  width=$(awk '{ if (length($0) > w) w = length($0) } END { print w }' "$work/page.txt")
  [ "$width" -le 80 ] || fail "rendered page $page is $width columns wide"
done

echo "== every keyword in the manual and the example"
keywords='DEBUG DRIVE BBSSYSTEM MAILSYSTEM MAIL MAILCHART MAILCHAR MAILLOG OPUS-LOGPATH TEXTPATH HEADER
MAILHEADER DEFINE IBM-DEFINE AVG HIGH NORM CALLER MAILER IBM-ASCII IBM-ANSI BINK-START
BINK-STARTTEXT BINK-END BINK-ENDTEXT OPUS-START OPUS-STARTTEXT OPUS-END OPUS-ENDTEXT OPUS-WAIT
OPUS-COMMAND ASC-CHARCLO ASC-CHARCHI ASC-CHARMLO ASC-CHARMHI ASC-CHARMDL ASC-CHARAVG IBM-CHARCLO
IBM-CHARCHI IBM-CHARCALO IBM-CHARCAHI IBM-CHARMLO IBM-CHARMHI IBM-CHARMALO IBM-CHARMAHI IBM-CHARMDL
IBM-CHARAVG'
example="$source_dir/share/BUSYHOUR.CTL.example"
for k in $keywords; do
  # A keyword's own entry in the page starts its line; so does its line in
  # the example, commented out or not.
  grep -q -E "^ {7}$k( |$)" "$work/page.txt" || fail "the manual has no entry for $k"
  grep -q -E "^;?$k( |$)" "$example" || fail "the example has no line for $k"
done
LC_ALL=C grep -q -P '[^\x01-\x7f]|\t| $|\r' "$example" && fail "the example holds a non-ASCII byte, a tab, a trailing blank or a CR"

[ $status -eq 0 ] && echo "ok install.package"
exit $status
