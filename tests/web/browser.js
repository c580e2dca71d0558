// Debian's chromium, headless, and the page in it, with the steps the browser tests take as a
// user would: keys, clicks and taps on the sheet's controls, found by the page's own
// description of its window (Module._brindale_inspect, toolkit/inspection.h).
'use strict';

const { execFileSync } = require('node:child_process');
const puppeteer = require('puppeteer-core');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// As root, with no network beyond this machine: no sandbox, nothing fetched in the background.
// WebGL, which the page draws with, comes from the software renderer.
const flags = [
  '--no-sandbox', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

// A phone of 412 x 915 CSS pixels with touch, as the page meets one.
const phone = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36',
};

class Page {
  constructor(browser, page) {
    this.browser = browser;
    this.page = page;
    this.problems = [];
    page.on('console', (m) => {
      if (m.type() === 'error')
        this.problems.push(`console: ${m.text()}`);
    });
    page.on('pageerror', (e) => this.problems.push(`page: ${e.message}`));
  }

  // Fails the test on any error the page reported since the last check.
  check() {
    const found = this.problems.splice(0);
    if (found.length)
      throw new Error('errors in the page:\n' + found.join('\n'));
  }

  async waitForSheet() {
    try {
      await this.page.waitForFunction(() => {
        const m = window.brindale;
        if (!m || !m.calledRun)
          return false;
        m._brindale_inspect();
        const described = JSON.parse(m.brindaleInspection);
        if (described.controls === undefined || !described.controls.some((c) => c.focused))
          return false;
        // The screen reader's mirror is made once the first frame is drawn; it then has the
        // page's focus, on the focused field.
        let e = document.activeElement;
        while (e && e.shadowRoot && e.shadowRoot.activeElement)
          e = e.shadowRoot.activeElement;
        return e !== null && e.tagName === 'INPUT' && e.hasAttribute('aria-label');
      }, { timeout: 30000, polling: 100 });
    } catch (error) {
      const status = await this.page.evaluate(() => document.getElementById('status').textContent);
      throw new Error(`no sheet with the focus in a field (status "${status}"; ${this.problems.join('; ')})`);
    }
    this.sheetBox = await this.canvasBox();
    this.check();
  }

  async running() { return this.page.evaluate(() => window.brindale !== undefined); }

  async inspect() {
    const json = await this.page.evaluate(() => {
      window.brindale._brindale_inspect();
      return window.brindale.brindaleInspection;
    });
    this.check();
    return JSON.parse(json);
  }

  async title() { return this.page.title(); }

  async canvasBox() {
    return this.page.evaluate(() => {
      // Qt keeps its windows in a shadow root of the page's container.
      const host = [...document.querySelectorAll('#sheet *')].find((e) => e.shadowRoot);
      const r = host.shadowRoot.querySelector('canvas').getBoundingClientRect();
      return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
    });
  }

  async screenshot(file) { await this.page.screenshot({ path: file }); }

  // Where a control's centre is on the page.
  async centreOf(name) {
    const c = (await this.inspect()).controls.find((x) => x.name === name);
    if (!c)
      throw new Error(`no control ${name}`);
    const [x, y, w, h] = c.geometry;
    return { x: this.sheetBox.x + x + w / 2, y: this.sheetBox.y + y + h / 2 };
  }

  async clickControl(name) {
    const { x, y } = await this.centreOf(name);
    // The mouse goes by the window, which may show the page scrolled (down to the buttons below
    // the sheet, say).
    const [left, top] = await this.page.evaluate(() => [window.scrollX, window.scrollY]);
    await this.page.mouse.click(x - left, y - top);
    await this.idle();
  }

  async clickField(name) { await this.clickControl(name); }

  async key(combination) {
    const keys = combination.split('+');
    for (const k of keys.slice(0, -1))
      await this.page.keyboard.down(k);
    await this.page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse())
      await this.page.keyboard.up(k);
    await this.idle();
  }

  async typeKeys(text) {
    await this.page.keyboard.type(text, { delay: 10 });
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
    await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
  }

  // Long enough for the sheet to be kept after the last input.
  async settle() { await sleep(800); }

  async reload() {
    await this.page.reload();
    await this.waitForSheet();
  }

  // Another page in the same tab, then back to this one, as the browser's Back button does.
  async leaveAndComeBack() {
    await this.page.goto('about:blank');
    await this.page.goBack();
    await this.waitForSheet();
  }

  async close() { await this.page.close({ runBeforeUnload: false }); }

  // Closes the page and removes the sheet it kept, so the next page starts from a fresh sheet:
  // from a file of the same site that starts no program.
  async forgetTheSheet() {
    await this.settle();
    await this.close();
    const other = await this.browser.chromium.newPage();
    await other.goto(new URL('manifest.webmanifest', this.browser.address).href);
    await other.evaluate(() => new Promise((resolve, reject) => {
      const request = indexedDB.deleteDatabase('brindale');
      request.onsuccess = resolve;
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('the sheet is still open'));
    }));
    await other.close();
  }

  async waitForStatus(pattern) {
    await this.page.waitForFunction((source) => new RegExp(source).test(document.getElementById('status').textContent),
      { timeout: 15000 }, pattern.source);
  }

  // The service worker controls the page and keeps every file.
  async waitForOffline() {
    await this.page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller)
        return false;
      const names = await caches.keys();
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length > 5;
    }, { timeout: 30000, polling: 200 });
  }

  async offline(on) { await this.page.setOfflineMode(on); }

  async cachedVersion() { return this.page.evaluate(async () => (await caches.keys()).join(',')); }

  async waitForCachedVersionOtherThan(version) {
    await this.page.waitForFunction(async (old) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] !== old && navigator.serviceWorker.controller;
    }, { timeout: 30000, polling: 200 }, version);
  }

  async pageMarker() {
    return this.page.evaluate(() => {
      const m = document.querySelector('meta[name="brindale-test"]');
      return m ? m.content : '';
    });
  }

  // The browser's print dialog would wait for a person: the test takes its place and records
  // what it would have printed.
  async stubPrintDialog() {
    await this.page.evaluate(() => {
      window.print = () => {
        const image = document.getElementById('printout');
        window.brindalePrinted = { size: [image.naturalWidth, image.naturalHeight] };
      };
    });
  }

  async waitForPrintDialog() {
    await this.page.waitForFunction(() => window.brindalePrinted !== undefined, { timeout: 10000 });
    return this.page.evaluate(() => window.brindalePrinted);
  }

  async printToPdf(file) { await this.page.pdf({ path: file, format: 'letter' }); }

  async tapField(name) {
    const { x, y } = await this.centreOf(name);
    await this.page.evaluate((px, py) => window.scrollTo(Math.max(0, px - 150), Math.max(0, py - 300)), x, y);
    const scroll = await this.page.evaluate(() => [window.scrollX, window.scrollY]);
    await this.page.touchscreen.tap(x - scroll[0], y - scroll[1]);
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
    const cdp = await this.page.createCDPSession();
    for (const c of text) {
      await cdp.send('Input.insertText', { text: c });
      await this.idle();
    }
    await cdp.detach();
  }

  // Notes, in the page, each write of the sheet to the storage and whether the page was
  // hidden when it began.
  async watchWrites() {
    await this.page.evaluate(() => {
      const storage = window.brindale.brindaleSheet;
      const store = storage.store;
      window.brindaleWrites = [];
      storage.store = (bytes) => {
        window.brindaleWrites.push(document.visibilityState);
        store(bytes);
      };
    });
  }

  async writes() { return this.page.evaluate(() => window.brindaleWrites.slice()); }

  // What reaches a focused field in one piece: a phone keyboard's word or suggestion, a voice
  // input, a paste the page receives as text.
  async insertText(text) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Input.insertText', { text });
    await cdp.detach();
    await this.idle();
  }

  // A composition made and then committed, as an input method for another script does it.
  async compose(text) {
    const cdp = await this.page.createCDPSession();
    for (let i = 1; i <= text.length; ++i) {
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
      await this.idle();
    }
    await cdp.send('Input.insertText', { text });
    await cdp.detach();
    await this.idle();
  }

  // The system clipboard holds the text, and the user presses Ctrl+V.
  async pasteWithKeys(text) {
    await this.page.browserContext().overridePermissions(new URL(this.page.url()).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.key('Control+v');
  }

  // The page as the browser hands it to a screen reader: every node that is not ignored, with
  // its role, name, description, value and states, and the page's element behind it.
  async accessibilityTree() {
    const cdp = await this.page.createCDPSession();
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    const property = (n, name) => {
      const p = (n.properties || []).find((x) => x.name === name);
      return p ? p.value.value : undefined;
    };
    return nodes.filter((n) => !n.ignored).map((n) => ({
      role: n.role && n.role.value,
      name: n.name ? n.name.value : '',
      description: n.description ? n.description.value : '',
      value: n.value ? String(n.value.value) : undefined,
      readonly: property(n, 'readonly') === true,
      focusable: property(n, 'focusable') === true,
      focused: property(n, 'focused') === true,
      editable: property(n, 'editable'),
      domNode: n.backendDOMNodeId,
      id: n.nodeId,
      parent: n.parentId,
    }));
  }

  // A screen reader moves the page's focus to a node, or activates it.
  async focusAccessibleNode(node) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('DOM.getDocument', { depth: -1, pierce: true });
    await cdp.send('DOM.focus', { backendNodeId: node.domNode });
    await cdp.detach();
    await this.idle();
  }

  async pressAccessibleNode(node) {
    const cdp = await this.page.createCDPSession();
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.domNode });
    await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function() { this.click(); }' });
    await cdp.detach();
    await this.idle();
  }

  // The page's focus as the browser sees it, into shadow roots.
  async focusedElement() {
    return this.page.evaluate(() => {
      let e = document.activeElement;
      while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
      return e ? { tag: e.tagName, inputMode: e.inputMode, label: e.getAttribute('aria-label') } : null;
    });
  }

  async pressOnScreenKey(key, code) {
    const cdp = await this.page.createCDPSession();
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: code });
    await cdp.detach();
    await this.idle();
  }

  async turnPhone() {
    const { width, height } = phone.viewport;
    await this.page.setViewport({ ...phone.viewport, width: height, height: width, isLandscape: true });
    await this.idle();
  }

  // What a phone shows of the page: the visual viewport, in the page's CSS pixels.
  async shownArea() {
    return this.page.evaluate(() => ({
      x: visualViewport.pageLeft, y: visualViewport.pageTop, width: visualViewport.width,
      height: visualViewport.height, scale: visualViewport.scale,
    }));
  }

  // Two fingers zoom the page in, as far as `scale`.
  async zoomTo(scale) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale });
    await cdp.detach();
    await sleep(300);
    await this.idle();
  }

  // The canvas the sheet is drawn on: its pixels, and the CSS pixels it covers.
  async canvasResolution() {
    return this.page.evaluate(() => {
      const host = [...document.querySelectorAll('#sheet *')].find((e) => e.shadowRoot);
      const c = host.shadowRoot.querySelector('canvas');
      return { width: c.width, height: c.height, cssWidth: c.clientWidth, dpr: devicePixelRatio };
    });
  }

  // Whether the browser may pan and zoom by touch wherever the sheet is: no element from the
  // canvas up takes the gestures for itself.
  async sheetLeavesGesturesToTheBrowser() {
    return this.page.evaluate(() => {
      const host = [...document.querySelectorAll('#sheet *')].find((e) => e.shadowRoot);
      for (let e = host.shadowRoot.querySelector('canvas'); e; e = e.parentElement || (e.getRootNode().host || null)) {
        if (getComputedStyle(e).touchAction !== 'auto')
          return `${e.tagName}.${e.className}: touch-action ${getComputedStyle(e).touchAction}`;
      }
      const viewport = document.querySelector('meta[name=viewport]').content;
      return /user-scalable\s*=\s*no|maximum-scale\s*=\s*1(\D|$)/.test(viewport) ? `viewport: ${viewport}` : true;
    });
  }

  // Where the focused control's element is on the page, in CSS pixels.
  async focusedBox() {
    return this.page.evaluate(() => {
      let e = document.activeElement;
      while (e && e.shadowRoot && e.shadowRoot.activeElement)
        e = e.shadowRoot.activeElement;
      const r = e.getBoundingClientRect();
      return { x: r.x + scrollX, y: r.y + scrollY, width: r.width, height: r.height };
    });
  }

  async fitsTheWidth() {
    return this.page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth);
  }
}

class Browser {
  // `without` names what the browser is started without: 'webgl'.
  static async start(profile, address, { without = [] } = {}) {
    const b = new Browser();
    b.address = address;
    const more = [];
    if (without.includes('webgl'))
      more.push('--disable-webgl', '--disable-3d-apis');
    b.chromium = await puppeteer.launch({
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args: [...flags, ...more],
    });
    return b;
  }

  // `prepare`, if given, gets puppeteer's page before it is navigated to the sheet.
  async open({ phone: asPhone = false, waitForSheet = true, prepare } = {}) {
    const page = new Page(this, await this.chromium.newPage());
    if (asPhone)
      await page.page.emulate(phone);
    if (prepare)
      await prepare(page.page);
    await page.page.goto(this.address);
    if (waitForSheet)
      await page.waitForSheet();
    return page;
  }

  // Another tab to the front: the page's own is hidden. The tab is opened ahead, so that the
  // hiding itself takes no time.
  async openAnotherTab(page) {
    this.other = await this.chromium.newPage();
    await page.page.bringToFront();
  }

  async hide(page) {
    if (!this.other)
      await this.openAnotherTab(page);
    await this.other.bringToFront();
    await page.page.waitForFunction(() => document.visibilityState === 'hidden', { polling: 20 });
  }

  // The browser ends with no close of any kind, as a phone ends a discarded tab's process.
  async kill() {
    this.chromium.process().kill('SIGKILL');
    await sleep(300);
    this.chromium = null;
  }

  async close() {
    if (this.chromium)
      await this.chromium.close();
  }

  static pdfPages(file) {
    const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
    return Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
  }
}

module.exports = { Browser };
