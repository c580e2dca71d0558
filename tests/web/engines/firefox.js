// Firefox ESR, headless, through WebDriver BiDi, with a profile of its own; in an X server of its
// own where a screen reader is to read it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { PuppeteerPage, PuppeteerBrowser } = require('./puppeteer_page');
const { startX, stopX } = require('./x_server');

// Nothing fetched in the background: no network beyond this machine. Puppeteer's own
// preferences already turn off updates, safe browsing and the start pages.
const quiet = {
  'app.shield.optoutstudies.enabled': false,
  'browser.region.network.url': '',
  'browser.region.update.enabled': false,
  'browser.shell.checkDefaultBrowser': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  // A page's script writes the clipboard with no click first, as a test's driver asks it to.
  'dom.events.testing.asyncClipboard': true,
  'extensions.blocklist.enabled': false,
  'extensions.getAddons.cache.enabled': false,
  'messaging-system.rsexperimentloader.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
};

// Firefox 153's WebDriver BiDi has no command for touch (emulation.setTouchOverride): a phone is
// made at the start, by the preferences a touch screen sets, with a phone's user agent.
const touch = {
  'dom.maxtouchpoints.testing.value': 5,
  'dom.w3c_touch_events.enabled': 1,
  'ui.primaryPointerCapabilities': 1, // coarse, no hover
  'ui.allPointerCapabilities': 1,
  'general.useragent.override': 'Mozilla/5.0 (Android 14; Mobile; rv:153.0) Gecko/153.0 Firefox/153.0',
};

class FirefoxPage extends PuppeteerPage {
  constructor(page, phone) {
    super(page);
    this.phone = phone;
  }

  // WebDriver BiDi has no insertion of text without keys: the editor's own command inserts it
  // into the focused input, as an on-screen keyboard's input method does, with no key pressed.
  async insertText(text) {
    const inserted = await this.page.evaluate((t) => document.execCommand('insertText', false, t), text);
    if (!inserted)
      throw new Error(`the focused element took no text (${text})`);
  }

  // The text pasted into the focused element as a user pastes it with the keys: put on the
  // clipboard by the page itself (asyncClipboard, below; copied from another tab, the focus
  // would come back to the page and select the field's text), then Shift+Insert, which
  // Firefox pastes with.
  async paste(text) {
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await this.press(['Shift', 'Insert']);
  }

  async compose() { throw new Error('WebDriver BiDi has no input method to compose with'); }

  async accessibilityTree() { throw new Error('WebDriver BiDi reads no accessibility tree'); }

  // An on-screen keyboard's own key: a key with no character, which BiDi presses as any key.
  async onScreenKey(key) { await this.page.keyboard.press(key); }

  async turnPhone(sideways) {
    const { width, height } = this.phone;
    await this.page.setViewport(sideways ? { ...this.phone, width: height, height: width, isLandscape: true } : this.phone);
  }

  async raiseKeyboard(height) { await this.page.setViewport({ ...this.phone, height: this.phone.height - height }); }

  async printMedia(on) { await this.page.emulateMediaType(on ? 'print' : null); }
}

class Firefox extends PuppeteerBrowser {
  // `accessibility`, if given, is the environment of an accessibility bus the browser publishes
  // its tree on (screen_reader.js). Headless, Firefox publishes none: it then draws its window
  // in an X server of its own, with accessibility turned on as a desktop's screen reader has it.
  static async launch(profile, { phone, without, accessibility, fonts, forcedColors }) {
    const more = {};
    // The user's font sizes, as the settings page sets them for Latin text.
    if (fonts)
      Object.assign(more, { 'font.size.variable.x-western': fonts.default, 'font.minimum-size.x-western': fonts.minimum });
    // The user's own colours over every page's, as the settings' "Override the colours
    // specified by the page: Always" has it: forced colours.
    if (forcedColors)
      more['browser.display.document_color_use'] = 2;
    // A benchmark's clock: Firefox rounds a page's times to the millisecond otherwise.
    if (without.includes('coarse clock'))
      more['privacy.reduceTimerPrecision'] = false;
    const env = { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1' };
    let x = null;
    if (accessibility) {
      x = await startX();
      Object.assign(env, accessibility, { DISPLAY: x.display, GDK_BACKEND: 'x11', GNOME_ACCESSIBILITY: '1' });
    }
    let launched;
    try {
      launched = await puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: !accessibility, userDataDir: profile,
        extraPrefsFirefox: { ...quiet, ...(phone ? touch : {}), ...more }, env,
      });
    } catch (error) {
      if (x)
        await stopX(x);
      throw error;
    }
    const b = new Firefox(launched, profile, phone);
    b.x = x;
    return b;
  }

  async kill() {
    await super.kill();
    if (this.x)
      await stopX(this.x);
  }

  async close() {
    try {
      await super.close();
    } finally {
      if (this.x)
        await stopX(this.x);
    }
  }

  // Downloads allowed into the profile's folder (BiDi's browser.setDownloadBehavior), the end of
  // the next one reported by BiDi's browsingContext.downloadEnd with the file it made.
  async nextDownload() {
    fs.mkdirSync(this.downloads, { recursive: true });
    const bidi = this.browser.connection;
    await bidi.send('browser.setDownloadBehavior',
      { downloadBehavior: { type: 'allowed', destinationFolder: this.downloads } });
    const { result: { subscription } } = await bidi.send('session.subscribe', { events: ['browsingContext.downloadEnd'] });
    let ended;
    const done = new Promise((resolve, reject) => {
      ended = (e) => {
        bidi.off('browsingContext.downloadEnd', ended);
        if (e.status === 'complete')
          resolve({ name: path.basename(e.filepath), bytes: fs.readFileSync(e.filepath) });
        else
          reject(new Error(`the download ended ${e.status}`));
      };
      bidi.on('browsingContext.downloadEnd', ended);
    });
    const stop = async () => {
      bidi.off('browsingContext.downloadEnd', ended);
      await bidi.send('session.unsubscribe', { subscriptions: [subscription] });
      await bidi.send('browser.setDownloadBehavior', { downloadBehavior: null });
    };
    return { done, stop };
  }

  async newPage() {
    const page = new FirefoxPage(await this.browser.newPage(), this.phone);
    if (this.phone)
      await page.page.setViewport(this.phone);
    return page;
  }
}

module.exports = Firefox;
