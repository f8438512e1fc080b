// Reads the program's PNGs (palette, 4 bits per pixel) and the browser's screenshots (RGB or RGBA,
// 8 bits) into RGBA, to compare them with a canvas.
'use strict';
const zlib = require('node:zlib');

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Returns { width, height, rgba } for a non-interlaced PNG of 4-bit palette pixels or 8-bit RGB or
// RGBA pixels; throws on anything else.
function decodePng(bytes) {
  if (bytes.subarray(0, 8).toString('hex') !== '89504e470d0a1a0a') {
    throw new Error('not a PNG');
  }
  let width = 0;
  let height = 0;
  let palette = null;
  let channels = 0; // bytes per pixel; 0 for two palette pixels in a byte
  const idat = [];
  for (let pos = 8; pos < bytes.length;) {
    const length = bytes.readUInt32BE(pos);
    const type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const kind = `${data[8]}/${data[9]}`;
      channels = { '4/3': 0, '8/2': 3, '8/6': 4 }[kind];
      if (channels === undefined || data[12] !== 0) {
        throw new Error(`a PNG of bit depth/colour type ${kind}, interlace ${data[12]}`);
      }
    } else if (type === 'PLTE') {
      palette = data;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = channels === 0 ? width / 2 : width * channels;
  const step = Math.max(channels, 1); // the filters' byte distance to the pixel on the left
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= step ? rows[y * stride + x - step] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= step && y > 0 ? rows[(y - 1) * stride + x - step] : 0;
      const predictor = [0, a, b, (a + b) >> 1, paeth(a, b, c)][filter];
      rows[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    if (channels === 0) {
      const byte = rows[i >> 1];
      const index = i % 2 === 0 ? byte >> 4 : byte & 0x0f;
      rgba.set([palette[3 * index], palette[3 * index + 1], palette[3 * index + 2], 255], 4 * i);
    } else {
      const pixel = rows.subarray(i * channels, (i + 1) * channels);
      rgba.set([pixel[0], pixel[1], pixel[2], channels === 4 ? pixel[3] : 255], 4 * i);
    }
  }
  return { width, height, rgba };
}

// The canvas of the page for a screen PNG: 640 x 480, a text-mode screen centred, black around it.
function asCanvas(png) {
  const canvas = Buffer.alloc(640 * 480 * 4);
  for (let i = 3; i < canvas.length; i += 4) {
    canvas[i] = 255;
  }
  const top = (480 - png.height) / 2;
  png.rgba.copy(canvas, top * 640 * 4);
  return canvas;
}

// A 640 x 480 RGBA picture with every pixel made a square of scale x scale.
function scaled(canvas, scale) {
  const out = Buffer.alloc(canvas.length * scale * scale);
  const width = 640 * scale;
  for (let y = 0; y < 480 * scale; ++y) {
    for (let x = 0; x < width; ++x) {
      canvas.copy(out, 4 * (y * width + x), 4 * (Math.floor(y / scale) * 640 + Math.floor(x / scale)),
                  4 * (Math.floor(y / scale) * 640 + Math.floor(x / scale)) + 4);
    }
  }
  return out;
}

module.exports = { decodePng, asCanvas, scaled };
