// The run's trace as the page keeps it for "Download trace", put in front of the generated module
// script before page.js. A long drawing writes megabytes a second for as long as it goes on, so
// the trace goes to disk: to a file of the browser's private file system for this page
// (navigator.storage.getDirectory), through a writable stream, which fills a file of its own and
// puts it in place of the page's file only when closed, that is when the trace is downloaded.
// Where the browser has no such file system, the trace is kept in memory up to kMemoryCap bytes.
// Either way only whole lines are kept, and `cut` says when the trace kept stops before the run's.

var trajekTrace = (function () {
  const kFilePrefix = 'trajek-trace-';
  // A test may set trajekTraceCap before the page's script runs, to reach the cap soon.
  const kMemoryCap = globalThis.trajekTraceCap || 64 << 20;
  // Bytes written by the program and not yet by the disk, beyond which the program waits for it.
  const kBacklog = 8 << 20;
  const kNewline = 10;

  let file = null; // the page's file, where the browser has the file system
  const ready = (async () => {
    try {
      if (navigator.storage && navigator.storage.getDirectory &&
          'createWritable' in FileSystemFileHandle.prototype) {
        const root = await navigator.storage.getDirectory();
        await removeLeftFiles(root);
        const name = `${kFilePrefix}${crypto.randomUUID()}.csv`;
        if (navigator.locks) {
          navigator.locks.request(name, () => new Promise(() => {}));
        }
        file = await root.getFileHandle(name, { create: true });
      }
    } catch (error) {
      file = null;
    }
  })();

  // Each page, one per tab, has a file of its own and holds a lock of the file's name while it is
  // open: a file whose lock is free holds the last download of a page since closed.
  async function removeLeftFiles(root) {
    if (!navigator.locks) {
      return;
    }
    const names = [];
    for await (const name of root.keys()) {
      names.push(name);
    }
    for (const name of names.filter((name) => name.startsWith(kFilePrefix))) {
      await navigator.locks.request(name, { ifAvailable: true },
                                    (lock) => lock && root.removeEntry(name).catch(() => {}));
    }
  }

  let onChange = () => {};
  let run = null;

  // The trace of a run that starts now; the previous one is dropped.
  function start() {
    const previous = run;
    if (previous) {
      previous.cut = true; // takes nothing more; what it has on its way to the disk is dropped
      previous.done = previous.done.then(() => previous.writable && previous.writable.abort())
                                   .catch(() => {});
    }
    run = {
      pending: [], // what the program wrote since the last flush
      unwritten: 0, // bytes written by the program that no flush has kept yet
      flushQueued: false,
      done: ready, // settles once every flush queued so far has
      kept: 0, // bytes kept: whole lines, on disk or in memory
      inFile: 0, // of those, bytes in the page's file (written through to its last close)
      writable: null,
      memory: [],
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

  async function toDisk(r, bytes) {
    try {
      if (!r.writable) {
        r.writable = await file.createWritable({ keepExistingData: r.inFile > 0 });
        await r.writable.seek(r.inFile);
      }
      await r.writable.write(bytes);
      r.kept += bytes.length;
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

  function toMemory(r, bytes) {
    const room = kMemoryCap - r.kept;
    if (bytes.length > room) {
      const end = room > 0 ? bytes.lastIndexOf(kNewline, room - 1) + 1 : 0;
      r.memory.push(bytes.subarray(0, end));
      cutAt(r, r.kept + end);
      return;
    }
    r.memory.push(bytes);
    r.kept += bytes.length;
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
    const lines = bytes.subarray(0, end);
    if (file) {
      await toDisk(r, lines);
    } else {
      toMemory(r, lines);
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

  start();
  return {
    start,
    ready, // settles once the page knows whether it keeps the trace on disk

    // What the program wrote: bytes is a view of its memory, good only during this call.
    write(bytes) {
      const r = run;
      if (r.cut) {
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

    // The trace kept of the run so far, once everything written before the call is in it.
    async blob() {
      const r = run;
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
      if (!file) {
        return new Blob(r.memory, { type: 'text/csv' });
      }
      return r.inFile > 0 ? await file.getFile() : new Blob([], { type: 'text/csv' });
    },

    // { kept, cut, onDisk, unwritten } of the run's trace.
    state() {
      return { kept: run.kept, cut: run.cut, onDisk: file !== null, unwritten: run.unwritten };
    },

    set onChange(callback) {
      onChange = callback;
    },
  };
})();
