#!/usr/bin/env python3
"""The link check on small trees: what it must refuse, naming the line, and what it must let be.

Usage: tests/docs/check_links_test.py CHECK   (the path of check_links.py)

Each case is a README.md (and a docs/guide.md) in a tree that holds src/app/main.cpp,
docs/picture.png and this guide; the check is run as a program, as CTest runs it on the real tree.
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = None

GUIDE = """# The guide

## The web build's tests

Back to the [README](../README.md), and [down](#the-web-builds-tests).
"""

# (what, README text, the fault lines expected: empty when the README is sound)
CASES = [
    ('a link to a file that is there',
     'See [the guide](docs/guide.md).\n', []),
    ('a link to a folder that is there',
     'See [the code](src/app/).\n', []),
    ('a link to a file that is not',
     'See [testing](docs/testing.md).\n',
     ['README.md:1: link to docs/testing.md: no file docs/testing.md']),
    ('an image that is there',
     '![a picture](docs/picture.png "its title")\n', []),
    ('an image that is not',
     '# Title\n\n![a picture](docs/page-phone.png)\n',
     ['README.md:3: image to docs/page-phone.png: no file docs/page-phone.png']),
    ('an anchor of a heading with an apostrophe',
     '[tests](docs/guide.md#the-web-builds-tests)\n', []),
    ('an anchor no heading gives',
     '[tests](docs/guide.md#the-web-tests)\n',
     ['README.md:1: link to docs/guide.md#the-web-tests: no heading #the-web-tests']),
    ('an anchor in the same document, the second of two equal headings',
     '## Set-up\n\n## Set-up\n\n[again](#set-up-1)\n', []),
    ('an anchor in the same document that is not there',
     '## Set-up\n\n[again](#install)\n',
     ['README.md:3: link to #install: no heading #install']),
    ('an anchor in a file that is no document',
     '[main](src/app/main.cpp#L3)\n',
     ['README.md:1: link to src/app/main.cpp#L3: an anchor in no document']),
    ('links to other sites',
     '[a site](https://example.org/x.md) <http://127.0.0.1:8000/> [mail](mailto:a@b)\n', []),
    ('a link shown as code, inline and fenced',
     '`[x](missing.md)`\n\n```\n[x](missing.md) `src/gone.cpp`\n```\n', []),
    ('a path in a code span that is there, alone and among words',
     'The tour: `src/app/main.cpp`, `src/app/`, `python3 src/app/main.cpp --x`.\n', []),
    ('a path in a code span that is not',
     'Text\n`src/dialogue/trace.cpp` and `bash src/app/old.sh --x`\n',
     ['README.md:2: names src/dialogue/trace.cpp, which is not in the tree',
      'README.md:2: names src/app/old.sh, which is not in the tree']),
    ('paths with placeholders, in made folders or outside the tree',
     '`src/app/<name>.cpp` `build/release/trajek` `share/doc/trajek` `screen/backend.hpp`\n', []),
]


class CheckLinks(unittest.TestCase):
    def run_check(self, readme):
        with tempfile.TemporaryDirectory() as work:
            root = pathlib.Path(work)
            (root / 'src' / 'app').mkdir(parents=True)
            (root / 'src' / 'app' / 'main.cpp').write_text('int main() {}\n')
            (root / 'docs').mkdir()
            (root / 'docs' / 'picture.png').write_bytes(b'\x89PNG')
            (root / 'docs' / 'guide.md').write_text(GUIDE)
            (root / 'README.md').write_text(readme)
            done = subprocess.run([sys.executable, CHECK, str(root)], capture_output=True,
                                  text=True, timeout=30)
            return done.returncode, done.stdout

    def test_cases(self):
        for what, readme, expected in CASES:
            with self.subTest(what):
                status, said = self.run_check(readme)
                self.assertEqual(said.splitlines(), expected)
                self.assertEqual(status, 1 if expected else 0)

    def test_missing_readme(self):
        with tempfile.TemporaryDirectory() as work:
            done = subprocess.run([sys.executable, CHECK, work], capture_output=True, text=True,
                                  timeout=30)
            self.assertEqual((done.returncode, done.stdout), (1, 'README.md: missing\n'))


if __name__ == '__main__':
    CHECK = sys.argv.pop(1)
    unittest.main()
