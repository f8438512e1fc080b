// Put in front of the node build's module script, so that the program under node behaves as the
// native one: its arguments and file names, its signals, its files and its messages.
//
// Node runs this script twice. On node's main thread it is only the launcher: the program runs
// synchronously from start to end, and node hands a signal to JavaScript only between two turns
// of its event loop, so the program runs in a worker thread while the main thread waits for
// signals. A signal that would end the native program (SIGUSR1 too: a listener keeps node from
// opening its inspector) removes the hidden files the program is writing and ends the process by
// that same signal. The two threads share the names of those files and a lock: the worker holds
// it while it creates, renames or removes one, the main thread takes it for good before it
// removes them, so no hidden file is made or left after that.
//
// In the worker, the program's files are node's own (NODERAWFS), with these differences:
// - arguments and paths are bytes, as the system passes them: node would decode them as UTF-8
//   and put U+FFFD for what is not. They are kept here as strings of one character per byte,
//   and given to node as Buffers;
// - a name longer than the system takes is refused by the system, not cut short;
// - every file is written at a position, as pwrite does, and a pipe, a socket or a terminal has
//   none ("Invalid seek"): only regular files and block devices keep a position, everything else
//   is written as write does, where it stands;
// - the standard streams have no path, so fstat finds no file behind them: they are named as the
//   system names them, which leads to the very file, pipe or terminal of node's own;
// - a write into a pipe that nobody reads raises SIGPIPE, which ends the process as it ends the
//   native program: the write waits for that instead of reporting the error.
const threads = require('node:worker_threads');

// Every signal whose default action ends the process and that node lets a script handle, as the
// native program's list has them.
const endingSignals = ['SIGHUP', 'SIGINT', 'SIGQUIT', 'SIGTERM', 'SIGUSR1', 'SIGUSR2', 'SIGALRM',
                       'SIGPIPE', 'SIGVTALRM', 'SIGPROF', 'SIGXCPU', 'SIGXFSZ', 'SIGIO', 'SIGPWR',
                       'SIGSTKFLT'].filter((name) => name in require('node:os').constants.signals);

// The shared words: the lock (free, held by the worker, taken by the main thread for good) and a
// word to wait on; then the hidden files, each slot a length and the path's bytes.
const kLock = 0;
const kSleep = 1;
const kFree = 0;
const kWorker = 1;
const kMain = 2;
const kSlots = 8;
const kSlotBytes = 4100;
const kHeader = 8;

function sharedViews(buffer) {
  return { words: new Int32Array(buffer, 0, 2), lengths: new Int32Array(buffer, kHeader, kSlots),
           bytes: new Uint8Array(buffer, kHeader + 4 * kSlots) };
}

// The arguments after the script's path, as bytes: node's own options stand before the script,
// and those of NODE_OPTIONS are not in the command line at all.
function argumentBytes() {
  const count = process.argv.length - 2;
  try {
    const line = require('node:fs').readFileSync('/proc/self/cmdline');
    const words = [];
    let start = 0;
    for (let end = line.indexOf(0); end >= 0; start = end + 1, end = line.indexOf(0, start)) {
      words.push(line.subarray(start, end));
    }
    if (words.length >= count + 2) {
      return words.slice(words.length - count);
    }
  } catch (error) {
    // Without /proc, the arguments as node decoded them.
  }
  return process.argv.slice(2).map((word) => Buffer.from(word));
}

function launch() {
  const fs = require('node:fs');
  const shared = new SharedArrayBuffer(kHeader + kSlots * (4 + kSlotBytes));
  const { words, lengths, bytes } = sharedViews(shared);
  // Takes the lock for good and removes the hidden files still named: nothing of the program's
  // may be made or renamed after that.
  const removeHidden = () => {
    // The worker holds the lock only for one system call on a new file: never wait without end.
    const deadline = Date.now() + 2000;
    while (Atomics.compareExchange(words, kLock, kFree, kMain) !== kFree &&
           Date.now() < deadline) {
      Atomics.wait(words, kLock, kWorker, 20);
    }
    Atomics.store(words, kLock, kMain);
    for (let slot = 0; slot < kSlots; ++slot) {
      if (lengths[slot] > 0) {
        const start = slot * kSlotBytes;
        try {
          fs.unlinkSync(Buffer.from(bytes.slice(start, start + lengths[slot])));
        } catch (error) {
          // Renamed or removed already.
        }
      }
    }
  };
  const onSignal = (signal) => {
    removeHidden();
    // Without a listener the signal has its default action again, and ends the process.
    process.removeAllListeners(signal);
    process.kill(process.pid, signal);
  };
  for (const signal of endingSignals) {
    process.on(signal, onSignal);
  }
  // A SIGUSR1 that came while node was starting, before that listener, has asked node to open its
  // inspector, which it does at its next turn: close it again and end as the signal would have.
  const inspector = require('node:inspector');
  const options = [...process.execArgv, ...(process.env.NODE_OPTIONS || '').split(/\s+/)];
  if (!options.some((option) => option.startsWith('--inspect'))) {
    const watch = setInterval(() => {
      if (inspector.url() !== undefined) {
        clearInterval(watch);
        inspector.close();
        onSignal('SIGUSR1');
      }
    }, 20);
    watch.unref();
  }
  // Its standard streams stay the process's own, written directly: piped through this thread,
  // node would make a pipe or socket behind them non-blocking, for the worker and whoever else
  // shares it.
  const worker = new threads.Worker(__filename, {
    argv: [], stdin: false, stdout: true, stderr: true,
    workerData: { shared, program: process.argv[1], args: argumentBytes() },
  });
  worker.on('error', (error) => {
    fs.writeSync(2, `${process.argv[1]}: ${error && error.stack ? error.stack : error}\n`);
    process.exitCode = 1;
  });
  // A program that ends has removed its hidden files, unless it failed on the way (a trap of the
  // module, an exception of the glue's): then they are removed here.
  worker.on('exit', (code) => {
    removeHidden();
    process.exit(process.exitCode || code);
  });
  // The module itself does not start on this thread: its wasm is never even read.
  Module['instantiateWasm'] = () => ({});
}

if (threads.isMainThread) {
  launch();
} else {
  const { shared, program, args } = threads.workerData;
  const { words, lengths, bytes } = sharedViews(shared);
  const latin1 = (buffer) => Buffer.from(buffer).toString('latin1');
  Module['thisProgram'] = program;
  Module['print'] = (text) => require('node:fs').writeSync(1, `${text}\n`);
  Module['printErr'] = (text) => require('node:fs').writeSync(2, `${text}\n`);
  Module['arguments'] = args.map(latin1);
  // The arguments are byte strings: each character is put in as the one byte it stands for.
  allocateUTF8OnStack = function (text) {
    const bytes = Buffer.from(text, 'latin1');
    const address = stackAlloc(bytes.length + 1);
    HEAPU8.set(bytes, address);
    HEAPU8[address + bytes.length] = 0;
    return address;
  };
  const stringAt = (address) => latin1(HEAPU8.subarray(address, HEAPU8.indexOf(0, address)));
  const putString = (text, address) => {
    HEAPU8.set(Buffer.from(text, 'latin1'), address);
  };
  ___syscall_getcwd = function (address, size) {
    const cwd = FS.cwd();
    if (size === 0) {
      return -28;  // EINVAL
    }
    if (size < cwd.length + 1) {
      return -68;  // ERANGE
    }
    putString(cwd, address);
    HEAPU8[address + cwd.length] = 0;
    return address;
  };

  const lock = () => {
    // Once the main thread has it, this waits until the signal has ended the process.
    for (let held; (held = Atomics.compareExchange(words, kLock, kFree, kWorker)) !== kFree;) {
      Atomics.wait(words, kLock, held, 100);
    }
  };
  const unlock = () => {
    Atomics.store(words, kLock, kFree);
    Atomics.notify(words, kLock);
  };
  const hiddenName = /(^|\/)\.trajek-[0-9a-f]{12}$/;
  const slotOf = (path) => {
    const wanted = Buffer.from(path, 'latin1');
    for (let slot = 0; slot < kSlots; ++slot) {
      const start = slot * kSlotBytes;
      if (lengths[slot] === wanted.length &&
          wanted.equals(bytes.subarray(start, start + wanted.length))) {
        return slot;
      }
    }
    return -1;
  };
  const note = (path) => {
    const wanted = Buffer.from(path, 'latin1');
    for (let slot = 0; slot < kSlots; ++slot) {
      if (lengths[slot] === 0 && wanted.length <= kSlotBytes) {
        bytes.set(wanted, slot * kSlotBytes);
        lengths[slot] = wanted.length;
        return slot;
      }
    }
    return -1;
  };
  const forget = (slot) => {
    if (slot >= 0) {
      lengths[slot] = 0;
    }
  };
  // Runs make() with the lock held when the path is a hidden file of the program's.
  const locked = (path, make) => {
    if (!hiddenName.test(path)) {
      return make();
    }
    lock();
    try {
      return make();
    } finally {
      unlock();
    }
  };

  Module['preRun'] = [function () {
    const nodeFs = fs;
    const asBuffer = (path) => (typeof path === 'string' ? Buffer.from(path, 'latin1') : path);
    const onPaths = (name, count) => function (...rest) {
      for (let i = 0; i < count && i < rest.length; ++i) {
        rest[i] = asBuffer(rest[i]);
      }
      return nodeFs[name](...rest);
    };
    const waitForSigpipe = (error) => {
      if (error && error.code === 'EPIPE') {
        // The main thread ends the process on the signal that came with the error.
        Atomics.wait(words, kSleep, 0, 10000);
      }
      throw error;
    };
    fs = Object.assign(Object.create(nodeFs), {
      openSync: onPaths('openSync', 1), lstatSync: onPaths('lstatSync', 1),
      statSync: onPaths('statSync', 1), mkdirSync: onPaths('mkdirSync', 1),
      writeFileSync: onPaths('writeFileSync', 1), symlinkSync: onPaths('symlinkSync', 2),
      renameSync: onPaths('renameSync', 2), rmdirSync: onPaths('rmdirSync', 1),
      unlinkSync: onPaths('unlinkSync', 1), chmodSync: onPaths('chmodSync', 1),
      chownSync: onPaths('chownSync', 1), truncateSync: onPaths('truncateSync', 1),
      utimesSync: onPaths('utimesSync', 1),
      readlinkSync: (path) => latin1(nodeFs.readlinkSync(asBuffer(path), { encoding: 'buffer' })),
      readdirSync: (path) => nodeFs.readdirSync(asBuffer(path), { encoding: 'buffer' }).map(latin1),
      writeSync: (...rest) => {
        try {
          return nodeFs.writeSync(...rest);
        } catch (error) {
          return waitForSigpipe(error);
        }
      },
    });
    const wrap = (func) => function (...rest) {
      try {
        return func.apply(this, rest);
      } catch (error) {
        if (error.code) {
          throw new FS.ErrnoError(ERRNO_CODES[error.code]);
        }
        throw error;
      }
    };
    SYSCALLS.getStr = stringAt;
    SYSCALLS.doReadlink = function (path, address, size) {
      if (size <= 0) {
        return -28;  // EINVAL
      }
      const target = Buffer.from(FS.readlink(path), 'latin1').subarray(0, size);
      HEAPU8.set(target, address);
      return target.length;
    };
    FS.cwd = wrap(() => {
      try {
        return latin1(nodeFs.readlinkSync('/proc/self/cwd', { encoding: 'buffer' }));
      } catch (error) {
        return Buffer.from(process.cwd()).toString('latin1');
      }
    });
    // As NODERAWFS opens, but with the path as it is, and each stream's position as above.
    FS.open = wrap(function (path, flags, mode, suggestFD) {
      if (typeof flags === 'string') {
        flags = VFS.modeStringToFlags(flags);
      }
      const make = () => {
        const created = (flags & 64) !== 0 && (flags & 128) !== 0;  // O_CREAT | O_EXCL
        const slot = created && hiddenName.test(path) ? note(path) : -1;
        try {
          return fs.openSync(path, NODEFS.flagsForNode(flags), mode);
        } catch (error) {
          forget(slot);
          throw error;
        }
      };
      const nfd = locked(path, make);
      const status = fs.fstatSync(nfd);
      if ((flags & 65536) !== 0 && !status.isDirectory()) {  // O_DIRECTORY
        fs.closeSync(nfd);
        throw new FS.ErrnoError(ERRNO_CODES.ENOTDIR);
      }
      const fd = suggestFD != null ? suggestFD : FS.nextfd(nfd);
      const stream = { fd, nfd, position: 0, path, flags, seekable: status.isFile() ||
                       status.isBlockDevice(),
                       node: { id: status.ino, mode: NODEFS.getMode(path), node_ops: NODERAWFS,
                               path } };
      FS.streams[fd] = stream;
      return stream;
    });
    FS.rename = wrap((from, to) => locked(from, () => {
      fs.renameSync(from, to);
      forget(slotOf(from));
    }));
    FS.unlink = wrap((path) => locked(path, () => {
      try {
        fs.unlinkSync(path);
      } finally {
        forget(slotOf(path));
      }
    }));
    const createStandardStreams = FS.createStandardStreams;
    FS.createStandardStreams = function () {
      createStandardStreams();
      ['/dev/stdin', '/dev/stdout', '/dev/stderr'].forEach((path, fd) => {
        FS.streams[fd].path = path;
      });
    };
  }];
}
