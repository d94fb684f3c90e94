// Runs before the game: the page's half of the web build.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var script = params.get('script');
  var output = document.getElementById('output');
  var status = document.getElementById('status');

  // A script is named, never a path: the name cannot leave the scenarios folder.
  if (script !== null) {
    if (/^[A-Za-z0-9_-]+(\/[A-Za-z0-9_-]+)*$/.test(script)) {
      Module.arguments = ['script', '/scenarios/' + script + '.script'];
      output.style.display = 'block';
    } else {
      Module.arguments = ['--help'];
      console.error('amberdraw: "' + script + '" is not the name of a script');
    }
  }

  function show(line) {
    if (script !== null) output.textContent += line + '\n';
  }
  Module.print = function (line) { show(line); console.log(line); };
  // The log writes every level to standard error; the console gets each at its own level.
  Module.printErr = function (line) {
    show(line);
    if (/^\[(error|critical)\]/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  };
  Module.canvas = document.getElementById('canvas');
  Module.setStatus = function (text) { if (status && text) status.textContent = text; };
  Module.onRuntimeInitialized = function () { document.getElementById('loading').style.display = 'none'; };
  Module.onAbort = function (what) {
    document.getElementById('loading').style.display = 'flex';
    Module.setStatus('The game stopped: ' + what);
  };

  // The store lives in IndexedDB: loaded before the game starts, written back after each commit.
  var DATA = '/data';
  var syncing = false, again = false;
  function flush() {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('amberdraw: could not save the store to the browser: ' + err);
      if (again) { again = false; flush(); }
    });
  }
  Module.amberFlushStore = flush;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = DATA;
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('amberdraw-store');
    FS.syncfs(true, function (err) {
      if (err) console.error('amberdraw: could not load the store from the browser: ' + err);
      removeRunDependency('amberdraw-store');
    });
  });
  addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', function () { if (document.hidden) flush(); });

  // For tests and tools: where a control is on the page, in CSS pixels, and what it says.
  window.amber = {
    find: function (name) {
      var json = Module.ccall('amber_find', 'string', ['string'], [name]);
      if (!json) return null;
      var o = JSON.parse(json);
      var r = Module.canvas.getBoundingClientRect();
      var scale = Math.min(r.width / o.canvasW, r.height / o.canvasH);
      var left = r.left + (r.width - o.canvasW * scale) / 2, top = r.top + (r.height - o.canvasH * scale) / 2;
      o.pageX = left + o.x * scale;
      o.pageY = top + (o.canvasH - o.y) * scale;
      return o;
    }
  };
})();
