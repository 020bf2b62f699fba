// Runs inside the game's module before main: the profile folder is the browser's storage
// (IndexedDB), read in before the game starts and written back after each frame that wrote it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  addRunDependency('profile');
  FS.syncfs(true, function (err) {
    if (err) console.error('the stored profile cannot be read: ' + err);
    removeRunDependency('profile');
  });
});

// One sync at a time; a frame that writes while one runs gets one more sync after it.
(function () {
  var syncing = false, again = false;
  Module.syncProfile = function () {
    if (syncing) { again = true; return; }
    syncing = Module.profileSyncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('the profile cannot be stored: ' + err);
      else Module.profileSyncs = (Module.profileSyncs || 0) + 1;
      if (again) { again = false; Module.syncProfile(); }
      else Module.profileSyncing = false;
    });
  };
})();
