// Loads scripts of the page (src/site) under node, without a browser: each in order in one fresh
// context, as the build puts them in one scope after the key codes, with only the globals they
// need.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { keyCodesScript } = require('../../cmake/web/key_codes');

const site = path.join(__dirname, '..', '..', 'src', 'site');

// The names given, as the scripts (file names without .js) define them.
function load(scripts, names) {
  const context = vm.createContext({ TextEncoder, TextDecoder });
  vm.runInContext(keyCodesScript(), context, { filename: 'key_codes.js' });
  for (const script of scripts) {
    const file = path.join(site, `${script}.js`);
    vm.runInContext(fs.readFileSync(file, 'utf8'), context, { filename: file });
  }
  return vm.runInContext(`({ ${names.join(', ')} })`, context);
}

// A value made in the context as a plain value of this realm, for deepStrictEqual.
const plain = (value) => JSON.parse(JSON.stringify(value));

module.exports = { load, plain };
