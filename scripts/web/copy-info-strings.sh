#!/bin/sh
# Copies the INFO strings of a linked program's .wasm into its .js as one comment line each.
js=$1
wasm=${js%.js}.wasm
[ -f "$wasm" ] || exit 0
strings -a "$wasm" | grep -a 'INFO:' | sed 's|^|// |' >> "$js"
exit 0
