'use strict';
// The page's script sends keys as code * 256 + character, with the codes of screen::KeyCode, which
// the build writes for it (cmake/web/key_codes.js): this reads the program's table again and
// compares it with what the page was built with.
//   TRAJEK_KEY_CODES  the key codes the page's script was built with
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

test('the page numbers the editing keys and a script\'s break as the program does', () => {
  const header = fs.readFileSync(path.join(root, 'src/screen/key.hpp'), 'utf8');
  const body = /enum class KeyCode \{([^}]*)\}/.exec(header);
  assert.ok(body, 'no KeyCode enumeration in key.hpp');
  const program = Object.fromEntries(
      body[1].split(',').map((item) => item.trim().split(/\s*=\s*/)).map(([n, v]) => [n, Number(v)]));
  const page = fs.readFileSync(process.env.TRAJEK_KEY_CODES, 'utf8');
  for (const name of ['Enter', 'Backspace', 'Left', 'Esc']) {
    const constant = new RegExp(`const k${name} = (\\d+);`).exec(page);
    assert.ok(constant, `the page's key codes have no k${name}`);
    assert.strictEqual(Number(constant[1]), program[name] * 256, `k${name}`);
  }
  assert.strictEqual(program.Char, 0, 'a character is sent as itself');
  const bridge = fs.readFileSync(path.join(root, 'src/backends/web/page_bridge.hpp'), 'utf8');
  const scriptBreak = /kScriptBreakCode = (\d+) \* 256;/.exec(bridge);
  assert.ok(scriptBreak, 'page_bridge.hpp has no kScriptBreakCode');
  assert.match(page, new RegExp(`const kScriptBreak = ${Number(scriptBreak[1]) * 256};`));
});
