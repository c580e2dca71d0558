// The page's markup as audits read it, the page under the strict Content-Security-Policy a host
// is to send, and the sheet kept when another page of the site deletes the page's storage.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test, withProfile, run, lacks, note, control, desktopSheet } = require('./harness');

// The desktop's colours that fall short of an audit's contrast on the button face: the teal of
// the bold captions (clTeal) and the aqua of Print (clAqua). The sheet keeps them.
const desktopsOwnLook = ['rgb(0, 128, 128)', 'rgb(0, 255, 255)'];

// Where each element of the sheet is drawn, against the sheet's top left, by its name.
const drawnPlaces = (page) => page.evaluate(() => {
  const sheet = document.getElementById('sheet').getBoundingClientRect();
  const places = {};
  for (const e of document.querySelectorAll('#sheet .form > *')) {
    const r = e.getBoundingClientRect();
    places[e.id] = [r.x - sheet.x, r.y - sheet.y, r.width, r.height];
  }
  return places;
});

test('under the strict policy a host sends, every control is drawn in its place and nothing is refused', async () => {
  // The headers the page's server sends, as a host is to send them.
  const answer = async (file, headers = {}) => fetch(new URL(file, run.server.address), { headers });
  const index = await answer('');
  const policy = index.headers.get('content-security-policy') || '';
  const directive = (name) => (policy.split(';').map((d) => d.trim().split(/\s+/)).find((d) => d[0] === name) || []).slice(1);
  assert.deepEqual(directive('default-src'), ["'self'"], policy);
  assert.deepEqual(directive('style-src'), ["'self'"], policy);
  assert.deepEqual(directive('script-src').filter((s) => !s.startsWith("'sha256-")), ["'self'", "'wasm-unsafe-eval'"], policy);
  assert.equal(index.headers.get('x-content-type-options'), 'nosniff');
  const program = await answer('brindale.wasm', { 'Accept-Encoding': 'gzip' });
  assert.equal(program.headers.get('vary'), 'Accept-Encoding', 'what may come compressed varies with what is asked');
  for (const folder of ['fonts/', 'icons/'])
    assert.equal((await answer(folder)).status, 404, `${folder} is not listed`);

  // Each refusal is reported to the page, ahead of which this listens.
  const listen = () => {
    window.brindaleRefused = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.brindaleRefused.push(`${e.effectiveDirective} refused ${e.blockedURI || 'inline'} at ` +
        `${e.sourceFile}:${e.lineNumber} (${e.target && e.target.id})`));
  };
  run.server.putAhead(`<script>(${listen})();</script>`);
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const drawn = await drawnPlaces(page);
    const misplaced = desktopSheet.controls.filter((d) => d.visible)
      .filter((d) => JSON.stringify(drawn[d.name]) !== JSON.stringify(d.geometry))
      .map((d) => `${d.name} drawn at ${JSON.stringify(drawn[d.name])}, on the desktop ${JSON.stringify(d.geometry)}`);
    assert.deepEqual(misplaced, [], 'every shown control where the desktop has it');
    // The boxes are made as they open: the name box, and the error box.
    await page.clickControl('Label3');
    assert.equal((await page.inspect()).box.title, 'Customized Input Box');
    await page.key('Escape');
    await page.typeInto('a1', '1E300');
    await page.typeInto('a2', '1E30', { leave: false });
    assert.equal((await page.inspect()).box.text, 'Floating point overflow.');
    await page.key('Enter');
    assert.deepEqual(await page.evaluate(() => window.brindaleRefused), [], 'nothing refused');
  });
});

test('axe-core finds nothing but the desktop\'s own colours: the title is the heading, a name only where a role takes one', async () => {
  run.server.put('axe.min.js', fs.readFileSync(require.resolve('axe-core/axe.min.js')));
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const found = await page.evaluate(async () => {
      await new Promise((resolve, reject) => {
        const s = document.createElement('script');
        s.src = 'axe.min.js';
        s.onload = resolve;
        s.onerror = reject;
        document.head.append(s);
      });
      const results = await window.axe.run(document);
      const nodes = (r) => r.nodes.map((n) => {
        const e = document.querySelector(n.target[0]);
        return { id: e ? e.id : String(n.target), color: e ? getComputedStyle(e).color : '' };
      });
      const list = (rs) => rs.map((r) => ({ rule: r.id, nodes: nodes(r) }));
      const heading = [...document.querySelectorAll('h1, [role=heading][aria-level="1"]')].map((e) => {
        const r = e.getBoundingClientRect();
        const sheet = document.getElementById('sheet').getBoundingClientRect();
        const style = getComputedStyle(e);
        return { id: e.id, text: e.textContent, place: [r.x - sheet.x, r.y - sheet.y, r.width, r.height],
          look: [style.fontWeight, style.fontSize, style.color] };
      });
      return { violations: list(results.violations), incomplete: list(results.incomplete),
        passes: results.passes.map((r) => r.id), heading };
    });
    const beyondTheLook = (rs) => rs.flatMap((r) => r.nodes
      .filter((n) => r.rule !== 'color-contrast' || !desktopsOwnLook.includes(n.color))
      .map((n) => `${r.rule}: ${n.id}`));
    assert.deepEqual(beyondTheLook(found.violations), [], 'no violation but the desktop\'s colours');
    // Left for a person to judge: the colours over a gradient, and the row buttons' names, which
    // are the desktop's (the screen reader's test holds the page to them). No name is given
    // where no role takes one.
    assert.deepEqual(beyondTheLook(found.incomplete).filter((n) => !n.startsWith('label-content-name-mismatch:')), [],
      'nothing left to judge but the desktop\'s colours and names');
    assert.ok(found.passes.includes('page-has-heading-one'), 'a heading of the first level');
    const title = control(desktopSheet, 'Label40');
    assert.deepEqual(found.heading, [{ id: 'Label40', text: title.text, place: title.geometry, look: ['700', '21px', 'rgb(0, 128, 128)'] }],
      'the title alone, where and as the desktop draws it');
  });
});

test('the line that says the sheet is opening gives way to it, and neither moves the other', async () => {
  // Each frame as it is drawn, from the page's first: where the body and the sheet are, and
  // whether the line and the sheet show; the shifts of the layout, where the engine reports them.
  const watch = () => {
    const frames = [];
    window.brindaleFrames = frames;
    window.brindaleShifts = [];
    if (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
      new PerformanceObserver((list) => {
        for (const e of list.getEntries())
          window.brindaleShifts.push(`${e.value} of ${e.sources.map((s) => s.node && (s.node.id || s.node.nodeName))}`);
      }).observe({ type: 'layout-shift', buffered: true });
    } else {
      window.brindaleShifts = null;
    }
    const shown = (e) => e !== null && e.getClientRects().length > 0;
    const look = () => {
      const sheet = document.getElementById('sheet');
      if (document.body && sheet) {
        // In the document, not the window: a window that starts smaller than the sheet may
        // scroll the focused field into view, which moves nothing of the layout.
        const r = sheet.getBoundingClientRect();
        const [left, top] = [window.scrollX, window.scrollY];
        frames.push({ body: document.body.getBoundingClientRect().y + top,
          sheet: shown(sheet) ? [r.x + left, r.y + top] : null, line: shown(document.getElementById('status')) });
      }
      if (frames.filter((f) => f.sheet).length < 10)
        requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  };
  run.server.putAhead(`<script>(${watch})();</script>`);
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.waitFor(() => window.brindaleFrames.filter((f) => f.sheet).length >= 10, { timeout: 10000, polling: 50 });
    const { frames, shifts } = await page.evaluate(() => ({ frames: window.brindaleFrames, shifts: window.brindaleShifts }));
    assert.deepEqual(frames.filter((f) => f.body !== 0), [], 'the line never moves the body');
    assert.deepEqual(frames.filter((f) => f.sheet && (f.line || f.sheet[0] !== 0 || f.sheet[1] !== 0)), [],
      'the sheet shows at the top left, the line gone');
    if (shifts === null)
      note('the layout\'s shifts', 'layout shifts', 'the frames alone are looked at');
    else
      assert.deepEqual(shifts, [], 'no shift of the layout');
  });
});

// The logo as the desktop's Windows bitmap has it, the colour of its bottom-left pixel
// transparent (toolkit/qt/picture_widget.cpp): RGBA, a row after another from the top.
function desktopLogo() {
  const bmp = fs.readFileSync(path.join(__dirname, '..', '..', 'calculator', 'resources', 'logo.bmp'));
  const offset = bmp.readUInt32LE(10);
  const width = bmp.readInt32LE(18);
  const height = bmp.readInt32LE(22);
  const stride = Math.ceil(width * 3 / 4) * 4;
  const at = (x, y) => offset + (height - 1 - y) * stride + x * 3;
  const key = bmp.readUIntBE(at(0, height - 1), 3);
  const pixels = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const p = at(x, y);
      const transparent = bmp.readUIntBE(p, 3) === key;
      pixels.push(...(transparent ? [0, 0, 0, 0] : [bmp[p + 2], bmp[p + 1], bmp[p], 255]));
    }
  }
  return { width, height, pixels };
}

test('the logo is the desktop\'s own pixels on a screen of scale 1, and the double-size picture on a denser one', async () => {
  // The sheet is ready before its picture may be: the picture is read once decoded.
  const shownLogo = (page) => page.evaluate(async () => {
    const img = document.querySelector('#sheet img');
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(img, 0, 0);
    return { file: img.currentSrc.split('/').pop(), scale: devicePixelRatio, width: img.naturalWidth,
      height: img.naturalHeight, pixels: [...context.getImageData(0, 0, canvas.width, canvas.height).data] };
  });
  const logo = desktopLogo();
  await withProfile(async (start) => {
    const shown = await shownLogo(await (await start()).open());
    assert.equal(shown.scale, 1);
    assert.equal(shown.file, 'logo.png');
    assert.deepEqual([shown.width, shown.height], [logo.width, logo.height]);
    const differing = shown.pixels.filter((v, i) => v !== logo.pixels[i]).length;
    assert.equal(differing, 0, 'the desktop\'s pixels, its key colour transparent');
  });
  if (lacks('phone')) {
    note('the double-size picture on a phone', 'phone', 'the picture for scale 1 is checked alone');
    return;
  }
  await withProfile(async (start) => {
    const shown = await shownLogo(await (await start({ phone: true })).open());
    assert.ok(shown.scale > 2, `a phone's scale (${shown.scale})`);
    assert.equal(shown.file, 'logo@2x.png');
    assert.deepEqual([shown.width, shown.height], [logo.width, logo.height], 'drawn at the logo\'s size');
  });
});

test('another page of the site deleting the storage while the sheet is open goes ahead, and the sheet is still kept', async () => {
  // The sheet kept is found as the next visit opens it: after a reload, and in a new tab after
  // the page was closed at once, before anything was written again.
  const cases = [
    { what: 'reloaded', typedAfter: true, again: async (page) => { await page.settle(); await page.reload(); return page; } },
    { what: 'closed at once and visited again', typedAfter: false,
      again: async (page, browser) => { await page.close(); return browser.open(); } },
  ];
  for (const c of cases) {
    await withProfile(async (start) => {
      const browser = await start();
      const page = await browser.open();
      await page.typeInto('a1', '7');
      await page.settle();
      const other = await browser.visit('elsewhere.html');
      const deleted = await other.evaluate(() => new Promise((resolve) => {
        const request = indexedDB.deleteDatabase('brindale');
        request.onsuccess = () => resolve('deleted');
        request.onerror = () => resolve(`failed: ${request.error}`);
        request.onblocked = () => resolve('blocked by the open sheet');
      }));
      assert.equal(deleted, 'deleted', `${c.what}: the deletion goes ahead while the sheet is open`);
      await other.close();
      if (c.typedAfter)
        await page.typeInto('b1', '8');
      assert.equal((await page.inspect()).box, undefined, `${c.what}: no box over the sheet`);
      const sheet = await (await c.again(page, browser)).inspect();
      assert.equal(control(sheet, 'a1').text, '7', `${c.what}: the figure typed before the deletion`);
      if (c.typedAfter)
        assert.equal(control(sheet, 'b1').text, '8', `${c.what}: the figure typed after it`);
    });
  }
});
