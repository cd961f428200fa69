// The page's side of the game. Loads the program and its data package behind
// a progress bar; keeps the saves (/data) in IndexedDB, synced after every
// write; turns the browser's back button into the game's back key; asks for
// motion sensors and full screen behind the first tap where the browser wants
// that; and registers the service worker that keeps the game for offline play.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const bar = document.getElementById('progress-bar');
  const savesFolder = '/data';

  // Options for the game from the address: index.html?--trace&--mute. Only those
  // that neither play by themselves nor touch the saves are taken; anyone can
  // send a link, and a link must not play a round, delete a favorite or write files.
  const addressOptions = new Set(['--trace', '--log', '--mute']);
  const askedOptions = location.search.slice(1).split('&').filter(Boolean).map((word) => {
    try {
      return decodeURIComponent(word);
    } catch (error) {
      return word;
    }
  });
  const extraArguments = askedOptions.filter((option) => addressOptions.has(option));
  const refused = askedOptions.filter((option) => !addressOptions.has(option));
  if (refused.length > 0)
    console.warn('options: the address may give only ' + [...addressOptions].join(' ') +
      '; ignored: ' + refused.join(' '));
  const cssSide = (side) => Math.max(64, Math.round(side));

  // --- Saves: an IndexedDB file system at /data --------------------------------------------
  let syncing = false;
  let syncAgain = false;
  let syncQueued = false;

  // Copies the changed saves into IndexedDB. Called right after a write, it
  // waits for the end of the frame, so a temporary file and its rename into
  // place are stored together; a write during a sync gets a sync of its own.
  function syncSaves() {
    if (syncQueued)
      return;
    syncQueued = true;
    setTimeout(runSync, 0);
  }

  function runSync() {
    syncQueued = false;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error)
        console.warn('saves: cannot store them in the browser:', error.message || error);
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  const inSaves = (path) => typeof path === 'string' && path.startsWith(savesFolder + '/');

  // Every write of a save ends in closing a file opened for writing, a rename
  // (the atomic replace) or a removal: each of them starts a sync.
  function watchWrites(FS) {
    const wrap = (name, touchesSaves) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (touchesSaves(...args))
          syncSaves();
        return result;
      };
    };
    const O_ACCMODE = 3;
    wrap('close', (stream) => stream && inSaves(stream.path) && (stream.flags & O_ACCMODE) !== 0);
    wrap('rename', (from, to) => inSaves(from) || inSaves(to));
    wrap('unlink', (path) => inSaves(path));
  }

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(savesFolder);
    FS.mount(FS.filesystems.IDBFS, {}, savesFolder);
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error)
        console.warn('saves: cannot read them from the browser:', error);
      watchWrites(FS);
      Module.removeRunDependency('saves');
    });
  }

  // --- Loading: the progress bar ---------------------------------------------------------
  function showProgress(text) {
    const match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (match)
      bar.style.width = (100 * Number(match[1]) / Math.max(1, Number(match[2]))) + '%';
  }

  // --- The back button: one history entry stands for the game ------------------------------
  function trapBackButton() {
    history.replaceState({ screen: 'page' }, '');
    history.pushState({ screen: 'game' }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ screen: 'game' }, '');
      Module._web_back_pressed();
    });
  }

  // --- Motion sensors: readings go to the game; some browsers (iOS) ask for
  // permission, and only inside a tap ------------------------------------------------------
  function listenToMotion() {
    window.addEventListener('devicemotion', (event) => {
      const g = event.accelerationIncludingGravity;
      if (g && g.x !== null && g.y !== null && g.z !== null)
        Module._web_motion(g.x, g.y, g.z);
    });
  }

  // A hidden page is the game in the background: it stops and its music pauses.
  function followVisibility() {
    document.addEventListener('visibilitychange', () => Module._web_visibility_changed(document.hidden ? 1 : 0));
  }

  function askForMotionOnFirstTap() {
    if (typeof DeviceMotionEvent === 'undefined' || typeof DeviceMotionEvent.requestPermission !== 'function')
      return;
    const ask = () => {
      document.removeEventListener('touchend', ask, true);
      document.removeEventListener('click', ask, true);
      DeviceMotionEvent.requestPermission().catch(() => {});
    };
    document.addEventListener('touchend', ask, true);
    document.addEventListener('click', ask, true);
  }

  // --- Full screen: asked for at the first tap, where the browser allows it (an
  // installed app opens in full screen already). Asked once only: a grown-up who
  // leaves it (Escape, the browser's own gesture) stays out of it until a reload.
  function askForFullscreenOnFirstTap() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!request || !(document.fullscreenEnabled || document.webkitFullscreenEnabled))
      return;
    const ask = () => {
      document.removeEventListener('touchend', ask, true);
      document.removeEventListener('click', ask, true);
      if (document.fullscreenElement || document.webkitFullscreenElement)
        return;
      const asked = request.call(root, { navigationUI: 'hide' });
      if (asked && asked.catch)
        asked.catch(() => {});
    };
    document.addEventListener('touchend', ask, true);
    document.addEventListener('click', ask, true);
  }

  // Long presses open no menu over the canvas.
  document.addEventListener('contextmenu', (event) => event.preventDefault());

  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: ['--window', cssSide(innerWidth) + 'x' + cssSide(innerHeight)].concat(extraArguments),
    preRun: [mountSaves],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: showProgress,
    onRuntimeInitialized() {
      bar.style.width = '100%';
    },
    postRun: [() => {
      loading.classList.add('done');
      trapBackButton();
      listenToMotion();
      followVisibility();
      askForMotionOnFirstTap();
      askForFullscreenOnFirstTap();
      Module.canvas.focus();
    }],
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) =>
        console.warn('offline: no service worker:', error));
    });
  }
})();
