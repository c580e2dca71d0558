// An X server of a browser's own, for a browser that must draw a window to be driven as the
// tests need: Xvfb on the first free display, which it reports itself, so that several runs may
// share the machine. It ends with the tests, whichever way they end.
'use strict';

const { spawn } = require('node:child_process');

const running = new Set();
process.on('exit', () => {
  for (const p of running)
    p.kill('SIGKILL');
});

// { process, display }: the server, and its display as DISPLAY names it.
async function startX() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  running.add(x);
  x.on('exit', () => running.delete(x));
  let errors = '';
  x.stderr.on('data', (chunk) => { errors += chunk; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    x.stdio[3].on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n'))
        resolve(`:${out.trim()}`);
    });
    x.on('exit', (code) => reject(new Error(`Xvfb ended (${code}): ${errors.trim()}`)));
  });
  return { process: x, display };
}

// Ends the server, and waits until it has.
async function stopX(x) {
  if (x.process.exitCode !== null || x.process.signalCode !== null)
    return;
  const ended = new Promise((resolve) => x.process.once('exit', resolve));
  x.process.kill();
  await ended;
}

module.exports = { startX, stopX };
