// The page on a phone: below the sheet's width, the same controls in one column, made for a
// finger; from the sheet's width up, the desktop's sheet.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { Browser } = require('./browser');
const { PageServer } = require('./page_server');
const { test, withProfile, run, lacks, note, skipTest, control, texts, workedExamples } = require('./harness');

// Phones held upright, from the narrowest a page must serve to a large one, at the scales
// phones have.
const phones = [
  { width: 320, height: 640, deviceScaleFactor: 2 },
  { width: 360, height: 740, deviceScaleFactor: 3 },
  { width: 412, height: 915, deviceScaleFactor: 2.625 },
];

// The sheet's inputs in its tab order, which Enter and an on-screen keyboard's Next walk.
const tabOrder = ['Intake', 'Days', 'a1', 'a2', 'b1', 'b2', 'c1', 'c2', 'p1', 'p2', 'q1', 'q2', 'j1', 'j2', 'k1',
  'k2', 'l1', 'l2', 'r1', 'r2', 's1', 's2', 'e1', 'e2', 'e3', 'f1', 'f2', 'f3', 'g1', 'g2', 'g3', 't1', 't2', 't3',
  'u1', 'u2', 'u3', 'v1', 'v2', 'v3'];

// What a finger and an eye meet on the page as it is laid out now: every fault of size, text
// (under `smallest` CSS pixels), cut and overlap, and where the blocks of the sheet are, top to
// bottom.
function measureTheColumn(smallest = 16) {
  const faults = { targets: [], text: [], cut: [], overlaps: [] };
  const shown = (e) => !e.closest('[hidden]') && e.getClientRects().length > 0;
  const sheet = [...document.querySelectorAll('#sheet .form > *')].filter(shown);
  const below = [...document.querySelectorAll('#copies button')].filter(shown);
  for (const e of [...sheet, ...below]) {
    const r = e.getBoundingClientRect();
    const target = e.matches('input, button, .result');
    if (target && (r.width < 43.5 || r.height < 43.5))
      faults.targets.push(`${e.id || e.textContent} ${r.width.toFixed(1)} x ${r.height.toFixed(1)}`);
    const size = parseFloat(getComputedStyle(e).fontSize);
    if (size < smallest - 0.01 && (e.textContent.trim() !== '' || e.value))
      faults.text.push(`${e.id || e.textContent} ${size} px`);
    if (e.scrollWidth > e.clientWidth + 1 || e.scrollHeight > e.clientHeight + 1)
      faults.cut.push(`${e.id} ${e.scrollWidth} x ${e.scrollHeight} in ${e.clientWidth} x ${e.clientHeight}`);
  }
  const boxes = sheet.map((e) => ({ id: e.id, r: e.getBoundingClientRect() }));
  for (let i = 0; i < boxes.length; ++i) {
    for (let j = i + 1; j < boxes.length; ++j) {
      const a = boxes[i].r;
      const b = boxes[j].r;
      const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
      const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
      if (w > 0.5 && h > 0.5)
        faults.overlaps.push(`${boxes[i].id} and ${boxes[j].id}`);
    }
  }
  const tops = {};
  for (const id of ['Label40', 'Intake', 'Days', 'Label11', 'a1', 'q1', 'd4', 'Label19', 'e1', 'v1', 'h4', 'Label28',
    'j1', 's1', 'm4', 'Label34', 'i4', 'o4', 'Memo1', 'Memo2', 'Memo3', 'Button1', 'save-copy'])
    tops[id] = document.getElementById(id).getBoundingClientRect().top + window.scrollY;
  return {
    faults, tops, scale: window.visualViewport ? visualViewport.scale : 1,
    sideways: document.documentElement.scrollWidth > window.innerWidth,
    narrow: getComputedStyle(document.querySelector('#sheet .form')).display === 'grid',
    pageWidth: document.documentElement.clientWidth,
  };
}

const noFaults = (list, what) => assert.ok(list.length === 0,
  `${what}: ${list.length}: ${list.slice(0, 5).join('; ')}${list.length > 5 ? '; ...' : ''}`);

// Each control where the desktop has it, in the sheet's pixels, as the page lays it out now.
async function atTheDesktopsPlaces(page) {
  const sheet = await page.inspect();
  const misplaced = await page.evaluate((controls) => {
    const origin = document.getElementById('sheet').getBoundingClientRect();
    const out = [];
    for (const c of controls) {
      const e = document.getElementById(c.name);
      if (!c.visible)
        continue;
      const r = e.getBoundingClientRect();
      const at = [r.left - origin.left, r.top - origin.top, r.width, r.height].map((v) => Math.round(v));
      if (at.join() !== c.geometry.join())
        out.push(`${c.name} at ${at} for ${c.geometry}`);
    }
    return out;
  }, sheet.controls);
  noFaults(misplaced, 'controls away from the desktop\'s places');
}

test('on a phone a tap focuses a field, raises a digit keyboard, and what is typed goes in', async () => {
  if (lacks('phone'))
    skipTest('phone');
  await withProfile(async (start) => {
    const page = await (await start({ phone: true })).open();
    await page.tapField('a1');
    assert.equal(control(await page.inspect(), 'a1').focused, true);
    assert.equal(await page.keyboardInput(), 'decimal', 'the hidden input asks for digits');
    await page.typeOnScreenKeyboard('25');
    await page.tapField('a2');
    assert.equal(control(await page.inspect(), 'a1').text, '25', 'what is typed replaces the figure');
    await page.typeOnScreenKeyboard('1x20');
    await page.pressOnScreenKey('Backspace', 8);
    assert.equal(control(await page.inspect(), 'a2').text, '12', 'the key filter refuses x; the key deletes');
    await page.pressOnScreenKey('Enter', 13);
    const sheet = await page.inspect();
    assert.equal(control(sheet, 'b1').focused, true, 'Enter goes on to the next field');
    assert.equal(control(sheet, 'a3').text, '0');
    await page.screenshot(path.join(run.artifacts, 'phone.png'));
    // Turned to landscape, the sheet fits the width.
    await page.turnPhone();
    assert.equal(await page.fitsTheWidth(), true, 'no scrolling sideways in landscape');
  });
});

test('a phone held upright shows the sheet in one column, at its own scale, every target a finger\'s size', async () => {
  if (lacks('phone'))
    skipTest('phone');
  for (const phone of phones) {
    await withProfile(async (start) => {
      const page = await (await start({ phone })).open();
      const at = `${phone.width} px wide`;
      const seen = await page.evaluate(measureTheColumn);
      assert.equal(seen.narrow, true, `${at}: the sheet's column`);
      assert.equal(seen.sideways, false, `${at}: no scrolling sideways`);
      if (lacks('mobile viewport'))
        note('the page at its own scale', 'mobile viewport', 'the window is the phone\'s width');
      else
        assert.equal(seen.scale, 1, `${at}: not zoomed out to fit`);
      noFaults(seen.faults.targets, `${at}: targets under 44 x 44 px`);
      noFaults(seen.faults.text, `${at}: text under 16 px`);
      noFaults(seen.faults.cut, `${at}: cut`);
      noFaults(seen.faults.overlaps, `${at}: overlapping`);
      // Block under block in the sheet's reading order, then the copies.
      const order = Object.entries(seen.tops);
      for (let i = 1; i < order.length; ++i)
        assert.ok(order[i][1] > order[i - 1][1], `${at}: ${order[i][0]} below ${order[i - 1][0]}`);
      // The sheet is the page's own text and fields, and pinch and double-tap stay the browser's.
      assert.deepEqual(await page.sheetDrawnAsText(), { pictures: 0, fields: 40, width: seen.pageWidth }, at);
      assert.equal(await page.sheetLeavesGesturesToTheBrowser(), true, `${at}: gestures reach the page`);
      await page.tapField('Intake');
      await page.typeOnScreenKeyboard('3');
      const sheet = await page.inspect();
      assert.equal(control(sheet, 'Intake').text, '3', `${at}: a tap on Intake and a 3 typed`);
      await page.screenshot(path.join(run.artifacts, `phone-${phone.width}.png`));
    });
  }
});

// A user who has asked the browser for larger text gets the column's text at that size, and
// nothing of it cut or overlapping, on a phone of the usual width.
test('with a larger font size in the browser\'s settings, the column\'s text is that large, and still whole', async () => {
  if (lacks('phone'))
    skipTest('phone');
  if (lacks('font sizes'))
    skipTest('font sizes');
  await withProfile(async (start) => {
    const page = await (await start({ phone: phones[1], fonts: { default: 24, minimum: 0 } })).open();
    const seen = await page.evaluate(measureTheColumn, 24);
    assert.equal(seen.narrow, true, 'the sheet\'s column');
    assert.equal(seen.sideways, false, 'no scrolling sideways');
    noFaults(seen.faults.targets, 'targets under 44 x 44 px');
    noFaults(seen.faults.text, 'text under the user\'s 24 px');
    noFaults(seen.faults.cut, 'cut');
    noFaults(seen.faults.overlaps, 'overlapping');
    await page.screenshot(path.join(run.artifacts, 'phone-larger-text.png'));
  });
});

test('a worked example typed by touch on a phone gives the desktop\'s figures', async () => {
  if (lacks('phone'))
    skipTest('phone');
  const example = workedExamples.reduce((a, b) => (b.inputs.length > a.inputs.length ? b : a));
  await withProfile(async (start) => {
    const page = await (await start({ phone: phones[1] })).open();
    for (const [field, text] of example.inputs) {
      await page.tapField(field);
      const sheet = await page.inspect();
      assert.equal(control(sheet, field).focused, true, `a tap on ${field}`);
      assert.equal(control(sheet, field).selection, control(sheet, field).text, `a tap on ${field} takes its figure`);
      await page.typeOnScreenKeyboard(text);
      assert.equal(control(await page.inspect(), field).text, text, `${text} typed into ${field}`);
    }
    await page.pressOnScreenKey('Enter', 13);
    const sheet = await page.inspect();
    assert.deepEqual(texts(sheet, example.shown.map(([f]) => f)), Object.fromEntries(example.shown), example.what);
  });
});

test('turning the phone keeps the focus, the selection, the typing and the figures; sideways it is the desktop\'s sheet', async () => {
  if (lacks('phone'))
    skipTest('phone');
  await withProfile(async (start) => {
    const page = await (await start({ phone: true })).open();
    await page.tapField('a1');
    await page.typeOnScreenKeyboard('25');
    await page.tapField('a2');
    const before = await page.inspect();
    assert.equal(control(before, 'a2').selection, '0', 'a tap takes the whole figure');

    await page.turnPhone(true);
    let sheet = await page.inspect();
    assert.equal((await page.evaluate(measureTheColumn)).narrow, false, 'sideways, 915 px: the desktop\'s sheet');
    assert.equal(await page.fitsTheWidth(), true, 'no scrolling sideways');
    await atTheDesktopsPlaces(page);
    assert.equal(control(sheet, 'a2').focused, true, 'the focus stays');
    assert.equal(control(sheet, 'a2').selection, '0', 'the selection stays');
    await page.typeOnScreenKeyboard('120');

    await page.turnPhone(false);
    assert.equal((await page.evaluate(measureTheColumn)).narrow, true, 'upright again: the column');
    await page.typeOnScreenKeyboard('0');
    await page.pressOnScreenKey('Enter', 13);
    sheet = await page.inspect();
    assert.deepEqual(texts(sheet, ['a1', 'a2', 'a3', 'a4']), { a1: '25', a2: '1200', a3: '30', a4: '85.1' },
      'the typing goes on across the turns, and the figures follow');
    assert.equal(control(sheet, 'b1').focused, true);
    const box = await page.focusedBox();
    const shown = await page.shownArea();
    assert.ok(box.y >= shown.y && box.y + box.height <= shown.y + shown.height + 1, 'the focused field in view');
  });
});

test('with the phone\'s keyboard up, Next walks the sheet\'s tab order and the focused field stays in view above it', async () => {
  if (lacks('phone'))
    skipTest('phone');
  await withProfile(async (start) => {
    const page = await (await start({ phone: phones[1] })).open();
    await page.tapField('Intake');
    await page.raiseKeyboard(320);
    const walked = [];
    for (const expected of tabOrder) {
      const sheet = await page.inspect();
      const focused = sheet.controls.find((c) => c.focused).name;
      walked.push(focused);
      if (focused !== expected)
        break;
      assert.equal(await page.evaluate(() => document.activeElement.enterKeyHint), 'next', `${focused}'s action key`);
      const box = await page.focusedBox();
      const shown = await page.shownArea();
      assert.ok(box.y >= shown.y - 1 && box.y + box.height <= shown.y + shown.height + 1,
        `${focused} at ${JSON.stringify(box)} is in view above the keyboard (${JSON.stringify(shown)})`);
      await page.pressOnScreenKey('Enter', 13);
    }
    assert.deepEqual(walked, tabOrder);
  });
});

test('Print on a phone prints the desktop\'s sheet on one page', async () => {
  if (lacks('phone'))
    skipTest('phone');
  await withProfile(async (start) => {
    const page = await (await start({ phone: phones[1] })).open();
    await page.tapField('a1');
    await page.typeOnScreenKeyboard('100');
    await page.stubPrintDialog();
    await page.tapField('Button1');
    await page.waitForPrintDialog();
    if (lacks('pdf')) {
      note('the printout as PDF on one page', 'pdf');
    } else {
      const pdf = path.join(run.artifacts, 'phone-printout.pdf');
      await page.printToPdf(pdf);
      assert.equal(Browser.pdfPages(pdf), 1);
    }
    if (lacks('print media')) {
      note('the sheet laid out for paper', 'print media');
      return;
    }
    await page.printMedia(true);
    try {
      assert.deepEqual(await page.evaluate(() => {
        const r = document.getElementById('sheet').getBoundingClientRect();
        return [r.width, r.height];
      }), [766, 531], 'the sheet at the desktop\'s size');
      await atTheDesktopsPlaces(page);
    } finally {
      await page.printMedia(false);
    }
  });
});

test('a screen reader meets the same named controls in the same order on a phone as on the desktop', async () => {
  if (lacks('phone'))
    skipTest('phone');
  const controls = async (start, phone) => {
    const page = await (await start({ screenReader: true, phone })).open();
    const tree = await page.screenReader().read();
    return tree.filter((n) => ['textbox', 'button'].includes(n.role) && n.name).map((n) => `${n.role} ${n.name}`);
  };
  let desktop;
  await withProfile(async (start) => { desktop = await controls(start, false); });
  let phone;
  await withProfile(async (start) => { phone = await controls(start, phones[1]); });
  assert.ok(desktop.length >= 74, `the desktop's named controls (${desktop.length})`);
  assert.deepEqual(phone, desktop);
});

// A page of the test's that shows the sheet's page in a frame of a phone's width.
const phoneFrame = '<!doctype html>\n<meta charset="utf-8">\n<title>A phone</title>\n' +
  '<link rel="icon" href="icons/brindale.svg" type="image/svg+xml">\n<body style="margin:0">' +
  '<iframe id="phone" src="index.html" style="width:390px;height:844px;border:0"></iframe>\n';

// In the frame, the program has started, its faces are loaded, the column is laid out and a
// field has the focus.
const inTheFrameTheColumnIsUp = () => {
  const w = document.getElementById('phone').contentWindow;
  const form = w.document.querySelector('#sheet .form');
  return Boolean(w.brindale) && form !== null && w.getComputedStyle(form).display === 'grid' &&
    w.document.fonts.status === 'loaded' && w.document.activeElement !== null &&
    w.document.activeElement.tagName === 'INPUT';
};

// The sheet's page in a frame of a phone's width, in a browser started with `options`, once its
// column is up. The page's own policy forbids framing it, so the framed page comes from a server
// of the test's that sends none.
async function inAFrameOfAPhonesWidth(options, body) {
  const framed = await PageServer.start(run.server.folder, { policy: false });
  const policed = run.server;
  run.server = framed;
  try {
    framed.put('phone-frame.html', phoneFrame);
    await withProfile(async (start) => {
      const page = await (await start(options)).visit('phone-frame.html');
      await page.waitFor(inTheFrameTheColumnIsUp, { timeout: 30000, polling: 100 });
      await body(page);
    });
  } finally {
    run.server = policed;
    framed.stop();
  }
}

// WebKitGTK's driver makes no phone, and MiniBrowser's tool bar keeps its window wider than one:
// there the column is looked at in a frame of a phone's width, which lays the page out as a
// phone's window does, and left as a picture to look at.
test('in a frame of a phone\'s width, the column shows every text whole, each target a finger\'s size', async () => {
  await inAFrameOfAPhonesWidth({}, async (page) => {
    // The notes are fitted to their text as the page is drawn.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const column = await page.evaluate((measure) =>
      document.getElementById('phone').contentWindow.eval(`(${measure})()`), measureTheColumn.toString());
    await page.screenshot(path.join(run.artifacts, 'phone-390-in-a-frame.png'));
    assert.ok(column.narrow, 'the column');
    assert.ok(column.pageWidth <= 390 && column.pageWidth >= 370, `the page ${column.pageWidth} px wide`);
    assert.equal(column.sideways, false, 'no sideways scrolling');
    noFaults(column.faults.targets, 'targets under 44 x 44');
    noFaults(column.faults.text, 'text under 16 px');
    noFaults(column.faults.cut, 'texts cut');
    noFaults(column.faults.overlaps, 'overlapping controls');
    await page.check();
  });
});

// Where the engine can be no phone (WebKitGTK), a screen reader reads the column in a frame of a
// phone's width: the same named controls as on the desktop, in the same order.
test('in a frame of a phone\'s width, a screen reader meets the same named controls as on the desktop', async () => {
  if (!lacks('phone'))
    skipTest('phone', 'the engine makes a phone, at whose width the screen reader is tested above');
  const named = (tree) => tree.filter((n) => ['textbox', 'button'].includes(n.role) && n.name)
    .map((n) => `${n.role} ${n.name}`);
  let desktop;
  await withProfile(async (start) => {
    const page = await (await start({ screenReader: true })).open();
    desktop = named(await page.screenReader().read());
  });
  await inAFrameOfAPhonesWidth({ screenReader: true }, async (page) => {
    const phone = named(await page.screenReader().read());
    assert.ok(desktop.length >= 74, `the desktop's named controls (${desktop.length})`);
    assert.deepEqual(phone, desktop);
  });
});
