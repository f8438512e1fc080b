// Fitting the program's 640 x 480 screen to its room on the page, sharp on any display: the
// arithmetic alone, which tests/site runs under node, and the page's fit that applies it.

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

// The size of the screen on the page, in device pixels, for a room of that many. Each of its
// pixels becomes a square of a whole number of device pixels, sharp at any device pixel ratio,
// where that fills at least three quarters of the largest fit; otherwise the largest fit.
function screenSize(roomWidth, roomHeight) {
  const fit = Math.min(roomWidth / 640, roomHeight / 480);
  const whole = Math.floor(fit);
  const scale = whole >= 1 && (whole / fit) ** 2 >= 0.75 ? whole : fit;
  return [Math.max(1, Math.floor(640 * scale)), Math.max(1, Math.floor(480 * scale))];
}

// An offset from a room's edge at `origin` on the page (where layout put it, in 64ths of a CSS
// pixel, not always on a device pixel: after a bar of 19.6 pixels, say) near `devicePixels`
// device pixels, not beyond, that puts what it places on a whole device pixel of the page, as
// onDevicePixel does for a room that starts on one; a `size` that would then leave the room of
// `room` device pixels keeps onDevicePixel's offset.
function offsetOnDevicePixel(origin, devicePixels, size, room, ratio) {
  const first = Math.ceil(origin * ratio - 1e-6); // the first whole device pixel in the room
  for (let n = Math.max(0, devicePixels); n >= 0; --n) {
    const sixtyFourths = ((first + n) / ratio) * 64;
    if (Math.abs(sixtyFourths - Math.round(sixtyFourths)) < 1e-6) {
      const offset = Math.round(sixtyFourths) / 64 - origin;
      if (offset * ratio + size <= room + 1e-6) {
        return offset;
      }
      break;
    }
  }
  return onDevicePixel(devicePixels, ratio);
}

// The canvas's CSS box in a room of cssWidth x cssHeight pixels at `ratio` device pixels per
// CSS pixel whose top left corner is at (originLeft, originTop) on the page: its width and
// height, and its left and top in the room, centred on a whole device pixel of the page.
function placement(cssWidth, cssHeight, ratio, originLeft = 0, originTop = 0) {
  const roomWidth = Math.floor(cssWidth * ratio);
  const roomHeight = Math.floor(cssHeight * ratio);
  const [width, height] = screenSize(roomWidth, roomHeight);
  return [width / ratio, height / ratio,
          offsetOnDevicePixel(originLeft, Math.floor((roomWidth - width) / 2), width, roomWidth,
                              ratio),
          offsetOnDevicePixel(originTop, Math.floor((roomHeight - height) / 2), height, roomHeight,
                              ratio)];
}

// The canvas keeps 640 x 480 pixels and fills the stage, the room between the controls. The
// device pixel ratio follows the browser's zoom, so a change of it fits the screen again.
function fitScreen(canvas, stage) {
  const ratio = window.devicePixelRatio || 1;
  const room = stage.getBoundingClientRect();
  const box = placement(stage.clientWidth, stage.clientHeight, ratio, room.left + window.scrollX,
                        room.top + window.scrollY);
  ['width', 'height', 'left', 'top'].forEach((side, i) => { canvas.style[side] = box[i] + 'px'; });
  window.matchMedia('(resolution: ' + ratio + 'dppx)')
      .addEventListener('change', () => fitScreen(canvas, stage), { once: true });
}
