// The toolkit's form and field cases, and the real sheet, on the page's elements in real
// browsers: the cases' program (tests/toolkit/cases_on_the_page.cpp) runs in a test page
// (toolkit_cases.html) and asks for each thing its user does; this driver does it from
// outside the page with the engine's own input, as the browser tests do (browser.js: the
// DevTools protocol for chromium, WebDriver BiDi for Firefox ESR, classic WebDriver for
// WebKitGTK's MiniBrowser), and tells the program once the page has handled it. GoogleTest's
// output is printed as the program prints it; any failing case fails the engine.
//
// Usage: node toolkit_cases_on_the_page.js CASES PAGE [--known-failure=ENGINE:CASE...] [GTEST_ARGUMENT...]
//   CASES            the built cases: toolkit_page_cases.js and toolkit_page_cases.wasm
//   PAGE             the built page (build-web/), whose style and faces the test page takes
//   --known-failure  a case that fails in that engine (ENGINE may be *) on today's page: it runs
//                    and is reported, but fails nothing; CASE is a GoogleTest pattern
//                    (Page/ToolkitCases.Leaving*); one that passes is reported too
//   GTEST_ARGUMENT   handed to the program, e.g. --gtest_filter=*Pointer*
// BRINDALE_ENGINES picks the engines, e.g. "firefox" or "chromium webkit"; all three by default.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Browser, chosenEngines } = require('./browser');
const { PageServer } = require('./page_server');

const [casesFolder, pageFolder, ...rest] = process.argv.slice(2);
if (!casesFolder || !pageFolder) {
  console.log('usage: node toolkit_cases_on_the_page.js CASES PAGE [--known-failure=ENGINE:CASE...] [GTEST_ARGUMENT...]');
  process.exit(2);
}
const knownFailures = rest.filter((a) => a.startsWith('--known-failure=')).map((a) => {
  const [engine, ...name] = a.slice('--known-failure='.length).split(':');
  return { engine, name: name.join(':') };
});
const gtestArguments = rest.filter((a) => !a.startsWith('--known-failure='));

// A GoogleTest pattern: * any characters, ? one.
const matches = (pattern, name) => new RegExp(`^${pattern.split('').map((c) => (c === '*' ? '.*' : c === '?' ? '.'
  : c.replace(/[.+^${}()|[\]\\]/g, '\\$&'))).join('')}$`).test(name);
const known = (engine, name) => knownFailures.some((k) => (k.engine === '*' || k.engine === engine) &&
  matches(k.name, name));

// Longer than any case waits between two of its actions.
const quietLimit = 120000;

// The test page and the cases' program, with the built page's style, faces and pictures
// beside them.
function testSite() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-cases-'));
  fs.cpSync(pageFolder, folder, { recursive: true });
  for (const file of ['toolkit_page_cases.js', 'toolkit_page_cases.wasm'])
    fs.copyFileSync(path.join(casesFolder, file), path.join(folder, file));
  fs.copyFileSync(path.join(__dirname, 'toolkit_cases.html'), path.join(folder, 'index.html'));
  return folder;
}

// Where the element the program named is in the window, scrolled into view as a user scrolls
// to it: its middle, which must be the sheet's and not something over it (a box, another
// page's element); what of the sheet's is there to be hit is the page's own business.
async function middleOf(page, name) {
  const at = await page.evaluate((n) => {
    const found = [...document.querySelectorAll('#sheet *')].filter((e) => e.id === n);
    if (found.length !== 1)
      return found.length ? `${found.length} elements are named ${n}` : `no element is named ${n}`;
    const e = found[0];
    e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
    const r = e.getBoundingClientRect();
    const x = r.x + r.width / 2;
    const y = r.y + r.height / 2;
    const hit = document.elementFromPoint(x, y);
    const sheet = document.getElementById('sheet');
    return hit && sheet.contains(hit) ? { x, y } : `${n} is under ${hit ? `${hit.tagName}#${hit.id}` : 'nothing'}`;
  }, name);
  if (typeof at === 'string')
    throw new Error(at);
  return at;
}

// Keys go where the page's focus is: the element the program means must have it.
async function focusIn(page, name) {
  const focused = await page.evaluate(() => {
    const e = document.activeElement;
    return e ? `${e.tagName}${e.id ? `#${e.id}` : ''}` : 'nothing';
  });
  if (!focused.endsWith(`#${name}`))
    throw new Error(`the keys are for ${name}, but the page's focus is on ${focused}`);
}

// An error box waits for its OK, which the user clicks before doing anything else.
async function answerErrorBoxes(page) {
  for (let n = 0; n < 10; ++n) {
    const ok = await page.evaluate(() => {
      const d = document.querySelector('dialog[open][role=alertdialog]');
      const b = d && d.querySelector('button');
      if (!b)
        return null;
      const r = b.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2, text: d.textContent };
    });
    if (!ok)
      return;
    console.log(`(the driver clicks OK in the error box "${ok.text.slice(0, 200)}")`);
    await page.driver.click(ok.x, ok.y);
    await pageTurns(page);
  }
  throw new Error('the error box is still open after ten clicks of its OK');
}

// The action the program asked for, done with the engine's own input.
async function perform(page, request) {
  await answerErrorBoxes(page);
  switch (request.action) {
    case 'activate':
      // The pointer rests on the form's top left, where no control is.
      await page.driver.activate();
      await page.driver.move(2, 2);
      return;
    case 'type':
      await focusIn(page, request.name);
      await page.driver.type(request.text);
      return;
    case 'press':
      if (request.name !== undefined)
        await focusIn(page, request.name);
      await page.driver.press(request.keys.split('+'));
      return;
    case 'paste':
      // As the context menu's Paste pastes, where the engine's driver can: engines/*.js.
      await focusIn(page, request.name);
      await page.driver.paste(request.text);
      return;
    case 'commit':
      await focusIn(page, request.name);
      await page.driver.insertText(request.text);
      return;
    case 'answer error boxes':
      return; // each is answered before any action
    case 'point': {
      const { x, y } = await middleOf(page, request.name);
      await page.driver.move(x, y);
      return;
    }
    case 'click': {
      const { x, y } = await middleOf(page, request.name);
      await page.driver.click(x, y);
      return;
    }
    case 'switch away':
      await page.driver.switchAway();
      return;
    case 'switch back':
      await page.driver.switchBack();
      return;
    case 'settle':
      return; // the page's turns, which follow every action
    case 'answer box':
      // The box's edit has the focus with its text selected: typed over, and Enter.
      await page.driver.type(request.text);
      await page.driver.press(['Enter']);
      return;
    default:
      throw new Error(`no action ${request.action}`);
  }
}

// The page's turns run: what the action's events started (a repaint asked for, a box's close)
// is done. A hidden page draws no frames, so it is given its next task alone.
async function pageTurns(page) {
  await page.evaluate(() => new Promise((resolve) => {
    const next = () => setTimeout(resolve, 0);
    if (document.visibilityState === 'hidden')
      next();
    else
      requestAnimationFrame(next);
  }));
}

const within = (promise, ms, what) => Promise.race([promise,
  new Promise((resolve, reject) => setTimeout(() => reject(new Error(what)), ms).unref())]);

// The cases GoogleTest reported failed, from its output.
function failedCases(output) {
  const failed = new Set();
  for (const line of output) {
    const m = /^\[ {2}FAILED {2}\] ([^\s,]+)(?:,| \()/.exec(line);
    if (m)
      failed.add(m[1]);
  }
  return [...failed];
}

// Whether the engine passes: every case that failed is known to fail there, and the program
// ran to its end. Known failures are named, as are those that passed after all.
function judge(engine, finished, output) {
  const failed = failedCases(output);
  const unknown = failed.filter((name) => !known(engine, name));
  for (const name of failed.filter((n) => known(engine, n)))
    console.log(`      fails in ${engine} on today's page, as known: ${name}`);
  for (const k of knownFailures.filter((x) => x.engine === '*' || x.engine === engine)) {
    const ran = output.some((line) => line.startsWith('[       OK ] ') && matches(k.name, line.slice(13).split(/[\s,]/)[0]));
    if (ran)
      console.log(`      passes in ${engine} now, though known to fail: ${k.name}`);
  }
  if (finished !== 0 && failed.length === 0)
    return { passed: false, known: 0 }; // a failure GoogleTest named no case for
  return { passed: unknown.length === 0, known: failed.length - unknown.length };
}

// Runs the cases in one engine: whether it passes, and how many known failures it had (judge).
async function runIn(engine) {
  const site = testSite();
  const server = await PageServer.start(site, { prelude: Browser.pagePrelude(engine), policy: false });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-profile-'));
  let browser = null;
  try {
    const address = `${server.address}?arguments=${encodeURIComponent(JSON.stringify(gtestArguments))}`;
    browser = await Browser.start(engine, profile, address);
    const page = await browser.open({ waitForSheet: false });
    const output = [];
    for (;;) {
      const message = await within(page.evaluate(() => window.brindaleCases.next()), quietLimit,
        `the cases asked for nothing in ${quietLimit / 1000} s`);
      for (const line of message.output)
        console.log(line);
      output.push(...message.output);
      if (message.finished !== undefined)
        return judge(engine, message.finished, output);
      if (message.aborted !== undefined) {
        console.log(`the cases' program stopped: ${message.aborted}`);
        return { passed: false, known: 0 };
      }
      let failure = '';
      try {
        await perform(page, message.request);
        await pageTurns(page);
        if (message.request.action === 'answer error boxes')
          await answerErrorBoxes(page);
        const problems = await page.driver.problems();
        if (problems.length)
          failure = `errors in the page: ${problems.join('; ')}`;
      } catch (error) {
        failure = String(error.message || error).split('\n')[0];
      }
      await page.evaluate((f) => window.brindaleCases.done(f), failure);
    }
  } finally {
    try {
      if (browser)
        await browser.close();
    } finally {
      server.stop();
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
      fs.rmSync(site, { recursive: true, force: true });
    }
  }
}

(async () => {
  const chosen = chosenEngines();
  const failedIn = [];
  for (const engine of chosen) {
    console.log(`== the toolkit's cases on the page, in ${engine}`);
    const started = Date.now();
    let passed = false;
    let knownFailed = 0;
    try {
      ({ passed, known: knownFailed } = await runIn(engine));
    } catch (error) {
      console.log(`FAIL  ${String(error.stack || error).split('\n').join('\n      ')}`);
    }
    const verdict = !passed ? 'failed' : knownFailed ? `passed, but for ${knownFailed} known to fail` : 'all passed';
    console.log(`${engine}: ${verdict} (${Math.round((Date.now() - started) / 1000)} s)`);
    if (!passed)
      failedIn.push(engine);
  }
  console.log(failedIn.length ? `the toolkit's cases failed in ${failedIn.join(', ')}` : 'the toolkit\'s cases passed');
  process.exit(failedIn.length ? 1 : 0);
})();
