// Put in front of the node build's module script. There the program's files are node's own
// (NODERAWFS), with two gaps that this closes:
// - it writes every file it opens at a position, as pwrite does, and a pipe, a socket or a
//   terminal has none ("Invalid seek"): only regular files and block devices keep a position,
//   everything else is written as write does, where it stands;
// - its standard streams have no path, so fstat finds no file behind them: they are named as
//   the system names them, which leads to the very file, pipe or terminal of node's own.
Module['preRun'] = [function () {
  const open = FS.open;
  FS.open = function (path, flags, mode, fd) {
    const stream = open(path, flags, mode, fd);
    if (!stream.stream_ops) {
      const status = fs.fstatSync(stream.nfd);
      stream.seekable = status.isFile() || status.isBlockDevice();
    }
    return stream;
  };
  const createStandardStreams = FS.createStandardStreams;
  FS.createStandardStreams = function () {
    createStandardStreams();
    ['/dev/stdin', '/dev/stdout', '/dev/stderr'].forEach((path, fd) => {
      FS.streams[fd].path = path;
    });
  };
}];
