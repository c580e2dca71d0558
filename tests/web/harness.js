// What every browser test shares: the engine it runs in and what that engine cannot be made to
// do, a browser with a profile of its own, the page's server, the desktop's sheet and worked
// examples the page is held against, and the runner (browser_test.js runs it). The tests are in
// the test_*.js beside this file, an area each.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Browser, chosenEngines } = require('./browser');
const { Desktop } = require('./copies');
const { PageServer } = require('./page_server');

const [pageFolder, desktopSheetFile, examplesFile, artifactsRoot, ...only] = process.argv.slice(2);
const desktopSheet = JSON.parse(fs.readFileSync(desktopSheetFile, 'utf8'));
const workedExamples = JSON.parse(fs.readFileSync(examplesFile, 'utf8'));


// What an engine cannot be made to do here, and why. A check that needs it is skipped in that
// engine, or done another way where one is as good, and named in the output either way; the
// test's other checks still run.
const cannot = {
  webkit: {
    'layout shifts': 'WebKit reports no shifts of the layout (the Layout Instability API is Chromium\'s)',
    phone: 'WebKitWebDriver sends a touch pointer as the mouse, and MiniBrowser\'s tool bar keeps its ' +
      'window wider than a phone',
    offline: 'WebKitWebDriver has no switch for the network',
    pdf: 'WebKitWebDriver has no print command',
    restart: 'MiniBrowser, driven, keeps websites\' storage in memory only: a browser started anew has none',
    'accessible names': 'classic WebDriver finds no element by its accessible name and role, and reads no ' +
      'accessibility tree',
    compose: 'WebKitWebDriver drives no input method',
    'shift insert': 'WebKitGTK\'s text box, driven, pastes nothing on Shift+Insert',
    locale: 'WebKitWebDriver sets no locale for a page\'s script',
    'forced colours': 'MiniBrowser and WebKitWebDriver force no colours of the user\'s: WebKitGTK follows no ' +
      'contrast theme, and its driver emulates none',
    'font sizes': 'MiniBrowser takes no font sizes of the user\'s: WebKitGTK\'s are not among its options, nor ' +
      'among WebKitWebDriver\'s capabilities',
    'file chooser': 'WebKit\'s automation dismisses a file chooser the page opens at once, and classic WebDriver ' +
      'has no command to answer one: it answers only the chooser it opens itself, from the file input, for ' +
      'Element Send Keys',
  },
  firefox: {
    'mobile viewport': 'Firefox lays a page out at its window\'s width: with dom.meta-viewport.enabled, BiDi\'s ' +
      'setViewport hangs, and BiDi has no page zoom',
    'print media': 'WebDriver BiDi emulates no media type: a page is laid out for paper only as it is printed',
    compose: 'WebDriver BiDi drives no input method',
    'menu paste': 'a paste event the page makes carries no clipboard data in Firefox, and no driver opens a ' +
      'context menu',
    locale: 'WebDriver BiDi sets no locale for a page\'s script',
    'layout shifts': 'Firefox reports no shifts of the layout (the Layout Instability API is Chromium\'s)',
  },
  chromium: {
    announcements: 'the DevTools protocol reports no accessibility events',
  },
};

// The test under way: its engine, the page's server of its own, the folder for its screenshots,
// and what it noted and expected to fail.
const run = { engine: null, server: null, artifacts: null, notes: [], expectedFailures: [] };
const lacks = (what) => (cannot[run.engine] || {})[what];
// A check this engine skips, or does another way: `instead`, if given, says how.
const note = (check, what, instead) => {
  const text = `${check}: ${lacks(what)}${instead ? `; ${instead}` : ''}`;
  if (!run.notes.includes(text))
    run.notes.push(text);
};
class Skipped extends Error {}
const skipTest = (what, why = lacks(what)) => { throw new Skipped(why); };

const tests = [];
const test = (name, body) => tests.push({ name, body });

// A browser with a profile of its own, closed (and its profile removed) after the test.
// `options` are every start's in the test (Browser.start); a start may add its own.
async function withProfile(body, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-profile-'));
  const browsers = [];
  const start = async (more = {}) => {
    const b = await Browser.start(run.engine, profile, run.server.address, { ...options, ...more });
    browsers.push(b);
    return b;
  };
  let failure = null;
  try {
    await body(start, profile);
  } catch (error) {
    failure = error;
  }
  // Errors a page reported after the test's last look at it fail the test too.
  for (const b of browsers) {
    try {
      await b.close();
    } catch (error) {
      failure = failure || error;
    }
  }
  fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  if (failure)
    throw failure;
}

// The network taken away from the page: by the browser's own switch, or where there is none,
// by stopping the page's server, which a page served from its own files cannot tell apart.
async function goOffline(page) {
  if (lacks('offline')) {
    note('the browser offline', 'offline', 'the page\'s server is stopped instead');
    await run.server.refuse();
  } else {
    await page.offline(true);
  }
}

const control = (sheet, name) => {
  const c = sheet.controls.find((x) => x.name === name);
  assert.ok(c, `no control ${name}`);
  return c;
};
const texts = (sheet, names) => Object.fromEntries(names.map((n) => [n, control(sheet, n).text]));

// Figures and names most tests of the kept sheet and of copies type.
const someSheet = [['a1', '100'], ['a2', '1200'], ['e1', '200'], ['e2', '1100'], ['e3', '18']];
const someResults = { a4: '340.5', e4: '90.2', i4: '-250.3' };
const steers = { inputs: someSheet, names: [['Label3', 'Steers'], ['Label14', 'Génisses à l\'étable']] };

// Every text the sheet shows: its figures and its names.
const allTexts = (sheet) => Object.fromEntries(sheet.controls.filter((c) => c.text !== undefined)
  .map((c) => [c.name, c.text]));

// The desktop's side of a copy: desktop_copy, built beside desktop_sheet.
const desktop = new Desktop(process.env.BRINDALE_DESKTOP_COPY);

// Runs every test registered, in each engine chosen, each on a page server of its own; the
// process's exit status says whether all passed.
async function runAll() {
  const chosen = chosenEngines();
  const failedIn = [];
  for (run.engine of chosen) {
    run.artifacts = path.join(artifactsRoot, run.engine);
    fs.mkdirSync(run.artifacts, { recursive: true });
    console.log(`== ${run.engine}`);
    const engineStarted = Date.now();
    let failed = 0;
    for (const t of tests) {
      if (only.length && !only.some((o) => t.name.includes(o)))
        continue;
      // Each test meets the page as first built, on a server of its own.
      run.server = await PageServer.start(pageFolder, { prelude: Browser.pagePrelude(run.engine) });
      run.notes = [];
      run.expectedFailures = [];
      const started = Date.now();
      try {
        await t.body();
        console.log(`ok    ${t.name} (${Date.now() - started} ms)`);
      } catch (error) {
        if (error instanceof Skipped) {
          console.log(`skip  ${t.name}\n      ${run.engine}: ${error.message}`);
        } else {
          ++failed;
          console.log(`FAIL  ${t.name}\n      ${String(error.stack || error).split('\n').join('\n      ')}`);
        }
      } finally {
        run.server.stop();
      }
      for (const n of run.notes)
        console.log(`      not in ${run.engine}: ${n}`);
      for (const f of run.expectedFailures)
        console.log(`      fails in ${run.engine} on today's page, as expected: ${f}`);
    }
    const seconds = Math.round((Date.now() - engineStarted) / 1000);
    console.log(`${run.engine}: ${failed ? `${failed} failed` : 'all passed'} (${seconds} s)`);
    if (failed)
      failedIn.push(run.engine);
  }
  desktop.remove();
  console.log(failedIn.length ? `failed in ${failedIn.join(', ')}` : 'all passed');
  process.exit(failedIn.length ? 1 : 0);
}

module.exports = {
  test, withProfile, goOffline, run, lacks, note, skipTest, control, texts, desktopSheet, workedExamples,
  someSheet, someResults, steers, allTexts, desktop, runAll,
};
