// The page on a slow mobile link, in Chromium: how long the sheet takes to be ready (sheet_ready.js)
// on a first visit and on a later one (from the page's cache, through its service worker), and
// what a first visit transfers, compressed as sent, every file of it.
//
// Usage (bench/web_throttled.sh runs it): node web_throttled.js PAGE [RUNS]
//   PAGE  a built page (build-web/, or the plain form), served from a copy of its own
//
// The link is the one of a phone in a barn: 1.6 Mbit/s down, 750 kbit/s up, 150 ms of latency
// (DevTools' Network.emulateNetworkConditions), and the processor 4 times slower than this
// machine's (Emulation.setCPUThrottlingRate), as a mid-range phone is against it; each set on the
// page's DevTools session before it is navigated to the sheet. Each run is a new profile: a
// first visit with nothing kept, then, once the service worker keeps every file, a later visit
// in a new tab. Medians over the runs, ranges in brackets.
//
// What a first visit transfers is counted twice: the bytes of the page's own responses up to the
// sheet ready (DevTools' encodedDataLength, headers included), and every byte the server sends
// over the whole visit, through a counting relay in front of it, until the service worker keeps
// the page's files (the worker's own requests and the browser's, for its icon, included).
'use strict';

const fs = require('node:fs');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { Browser } = require('../tests/web/browser.js');
const { PageServer } = require('../tests/web/page_server.js');
const { watcherSource, sheetReadyAt } = require('./sheet_ready.js');

const [pageFolder, runsArgument] = process.argv.slice(2);
const runs = Number(runsArgument || 5);

const link = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const slowerBy = 4;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// A relay on 127.0.0.1 in front of the page's server that counts what the server sends.
function countingRelay(address) {
  const target = new URL(address);
  const relay = { sent: 0 };
  const sockets = new Set();
  relay.server = net.createServer((client) => {
    const upstream = net.connect(Number(target.port), target.hostname);
    sockets.add(client);
    sockets.add(upstream);
    upstream.on('data', (chunk) => { relay.sent += chunk.length; });
    client.pipe(upstream);
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); sockets.delete(client); sockets.delete(upstream); };
    client.on('error', end);
    upstream.on('error', end);
    client.on('close', end);
    upstream.on('close', end);
  });
  relay.stop = () => {
    for (const s of sockets)
      s.destroy();
    relay.server.close();
  };
  return new Promise((resolve) => relay.server.listen(0, '127.0.0.1', () => {
    relay.address = `http://127.0.0.1:${relay.server.address().port}/`;
    resolve(relay);
  }));
}

// The page's DevTools session: the slow link and processor, the watcher ahead of the page's
// scripts, and what its responses weigh.
async function throttle(driver, transferred) {
  const cdp = await driver.page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', link);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowerBy });
  await cdp.send('Page.enable');
  await cdp.send('Page.addScriptToEvaluateOnNewDocument', { source: watcherSource });
  cdp.on('Network.loadingFinished', (e) => transferred.set(e.requestId, e.encodedDataLength));
}

async function visit(browser) {
  const transferred = new Map();
  const page = await browser.open({ waitForSheet: false, prepare: (driver) => throttle(driver, transferred) });
  const ready = await sheetReadyAt(page, 180000);
  const bytes = [...transferred.values()].reduce((a, b) => a + b, 0);
  await page.check();
  return { page, ready, bytes };
}

(async () => {
  const server = await PageServer.start(pageFolder);
  const relay = await countingRelay(server.address);
  // A web host compresses its files ahead: each is asked for once before anything is timed, so
  // that no visit waits on the test server's gzip.
  for (const file of fs.readdirSync(server.folder, { recursive: true }))
    if (fs.statSync(path.join(server.folder, file)).isFile())
      await (await fetch(new URL(file, server.address), { headers: { 'Accept-Encoding': 'gzip' } })).arrayBuffer();
  const firsts = [];
  const laters = [];
  const pageBytes = [];
  const visitBytes = [];
  let laterBytes = null;
  try {
    for (let run = 0; run < runs; ++run) {
      const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brindale-throttled-'));
      const browser = await Browser.start('chromium', profile, relay.address);
      try {
        relay.sent = 0;
        const first = await visit(browser);
        firsts.push(first.ready);
        pageBytes.push(first.bytes);
        // The visit is over once the service worker keeps every file and the server is quiet.
        await first.page.waitFor(async () => navigator.serviceWorker.controller !== null &&
          (await caches.keys()).length === 1, { timeout: 180000, polling: 200 });
        for (let before = -1; before !== relay.sent;) {
          before = relay.sent;
          await new Promise((resolve) => setTimeout(resolve, 1500));
        }
        visitBytes.push(relay.sent);
        await first.page.close();
        const later = await visit(browser);
        laters.push(later.ready);
        laterBytes = later.bytes;
      } finally {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      }
    }
  } finally {
    relay.stop();
    server.stop();
  }
  const range = (values) => [Math.round(Math.min(...values)), Math.round(Math.max(...values))];
  console.log(JSON.stringify({
    page: pageFolder,
    engine: 'chromium',
    link: '1.6 Mbit/s down, 750 kbit/s up, 150 ms latency; processor 4 times slower',
    runs,
    firstVisitReadyMs: Math.round(median(firsts)),
    firstVisitReadyRangeMs: range(firsts),
    laterVisitReadyMs: Math.round(median(laters)),
    laterVisitReadyRangeMs: range(laters),
    firstVisitPageBytesUntilReady: median(pageBytes),
    firstVisitAllBytes: median(visitBytes),
    laterVisitPageBytes: laterBytes,
  }, null, 2));
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
