// The game's DANE folder on the page: the Files list (download, delete, copy a level set's
// link), uploads from the player's disk, and putting the game's own files back.
'use strict';

const GameFiles = (() => {
  const GameDirectory = GameStorage.Root + '/kajuta';
  const Folder = GameDirectory + '/DANE';
  const Defaults = '/defaults';
  // As long as a name the menu's prompts take, and the game's writers write.
  const LongestStem = 10;
  // What the Files list shows: the player's level sets and saved games.
  const isListed = (name) => /\.(gra|sav)$/i.test(name);

  function namesInFolder() {
    try {
      return FS.readdir(Folder).filter(
          (name) => FS.isFile(FS.stat(Folder + '/' + name).mode) && !name.startsWith('.'));
    } catch (error) {
      return [];
    }
  }

  // The name DANE holds for `name`, whatever its case, or null.
  function existing(name) {
    return namesInFolder().find((held) => held.toLowerCase() === name.toLowerCase()) || null;
  }

  function bytesOf(name) {
    return FS.readFile(Folder + '/' + name);
  }

  // The Polish letters as the game's keyboard types them (src/platform/typed_text.h).
  const PlainLetters = {
    'ą': 'a', 'ć': 'c', 'ę': 'e', 'ł': 'l', 'ń': 'n', 'ó': 'o', 'ś': 's', 'ź': 'z', 'ż': 'z',
    'Ą': 'A', 'Ć': 'C', 'Ę': 'E', 'Ł': 'L', 'Ń': 'N', 'Ó': 'O', 'Ś': 'S', 'Ź': 'Z', 'Ż': 'Z',
  };

  // A name the game's prompts can type: letters, digits, "_" and "-", up to 10 of them, and
  // the extension in lower case; a Polish letter becomes its plain letter (żółw: zolw).
  function gameFileName(given) {
    const match = /^(.*)\.(gra|sav)$/i.exec(given);
    if (!match) {
      return null;
    }
    const plain = match[1].replace(/[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]/g, (letter) => PlainLetters[letter]);
    const stem = plain.replace(/[^A-Za-z0-9_-]/g, '').slice(0, LongestStem);
    return stem ? stem + '.' + match[2].toLowerCase() : null;
  }

  function stemOf(name) {
    return name.replace(/\.[^.]*$/, '');
  }

  // Puts `bytes` into DANE under `name` as they are (the game's own reader judges them when
  // loaded), asking before it replaces a file; resolves to the name used, or null.
  async function add(name, bytes) {
    const taken = existing(name);
    if (taken && !window.confirm('DANE already holds ' + taken + '. Replace it?')) {
      return null;
    }
    const target = taken || name;
    const temporary = Folder + '/.upload-' + Date.now();
    FS.writeFile(temporary, bytes);
    FS.rename(temporary, Folder + '/' + target);
    if (await GameStorage.storeChanged() !== 0) {
      showStatus('The browser refused to store ' + target + '.');
      return null;
    }
    askToKeepFiles();
    showStatus('DANE\\' + target + ' is there: "Odczytaj" (or "Kontynuuj") and "' + stemOf(target) +
               '" load it.');
    return target;
  }

  async function upload(file) {
    const name = gameFileName(file.name);
    if (!name) {
      showStatus(file.name + ' is not a level set (.gra) or a saved game (.sav).');
      return;
    }
    await add(name, new Uint8Array(await file.arrayBuffer()));
  }

  function download(name) {
    const url = URL.createObjectURL(new Blob([bytesOf(name)], {type: 'application/octet-stream'}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }

  async function remove(name) {
    if (!window.confirm('Delete ' + name + ' from DANE? It cannot be brought back.')) {
      return;
    }
    if (await GameStorage.remove(Folder + '/' + name) === 0) {
      showStatus(name + ' is deleted.');
    } else {
      showStatus('The browser refused to delete ' + name + '.');
    }
  }

  // Every file the game came with, as a path under /defaults.
  function defaultFiles(directory = Defaults) {
    let found = [];
    for (const name of FS.readdir(directory)) {
      if (name === '.' || name === '..') {
        continue;
      }
      const path = directory + '/' + name;
      found = FS.isDir(FS.stat(path).mode) ? found.concat(defaultFiles(path)) : found.concat([path]);
    }
    return found;
  }

  // The names of the game's own files in DANE (morvi.gra, the title pictures, ...).
  function ownNames() {
    return defaultFiles().filter((path) => path.startsWith(Defaults + '/DANE/'))
        .map((path) => path.slice(path.lastIndexOf('/') + 1));
  }

  // Puts back every file the game came with, as it came; no other file is touched.
  async function restore() {
    const names = defaultFiles().map((path) => path.slice(Defaults.length + 1));
    if (!window.confirm('Put back the game\'s own files as they came (' +
                        names.map((name) => name.replace(/^DANE\//, '')).join(', ') +
                        ')? Your level sets and saved games stay as they are.')) {
      return false;
    }
    for (const name of names) {
      const target = GameDirectory + '/' + name;
      FS.mkdirTree(target.slice(0, target.lastIndexOf('/')));
      FS.writeFile(target, FS.readFile(Defaults + '/' + name));
    }
    if (await GameStorage.storeChanged() !== 0) {
      showStatus('The browser refused to store the game\'s own files.');
      return false;
    }
    showStatus(GameStopped.hasStopped() ? 'The game\'s own files are back. Reload the page to play again.'
                                        : 'The game\'s own files are back.');
    return true;
  }

  function button(text, action) {
    const element = document.createElement('button');
    element.type = 'button';
    element.textContent = text;
    element.addEventListener('click', (event) => {
      event.currentTarget.blur();
      action();
    });
    return element;
  }

  function list() {
    const items = [];
    for (const name of namesInFolder().filter(isListed).sort()) {
      const link = document.createElement('a');
      link.textContent = name;
      link.href = '#';
      link.title = 'Download ' + name;
      link.addEventListener('click', (event) => {
        event.preventDefault();
        download(name);
      });
      const item = document.createElement('li');
      item.append(link);
      if (/\.gra$/i.test(name)) {
        item.append(button('Copy link', () => GameLinks.copyLink(name, bytesOf(name))));
      }
      item.append(button('Delete', () => remove(name)));
      items.push(item);
    }
    document.getElementById('file-list').replaceChildren(...items);
  }

  // Asks the browser, once, to keep the game's storage even when space runs short.
  let askedToKeep = false;
  function askToKeepFiles() {
    if (askedToKeep || !navigator.storage || !navigator.storage.persist) {
      return;
    }
    askedToKeep = true;
    navigator.storage.persisted().then((kept) => kept || navigator.storage.persist()).catch(() => {});
  }

  const uploadInput = document.getElementById('upload');
  document.getElementById('open').addEventListener('click', (event) => {
    event.currentTarget.blur();
    uploadInput.click();
  });
  uploadInput.addEventListener('change', async () => {
    for (const file of uploadInput.files) {
      await upload(file);
    }
    uploadInput.value = '';
  });
  document.getElementById('files').addEventListener('toggle', list);
  document.getElementById('restore').addEventListener('click', (event) => {
    event.currentTarget.blur();
    restore();
  });
  GameStorage.onChange = () => {
    if (document.getElementById('files').open) {
      list();
    }
  };

  return {Folder, gameFileName, existing, add, restore, ownNames, askToKeepFiles};
})();
