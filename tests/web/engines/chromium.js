// Debian's chromium, headless, through the DevTools protocol.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { PuppeteerPage, PuppeteerBrowser } = require('./puppeteer_page');

// As root, with no network beyond this machine: no sandbox, nothing fetched in the background.
// Drawn by the software renderer, the same on every machine.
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

  // The text pasted into the focused element with no key the page can take for typing, as the
  // context menu's Paste pastes it (no driver opens the menu): put on the clipboard by the page
  // itself (copied from another window, the focus would come back to the page and select the
  // field's text), then the keyboard's own Paste key, which the browser pastes with.
  async paste(text) {
    await this.copyToClipboard(text);
    const cdp = await this.page.createCDPSession();
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Paste', code: 'Paste', commands: ['paste'] });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Paste', code: 'Paste' });
    await cdp.detach();
  }

  // A composition made and then committed, as an input method for another script does it.
  async compose(text, idle) {
    const cdp = await this.page.createCDPSession();
    for (let i = 1; i <= text.length; ++i) {
      await cdp.send('Input.imeSetComposition', { text: text.slice(0, i), selectionStart: i, selectionEnd: i });
      await idle();
    }
    await cdp.send('Input.insertText', { text });
    await cdp.detach();
  }

  async copyToClipboard(text) {
    await this.page.browserContext().overridePermissions(new URL(this.page.url()).origin,
      ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await this.page.evaluate((t) => navigator.clipboard.writeText(t), text);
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
  }

  async pressAccessibleNode(node) {
    const cdp = await this.page.createCDPSession();
    const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node.domNode });
    await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function() { this.click(); }' });
    await cdp.detach();
  }

  // An on-screen keyboard's own key, which carries no character.
  async onScreenKey(key, code) {
    const cdp = await this.page.createCDPSession();
    for (const type of ['rawKeyDown', 'keyUp'])
      await cdp.send('Input.dispatchKeyEvent', { type, key, code: key, windowsVirtualKeyCode: code });
    await cdp.detach();
  }

  async zoomTo(scale) {
    const cdp = await this.page.createCDPSession();
    await cdp.send('Emulation.setPageScaleFactor', { pageScaleFactor: scale });
    await cdp.detach();
  }

  async turnPhone(sideways) {
    const { width, height } = this.phone;
    await this.page.setViewport(sideways
      ? { ...this.phone, width: height, height: width, isMobile: true, hasTouch: true, isLandscape: true }
      : { ...this.phone, isMobile: true, hasTouch: true });
  }

  // The keyboard takes the bottom of the screen, and the page's window is what is left above it.
  async raiseKeyboard(height) {
    await this.page.setViewport({ ...this.phone, height: this.phone.height - height, isMobile: true, hasTouch: true });
  }

  async printMedia(on) { await this.page.emulateMediaType(on ? 'print' : null); }
}

// The user's font sizes, where the settings page keeps them: in the profile's preferences,
// written before the browser starts (it has no switch for them).
function setFontSizes(profile, fonts) {
  const file = path.join(profile, 'Default', 'Preferences');
  fs.mkdirSync(path.dirname(file), { recursive: true });
  const preferences = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  preferences.webkit = preferences.webkit || {};
  preferences.webkit.webprefs = { ...preferences.webkit.webprefs,
    default_font_size: fonts.default, minimum_font_size: fonts.minimum };
  fs.writeFileSync(file, JSON.stringify(preferences));
}

class Chromium extends PuppeteerBrowser {
  static async launch(profile, { phone, fonts, forcedColors }) {
    const more = [];
    if (fonts)
      setFontSizes(profile, fonts);
    const launched = await puppeteer.launch({
      executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args: [...flags, ...more],
    });
    const b = new Chromium(launched, profile, phone);
    b.forcedColors = forcedColors;
    return b;
  }

  // Downloads allowed into the profile's folder, each under a name of its own there (its guid),
  // reported by the DevTools protocol with the name the browser suggests for it.
  async nextDownload() {
    fs.mkdirSync(this.downloads, { recursive: true });
    const cdp = await this.browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior',
      { behavior: 'allowAndName', downloadPath: this.downloads, eventsEnabled: true });
    const done = new Promise((resolve, reject) => {
      let name = '';
      cdp.on('Browser.downloadWillBegin', (e) => { name = e.suggestedFilename; });
      cdp.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed')
          resolve({ name, bytes: fs.readFileSync(path.join(this.downloads, e.guid)) });
        else if (e.state === 'canceled')
          reject(new Error('the download was cancelled'));
      });
    });
    return { done, stop: () => cdp.detach() };
  }

  async newPage() {
    const page = new ChromiumPage(await this.browser.newPage(), this.phone);
    if (this.phone)
      await page.page.emulate({ viewport: { ...this.phone, isMobile: true, hasTouch: true }, userAgent: phoneAgent });
    // Chromium on Linux follows no system's contrast theme: the DevTools protocol's emulation of
    // one forces the page's colours as a system's does.
    // The session is kept for the page's life: its emulation goes with it.
    if (this.forcedColors) {
      page.colors = await page.page.createCDPSession();
      await page.colors.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    }
    return page;
  }
}

// The flags, for a benchmark that starts the same browser through another tool (Lighthouse).
Chromium.flags = flags;

module.exports = Chromium;
