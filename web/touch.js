// Playing by touch: on-screen keys beside or below the screen (on a touch screen, or when the
// player asks for them), touches on the screen as the mouse, and the device's own keyboard at
// a prompt. Everything types the game's keys, so a recording holds keys as ever.
'use strict';

const TouchControls = (() => {
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const toggle = document.getElementById('touch-toggle');
  const Remembered = 'kajuta-touch-controls';
  // A touch held this long without moving off its point is the right button (erasing in
  // the editor); moving further than this many CSS pixels first makes it a drag.
  const LongPressMs = 500;
  const StillPixels = 8;
  const PointerPress = 0, PointerDrag = 1, PointerRelease = 2;
  const LeftButton = 0, RightButton = 1;

  // Each group: where it goes, then its keys as [label, browser key name, what it does].
  const Groups = [
    ['walk', [['', ''], ['▲', 'ArrowUp', 'up'], ['', ''],
              ['◀', 'ArrowLeft', 'left'], ['', ''], ['▶', 'ArrowRight', 'right'],
              ['', ''], ['▼', 'ArrowDown', 'down'], ['', '']]],
    ['shots', [['', ''], ['w', 'w', 'shoot up'], ['', ''],
               ['a', 'a', 'shoot left'], ['', ''], ['d', 'd', 'shoot right'],
               ['', ''], ['s', 's', 'shoot down'], ['', '']]],
    ['keys-left', [['Esc', 'Escape', 'Esc'], ['Tab', 'Tab', 'Tab'], ['F1', 'F1', 'F1: key help'],
                   ['F9', 'F9', 'F9: save the game'], ['⌨', 'keyboard', 'open the keyboard']]],
    ['keys-right', [['Enter', 'Enter', 'Enter'], ['Space', ' ', 'Space'],
                    ['⌫', 'Backspace', 'Backspace']]],
  ];
  const Repeating = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight']);

  const typing = document.createElement('input');
  typing.id = 'typing';
  typing.setAttribute('aria-label', 'the text of the prompt');
  for (const [name, value] of [['autocomplete', 'off'], ['autocapitalize', 'off'],
                               ['autocorrect', 'off'], ['spellcheck', 'false'],
                               ['enterkeyhint', 'done']]) {
    typing.setAttribute(name, value);
  }
  // Keys typed into it are the game's, as on the page (see the listener of the program).
  typing.dataset.gameKeys = '';
  document.body.append(typing);

  function typeKey(name) {
    if (Module.kajutaTypeKey) {
      Module.kajutaTypeKey(name);
    }
  }

  function pressedOn(button, name) {
    let repeat = null;
    const stop = () => {
      clearTimeout(repeat);
      repeat = null;
      button.classList.remove('held');
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      if (name === 'keyboard') {
        openKeyboard();
        return;
      }
      typeKey(name);
      if (Repeating.has(name) && Module.kajutaRepeat) {
        const again = () => {
          typeKey(name);
          repeat = setTimeout(again, Module.kajutaRepeat.intervalMs);
        };
        repeat = setTimeout(again, Module.kajutaRepeat.delayMs);
      }
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(end, stop);
    }
  }

  const keys = document.createElement('div');
  keys.id = 'touch-keys';
  for (const [place, group] of Groups) {
    const block = document.createElement('div');
    block.className = 'touch-group';
    block.id = 'touch-' + place;
    for (const [label, name, meaning] of group) {
      if (!name) {
        block.append(document.createElement('span'));
        continue;
      }
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = label;
      button.dataset.key = name;
      button.title = meaning;
      button.setAttribute('aria-label', meaning);
      pressedOn(button, name);
      block.append(button);
    }
    keys.append(block);
  }
  stage.append(keys);

  // Touches on the screen: a touch is the left button, pressed where it lands; one held
  // still for LongPressMs is the right button there instead. A touch that moves first
  // presses where it began and drags.
  let touch = null;
  function pressTouch(button) {
    clearTimeout(touch.timer);
    touch.button = button;
    Module.kajutaPointer(PointerPress, button, touch.start);
  }
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'mouse' || touch || !Module.kajutaPointer) {
      return;
    }
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    touch = {id: event.pointerId, start: {clientX: event.clientX, clientY: event.clientY},
             button: null, timer: null};
    touch.timer = setTimeout(() => pressTouch(RightButton), LongPressMs);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!touch || event.pointerId !== touch.id) {
      return;
    }
    if (touch.button === null) {
      const moved = Math.hypot(event.clientX - touch.start.clientX,
                               event.clientY - touch.start.clientY);
      if (moved < StillPixels) {
        return;
      }
      pressTouch(LeftButton);
    }
    Module.kajutaPointer(PointerDrag, touch.button, event);
  });
  const endTouch = (event) => {
    if (!touch || event.pointerId !== touch.id) {
      return;
    }
    if (touch.button === null) {
      pressTouch(LeftButton);
    }
    Module.kajutaPointer(PointerRelease, touch.button, touch.start);
    touch = null;
  };
  canvas.addEventListener('pointerup', endTouch);
  canvas.addEventListener('pointercancel', endTouch);

  // The device's keyboard at a prompt: the hidden input holds one character, so that even
  // a keyboard that sends no key names reports Backspace as a deletion of it.
  const Kept = '_';
  let prompting = false;
  function resetTyping() {
    typing.value = Kept;
    typing.setSelectionRange(Kept.length, Kept.length);
  }
  function openKeyboard() {
    resetTyping();
    typing.focus({preventScroll: true});
  }
  typing.addEventListener('input', () => {
    const text = typing.value;
    if (text.startsWith(Kept)) {
      for (const character of text.slice(Kept.length)) {
        typeKey(character === '\n' ? 'Enter' : character);
      }
    } else {
      typeKey('Backspace');
    }
    resetTyping();
  });
  Module.onTextEntry = (reading) => {
    prompting = reading;
    if (reading && shown()) {
      openKeyboard();
    } else if (!reading && document.activeElement === typing) {
      typing.blur();
      canvas.focus({preventScroll: true});
    }
  };

  function asked() {
    const remembered = localStorage.getItem(Remembered);
    if (remembered !== null) {
      return remembered === 'on';
    }
    return navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
  }
  let on = asked();
  function shown() {
    return on;
  }
  function show() {
    keys.hidden = !on;
    toggle.setAttribute('aria-pressed', String(on));
    Layout.setTouchControls(api);
  }
  toggle.addEventListener('click', (event) => {
    event.currentTarget.blur();
    on = !on;
    localStorage.setItem(Remembered, on ? 'on' : 'off');
    show();
    if (on && prompting) {
      openKeyboard();
    }
  });
  const api = {shown};
  show();
  return api;
})();
