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
