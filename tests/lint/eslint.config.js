// The project's JavaScript under ESLint's own recommended rules, each file with the globals of
// where it runs (tests/lint/run_lint.sh runs it from the checkout's top).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const js = require('@eslint/js');
const globals = require('globals');

const root = path.join(__dirname, '..', '..');

// The program's functions the page may call: those each layer's page_calls.h names between its
// export markers, as the build exports them (brindale_page_calls, cmake/emscripten.cmake). A
// call to any other is a call to nothing.
function exportsOf(header) {
  const text = fs.readFileSync(path.join(root, header), 'utf8');
  const exported = /-- exports ---([\s\S]*)-- end exports/.exec(text)[1];
  return Object.fromEntries([...exported.matchAll(/\b(brindale_[a-z_]+)\(/g)].map((m) => ['_' + m[1], 'readonly']));
}
const pageExports = {
  ...exportsOf('toolkit/web/page_calls.h'),
  ...exportsOf('calculator/web/page_calls.h'),
};

// What emscripten's runtime gives the libraries linked into the program.
const emscriptenRuntime = {
  addToLibrary: 'readonly', Module: 'readonly', HEAPU8: 'readonly', _free: 'readonly',
  UTF8ToString: 'readonly', stringToUTF8: 'readonly', stringToNewUTF8: 'readonly', lengthBytesUTF8: 'readonly',
};

module.exports = [
  { ignores: ['build*/**'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2022, sourceType: 'script' },
    // A catch that only recovers need not name what it caught.
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] },
  },
  // The page's scripts share the page's global scope, in the order index.html loads them: each
  // names its one object there for the next, and page.js starts emscripten's loader.
  {
    files: ['calculator/web/*.js'],
    languageOptions: { globals: { ...globals.browser } },
  },
  {
    files: ['calculator/web/sheet_storage.js', 'calculator/web/sheet_copy.js'],
    rules: { 'no-unused-vars': ['error', { caughtErrors: 'none', vars: 'local' }] },
  },
  {
    files: ['calculator/web/page.js'],
    languageOptions: { globals: { SheetStorage: 'readonly', SheetCopies: 'readonly', createBrindale: 'readonly' } },
  },
  {
    files: ['calculator/web/service-worker.js'],
    languageOptions: { globals: { ...globals.serviceworker } },
  },
  // Emscripten's libraries: their bodies run in the program's loader, beside its runtime, the
  // program's exports and the library's own objects (named there with a `$`).
  {
    files: ['toolkit/web/page_calls.js', 'calculator/web/page_calls.js'],
    languageOptions: { globals: { ...globals.browser, ...emscriptenRuntime, ...pageExports, brindalePage: 'readonly' } },
  },
  {
    files: ['tests/toolkit/page_user.js'],
    languageOptions: { globals: { ...globals.browser, ...emscriptenRuntime, Asyncify: 'readonly', pageUser: 'readonly' } },
  },
  // The tests and the benchmarks run under node, and hand the page they drive functions to run
  // there.
  {
    files: ['tests/**/*.js', 'bench/**/*.js'],
    ignores: ['tests/toolkit/page_user.js'],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
