// The game's files in the browser. The game works on files in memory under /persist; each
// file there is one record of IndexedDB, keyed by its path. A tab writes only the files it
// changed itself, one record at a time, and never removes a record it did not mean to
// remove, so tabs open side by side never erase each other's files. When a tab stores or
// removes a file it tells the others (BroadcastChannel), which take the file into their
// own memory at once; a tab that comes back into view reads the whole store again.
//
// The database keeps the name and the record layout ({timestamp, mode, contents}) of the
// page's first storage, so the files of earlier visits are still there.
'use strict';

const GameStorage = (() => {
  const Root = '/persist';
  const DatabaseName = '/persist';
  const DatabaseVersion = 21;
  const StoreName = 'FILE_DATA';
  const FileMode = 0o100644;
  const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('kajuta-files') : null;

  let database = null;
  // What IndexedDB holds, as far as this tab knows: path -> {time (ms), bytes}.
  const known = new Map();
  // One operation at a time: a store never interleaves with a refresh.
  let queue = Promise.resolve();
  function serially(operation) {
    const result = queue.then(operation);
    queue = result.catch(() => {});
    return result;
  }

  function settled(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error || new Error('aborted'));
    });
  }

  function openDatabase() {
    const request = indexedDB.open(DatabaseName, DatabaseVersion);
    request.onupgradeneeded = () => {
      const db = request.result;
      const store = db.objectStoreNames.contains(StoreName)
          ? request.transaction.objectStore(StoreName) : db.createObjectStore(StoreName);
      if (!store.indexNames.contains('timestamp')) {
        store.createIndex('timestamp', 'timestamp', {unique: false});
      }
    };
    return settled(request);
  }

  function transaction(mode) {
    const options = mode === 'readwrite' ? {durability: 'strict'} : undefined;
    const started = database.transaction([StoreName], mode, options);
    return {started, store: started.objectStore(StoreName)};
  }

  // Every record: path -> record.
  async function readAll() {
    const {started, store} = transaction('readonly');
    const [keys, values] = await Promise.all([settled(store.getAllKeys()), settled(store.getAll())]);
    await finished(started);
    return new Map(keys.map((key, index) => [key, values[index]]));
  }

  async function readOne(path) {
    const {started, store} = transaction('readonly');
    const record = await settled(store.get(path));
    await finished(started);
    return record;
  }

  const isFileRecord = (record) => record && record.contents && FS.isFile(record.mode);
  const timeOf = (record) => new Date(record.timestamp).getTime();
  // The temporary files of atomic writes and uploads start with a dot; they are never kept.
  const isKept = (path) => !path.slice(path.lastIndexOf('/') + 1).startsWith('.');

  function sameBytes(a, b) {
    if (a.length !== b.length) {
      return false;
    }
    for (let i = 0; i < a.length; ++i) {
      if (a[i] !== b[i]) {
        return false;
      }
    }
    return true;
  }

  function localBytes(path) {
    try {
      return FS.readFile(path);
    } catch (error) {
      return null;
    }
  }

  function place(path, record) {
    if (!isFileRecord(record)) {
      FS.mkdirTree(path);
      return;
    }
    FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
    const bytes = new Uint8Array(record.contents);
    FS.writeFile(path, bytes);
    FS.utime(path, timeOf(record), timeOf(record));
    known.set(path, {time: timeOf(record), bytes: bytes.slice()});
  }

  // A file another tab removed goes here too, unless this tab changed it since.
  function forget(path) {
    const local = localBytes(path);
    const was = known.get(path);
    known.delete(path);
    if (local !== null && was && sameBytes(local, was.bytes)) {
      FS.unlink(path);
    }
  }

  // Takes the record of `path` as another tab left it, when it is newer than this tab's.
  function takeRecord(path, record) {
    const was = known.get(path);
    if (!isFileRecord(record)) {
      if (record === undefined && was) {
        forget(path);
      }
      return false;
    }
    if (was && timeOf(record) <= was.time) {
      return false;
    }
    place(path, record);
    return true;
  }

  function filesUnder(directory) {
    let found = [];
    for (const name of FS.readdir(directory)) {
      if (name === '.' || name === '..') {
        continue;
      }
      const path = directory + '/' + name;
      const mode = FS.stat(path).mode;
      if (FS.isDir(mode)) {
        found = found.concat(filesUnder(path));
      } else if (FS.isFile(mode) && isKept(path)) {
        found.push(path);
      }
    }
    return found;
  }

  function tellOthers(message) {
    if (channel) {
      channel.postMessage(message);
    }
  }

  async function put(path, bytes) {
    const time = Date.now();
    const {started, store} = transaction('readwrite');
    store.put({timestamp: new Date(time), mode: FileMode, contents: bytes}, path);
    await finished(started);
    known.set(path, {time, bytes});
    tellOthers({stored: path});
  }

  let onChange = () => {};

  // Fills /persist from IndexedDB; resolves to an error message, or null.
  async function load() {
    FS.mkdir(Root);
    try {
      database = await openDatabase();
      for (const [path, record] of await readAll()) {
        if (typeof path === 'string' && path.startsWith(Root + '/')) {
          place(path, record);
        }
      }
      return null;
    } catch (error) {
      database = null;
      return 'The browser\'s storage cannot be read: files will not be kept.';
    }
  }

  // Stores every file this tab wrote since it last stored, each in a transaction of its
  // own; resolves to 0 once IndexedDB holds them all, or 1 when the browser refused.
  function storeChanged() {
    return serially(async () => {
      if (!database) {
        return 1;
      }
      try {
        for (const path of filesUnder(Root)) {
          const bytes = FS.readFile(path);
          const was = known.get(path);
          if (!was || !sameBytes(was.bytes, bytes)) {
            await put(path, bytes);
          }
        }
        return 0;
      } catch (error) {
        console.error('storing the game\'s files: ' + error);
        return 1;
      } finally {
        onChange();
      }
    });
  }

  // Removes one file here, from IndexedDB and from the other tabs; resolves to 0 or 1.
  function remove(path) {
    return serially(async () => {
      try {
        if (database) {
          const {started, store} = transaction('readwrite');
          store.delete(path);
          await finished(started);
        }
        known.delete(path);
        if (localBytes(path) !== null) {
          FS.unlink(path);
        }
        tellOthers({removed: path});
        return database ? 0 : 1;
      } catch (error) {
        console.error('removing ' + path + ': ' + error);
        return 1;
      } finally {
        onChange();
      }
    });
  }

  // Brings in what other tabs stored or removed since this tab last looked.
  function refreshAll() {
    return serially(async () => {
      if (!database) {
        return;
      }
      const records = await readAll();
      let changed = false;
      for (const [path, record] of records) {
        changed = takeRecord(path, record) || changed;
      }
      for (const path of [...known.keys()]) {
        if (!records.has(path)) {
          forget(path);
          changed = true;
        }
      }
      if (changed) {
        onChange();
      }
    });
  }

  function refreshOne(path) {
    return serially(async () => {
      if (database && takeRecord(path, await readOne(path))) {
        onChange();
      }
    });
  }

  if (channel) {
    channel.onmessage = (event) => {
      const path = event.data && (event.data.stored || event.data.removed);
      if (typeof path === 'string' && path.startsWith(Root + '/')) {
        refreshOne(path);
      }
    };
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') {
      refreshAll();
    }
  });
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) {
      refreshAll();
    }
  });

  return {
    Root, load, storeChanged, remove, refreshAll, sameBytes,
    // Called after this tab's files changed: stored, removed, or taken from another tab.
    set onChange(listener) { onChange = listener; },
  };
})();
