// A gamepad in the page: the browser's Gamepad API read while a pad is plugged in, each
// control typing the key that the program's gamepad table gives it (Module.kajutaPad), as in
// the window: the left trigger is the shift, a held direction repeats like a held key.
'use strict';

const GamepadControls = (() => {
  // A trigger or a stick counts as pushed past half its travel, and as let go below a
  // quarter, so that a resting stick never types.
  const PushedPast = 0.5;
  const LetGoBelow = 0.25;
  const LeftTrigger = 6;
  const StickAxes = 4;

  let reading = null;
  let padIndex = null;
  let shift = false;
  let held = new Map();
  let sides = [];
  let repeat = null;
  let repeating = null;

  function sideOf(value, previous) {
    const threshold = previous !== 0 && (value > 0) === (previous > 0) ? LetGoBelow : PushedPast;
    return value >= threshold ? 1 : value <= -threshold ? -1 : 0;
  }

  function type(control, shifted) {
    const [code, scan] = Module.kajutaPad.keyOf(control, shifted);
    Module.kajutaTypeKeyPress(code, scan);
  }

  function stopRepeat() {
    clearTimeout(repeat);
    repeat = null;
    repeating = null;
  }

  function press(control) {
    const shifted = shift;
    type(control, shifted);
    if (!shifted && Module.kajutaPad.repeats(control)) {
      stopRepeat();
      const again = () => {
        type(control, false);
        repeat = setTimeout(again, Module.kajutaRepeat.intervalMs);
      };
      repeat = setTimeout(again, Module.kajutaRepeat.delayMs);
      repeating = control;
    }
  }

  function release(control) {
    if (repeating === control) {
      stopRepeat();
    }
  }

  // The controls held now, as "b<button>" and "a<axis><side>" for what presses them.
  function heldNow(pad) {
    const now = new Map();
    pad.buttons.forEach((button, index) => {
      const control = Module.kajutaPad.controlOfButton(index);
      if (control >= 0 && button.pressed) {
        now.set('b' + index, control);
      }
    });
    for (let axis = 0; axis < Math.min(StickAxes, pad.axes.length); ++axis) {
      sides[axis] = sideOf(pad.axes[axis], sides[axis] || 0);
      const control = Module.kajutaPad.controlOfAxis(axis, sides[axis]);
      if (control >= 0) {
        now.set('a' + axis + sides[axis], control);
      }
    }
    return now;
  }

  function read() {
    reading = null;
    const pad = padIndex === null ? null : navigator.getGamepads()[padIndex];
    if (!pad || !pad.connected) {
      lost();
      return;
    }
    const trigger = pad.buttons[LeftTrigger];
    if (trigger) {
      shift = trigger.value >= (shift ? LetGoBelow : PushedPast);
    }
    const now = heldNow(pad);
    for (const [source, control] of now) {
      if (!held.has(source)) {
        press(control);
      }
    }
    for (const [source, control] of held) {
      if (!now.has(source)) {
        release(control);
      }
    }
    held = now;
    reading = requestAnimationFrame(read);
  }

  // The first pad plugged in is the one read, until it is pulled out; then the next.
  function take() {
    if (padIndex !== null || !Module.kajutaPad) {
      return;
    }
    const pad = [...navigator.getGamepads()].find((candidate) => candidate && candidate.connected);
    if (!pad) {
      return;
    }
    padIndex = pad.index;
    shift = false;
    held = new Map();
    sides = [];
    reading = requestAnimationFrame(read);
  }

  function lost() {
    cancelAnimationFrame(reading);
    reading = null;
    stopRepeat();
    padIndex = null;
    take();
  }

  window.addEventListener('gamepadconnected', take);
  window.addEventListener('gamepaddisconnected', (event) => {
    if (event.gamepad.index === padIndex) {
      lost();
    }
  });
  const offered = Module.onPageCallsOffered;
  Module.onPageCallsOffered = () => {
    if (offered) {
      offered();
    }
    take();
  };
  return {reading: () => padIndex !== null};
})();
