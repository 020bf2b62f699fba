// The page around the game: one tab per profile, the loading bar, audio on the first touch, the
// full-screen and credits buttons. The game itself is warrior-web.js (with its data, warrior-data.js).
'use strict';
(function () {
  var $ = function (id) { return document.getElementById(id); };
  var LOCK = 'warrior-profile';
  var REFUSED = 'The game is already open in another tab or window. Close it there first, then reload this page.';

  function refuse() {
    $('loading').hidden = true;
    $('refused').textContent = REFUSED;
    $('refused').hidden = false;
    window.warriorRefused = true;
  }

  // The Web Locks API where the page is a secure context (https, or this machine); elsewhere (a phone
  // on the local network over http) tabs ask each other over a BroadcastChannel instead.
  function takeProfile(start) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (!lock) { refuse(); return; }
        start();
        return new Promise(function () {});  // held while this tab lives
      });
      return;
    }
    if (!window.BroadcastChannel) { start(); return; }
    var channel = new BroadcastChannel(LOCK), answered = false, mine = false;
    channel.onmessage = function (e) {
      if (e.data === 'who' && mine) channel.postMessage('here');
      if (e.data === 'here' && !mine) answered = true;
    };
    channel.postMessage('who');
    setTimeout(function () {
      if (answered) { refuse(); channel.close(); return; }
      mine = true;
      start();
    }, 400);
  }

  var progress = $('progress'), statusLine = $('status');
  function showProgress(done, total) {
    progress.style.width = (total > 0 ? Math.min(100, 100 * done / total) : 0) + '%';
  }

  window.Module = {
    canvas: $('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // The data's download reports "Downloading data... (done/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        showProgress(+m[1], +m[2]);
        statusLine.textContent = 'Loading ' + Math.round(m[2] / 1048576) + ' MB...';
      } else if (text) {
        statusLine.textContent = text;
      }
    },
    onRuntimeInitialized: function () {
      showProgress(1, 1);
      $('loading').hidden = true;
      window.warriorStarted = performance.now();
    },
    gameFailed: function () {
      $('loading').hidden = false;
      statusLine.textContent = 'The game could not start; the browser console says why.';
    },
    gameEnded: function () { window.warriorEnded = true; }
  };

  // Browsers let sound start only from a touch, a click or a key.
  function resumeAudio() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  $('fullscreen').addEventListener('click', function () {
    var el = document.documentElement;
    if (document.fullscreenElement) { document.exitFullscreen(); return; }
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request) return;
    Promise.resolve(request.call(el)).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () {});
    $('canvas').focus();
  });
  $('credits-open').addEventListener('click', function () { $('credits').hidden = false; });
  $('credits-close').addEventListener('click', function () { $('credits').hidden = true; $('canvas').focus(); });

  // A finger lifted over one of the game's text inputs opens the phone's keyboard through a field of
  // the page; what is typed there goes to the game. A single space stays in the field so that a
  // backspace on an empty entry is still seen.
  var typing = $('typing'), canvas = $('canvas');
  function call(name, types, values) { if (Module.ccall) return Module.ccall(name, 'number', types, values); }
  canvas.addEventListener('touchend', function (e) {
    var t = e.changedTouches[0], r = canvas.getBoundingClientRect();
    if (t && call('web_text_input_at', ['number', 'number'], [t.clientX - r.left, t.clientY - r.top])) {
      typing.value = ' ';
      typing.focus();
    } else if (document.activeElement === typing) {
      typing.blur();
    }
  }, { passive: true });
  typing.addEventListener('input', function (e) {
    if (e.inputType === 'deleteContentBackward') call('web_key', ['number'], [0]);
    else if (e.data) call('web_type', ['string'], [e.data]);
    typing.value = ' ';
  });
  ['keydown', 'keypress', 'keyup'].forEach(function (type) {
    typing.addEventListener(type, function (e) {
      e.stopPropagation();  // the game's own keyboard would type it a second time
      if (type === 'keydown' && e.key === 'Enter') {
        e.preventDefault();
        call('web_key', ['number'], [1]);
        typing.blur();
      }
    });
  });

  function load(src) {
    var s = document.createElement('script');
    s.src = src;
    s.async = false;  // the data's loader before the program
    document.body.appendChild(s);
  }
  takeProfile(function () {
    load('warrior-data.js');
    load('warrior-web.js');
  });
})();
