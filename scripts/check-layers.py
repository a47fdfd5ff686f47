#!/usr/bin/env python3
"""Fails when a source file includes a header of a higher layer.

The layers, lowest first: engine <- rules <- services <- ui <- features <- app. A file may include headers
of its own layer and of the layers below it, with one exception: the rules are pure and include nothing
of the engine either. Tools, tests and benchmarks stand above every layer and are not checked.
Usage: check-layers.py [SOURCE_ROOT]   (prints each offending include; exit 1 if there is one)
"""
import pathlib
import re
import sys

LAYERS = ["engine", "rules", "services", "ui", "features", "app"]
# What each layer may include besides itself: the layers below it, except the engine for the rules.
ALLOWED = {layer: set(LAYERS[: i + 1]) for i, layer in enumerate(LAYERS)}
ALLOWED["rules"] = {"rules"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    src = root / "src"
    faults = []
    seen_layers = set()
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        layer = rel.parts[0]
        if layer not in ALLOWED:
            faults.append(f"{rel}: lies in no layer (src/ holds {', '.join(LAYERS)})")
            continue
        seen_layers.add(layer)
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1).split("/")[0]
            if target in ALLOWED and target not in ALLOWED[layer]:
                faults.append(f"{rel}:{number}: the {layer} layer includes \"{m.group(1)}\" of the {target} layer")
    for f in faults:
        print(f)
    missing = set(LAYERS) - seen_layers
    if missing:
        print(f"no sources found for the layers {sorted(missing)} under {src}")
        return 1
    print(f"layers: {len(faults)} includes point upwards")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
