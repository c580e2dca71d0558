// A copy of the sheet to keep and to carry, as the desktop's file.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { Copies } = require('./copies');
const {
  test, withProfile, run, lacks, note, control, someSheet, desktop, steers, allTexts,
} = require('./harness');

test('Save a copy downloads the desktop\'s bytes of the sheet, kept first, and the desktop opens it as shown', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const page = await browser.open();
    const copies = new Copies(page, { lacks, note });
    // Rows named on the desktop, in a copy opened here; another named here, and the figures
    // typed here with keys.
    await copies.open(desktop.write({ names: steers.names }));
    await copies.answer('Replace the sheet');
    for (const [field, text] of steers.inputs)
      await page.typeInto(field, text);
    await page.clickControl('Label4');
    await page.typeKeys('Cows');
    await page.key('Enter');
    const shown = await page.inspect();
    assert.equal(control(shown, 'Label14').text, steers.names[1][1]);
    assert.equal(control(shown, 'Label4').text, 'Cows');

    await copies.catchDownloads();
    const real = await browser.nextDownload();
    // Saved at once, before the wait after the last input is over.
    await copies.save();
    const [made] = await copies.downloads();
    const downloaded = await real.done;
    await real.stop();

    const desktopBytes = fs.readFileSync(desktop.write({ ...steers, names: [...steers.names, ['Label4', 'Cows']] }));
    assert.equal(made.name, 'brindale-sheet.tmp');
    assert.ok(made.bytes.equals(desktopBytes), 'the page\'s copy is the desktop\'s tempfeed.tmp, byte for byte');
    assert.equal(downloaded.name, 'brindale-sheet.tmp');
    assert.ok(downloaded.bytes.equals(desktopBytes), 'and so is the file the browser downloaded');
    assert.ok((await copies.kept()).equals(desktopBytes), 'the sheet was kept in the browser first');
    assert.match(await copies.said(), /brindale-sheet\.tmp/);

    const onTheDesktop = desktop.read(desktop.file(made.bytes, 'tempfeed.tmp'));
    assert.deepEqual(onTheDesktop.errors, []);
    assert.deepEqual(allTexts(onTheDesktop.sheet), allTexts(shown), 'the desktop shows the page\'s sheet');
  });
});

test('Open a copy puts a desktop\'s tempfeed.tmp on the page once confirmed, chosen or dropped, and keeps it', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const copies = new Copies(page, { lacks, note });
    await page.typeInto('a1', '7');
    const before = allTexts(await page.inspect());
    const file = desktop.write(steers);
    const expected = desktop.read(file);
    assert.deepEqual(expected.errors, []);

    await copies.open(file);
    assert.match(await copies.question(), /tempfeed-\d+\.tmp\? The sheet on screen will be replaced/);
    assert.deepEqual(allTexts(await page.inspect()), before, 'nothing changes before the answer');
    await copies.answer('Keep this sheet');
    assert.equal(await copies.question(), null);
    assert.deepEqual(allTexts(await page.inspect()), before, 'kept as it was');

    // A box open on the sheet is answered first: the name being typed would land on the
    // opened sheet.
    await page.clickControl('Label3');
    assert.equal((await page.inspect()).box.title, 'Customized Input Box');
    await copies.drop(file);
    assert.equal(await copies.said(), 'Answer the box on the sheet first.');
    assert.equal(await copies.question(), null);
    assert.equal((await page.inspect()).box.title, 'Customized Input Box');
    await page.key('Escape');
    assert.deepEqual(allTexts(await page.inspect()), before, 'still as it was');

    await copies.open(file);
    await copies.answer('Replace the sheet');
    assert.deepEqual(allTexts(await page.inspect()), allTexts(expected.sheet), 'the desktop\'s figures and names');
    assert.deepEqual((await page.inspect()).box, undefined);

    // Another sheet, dropped on the page.
    const other = { inputs: [['Days', '150'], ['b1', '40'], ['b2', '1150'], ['f1', '30'], ['f2', '900']],
      names: [['Label4', 'Cows']] };
    const dropped = desktop.write(other);
    await copies.drop(dropped);
    assert.notEqual(await copies.question(), null, 'a dropped file is asked about');
    await copies.answer('Replace the sheet');
    const opened = allTexts(await page.inspect());
    assert.deepEqual(opened, allTexts(desktop.read(dropped).sheet));
    assert.ok((await copies.kept()).equals(fs.readFileSync(dropped)), 'kept as after any change');
    await page.reload();
    assert.deepEqual(allTexts(await page.inspect()), opened, 'a reload finds the opened sheet');
  });
});

test('a sheet that the earlier page kept in the browser opens as it was', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const file = desktop.write(steers);
    // The record as the page built on Qt 6.4 wrote it: the state file's bytes, from its heap.
    const other = await browser.visit('elsewhere.html');
    await other.evaluate((bytes) => new Promise((resolve, reject) => {
      const request = indexedDB.open('brindale', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('sheets');
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const tx = request.result.transaction('sheets', 'readwrite');
        tx.objectStore('sheets').put(new Uint8Array(bytes), 'tempfeed.tmp');
        tx.oncomplete = () => { request.result.close(); resolve(); };
        tx.onerror = () => reject(tx.error);
      };
    }), Array.from(fs.readFileSync(file)));
    await other.check();
    await other.close();
    const page = await browser.open();
    assert.deepEqual(allTexts(await page.inspect()), allTexts(desktop.read(file).sheet));
  });
});

test('a file that cannot be opened as a copy changes nothing, and the error box says what the desktop\'s start says', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const copies = new Copies(page, { lacks, note });
    for (const [field, text] of someSheet)
      await page.typeInto(field, text);
    await page.settle();
    const before = allTexts(await page.inspect());
    const keptBefore = await copies.kept();

    const good = fs.readFileSync(desktop.write(steers));
    const raising = Buffer.from(good);
    raising.writeBigUInt64LE(0x7ff4000000000000n, 5 * 8); // a2: a signalling NaN
    const cases = [
      ['cut short', good.subarray(0, 700)],
      ['empty', Buffer.alloc(0)],
      ['not a sheet', Buffer.from('Head,Weight\r\n100,1200\r\n')],
      ['a value no field can hold', raising],
      ['larger than a sheet can be', Buffer.concat([good, Buffer.alloc(1 << 20, 0x41)])],
    ];
    for (const [what, bytes] of cases) {
      const file = desktop.file(bytes);
      const [said] = desktop.read(file).errors;
      assert.ok(said, `${what}: the desktop's start refuses it`);
      await copies.open(file);
      assert.deepEqual((await page.inspect()).box, { title: 'brindale', text: said }, what);
      assert.equal(await copies.question(), null, `${what}: nothing to confirm`);
      await page.key('Enter');
      assert.equal((await page.inspect()).box, undefined, `${what}: Enter closes the box`);
      assert.deepEqual(allTexts(await page.inspect()), before, `${what}: the sheet is as it was`);
    }

    await copies.failReads();
    await copies.open(desktop.file(good, 'brindale-sheet.tmp'));
    assert.deepEqual((await page.inspect()).box, { title: 'brindale', text: 'Cannot open file brindale-sheet.tmp.' });
    await page.key('Enter');
    assert.deepEqual(allTexts(await page.inspect()), before, 'unreadable: the sheet is as it was');
    assert.ok((await copies.kept()).equals(keptBefore), 'and the sheet kept in the browser too');
  });
});

test('the copy buttons are found by name in the accessibility tree, fit a finger, and answer the keyboard', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const copies = new Copies(page, { lacks, note });
    const sheetBottom = await page.evaluate(() => document.getElementById('sheet').getBoundingClientRect().bottom +
      window.scrollY);
    for (const name of ['Save a copy', 'Open a copy']) {
      const box = await copies.button(name);
      assert.ok(box, `a button named ${name}`);
      assert.ok(box.width >= 44 && box.height >= 44, `${name} is ${box.width} x ${box.height}`);
      assert.ok(box.y >= sheetBottom && sheetBottom >= 531,
        `${name} at ${box.y} is below the sheet, which ends at ${sheetBottom}`);
    }
    for (const name of ['Replace the sheet', 'Keep this sheet'])
      assert.equal(await copies.button(name), null, `no ${name} before a file is chosen`);

    await page.focusElement('#save-copy');
    await page.key('Tab');
    assert.equal(await copies.focused(), 'open-copy', 'Tab goes from one button to the other');
    await copies.watchForTheFileChooser();
    await page.key('Enter');
    assert.equal(await copies.fileChooserAskedFor(), true, 'Enter asks the browser for a file');
    await copies.choose(desktop.write(steers));
    for (const name of ['Replace the sheet', 'Keep this sheet'])
      assert.ok(await copies.button(name), `the question's ${name}`);
    assert.equal(await copies.focused(), 'copy-keep', 'the question takes the keyboard, on the answer that keeps');
    await page.key('Escape');
    assert.equal(await copies.question(), null, 'Escape keeps the sheet');
    assert.equal(await copies.focused(), 'open-copy');
  });
});

test('beside the copy buttons, a line says when the browser may clear the sheet; the browser is asked to keep it at the first edit, not before', async () => {
  const mayClear = 'This browser may clear the sheet after a while: save a copy to keep it.';
  const cases = [
    { what: 'refused when asked', promised: false, persist: false, app: false, note: true, noteAfter: true },
    { what: 'granted when asked', promised: false, persist: true, app: false, note: true, noteAfter: false },
    { what: 'granted at an earlier visit', promised: true, persist: true, app: false, note: false, noteAfter: false },
    { what: 'opened from the home screen', promised: false, persist: false, app: true, note: false, noteAfter: false },
    { what: 'no storage manager to ask', promised: null, persist: null, app: false, note: true, noteAfter: true },
  ];
  // The browser's answers are given by a script the test server puts ahead of the page's own,
  // the same way in every engine: a storage manager of the test's in place of the browser's
  // (WebKitGTK's MiniBrowser has none), or none at all. It counts the times it is asked.
  const answers = (promised, persist, app) => {
    window.lastingStorageAsked = 0;
    Object.defineProperty(navigator, 'storage', {
      configurable: true,
      value: persist === null ? undefined : {
        persisted: () => Promise.resolve(promised),
        persist: () => {
          ++window.lastingStorageAsked;
          return Promise.resolve(persist);
        },
      },
    });
    const matchMedia = window.matchMedia.bind(window);
    window.matchMedia = (query) => (app && /display-mode: standalone/.test(query)
      ? { matches: true, media: query } : matchMedia(query));
  };
  run.server.putAhead('<script src="storage-answers.js"></script>');
  for (const c of cases) {
    run.server.put('storage-answers.js', `(${answers})(${c.promised}, ${c.persist}, ${c.app});\n`);
    await withProfile(async (start) => {
      const page = await (await start()).open();
      const copies = new Copies(page, { lacks, note });
      await page.idle();
      const asked = () => page.evaluate(() => window.lastingStorageAsked);
      assert.equal(await copies.note(), c.note ? mayClear : null, c.what);
      assert.equal((await page.inspect()).box, undefined, `${c.what}: no box over the sheet`);
      assert.equal(await asked(), 0, `${c.what}: nothing asked as the page opens`);
      // Tab and the arrows edit nothing; a digit does.
      await page.key('Tab');
      assert.equal(await asked(), 0, `${c.what}: nothing asked for a Tab`);
      await page.typeKeys('5');
      await page.typeKeys('6');
      await page.idle();
      assert.equal(await asked(), c.persist === null ? 0 : 1, `${c.what}: asked once, at the first edit`);
      assert.equal(await copies.note(), c.noteAfter ? mayClear : null, `${c.what}, after the first edit`);
    });
  }
});
