#!/usr/bin/env python3
"""Checks that the README and the documents in docs/ name only files that are there.

Usage: tests/docs/check_links.py ROOT

Reads ROOT/README.md and ROOT/docs/*.md. A relative link or image, [text](path#anchor) or
![alt](path), must name a file or folder of the tree, and its anchor a heading of the document it
names (as GitHub makes anchors of headings). A word of a code span that is a path in one of the
tree's top-level folders (`src/dialogue/trace.cpp`, `node tools/page_screenshots.js`) must name
one too: the code tour and the test catalogue name files that move. Links to other sites, fenced
code blocks and words with a placeholder (`fuzz/corpus/<target>/`) are not checked; build/ and
node_modules/ are made, not kept, so paths in them are not either.

Prints one line per fault, FILE:LINE: what, and exits 1 if there is any, 0 otherwise.
"""
import pathlib
import re
import sys

LINK = re.compile(r'(!?)\[[^\]]*\]\(([^)\s]+)(?:\s+"[^"]*")?\)')
CODE_SPAN = re.compile(r'(`+)(.+?)\1')
HEADING = re.compile(r'^(#{1,6})\s+(.*?)\s*#*\s*$')
FENCE = re.compile(r'^\s*(```|~~~)')
PATH = re.compile(r'^[\w.\-]+(/[\w.\-]+)*/?$')
EXTERNAL = re.compile(r'^[a-zA-Z][a-zA-Z0-9+.\-]*:')
MADE = {'build', 'node_modules', '.git'}


def prose_lines(text):
    """(number, line) of the lines outside fenced code blocks."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield number, line


def slug(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, spaces as hyphens."""
    text = CODE_SPAN.sub(lambda m: m.group(2), heading).lower()
    return re.sub(r'[^\w\- ]', '', text).replace(' ', '-')


def anchors(path):
    """The anchors of a markdown file's headings, repeats numbered as GitHub numbers them."""
    seen = {}
    result = set()
    for _, line in prose_lines(path.read_text(encoding='utf-8')):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        result.add(base if count == 0 else f'{base}-{count}')
    return result


def check_file(path, root, top_folders):
    faults = []
    shown = path.relative_to(root)
    for number, line in prose_lines(path.read_text(encoding='utf-8')):
        for span in CODE_SPAN.finditer(line):
            for word in span.group(2).split():
                if '/' in word and PATH.match(word) and word.split('/')[0] in top_folders:
                    if not (root / word).exists():
                        faults.append(f'{shown}:{number}: names {word}, which is not in the tree')
        for link in LINK.finditer(CODE_SPAN.sub('', line)):
            kind = 'image' if link.group(1) else 'link'
            target = link.group(2)
            if EXTERNAL.match(target):
                continue
            file_part, _, anchor = target.partition('#')
            named = (path.parent / file_part).resolve() if file_part else path
            if file_part and not named.exists():
                faults.append(f'{shown}:{number}: {kind} to {target}: no file {file_part}')
                continue
            if anchor:
                if named.is_dir() or named.suffix != '.md':
                    faults.append(f'{shown}:{number}: {kind} to {target}: an anchor in no document')
                elif anchor not in anchors(named):
                    faults.append(f'{shown}:{number}: {kind} to {target}: no heading #{anchor}')
    return faults


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = pathlib.Path(argv[1]).resolve()
    top_folders = {p.name for p in root.iterdir() if p.is_dir() and p.name not in MADE}
    documents = [root / 'README.md'] + sorted((root / 'docs').glob('*.md'))
    faults = []
    for document in documents:
        if not document.exists():
            faults.append(f'{document.relative_to(root)}: missing')
            continue
        faults += check_file(document, root, top_folders)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
