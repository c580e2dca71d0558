// A copy of the sheet as its user handles it: the page's buttons below the sheet, the file the
// browser downloads, a file chosen or dropped on the page, the page's question; and the
// desktop's own files (tests/web/desktop_copy) to hold them against.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The desktop program's side: a tempfeed.tmp written by a closed sheet, and one read at a start.
class Desktop {
  constructor(tool) {
    this.tool = tool;
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-desktop-'));
    this.made = 0;
  }

  run(...args) {
    return execFileSync(this.tool, args, { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
  }

  // The file the desktop keeps for a sheet with these inputs, typed in order, and row names.
  write({ inputs = [], names = [] }) {
    const described = path.join(this.folder, `sheet-${++this.made}.json`);
    const file = path.join(this.folder, `tempfeed-${this.made}.tmp`);
    fs.writeFileSync(described, JSON.stringify({ inputs, names }));
    this.run('write', described, file);
    return file;
  }

  // What the desktop's start says of a file as its tempfeed.tmp, and the sheet it then shows.
  read(file) { return JSON.parse(this.run('read', file).toString('utf8')); }

  // A file of these bytes, for the page to open and the desktop to read.
  file(bytes, name) {
    const file = path.join(this.folder, name || `bytes-${++this.made}.tmp`);
    fs.writeFileSync(file, bytes);
    return file;
  }

  remove() { fs.rmSync(this.folder, { recursive: true, force: true }); }
}

// The page's buttons for copies, worked as a user works them.
class Copies {
  constructor(page) {
    this.page = page;
    this.p = page.page;
  }

  // Each file the page hands the browser to download, as the page made it: its name and bytes.
  async catchDownloads() {
    await this.p.evaluate(() => {
      window.brindaleDownloads = [];
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (this.download) {
          const name = this.download;
          window.brindaleDownloads.push(fetch(this.href).then((r) => r.arrayBuffer())
            .then((bytes) => ({ name, bytes: Array.from(new Uint8Array(bytes)) })));
        }
        return click.call(this);
      };
    });
  }

  async downloads() {
    const caught = await this.p.evaluate(() => Promise.all(window.brindaleDownloads));
    return caught.map((d) => ({ name: d.name, bytes: Buffer.from(d.bytes) }));
  }

  // Chromium's own downloads, into a folder: resolves with the file of the next one completed.
  async nextRealDownload(folder) {
    const cdp = await this.page.browser.chromium.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
    const done = new Promise((resolve, reject) => {
      let name = '';
      cdp.on('Browser.downloadWillBegin', (e) => { name = e.suggestedFilename; });
      cdp.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed')
          resolve({ name, bytes: fs.readFileSync(path.join(folder, e.guid)) });
        else if (e.state === 'canceled')
          reject(new Error('the download was cancelled'));
      });
    });
    return { done, stop: () => cdp.detach() };
  }

  async save() {
    await this.p.click('#save-copy');
    await this.page.idle();
  }

  // "Open a copy", and the file chosen in the browser's file chooser.
  async open(file) {
    const [chooser] = await Promise.all([this.p.waitForFileChooser({ timeout: 20000 }), this.p.click('#open-copy')]);
    await chooser.accept([file]);
    await this.settled();
  }

  // Whether the page asks the browser for a file: its file input is clicked.
  async watchForTheFileChooser() {
    await this.p.evaluate(() => {
      window.brindaleFileAskedFor = false;
      document.getElementById('copy-file').addEventListener('click', () => { window.brindaleFileAskedFor = true; });
    });
  }

  async fileChooserAskedFor() { return this.p.evaluate(() => window.brindaleFileAskedFor); }

  // The file the user picks in the browser's file chooser, handed to the page's file input.
  async choose(file) {
    await (await this.p.$('#copy-file')).uploadFile(file);
    await this.settled();
  }

  // A file dragged from elsewhere and dropped on the sheet.
  async drop(file) {
    const bytes = Array.from(fs.readFileSync(file));
    await this.p.evaluate((content, name) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(content)], name));
      // Onto the sheet's picture, in the shadow root where Qt keeps its windows.
      const host = [...document.querySelectorAll('#sheet *')].find((e) => e.shadowRoot);
      const target = host.shadowRoot.querySelector('canvas');
      for (const type of ['dragenter', 'dragover', 'drop'])
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, composed: true, dataTransfer: transfer }));
    }, bytes, path.basename(file));
    await this.settled();
  }

  // The page reads a chosen file in the background: it has been read when the question is
  // asked or the error box is shown.
  async settled() {
    await this.p.waitForFunction(() => {
      const question = document.getElementById('copy-question');
      if (!question.hidden)
        return true;
      window.brindale._brindale_inspect();
      return JSON.parse(window.brindale.brindaleInspection).box !== undefined;
    }, { timeout: 10000, polling: 50 });
    await this.page.idle();
  }

  async question() {
    return this.p.evaluate(() => {
      const q = document.getElementById('copy-question');
      return q.hidden ? null : document.getElementById('copy-question-text').textContent;
    });
  }

  async answer(button) {
    await this.p.click(button === 'Replace the sheet' ? '#copy-replace' : '#copy-keep');
    await this.page.idle();
  }

  async said() { return this.p.evaluate(() => document.getElementById('copy-said').textContent); }

  async note() {
    return this.p.evaluate(() => {
      const n = document.getElementById('copy-note');
      return n.hidden || n.getClientRects().length === 0 ? null : n.textContent;
    });
  }

  // Every button of the page's accessibility tree: its name and where it is.
  async accessibleButtons() {
    const tree = await this.p.accessibility.snapshot({ interestingOnly: true });
    const found = [];
    const walk = async (node) => {
      if (node.role === 'button' && node.name) {
        const element = await node.elementHandle();
        found.push({ name: node.name, box: element ? await element.boundingBox() : null });
      }
      for (const child of node.children || [])
        await walk(child);
    };
    await walk(tree);
    return found;
  }

  async focused() { return this.p.evaluate(() => document.activeElement && document.activeElement.id); }

  // The sheet the page keeps in the browser's storage, as bytes.
  async kept() {
    const bytes = await this.p.evaluate(() => new Promise((resolve, reject) => {
      const open = indexedDB.open('brindale');
      open.onerror = () => reject(open.error);
      open.onsuccess = () => {
        const get = open.result.transaction('sheets').objectStore('sheets').get('tempfeed.tmp');
        get.onsuccess = () => {
          open.result.close();
          resolve(get.result === undefined ? null : Array.from(new Uint8Array(get.result)));
        };
        get.onerror = () => reject(get.error);
      };
    }));
    return bytes && Buffer.from(bytes);
  }

  // A read of a chosen file that fails, as when the file is removed after it was chosen.
  async failReads() {
    await this.p.evaluate(() => {
      Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('The file could not be read.', 'NotReadableError'));
    });
  }
}

module.exports = { Copies, Desktop, sleep };
