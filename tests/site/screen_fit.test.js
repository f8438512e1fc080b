// The screen's size in its room and its place on whole device pixels, at the device pixel ratios
// browsers have.
'use strict';
const assert = require('node:assert');
const test = require('node:test');
const { load } = require('./site_script');

const { screenSize, onDevicePixel, placement } =
    load(['screen_fit'], ['screenSize', 'onDevicePixel', 'placement']);

test('the screen takes whole device pixels a pixel where that fills most of the room', () => {
  const table = [
    [[640, 480], [640, 480]],
    [[1280, 960], [1280, 960]],
    [[1920, 1080], [1280, 960]], // 1.5 times would fill more, but not 4/3 of 2 times
    [[700, 500], [640, 480]],
    [[832, 624], [832, 624]], // 1 times would fill only 59 %
    [[1478, 1108], [1280, 960]], // 2 times fills just over three quarters
    [[1279, 959], [1278, 959]], // not 1 times: that fills a quarter of the largest fit
    [[2560, 1600], [1920, 1440]],
    [[3000, 2000], [2560, 1920]],
    [[320, 240], [320, 240]],
    [[100, 100], [100, 75]],
    [[0, 0], [1, 1]],
  ];
  for (const [[width, height], expected] of table) {
    assert.deepStrictEqual([...screenSize(width, height)], expected, `room ${width} x ${height}`);
  }
});

test('a length on the page is a whole number of device pixels that layout keeps exactly', () => {
  const table = [
    [[3, 1], 3], [[0, 1], 0], [[-4, 1], 0],
    [[5, 1.25], 4], [[7, 1.25], 4], [[9, 1.25], 4], [[10, 1.25], 8],
    [[3, 1.5], 2], [[4, 1.5], 2], [[2, 2], 1], [[5, 3], 1],
    [[1, 1.1], 0], [[11, 1.1], 10],
  ];
  for (const [[pixels, ratio], expected] of table) {
    assert.strictEqual(onDevicePixel(pixels, ratio), expected, `${pixels} at ${ratio}`);
  }
});

test('the screen is placed centred on whole device pixels inside its room', () => {
  for (const ratio of [1, 1.1, 1.25, 1.5, 1.75, 2, 2.625, 3]) {
    for (const [width, height] of [[640, 480], [800, 600], [1023, 700], [360, 640], [1913, 953]]) {
      const [w, h, left, top] = placement(width, height, ratio);
      const where = `${width} x ${height} at ${ratio}`;
      for (const length of [w, h, left, top]) {
        assert.ok(Math.abs(length * ratio - Math.round(length * ratio)) < 1e-9,
                  `${where}: ${length} is not a whole number of device pixels`);
      }
      // The size is given as it is; the place is one that layout keeps exactly.
      for (const length of [left, top]) {
        assert.ok(Number.isInteger(length * 64), `${where}: layout rounds ${length}`);
      }
      assert.ok(left >= 0 && top >= 0 && left + w <= width + 1e-9 && top + h <= height + 1e-9,
                `${where}: ${w} x ${h} at ${left}, ${top} leaves the room`);
      assert.ok(Math.abs(w / h - 4 / 3) < 0.01, `${where}: ${w} x ${h} is not 4:3`);
    }
  }
});

test('a room that starts between device pixels still places the screen on whole ones', () => {
  for (const ratio of [1.1, 1.25, 1.5, 1.75, 2.625, 3]) {
    // Where layout puts a room: on 64ths of a pixel.
    for (const origin of [19.59375, 108.59375, 44.015625, 0.5, 127.1875]) {
      for (const [width, height] of [[1000, 606], [1023, 700], [360, 640], [1000, 700]]) {
        const [w, h, left, top] = placement(width, height, ratio, origin, origin);
        const where = `${width} x ${height} at ${ratio} from ${origin}`;
        // A screen that fills a side of its room to the device pixel keeps to the room's edge.
        const slack = (room, size) => Math.floor(room * ratio) - Math.round(size * ratio) >= 2;
        for (const [length, room, size] of [[origin + left, width, w], [origin + top, height, h]]) {
          assert.ok(!slack(room, size) || Math.abs(length * ratio - Math.round(length * ratio)) < 1e-6,
                    `${where}: the screen starts at ${length}, between device pixels`);
        }
        for (const length of [left, top]) {
          assert.ok(Number.isInteger(length * 64), `${where}: layout rounds ${length}`);
        }
        assert.ok(left >= 0 && top >= 0 && left + w <= width + 1e-9 && top + h <= height + 1e-9,
                  `${where}: ${w} x ${h} at ${left}, ${top} leaves the room`);
      }
    }
  }
});
