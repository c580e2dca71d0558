// The page's pixels against the desktop's: the fresh sheet shot at one CSS pixel to one, held
// against the desktop's own picture of its window (tests/web/desktop_sheet, on the offscreen
// platform with the Fusion style), region by region (pixels.js).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, withProfile, run, desktopSheet } = require('./harness');
const png = require('./png');
const { compareRegions, crop, sideBySide } = require('./pixels');

// What may differ, by kind of region. Around the text everything is the desktop's to the
// channel value (a button's gradient, drawn by another rasteriser, to 2, and its rounded
// corners, antialiased another way, to 24). A line of text's ink sits where the desktop's does,
// to a pixel across (each engine's rasteriser antialiases its own way) and exactly down. The
// colour at the heart of the ink is within 48 of the desktop's: a stroke of a pixel's width
// straddles two pixels differently in each rasteriser.
//
// By engine: Firefox rounds the face's ascent up where the others round it to the nearest, so
// its note boxes' lines and the 21-pixel heading sit a pixel lower. WebKitGTK rounds each
// character's advance to a whole pixel, whatever the page asks, so its lines grow or shrink
// away from the side they are placed from, by up to 12 % of their width (the bold ones most),
// past their boxes where they grow; and it draws an opaque highlight colour a little
// transparent over the field's white, the nearest it makes of the desktop's 3 off in red.
const kinds = {
  field: { fill: 0, across: 1, down: 0, colour: 48 },
  result: { fill: 0, across: 1, down: 0, colour: 48 },
  highlight: { fill: 0, across: 1, down: 0, colour: 48 },
  label: { fill: 0, across: 1, down: 0, colour: 48 },
  note: { fill: 0, across: 1, down: 0, colour: 48 },
  button: { fill: 2, corner: 24, across: 1, down: 0, colour: 48 },
  picture: { fill: 0 },
  form: { fill: 0 },
};
const roundsAdvances = { webkit: 0.12 };
const byEngine = {
  firefox: { note: { down: 1 }, label: { down: 1 } },
  webkit: { highlight: { fill: 3 } },
};
const toleranceIn = (engine) => Object.fromEntries(Object.entries(kinds).map(([kind, t]) =>
  [kind, { ...t, ...((byEngine[engine] || {})[kind]), spread: roundsAdvances[engine] || 0 }]));

// The regions that differ on today's page for a reason of their own, by engine: each is
// reported, and fails nothing, until it matches; then it fails the test, so that it is taken out
// of here and holds from then on.
const notYet = {};

// The pixels of a box's edge that are its frame: a note box's line, a button's rounded one; and
// the squares at the corners that a rounded frame antialiases.
const frameOf = { note: 1, button: 2 };
const cornersOf = { button: 3 };

test('the fresh sheet\'s pixels are the desktop\'s, region by region', async () => {
  const desktop = png.decode(fs.readFileSync(process.env.BRINDALE_DESKTOP_SHEET_IMAGE));
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.idle();
    const area = await page.sheetArea();
    assert.deepEqual(area, { x: 0, y: 0, width: desktop.width, height: desktop.height },
      'the sheet where the desktop\'s window is, at its size');
    // Each control's kind and the side its text is placed from, as the page made it.
    const made = await page.evaluate((names) => Object.fromEntries(names.map((n) => {
      const e = document.getElementById(n);
      const align = getComputedStyle(e).textAlign;
      return [n, { kind: e.classList[0], align: align === 'start' ? 'left' : align, shows: e.currentSrc }];
    })), desktopSheet.controls.map((c) => c.name));
    assert.equal(await page.evaluate(() => window.devicePixelRatio), 1, 'one pixel of the screen to a CSS pixel');
    const picture = Object.values(made).find((m) => m.kind === 'picture');
    assert.match(picture.shows, /\/logo\.png$/, 'the bitmap\'s own pixels at one pixel to one');
    const file = path.join(run.artifacts, 'pixels-page.png');
    await page.screenshot(file);
    const shot = crop(png.decode(fs.readFileSync(file)), desktop.width, desktop.height);

    const regions = desktopSheet.controls.filter((c) => c.visible).map((c) => {
      const { kind, align } = made[c.name];
      return {
        name: c.name, kind, box: c.geometry, frame: frameOf[kind] || 0, corners: cornersOf[kind] || 0,
        text: kind !== 'picture', align,
        selected: c.focused && Boolean(c.selection),
      };
    });
    const { faults, worst } = compareRegions(desktop, shot, regions, toleranceIn(run.engine));
    fs.writeFileSync(path.join(run.artifacts, 'pixels-desktop-page-differences.png'), png.encode(sideBySide(desktop, shot)));
    const said = Object.entries(worst).map(([kind, w]) => `${kind} ${Object.entries(w)
      .map(([what, { value, where }]) => `${what} ${Math.round(value * 10) / 10} (${where})`).join(', ')}`);
    console.log(`      largest differences in ${run.engine}: ${said.join('; ')}`);
    const known = notYet[run.engine] || {};
    for (const [name, reason] of Object.entries(known)) {
      const its = faults.filter((f) => f.startsWith(`${name}:`));
      assert.ok(its.length, `${name} now matches the desktop in ${run.engine}: take it out of notYet`);
      run.expectedFailures.push(`${name}: ${reason} (${its.join('; ')})`);
    }
    const differing = faults.filter((f) => !Object.keys(known).some((name) => f.startsWith(`${name}:`)));
    assert.ok(differing.length === 0, `the page differs from the desktop in ${differing.length} places ` +
      `(the pictures side by side: ${run.artifacts}):\n${differing.join('\n')}`);
  });
});
