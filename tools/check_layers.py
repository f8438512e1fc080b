#!/usr/bin/env python3
"""Checks that no file of src/ includes a header of a layer it may not use.

Usage: tools/check_layers.py [SRC_DIR [TABLE]]   (defaults: src/ and tools/layers.txt beside it)

Prints one line per include against the table and exits 1 if there is any, 0 otherwise.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_table(path):
    allowed = {}
    for line in path.read_text().splitlines():
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        layer, _, below = line.partition(':')
        allowed[layer.strip()] = set(below.split()) | {layer.strip()}
    return allowed


def layer_of(relative, layers):
    """The longest layer folder that holds the path, or None."""
    best = None
    for layer in layers:
        if relative == layer or relative.startswith(layer + '/'):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def main(argv):
    root = pathlib.Path(__file__).resolve().parent.parent
    src = pathlib.Path(argv[1]) if len(argv) > 1 else root / 'src'
    table = pathlib.Path(argv[2]) if len(argv) > 2 else root / 'tools' / 'layers.txt'
    allowed = read_table(table)
    faults = []
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.cpp', '.hpp', '.h'):
            continue
        relative = path.relative_to(src).as_posix()
        layer = layer_of(relative, allowed)
        if layer is None:
            faults.append(f'{relative}: in no layer of {table.name}')
            continue
        for number, text in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            header = match.group(1)
            if '/' not in header:
                faults.append(f'{relative}:{number}: "{header}" names no layer')
                continue
            target = layer_of(header, allowed)
            if target is None or target not in allowed[layer]:
                faults.append(f'{relative}:{number}: {layer} may not include "{header}"')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
