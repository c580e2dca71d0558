// A browser and its pages driven through puppeteer-core, which speaks the DevTools protocol to
// chromium and WebDriver BiDi to Firefox: what both engines do alike.
'use strict';

const path = require('node:path');
const { selectText } = require('./selected_text');

class PuppeteerPage {
  constructor(page) {
    this.page = page;
    this.found = [];
    this.closed = false;
    page.on('console', (m) => {
      if (m.type() === 'error')
        this.found.push(`console: ${m.text()}`);
    });
    // Uncaught exceptions, and promises rejected with no handler, in both protocols.
    page.on('pageerror', (e) => this.found.push(`page: ${e.message}`));
  }

  async problems() { return this.found.splice(0); }

  async evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }

  async waitFor(fn, { timeout = 30000, polling = 100 } = {}, ...args) {
    const handle = await this.page.waitForFunction(fn, { timeout, polling }, ...args);
    const value = await handle.jsonValue();
    await handle.dispose();
    return value;
  }

  async goto(url) { await this.page.goto(url); }

  async reload() { await this.page.reload(); }

  async back() { await this.page.goBack(); }

  async title() { return this.page.title(); }

  async click(x, y) { await this.page.mouse.click(x, y); }

  async move(x, y) { await this.page.mouse.move(x, y); }

  async press(keys) {
    for (const k of keys.slice(0, -1))
      await this.page.keyboard.down(k);
    await this.page.keyboard.press(keys[keys.length - 1]);
    for (const k of keys.slice(0, -1).reverse())
      await this.page.keyboard.up(k);
  }

  async type(text) { await this.page.keyboard.type(text, { delay: 10 }); }

  async tap(x, y) { await this.page.touchscreen.tap(x, y); }

  async screenshot(file) { await this.page.screenshot({ path: file }); }

  async offline(on) { await this.page.setOfflineMode(on); }

  async pdf(file) { await this.page.pdf({ path: file, format: 'letter' }); }

  async bringToFront() { await this.page.bringToFront(); }

  // The page's window is the active one: its tab to the front.
  async activate() { await this.page.bringToFront(); }

  // Another window takes the keyboard, and then the page's takes it back: a tab of its own to
  // the front, which hides the page meanwhile. (Headless chromium leaves the focus with a page
  // when another window opens in front of it.)
  async switchAway() {
    this.away = await this.page.browser().newPage();
    await this.away.bringToFront();
  }

  async switchBack() {
    const away = this.away;
    this.away = null;
    if (away)
      await away.close();
    await this.page.bringToFront();
  }

  // The file input takes the file as from its chooser: set through the protocol (DevTools'
  // DOM.setFileInputFiles, BiDi's input.setFiles), with the input and change events it fires.
  async chooseFile(selector, file) {
    const input = await this.page.$(selector);
    if (!input)
      throw new Error(`no element ${selector}`);
    await input.uploadFile(file);
    await input.dispose();
  }

  // The browser's file chooser is held by the protocol (DevTools' interception of the dialog,
  // BiDi's input.fileDialogOpened) when `action` opens it, and answered with the file.
  async answerFileChooser(action, file) {
    const [chooser] = await Promise.all([this.page.waitForFileChooser({ timeout: 20000 }), action()]);
    await chooser.accept([file]);
  }

  // Found in the browser's accessibility tree, by role and accessible name: DevTools'
  // Accessibility.queryAXTree, BiDi's browsingContext.locateNodes by accessibility. Nodes the
  // tree ignores (a hidden element's) are not found.
  async accessibleBoxes(role, name) {
    // Puppeteer reads a value up to its closing quote, with no escapes.
    const quoted = (text) => (text.includes('"') ? `'${text}'` : `"${text}"`);
    const found = await this.page.$$(`::-p-aria([name=${quoted(name)}][role=${quoted(role)}])`);
    const boxes = [];
    for (const element of found) {
      boxes.push(await element.evaluate((e) => {
        const r = e.getBoundingClientRect();
        return { x: r.x + window.scrollX, y: r.y + window.scrollY, width: r.width, height: r.height };
      }));
      await element.dispose();
    }
    return boxes;
  }

  // Text copied with the keys from another tab, as a user copies it from another page: the
  // browser puts it on its clipboard itself.
  async copyToClipboard(text) {
    const other = await this.page.browser().newPage();
    await other.evaluate(selectText, text);
    await other.keyboard.down('Control');
    await other.keyboard.press('c');
    await other.keyboard.up('Control');
    await other.close();
    await this.page.bringToFront();
  }

  async close() {
    this.closed = true;
    await this.page.close({ runBeforeUnload: false });
  }
}

// The browser itself, launched by an engine's driver (`launched`); the files it downloads go to
// a folder of its profile.
class PuppeteerBrowser {
  constructor(launched, profile, phone) {
    this.browser = launched;
    this.phone = phone;
    this.downloads = path.join(profile, 'downloads');
  }

  async openAnotherTab(page) {
    this.other = await this.browser.newPage();
    await page.bringToFront();
  }

  async hide(page) {
    if (!this.other)
      await this.openAnotherTab(page);
    await this.other.bringToFront();
  }

  async kill() {
    const browser = this.browser.process();
    const ended = new Promise((resolve) => {
      if (browser.exitCode !== null || browser.signalCode !== null)
        resolve();
      else
        browser.once('exit', resolve);
    });
    browser.kill('SIGKILL');
    await ended;
  }

  async close() { await this.browser.close(); }
}

module.exports = { PuppeteerPage, PuppeteerBrowser };
