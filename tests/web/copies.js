// A copy of the sheet as its user handles it: the page's buttons below the sheet, the file the
// browser downloads, a file chosen or dropped on the page, the page's question; and the
// desktop's own files (tests/web/desktop_copy) to hold them against. The steps go through the
// engine-neutral page of browser.js.
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');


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

// The page's buttons for copies, worked as a user works them, in any engine. `lacks(what)` says
// why the engine cannot do `what`, and `note(check, what, instead)` names a check done another
// way (browser_test.js).
class Copies {
  constructor(page, { lacks, note }) {
    this.page = page;
    this.lacks = lacks;
    this.doneAnotherWay = note;
  }

  // Each file the page hands the browser to download, as the page made it: its name and bytes,
  // read from the blob the page made the file's address for (the page's policy lets it fetch
  // nothing but the site's own files, and a blob's address is none).
  async catchDownloads() {
    await this.page.evaluate(() => {
      window.brindaleDownloads = [];
      const blobs = new Map();
      const createObjectURL = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        const url = createObjectURL.call(URL, blob);
        blobs.set(url, blob);
        return url;
      };
      const click = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () {
        if (this.download) {
          const name = this.download;
          window.brindaleDownloads.push(blobs.get(this.href).arrayBuffer()
            .then((bytes) => ({ name, bytes: Array.from(new Uint8Array(bytes)) })));
        }
        return click.call(this);
      };
    });
  }

  async downloads() {
    const caught = await this.page.evaluate(() => Promise.all(window.brindaleDownloads));
    return caught.map((d) => ({ name: d.name, bytes: Buffer.from(d.bytes) }));
  }

  async save() { await this.page.clickElement('#save-copy'); }

  // "Open a copy", and the file chosen in the browser's file chooser. Where the engine cannot
  // answer the chooser, the button is seen to ask the browser for a file, and the file is handed
  // to the page's file input as the chooser hands it.
  async open(file) {
    if (this.lacks('file chooser')) {
      this.doneAnotherWay('the file picked in the browser\'s file chooser', 'file chooser',
        '"Open a copy" is clicked and seen to ask for a file, which is handed to the page\'s file input');
      await this.watchForTheFileChooser();
      await this.page.clickElement('#open-copy');
      if (!(await this.fileChooserAskedFor()))
        throw new Error('"Open a copy" asked the browser for no file');
      await this.choose(file);
    } else {
      await this.page.clickAndChoose('#open-copy', file);
      await this.settled();
    }
  }

  // Whether the page asks the browser for a file: its file input is clicked.
  async watchForTheFileChooser() {
    await this.page.evaluate(() => {
      const input = document.getElementById('copy-file');
      if (window.brindaleFileAskedFor === undefined)
        input.addEventListener('click', () => { window.brindaleFileAskedFor = true; });
      window.brindaleFileAskedFor = false;
    });
  }

  async fileChooserAskedFor() { return this.page.evaluate(() => window.brindaleFileAskedFor); }

  // The file the user picks in the browser's file chooser, handed to the page's file input.
  async choose(file) {
    await this.page.chooseFile('#copy-file', file);
    await this.settled();
  }

  // A file dragged from elsewhere and dropped on the sheet.
  async drop(file) {
    const bytes = Array.from(fs.readFileSync(file));
    await this.page.evaluate((content, name) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(content)], name));
      // Onto the sheet's picture.
      const target = document.querySelector('#sheet .picture');
      for (const type of ['dragenter', 'dragover', 'drop'])
        target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, composed: true, dataTransfer: transfer }));
    }, bytes, path.basename(file));
    await this.settled();
  }

  // The page reads a chosen file in the background: it has been read when the question is
  // asked or the error box is shown.
  async settled() {
    await this.page.waitFor(() => {
      const question = document.getElementById('copy-question');
      if (!question.hidden)
        return true;
      window.brindale._brindale_inspect();
      return JSON.parse(window.brindale.brindaleInspection).box !== undefined;
    }, { timeout: 10000, polling: 50 });
    await this.page.idle();
  }

  async question() {
    return this.page.evaluate(() => {
      const q = document.getElementById('copy-question');
      return q.hidden ? null : document.getElementById('copy-question-text').textContent;
    });
  }

  async answer(button) {
    await this.page.clickElement(button === 'Replace the sheet' ? '#copy-replace' : '#copy-keep');
  }

  async said() { return this.page.evaluate(() => document.getElementById('copy-said').textContent); }

  async note() {
    return this.page.evaluate(() => {
      const n = document.getElementById('copy-note');
      return n.hidden || n.getClientRects().length === 0 ? null : n.textContent;
    });
  }

  // Where the button a screen reader meets by this name is, or null if it meets none; in an
  // engine that cannot search its accessibility tree by name, by its element's computed role
  // and name.
  async button(name) {
    if (this.lacks('accessible names'))
      this.doneAnotherWay('the buttons found in the accessibility tree', 'accessible names',
        'each shown element\'s computed role and name are read');
    const boxes = await this.page.accessibleBoxes('button', name);
    if (boxes.length > 1)
      throw new Error(`${boxes.length} buttons named ${name}`);
    return boxes[0] || null;
  }

  async focused() { return this.page.evaluate(() => document.activeElement && document.activeElement.id); }

  // The sheet the page keeps in the browser's storage, as bytes.
  async kept() {
    const bytes = await this.page.evaluate(() => new Promise((resolve, reject) => {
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
    await this.page.evaluate(() => {
      Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('The file could not be read.', 'NotReadableError'));
    });
  }
}

module.exports = { Copies, Desktop };
