// The built page served from a copy of its own (scripts/serve-web.py), which a test may turn
// into a new version of the page, or take off the network. `prelude`, if given, is put at the
// top of the page's head, ahead of its own scripts. A build of the page is served under the
// strict Content-Security-Policy its host is to send (scripts/serve-web.py), a script the tests
// put into the page itself allowed by its hash, and nothing else of the kind; `policy: false`
// serves a page that is no build of it (the plain form a benchmark holds the page against, the
// toolkit's cases with their scripts in their page) with none.
'use strict';

const { spawn } = require('node:child_process');
const { createHash } = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const serveScript = path.join(__dirname, '..', '..', 'scripts', 'serve-web.py');

class PageServer {
  static async start(builtPage, { prelude = '', policy = fs.existsSync(path.join(builtPage, 'page.js')) } = {}) {
    const s = new PageServer();
    s.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-page-'));
    s.folder = path.join(s.scratch, 'site');
    s.inlineScripts = path.join(s.scratch, 'inline-scripts');
    fs.cpSync(builtPage, s.folder, { recursive: true });
    // A page of the same site that starts no program, for a test to go to and come back from;
    // with an icon of its own, as a browser otherwise asks for one the site does not have.
    fs.writeFileSync(path.join(s.folder, 'elsewhere.html'), '<!doctype html>\n<meta charset="utf-8">\n' +
      '<title>Elsewhere</title>\n<link rel="icon" href="icons/brindale.svg" type="image/svg+xml">\n<p>Elsewhere</p>\n');
    if (prelude)
      s.putAhead(prelude);
    s.process = spawn('python3', [serveScript, s.folder, '0',
      ...(policy ? ['--inline-scripts', s.inlineScripts] : ['--no-policy'])], { stdio: ['ignore', 'pipe', 'inherit'] });
    s.address = await new Promise((resolve, reject) => {
      let out = '';
      s.process.stdout.on('data', (chunk) => {
        out += chunk;
        const line = out.split('\n')[0];
        if (out.includes('\n'))
          resolve(line.trim());
      });
      s.process.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
    });
    return s;
  }

  // Markup put at the top of the page's head, ahead of its own scripts; its inline scripts are
  // allowed by the page's policy from now on.
  putAhead(markup) {
    const index = path.join(this.folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', `<head>\n  ${markup}`));
    for (const [, script] of markup.matchAll(/<script>([\s\S]*?)<\/script>/g))
      fs.appendFileSync(this.inlineScripts, createHash('sha256').update(script, 'utf8').digest('base64') + '\n');
  }

  // A file of the site, put there or replaced.
  put(name, text) { fs.writeFileSync(path.join(this.folder, name), text); }

  // What a release of a new version changes: the page itself, and so the service worker's
  // name for the files.
  newVersion() {
    const index = path.join(this.folder, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
      .replace('<head>', '<head>\n  <meta name="brindale-test" content="new version">'));
    const worker = path.join(this.folder, 'service-worker.js');
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8')
      .replace(/const version = '([^']*)'/, "const version = '$1-new'"));
  }

  // The server goes away: to the browser, the page's site is as far as with no network at all.
  async refuse() {
    if (this.process.exitCode === null && this.process.signalCode === null) {
      const ended = new Promise((resolve) => this.process.once('exit', resolve));
      this.process.kill();
      await ended;
    }
  }

  stop() {
    this.process.kill();
    fs.rmSync(this.scratch, { recursive: true, force: true });
  }
}

module.exports = { PageServer };
