// A screen reader on the page.
'use strict';

const assert = require('node:assert/strict');
const { words } = require('./screen_reader');
const { test, withProfile, run, note, control, desktopSheet } = require('./harness');

// A screen reader's tree is read where one reads it in each engine: Chromium's through the
// DevTools protocol, Firefox's and WebKit's on an accessibility bus of the test's own (AT-SPI),
// as a screen reader on Linux reads them (screen_reader.js). The checks are the same in every
// engine, and for any page.
//
// What the page does not yet give a screen reader, by engine, and why. Each such check runs
// all the same and is expected to fail, and the output says so with the reason; one that passes
// fails the test, so that it is taken out of here and holds from then on.
const notYet = {};

// A screen reader's check, which throws where the page fails it.
async function readerCheck(what, body) {
  const reason = (notYet[run.engine] || {})[what];
  if (!reason) {
    await body();
    return;
  }
  try {
    await body();
  } catch (error) {
    run.expectedFailures.push(`${what}: ${reason} (${error.message.split('\n')[0]})`);
    return;
  }
  throw new Error(`"${what}" now passes in ${run.engine}: take it out of notYet`);
}

// Fails with the first few of a check's faults, if there are any.
const noFaults = (faults, what) => assert.ok(faults.length === 0,
  `${what}: ${faults.length} faults: ${faults.slice(0, 4).join('; ')}${faults.length > 4 ? '; ...' : ''}`);

// The tree once `ok` holds of it, or after 10 s as it then is: a browser publishes a change a
// moment after the page makes it.
async function readUntil(reader, ok) {
  const end = Date.now() + 10000;
  for (;;) {
    const tree = await reader.read();
    if (ok(tree) || Date.now() > end)
      return tree;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

const focusedIn = (tree) => tree.filter((n) => n.focused && n.role !== 'document');
const isWithin = (tree, node, box) => {
  for (let p = node; p; p = tree.find((x) => x.id === p.parent)) {
    if (p.id === box.id)
      return true;
  }
  return false;
};
// A box open on the page, by its title: a dialog, or an alert where the engine tells one apart.
const boxNamed = (tree, title) => tree.find((n) => (n.role === 'dialog' || n.role === 'alert') && n.name === title);

const statesOf = (n) => `${n.role}${n.editable ? ', editable' : ''}${n.readonly ? ', read-only' : ''}` +
  `${n.focusable ? ', focusable' : ''}, "${n.value === undefined ? '' : n.value}"`;

test('a screen reader meets every control by its desktop name, and works the sheet through them', async () => {
  await withProfile(async (start) => {
    const page = await (await start({ screenReader: true })).open();
    const reader = page.screenReader();
    let tree = await reader.read();
    // The controls a screen reader moves between; text is read where it stands.
    const named = (name, roles = ['textbox', 'button']) => tree.filter((n) => n.name === name && roles.includes(n.role));

    const faults = { names: [], captions: [], buttons: [], inputs: [], results: [], notes: [], descriptions: [] };
    for (const d of desktopSheet.controls) {
      const a = d.accessible;
      if (!d.visible || !a.name)
        continue;
      const what = `${d.name} "${a.name}"`;
      if (d.name.startsWith('Label') && !a.pressable) {
        if (!tree.some((n) => n.text === words(a.name)))
          faults.captions.push(what);
        continue;
      }
      const found = named(a.name);
      if (found.length !== 1) {
        faults.names.push(`${what}: ${found.length} controls of that name`);
        continue;
      }
      const [n] = found;
      if (a.pressable) {
        // Where the tree says what a node offers, the button offers what a screen reader does to it.
        if (n.role !== 'button' || (n.actions !== undefined && n.actions.filter(Boolean).length === 0))
          faults.buttons.push(`${what}: ${n.role}, actions ${n.actions}`);
        continue;
      }
      if (d.name.startsWith('Memo')) {
        if (!n.readonly || n.editable)
          faults.notes.push(`${what}: ${statesOf(n)}`);
        continue;
      }
      if (n.description !== a.description)
        faults.descriptions.push(`${what}: "${n.description}"`);
      const readsItsFigure = n.role === 'textbox' && (n.value || '') === d.text;
      if (a.readOnly) {
        if (!readsItsFigure || !n.readonly || n.editable || n.focusable)
          faults.results.push(`${what}: ${statesOf(n)}`);
      } else if (!readsItsFigure || n.readonly || !n.editable || !n.focusable) {
        faults.inputs.push(`${what}: ${statesOf(n)}`);
      }
    }
    await readerCheck('every control is found by its desktop name, once', () => noFaults(faults.names, 'names'));
    await readerCheck('captions are read as text', () => noFaults(faults.captions, 'captions'));
    await readerCheck('the row underscores and the heading that recalculates are buttons with an action',
      () => noFaults(faults.buttons, 'buttons'));
    await readerCheck('inputs are editable text boxes that take the focus, with their figure',
      () => noFaults(faults.inputs, 'inputs'));
    await readerCheck('results are read-only text boxes that take no focus, with their figure',
      () => noFaults(faults.results, 'results'));
    await readerCheck('the note boxes are read-only', () => noFaults(faults.notes, 'note boxes'));
    await readerCheck('every control is described as on the desktop', () => noFaults(faults.descriptions, 'descriptions'));

    // What a screen reader heard last, where the engine's tree is read with its announcements.
    const heardLast = async (what) => {
      const heard = await reader.announced();
      if (heard === undefined) {
        note(`${what} announced`, 'announcements', 'the focused node is read instead');
        return undefined;
      }
      assert.ok(heard.length > 0, `${what}: no focus announced`);
      return heard[heard.length - 1];
    };
    await readerCheck('the focus is in Intake at the start', async () => {
      assert.deepEqual(focusedIn(tree).map((n) => n.name), ['Daily DM Intake at, % of Body Weight']);
      const last = await heardLast('the focus at the start');
      if (last)
        assert.equal(last.name, 'Daily DM Intake at, % of Body Weight', 'the focus announced last');
    });

    // Typing goes into the field the screen reader has moved to, through the field's keys.
    await page.screenReaderFocus(named('Estimated Feeding Season, days')[0]);
    assert.equal(control(await page.inspect(), 'Days').focused, true, 'the sheet follows the screen reader\'s focus');
    await page.key('Home');
    await page.key('Shift+End');
    await page.typeKeys('2x00');
    await page.key('Tab');
    assert.equal(control(await page.inspect(), 'Days').text, '200');
    tree = await readUntil(reader, (t) => focusedIn(t).some((n) => n.name === 'Current Head On-Hand, row 1, Head'));
    await readerCheck('Tab moves the screen reader\'s focus with the sheet\'s, and a figure typed is read', async () => {
      assert.deepEqual(focusedIn(tree).map((n) => n.name), ['Current Head On-Hand, row 1, Head']);
      assert.equal(named('Estimated Feeding Season, days')[0].value, '200');
    });

    // A row's underscores do what a click does, through the screen reader's own action: the
    // name box opens, and is read as it opens.
    await reader.announced();
    await page.screenReaderPress(named('Current Head On-Hand, row 1 name: none')[0]);
    assert.equal((await page.inspect()).box.title, 'Customized Input Box', 'the press opens the name box');
    tree = await readUntil(reader, (t) => {
      const box = boxNamed(t, 'Customized Input Box');
      return box && focusedIn(t).some((n) => isWithin(t, n, box));
    });
    await readerCheck('the name box is read as a dialog as it opens, with the focus in it', async () => {
      const box = boxNamed(tree, 'Customized Input Box');
      assert.ok(box, 'a dialog named Customized Input Box');
      const focused = focusedIn(tree);
      assert.ok(focused.length === 1 && isWithin(tree, focused[0], box),
        `the focus is in the box (on ${focused.map((n) => `${n.role} "${n.name}"`).join(', ')})`);
      assert.equal(focused[0].role, 'textbox');
      const last = await heardLast('the name box');
      if (last)
        assert.ok(isWithin(tree, last, box), `the focus announced last is in the box (${last.role} "${last.name}")`);
    });
    await page.typeKeys('Heifers');
    await page.key('Enter');
    assert.equal(control(await page.inspect(), 'Label3').text, 'Heifers');
    tree = await readUntil(reader, (t) => t.some((n) => n.name === 'Current Head On-Hand, row 1 (Heifers), Head'));
    await readerCheck('the row\'s underscores and fields carry its new name', () => {
      assert.equal(named('Current Head On-Hand, row 1 name: Heifers', ['button']).length, 1);
      for (const column of ['Head', 'Avg. Weight', 'Lbs. DM/ Head/day', 'Tons Total DM Req\'d'])
        assert.equal(named(`Current Head On-Hand, row 1 (Heifers), ${column}`, ['textbox']).length, 1, column);
    });

    // The error box is read as it opens: its title and its message, the focus in it.
    await page.typeInto('a1', '1E300');
    await reader.announced();
    await page.typeInto('a2', '1E30', { leave: false });
    assert.deepEqual((await page.inspect()).box, { title: 'brindale', text: 'Floating point overflow.' });
    tree = await readUntil(reader, (t) => {
      const box = boxNamed(t, 'brindale');
      return box && focusedIn(t).some((n) => isWithin(t, n, box));
    });
    await readerCheck('the error box is read as it opens', async () => {
      const box = boxNamed(tree, 'brindale');
      assert.ok(box, 'a dialog named brindale');
      const message = 'Floating point overflow.';
      assert.ok(box.description === message || tree.some((n) => n.text === message && isWithin(tree, n, box)),
        `the message is read with the box (described "${box.description}")`);
      const focused = focusedIn(tree);
      assert.ok(focused.length === 1 && isWithin(tree, focused[0], box),
        `the focus is in the box (on ${focused.map((n) => `${n.role} "${n.name}"`).join(', ')})`);
      assert.ok(!named('Daily DM Intake at, % of Body Weight').some((n) => isWithin(tree, n, box)),
        'the sheet is not read as part of the box');
      const last = await heardLast('the error box');
      if (last)
        assert.ok(isWithin(tree, last, box), `the focus announced last is in the box (${last.role} "${last.name}")`);
    });
    await page.key('Enter');
    assert.equal((await page.inspect()).box, undefined, 'OK closes the box');
  });
});

test('the first Tab into the page reaches the sheet\'s fields', async () => {
  await withProfile(async (start) => {
    const page = await (await start({ screenReader: true })).open();
    // The page's focus outside the page, as when the address bar has it.
    await page.evaluate(() => {
      let e = document.activeElement;
      while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
      e.blur();
    });
    await page.key('Tab');
    const tree = await readUntil(page.screenReader(), (t) => focusedIn(t).some((n) => n.role === 'textbox'));
    const focused = focusedIn(tree);
    assert.equal(focused.length, 1, `one node has the focus (${focused.map((n) => n.name).join(', ')})`);
    assert.equal(focused[0].role, 'textbox', `a field takes the first Tab (${focused[0].name})`);
    const field = desktopSheet.controls.find((c) => c.accessible.name === focused[0].name);
    assert.ok(field, `the focus in a field of the sheet's (it is in "${focused[0].name}")`);
    assert.equal(control(await page.inspect(), field.name).focused, true, 'and the sheet agrees');
  });
});
