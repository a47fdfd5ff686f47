#!/usr/bin/env bash
# Checks the release packages as a packager would: builds them from a release build tree, unpacks the
# .deb into a temporary root and runs the game from there, then runs Debian's own checkers.
# Usage: scripts/check-package.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

rm -f "$build"/glide-marble_*.deb "$build"/glide-marble-*.tar.gz
(cd "$build" && cpack -G "DEB;TGZ" >/dev/null)
deb=$(ls "$build"/glide-marble_*.deb)
tgz=$(ls "$build"/glide-marble-*.tar.gz)
dpkg-deb -x "$deb" "$root/unpacked"
echo "package: $(basename "$deb") $(du -k "$deb" | cut -f1) KiB, $(basename "$tgz") $(du -k "$tgz" | cut -f1) KiB," \
     "installed $(du -sk "$root/unpacked" | cut -f1) KiB"
echo "depends: $(dpkg-deb -f "$deb" Depends)"

# The unpacked game, run from elsewhere with a fresh data folder, must find its own assets and draw.
"$build/tests/e2e/test_package" --root "$root/unpacked"

desktop-file-validate "$root/unpacked/usr/share/applications/"*.desktop
appstreamcli validate --no-net --pedantic "$root/unpacked/usr/share/metainfo/"*.metainfo.xml
# Errors fail the check; warnings are printed for the maintainer.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package checks passed"
