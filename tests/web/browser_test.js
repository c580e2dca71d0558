// The page in real browsers, as a user meets it: Debian's chromium, Firefox ESR and WebKitGTK's
// MiniBrowser (browser.js), each driven with real key, mouse and touch events. Every test runs
// in each engine and fails on an error in the console or the page, a promise rejected with no
// handler included.
//
// Usage: node browser_test.js PAGE DESKTOP_SHEET.json WORKED_EXAMPLES.json ARTIFACTS [NAME...]
//   PAGE             the built page (build-web/), served from a copy the tests may change
//   DESKTOP_SHEET    the fresh sheet on the desktop, as tests/web/desktop_sheet prints it
//   WORKED_EXAMPLES  the recalculation's worked examples (tests/web/worked_examples_json)
//   ARTIFACTS        a folder for screenshots and the printout, a folder per engine
//   NAME...          only the tests whose names contain one of these
// BRINDALE_DESKTOP_COPY names the desktop's own reader and writer of the sheet's file
// (tests/web/desktop_copy), which the tests of copies hold the page's files against.
// BRINDALE_DESKTOP_SHEET_IMAGE names the desktop's picture of its fresh sheet's window, a PNG
// (tests/web/desktop_sheet), which the tests of pixels hold the page's screenshot against.
// BRINDALE_ENGINES picks the engines, e.g. "firefox" or "chromium webkit"; all three by default.
// The tests are the test_*.js beside this file, an area each (the window, the keys, a screen
// reader, typing, keeping, the page's files, print, phones, copies), over what harness.js gives
// them; they run in the order of their files' names.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { runAll } = require('./harness');

for (const file of fs.readdirSync(__dirname).filter((f) => /^test_.*\.js$/.test(f)).sort())
  require(path.join(__dirname, file));

runAll();
