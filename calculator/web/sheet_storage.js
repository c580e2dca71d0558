// The sheet kept in this browser, for this page: one record of the page's persistent storage
// (IndexedDB), named as the desktop names the file and holding the same bytes. The record is
// read before the program starts, and written in the background, each write after the last,
// whenever the program hands over a sheet (state_file_web.cpp). A second record beside it names
// the fields the program could not read when it last kept the sheet.
'use strict';

const SheetStorage = (() => {
  const database = 'brindale';
  const records = 'sheets';
  const sheet = 'tempfeed.tmp';
  const setAside = sheet + '.bad';
  const unreadRecord = sheet + '.unread';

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

  // The fields not read are noted the same way, for the same reason: a note found at the next
  // start is newer than the database's record.
  const unreadPending = `brindale:${unreadRecord}:not-yet-kept`;
  const unreadNote = {
    write(names) {
      try {
        const text = JSON.stringify(names);
        localStorage.setItem(unreadPending, text);
        return text;
      } catch (error) {
        return null;
      }
    },
    read() {
      try {
        const names = JSON.parse(localStorage.getItem(unreadPending));
        return Array.isArray(names) ? names : null;
      } catch (error) {
        return null;
      }
    },
    drop(text) {
      try {
        if (text !== null && localStorage.getItem(unreadPending) === text)
          localStorage.removeItem(unreadPending);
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

  function read(db, record = sheet) {
    return new Promise((resolve, reject) => {
      const request = db.transaction(records).objectStore(records).get(record);
      request.onsuccess = () => resolve(request.result === undefined ? null : request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Opens the storage and reads the sheet. What cannot be read is reported to the program as
  // a file that cannot be opened; a storage that cannot be opened fails each save as well.
  async function load() {
    // `unread`: the names of the fields the program could not read when it kept the sheet read
    // here, each kept with the last figure read from it.
    const storage = { db: null, stored: null, readFailed: false, unread: [], failed: () => {} };
    try {
      storage.db = await open();
      const stored = await read(storage.db);
      storage.stored = stored === null ? null : new Uint8Array(stored);
      const unread = await read(storage.db, unreadRecord);
      storage.unread = Array.isArray(unread) ? unread : [];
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
    const unreadUnconfirmed = unreadNote.read();
    if (unreadUnconfirmed)
      storage.unread = unreadUnconfirmed;
    storage.unread = storage.unread.filter((name) => typeof name === 'string');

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
    // The storage made again after another page deleted it (below): until it is open, what is
    // handed over is noted alone.
    let remaking = false;
    // What the storage is to hold: the sheet last handed over, or the one read; the names last
    // handed over, none before the first.
    let latest = storage.stored;
    let latestUnread = null;

    storage.store = (bytes) => {
      latest = bytes;
      const noted = note.write(bytes);
      if (putAway || remaking)
        return;
      if (!storage.db) {
        fail(false, new Error('no storage for this page'));
        return;
      }
      let tx;
      const db = storage.db;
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
      // A write into a database deleted since is no sheet kept: its note stays.
      tx.oncomplete = () => {
        writing.delete(tx);
        if (storage.db === db)
          note.drop(noted);
      };
    };

    // Written as a sheet is, and after the sheet handed over with it; a failure costs the next
    // start its line about the fields, never the sheet, and is not reported.
    storage.noteUnread = (names) => {
      latestUnread = names;
      const noted = unreadNote.write(names);
      if (putAway || remaking || !storage.db)
        return;
      let tx;
      const db = storage.db;
      try {
        tx = transaction();
        const store = tx.objectStore(records);
        if (names.length)
          store.put(names, unreadRecord);
        else
          store.delete(unreadRecord);
      } catch (error) {
        console.warn('Brindale: the fields that could not be read were not noted:', error);
        return;
      }
      writing.add(tx);
      tx.onabort = () => writing.delete(tx);
      tx.oncomplete = () => {
        writing.delete(tx);
        if (storage.db === db)
          unreadNote.drop(noted);
      };
    };

    // Another page of this site deletes the storage while the sheet is open here (a browser
    // clearing the site's data closes it instead, and takes the notes with it). The deletion
    // would wait for this page to let go of the storage, and then take the sheet the user still
    // sees, which nothing would say. What the user sees is kept, as the desktop writes its file
    // again when one is deleted under it: the sheet is noted at once, the storage let go so that
    // the deletion goes ahead, and made again (its opening waits behind the deletion), and the
    // sheet written there again. Opened at another version, the storage is not ours to make
    // again: the opening fails, and each save then says so.
    const watch = (db) => {
      db.onversionchange = () => {
        if (latest)
          note.write(latest);
        if (latestUnread)
          unreadNote.write(latestUnread);
        storage.close();
        if (putAway)
          return;
        remaking = true;
        open().then((reopened) => {
          remaking = false;
          if (putAway) {
            reopened.close();
            return;
          }
          storage.db = reopened;
          watch(reopened);
          if (latest)
            storage.store(latest);
          if (latestUnread)
            storage.noteUnread(latestUnread);
        }, (error) => {
          remaking = false;
          fail(false, error);
        });
      };
    };
    if (storage.db)
      watch(storage.db);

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
    // Whether a write handed over is still under way, or the storage is being made again.
    storage.busy = () => writing.size > 0 || remaking;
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
