// Where the game's screen goes on the page: as large as the room leaves it, on any screen
// from 320 pixels across, in 4:3, with the touch controls (when shown) beside or below it
// and the page's bar below. The program places and scales it as the window does
// (Module.kajutaPictureArea): at a whole scale pixel for pixel (#screen, "pixelated"),
// otherwise sharp: nearest pixel to the largest whole multiple that fits (#sharp, when that
// is more than 1), then smoothly to the final size. Fullscreen takes the whole display.
'use strict';

const Layout = (() => {
  const stage = document.getElementById('stage');
  const view = document.getElementById('view');
  const screen = document.getElementById('screen');
  const sharp = document.getElementById('sharp');
  const sharpContext = sharp.getContext('2d', {desynchronized: true});
  // The touch controls' key size, in CSS pixels: the largest that leaves the screen its
  // room, never under the smallest a finger can hit.
  const LargestKey = 56;
  const SmallestKey = 32;
  let touchControls = null;
  let sharpShown = false;

  // The 4:3 area in a room, as the window would place it; before the program runs (the
  // canvas is black then), simply the largest 4:3 area.
  function pictureArea(width, height) {
    if (Module.kajutaPictureArea) {
      return Module.kajutaPictureArea(width, height, screen.width, screen.height);
    }
    const fitWidth = Math.min(width, Math.floor(height * 4 / 3));
    return {width: fitWidth, height: Math.floor(fitWidth * 3 / 4), wholeScale: 0,
            stageWidth: screen.width, stageHeight: screen.height};
  }

  // The room the page leaves the stage: the window, less the bar and the status line
  // unless in fullscreen.
  function room() {
    const full = document.fullscreenElement === stage;
    const width = full ? window.innerWidth : document.documentElement.clientWidth;
    let height = window.innerHeight;
    if (!full) {
      for (const below of document.querySelectorAll('.below-stage')) {
        height -= below.offsetHeight;
      }
    }
    return {width: Math.max(width, 1), height: Math.max(height, 1)};
  }

  // The screen's room and the key size for the controls below the screen, or beside it.
  function arrangements(space) {
    const clamp = (size) => Math.max(SmallestKey, Math.min(LargestKey, Math.floor(size)));
    const gap = (key) => Math.round(key / 8);
    // Below: a row of eight keys, then the two crosses; the screen as wide as the room
    // leaves the rest of its height to them.
    const belowKey = clamp(Math.min((space.height - space.width * 3 / 4) / 4.6,
                                    space.width / 8.9));
    const belowHeight = 4 * belowKey + 5 * gap(belowKey);
    // Beside: a cross and keys on either side, each column three keys wide.
    const besideKey = clamp((space.width - space.height * 4 / 3) / 2 / 3.4);
    const besideWidth = 2 * (3 * besideKey + 4 * gap(besideKey));
    return [
      {name: 'below', key: belowKey, width: space.width, height: space.height - belowHeight},
      {name: 'beside', key: besideKey, width: space.width - besideWidth, height: space.height},
    ];
  }

  function shownArea(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const area = pictureArea(Math.floor(width * ratio), Math.floor(height * ratio));
    return {area, ratio};
  }

  function layOut() {
    const space = room();
    let arrangement = {name: 'plain', key: LargestKey, width: space.width, height: space.height};
    if (touchControls && touchControls.shown()) {
      const [below, beside] = arrangements(space);
      const size = (choice) => shownArea(choice.width, choice.height).area.width;
      arrangement = size(beside) > size(below) ? beside : below;
    }
    stage.dataset.arrangement = arrangement.name;
    stage.style.setProperty('--key', arrangement.key + 'px');
    const {area, ratio} = shownArea(arrangement.width, arrangement.height);
    view.style.width = screen.style.width = area.width / ratio + 'px';
    view.style.height = screen.style.height = area.height / ratio + 'px';
    // Sharp scaling by a first stage of 1 x 1 is smooth scaling of the screen itself.
    const staged = area.wholeScale === 0 &&
                   (area.stageWidth !== screen.width || area.stageHeight !== screen.height);
    sharpShown = staged;
    view.classList.toggle('smooth', area.wholeScale === 0 && !staged);
    view.classList.toggle('sharp', staged);
    if (staged && (sharp.width !== area.stageWidth || sharp.height !== area.stageHeight)) {
      sharp.width = area.stageWidth;
      sharp.height = area.stageHeight;
    }
    copyToSharp(0, screen.height);
  }

  // Rows `first` to `first + count - 1` of the screen, enlarged into the sharp stage.
  function copyToSharp(first, count) {
    if (!sharpShown || screen.width === 0) {
      return;
    }
    const down = sharp.height / screen.height;
    sharpContext.imageSmoothingEnabled = false;
    sharpContext.drawImage(screen, 0, first, screen.width, count, 0, first * down, sharp.width,
                           count * down);
  }

  let shownWidth = screen.width;
  let shownHeight = screen.height;
  // The game drew rows on the canvas: a new screen size (the title's, the game's) may scale
  // differently.
  function screenShown(width, height, first, count) {
    if (width !== shownWidth || height !== shownHeight) {
      shownWidth = width;
      shownHeight = height;
      layOut();
      return;
    }
    copyToSharp(first, count);
  }

  window.addEventListener('resize', layOut);
  // A longer message in the status line, or a bar that wraps, leaves the screen less room.
  const resized = new ResizeObserver(() => layOut());
  for (const below of document.querySelectorAll('.below-stage')) {
    resized.observe(below);
  }
  document.addEventListener('fullscreenchange', layOut);
  const shown = Module.onScreenShown;
  Module.onScreenShown = (width, height, first, count) => {
    shown(width, height);
    screenShown(width, height, first, count);
  };
  const offered = Module.onPageCallsOffered;
  Module.onPageCallsOffered = () => {
    if (offered) {
      offered();
    }
    layOut();
  };
  layOut();
  return {
    layOut,
    setTouchControls(controls) {
      touchControls = controls;
      layOut();
    },
  };
})();
