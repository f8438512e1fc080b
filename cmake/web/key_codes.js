// The page's key codes, made from the program's own: each screen::KeyCode of src/screen/key.hpp
// times 256 (a character is sent as itself), and the key script's break, kScriptBreakCode of
// src/backends/web/page_bridge.hpp. The build writes them for the page's modules
// (node key_codes.js OUT); the tests of those modules take them from here too.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const root = path.join(__dirname, '..', '..');

// { Enter: 256, ... , ScriptBreak: 1280 }, or throws saying what it did not find.
function keyCodes() {
  const read = (file) => fs.readFileSync(path.join(root, file), 'utf8');
  const body = /enum class KeyCode \{([^}]*)\}/.exec(read('src/screen/key.hpp'));
  if (!body) {
    throw new Error('src/screen/key.hpp has no KeyCode enumeration');
  }
  const codes = {};
  for (const item of body[1].split(',')) {
    const named = /^\s*(\w+)\s*=\s*(\d+)\s*$/.exec(item);
    if (!named) {
      throw new Error(`KeyCode's "${item.trim()}" gives no number`);
    }
    codes[named[1]] = Number(named[2]) * 256;
  }
  if (codes.Char !== 0) {
    throw new Error('KeyCode::Char is not 0: the page sends a character as itself');
  }
  delete codes.Char;
  const bridge = read('src/backends/web/page_bridge.hpp');
  const scriptBreak = /kScriptBreakCode = (\d+) \* 256;/.exec(bridge);
  if (!scriptBreak) {
    throw new Error('src/backends/web/page_bridge.hpp has no kScriptBreakCode');
  }
  codes.ScriptBreak = Number(scriptBreak[1]) * 256;
  return codes;
}

// The constants as a script: const kEnter = 256; and so on.
function keyCodesScript(codes = keyCodes()) {
  const lines = Object.entries(codes).map(([name, code]) => `const k${name} = ${code};`);
  return '// Made by cmake/web/key_codes.js from the program\'s key codes.\n' +
         `${lines.join('\n')}\n`;
}

if (require.main === module) {
  const [output] = process.argv.slice(2);
  try {
    // Written whole or not at all.
    fs.writeFileSync(`${output}.part`, keyCodesScript());
    fs.renameSync(`${output}.part`, output);
  } catch (error) {
    console.error(`key_codes.js: ${error.message}`);
    process.exit(1);
  }
}

module.exports = { keyCodes, keyCodesScript };
