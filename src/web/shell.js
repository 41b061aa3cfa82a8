// Runs in the page before the game: the data folder lives on the page's lasting storage (IndexedDB),
// read in before main starts and written back after each save and when the page is hidden or left.
Module.arguments = Module.arguments || [];
(function () {
  const query = new URLSearchParams(window.location.search);
  for (const key of ['scene', 'language', 'probe']) {
    const value = query.get(key);
    if (value) Module.arguments.push('--' + key, value);
  }
})();

Module.cwFlushes = 0;  // finished write-backs, for the page's tests
let cwFlushing = false, cwFlushAgain = false, cwFlushQueued = false;

function cwFlush() {
  cwFlushQueued = false;
  if (cwFlushing) {
    cwFlushAgain = true;  // a save during a write-back gets one of its own
    return;
  }
  cwFlushing = true;
  FS.syncfs(false, function (err) {
    cwFlushing = false;
    if (err) console.error('creakwood: the saves could not be stored: ' + err);
    else Module.cwFlushes++;
    if (cwFlushAgain) {
      cwFlushAgain = false;
      cwFlush();
    }
  });
}

// Called by the game after each file it commits; the write-back runs once the frame is over.
Module.cwFlushSoon = function () {
  if (cwFlushQueued) return;
  cwFlushQueued = true;
  setTimeout(cwFlush, 0);
};
Module.cwIdle = function () { return !cwFlushing && !cwFlushQueued && !cwFlushAgain; };
// Every file under the data folder, by its path inside it.
Module.cwDataFiles = function () {
  const found = [];
  (function walk(dir, prefix) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const full = dir + '/' + name;
      if (FS.isDir(FS.stat(full).mode)) walk(full, prefix + name + '/');
      else found.push(prefix + name);
    }
  })('/data', '');
  return found;
};
Module.cwReadData = function (name) { return FS.readFile('/data/' + name, {encoding: 'utf8'}); };

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('creakwood-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('creakwood: the saved data could not be read: ' + err);
    removeRunDependency('creakwood-data');
  });
});

window.addEventListener('pagehide', cwFlush);
document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden') cwFlush();
});
