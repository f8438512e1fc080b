// Minifies a script of the page for download: node minify.js IN OUT. The page's script, the
// program's glue and the worker are each one classic script, so even their top-level names are
// theirs to shorten, but for the globals that the tests and the figures read.
'use strict';
const fs = require('node:fs');
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
const options = {
  toplevel: true,
  compress: { passes: 2 },
  mangle: { reserved: ['trajekPage', 'trajekTrace'] },
  format: { comments: false },
};

minify(fs.readFileSync(input, 'utf8'), options).then((result) => {
  // Written whole or not at all: a build stopped half-way leaves no half a script.
  fs.writeFileSync(`${output}.part`, result.code);
  fs.renameSync(`${output}.part`, output);
}).catch((error) => {
  console.error(`minify.js: ${input}: ${error.message}`);
  process.exit(1);
});
