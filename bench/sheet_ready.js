// When the sheet is ready, for every benchmark of the page: the one definition, and the watcher
// that notes the moment on the page's own clock (from the start of the navigation).
//
// The sheet is ready when a user can type into it: the page's focus is in `Intake`, the field a
// new sheet starts in, and the field shows its figure in the sheet's face. The same test holds
// for the page and for the plain form the benchmarks compare it with.
'use strict';

// Runs in the page.
function sheetIsReady() {
  const e = document.activeElement;
  if (!e || e.tagName !== 'INPUT' || e.value === '')
    return false;
  // Named as the desktop names the field ("Daily DM Intake at, % of Body Weight"), by its own
  // label, the elements it is labelled by, or a <label>.
  const root = e.getRootNode();
  const by = (e.getAttribute('aria-labelledby') || '').split(/\s+/).filter(Boolean)
    .map((id) => (root.getElementById ? root.getElementById(id) : document.getElementById(id)))
    .filter(Boolean).map((l) => l.textContent).join(' ');
  const name = e.getAttribute('aria-label') || by || (e.labels && e.labels.length ? e.labels[0].textContent : '');
  if (!/^Daily DM Intake at\b/.test(name))
    return false;
  // A page that brings the sheet's face as a web font shows the figure in it only once its
  // regular face is loaded (the browser's own check takes a face installed on the machine for
  // one loaded).
  const faces = document.fonts ? [...document.fonts].filter((f) => /Liberation Sans/.test(f.family) &&
    (f.weight === 'normal' || f.weight === '400')) : [];
  return faces.length === 0 || faces.some((f) => f.status === 'loaded');
}

// Runs in the page ahead of its own scripts: notes in `window.brindaleSheetReadyAt` the first
// moment `isReady` holds, looked at whenever it may have changed (the page's focus moving) and
// in every animation frame until then.
function watchForTheSheet(isReady) {
  window.brindaleSheetReadyAt = null;
  const look = () => {
    if (window.brindaleSheetReadyAt === null && isReady())
      window.brindaleSheetReadyAt = performance.now();
  };
  document.addEventListener('focusin', look, true);
  const frame = window.requestAnimationFrame.bind(window);
  const everyFrame = () => {
    look();
    if (window.brindaleSheetReadyAt === null)
      frame(everyFrame);
  };
  frame(everyFrame);
}

// The watcher as a script for a page's head (the engines' page prelude), and as source for a
// driver that runs it in every new document itself (DevTools' addScriptToEvaluateOnNewDocument).
const watcherSource = `(${watchForTheSheet})(${sheetIsReady});`;
const watcherPrelude = `<script>${watcherSource}</script>`;

// When the sheet became ready in `page` (a page of tests/web/browser.js), in ms from the start of
// its navigation; waits for it.
async function sheetReadyAt(page, timeout = 60000) {
  await page.waitFor(() => window.brindaleSheetReadyAt !== undefined && window.brindaleSheetReadyAt !== null,
    { timeout, polling: 50 });
  return page.evaluate(() => window.brindaleSheetReadyAt);
}

module.exports = { sheetIsReady, watcherSource, watcherPrelude, sheetReadyAt };
