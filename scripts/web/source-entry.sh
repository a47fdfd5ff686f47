#!/usr/bin/env bash
# Writes the source-package entry of this machine's own Debian archives (same addresses and suites,
# Types: deb-src) to stdout, read from its apt sources in either format.
set -euo pipefail
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
  # Only the entries that carry Debian's own archives (signed with Debian's keyring).
  awk -v RS= -v ORS='\n\n' '/debian-archive-keyring/ && /(^|\n)Types:[^\n]*deb([ \n]|$)/ {
      gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f"
done
