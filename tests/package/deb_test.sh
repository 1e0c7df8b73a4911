#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from this build, unpacked with
# dpkg-deb into a folder of its own, its programs run from there and its desktop files
# validated.
#   deb_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_eq() { [ "$2" = "$3" ] || fail "$1: expected [$3], got [$2]"; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$work/out/quillon_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# The control file: name, version, and the libraries dpkg-shlibdeps found.
expect_eq Package "$(dpkg-deb -f "$deb" Package)" quillon
expect_eq Version "$(dpkg-deb -f "$deb" Version)" "$version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libqt6widgets6; do
  [[ "$depends" == *"$lib "* ]] || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/quillon usr/bin/quillon-cli usr/share/quillon/quillon.sil \
         usr/share/applications/org.quillon.Quillon.desktop \
         usr/share/metainfo/org.quillon.Quillon.metainfo.xml \
         usr/share/mime/packages/org.quillon.Quillon.xml \
         usr/share/icons/hicolor/scalable/apps/org.quillon.Quillon.svg \
         usr/share/icons/hicolor/48x48/apps/org.quillon.Quillon.png \
         usr/share/icons/hicolor/256x256/apps/org.quillon.Quillon.png \
         usr/share/man/man1/quillon.1.gz usr/share/man/man1/quillon-cli.1.gz \
         usr/share/doc/quillon/copyright usr/share/doc/quillon/changelog.gz; do
  [ -f "$root/$f" ] || fail "the package lacks $f"
done

# The unpacked programs: the version, and English from share/quillon beside bin/.
home="$work/home"
mkdir -p "$home"
run() { env -i PATH=/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$work" "$@"; }
expect_eq "quillon-cli --version" "$(run "$root/usr/bin/quillon-cli" --version)" "quillon-cli $version"
expect_eq "quillon --version" "$(run "$root/usr/bin/quillon" --version)" "quillon $version"
help=$(run LC_ALL=en_US.UTF-8 "$root/usr/bin/quillon-cli" help build 2>"$work/cli.err")
[[ "$help" == "Usage: quillon-cli build PROJECT -o OUT.ts|-"* ]] || fail "quillon-cli is not English: $help"
[ -s "$work/cli.err" ] && fail "quillon-cli complains: $(cat "$work/cli.err")"
help=$(run LC_ALL=en_US.UTF-8 "$root/usr/bin/quillon" --help)
[[ "$help" == "Usage: quillon [PROJECT.nip]"* ]] || fail "quillon is not English: $help"

# The desktop program starts offscreen and keeps running until it is ended; it writes
# nothing into the installation.
rc=0
run QT_QPA_PLATFORM=offscreen LC_ALL=en_US.UTF-8 timeout 5 "$root/usr/bin/quillon" >"$work/gui.log" 2>&1 || rc=$?
expect_eq "quillon offscreen (124: still running when timeout ended it)" "$rc" 124
grep -v -E 'XDG_RUNTIME_DIR|^$' "$work/gui.log" && fail "quillon printed something"
left=$(find "$root/usr/bin" -newer "$deb" ! -type d)
[ -z "$left" ] || fail "quillon wrote into its installation: $left"

# The desktop integration validates.
desktop-file-validate "$root/usr/share/applications/org.quillon.Quillon.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quillon.Quillon.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "appstreamcli validate"; }
mime="$work/mime"
mkdir -p "$mime/packages"
cp "$root/usr/share/mime/packages/org.quillon.Quillon.xml" "$mime/packages/"
update-mime-database -V "$mime" >"$work/mime.log" 2>&1 || { cat "$work/mime.log" >&2; fail "update-mime-database"; }
grep -i -E 'warn|error|invalid' "$work/mime.log" && fail "update-mime-database complains"
grep -q '^50:application/x-quillon-project:\*\.nip$' "$mime/globs2" || fail "no *.nip glob in $(cat "$mime/globs2")"
[ -f "$mime/application/x-quillon-project.xml" ] || fail "no MIME type made"
grep -q 'Exec=quillon %f' "$root/usr/share/applications/org.quillon.Quillon.desktop" || fail "the menu entry passes no file"

# The man pages render without complaint and name every command and option of the tool.
for page in quillon quillon-cli; do
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man $page"
  [ -s "$work/$page.err" ] && fail "man $page: $(cat "$work/$page.err")"
done
commands=$(run LC_ALL=C.UTF-8 "$root/usr/bin/quillon-cli" --lang en --help | sed -n 's/^  quillon-cli \([a-z]*\).*/\1/p')
[ -n "$commands" ] || fail "no commands listed"
for command in $commands; do
  grep -q -E "^ +(quillon-cli )?$command\b" "$work/quillon-cli.txt" || fail "quillon-cli(1) lacks the command $command"
  for option in $(run "$root/usr/bin/quillon-cli" --lang en help "$command" | grep -o -E '(^| )--?[a-z]+' | sort -u); do
    grep -q -- "$option" "$work/quillon-cli.txt" || fail "quillon-cli(1) lacks $option of $command"
  done
done
statuses=$(for command in $commands; do
  run "$root/usr/bin/quillon-cli" --lang en help "$command" | sed -n '/^Exit status:/,$s/^  \([0-9]\)  .*/\1/p'
done | sort -u)
[ -n "$statuses" ] || fail "no exit statuses listed"
for status in $statuses; do
  grep -q -E "^ +$status +[A-Z(]" "$work/quillon-cli.txt" || fail "quillon-cli(1) lacks exit status $status"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package quillon_${version}_amd64.deb: all checks passed"
