// A level set shared by a link: "Copy link" in the Files list gives an address of this page
// that carries the whole file in its fragment (#set=NAME.DATA, DATA the file gzip-compressed
// in base64url), so no server is involved. Opening such an address asks whether to add the
// set to DANE under its name; gzip's own check refuses a link that was cut short or changed.
'use strict';

const GameLinks = (() => {
  const Key = 'set=';

  async function throughStream(bytes, stream) {
    const piped = new Blob([bytes]).stream().pipeThrough(stream);
    return new Uint8Array(await new Response(piped).arrayBuffer());
  }

  function toBase64Url(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 8192) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) {
      throw new Error('not base64url');
    }
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (character) => character.charCodeAt(0));
  }

  async function linkOf(name, bytes) {
    const address = new URL(window.location.href);
    address.search = '';
    address.hash = Key + name.replace(/\.gra$/i, '') + '.' +
                   toBase64Url(await throughStream(bytes, new CompressionStream('gzip')));
    return address.href;
  }

  // The level set a fragment carries as {name, bytes}; null when it carries none; throws
  // when it is damaged.
  async function setOf(fragment) {
    if (!fragment.startsWith('#' + Key)) {
      return null;
    }
    const [stem, data] = fragment.slice(Key.length + 1).split('.');
    const name = GameFiles.gameFileName(decodeURIComponent(stem || '') + '.gra');
    if (!name || !data) {
      throw new Error('no name or no data');
    }
    return {name, bytes: await throughStream(fromBase64Url(data), new DecompressionStream('gzip'))};
  }

  async function copyLink(name, bytes) {
    const link = await linkOf(name, bytes);
    GameLinks.lastLink = link;
    try {
      await navigator.clipboard.writeText(link);
      showStatus('The link to ' + name + ' is copied (' + link.length + ' characters): whoever opens ' +
                 'it can add the level set to their game.');
    } catch (error) {
      showStatus('The browser does not let the page copy; the link to ' + name + ' is:\n' + link);
    }
  }

  // Takes the level set of the page's address, if it carries one, after asking.
  async function openFromAddress() {
    const fragment = window.location.hash;
    if (!fragment.startsWith('#' + Key)) {
      return;
    }
    history.replaceState(null, '', window.location.pathname + window.location.search);
    let set;
    try {
      set = await setOf(fragment);
    } catch (error) {
      showStatus('The link\'s level set is damaged or cut short, so it is not added. Ask for the ' +
                 'link again and copy it whole.');
      return;
    }
    const held = GameFiles.existing(set.name);
    if (held && GameStorage.sameBytes(FS.readFile(GameFiles.Folder + '/' + held), set.bytes)) {
      showStatus('DANE already holds this level set as ' + held + '.');
      return;
    }
    if (!window.confirm('Add the level set "' + set.name.replace(/\.gra$/, '') + '" of the link to ' +
                        'DANE as ' + set.name + '?')) {
      showStatus('The link\'s level set is not added.');
      return;
    }
    if (!await GameFiles.add(set.name, set.bytes)) {
      showStatus('The link\'s level set is not added.');
    }
  }

  window.addEventListener('hashchange', () => openFromAddress());

  return {copyLink, openFromAddress, linkOf, setOf, lastLink: null};
})();
