// The run's trace as the page keeps it for "Download trace", put in front of the generated module
// script before page.js. Only a run started with `keep` keeps its trace, and only its first
// kBound bytes of whole lines: a long drawing writes megabytes a second for as long as it goes
// on. Where the browser has one, the trace goes to a file of its private file system for this
// page (navigator.storage.getDirectory), through a writable stream, which fills a file of its own
// and puts it in place of the page's file only when closed, that is when the trace is downloaded;
// elsewhere it is kept in memory. `cut` says when the trace kept stops before the run's, and `at`
// the time t of its last line. A new run removes the last one's file; a page since closed leaves
// its file to the next visit, which removes it.

var trajekTrace = (function () {
  const kFilePrefix = 'trajek-trace-';
  // A test may set trajekTraceCap before the page's script runs, to reach the bound soon.
  const kBound = globalThis.trajekTraceCap || 64 << 20;
  // Bytes written by the program and not yet by the disk, beyond which the program waits for it.
  const kBacklog = 8 << 20;
  const kNewline = 10;

  let root = null; // the private file system's folder, where the browser has one
  let name = ''; // of this page's file there, made when a run first keeps a line
  const ready = (async () => {
    try {
      if (navigator.storage && navigator.storage.getDirectory &&
          'createWritable' in FileSystemFileHandle.prototype) {
        const folder = await navigator.storage.getDirectory();
        await removeLeftFiles(folder);
        name = `${kFilePrefix}${crypto.randomUUID()}.csv`;
        if (navigator.locks) {
          navigator.locks.request(name, () => new Promise(() => {}));
        }
        root = folder;
      }
    } catch (error) {
      root = null;
    }
  })();

  // Each page, one per tab, holds a lock of its file's name while it is open: a file whose lock
  // is free (or the browser's own file beside it, named after it) is a page's since closed.
  async function removeLeftFiles(folder) {
    if (!navigator.locks) {
      return;
    }
    const names = [];
    for await (const entry of folder.keys()) {
      names.push(entry);
    }
    for (const left of names.filter((entry) => entry.startsWith(kFilePrefix))) {
      const lockName = left.includes('.csv') ? left.slice(0, left.indexOf('.csv') + 4) : left;
      await navigator.locks.request(lockName, { ifAvailable: true },
                                    (lock) => lock && folder.removeEntry(left).catch(() => {}));
    }
  }

  // The page's file, none until a run keeps a line on disk.
  let file = null;
  async function removeFile() {
    if (root && file) {
      file = null;
      await root.removeEntry(name).catch(() => {});
    }
  }

  // A page closed for good takes its file with it where the browser lets it finish.
  addEventListener('pagehide', (event) => {
    if (!event.persisted && run) {
      run.cut = true;
      run.done.then(() => run.writable && run.writable.abort()).then(removeFile).catch(() => {});
    }
  });

  let onChange = () => {};
  let run = null;

  // The trace of a run that starts now, kept or not; the previous one is dropped, and its file.
  function start(keep) {
    const previous = run;
    let done = ready;
    if (previous) {
      previous.cut = true; // takes nothing more; what it has on its way to the disk is dropped
      done = previous.done.then(() => previous.writable && previous.writable.abort())
                          .catch(() => {}).then(removeFile);
    }
    run = {
      keep: Boolean(keep),
      pending: [], // what the program wrote since the last flush
      unwritten: 0, // bytes written by the program that no flush has kept yet
      flushQueued: false,
      done, // settles once every flush queued so far has
      kept: 0, // bytes kept: whole lines, on disk or in memory
      inFile: 0, // of those, bytes in the page's file (written through to its last close)
      writable: null,
      memory: [],
      last: null, // the last lines kept, for the time of the last one
      cut: false,
    };
    onChange();
  }

  function concatenated(parts) {
    const all = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      all.set(part, at);
      at += part.length;
    }
    return all;
  }

  function cutAt(r, kept) {
    r.kept = kept;
    r.cut = true;
    r.pending = [];
    r.unwritten = 0;
    onChange();
  }

  // The time t of the last line kept: its first field, as the program wrote it; '' for none.
  function lastTime(r) {
    if (!r.last || r.last.length === 0) {
      return '';
    }
    const from = r.last.lastIndexOf(kNewline, r.last.length - 2) + 1;
    const t = new TextDecoder().decode(r.last.subarray(from, r.last.length - 1)).split(',')[0];
    return t === 't' ? '' : t;
  }

  // Of whole lines, those that fit within the bound; a cut when not all do.
  function bounded(r, lines) {
    const room = kBound - r.kept;
    if (lines.length <= room) {
      return { lines, cut: false };
    }
    const end = room > 0 ? lines.lastIndexOf(kNewline, room - 1) + 1 : 0;
    return { lines: lines.subarray(0, end), cut: true };
  }

  async function toDisk(r, lines) {
    try {
      if (!file) {
        file = await root.getFileHandle(name, { create: true });
      }
      if (!r.writable) {
        r.writable = await file.createWritable({ keepExistingData: r.inFile > 0 });
        await r.writable.seek(r.inFile);
      }
      if (lines.length > 0) {
        await r.writable.write(lines);
        r.kept += lines.length;
        r.last = lines;
      }
    } catch (error) {
      // The disk is full or the file lost: what has been written is kept, if it can be.
      const writable = r.writable;
      r.writable = null;
      try {
        await writable.truncate(r.kept);
        await writable.close();
        r.inFile = r.kept;
      } catch (closing) {
        r.kept = r.inFile;
      }
      cutAt(r, r.kept);
    }
  }

  function toMemory(r, lines) {
    if (lines.length > 0) {
      r.memory.push(lines);
      r.kept += lines.length;
      r.last = lines;
    }
  }

  // Keeps what the program has written: the whole lines, or everything when `all`.
  async function flush(r, all) {
    r.flushQueued = false;
    if (r.cut || r.pending.length === 0) {
      return;
    }
    const bytes = concatenated(r.pending);
    const end = all ? bytes.length : bytes.lastIndexOf(kNewline) + 1;
    r.pending = end < bytes.length ? [bytes.subarray(end)] : [];
    if (end === 0) {
      return;
    }
    const { lines, cut } = bounded(r, bytes.subarray(0, end));
    if (root) {
      await toDisk(r, lines);
    } else {
      toMemory(r, lines);
    }
    if (cut && !r.cut) {
      cutAt(r, r.kept);
    }
    if (!r.cut) {
      r.unwritten -= end;
    }
  }

  // Every task settles its own failures; one that still fails leaves the next ones to run.
  function queue(r, task) {
    r.done = r.done.then(task).catch(() => {});
    return r.done;
  }

  start(false);
  return {
    start,
    ready, // settles once the page knows whether it keeps the trace on disk
    bound: kBound,

    // What the program wrote: bytes is a view of its memory, good only during this call.
    write(bytes) {
      const r = run;
      if (r.cut || !r.keep) {
        return;
      }
      r.pending.push(bytes.slice());
      r.unwritten += bytes.length;
      if (!r.flushQueued) {
        r.flushQueued = true;
        queue(r, () => flush(r, false));
      }
    },

    // Settles at once, or once the disk has caught up with the program.
    caughtUp() {
      return run && run.unwritten > kBacklog ? run.done : Promise.resolve();
    },

    // The trace kept of the run so far, once everything written before the call is in it; null
    // for a run that keeps none.
    async blob() {
      const r = run;
      if (!r.keep) {
        return null;
      }
      await queue(r, async () => {
        await flush(r, true);
        if (r.writable) {
          const writable = r.writable;
          r.writable = null;
          try {
            await writable.close();
            r.inFile = r.kept;
          } catch (error) {
            cutAt(r, r.inFile);
          }
        }
      });
      if (!root) {
        return new Blob(r.memory, { type: 'text/csv' });
      }
      return r.inFile > 0 && file ? await file.getFile() : new Blob([], { type: 'text/csv' });
    },

    // { keep, kept, cut, at, onDisk, unwritten } of the run's trace; `at` is the time t of the
    // last line kept of a cut one.
    state() {
      return { keep: run.keep, kept: run.kept, cut: run.cut, at: run.cut ? lastTime(run) : '',
               onDisk: root !== null, unwritten: run.unwritten };
    },

    set onChange(callback) {
      onChange = callback;
    },
  };
})();
