// The page on a phone.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test, withProfile, run, lacks, skipTest, control } = require('./harness');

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

test('a phone held upright shows the sheet\'s whole width, sharp, and zooms in on a part', async () => {
  if (lacks('phone'))
    skipTest('phone');
  if (lacks('mobile viewport'))
    skipTest('mobile viewport');
  await withProfile(async (start) => {
    const page = await (await start({ phone: true })).open();
    const seen = await page.shownArea();
    assert.ok(seen.x === 0 && seen.width >= 766, `the whole width at first (${JSON.stringify(seen)})`);
    assert.equal(await page.fitsTheWidth(), true);
    // The sheet is the page's own text and fields, which the browser draws at any zoom: no
    // picture of it to be stretched.
    const sharp = async (what) => {
      const drawn = await page.sheetDrawnAsText();
      assert.deepEqual(drawn, { pictures: 0, fields: 40, width: 766 }, what);
    };
    await sharp('zoomed out');
    await page.screenshot(path.join(run.artifacts, 'phone-upright.png'));
    assert.equal(await page.sheetLeavesGesturesToTheBrowser(), true, 'pinch and double-tap zoom reach the page');
    await page.zoomTo(1.5);
    await sharp('zoomed in');
    await page.screenshot(path.join(run.artifacts, 'phone-zoomed-in.png'));

    // Zoomed in at the top left, the field that takes the focus is brought into view: Enter
    // walks to the forage block's moisture, on the sheet's right.
    let focused = 'Intake';
    for (let i = 0; i < 40 && focused !== 'e3'; ++i) {
      await page.key('Enter');
      focused = (await page.inspect()).controls.find((c) => c.focused).name;
    }
    assert.equal(focused, 'e3');
    const box = await page.focusedBox();
    const shown = await page.shownArea();
    assert.ok(box.x >= shown.x && box.x + box.width <= shown.x + shown.width + 1 &&
      box.y >= shown.y && box.y + box.height <= shown.y + shown.height + 1,
      `${focused} at ${JSON.stringify(box)} is in view (${JSON.stringify(shown)})`);
  });
});
