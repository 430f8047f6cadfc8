// Why the game stopped, on the page: the lines the program wrote (as the desktop prints
// them: "Runtime error N" and the reason), and what the player can do about it.
'use strict';

const GameStopped = (() => {
  // Exit codes of the program.
  const Finished = 0;
  const ScriptRefused = 2;
  // What each address parameter takes.
  const ParameterRules = {
    speed: 'a number above 0 and up to 10000: ?speed=2 plays twice as fast',
    replay: 'a key script (the format of --replay) lying beside the page on this site',
    lang: 'pl or en: ?lang=en shows the game in English',
  };

  const lines = [];
  let refused = null;
  let stopped = false;

  function addressWithout(parameter) {
    const url = new URL(window.location.href);
    url.searchParams.delete(parameter);
    url.hash = '';
    return url.href;
  }

  function paragraph(text) {
    const element = document.createElement('p');
    element.textContent = text;
    return element;
  }

  function link(text, href) {
    const element = document.createElement('a');
    element.textContent = text;
    element.href = href;
    return element;
  }

  // The game file a reason names, when it is one the game came with.
  function ownFileNamed(reason) {
    const lower = reason.toLowerCase();
    return GameFiles.ownNames().find((name) => lower.includes('dane/' + name.toLowerCase())) || null;
  }

  // A file of DANE that a reason names, or null.
  function fileNamed(reason) {
    const match = /DANE\/([^\s()]+)/i.exec(reason);
    return match ? match[1] : null;
  }

  function advice(code) {
    const reason = lines.join('\n');
    if (code === Finished) {
      return [paragraph('The game has ended. Reload the page to play again.')];
    }
    if (code === ScriptRefused && refused) {
      const value = new URLSearchParams(window.location.search).get(refused);
      return [
        paragraph('The address parameter ?' + refused + '=' + value + ' is refused. It takes ' +
                  ParameterRules[refused] + '.'),
        link('Play without it', addressWithout(refused)),
      ];
    }
    const own = ownFileNamed(reason);
    if (own) {
      const restore = document.createElement('button');
      restore.type = 'button';
      restore.textContent = 'Restore the game\'s own files';
      restore.addEventListener('click', () => GameFiles.restore());
      return [paragraph('The game\'s own file ' + own + ' is damaged. Put the game\'s own files back ' +
                        '(your level sets and saved games stay), then reload the page:'), restore];
    }
    const file = fileNamed(reason);
    if (file) {
      return [paragraph('The file ' + file + ' is damaged. Delete it in the Files list, then reload ' +
                        'the page.')];
    }
    return [paragraph('Reload the page to play again.')];
  }

  function show(code) {
    const panel = document.getElementById('stopped');
    const shown = code === Finished ? [] : [paragraph(lines.length > 0 ? lines.join('\n')
                                                                       : 'The game stopped.')];
    panel.replaceChildren(...shown, ...advice(code));
    panel.className = code === Finished ? 'ended' : 'fault';
    panel.hidden = false;
  }

  return {
    // A line the program wrote to its error output.
    noteLine: (text) => lines.push(text.replace(
        '/replay.txt', new URLSearchParams(window.location.search).get('replay'))),
    // The program refused the address parameter `name` ("speed", "replay").
    noteRefused: (name) => { refused = name; },
    ended: (code) => {
      stopped = true;
      show(code);
    },
    hasStopped: () => stopped,
  };
})();
