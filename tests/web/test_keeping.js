// The sheet kept in the browser, never lost.
'use strict';

const assert = require('node:assert/strict');
const { Copies } = require('./copies');
const {
  test, withProfile, lacks, note, control, texts, someSheet, someResults,
} = require('./harness');

test('a reload finds the sheet as it was, names included', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    for (const [field, text] of someSheet)
      await page.typeInto(field, text);
    await page.clickControl('Label3');
    await page.typeKeys('Steers');
    await page.key('Enter');
    await page.settle();
    await page.reload();
    const sheet = await page.inspect();
    assert.deepEqual(texts(sheet, Object.keys(someResults)), someResults);
    assert.equal(control(sheet, 'Label3').text, 'Steers');
    assert.equal(control(sheet, 'e3').text, '18.0');
  });
});

// The desktop selects Intake's figure as the sheet opens, whatever the sheet kept: the first
// digit typed replaces it. A caret after the figure would give "7.004", rounded back to the
// old figure on leaving, and the user's figure would be lost without a word.
test('after every later visit the first digit typed into Intake replaces its figure', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    let page = await browser.open();
    await page.typeInto('Intake', '7');
    await page.typeInto('a1', '100');
    await page.settle();
    let shown = '7.00';
    const visits = [
      ['a reload', () => page.reload()],
      ['Back from another address', () => page.leaveAndComeBack()],
      ['the address opened again after another', () => page.leaveAndOpenAgain()],
      ['a new tab once the last is closed', async () => {
        await page.close();
        page = await browser.open();
      }],
    ];
    for (const [i, [what, visit]] of visits.entries()) {
      await visit();
      const intake = control(await page.inspect(), 'Intake');
      assert.deepEqual({ focused: intake.focused, selection: intake.selection }, { focused: true, selection: shown },
        `${what}: the focus in Intake, its figure selected`);
      const digit = String(i + 3);
      await page.typeKeys(digit);
      await page.key('Tab');
      shown = `${digit}.00`;
      assert.equal(control(await page.inspect(), 'Intake').text, shown, `${what}: the digit replaced the figure`);
      await page.settle();
    }
    assert.equal(control(await page.inspect(), 'a1').text, '100');
  });
});

test('a hidden page whose browser is then killed keeps the sheet', async () => {
  await withProfile(async (start) => {
    const first = await start();
    const page = await first.open();
    for (const [field, text] of someSheet.slice(0, -1))
      await page.typeInto(field, text);
    await page.settle();
    await first.openAnotherTab(page);
    await page.watchWrites();
    // The last figure is typed and the page hidden at once, before the wait after an input
    // is over: the hiding writes the sheet, and the browser is then killed.
    await page.typeInto('e3', '18', { leave: false });
    await first.hide(page);
    assert.deepEqual(await page.writes(), ['hidden'], 'the sheet is written as the page is hidden');
    let again;
    if (lacks('restart')) {
      note('the browser killed and started again', 'restart',
        'the pages\' processes are killed instead, and the sheet opened in a new page of the same browser');
      await first.killPages();
      again = await first.open();
    } else {
      await first.kill();
      again = await (await start()).open();
    }
    assert.deepEqual(texts(await again.inspect(), Object.keys(someResults)), someResults);
  });
});

test('a save the browser\'s storage refuses is shown in the error box', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.clickField('a1');
    await page.key('Home');
    await page.key('Shift+End');
    await page.settle();
    // The storage goes away under the page, as when the browser's data is cleared, and the
    // next change is to be kept.
    await page.evaluate(() => window.brindale.brindaleSheet.db.close());
    await page.typeKeys('5');
    await page.key('Tab');
    await page.settle();
    assert.deepEqual((await page.inspect()).box, { title: 'brindale', text: 'Cannot create file tempfeed.tmp.' });
    await page.key('Enter');
    assert.equal(control(await page.inspect(), 'a1').text, '5', 'the sheet goes on as it was');
  });
});

test('a second tab says the sheet is open elsewhere, and opens it once the first is closed', async () => {
  await withProfile(async (start) => {
    const browser = await start();
    const first = await browser.open();
    await first.typeInto('a1', '7');
    await first.settle();
    const second = await browser.open({ waitForSheet: false });
    await second.waitForStatus(/open in another tab/);
    assert.equal(await second.running(), false, 'the second tab runs no program');
    await first.close();
    await second.waitForSheet();
    assert.equal(control(await second.inspect(), 'a1').text, '7');
  });
});

test('leaving the page and coming back in the same tab opens the sheet, which is still kept', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    await page.typeInto('c1', '4');
    await page.leaveAndComeBack();
    assert.equal(control(await page.inspect(), 'c1').text, '4');
    await page.typeInto('c2', '800');
    await page.settle();
    await page.reload();
    assert.equal(control(await page.inspect(), 'c2').text, '800', 'the page that came back still keeps the sheet');
  });
});

// A new visit, not Back: the page left may still be in the back/forward cache, frozen, as the
// new one opens.
test('a new visit after leaving for another address opens the sheet as it was left', async () => {
  await withProfile(async (start) => {
    const page = await (await start()).open();
    const cases = [
      // Left at once: the figure is written as the page is left.
      { to: 'about:blank', field: 'c1', figure: '4', settled: false },
      { to: new URL('elsewhere.html', page.browser.address).href, field: 'c2', figure: '800', settled: false },
      { to: 'about:blank', field: 'b1', figure: '12', settled: true },
    ];
    for (const c of cases) {
      await page.typeInto(c.field, c.figure);
      if (c.settled)
        await page.settle();
      await page.leaveAndOpenAgain(c.to);
      assert.equal(control(await page.inspect(), c.field).text, c.figure,
        `to ${c.to} ${c.settled ? 'once kept' : 'at once'}: the figure is there`);
    }
    await page.typeInto('a2', '1200');
    await page.settle();
    await page.reload();
    assert.equal(control(await page.inspect(), 'a2').text, '1200', 'the page opened again keeps the sheet');
  });
});

// "E" on the way to "1E3" is a text that is not a number. The desktop refuses its close while a
// field holds one; a page cannot refuse to be left, so the sheet is kept all the same, that field
// with the figure it held before, and the next start names it beside the copy buttons. Nothing
// else is lost, typed before it or after, however the page is left; and a keep opens no box of
// its own: the sheet's recalculation has said it already.
test('a field left with a text that is not a number costs nothing else, and the next start names it', async () => {
  await withProfile(async (start) => {
    let browser = await start();
    let page = await browser.open();
    const notANumber = { title: 'brindale', text: '\'E\' is not a valid floating point value.' };
    const answerTheBoxes = async (what) => {
      for (let answered = 0; answered < 3; ++answered) {
        const box = (await page.inspect()).box;
        if (box === undefined)
          return;
        assert.deepEqual(box, notANumber, what);
        await page.key('Enter');
      }
      assert.fail(`${what}: the box opens again once answered`);
    };
    // Typed over the field's figure, each box answered with OK as it opens (the E's as it goes
    // in and as the field is left), and the field left with Tab; `then` runs before the Tab.
    const typeAnswering = async (field, text, then = async () => {}) => {
      await page.clickField(field);
      await page.key('Home');
      await page.key('Shift+End');
      await page.typeKeys(text);
      await answerTheBoxes(`${text} typed into ${field}`);
      await then();
      await page.key('Tab');
      await answerTheBoxes(`${field} left`);
    };
    const unreadLine = () => page.evaluate(() => {
      const line = document.getElementById('copy-unread');
      return line.hidden || line.getClientRects().length === 0 ? null : line.textContent;
    });
    const screenReaderName = (field) => page.evaluate((id) => document.getElementById(id).getAttribute('aria-label'),
      field);

    // Each way: figures typed, then the E, and once it is in, its row named with F2.
    const ways = [
      { how: 'another address', typed: [['a1', '40'], ['a2', '1000']], unreadable: 'b1', row: ['Label4', 'Heifers'],
        leave: () => page.leaveAndOpenAgain() },
      { how: 'a reload', typed: [['c1', '3']], unreadable: 'c2', row: ['Label5', 'Steers'],
        leave: () => page.reload() },
      { how: 'the tab closed', typed: [['Days', '180']], unreadable: 'j1', row: ['Label23', 'Bulls'],
        leave: async () => {
          await page.close();
          page = await browser.open();
        } },
      { how: 'the browser killed once the page is hidden', typed: [['k1', '6']], unreadable: 'k2',
        row: ['Label24', 'Calves'],
        leave: async () => {
          await browser.openAnotherTab(page);
          await browser.hide(page);
          if (lacks('restart')) {
            note('the browser killed and started again', 'restart',
              'the pages\' processes are killed instead, and the sheet opened in a new page of the same browser');
            await browser.killPages();
          } else {
            await browser.kill();
            browser = await start();
          }
          page = await browser.open();
        } },
    ];
    const kept = {};
    for (const way of ways) {
      for (const [field, text] of way.typed) {
        await typeAnswering(field, text);
        kept[field] = text;
      }
      const before = control(await page.inspect(), way.unreadable).text;
      const [row, name] = way.row;
      await typeAnswering(way.unreadable, 'E', async () => {
        await page.key('F2');
        await page.typeKeys(name);
        await page.key('Enter');
      });
      kept[row] = name;
      const unreadable = await screenReaderName(way.unreadable);
      await page.settle();
      assert.equal((await page.inspect()).box, undefined, `${way.how}: the keep after the last input opens no box`);
      await way.leave();

      const sheet = await page.inspect();
      assert.equal(sheet.box, undefined, `${way.how}: the sheet opens with no box`);
      assert.deepEqual(texts(sheet, Object.keys(kept)), kept, `${way.how}: everything typed is there`);
      assert.equal(control(sheet, way.unreadable).text, before, `${way.how}: the field shows the figure it held before`);
      assert.equal(await unreadLine(), `When the sheet was last kept, ${unreadable} held a text that is not a number, ` +
        'so it shows the figure it held before.', `${way.how}: the line beside the copy buttons names the field`);
    }
    assert.equal(await screenReaderName('b1'), 'Current Head On-Hand, row 2 (Heifers), Head');

    // Kept again with every field read, the sheet opens with no such line.
    await page.reload();
    assert.equal(await unreadLine(), null, 'said at the one start after it');

    // A copy has no line beside it: while a field cannot be read, Save a copy is refused in the
    // error box, as the desktop's close is.
    const copies = new Copies(page, { lacks, note });
    await copies.catchDownloads();
    await typeAnswering('c1', 'E');
    await copies.save();
    assert.deepEqual((await page.inspect()).box, notANumber, 'Save a copy says why it cannot');
    await page.key('Enter');
    assert.deepEqual(await copies.downloads(), [], 'and hands the browser no file');
  });
});
