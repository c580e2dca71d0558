// The page's side of the calls declared in page_calls.h here. An emscripten JavaScript library,
// linked with --js-library; the kept sheet is Module.brindaleSheet (sheet_storage.js), the copy
// buttons Module.brindaleCopies (sheet_copy.js).

addToLibrary({
  page_note_unread_fields__deps: ['$UTF8ToString'],
  page_note_unread_fields: (names) => {
    const text = UTF8ToString(names);
    Module.brindaleSheet.noteUnread(text === '' ? [] : text.split('\n'));
  },

  // What was found at start: -2 the storage could not be read, -1 no record, else its size.
  page_stored_sheet_size: () => {
    const sheet = Module.brindaleSheet;
    if (!sheet || sheet.readFailed)
      return -2;
    return sheet.stored ? sheet.stored.length : -1;
  },
  page_copy_stored_sheet: (out) => { HEAPU8.set(Module.brindaleSheet.stored, out); },
  page_set_aside_stored_sheet: () => { Module.brindaleSheet.setAside(); },
  // The storage keeps its own copy: the bytes here may change before the write begins.
  page_store_sheet: (bytes, size) => { Module.brindaleSheet.store(HEAPU8.slice(bytes, bytes + size)); },

  page_show_copies: (largest) => {
    if (Module.brindaleCopies)
      Module.brindaleCopies.offer(largest);
  },
  // The page keeps its own copy of the bytes: the heap may move before the file is made.
  page_hand_over_copy: (bytes, size) => { Module.brindaleCopies.saved(HEAPU8.slice(bytes, bytes + size)); },
  // The file the user chose, as the page read it: -1 when it could not be read, else its size.
  page_chosen_copy_size: () => {
    const chosen = Module.brindaleCopies.chosen;
    return chosen && chosen.bytes ? chosen.bytes.length : -1;
  },
  page_copy_chosen_copy: (out) => { HEAPU8.set(Module.brindaleCopies.chosen.bytes, out); },
  page_chosen_copy_name__deps: ['$stringToUTF8', '$lengthBytesUTF8'],
  page_chosen_copy_name: (buffer, size) => {
    const name = Module.brindaleCopies.chosen.name;
    stringToUTF8(name, buffer, size);
    return lengthBytesUTF8(name);
  },
});
