// The same keys and the same figures as on the desktop.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test, withProfile, run, control, texts, workedExamples } = require('./harness');

test('figures typed with real keys are the desktop\'s, for every worked example', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    for (const example of workedExamples) {
      const page = await browser.open();
      for (const [field, text] of example.inputs)
        await page.typeInto(field, text);
      const sheet = await page.inspect();
      assert.deepEqual(texts(sheet, example.shown.map(([f]) => f)), Object.fromEntries(example.shown),
        example.what);
      await page.forgetTheSheet();
    }
  });
});

test('Tab, Enter and the arrows walk the inputs; Page Up and Page Down step a figure', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const focused = async () => (await page.inspect()).controls.find((c) => c.focused).name;
    await page.key('Tab');
    assert.equal(await focused(), 'Days');
    await page.key('Enter');
    assert.equal(await focused(), 'a1');
    await page.key('ArrowDown');
    assert.equal(await focused(), 'a2');
    await page.key('ArrowUp');
    await page.key('ArrowUp');
    assert.equal(await focused(), 'Days');
    await page.key('Shift+Tab');
    await page.key('Shift+Tab');
    assert.equal(await focused(), 'v3', 'from the first input back to the last');

    await page.clickField('Days');
    await page.key('PageUp');
    await page.key('PageUp');
    assert.equal(control(await page.inspect(), 'Days').text, '229');
    await page.key('PageDown');
    assert.equal(control(await page.inspect(), 'Days').text, '228');
  });
});

test('a refused character changes nothing; a figure too large shows the error box', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.typeInto('a1', '12x!', { leave: false });
    assert.equal(control(await page.inspect(), 'a1').text, '12');

    await page.typeInto('a1', '1E300');
    // The herd's tons pass the largest double as the weight reaches 1E30.
    await page.typeInto('a2', '1E30', { leave: false });
    const box = (await page.inspect()).box;
    assert.deepEqual(box, { title: 'brindale', text: 'Floating point overflow.' });
    await page.screenshot(path.join(run.artifacts, 'error-box.png'));
    await page.key('Enter');
    assert.equal((await page.inspect()).box, undefined, 'OK closes the box');
    const focused = (await page.inspect()).controls.find((c) => c.focused);
    assert.equal(focused && focused.name, 'a2', 'the field typed into has the keyboard again');
  });
});

test('a row is named by a click on its underscores and by F2 in its fields', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.clickControl('Label3');
    let box = (await page.inspect()).box;
    assert.deepEqual(box, { title: 'Customized Input Box', text: 'New name', edit: '___________' });
    await page.screenshot(path.join(run.artifacts, 'rename-box.png'));
    await page.typeKeys('Heifers');
    await page.key('Enter');
    assert.equal(control(await page.inspect(), 'Label3').text, 'Heifers');

    await page.clickField('e2');
    await page.key('F2');
    box = (await page.inspect()).box;
    assert.equal(box.title, 'Customized Input Box');
    await page.typeKeys('Round bales');
    await page.key('Enter');
    const sheet = await page.inspect();
    assert.equal(control(sheet, 'Label14').text, 'Round bales');
    assert.equal(control(sheet, 'e2').focused, true, 'the field keeps the focus');
  });
});
