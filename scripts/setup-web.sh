#!/usr/bin/env bash
# Installs what the browser build needs (emscripten, Chromium, the test driver) and builds its libraries
# from Debian's source packages once, into a cache outside the clone keyed by their versions. Prints
# nothing but the cache's prefix on its last line; a second run takes seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${GM_WEB_CACHE:-/var/cache/glide-marble-web}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

packages=(emscripten chromium nodejs npm python3-fonttools fonts-noto-cjk dpkg-dev tcl cmake ninja-build pkg-config)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    # Node.js may come from another archive under the same command.
    case $p in nodejs | npm) command -v "${p/nodejs/node}" >/dev/null && continue ;; esac
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}" >&2
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The page's test driver, exactly as the lockfile records it.
web_tests="$root/tests/web"
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi

# Debian's source packages, from the same archives this machine installs from.
source_list=/etc/apt/sources.list.d/glide-marble-web-src.sources
entry=$("$root/scripts/web/source-entry.sh")
if [ -z "$entry" ]; then
  echo "setup-web: this machine has no Debian archive entry to make a source entry from" >&2
  exit 1
fi
if [ ! -f "$source_list" ] || [ "$(cat "$source_list")" != "$entry" ]; then
  printf '%s\n' "$entry" | "${sudo_cmd[@]}" tee "$source_list" >/dev/null
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

sources=(libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype harfbuzz sqlite3 openssl libsndfile libogg libvorbis flac opus
  fmtlib nlohmann-json3 cli11 libstb)
# The versions apt would fetch now (each .dsc names its version), and the compiler's.
versions=$(apt-get source --print-uris -qq "${sources[@]}" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | sort)
if [ "$(printf '%s\n' "$versions" | grep -c .)" -ne ${#sources[@]} ]; then
  echo "setup-web: apt knows no source of some of: ${sources[*]}" >&2
  exit 1
fi
key=$( (cat /usr/share/emscripten/emscripten-version.txt; printf '%s\n' "$versions") | sha1sum | cut -c1-16)
prefix="$cache/$key"

"${sudo_cmd[@]}" mkdir -p "$cache/src"
[ -w "$cache" ] || "${sudo_cmd[@]}" chown "$(id -u):$(id -g)" "$cache" "$cache/src"
for dsc in $versions; do
  [ -f "$cache/src/$dsc" ] && continue
  pkg=${dsc%%_*}
  echo "setup-web: fetching the source of $pkg" >&2
  (cd "$cache/src" && apt-get source -qq --only-source "$pkg" >/dev/null 2>"$cache/src/$pkg.log") ||
    { cat "$cache/src/$pkg.log" >&2; exit 1; }
done

"$root/scripts/web/build-deps.sh" "$cache/src" "$prefix" >&2
echo "$prefix"
