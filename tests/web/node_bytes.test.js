// Arguments and file names are bytes, and the node build passes them on as the native program
// does: names that are no UTF-8, the longest name a folder takes and one byte more, links whose
// targets are no UTF-8, a working folder of such a name, keys refused by their byte; and the
// system's refusals read as natively. Each case runs both programs in folders alike and compares
// status, standard output and error, and every name left in the folder.
'use strict';
const assert = require('node:assert');
const crypto = require('node:crypto');
const fs = require('node:fs');
const { describe, it } = require('node:test');
const { programs, runBytes, listing, folder } = require('./node_alike');

const b = (text) => Buffer.from(text, 'latin1');
const case1 = b('x1\\n1D-8\\n');
const long = (length) => b(`${'n'.repeat(length - 4)}.csv`);

// Each case: the words after the program (bytes), and what the folder holds beforehand: folders,
// files and links (name to target), all names as bytes; `cwd` runs in one of its folders;
// `sizes: false` compares the names of the files left, not their sizes.
const cases = [
  { name: 'a trace named by bytes that are no UTF-8',
    args: [b('--keys'), case1, b('--trace'), b('\xff\x9b.csv')] },
  { name: 'two names that decode alike are two files',
    args: [b('--keys'), case1, b('--trace'), b('\xff.csv'), b('--report'), b('\xfe.csv')],
    sizes: false },
  { name: 'the same name twice is one file',
    args: [b('--keys'), case1, b('--trace'), b('\xff.csv'), b('--report'), b('./\xff.csv')] },
  { name: 'a key script with the byte 0xFF', args: [b('--keys'), b('x\xff')] },
  { name: 'a key script with a UTF-8 character', args: [b('--keys'), b('x\xc3\xa9')] },
  { name: 'a text dump into a folder named by such bytes',
    args: [b('--keys'), case1, b('--text'), b('\xfc/t.txt')], folders: [b('\xfc')] },
  { name: 'a trace into a missing folder named by such bytes',
    args: [b('--keys'), case1, b('--trace'), b('\xfa\x80/t.csv')] },
  { name: 'a trace through a link to a name of such bytes',
    args: [b('--keys'), case1, b('--trace'), b('link')], links: [[b('link'), b('\xfd.csv')]] },
  { name: 'a working folder named by such bytes',
    args: [b('--keys'), case1, b('--trace'), b('t.csv'), b('--snap'), b('s\xf0.png')],
    folders: [b('\xfb')], cwd: b('\xfb') },
  { name: 'the longest name a folder takes', args: [b('--keys'), case1, b('--trace'), long(255)] },
  { name: 'a name one byte longer', args: [b('--keys'), case1, b('--trace'), long(256)] },
  { name: 'a path longer than the system takes',
    args: [b('--keys'), case1, b('--trace'), Buffer.concat([b('./'.repeat(2100)), b('t.csv')])] },
  { name: 'a trace through a link to itself',
    args: [b('--keys'), case1, b('--trace'), b('loop/t.csv')], links: [[b('loop'), b('loop')]] },
  { name: 'a trace under a plain file',
    args: [b('--keys'), case1, b('--trace'), b('plain/t.csv')], files: [b('plain')] },
  { name: 'a trace that is a folder',
    args: [b('--keys'), case1, b('--trace'), b('\xf9')], folders: [b('\xf9')] },
];

const digest = (bytes) => `${bytes.length} bytes, sha256 ` +
                          crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 16);

async function outcome(program, row) {
  const dir = folder(program);
  const at = (name) => Buffer.concat([b(`${dir}/`), name]);
  for (const name of row.folders || []) {
    fs.mkdirSync(at(name));
  }
  for (const name of row.files || []) {
    fs.writeFileSync(at(name), 'plain\n');
  }
  for (const [name, target] of row.links || []) {
    fs.symlinkSync(target, at(name));
  }
  const words = [...programs[program].map(b), b('--headless'), ...row.args];
  const result = await runBytes(words, row.cwd ? at(row.cwd) : b(dir), 60000);
  return { status: result.status, signal: result.signal, stdout: digest(result.stdout),
           stderr: result.stderr.toString('latin1'),
           files: listing(dir, { sizes: row.sizes !== false }) };
}

describe('the node build takes arguments and names as bytes, as the native program', () => {
  for (const row of cases) {
    it(row.name, { timeout: 120000 }, async () => {
      const want = await outcome('native', row);
      const got = await outcome('node', row);
      assert.deepStrictEqual(got, want);
    });
  }
});
