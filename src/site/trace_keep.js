// Whether the page keeps the trace of its runs: the toggle "keep trace" beside "Download trace",
// off unless asked for, from the next run on, kept between visits like the views and carried by
// links as trace=on or trace=off. A run whose trace is not kept is drawn again from the same keys
// at full speed, keeping it, when "Download trace" asks for it at a wait; elsewhere the page says
// how to get it. The texts and the link's value need no page: tests/site runs them under node.

// The link's value of the toggle: true, false, or null for a value it does not take.
function readTraceKeep(text) {
  return text === 'on' ? true : text === 'off' ? false : null;
}

const traceKeepText = (keep) => (keep ? 'on' : 'off');

// What the page says of a trace kept only in part: its bytes, and the time t of its last line.
function traceCutNote(kept, at) {
  const where = at === '' ? '' : `, to t = ${at}`;
  return `"Download trace" saves only this run's first ${(kept / (1 << 20)).toFixed(1)} MiB` +
         `${where}.`;
}

// What the page says where it cannot draw the trace again: during a drawing, or with no keys.
const traceNotKept =
    'This run\'s trace is not kept: turn on "keep trace" and draw it again, or, at the next ' +
    'wait for a key, "Download trace" draws it again at full speed and keeps it.';

// The page's side: the toggle, and "Download trace".
const traceKeepKey = 'trajek-trace';
let traceKeepOnce = false; // the next run keeps its trace, to download it: a drawing again
let traceReplayed = false; // while a run draws its trace again for its download

function setTraceKeep(keep, store) {
  element('keep-trace').checked = keep;
  if (store) {
    keepSetting(traceKeepKey, traceKeepText(keep));
  }
}

function storedTraceKeep() {
  const stored = keptSetting(traceKeepKey);
  return (stored !== null && readTraceKeep(stored)) || false;
}

// Whether the run that starts now keeps its trace.
function runKeepsTrace() {
  const keep = element('keep-trace').checked || traceKeepOnce;
  traceKeepOnce = false;
  return keep;
}

function setUpTraceKeep() {
  // The bound is said beside the toggle, and where that has no room, when it is turned on.
  const bound = `${(trajekTrace.bound / (1 << 20)).toFixed(0)} MiB`;
  element('trace-bound').textContent = bound;
  element('keep-trace').addEventListener('change', (event) => {
    setTraceKeep(event.target.checked, true);
    // A trace is a run's, from the title: the toggle holds from the next one.
    say(event.target.checked ? `The trace, its first ${bound}, is kept from the next start at ` +
                               'the title.'
                             : 'The trace is not kept from the next start at the title.');
    if (!event.target.matches(':focus-visible')) {
      event.target.blur();
    }
  });
}

// "Download trace": the trace kept, or the same keys drawn again at full speed to keep it.
async function downloadTrace() {
  const blob = await page.traceBlob();
  if (blob) {
    download(blob, 'trajek-trace.csv');
    return;
  }
  const idle = page.state === 'waiting' && page.queued() === 0;
  if (!idle || page.session === '' || !replaySession()) {
    say(traceNotKept);
    return;
  }
  say('Drawing this run again at full speed, to keep its trace…');
  traceReplayed = true;
  traceKeepOnce = true;
}

// Called at each wait for a key and at each end of a run: a run drawn again for its trace has
// come back to where it was, so the trace is downloaded.
async function traceReplayDone() {
  if (!traceReplayed || keys.length > 0 || linkKeys.length > 0) {
    return;
  }
  traceReplayed = false;
  say('');
  const blob = await page.traceBlob();
  if (blob) {
    download(blob, 'trajek-trace.csv');
  }
}
