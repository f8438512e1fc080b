// The page's side of the program, put in front of the generated module script. It owns the key
// queue and the break flag, which the program reads whenever it has yielded to the browser; it
// draws the frames the program hands over; and it starts a run of the program again on a key or
// a click once a run has ended.
//
// For tests and measurements, trajekPage.state tells what the program does ("loading",
// "running", "waiting" for a key with none typed ahead, "ended"), also as the body's data-state,
// and trajekPage.times holds performance.now() stamps of what happened last.

var trajekPage = (function () {
  // Key codes as the program numbers them (screen::KeyCode): code * 256 + character.
  const kEnter = 1 * 256;
  const kBackspace = 2 * 256;
  const kLeft = 3 * 256;
  const kEsc = 4 * 256;

  const keys = [];
  let wakeProgram = null; // resolves the program's wait for input
  let restart = null; // resolves the wait for a key or a click after a run
  const yieldChannel = new MessageChannel();
  let resumeAfterYield = null;
  yieldChannel.port1.onmessage = () => resumeAfterYield();

  const page = {
    state: 'loading',
    breakRequested: false,
    waits: 0, // how often the program has begun to wait for a key
    presents: 0, // how many pictures it has put on the canvas
    runs: 0, // how many runs have ended
    lastStatus: null,
    times: { title: null, key: null, wait: null, breakKey: null, ended: null },
  };

  let canvas = null;
  let context = null;
  let image = null;

  function setState(state) {
    page.state = state;
    document.body.dataset.state = state;
    document.getElementById('ended').hidden = state !== 'ended';
  }

  function wake() {
    if (wakeProgram) {
      const resolve = wakeProgram;
      wakeProgram = null;
      resolve();
    }
  }

  // What a key means: a key code, 'break', or null for keys the program does not take.
  function meaning(event) {
    const ctrl = event.ctrlKey;
    if (ctrl && (event.code === 'Pause' || event.key === 'Pause' || event.key === 'Cancel' ||
                 event.code === 'ScrollLock' || event.code === 'KeyC')) {
      return 'break';
    }
    switch (event.key) {
      case 'Enter': return kEnter;
      case 'Backspace': return kBackspace;
      case 'ArrowLeft': return kLeft;
      case 'Escape': return kEsc;
    }
    // AltGr arrives as Ctrl+Alt and types a character; Ctrl or Alt alone types none.
    if (event.key.length === 1 && !event.metaKey && ctrl === event.altKey) {
      const ch = event.key.charCodeAt(0);
      if (ch >= 0x20 && ch <= 0x7e) {
        return ch;
      }
    }
    return null;
  }

  function requestBreak(at) {
    if (page.state === 'ended' || page.state === 'loading') {
      return;
    }
    page.breakRequested = true;
    page.times.breakKey = at;
    wake();
  }

  function onKey(event) {
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(event.key)) {
      return;
    }
    if (page.state === 'ended') {
      event.preventDefault();
      startAgain();
      return;
    }
    const what = meaning(event);
    if (what === null) {
      return;
    }
    event.preventDefault();
    if (what === 'break') {
      requestBreak(event.timeStamp);
      return;
    }
    if (page.state === 'loading') {
      return;
    }
    keys.push(what);
    page.times.key = event.timeStamp;
    wake();
  }

  function startAgain() {
    if (restart) {
      const resolve = restart;
      restart = null;
      resolve();
    }
  }

  function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // The PNG that --snap writes of the same screen. This and traceBlob call the program's functions
  // directly, as they are called while a run is suspended: a ccall would wait for it to end.
  page.snapshotPng = function () {
    const path = Module['_trajek_snapshot']();
    if (path === 0) {
      return null;
    }
    const bytes = FS.readFile(UTF8ToString(path));
    FS.unlink(UTF8ToString(path));
    return bytes;
  };

  // The run writes its trace to a device of this script, which hands it to trajekTrace.
  const tracePath = '/dev/trajek-trace';
  function makeTraceDevice() {
    const device = FS.makedev(64, 0);
    FS.registerDevice(device, {
      read: () => 0,
      write: (stream, buffer, offset, length) => {
        trajekTrace.write(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
        return length;
      },
    });
    FS.mkdev(tracePath, device);
  }

  // The CSV that --trace writes of the same run, as far as it has come and as far as it is kept.
  page.traceBlob = function () {
    Module['_trajek_flush']();
    return trajekTrace.blob();
  };

  // Bytes of the program's memory, for measurements.
  page.memoryBytes = function () {
    return HEAPU8.length;
  };

  function showTraceCut() {
    const { kept, cut } = trajekTrace.state();
    const note = document.getElementById('trace-cut');
    note.hidden = !cut;
    note.textContent = cut ? `"Download trace" saves only this run's first ` +
                             `${(kept / (1 << 20)).toFixed(1)} MiB.` : '';
  }

  // A CSS length near `devicePixels` (not above it) that layout, which counts in 64ths of a CSS
  // pixel, keeps exactly and that is a whole number of device pixels: at 1.25 device pixels per
  // pixel, say, only every fifth device pixel is.
  function onDevicePixel(devicePixels, ratio) {
    for (let n = Math.max(0, devicePixels); n > 0; --n) {
      const sixtyFourths = (n / ratio) * 64;
      if (Math.abs(sixtyFourths - Math.round(sixtyFourths)) < 1e-6) {
        return Math.round(sixtyFourths) / 64;
      }
    }
    return 0;
  }

  // The canvas keeps 640 x 480 pixels; on the page each becomes a square of a whole number of
  // device pixels, the largest that fits, so that it stays sharp at any device pixel ratio. It
  // stands centred, on a whole device pixel.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const bar = document.getElementById('bar').offsetHeight;
    const roomWidth = Math.floor(document.documentElement.clientWidth * ratio);
    const roomHeight = Math.floor((document.documentElement.clientHeight - bar) * ratio);
    const scale = Math.max(1, Math.floor(Math.min(roomWidth / 640, roomHeight / 480)));
    canvas.style.width = (640 * scale) / ratio + 'px';
    canvas.style.height = (480 * scale) / ratio + 'px';
    canvas.style.marginLeft = onDevicePixel(Math.floor((roomWidth - 640 * scale) / 2), ratio) + 'px';
    window.matchMedia('(resolution: ' + ratio + 'dppx)')
        .addEventListener('change', fit, { once: true });
  }

  function setUp() {
    canvas = document.getElementById('screen');
    context = canvas.getContext('2d');
    image = context.createImageData(640, 480);
    fit();
    window.addEventListener('resize', fit);
    window.addEventListener('keydown', onKey);
    // The buttons never take the focus, so Enter and the blank always reach the program.
    for (const button of document.querySelectorAll('#bar button')) {
      button.addEventListener('mousedown', (event) => event.preventDefault());
    }
    document.getElementById('break').addEventListener('click', (event) => {
      event.stopPropagation();
      requestBreak(event.timeStamp);
    });
    document.getElementById('save').addEventListener('click', (event) => {
      event.stopPropagation();
      const png = page.snapshotPng();
      if (png) {
        download(new Blob([png], { type: 'image/png' }), 'trajek.png');
      }
    });
    document.getElementById('trace').addEventListener('click', async (event) => {
      event.stopPropagation();
      download(await page.traceBlob(), 'trajek-trace.csv');
    });
    trajekTrace.onChange = showTraceCut;
    document.addEventListener('click', () => {
      if (page.state === 'ended') {
        startAgain();
      }
    });
  }

  // Called by the program.

  page.present = function (rgba) {
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    page.presents += 1;
  };

  page.queued = function () {
    return keys.length;
  };

  page.takeKey = function () {
    return keys.length > 0 ? keys.shift() : -1;
  };

  // A message to itself comes back as soon as the browser has handled what was waiting, with no
  // minimum delay as a timer would have. A trace far ahead of the disk holds the program back.
  page.yieldToBrowser = function () {
    return new Promise((resolve) => {
      resumeAfterYield = resolve;
      yieldChannel.port2.postMessage(0);
    }).then(() => trajekTrace.caughtUp());
  };

  // Without a timeout (-1) this is a wait for a key, which the state shows; with one, a pause.
  page.waitInput = function (timeoutMs) {
    if (keys.length > 0 || page.breakRequested) {
      return Promise.resolve();
    }
    if (timeoutMs >= 0) {
      return new Promise((resolve) => {
        wakeProgram = resolve;
        setTimeout(() => wakeProgram === resolve && wake(), timeoutMs);
      });
    }
    return new Promise((resolve) => {
      wakeProgram = resolve;
      page.waits += 1;
      page.times.wait = performance.now();
      if (page.times.title === null) {
        page.times.title = page.times.wait;
      }
      setState('waiting');
    }).then(() => setState('running'));
  };

  async function runForever() {
    for (;;) {
      keys.length = 0;
      page.breakRequested = false;
      setState('running');
      trajekTrace.start();
      page.lastStatus = await Module.ccall('trajek_run', 'number', ['string'], [tracePath],
                                           { async: true });
      page.runs += 1;
      page.times.ended = performance.now();
      setState('ended');
      await new Promise((resolve) => { restart = resolve; });
    }
  }

  Module['onRuntimeInitialized'] = function () {
    makeTraceDevice();
    setUp();
    runForever();
  };

  return page;
})();
