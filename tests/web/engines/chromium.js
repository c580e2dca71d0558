// Debian's chromium, headless, through the DevTools protocol.
'use strict';

const puppeteer = require('puppeteer-core');
const { PuppeteerPage } = require('./puppeteer_page');

// As root, with no network beyond this machine: no sandbox, nothing fetched in the background.
// WebGL comes from the software renderer.
const flags = [
  '--no-sandbox', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/156.0.0.0 Mobile Safari/537.36';

class ChromiumPage extends PuppeteerPage {
  constructor(page, phone) {
    super(page);
    this.phone = phone;
  }

  // What an on-screen keyboard does: text inserted into the focused input with no key pressed.
  async insertText(text) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Input.insertText', { text });
    await cdp.detach();
  }

  // An on-screen keyboard's own key, which carries no character.
  async onScreenKey(key, code) {
    const cdp = await this.page.createCDPSession();
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: code });
    await cdp.detach();
  }

  async turnPhone() {
    const { width, height } = this.phone;
    await this.page.setViewport({ ...this.phone, width: height, height: width, isMobile: true, hasTouch: true,
      isLandscape: true });
  }
}

class Chromium {
  static async launch(profile, { phone }) {
    const b = new Chromium();
    b.phone = phone;
    b.browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args: flags,
    });
    return b;
  }

  async newPage() {
    const page = new ChromiumPage(await this.browser.newPage(), this.phone);
    if (this.phone)
      await page.page.emulate({ viewport: { ...this.phone, isMobile: true, hasTouch: true }, userAgent: phoneAgent });
    return page;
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
    this.browser.process().kill('SIGKILL');
  }

  async close() { await this.browser.close(); }
}

module.exports = Chromium;
