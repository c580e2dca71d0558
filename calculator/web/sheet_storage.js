// The sheet kept in this browser, for this page: one record of the page's persistent storage
// (IndexedDB), named as the desktop names the file and holding the same bytes. The record is
// read before the program starts, and written in the background, each write after the last,
// whenever the program hands over a sheet (state_file_web.cpp).
'use strict';

const SheetStorage = (() => {
  const database = 'brindale';
  const records = 'sheets';
  const sheet = 'tempfeed.tmp';
  const setAside = sheet + '.bad';

  // A write to the database finishes after the page has gone on, and a page being left may be
  // torn down before it does. Each sheet handed over is first noted, at once, in the page's
  // local storage, and the note is dropped once the database has the sheet: a note found at
  // the next start is a sheet newer than the database's.
  const pending = `brindale:${sheet}:not-yet-kept`;
  const note = {
    write(bytes) {
      try {
        const text = btoa(String.fromCharCode(...bytes));
        localStorage.setItem(pending, text);
        return text;
      } catch (error) {
        return null; // no local storage here: the database alone keeps the sheet
      }
    },
    read() {
      try {
        const text = localStorage.getItem(pending);
        return text === null ? null : Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      } catch (error) {
        return null;
      }
    },
    drop(text) {
      try {
        if (text !== null && localStorage.getItem(pending) === text)
          localStorage.removeItem(pending);
      } catch (error) {
        // nothing to drop
      }
    },
  };

  function open() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(database, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(records);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      // Another tab holds an older version of the database open: none exists yet.
      request.onblocked = () => reject(new Error('the storage is held by another tab'));
    });
  }

  function read(db) {
    return new Promise((resolve, reject) => {
      const request = db.transaction(records).objectStore(records).get(sheet);
      request.onsuccess = () => resolve(request.result === undefined ? null : new Uint8Array(request.result));
      request.onerror = () => reject(request.error);
    });
  }

  // Opens the storage and reads the sheet. What cannot be read is reported to the program as
  // a file that cannot be opened; a storage that cannot be opened fails each save as well.
  async function load() {
    const storage = { db: null, stored: null, readFailed: false, failed: () => {} };
    try {
      storage.db = await open();
      storage.stored = await read(storage.db);
    } catch (error) {
      console.warn('Brindale: the sheet kept in this browser cannot be read:', error);
      storage.readFailed = true;
    }
    // The last sheet handed over, if the database never confirmed it.
    const unconfirmed = note.read();
    if (unconfirmed) {
      storage.stored = unconfirmed;
      storage.readFailed = false;
    }

    // Hands the program a failure: `begun` when the record could be made and the write did
    // not finish, not when there was no storage to write to.
    const fail = (begun, error) => {
      console.warn('Brindale: the sheet could not be kept in this browser:', error);
      storage.failed(begun ? 1 : 0);
    };

    // The write is done when the browser has it on disk ('strict'), not merely in memory.
    const transaction = () => storage.db.transaction(records, 'readwrite', { durability: 'strict' });

    // The writes begun and not yet done, and whether the page has been put away (below).
    const writing = new Set();
    let putAway = false;

    storage.store = (bytes) => {
      const noted = note.write(bytes);
      if (putAway)
        return;
      if (!storage.db) {
        fail(false, new Error('no storage for this page'));
        return;
      }
      let tx;
      try {
        tx = transaction();
        tx.objectStore(records).put(bytes, sheet);
      } catch (error) {
        fail(false, error);
        return;
      }
      writing.add(tx);
      tx.onabort = () => {
        writing.delete(tx);
        if (!putAway)
          fail(true, tx.error);
      };
      tx.oncomplete = () => {
        writing.delete(tx);
        note.drop(noted);
      };
    };

    // The page goes into the back/forward cache, where it is frozen. A write still under way
    // would be frozen with it, unfinished, and the next visit's read of the record would wait
    // behind it for good (WebKit does so). So the writes under way are given up, the storage
    // closed, and what is handed over from now on is noted alone: the note holds the last sheet,
    // and the next start reads it before the database's.
    storage.putAway = () => {
      putAway = true;
      for (const tx of writing) {
        try {
          tx.abort();
        } catch (error) {
          // already done
        }
      }
      writing.clear();
      storage.close();
    };

    // The record that could not be loaded is kept beside the next one, as the desktop keeps
    // its file; the write that follows comes after it.
    storage.setAside = () => {
      if (!storage.db)
        return;
      try {
        const tx = transaction();
        const store = tx.objectStore(records);
        const request = store.get(sheet);
        request.onsuccess = () => {
          if (request.result !== undefined)
            store.put(request.result, setAside);
        };
      } catch (error) {
        console.warn('Brindale: the sheet that could not be read was not set aside:', error);
      }
    };
    // Writes already begun finish first.
    storage.close = () => {
      if (storage.db)
        storage.db.close();
      storage.db = null;
    };
    return storage;
  }

  return { load };
})();
