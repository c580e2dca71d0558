// The page's own files: a browser that cannot run them, no network, a new version.
'use strict';

const assert = require('node:assert/strict');
const { test, withProfile, run, goOffline, control } = require('./harness');

test('a browser that cannot run the program says so in words', async () => {
  // As a browser meets the page with WebAssembly turned off (by policy, or with its compilers
  // off for safety): the page is served with a script ahead of its own that takes it away, the
  // same way in every engine.
  run.server.putAhead('<script>delete window.WebAssembly;</script>');
  await withProfile(async (start) => {
    const page = await (await start()).open({ waitForSheet: false });
    await page.waitForStatus(/cannot run in this browser/);
  });
});

test('once visited, the page opens with no network at all', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const page = await browser.open();
    await page.waitForOffline();
    await page.typeInto('b1', '3');
    await page.settle();
    await goOffline(page);
    await page.reload();
    assert.equal(control(await page.inspect(), 'b1').text, '3');
  });
});

test('a new version replaces the kept files at the next visit', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const page = await browser.open();
    await page.waitForOffline();
    const before = await page.cachedVersion();
    run.server.newVersion();
    await page.reload();
    await page.waitForCachedVersionOtherThan(before);
    await page.reload();
    assert.match(await page.pageMarker(), /new version/);
    await goOffline(page);
    await page.reload();
    assert.match(await page.pageMarker(), /new version/, 'the new version opens offline');
  });
});
