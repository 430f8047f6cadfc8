// The language of the game's texts: ?lang=en or ?lang=pl for one visit, otherwise the
// choice made on the page, which the browser remembers; Polish unless either says English.
'use strict';

(() => {
  const Remembered = 'kajuta-language';
  const choice = document.getElementById('language');
  const asked = Module.pageParameters.get('lang');
  const remembered = localStorage.getItem(Remembered);
  const language = asked || remembered || 'pl';
  Module.arguments.push('--lang', language);
  choice.value = language === 'en' ? 'en' : 'pl';
  choice.addEventListener('change', () => {
    localStorage.setItem(Remembered, choice.value);
    // The game starts again in the new language; without ?lang, which would overrule it.
    const address = new URL(window.location.href);
    address.searchParams.delete('lang');
    window.location.href = address.href;
  });
})();
