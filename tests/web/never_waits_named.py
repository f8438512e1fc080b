#!/usr/bin/env python3
"""Every name of the program's own that the web build leaves out of Asyncify still names a
function of its libraries: a renamed function would otherwise be instrumented again, silently.

Usage: never_waits_named.py NAMES_FILE LIBRARIES_FILE   (one pattern, one library a line)
"""
import fnmatch
import subprocess
import sys


def main(names_file, libraries_file):
    patterns = [line.strip() for line in open(names_file) if line.strip()]
    libraries = [line.strip() for line in open(libraries_file) if line.strip()]
    listed = subprocess.run(['emnm', '-C', '--defined-only', *libraries], check=True,
                            capture_output=True, text=True).stdout
    # emnm prints "ADDRESS TYPE NAME"; Asyncify's patterns match the demangled name.
    names = [line.split(' ', 2)[2] for line in listed.splitlines() if line.count(' ') >= 2]
    missing = [p for p in patterns if not any(fnmatch.fnmatchcase(n, p) for n in names)]
    for pattern in missing:
        print(f'"{pattern}" names no function of {", ".join(libraries)}')
    if not patterns:
        print(f'{names_file} names nothing')
        return 1
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:]))
