'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { test, withProfile, run, lacks, skipTest, control, desktopSheet } = require('./harness');

// The sheet's texts as this engine lays them out, read in the page: `cut` names each caption of
// `whole` (those the desktop shows whole) whose text is cut by its box, each line of a note
// that is out of the note's box or that the engine wraps where the desktop shows it on one line,
// and each figure wider than its field; `overlaps` names the pairs of texts whose extents meet.
function readTexts(whole) {
  const form = document.querySelector('#sheet .form');
  const cut = [];
  const extents = [];
  // Across, to a twentieth of a pixel; down, to a pixel: an engine rounds the face's height on
  // a line of the desktop's height half a pixel over its top or bottom, where no ink reaches.
  const within = (r, box) => r.left >= box.left - 0.05 && r.right <= box.right + 0.05 &&
    r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
  const shown = (r) => `${r.left.toFixed(1)},${r.top.toFixed(1)} to ${r.right.toFixed(1)},${r.bottom.toFixed(1)}`;
  for (const e of form.children) {
    if (e.hidden || !e.id)
      continue;
    const box = e.getBoundingClientRect();
    if (e.classList.contains('label')) {
      // A caption may overflow its box where nothing cuts it: no edge but the sheet's.
      const clip = getComputedStyle(e).overflow === 'visible' ? form.getBoundingClientRect() : box;
      const range = document.createRange();
      range.selectNodeContents(e);
      const rects = [...range.getClientRects()].filter((r) => r.width > 0);
      const out = rects.find((r) => !within(r, clip));
      if (whole.includes(e.id) && out)
        cut.push(`${e.id} "${e.textContent}": text ${shown(out)} in a box ${shown(box)}`);
      extents.push({ name: e.id, rects });
    } else if (e.classList.contains('note')) {
      // A note's lines, laid out as the engine lays out the note: in a copy of its text, of its
      // style, at the width inside its padding, each line's characters found where they fall.
      const cs = getComputedStyle(e);
      const copy = document.createElement('div');
      for (const p of ['fontFamily', 'fontSize', 'fontWeight', 'fontStyle', 'lineHeight', 'letterSpacing',
        'wordSpacing', 'tabSize', 'overflowWrap', 'wordBreak', 'whiteSpace'])
        copy.style[p] = cs[p];
      const inside = {
        left: parseFloat(cs.paddingLeft), top: parseFloat(cs.paddingTop),
        width: e.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight),
        height: e.clientHeight - parseFloat(cs.paddingTop) - parseFloat(cs.paddingBottom),
      };
      Object.assign(copy.style, { position: 'absolute', left: '0', top: '0', visibility: 'hidden', padding: '0',
        border: '0', boxSizing: 'content-box', width: `${inside.width}px` });
      copy.textContent = e.value;
      form.appendChild(copy);
      const origin = copy.getBoundingClientRect();
      const room = { left: origin.left, top: origin.top, right: origin.left + inside.width,
        bottom: origin.top + inside.height };
      const text = copy.firstChild;
      let start = 0;
      e.value.split('\n').forEach((line, n) => {
        const ink = line.replace(/\s+$/, '');
        if (ink) {
          const range = document.createRange();
          range.setStart(text, start);
          range.setEnd(text, start + ink.length);
          const rects = [...range.getClientRects()].filter((r) => r.width > 0);
          const tops = new Set(rects.map((r) => Math.round(r.top)));
          const out = rects.find((r) => !within(r, room));
          if (tops.size > 1)
            cut.push(`${e.id}, line ${n + 1}: wrapped onto ${tops.size} lines`);
          else if (out)
            cut.push(`${e.id}, line ${n + 1}: ${shown(out)} out of ${shown(room)}`);
        }
        start += line.length + 1;
      });
      copy.remove();
      const offset = { x: box.left + e.clientLeft + inside.left, y: box.top + e.clientTop + inside.top };
      extents.push({ name: e.id, rects: [new DOMRect(offset.x, offset.y, inside.width, inside.height)] });
    } else if (e.tagName === 'INPUT' || e.classList.contains('result')) {
      if (e.scrollWidth > e.clientWidth)
        cut.push(`${e.id} "${e.value !== undefined ? e.value : e.textContent}": ${e.scrollWidth} px in ${e.clientWidth}`);
      extents.push({ name: e.id, rects: [box] });
    }
  }
  const overlaps = [];
  const meet = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 0.5 &&
    Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 0.5;
  for (let i = 0; i < extents.length; ++i)
    for (let j = i + 1; j < extents.length; ++j)
      if (extents[i].rects.some((a) => extents[j].rects.some((b) => meet(a, b))))
        overlaps.push([extents[i].name, extents[j].name].sort().join('/'));
  return { cut, overlaps: overlaps.sort() };
}

// The captions the desktop shows whole in their boxes, by its own layout of its faces.
const wholeOnTheDesktop = desktopSheet.controls.filter((c) => c.whole === true).map((c) => c.name);

test('every caption the desktop shows whole, and every line of the notes, shows whole in the engine\'s own layout', async () => {
  // The desktop's label of a row's name is as wide as the row's underscores, which it cuts a
  // little: not all of them are whole there.
  assert.ok(wholeOnTheDesktop.length > 40 && !wholeOnTheDesktop.includes('Label3'), 'the desktop says which are whole');
  await withProfile(async (start) => {
    const browser = await start();
    const page = await browser.open();
    const shown = await page.evaluate(readTexts, wholeOnTheDesktop);
    assert.deepEqual(shown.cut, [], 'nothing cut');
    await page.screenshot(path.join(run.artifacts, 'whole-texts.png'));
    // A caption the program changes is held against its box again: a row's name that the desktop
    // shows whole in the underscores' box, and one it cuts, which stays cut as there.
    const named = async (label, name) => {
      await page.clickControl(label);
      await page.typeKeys(name);
      await page.key('Enter');
      return control(await page.inspect(), label);
    };
    const fits = await named('Label3', 'Heifers');
    assert.equal(fits.text, 'Heifers');
    assert.deepEqual((await page.evaluate(readTexts, [...wholeOnTheDesktop, 'Label3'])).cut, [], 'a short name whole');
    await named('Label3', 'Replacement heifers, bred');
    const box = await page.evaluate(() => document.getElementById('Label3').getBoundingClientRect().width);
    assert.equal(box, 65, 'a name the desktop cuts keeps the desktop\'s box');
    await page.check();
  });
});

// A user's larger font sizes in the browser's settings.
const fontSettings = [
  { what: 'a minimum font size of 16', fonts: { default: 16, minimum: 16 } },
  { what: 'default and minimum font sizes of 24', fonts: { default: 24, minimum: 24 } },
  { what: 'a default font size of 20 and no minimum', fonts: { default: 20, minimum: 0 } },
];

// The size of each text of the sheet, in CSS pixels.
const textSizes = () => [...document.querySelectorAll('#sheet .form > *')].filter((e) => e.tagName !== 'IMG')
  .map((e) => ({ name: e.id, size: parseFloat(getComputedStyle(e).fontSize) }));

test('with larger font sizes in the browser\'s settings the whole sheet is larger: nothing cut, nothing overlapping, the pointer where it shows', async () => {
  if (lacks('font sizes'))
    skipTest('font sizes');
  let atDefaults;
  let smallest;
  await withProfile(async (start) => {
    const page = await (await start()).open();
    atDefaults = await page.evaluate(readTexts, wholeOnTheDesktop);
    smallest = Math.min(...(await page.evaluate(textSizes)).map((t) => t.size));
    assert.equal((await page.sheetArea()).width, 766);
  });
  for (const s of fontSettings) {
    // The smallest text of the sheet as large as the minimum, and the sheet as much larger as
    // the default font size is than the browser's own, whichever is more.
    const scale = Math.max(1, s.fonts.default / 16, s.fonts.minimum / smallest);
    await withProfile(async (start) => {
      // In a window as wide as the sheet at that scale: a narrower one shows the one column a
      // phone does, as page zoom does.
      const window = { width: Math.ceil(766 * scale) + 40, height: Math.ceil(531 * scale) + 200 };
      const page = await (await start({ fonts: s.fonts })).open({ prepare: (d) => d.page.setViewport(window) });
      const sheet = await page.sheetArea();
      assert.ok(Math.abs(sheet.width - 766 * scale) < 1 && Math.abs(sheet.height - 531 * scale) < 1,
        `${s.what}: the sheet is ${sheet.width} x ${sheet.height}, not ${scale.toFixed(3)} times the desktop's`);
      for (const { name, size } of await page.evaluate(textSizes))
        assert.ok(size >= s.fonts.minimum - 0.01, `${s.what}: ${name}'s text is ${size} px`);
      // Every field where the desktop has it, at the sheet's scale.
      const boxes = await page.evaluate(() => [...document.querySelectorAll('#sheet .form > input')].map((e) => {
        const r = e.getBoundingClientRect();
        return { name: e.id, box: [r.x, r.y, r.width, r.height] };
      }));
      for (const { name, box } of boxes) {
        const at = control(desktopSheet, name).geometry.map((v, i) => v * scale + (i < 2 ? [sheet.x, sheet.y][i] : 0));
        assert.ok(box.every((v, i) => Math.abs(v - at[i]) < 1), `${s.what}: ${name} at ${box}, not ${at}`);
      }
      const shown = await page.evaluate(readTexts, wholeOnTheDesktop);
      assert.deepEqual(shown.cut, [], `${s.what}: nothing cut`);
      assert.deepEqual(shown.overlaps.filter((o) => !atDefaults.overlaps.includes(o)), [],
        `${s.what}: no texts overlap that do not at the browser's defaults`);
      await page.screenshot(path.join(run.artifacts, `font-sizes-${s.fonts.default}-${s.fonts.minimum}.png`));
      // The pointer meets each control where it is drawn: a click on a field focuses it.
      const e2 = control(desktopSheet, 'e2').geometry;
      const x = sheet.x + (e2[0] + e2[2] / 2) * scale;
      const y = sheet.y + (e2[1] + e2[3] / 2) * scale;
      await page.driver.click(x, y);
      await page.idle();
      await page.key('Home');
      await page.key('Shift+End');
      await page.typeKeys('7');
      const after = await page.inspect();
      assert.equal(after.controls.find((c) => c.focused).name, 'e2', `${s.what}: the click focuses e2`);
      assert.equal(control(after, 'e2').text, '7');
    });
  }
});

// The field's look as the engine draws it: its background and where its text sits.
const looks = (names) => Object.fromEntries(names.map((n) => {
  const cs = getComputedStyle(document.getElementById(n));
  return [n, { background: cs.backgroundColor, align: cs.textAlign }];
}));

test('a page opened behind another window shows Intake unfocused until its window has the keyboard', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const front = await browser.visit('elsewhere.html');
    // The sheet opens in a tab or window of its own while another has the keyboard.
    const page = await browser.open({ waitForSheet: false, prepare: () => front.driver.activate() });
    await page.waitFor(() => window.brindale !== undefined && document.activeElement !== null &&
      document.activeElement.id === 'Intake', { timeout: 30000, polling: 100 });
    // A page behind another is drawn no frames: its turns are waited out instead.
    await page.evaluate(() => new Promise((resolve) => setTimeout(() => setTimeout(resolve, 0), 0)));
    assert.equal(await page.evaluate(() => document.hasFocus()), false, 'the page opened without the keyboard');
    const behind = await page.evaluate(looks, ['Intake', 'Days']);
    assert.deepEqual(behind.Intake, behind.Days, 'Intake looks as an unfocused field does');
    assert.equal(control(await page.inspect(), 'Intake').focused, false);

    await page.driver.activate();
    await page.waitFor(() => document.hasFocus(), { timeout: 10000, polling: 50 });
    await page.idle();
    const active = await page.evaluate(looks, ['Intake', 'Days']);
    assert.deepEqual(active.Intake, { background: 'rgb(255, 255, 255)', align: 'left' }, 'Intake focused, white');
    assert.deepEqual(active.Days, behind.Days);
    const intake = control(await page.inspect(), 'Intake');
    assert.deepEqual([intake.focused, intake.selection], [true, '2.50']);
    await page.typeKeys('3');
    assert.equal(control(await page.inspect(), 'Intake').text, '3', 'the first digit replaces the figure');
  });
});

// The user's own colours forced over the page's, as a contrast theme does: the sheet takes them,
// and is laid out as without them.
test('with the user\'s colours forced, every field keeps a visible edge, and every text is whole and in place', async () => {
  if (lacks('forced colours'))
    skipTest('forced colours');
  await withProfile(async (start) => {
    const page = await (await start({ forcedColors: true })).open();
    const seen = await page.evaluate((controls) => {
      const origin = document.getElementById('sheet').getBoundingClientRect();
      const edgeless = [];
      const misplaced = [];
      for (const c of controls) {
        const e = document.getElementById(c.name);
        if (!c.visible || !e)
          continue;
        const r = e.getBoundingClientRect();
        const at = [r.left - origin.left, r.top - origin.top, r.width, r.height].map((v) => Math.round(v));
        if (at.join() !== c.geometry.join())
          misplaced.push(`${c.name} at ${at} for ${c.geometry}`);
        if (e.matches('.field, .result, .note')) {
          const cs = getComputedStyle(e);
          if (parseFloat(cs.borderTopWidth) < 1 || cs.borderTopColor === cs.backgroundColor)
            edgeless.push(c.name);
        }
      }
      return { forced: matchMedia('(forced-colors: active)').matches, edgeless, misplaced };
    }, desktopSheet.controls);
    assert.equal(seen.forced, true, 'the colours are forced');
    assert.deepEqual(seen.edgeless, [], 'fields, results and notes with no edge of their own');
    assert.deepEqual(seen.misplaced, [], 'every control where the desktop has it');
    assert.deepEqual((await page.evaluate(readTexts, wholeOnTheDesktop)).cut, [], 'nothing cut');
    await page.screenshot(path.join(run.artifacts, 'forced-colours.png'));
    await page.typeInto('a1', '100');
    assert.equal(control(await page.inspect(), 'a1').text, '100', 'typed as without forced colours');
    await page.check();
  });
});
