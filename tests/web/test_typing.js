// Every way of typing: words, compositions, pastes, and the boxes they may raise.
'use strict';

const assert = require('node:assert/strict');
const {
  test, withProfile, lacks, note, skipTest, control, texts,
} = require('./harness');

test('a word and a composition are typed through the key steps; a paste is no typing, and Ctrl+V is a key the field drops', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const shown = async (name) => control(await page.inspect(), name).text;
    const typed = {};
    for (const [field, text] of [['a1', '12'], ['a2', '1x2'], ['e2', '1100.5']]) {
      await page.typeInto(field, text, { leave: false });
      typed[field] = await shown(field);
      await page.key('Tab');
    }
    const sheetAfterTyping = await page.inspect();
    await page.forgetTheSheet();

    const again = await page.browser.open();
    for (const [field, text] of [['a1', '12'], ['a2', '1x2'], ['e2', '1100.5']]) {
      await again.clickField(field);
      await again.key('Home');
      await again.key('Shift+End');
      await again.insertText(text);
      assert.equal(control(await again.inspect(), field).text, typed[field], `${field}: "${text}" in one piece`);
      await again.key('Tab');
    }
    const results = ['a3', 'a4', 'd4', 'e4', 'h4', 'i4'];
    assert.deepEqual(texts(await again.inspect(), results), texts(sheetAfterTyping, results),
      'the sheet is recalculated as after typing');

    if (lacks('compose')) {
      note('a composition', 'compose');
    } else {
      await again.clickField('b1');
      await again.key('Home');
      await again.key('Shift+End');
      await again.compose('45');
      assert.equal(control(await again.inspect(), 'b1').text, '45', 'a composition, once committed');
    }

    // Ctrl+V makes a character the field drops, as on the desktop; a paste, as the context
    // menu's Paste makes it, goes in whole, past the key steps, and before any key it is
    // rewritten at once.
    const shownAgain = async (name) => control(await again.inspect(), name).text;
    await again.fillClipboard('9x1');
    await again.clickField('b2');
    const before = await shownAgain('b2');
    await again.pasteWithKeys();
    assert.equal(await shownAgain('b2'), before, 'Ctrl+V with "9x1" on the clipboard');
    // Copied before: coming back from the window it was copied in selects the field's text.
    await again.fillClipboard('abc');
    await again.clickField('a2');
    await again.key('Tab');
    assert.equal((await again.inspect()).controls.find((c) => c.focused).name, 'b1');
    if (lacks('menu paste')) {
      note('a paste before any key', 'menu paste');
    } else {
      await again.pasteFromMenu('12.7');
      assert.equal(await shownAgain('b1'), '13', 'a paste before any key');
    }
    await again.key('Home');
    await again.key('Shift+End');
    await again.typeKeys('5');
    if (lacks('shift insert')) {
      note('Shift+Insert', 'shift insert', 'the menu\'s paste instead');
      await again.pasteFromMenu('abc');
    } else {
      await again.pasteWithShiftInsert();
    }
    assert.equal(await shownAgain('b1'), '5abc', 'a paste passes no key filter');
  });
});

// What a press, a box and a key do on the page is what they do on the desktop: decided in one
// place for both (toolkit/input.h), and tried here with each engine's own input.
test('after a box the focused field has the focus, selected and white; a press on a label or a result moves no focus', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const sheet = async () => page.inspect();
    const focused = async () => (await sheet()).controls.find((c) => c.focused);
    // Naming a row, cancelled and then given: Intake keeps the focus and the typing.
    await page.typeKeys('89');
    for (const answer of [null, 'Cows']) {
      await page.clickControl('Label3');
      assert.equal((await sheet()).box.title, 'Customized Input Box');
      if (answer === null) {
        await page.key('Escape');
      } else {
        await page.typeKeys(answer);
        await page.key('Enter');
      }
      const intake = await focused();
      assert.deepEqual({ name: intake.name, text: intake.text, selection: intake.selection },
        { name: 'Intake', text: '89', selection: '89' }, `after ${answer === null ? 'Escape' : 'OK'}`);
      assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).backgroundColor),
        'rgb(255, 255, 255)', 'the focus colour');
    }
    await page.typeKeys('3');
    assert.equal(control(await sheet(), 'Intake').text, '3');

    // Clicks on a result take nothing from the field being typed in.
    await page.typeInto('a1', '40');
    await page.typeKeys('1000');
    await page.key('Tab');
    await page.clickControl('a3');
    await page.typeKeys('5');
    await page.clickControl('a4');
    await page.typeKeys('5');
    assert.equal(control(await sheet(), 'b1').text, '55');
    await page.key('Tab');
    assert.equal((await focused()).name, 'b2', 'Tab goes on from the field');

    // Editing shortcuts are keys the field drops.
    for (const keys of ['Control+a', 'Control+c', 'Control+x', 'Control+z'])
      await page.key(keys);
    assert.equal(control(await sheet(), 'b2').text, '0');

    // The error box shows once, and the field it came from has the focus back, white.
    await page.typeKeys('E');
    assert.equal((await sheet()).box.text, '\'E\' is not a valid floating point value.');
    await page.key('Enter');
    await page.idle();
    assert.equal((await sheet()).box, undefined, 'no second box');
    assert.equal((await focused()).name, 'b2');
    assert.equal(await page.evaluate(() => getComputedStyle(document.activeElement).backgroundColor),
      'rgb(255, 255, 255)');
    await page.typeKeys('7');
    await page.key('Tab');

    // A figure beyond a double: one box as it is typed, one as the field is left, as the rules
    // of the field's steps give on the desktop.
    const boxesAfter = async (step) => {
      await step();
      const seen = [];
      for (let box = (await sheet()).box; box !== undefined; box = (await sheet()).box) {
        seen.push(box.text);
        await page.key('Enter');
        await page.idle();
      }
      return seen;
    };
    const overflow = 'Floating point overflow.';
    assert.deepEqual(await boxesAfter(() => page.typeKeys('5E999')), [overflow], 'as typed');
    assert.deepEqual(await boxesAfter(() => page.key('Tab')), [overflow], 'as left');

    // A long text in one piece answers at once, and the field holds what the desktop's holds.
    await page.clickField('e1');
    await page.key('Home');
    await page.key('Shift+End');
    const started = Date.now();
    await page.insertText('1'.repeat(100000));
    const took = Date.now() - started;
    const e1 = control(await sheet(), 'e1').text;
    assert.equal(e1.length, 32767);
    console.log(`      100,000 characters in one piece: answered in ${took} ms`);
    assert.ok(took < 2000, `100,000 characters in one piece took ${took} ms`);
    await page.key('Escape');
  });
});

test('a field left holding a text that cannot be read boxes once, by Tab or by the pointer, and the focus goes on', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const sheet = async () => page.inspect();
    const boxesAfter = async (step) => {
      await step();
      const seen = [];
      for (let box = (await sheet()).box; box !== undefined && seen.length < 5; box = (await sheet()).box) {
        seen.push(box.text);
        await page.key('Enter');
        await page.idle();
      }
      return seen;
    };
    const unreadable = '\'E\' is not a valid floating point value.';
    assert.deepEqual(await boxesAfter(() => page.typeInto('a1', 'E', { leave: false })), [unreadable], 'as typed');
    assert.deepEqual(await boxesAfter(() => page.key('Tab')), [unreadable], 'left by Tab');
    assert.equal((await sheet()).controls.find((c) => c.focused).name, 'a2');
    const twice = '\'EE\' is not a valid floating point value.';
    assert.deepEqual(await boxesAfter(() => page.typeInto('a1', 'EE', { leave: false })), [twice], 'typed over the same E, then another');
    // The box comes up as the pointer reaches the field, and the click lands on the box: Enter
    // still answers it, as the desktop's box answers its default button.
    assert.deepEqual(await boxesAfter(() => page.clickField('e1')), [twice], 'left for the field the pointer is on');
    assert.equal((await sheet()).controls.find((c) => c.focused).name, 'e1');
  });
});

test('where the locale\'s decimal separator is no plain character, the figures are the desktop\'s, with a full stop', async () => {
  if (lacks('locale'))
    skipTest('locale');
  await withProfile(async (start) => {
    // Persian's separator is U+066B, which the program's texts hold as no one character.
    const page = await (await start()).open({
      prepare: async (driver) => {
        const cdp = await driver.page.createCDPSession();
        await cdp.send('Emulation.setLocaleOverride', { locale: 'fa-IR' });
      },
    });
    assert.equal(await page.evaluate(() => new Intl.NumberFormat().formatToParts(1.5).find((p) => p.type === 'decimal').value),
      '\u066B', 'the page runs under the locale');
    assert.equal(control(await page.inspect(), 'Intake').text, '2.50');
    await page.typeInto('Intake', '3.5');
    assert.equal(control(await page.inspect(), 'Intake').text, '3.50');
  });
});

test('a text pasted into the name box keeps its first line', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.fillClipboard('Bred cows\nsecond line');
    await page.clickControl('Label3');
    await page.pasteWithKeys();
    assert.equal((await page.inspect()).box.edit, 'Bred cows');
    await page.key('Enter');
    assert.equal(control(await page.inspect(), 'Label3').text, 'Bred cows');
  });
});
