// A browser engine and the page in it, with the steps the browser tests take as a user would:
// keys, clicks and taps on the sheet's controls, found by the page's own description of its
// window (Module._brindale_inspect, toolkit/web/inspection.cpp).
//
// Each engine has a driver of its own in engines/: Debian's chromium through the DevTools
// protocol, Firefox ESR through WebDriver BiDi (both with puppeteer-core), and WebKitGTK's
// MiniBrowser through WebKitWebDriver in an X server of its own. A driver moves the mouse,
// presses keys, runs a function in the page and reports the page's errors; the steps below are
// the same for every engine.
'use strict';

const { execFileSync } = require('node:child_process');
const path = require('node:path');
const { AccessibilityBus, readers, screenReaderOf } = require('./screen_reader');

const engines = ['chromium', 'firefox', 'webkit'];
const driverOf = (engine) => {
  if (!engines.includes(engine))
    throw new Error(`no browser engine ${engine}; there are ${engines.join(', ')}`);
  return require(path.join(__dirname, 'engines', engine));
};


// A page of the same site that starts no program, which the test server adds (page_server.js).
const elsewhere = 'elsewhere.html';

// A phone of 412 x 915 CSS pixels with touch, as the page meets one; a test may start another
// size of phone (Browser.start).
const phone = { width: 412, height: 915, deviceScaleFactor: 2.625 };

class Page {
  constructor(browser, driver) {
    this.browser = browser;
    this.driver = driver;
  }

  // Fails the test on any error the page reported since the last check.
  async check() {
    const found = await this.driver.problems();
    if (found.length)
      throw new Error('errors in the page:\n' + found.join('\n'));
  }

  async evaluate(fn, ...args) { return this.driver.evaluate(fn, ...args); }

  async waitFor(fn, options, ...args) { return this.driver.waitFor(fn, options, ...args); }

  async waitForSheet() {
    try {
      await this.driver.waitFor(() => {
        const m = window.brindale;
        if (!m || typeof m._brindale_inspect !== 'function')
          return false;
        m._brindale_inspect();
        const described = JSON.parse(m.brindaleInspection);
        if (described.controls === undefined || !described.controls.some((c) => c.focused))
          return false;
        // The focused field is the page's focused element, named for a screen reader.
        const e = document.activeElement;
        return e !== null && e.tagName === 'INPUT' && e.hasAttribute('aria-label');
      }, { timeout: 30000, polling: 100 });
    } catch (error) {
      const status = await this.driver.evaluate(() => document.getElementById('status').textContent);
      const problems = await this.driver.problems();
      throw new Error(`no sheet with the focus in a field (status "${status}"; ${problems.join('; ')}; ` +
        `${error.message.split('\n')[0]})`);
    }
    this.sheetBox = await this.sheetArea();
    await this.check();
  }

  async running() { return this.driver.evaluate(() => window.brindale !== undefined); }

  async inspect() {
    const json = await this.driver.evaluate(() => {
      window.brindale._brindale_inspect();
      return window.brindale.brindaleInspection;
    });
    await this.check();
    return JSON.parse(json);
  }

  async title() { return this.driver.title(); }

  // Where the sheet is on the page, in CSS pixels.
  async sheetArea() {
    return this.driver.evaluate(() => {
      const r = document.getElementById('sheet').getBoundingClientRect();
      return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
    });
  }

  async screenshot(file) { await this.driver.screenshot(file); }

  // Where a control's centre is on the page: where the page shows its element, which is at
  // the control's bounds (its geometry) from the sheet's width up, and at its place in the
  // sheet's one column below.
  async centreOf(name) {
    if (!(await this.inspect()).controls.some((x) => x.name === name))
      throw new Error(`no control ${name}`);
    return this.driver.evaluate((n) => {
      const r = document.getElementById(n).getBoundingClientRect();
      return { x: r.x + window.scrollX + r.width / 2, y: r.y + window.scrollY + r.height / 2 };
    }, name);
  }

  async clickControl(name) {
    const { x, y } = await this.centreOf(name);
    // The mouse goes by the window, which may show the page scrolled (down to the buttons below
    // the sheet, say).
    const [left, top] = await this.evaluate(() => [window.scrollX, window.scrollY]);
    await this.driver.click(x - left, y - top);
    await this.idle();
  }

  async clickField(name) { await this.clickControl(name); }

  // A click of the mouse at the middle of an element of the page outside the sheet (the buttons
  // below it), scrolled into view first as a user scrolls to it: what is there to be hit is
  // clicked, and an element covered by another fails the step.
  async clickElement(selector) {
    const at = await this.driver.evaluate((s) => {
      const e = document.querySelector(s);
      if (!e)
        return `no element ${s}`;
      e.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const r = e.getBoundingClientRect();
      const x = r.x + r.width / 2;
      const y = r.y + r.height / 2;
      const hit = document.elementFromPoint(x, y);
      return hit && e.contains(hit) ? { x, y } : `${s} is under ${hit ? `${hit.tagName}#${hit.id}` : 'nothing'}`;
    }, selector);
    if (typeof at === 'string')
      throw new Error(at);
    await this.driver.click(at.x, at.y);
    await this.idle();
  }

  async focusElement(selector) {
    await this.driver.evaluate((s) => document.querySelector(s).focus(), selector);
    await this.idle();
  }

  // A file handed to the page's <input type=file>, as the browser's file chooser hands the file
  // picked in it.
  async chooseFile(selector, file) {
    await this.driver.chooseFile(selector, file);
    await this.idle();
  }

  // The element clicked, and the file chooser the browser then shows answered with the file.
  async clickAndChoose(selector, file) {
    await this.driver.answerFileChooser(() => this.clickElement(selector), file);
    await this.idle();
  }

  // Where the elements that a screen reader meets with this role and name are on the page, in
  // CSS pixels.
  async accessibleBoxes(role, name) { return this.driver.accessibleBoxes(role, name); }

  // A key, or keys held together as in 'Shift+Tab'.
  async key(combination) {
    await this.driver.press(combination.split('+'));
    await this.idle();
  }

  async typeKeys(text) {
    await this.driver.type(text);
    await this.idle();
  }

  // A figure typed over what the field shows, then the field left with Tab, as a user does.
  async typeInto(field, text, { leave = true } = {}) {
    await this.clickField(field);
    await this.key('Home');
    await this.key('Shift+End');
    if (text === '')
      await this.key('Delete');
    else
      await this.typeKeys(text);
    if (leave)
      await this.key('Tab');
  }

  // Lets the program handle what was sent: its events run on the page's own turns.
  async idle() {
    await this.driver.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  }

  // Until the sheet is kept after the last input: no call to keep it still to come, and no
  // write of it under way.
  async settle() {
    await this.driver.waitFor(() => {
      const program = window.brindale;
      return Boolean(program) && !(program.brindaleSoonPending && program.brindaleSoonPending()) &&
        !(program.brindaleSheet && program.brindaleSheet.busy());
    }, { timeout: 15000, polling: 50 });
  }

  async reload() {
    await this.driver.reload();
    await this.waitForSheet();
  }

  // Another page in the same tab, then back to this one, as the browser's Back button does.
  // The page that comes back is a document started anew: one the back/forward cache kept
  // reloads itself as it is shown, and the sheet is looked for in the new one.
  async leaveAndComeBack() {
    await this.driver.evaluate(() => { window.brindaleLeft = true; });
    await this.driver.goto('about:blank');
    await this.driver.back();
    await this.driver.waitFor(() => window.brindaleLeft === undefined && document.readyState === 'complete',
      { timeout: 30000, polling: 100 });
    await this.waitForSheet();
  }

  // Another address in the same tab, then the page's own address opened again, as a user types
  // it or follows a link to it: a new visit, not Back. The page left may be kept, frozen, in
  // the back/forward cache all the while.
  async leaveAndOpenAgain(to = 'about:blank') {
    await this.driver.evaluate(() => { window.brindaleLeft = true; });
    await this.driver.goto(to);
    await this.driver.goto(this.browser.address);
    await this.driver.waitFor(() => window.brindaleLeft === undefined && document.readyState === 'complete',
      { timeout: 30000, polling: 100 });
    await this.waitForSheet();
  }

  async close() { await this.driver.close(); }

  // Closes the page and removes the sheet it kept, so the next page starts from a fresh sheet:
  // from a file of the same site that starts no program.
  async forgetTheSheet() {
    await this.settle();
    await this.check();
    await this.close();
    const other = await this.browser.visit(elsewhere);
    await other.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase('brindale');
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the sheet is still open'));
    }));
    await other.check();
    await other.close();
  }

  async waitForStatus(pattern) {
    await this.driver.waitFor((source) => new RegExp(source).test(document.getElementById('status').textContent),
      { timeout: 15000, polling: 100 }, pattern.source);
  }

  // The service worker controls the page and keeps every file.
  async waitForOffline() {
    await this.driver.waitFor(async () => {
      if (!navigator.serviceWorker.controller)
        return false;
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
    }, { timeout: 30000, polling: 200 });
  }

  async offline(on) { await this.driver.offline(on); }

  async cachedVersion() { return this.driver.evaluate(async () => (await caches.keys()).join(',')); }

  async waitForCachedVersionOtherThan(version) {
    await this.driver.waitFor(async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller !== null;
    }, { timeout: 30000, polling: 200 }, version);
  }

  async pageMarker() {
    return this.driver.evaluate(() => {
      const m = document.querySelector('meta[name="brindale-test"]');
      return m ? m.content : '';
    });
  }

  // The browser's print dialog would wait for a person: the test takes its place and records
  // what it would have printed.
  async stubPrintDialog() {
    await this.driver.evaluate(() => {
      window.print = () => {
        const sheet = document.getElementById('sheet').getBoundingClientRect();
        window.brindalePrinted = { size: [sheet.width, sheet.height] };
      };
    });
  }

  async waitForPrintDialog() {
    await this.driver.waitFor(() => window.brindalePrinted !== undefined, { timeout: 10000, polling: 100 });
    return this.driver.evaluate(() => window.brindalePrinted);
  }

  async printToPdf(file) { await this.driver.pdf(file); }

  // The field is scrolled into view first, as a user scrolls to it, and tapped once it stands
  // still: the page may move the view itself as the focus moves or the window changes.
  async tapField(name) {
    await this.centreOf(name);
    const at = await this.driver.evaluate((n) => new Promise((resolve) => {
      const e = document.getElementById(n);
      e.scrollIntoView({ block: 'center', inline: 'nearest' });
      let last = '';
      const look = () => {
        const r = e.getBoundingClientRect();
        const now = `${r.x} ${r.y}`;
        if (now === last)
          resolve({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
        else
          requestAnimationFrame(look);
        last = now;
      };
      requestAnimationFrame(look);
    }), name);
    await this.driver.tap(at.x, at.y);
    await this.idle();
  }

  // The kind of on-screen keyboard the focused element of the page asks for.
  async keyboardInput() {
    const e = await this.focusedElement();
    return e && e.tag === 'INPUT' ? e.inputMode : `no input focused (${e && e.tag})`;
  }

  // An on-screen keyboard enters its characters into the focused input one at a time, and
  // sends its keys for deleting and for Enter as keys.
  async typeOnScreenKeyboard(text) {
    for (const c of text) {
      await this.driver.insertText(c);
      await this.idle();
    }
  }

  // Notes, in the page, each write of the sheet to the storage and whether the page was
  // hidden when it began.
  async watchWrites() {
    await this.driver.evaluate(() => {
      const storage = window.brindale.brindaleSheet;
      const store = storage.store;
      window.brindaleWrites = [];
      storage.store = (bytes) => {
        window.brindaleWrites.push(document.visibilityState);
        store(bytes);
      };
    });
  }

  async writes() { return this.driver.evaluate(() => window.brindaleWrites.slice()); }

  // What reaches a focused field in one piece: a phone keyboard's word or suggestion, a voice
  // input, a paste the page receives as text.
  async insertText(text) {
    await this.driver.insertText(text);
    await this.idle();
  }

  // A composition made and then committed, as an input method for another script does it.
  async compose(text) {
    await this.driver.compose(text, () => this.idle());
    await this.idle();
  }

  // The system clipboard holds the text, copied from another window, as a user copies it
  // before coming back to the page.
  async fillClipboard(text) {
    await this.driver.copyToClipboard(text);
    await this.idle();
  }

  // Ctrl+V.
  async pasteWithKeys() { await this.key('Control+v'); }

  // What the clipboard holds pasted into the focused element with Shift+Insert, the paste key
  // that a desktop's edit and a browser's text box both act on themselves.
  async pasteWithShiftInsert() { await this.key('Shift+Insert'); }

  // The text pasted as the context menu's Paste pastes it: no driver opens a context menu, so
  // the page is handed the paste event that the menu's item sends.
  async pasteFromMenu(text) {
    await this.driver.evaluate((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
    await this.idle();
  }

  // The page as a screen reader meets it, read where one reads it in this engine: the same
  // shape in every engine (screen_reader.js). The browser must be started with `screenReader`.
  screenReader() {
    if (!this.reader)
      this.reader = screenReaderOf(this.browser.engine, this, this.browser.bus);
    return this.reader;
  }

  // A screen reader moves the page's focus to a node of its tree, or does what the node offers.
  async screenReaderFocus(node) {
    await this.screenReader().focus(node);
    await this.idle();
  }

  async screenReaderPress(node) {
    await this.screenReader().press(node);
    await this.idle();
  }

  // The page's focus as the browser sees it, into shadow roots.
  async focusedElement() {
    return this.driver.evaluate(() => {
      let e = document.activeElement;
      while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
      return e ? { tag: e.tagName, inputMode: e.inputMode, label: e.getAttribute('aria-label') } : null;
    });
  }

  async pressOnScreenKey(key, code) {
    await this.driver.onScreenKey(key, code);
    await this.idle();
  }

  // The phone turned sideways, or back upright.
  async turnPhone(sideways = true) {
    await this.driver.turnPhone(sideways);
    await this.idle();
  }

  // An on-screen keyboard `height` pixels high raised over the page, which the page has the
  // browser shorten its window for (interactive-widget=resizes-content); 0 lowers it.
  async raiseKeyboard(height) {
    await this.driver.raiseKeyboard(height);
    await this.idle();
  }

  // The page laid out as for paper, where the engine's driver can have it so.
  async printMedia(on) { await this.driver.printMedia(on); }

  // What a phone shows of the page: the visual viewport, in the page's CSS pixels.
  async shownArea() {
    return this.driver.evaluate(() => ({
      x: visualViewport.pageLeft, y: visualViewport.pageTop, width: visualViewport.width,
      height: visualViewport.height, scale: visualViewport.scale,
    }));
  }

  // Two fingers zoom the page in, as far as `scale`.
  async zoomTo(scale) {
    await this.driver.zoomTo(scale);
    await this.driver.waitFor((wanted) => Math.abs(visualViewport.scale - wanted) < 0.01,
      { timeout: 10000, polling: 50 }, scale);
    await this.idle();
  }

  // What draws the sheet: the page's own elements, whose text the browser lays out at any zoom,
  // or pictures of it (a canvas, an image).
  async sheetDrawnAsText() {
    return this.driver.evaluate(() => {
      const sheet = document.getElementById('sheet');
      const pictures = sheet.querySelectorAll('canvas, svg').length;
      const fields = sheet.querySelectorAll('input').length;
      return { pictures, fields, width: sheet.clientWidth };
    });
  }

  // Whether the browser may pan and zoom by touch wherever the sheet is: no element of the
  // sheet, nor any around it, takes the gestures for itself.
  async sheetLeavesGesturesToTheBrowser() {
    return this.driver.evaluate(() => {
      const sheet = document.getElementById('sheet');
      for (const e of [...sheet.querySelectorAll('*'), sheet, document.body, document.documentElement]) {
        if (getComputedStyle(e).touchAction !== 'auto')
          return `${e.tagName}.${e.className}: touch-action ${getComputedStyle(e).touchAction}`;
      }
      const viewport = document.querySelector('meta[name=viewport]').content;
      return /user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\D|$)/.test(viewport) ? `viewport: ${viewport}` : true;
    });
  }

  // Where the focused control's element is on the page, in CSS pixels.
  async focusedBox() {
    return this.driver.evaluate(() => {
      let e = document.activeElement;
      while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
      const r = e.getBoundingClientRect();
      return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height };
    });
  }

  async fitsTheWidth() {
    return this.driver.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  }
}

class Browser {
  // engine: chromium, firefox or webkit; profile: a folder of the browser's own; `phone`: every
  // page is a phone's, where the engine can be one (true for the usual phone, or the phone's
  // { width, height, deviceScaleFactor }); `without` names what the browser is started
  // without: 'coarse clock' (a benchmark's, in Firefox); `screenReader`: a screen reader reads
  // its pages (Page.screenReader), on an
  // accessibility bus of the browser's own where the engine publishes its tree on one; `fonts`:
  // the user's font sizes in the browser's settings, { default, minimum } in CSS pixels;
  // `forcedColors`: the user's own colours forced over the page's, as a contrast theme does.
  static async start(engine, profile, address,
    { phone: asPhone = false, without = [], screenReader = false, fonts = null, forcedColors = false } = {}) {
    const b = new Browser();
    b.engine = engine;
    b.address = address;
    b.pages = [];
    if (screenReader && readers[engine] === 'atspi')
      b.bus = await AccessibilityBus.start();
    try {
      b.driver = await driverOf(engine).launch(profile,
        {
          phone: asPhone === true ? phone : asPhone || null, without, accessibility: b.bus && b.bus.env, fonts,
          forcedColors,
        });
    } catch (error) {
      if (b.bus)
        await b.bus.stop();
      throw error;
    }
    return b;
  }

  // What the engine needs in the page itself, ahead of the page's own scripts, where it cannot
  // put it there by itself: '' when it can.
  static pagePrelude(engine) { return driverOf(engine).pagePrelude || ''; }

  // `prepare`, if given, gets the page's driver before it is navigated to the sheet.
  async open({ waitForSheet = true, prepare } = {}) {
    const page = new Page(this, await this.driver.newPage());
    this.pages.push(page);
    if (prepare)
      await prepare(page.driver);
    await page.driver.goto(this.address);
    if (waitForSheet)
      await page.waitForSheet();
    return page;
  }

  // A page of the same site that starts no program (`file`, beside the page's own), in a tab of
  // its own.
  async visit(file) {
    const page = new Page(this, await this.driver.newPage());
    this.pages.push(page);
    await page.driver.goto(new URL(file, this.address).href);
    return page;
  }

  // The browser's own download of the next file a page hands it, into a folder of the
  // profile's: `done` resolves with the file's name there and its bytes once it is complete.
  async nextDownload() {
    const download = await this.driver.nextDownload();
    // Awaited by the test unless a step before fails it: then no rejection is left unhandled.
    download.done.catch(() => {});
    return download;
  }

  // Another tab to the front: the page's own is hidden. The tab is opened ahead, so that the
  // hiding itself takes no time.
  async openAnotherTab(page) { await this.driver.openAnotherTab(page.driver); }

  async hide(page) {
    await this.driver.hide(page.driver);
    await page.driver.waitFor(() => document.visibilityState === 'hidden', { timeout: 10000, polling: 20 });
  }

  // The browser ends with no close of any kind, as a phone ends a discarded tab's process.
  async kill() {
    await this.driver.kill();
    this.killed = true;
    if (this.bus)
      await this.bus.stop();
  }

  // The processes of the browser's pages end with no close of any kind; the browser, and the
  // storage it holds, stays.
  async killPages() {
    await this.driver.killPages();
  }

  // Fails on any error a page still open reported since its last check, then closes the
  // browser.
  async close() {
    if (this.killed)
      return;
    try {
      for (const page of this.pages.filter((p) => !p.driver.closed))
        await page.check();
    } finally {
      try {
        await this.driver.close();
      } finally {
        if (this.bus)
          await this.bus.stop();
      }
    }
  }

  static pdfPages(file) {
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    return Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
  }
}

// The engines BRINDALE_ENGINES names ("firefox", "chromium webkit"), all three where it names
// none; a name that is no engine ends the run.
function chosenEngines() {
  const chosen = (process.env.BRINDALE_ENGINES || engines.join(' ')).split(/[\s,]+/).filter(Boolean);
  const unknown = chosen.filter((e) => !engines.includes(e));
  if (unknown.length) {
    console.log(`no browser engine ${unknown.join(', ')}; there are ${engines.join(', ')}`);
    process.exit(2);
  }
  return chosen;
}

module.exports = { Browser, chosenEngines, engines, phone };
