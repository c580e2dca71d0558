// What a screen reader meets in a page, read where a screen reader reads it in each engine, in
// one shape for all: the tests' assertions about it are the same in every engine, and the same
// for any page.
//
// Chromium's tree is read through the DevTools protocol (its driver's accessibilityTree). Firefox
// and WebKitGTK publish theirs on the desktop's accessibility bus (AT-SPI), where a screen
// reader on Linux reads them: the browser is started on an accessibility bus of the test's own
// (atspi_reader.py, with tests/a11y/accessibility_bus.py), and the page's document is read there
// as the desktop's test reads the desktop program.
//
// A node: { id, parent, role, name, description, value, text, editable, readonly, focusable,
// focused, multiline, actions }, where role is one of 'document', 'textbox', 'button', 'dialog',
// 'alert', 'text', or the engine's own name for any other; `value` is a text box's text, `text`
// the words read where the node stands (a caption's), with each run of blanks as one; `actions`
// is what the node offers to be done to it, or undefined where the tree does not say (DevTools).
'use strict';

const { spawn } = require('node:child_process');
const path = require('node:path');
const readline = require('node:readline');

// Where each engine's tree is read.
const readers = { chromium: 'devtools', firefox: 'atspi', webkit: 'atspi' };

const words = (text) => text.replace(/\s+/g, ' ').trim();

// ---- DevTools (Chromium) ------------------------------------------------------------------

const devToolsRoles = {
  RootWebArea: 'document', textbox: 'textbox', button: 'button', dialog: 'dialog', alertdialog: 'alert',
};

class DevToolsReader {
  constructor(page) { this.page = page; }

  async read() {
    const raw = await this.page.driver.accessibilityTree();
    return raw.map((n) => ({
      ...n,
      role: n.role === 'StaticText' ? 'text' : devToolsRoles[n.role] || n.role,
      text: n.role === 'StaticText' ? words(n.name) : undefined,
      editable: n.editable !== undefined && !n.readonly,
      multiline: undefined,
      actions: undefined,
    }));
  }

  async focus(node) { await this.page.driver.focusAccessibleNode(node); }

  // DevTools has no accessibility action: the node's element is clicked, which is what the
  // browser's own press action does.
  async press(node) { await this.page.driver.pressAccessibleNode(node); }

  // Chromium's announcements are not read here.
  async announced() { return undefined; }
}

// ---- AT-SPI (Firefox, WebKitGTK) --------------------------------------------------------------

const atspiRoles = {
  'document web': 'document', entry: 'textbox', text: 'textbox', 'password text': 'textbox',
  'push button': 'button', 'toggle button': 'button', dialog: 'dialog', alert: 'alert',
};

// The accessibility bus of one browser's run, and the reader on it: atspi_reader.py, spoken to
// a request at a time.
class AccessibilityBus {
  static async start() {
    const bus = new AccessibilityBus();
    bus.process = spawn('/usr/bin/python3', [path.join(__dirname, 'atspi_reader.py')],
      { stdio: ['pipe', 'pipe', 'pipe'] });
    running.add(bus.process);
    bus.process.on('exit', () => running.delete(bus.process));
    bus.errors = '';
    bus.process.stderr.on('data', (chunk) => { bus.errors += chunk; });
    bus.waiting = new Map();
    bus.next = 1;
    const lines = readline.createInterface({ input: bus.process.stdout });
    bus.env = await new Promise((resolve, reject) => {
      bus.process.on('exit', (code) => {
        const ended = new Error(`the accessibility bus's reader ended (${code}): ${bus.errors.trim()}`);
        reject(ended);
        for (const { reject: r } of bus.waiting.values())
          r(ended);
        bus.waiting.clear();
      });
      lines.on('line', (line) => {
        const message = JSON.parse(line);
        if (message.env) {
          resolve(message.env);
          return;
        }
        const asked = bus.waiting.get(message.id);
        bus.waiting.delete(message.id);
        if (message.error !== undefined)
          asked.reject(new Error(`AT-SPI ${asked.op}: ${message.error}`));
        else
          asked.resolve(message.value);
      });
    });
    return bus;
  }

  ask(op, args = {}) {
    return new Promise((resolve, reject) => {
      const id = this.next++;
      this.waiting.set(id, { op, resolve, reject });
      this.process.stdin.write(`${JSON.stringify({ id, op, ...args })}\n`);
    });
  }

  // The reader stops the buses, and all they started, at the end of its input.
  async stop() {
    if (this.process.exitCode !== null || this.process.signalCode !== null)
      return;
    const ended = new Promise((resolve) => this.process.once('exit', resolve));
    this.process.stdin.end();
    const timer = setTimeout(() => this.process.kill(), 15000);
    await ended;
    clearTimeout(timer);
  }
}

// The reader ends with the tests, whichever way they end.
const running = new Set();
process.on('exit', () => {
  for (const p of running)
    p.kill('SIGKILL');
});

const atspiNode = (n) => {
  const has = (state) => n.states.includes(state);
  const role = atspiRoles[n.role] || n.role;
  // A screen reader reads a text box that cannot be typed in as read-only: Firefox says so by
  // leaving out "editable", WebKit by "read-only" as well.
  const editable = has('editable') && !has('read-only');
  // Text is read where it stands from a node's own text, but not a text box's (its figure) nor
  // a control's (its name).
  const own = n.text !== null && !atspiRoles[n.role] ? words(n.text) : '';
  return {
    id: n.id, parent: n.parent, role, name: n.name, description: n.description,
    value: role === 'textbox' ? n.text : undefined, text: own || undefined,
    editable, readonly: role === 'textbox' ? !editable : has('read-only'),
    focusable: has('focusable'), focused: has('focused'), multiline: has('multi-line'),
    actions: n.actions, atspiRole: n.role,
  };
};

class AtspiReader {
  constructor(page, bus) {
    this.page = page;
    this.bus = bus;
  }

  // The page's document on the bus: the one shown at the page's address.
  async document() {
    const url = await this.page.evaluate(() => location.href);
    return this.bus.ask('document', { url, seconds: 30 });
  }

  async read() {
    const document = await this.document();
    return (await this.bus.ask('tree', { node: document.id })).map(atspiNode);
  }

  async focus(node) { await this.bus.ask('focus', { node: node.id }); }

  // The node's first action, as a screen reader's key for activating it does.
  async press(node) { await this.bus.ask('act', { node: node.id }); }

  // The focus changes the browser announced since the last asking, each as a node with the
  // ids of the nodes above it.
  async announced() {
    const events = await this.bus.ask('events');
    return events.map(atspiNode);
  }
}

// What a screen reader meets in `page`, read the way `engine` gives it: with `bus`, the
// accessibility bus the browser was started on, where that is the way.
function screenReaderOf(engine, page, bus) {
  if (readers[engine] === 'atspi') {
    if (!bus)
      throw new Error(`${engine} was started with no accessibility bus to read its tree on`);
    return new AtspiReader(page, bus);
  }
  return new DevToolsReader(page);
}

module.exports = { AccessibilityBus, readers, screenReaderOf, words };
