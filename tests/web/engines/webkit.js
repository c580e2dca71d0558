// WebKitGTK's MiniBrowser through WebKitWebDriver (classic W3C WebDriver over HTTP), in an X
// server of its own: Xvfb on a display it picks itself, the browser and the driver on free
// ports, so that several runs may share the machine.
//
// What MiniBrowser cannot be made to do this way: a touch screen (a touch pointer arrives as the
// mouse), a window as narrow as a phone (its tool bar keeps it wider), no network (the protocol
// has no switch for it), printing to PDF (no print command), an input method's composition, a
// reading of the accessibility tree or a search in it by name, an answer to a file chooser the
// page opened (the automation dismisses it at once), and a sheet kept across browser starts
// (driven, MiniBrowser keeps websites' storage in memory only). What the tests ask of these throws
// here; the tests say what they do instead (browser_test.js). The accessibility tree is read
// where a screen reader reads it, on an accessibility bus the browser is started on
// (screen_reader.js).
'use strict';

const { execFileSync, spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const { selectText } = require('./selected_text');
const { startX } = require('./x_server');

const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The classic protocol has no script run ahead of a page's own: the page is served with this
// one at the top of its head. It keeps what the other engines' protocols report by themselves:
// uncaught exceptions, promises rejected with no handler, and errors written to the console.
const pagePrelude = `<script>(() => {
  const found = [];
  window.brindaleProblems = found;
  const text = (v) => (v instanceof Error ? v.message : String(v));
  window.addEventListener('error', (e) => found.push('page: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => found.push('page: ' + text(e.reason)));
  const error = console.error;
  console.error = function (...values) {
    found.push('console: ' + values.map(text).join(' '));
    return error.apply(this, values);
  };
})();</script>`;

// The keys puppeteer names, as WebDriver codes them.
const keyCodes = {
  Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Meta: '\uE03D', Tab: '\uE004', Enter: '\uE007',
  Escape: '\uE00C', Backspace: '\uE003', Delete: '\uE017', Insert: '\uE016', PageUp: '\uE00E',
  PageDown: '\uE00F', End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013',
  ArrowRight: '\uE014', ArrowDown: '\uE015', Space: ' ',
};
for (let n = 1; n <= 12; ++n)
  keyCodes[`F${n}`] = String.fromCharCode(0xE031 + n - 1);
const codeOf = (key) => {
  if (keyCodes[key])
    return keyCodes[key];
  if ([...key].length !== 1)
    throw new Error(`no WebDriver code for the key ${key}`);
  return key;
};

const listening = (port) => new Promise((resolve) => {
  const socket = net.connect(port, '127.0.0.1');
  socket.on('connect', () => { socket.destroy(); resolve(true); });
  socket.on('error', () => resolve(false));
});

const freePort = () => new Promise((resolve, reject) => {
  const server = net.createServer();
  server.on('error', reject);
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// The processes whose parent is `pid`, from /proc.
function childrenOf(pid) {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      // pid (name) state ppid ...: the name may hold spaces and brackets.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[1]) === pid)
        found.push({ pid: Number(entry), name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')) });
    } catch {
      // The process ended while it was read.
    }
  }
  return found;
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.found = [];
    this.closed = false;
  }

  // Every command goes to the current window: this page's is made current first.
  async call(method, command, body) {
    if (this.closed)
      throw new Error('the page is closed');
    await this.browser.switchTo(this.handle);
    return this.browser.call(method, command, body);
  }

  async evaluate(fn, ...args) {
    // The answer goes back as JSON made in the page: the driver's own reading of a script's
    // result has now and then failed ("Could not parse script result").
    const script = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (${fn}).apply(null, args)).then(
        (value) => done(JSON.stringify({ value: value === undefined ? null : value })),
        (error) => done(JSON.stringify({ error: String(error && error.stack ? error.message + '\\n' + error.stack : error) })));`;
    const result = JSON.parse(await this.call('POST', '/execute/async', { script, args }));
    if (result.error !== undefined)
      throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  async waitFor(fn, { timeout = 30000, polling = 100 } = {}, ...args) {
    const interval = polling === 'raf' || polling === 'mutation' ? 16 : polling;
    const end = Date.now() + timeout;
    let last = null;
    for (;;) {
      // A page that goes to another document while it is asked answers nothing: it is asked
      // again, as puppeteer's waiting outlives a navigation.
      try {
        const value = await this.evaluate(fn, ...args);
        if (value)
          return value;
        last = null;
      } catch (error) {
        last = error;
      }
      if (Date.now() > end)
        throw new Error(`waited ${timeout} ms in vain for ${String(fn).slice(0, 200)}${last ? ` (${last.message})` : ''}`);
      await sleep(interval);
    }
  }

  // The errors the prelude kept in the page, with those of pages this one left.
  async problems() {
    await this.collect();
    return this.found.splice(0);
  }

  async collect() {
    const kept = await this.evaluate(() => (window.brindaleProblems ? window.brindaleProblems.splice(0) : []));
    this.found.push(...kept);
  }

  // The errors of the page about to be left are kept first.
  async leaving() {
    try {
      await this.collect();
    } catch {
      // A page that no longer answers has nothing more to report.
    }
  }

  async goto(url) {
    await this.leaving();
    await this.call('POST', '/url', { url });
  }

  async reload() {
    await this.leaving();
    await this.call('POST', '/refresh', {});
  }

  async back() {
    await this.leaving();
    await this.call('POST', '/back', {});
  }

  async title() { return this.call('GET', '/title'); }

  async actions(list) {
    await this.call('POST', '/actions', { actions: list });
  }

  async click(x, y) {
    await this.actions([{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
    }]);
  }

  async move(x, y) {
    await this.actions([{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' }],
    }]);
  }

  async press(keys) {
    const codes = keys.map(codeOf);
    await this.actions([{
      type: 'key', id: 'keyboard',
      actions: [...codes.map((value) => ({ type: 'keyDown', value })),
        ...codes.reverse().map((value) => ({ type: 'keyUp', value }))],
    }]);
  }

  // A typist's pace, as the other engines type.
  async type(text) {
    await this.actions([{
      type: 'key', id: 'keyboard',
      actions: [...text].flatMap((c) => [{ type: 'keyDown', value: codeOf(c) }, { type: 'keyUp', value: codeOf(c) },
        { type: 'pause', duration: 10 }]),
    }]);
  }

  async screenshot(file) {
    fs.writeFileSync(file, Buffer.from(await this.call('GET', '/screenshot'), 'base64'));
  }

  async tap() { throw new Error('WebKitWebDriver sends a touch pointer as the mouse: there is no touch'); }

  // WebDriver has no insertion of text without keys: the editor's own command inserts it into
  // the focused input, as an input method does, with no key pressed.
  async insertText(text) {
    if (!(await this.evaluate((t) => document.execCommand('insertText', false, t), text)))
      throw new Error(`the focused element took no text (${text})`);
  }

  // WebKitGTK's text box, driven, pastes nothing on Shift+Insert, and no driver opens a context
  // menu: the focused element is handed the paste event that the menu's Paste sends.
  async paste(text) {
    await this.evaluate((t) => {
      const data = new DataTransfer();
      data.setData('text/plain', t);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, text);
  }

  async compose() { throw new Error('WebDriver has no input method to compose with'); }

  // Text copied with the keys from another window, as a user copies it from another page:
  // the browser puts it on the X server's clipboard itself.
  async copyToClipboard(text) {
    const other = await this.browser.newPage();
    await other.evaluate(selectText, text);
    await other.press(['Control', 'c']);
    await other.close();
    // Back to the page's window, which takes the keyboard again.
    await this.activate();
  }

  async accessibilityTree() { throw new Error('WebDriver reads no accessibility tree'); }

  // An element of the page, as WebDriver names it.
  async find(selector) {
    const found = await this.call('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }

  // Element Send Keys with the file's path: the driver has the browser's file chooser, which it
  // opens from the input itself, answered with the file.
  async chooseFile(selector, file) {
    await this.call('POST', `/element/${await this.find(selector)}/value`, { text: file });
  }

  async answerFileChooser() {
    throw new Error('a file chooser the page opens is dismissed by the automation at once: WebDriver answers none');
  }

  // WebDriver finds no element by its accessible name: the shown elements of the page whose
  // computed role and label (WebDriver's own commands, from the browser's accessibility
  // objects) are these. Elements with none (a script, the head's) are passed over.
  async accessibleBoxes(role, name) {
    const boxes = [];
    for (const found of await this.call('POST', '/elements', { using: 'css selector', value: 'body *' })) {
      const element = `/element/${Object.values(found)[0]}`;
      const read = (what) => this.call('GET', `${element}/${what}`).catch(() => null);
      if (await read('computedrole') !== role || await read('computedlabel') !== name || !(await read('displayed')))
        continue;
      const { x, y, width, height } = await this.call('GET', `${element}/rect`);
      boxes.push({ x, y, width, height });
    }
    return boxes;
  }

  async onScreenKey() { throw new Error('no on-screen keyboard in MiniBrowser'); }

  async turnPhone() { throw new Error('MiniBrowser is no phone'); }

  async offline() { throw new Error('WebKitWebDriver has no switch for the network'); }

  async pdf() { throw new Error('WebKitWebDriver has no print command'); }

  async bringToFront() { await this.browser.switchTo(this.handle); }

  // With no window manager in the X server, no window has the keyboard until one is given it:
  // the X server's focus put on the page's window, as a window manager puts it on the window a
  // user activates. The window is found by a title of its own, given for the moment.
  async activate() {
    await this.bringToFront();
    this.browser.focusWindow(await this.xWindow());
  }

  // Another of the browser's windows takes the keyboard, and then the page's takes it back.
  async switchAway() {
    const own = await this.xWindow();
    const other = this.browser.xWindows().find((w) => w !== own);
    if (!other)
      throw new Error('no other window of the browser to switch to');
    this.browser.focusWindow(other);
  }

  async switchBack() { await this.activate(); }

  async xWindow() {
    const mark = `brindale-window-${process.pid}-${Date.now()}`;
    const title = await this.evaluate((m) => {
      const was = document.title;
      document.title = m;
      return was;
    }, mark);
    try {
      const end = Date.now() + 5000;
      for (;;) {
        const found = this.browser.xWindows(mark);
        if (found.length === 1)
          return found[0];
        if (Date.now() > end)
          throw new Error(`no window of the X server is titled ${mark} (${found.length} found)`);
        await sleep(50);
      }
    } finally {
      await this.evaluate((t) => { document.title = t; }, title);
    }
  }

  // The session's commands then go to the blank first window, until another is made current.
  async close() {
    await this.leaving();
    await this.call('DELETE', '/window');
    this.closed = true;
    this.browser.current = null;
    await this.browser.switchTo(this.browser.home);
    // The window opened last of those left takes the keyboard, as a window manager gives it.
    const left = this.browser.pages.filter((p) => !p.closed);
    if (left.length)
      await left[left.length - 1].activate();
  }
}

// The processes started here end with the tests, whichever way they end.
const running = new Set();
process.on('exit', () => {
  for (const p of running)
    p.kill('SIGKILL');
});
const started = (p) => {
  running.add(p);
  p.on('exit', () => running.delete(p));
  return p;
};

class WebKit {
  // `accessibility`, if given, is the environment of an accessibility bus the browser publishes
  // its tree on (screen_reader.js); without one, it publishes none.
  static async launch(profile, { phone, accessibility, fonts }) {
    if (phone)
      throw new Error('MiniBrowser is no phone: no touch, and no window as narrow as one');
    if (fonts)
      throw new Error('MiniBrowser takes no font sizes: WebKitGTK\'s settings are not among its options, nor WebDriver\'s');
    const b = new WebKit();
    b.pages = [];
    b.x = await startX();
    try {
      await b.startBrowser(profile, accessibility);
      await b.startDriver();
      await b.newSession();
    } catch (error) {
      await b.stop();
      throw error;
    }
    return b;
  }

  // MiniBrowser is started here, and the driver connects to it, rather than the driver starting
  // it: a page's process that ends takes the driver's session with it, and a new session then
  // finds the browser, and the storage it keeps in memory, as it was.
  async startBrowser(profile, accessibility) {
    this.inspectorPort = await freePort();
    // Downloads go to the folder of the user's downloads, which is the profile's: named in its
    // settings, and made, since one that does not exist fails them.
    this.downloads = path.join(profile, 'downloads');
    fs.mkdirSync(this.downloads, { recursive: true });
    fs.mkdirSync(path.join(profile, 'config'), { recursive: true });
    fs.writeFileSync(path.join(profile, 'config', 'user-dirs.dirs'), `XDG_DOWNLOAD_DIR="${this.downloads}"\n`);
    // The browser's files in the profile: its caches and settings, not the user's.
    this.env = {
      ...process.env, DISPLAY: this.x.display, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1',
      XDG_CACHE_HOME: path.join(profile, 'cache'), XDG_CONFIG_HOME: path.join(profile, 'config'),
      XDG_DATA_HOME: path.join(profile, 'data'),
      WEBKIT_INSPECTOR_SERVER: `127.0.0.1:${this.inspectorPort}`,
    };
    if (accessibility) {
      // The web process publishes the page on the bus once a reader there asks for it.
      Object.assign(this.env, accessibility);
      delete this.env.NO_AT_BRIDGE;
    }
    const args = ['--automation'];
    this.miniBrowser = started(spawn(miniBrowser, args, { env: this.env, stdio: ['ignore', 'ignore', 'pipe'] }));
    this.browserErrors = '';
    this.miniBrowser.stderr.on('data', (chunk) => { this.browserErrors += chunk; });
    const end = Date.now() + 20000;
    while (!(await listening(this.inspectorPort))) {
      if (this.miniBrowser.exitCode !== null || Date.now() > end)
        throw new Error(`MiniBrowser did not start: ${this.browserErrors.trim()}`);
      await sleep(50);
    }
  }

  async startDriver() {
    // A port just let go of may be taken again before the driver has it: then another.
    for (let attempt = 0; ; ++attempt) {
      const port = await freePort();
      this.base = `http://127.0.0.1:${port}`;
      this.driver = started(spawn('/usr/bin/WebKitWebDriver',
        [`--port=${port}`, `--target=127.0.0.1:${this.inspectorPort}`], { env: this.env, stdio: ['ignore', 'ignore', 'pipe'] }));
      this.driverErrors = '';
      this.driver.stderr.on('data', (chunk) => { this.driverErrors += chunk; });
      try {
        await this.waitForDriver();
        return;
      } catch (error) {
        this.driver.kill();
        if (attempt === 2)
          throw error;
      }
    }
  }

  async newSession() {
    this.session = null;
    const session = await this.call('POST', '/session', { capabilities: { alwaysMatch: { browserName: 'MiniBrowser' } } });
    this.session = `/session/${session.sessionId}`;
    await this.call('POST', '/timeouts', { script: 120000, pageLoad: 60000 });
    // The first window stays, blank: a session ends with its last window, and a test may close
    // every page it opened.
    this.home = await this.call('GET', '/window');
    this.current = this.home;
  }

  async waitForDriver() {
    const end = Date.now() + 10000;
    for (;;) {
      try {
        const status = await (await fetch(`${this.base}/status`)).json();
        if (status.value && status.value.ready !== false)
          return;
      } catch {
        // Not listening yet.
      }
      if (this.driver.exitCode !== null || Date.now() > end)
        throw new Error(`WebKitWebDriver did not start: ${this.driverErrors.trim()}`);
      await sleep(50);
    }
  }

  // A command of the session, or of the driver when `command` starts with /session itself.
  async call(method, command, body) {
    const url = this.base + (this.session && !command.startsWith('/session') ? this.session : '') + command;
    const response = await fetch(url, {
      method, headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (answer.value && answer.value.error)
      throw new Error(`WebDriver ${method} ${command}: ${answer.value.error}: ${answer.value.message}`);
    return answer.value;
  }

  // The browser's shown windows in its X server, or those whose title holds `title`.
  xWindows(title = '') {
    try {
      const found = execFileSync('xdotool', ['search', '--onlyvisible', '--name', title || '.'],
        { env: this.env, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
      return found.split('\n').filter(Boolean);
    } catch {
      return []; // xdotool ends with 1 when it finds none
    }
  }

  focusWindow(window) {
    execFileSync('xdotool', ['windowfocus', '--sync', window], { env: this.env, stdio: 'ignore', timeout: 5000 });
  }

  async switchTo(handle) {
    if (this.current !== handle) {
      await this.call('POST', '/window', { handle });
      this.current = handle;
    }
  }

  // A window of its own per page: a tab behind another is hidden, and its page waits for the
  // frames it asks for. Its page is 800 x 600 CSS px, as puppeteer makes the other engines'.
  async newPage() {
    if (!this.session)
      await this.newSession();
    const { handle } = await this.call('POST', '/window/new', { type: 'window' });
    await this.switchTo(handle);
    const page = new WebKitPage(this, handle);
    this.pages.push(page);
    const rect = await this.call('GET', '/window/rect');
    const inner = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    await this.call('POST', '/window/rect',
      { width: 800 + rect.width - inner[0], height: 600 + rect.height - inner[1] });
    // A window just opened has the keyboard, as a window manager gives it one; the X server has
    // none to give it, so the page would start as if behind another window.
    await page.activate();
    return page;
  }

  // MiniBrowser downloads what a page hands it by itself, into the folder of downloads, under a
  // name of its own with .wkdownload added until the file is complete; WebDriver reports
  // nothing of it. The next file to be complete there is the download.
  async nextDownload() {
    const before = new Set(fs.readdirSync(this.downloads));
    let stopped = false;
    const done = (async () => {
      const end = Date.now() + 20000;
      while (!stopped) {
        const name = fs.readdirSync(this.downloads).find((f) => !before.has(f) && !f.endsWith('.wkdownload'));
        if (name)
          return { name, bytes: fs.readFileSync(path.join(this.downloads, name)) };
        if (Date.now() > end)
          throw new Error('no download was completed in 20 s');
        await sleep(50);
      }
      throw new Error('no longer waiting for a download');
    })();
    return { done, stop: async () => { stopped = true; } };
  }

  // A window in an X server with no window manager is not hidden by another over it: the page's
  // window is minimised instead, which hides the page as another tab to the front does.
  async openAnotherTab() {}

  async hide(page) {
    await page.call('POST', '/window/minimize', {});
  }

  async kill() {
    this.helpers = childrenOf(this.miniBrowser.pid).map((c) => c.pid);
    this.miniBrowser.kill('SIGKILL');
    await this.stop();
  }

  // Every page's process ends (the browser's own, and its network process, which keeps the
  // storage, stay), and with them the session: the next page opened is in a new one.
  async killPages() {
    for (const p of childrenOf(this.miniBrowser.pid).filter((c) => c.name.startsWith('WebKitWebProces')))
      process.kill(p.pid, 'SIGKILL');
    for (const page of this.pages)
      page.closed = true;
    // The driver is told the session is over, and refuses another until it has let it go.
    try {
      await this.call('DELETE', this.session);
    } catch {
      // It may have let it go already.
    }
    this.session = null;
    const end = Date.now() + 15000;
    for (;;) {
      try {
        await this.newSession();
        return;
      } catch (error) {
        if (Date.now() > end)
          throw error;
      }
      await sleep(200);
    }
  }

  async close() {
    try {
      if (this.session)
        await this.call('DELETE', this.session);
    } finally {
      await this.stop();
    }
  }

  // The browser's own processes (pages, network, drawing) go with it, before its profile may be
  // removed under them.
  async stop() {
    const ended = (p) => (p.exitCode !== null || p.signalCode !== null ? Promise.resolve()
      : new Promise((resolve) => p.once('exit', resolve)));
    const helpers = this.helpers || (this.miniBrowser ? childrenOf(this.miniBrowser.pid).map((c) => c.pid) : []);
    for (const p of [this.driver, this.miniBrowser, this.x && this.x.process].filter(Boolean)) {
      p.kill();
      await ended(p);
    }
    const end = Date.now() + 5000;
    for (let left = helpers; left.length; left = left.filter((pid) => fs.existsSync(`/proc/${pid}`))) {
      if (Date.now() > end) {
        for (const pid of left)
          process.kill(pid, 'SIGKILL');
        break;
      }
      await sleep(50);
    }
  }
}

WebKit.pagePrelude = pagePrelude;
module.exports = WebKit;
