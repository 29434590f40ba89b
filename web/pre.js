// Runs inside the program's script before main: the saved-data folder lives on IndexedDB and is
// read back before the game starts; the game finds its packed assets at fixed places.
var JJ_DATA = '/persist/juicejar';
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.JUICEJAR_ASSETS = '/assets';
  ENV.JUICEJAR_GEN_ASSETS = '/assets-gen';
  ENV.JUICEJAR_DATA_DIR = JJ_DATA;
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('jj-saved-data');
  FS.syncfs(true, function (error) {
    // Without IndexedDB (a private window may refuse it) the game still runs; nothing persists.
    if (error) console.warn('juicejar: saved data cannot be read from IndexedDB: ' + error);
    removeRunDependency('jj-saved-data');
  });
  // One tab writes the saved data at a time, as one program does on the desktop: a second tab
  // loads it and plays, but writes nothing back over the first one's.
  Module.jjWriter = true;
  if (navigator.locks && navigator.locks.request) {
    addRunDependency('jj-writer');
    navigator.locks.request('juicejar-saved-data', {ifAvailable: true}, function (lock) {
      Module.jjWriter = !!lock;
      if (!lock) console.warn('juicejar: the game is open in another tab; this one saves nothing');
      removeRunDependency('jj-writer');
      // Held until the tab goes.
      return lock ? new Promise(function () {}) : undefined;
    });
  }
});

// Writes the saved-data folder to IndexedDB. Called after every committed save; saves that come
// while a write is under way are folded into one more write after it.
(function () {
  var writing = false, again = false;
  Module.jjPersist = function () {
    if (!Module.jjWriter) return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.error('juicejar: saved data cannot be written to IndexedDB: ' + error);
      Module.jjPersistCount = (Module.jjPersistCount || 0) + 1;
      if (again) {
        again = false;
        Module.jjPersist();
      }
    });
  };
  Module.jjPersistPending = function () { return writing || again; };
})();

// Browsers start audio only after a user gesture: the first touch (its end, which is what counts
// as a gesture on a phone), click or key resumes SDL's audio context. Listeners stay until it runs.
(function () {
  var events = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
  function unlock() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (ctx.state === 'running') {
      events.forEach(function (e) { document.removeEventListener(e, unlock, true); });
      return;
    }
    ctx.resume().then(function () { Module.jjAudioUnlocked = true; }, function () {});
  }
  events.forEach(function (e) { document.addEventListener(e, unlock, true); });
})();

// A tab going to the background may be closed without another word: what is unsaved is saved
// (and so written to IndexedDB) now.
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && Module['_jj_save_now']) Module['_jj_save_now']();
});
