// The page's window: every control where the desktop has it, with its text.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test, withProfile, run, control, desktopSheet } = require('./harness');

test('the page shows the desktop sheet: every control in place, with its text, focus in Intake', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const sheet = await page.inspect();
    assert.equal(await page.title(), 'Brindale');
    assert.equal(sheet.controls.length, 130);
    for (const d of desktopSheet.controls) {
      const c = control(sheet, d.name);
      assert.deepEqual(
        { geometry: c.geometry, text: c.text, visible: c.visible, enabled: c.enabled, focused: c.focused },
        { geometry: d.geometry, text: d.text, visible: d.visible, enabled: d.enabled, focused: d.focused },
        d.name);
    }
    assert.equal(control(sheet, 'Intake').selection, '2.50', 'the text of Intake is selected');
    // The sheet fills the page's container at the page's top left, with no frame around it.
    assert.deepEqual(await page.sheetArea(), { x: 0, y: 0, width: 766, height: 531 });
    await page.screenshot(path.join(run.artifacts, 'fresh-sheet.png'));
  });
});
