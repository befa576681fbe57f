// Runs inside the game's module before it starts (linked with --pre-js).
//
// The data folder (/holdfire) is emscripten's IndexedDB file system: it is loaded from the
// browser's storage before main() runs, and written back by Module.hfFlush, which the game calls
// after every change to its files. Flushes never overlap: one asked for while another runs is
// done right after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var folder = '/holdfire';
  ENV['HOLDFIRE_DATA_DIR'] = folder;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('holdfire-data');
  FS.syncfs(true, function(error) {
    if (error) Module['printErr']('holdfire: cannot load the saved data from the browser: ' + error);
    Module['hfRestoreStash']();
    removeRunDependency('holdfire-data');
  });
  // A script given by the page's address is written where --script reads it.
  if (Module['hfScriptText'] !== undefined) {
    FS.mkdir('/page');
    FS.writeFile('/page/script.txt', Module['hfScriptText']);
  }
});

(function() {
  var running = false;
  var again = false;
  var waiting = [];
  Module['hfFlushes'] = 0;
  Module['hfFlush'] = function(done) {
    if (done) waiting.push(done);
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) Module['printErr']('holdfire: cannot write the saved data to the browser: ' + error);
      Module['hfFlushes']++;
      if (again) {
        again = false;
        Module['hfFlush']();
        return;
      }
      var calls = waiting;
      waiting = [];
      calls.forEach(function(f) { f(); });
    });
  };
  Module['hfFirstFrame'] = Module['hfFirstFrame'] || function() {};
})();

// IndexedDB writes finish after the page's last event: a tab being closed is gone before the
// flush that follows its save lands. So when the page is hidden for good, the data folder's small
// files also go to localStorage, which is written at once; the next start puts back any that is
// newer than the folder's own copy (through a temporary file and a rename, like every write),
// then forgets them.
(function() {
  var folder = '/holdfire';
  var prefix = 'holdfire:' + folder + '/';
  var largest = 256 * 1024;  // the event log can reach 1 MiB; it is not worth the space
  function storage() {
    try { return window.localStorage; } catch (e) { return null; }
  }
  Module['hfStash'] = function() {
    var store = storage();
    if (!store) return;
    FS.readdir(folder).forEach(function(name) {
      // Dot files are the lock and unfinished temporaries.
      if (name.charAt(0) === '.') return;
      var path = folder + '/' + name;
      var stat = FS.stat(path);
      if (!FS.isFile(stat.mode) || stat.size > largest) return;
      try {
        store.setItem(prefix + name, JSON.stringify({
          time: stat.mtime.getTime(), text: FS.readFile(path, {encoding: 'utf8'})}));
      } catch (e) {
        Module['printErr']('holdfire: cannot keep ' + path + ' for the next visit: ' + e);
      }
    });
  };
  // A page hidden and then shown again (the browser's back and forward cache) goes on saving to
  // the folder itself: what was kept for it is stale.
  window.addEventListener('pageshow', function(event) {
    var store = storage();
    if (!event.persisted || !store) return;
    Object.keys(store).forEach(function(key) {
      if (key.indexOf(prefix) === 0) store.removeItem(key);
    });
  });
  Module['hfRestoreStash'] = function() {
    var store = storage();
    if (!store) return;
    var keys = [];
    for (var i = 0; i < store.length; i++) {
      var key = store.key(i);
      if (key.indexOf(prefix) === 0) keys.push(key);
    }
    keys.forEach(function(key) {
      var name = key.substring(prefix.length);
      var path = folder + '/' + name;
      try {
        var kept = JSON.parse(store.getItem(key));
        var current = FS.analyzePath(path).exists ? FS.stat(path).mtime.getTime() : -1;
        if (name.indexOf('/') < 0 && name.charAt(0) !== '.' && name !== '' &&
            kept.time > current) {
          var temp = folder + '/.' + name + '.restore';
          FS.writeFile(temp, kept.text);
          FS.rename(temp, path);
        }
      } catch (e) {
        Module['printErr']('holdfire: cannot put back ' + path + ': ' + e);
      }
      store.removeItem(key);
    });
  };
})();
