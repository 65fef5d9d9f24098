// The page around the game: the checks before it loads, its store in IndexedDB, the phone's lifecycle, and
// the test hook. The game itself is hunt.js and hunt.wasm (`hunt play`, built by scripts/build web).
//
// Page options (the address's query): ?record=1 records the session in the format of `hunt --record` and
// shows a button that saves the recording; ?seed=N plays with that seed.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const show = (id, text) => {
    const el = document.getElementById(id);
    if (text !== undefined) el.textContent = text;
    el.hidden = false;
  };
  const hide = (id) => { document.getElementById(id).hidden = true; };

  // Without WebGL 2 there is nothing to draw with: say so in words rather than show a blank page.
  const probe = document.createElement("canvas");
  if (!probe.getContext("webgl2")) {
    hide("loading");
    show("message", "Hunt needs WebGL 2, which this browser does not offer or has turned off. " +
      "Try a current Chrome, Firefox or Safari, or turn hardware acceleration on.");
    window.hunt = { ready: Promise.resolve(false), webgl2: false };
    return;
  }

  const dataDir = "/hunt";
  const recordPath = "/recording/session.hunt";
  const record = params.get("record") === "1";
  let storageRefused = false;
  let syncing = false;
  let syncAgain = false;
  let resolveReady;
  const ready = new Promise((resolve) => { resolveReady = resolve; });

  // The store's directory is copied to IndexedDB after each flush (the game says when), on every trip to
  // the background and when the page closes. IndexedDB commits each copy in one transaction, so a page
  // killed in the middle of one keeps the copy before it whole.
  function sync() {
    if (storageRefused || typeof FS === "undefined") return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) refuseStorage("could not write to IndexedDB: " + err);
      if (syncAgain) { syncAgain = false; sync(); }
    });
  }

  // Progress that cannot be kept: the game plays on, and its store reports the failure at its next save
  // with the save-failure alert.
  function refuseStorage(why) {
    if (!storageRefused) console.warn("hunt: progress will not be kept: " + why);
    storageRefused = true;
    Module.huntStorageRefused = true;
  }

  // One tab of the game keeps the progress. A second tab on the same origin plays without saving, so that it
  // neither overwrites the first tab's progress nor mixes its own into it.
  function holdStore() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request("hunt-store", { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held for the page's life
      });
    });
  }

  const args = ["--data-dir", dataDir];
  const seed = params.get("seed");
  if (seed && /^[0-9]{1,10}$/.test(seed)) args.push("--seed", seed);
  // Outside pages (privacy policy, rate us, more games) open in a new tab; a recording holds none.
  if (record) args.push("--record", recordPath); else args.push("--open-urls");
  args.push("play", "--width", String(Math.max(1, innerWidth)), "--height", String(Math.max(1, innerHeight)));

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    huntStoreChanged: sync,
    huntKeepScreenOn: (on) => {
      screenOn = on;
      if (on) keepAwake();
      else if (wakeLock) wakeLock.release().catch(() => {});
    },
    preRun: [function () {
      FS.mkdir(dataDir);
      if (record) FS.mkdir("/recording");
      // Even a tab that may not save starts from the progress saved so far.
      FS.mount(IDBFS, {}, dataDir);
      addRunDependency("hunt-store");
      FS.syncfs(true, (err) => {
        if (err) refuseStorage("IndexedDB is not available: " + (err.message || err));
        removeRunDependency("hunt-store");
      });
    }],
    onRuntimeInitialized: function () {
      hide("loading");
      if (record) show("recording");
      resolveReady(true);
    },
  };

  // The phone's lifecycle: a hidden page (another app, the home button, a locked screen) is the game's trip
  // to the background, and the page shown again its way back.
  document.addEventListener("visibilitychange", () => {
    if (!Module._hunt_page_hidden) return;
    Module._hunt_page_hidden(document.hidden ? 1 : 0);
    if (document.hidden) sync(); else keepAwake();
  });
  window.addEventListener("pagehide", () => {
    if (Module._hunt_page_hidden) Module._hunt_page_hidden(1);
    sync();
  });

  // The screen stays on while the game is in front and asks for it (its Screen.sleepTimeout).
  let wakeLock = null;
  let screenOn = false;
  function keepAwake() {
    if (!screenOn || !navigator.wakeLock || document.hidden || wakeLock) return;
    navigator.wakeLock.request("screen").then((lock) => {
      wakeLock = lock;
      lock.addEventListener("release", () => { wakeLock = null; });
    }).catch(() => {});
  }

  // What a browser allows only from a player's touch: full screen (landscape where the phone can lock it)
  // and the sound, which browsers keep silent until then.
  function firstTouch() {
    const root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: "hide" }).then(() => {
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(() => {});
      }).catch(() => {});
    }
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume();
    keepAwake();
  }
  for (const type of ["touchend", "pointerup", "keydown"]) {
    window.addEventListener(type, firstTouch, { passive: true });
  }

  document.getElementById("save-recording").addEventListener("click", () => {
    let text = "";
    try { text = FS.readFile(recordPath, { encoding: "utf8" }); } catch (e) { return; }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    link.download = "hunt-session.hunt";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });

  // The test hook: runs one script line (every `hunt run` command, and `where NAME`) and returns what it
  // printed, log lines since the last call included.
  window.hunt = {
    webgl2: true,
    ready,
    // A promise of the text; a `wait` or `frames` resolves once the page's frames have played it.
    async command(line) {
      const run = (l) => {
        const ptr = Module.ccall("hunt_command", "number", ["string"], [l]);
        const text = Module.UTF8ToString(ptr);
        Module._free(ptr);
        return text;
      };
      let text = run(line);
      while (Module._hunt_command_waiting()) await new Promise((ok) => setTimeout(ok, 10));
      if (/^\s*(wait|frames)\b/.test(line)) text += run("frames 0");
      return text;
    },
    recording() {
      try { return FS.readFile(recordPath, { encoding: "utf8" }); } catch (e) { return null; }
    },
    storageRefused: () => storageRefused,
    // Whether every copy to IndexedDB asked for so far is done.
    synced: () => !syncing && !syncAgain,
    screenKeptOn: () => screenOn,
  };

  holdStore().then((owner) => {
    if (!owner) refuseStorage("another tab of the game keeps the progress");
    const script = document.createElement("script");
    script.src = "hunt.js";
    document.body.appendChild(script);
  });
})();
