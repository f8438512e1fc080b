// How long closing case 1 and drawing 20 members of its family take on the command line, native
// and under node: each run's wall time less that of the same keys without closing (the process
// start, the dialogue and one drawing), medians of several repetitions. Before timing it checks
// that each run does what it is timed for: status 0, one report line closed "converged" (20 for
// the family, the last saying the family converged), and the node build's lines those of the
// native program.
//   node bench/orbits/cli_figures.js [NATIVE [NODE_JS]]
//   (build/release/trajek and build/web/node/trajek.js unless given)
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { performance } = require('node:perf_hooks');

const root = path.join(__dirname, '../..');
const native = path.resolve(process.argv[2] || path.join(root, 'build/release/trajek'));
const nodeJs = path.resolve(process.argv[3] || path.join(root, 'build/web/node/trajek.js'));
const repeats = 7;
const keys = 'x1\\n1D-8\\n';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trajek-orbit-figures-'));

function fail(what) {
  throw new Error(what);
}

// One run: its wall time in ms and its report lines, wall times left out.
function run(command, args) {
  const report = path.join(work, 'report.jsonl');
  const started = performance.now();
  const result = spawnSync(command[0], [...command.slice(1), ...args, '--headless', '--keys', keys,
                                        '--report', report], { timeout: 120000 });
  const ms = performance.now() - started;
  if (result.status !== 0) {
    fail(`${command.join(' ')} ${args.join(' ')}: status ${result.status}: ${result.stderr}`);
  }
  const lines = fs.readFileSync(report, 'utf8').replace(/,"wall_seconds":[^}]*/g, '')
    .split('\n').filter((line) => line !== '');
  return { ms, lines };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const asked = [
  { what: 'correction of case 1', args: ['--close'], members: 1 },
  { what: '20-member family of case 1', args: ['--family=20'], members: 20 },
];

function checked(lines, members) {
  if (lines.length !== members || !lines.every((line) => line.includes('"closed":"converged"'))) {
    fail(`not ${members} closed orbits: ${lines.join('\n')}`);
  }
  if (members > 1 && !lines[members - 1].includes('"family_end":"converged"')) {
    fail(`the family did not converge: ${lines[members - 1]}`);
  }
}

try {
  const builds = [['native', [native]], ['node', [process.execPath, nodeJs]]];
  const figures = {};
  const linesOf = {};
  for (const [name, command] of builds) {
    for (const { what, args, members } of asked) {
      const base = [];
      const closed = [];
      for (let i = 0; i < repeats; ++i) {
        base.push(run(command, []).ms);
        const { ms, lines } = run(command, args);
        checked(lines, members);
        linesOf[`${name} ${what}`] = lines;
        closed.push(ms);
      }
      figures[`${name} ${what}`] = median(closed) - median(base);
    }
  }
  for (const { what } of asked) {
    if (linesOf[`native ${what}`].join('\n') !== linesOf[`node ${what}`].join('\n')) {
      fail(`the node build's report lines differ from the native ones for the ${what}`);
    }
    const n = figures[`native ${what}`];
    const w = figures[`node ${what}`];
    console.log(`${what}: native ${n.toFixed(1)} ms, node ${w.toFixed(1)} ms ` +
                `(${(w / n).toFixed(1)} times native)`);
  }
} finally {
  fs.rmSync(work, { recursive: true, force: true });
}
