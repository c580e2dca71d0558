// Starts Brindale in the page: takes the sheet's lock, reads the kept sheet and loads the
// sheet's faces, and runs the program, which draws the sheet with the page's own elements in
// its one container; gives the program the copies of the sheet below it; makes the page work
// offline once visited.
'use strict';

(() => {
  const status = document.getElementById('status');
  const say = (text) => { status.textContent = text; };

  // A browser that cannot run the program is told so, and nothing else is tried.
  if (typeof WebAssembly !== 'object') {
    say('Brindale cannot run in this browser: it needs WebAssembly, which this browser does not offer. ' +
      'Any current browser runs it.');
    return;
  }

  // Marks on the page's clock, for anyone who measures where a visit's time goes.
  const mark = (name) => performance.mark && performance.mark(name);

  // The program downloads, and is compiled as it arrives (where the host sends it as
  // application/wasm), while the sheet is read from the storage.
  function compileTheProgram() {
    const program = WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetch('brindale.wasm')).catch(() => fetch('brindale.wasm')
          .then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
      : fetch('brindale.wasm').then((r) => r.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    program.then(() => mark('brindale-compiled'), () => {});
    return program;
  }

  // One tab works on the sheet, as one window does on the desktop. The lock is held for as
  // long as the page lives and goes with it, however it goes, or until the page is put away
  // in the browser's back/forward cache (below).
  let letGoOfTheSheet = () => {};
  function takeTheSheet() {
    if (!navigator.locks)
      return Promise.resolve({ held: true });
    return new Promise((resolve) => {
      navigator.locks.request('brindale-sheet', { ifAvailable: true }, (lock) => {
        resolve({ held: lock !== null });
        return lock === null ? undefined : new Promise((release) => { letGoOfTheSheet = release; });
      });
    });
  }

  // A tab that found the sheet open elsewhere opens it as soon as that tab lets go of it.
  const waiting = window.AbortController ? new AbortController() : null;
  function openWhenFreed() {
    say('Brindale is open in another tab or window of this browser. It opens here when that one is closed.');
    document.getElementById('sheet').hidden = true;
    navigator.locks.request('brindale-sheet', waiting ? { signal: waiting.signal } : {}, () => location.reload())
      .catch(() => {});
  }

  // A page left for another is kept, whether it goes for good or into the back/forward cache,
  // frozen, to come back as it was. Kept there it must hold nothing the next visit needs, which
  // may open while it is there: no write of the storage under way (the sheet is noted instead),
  // the storage closed, the lock let go. Brought back, it starts again from the kept sheet.
  let storage = null;
  window.addEventListener('pagehide', (event) => {
    if (event.persisted && storage)
      storage.putAway();
    if (window.brindale && window.brindale._brindale_keep)
      window.brindale._brindale_keep();
    if (!event.persisted)
      return;
    if (waiting)
      waiting.abort();
    letGoOfTheSheet();
  });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted)
      location.reload();
  });

  function failed(text) {
    say('Brindale stopped: ' + text + ' Reload the page to start it again; the sheet was kept.');
    document.getElementById('sheet').hidden = true;
  }

  // brindale.js, read after this file, defines createBrindale: the page's deferred scripts have
  // all run when DOMContentLoaded comes.
  const loaderRead = new Promise((resolve) => {
    if (typeof createBrindale === 'function' || document.readyState === 'complete')
      resolve();
    else
      document.addEventListener('DOMContentLoaded', resolve, { once: true });
  });

  // The sheet's captions are measured in its faces, so they are in before the sheet is made.
  const facesLoaded = () => (document.fonts && document.fonts.load
    ? Promise.all(['11px "Liberation Sans"', 'bold 11px "Liberation Sans"'].map((f) => document.fonts.load(f)))
        .catch(() => {})
    : Promise.resolve());

  async function start() {
    const lock = await takeTheSheet();
    // A tab that waits for the sheet downloads nothing until it has it.
    if (!lock.held) {
      openWhenFreed();
      return;
    }
    const program = compileTheProgram();
    const sheet = await SheetStorage.load();
    storage = sheet;
    const module = {
      brindaleSheet: sheet,
      instantiateWasm(imports, done) {
        program.then((compiled) => WebAssembly.instantiate(compiled, imports)).then((instance) => {
          mark('brindale-instantiated');
          done(instance);
        }, (error) => failed(String(error)));
        return {};
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (text) => failed(String(text)),
    };
    sheet.failed = (begun) => module._brindale_sheet_not_stored(begun);
    // Below the sheet: a copy saved and opened as a file; asks the browser to keep the storage.
    module.brindaleCopies = SheetCopies.create(module);
    await Promise.all([loaderRead, facesLoaded()]);
    await createBrindale(module);
    // The running program, for the page's tests and anyone who inspects the page: once it runs,
    // since its functions can be called only then.
    window.brindale = module;
    mark('brindale-started');
    say('');
  }

  // Offline once visited; a new version is fetched at the next visit. The worker starts once
  // the sheet is up, so that what it keeps is not fetched beside the first visit's own.
  const workOffline = () => {
    if ('serviceWorker' in navigator)
      navigator.serviceWorker.register('service-worker.js').catch((error) =>
        console.warn('Brindale will not open offline:', error));
  };
  start().then(workOffline, (error) => {
    failed(String(error));
    workOffline();
  });
})();
