// The game's page: checks what the browser can do, takes the command line from the query string, keeps
// the data folder in IndexedDB, lets one tab at a time play it, and starts the WebAssembly program.
"use strict";

(function () {
  const DEFAULT_DATA_DIR = "/data";
  const messageBox = document.getElementById("message");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");

  // A clear line for the player; `note` leaves the game playable beneath it.
  function say(text, note) {
    messageBox.textContent = text;
    messageBox.className = note ? "note" : "";
    messageBox.style.display = "block";
    if (!note) loading.style.display = "none";
    console.log("page: " + text.replace(/\n/g, " "));
  }

  // ?autoplay=5&mode=Classic&headless -> --autoplay 5 --mode Classic --headless (keys may repeat).
  function commandLine(search) {
    const args = [];
    for (const [key, value] of new URLSearchParams(search)) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    }
    return args;
  }
  function optionValue(args, name) {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : null;
  }

  if (location.protocol === "file:") {
    say("滑行弹珠要从网页服务器打开，不能直接打开文件。\nGlide Marble must be opened from a web server, not as a file: " +
        "serve this folder (for example `python3 -m http.server` in it) and open http://localhost:8000/.");
    return;
  }
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    say("这个浏览器不能运行 WebAssembly。\nThis browser cannot run WebAssembly, which the game needs: " +
        "use a current Chrome, Firefox, Safari or Edge (and allow WebAssembly if it is switched off).");
    return;
  }
  // Asked of a scratch canvas: a canvas keeps the first kind of context it gave, and the game's needs WebGL.
  const probe = document.createElement("canvas");
  const drawing = probe.getContext && (probe.getContext("webgl") ? "webgl" : probe.getContext("2d") ? "2d" : null);
  if (!drawing) {
    say("这个浏览器不能在画布上绘图。\nThis browser cannot draw on a canvas (neither WebGL nor 2D), which the game needs.");
    return;
  }

  // The browser's own gestures stay off the game: no scrolling, pinching, pull-to-refresh or menus.
  const stop = (e) => e.preventDefault();
  for (const type of ["touchmove", "gesturestart", "gesturechange", "dblclick"])
    document.addEventListener(type, stop, { passive: false });
  document.addEventListener("contextmenu", stop);

  // The offline copy (https or localhost only: browsers give service workers to secure pages alone). The
  // game's files are loaded once the worker controls the page, so they are kept as they arrive, not
  // downloaded a second time; a worker that does not come in time only costs the offline copy.
  function offlineCopyReady() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return Promise.resolve();
    return new Promise((resolve) => {
      if (navigator.serviceWorker.controller) { resolve(); return; }
      navigator.serviceWorker.addEventListener("controllerchange", resolve);
      navigator.serviceWorker.register("sw.js").catch((e) => {
        console.log("page: no offline copy (" + e + ")");
        resolve();
      });
      setTimeout(resolve, 3000);
    });
  }

  const args = commandLine(location.search);
  const dataDir = optionValue(args, "--data-dir") || DEFAULT_DATA_DIR;
  if (!args.includes("--data-dir")) args.push("--data-dir", dataDir);
  if (!args.includes("--assets")) args.push("--assets", "/assets");
  if (!args.includes("--font")) args.push("--font", "/fonts/GlideMarbleCJK.otf");
  // An H5 portal's ad SDK adapter defines window.GlideMarbleHost before this page script runs.
  if (window.GlideMarbleHost && !args.includes("--ad-host")) args.push("--ad-host", "js");

  // The ad host's reports, as the Java host's sendMessage: they reach the game between its frames.
  window.GlideMarble = {
    sendMessage: (objectName, handlerName, message) => {
      if (!Module.calledRun) { console.warn("GlideMarble.sendMessage before the game runs: dropped"); return; }
      Module.ccall("glide_marble_host_message", null, ["string", "string", "string"],
                   [String(objectName), String(handlerName), String(message)]);
    },
  };

  // One tab per data folder: a second one would overwrite the first one's progress with its own.
  function withDataFolderLock(start) {
    if (!navigator.locks || !navigator.locks.request) {
      say("这个浏览器不能防止两个标签页同时写入进度。\nThis browser cannot keep two tabs of the game from " +
          "overwriting each other's progress: play in one tab only.", true);
      start();
      return;
    }
    navigator.locks.request("glide-marble-data:" + dataDir, { ifAvailable: true }, (lock) => {
      if (lock === null) {
        say("滑行弹珠已经在另一个标签页中运行。\nGlide Marble is already open in another tab or window of " +
            "this browser. Close it (or switch to it) to play here; this tab changes nothing.");
        return undefined;
      }
      start();
      // Held as long as the page lives.
      return new Promise(() => {});
    });
  }

  let storageOk = true;
  let syncing = false;
  let syncAgain = false;
  function storageProblem(err, when) {
    const full = err && (err.name === "QuotaExceededError" || /quota/i.test(String(err)));
    say(full ? "浏览器的存储空间已满，进度没有保存。\nThe browser's storage is full: progress since the last save " +
               "could not be kept. Free some space (site data) to keep playing with saves."
             : "浏览器不允许保存数据（例如隐私窗口），进度不会保留。\nThis browser does not let the page store data " +
               "(a private window, or site data blocked): you can play, but progress is not kept " + when + ".", true);
    storageOk = false;
  }
  // Writes the data folder back to IndexedDB; one write-back at a time, the next one queued. It runs
  // between frames, so never inside a settings save: each file is written whole, as the last save left it.
  function sync() {
    const FS = Module.FS;
    if (!storageOk || !FS) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) { storageProblem(err, "after this visit"); return; }
      if (syncAgain) { syncAgain = false; sync(); }
    });
  }
  // A closed or hidden tab loses nothing: phones end hidden pages without another event.
  window.addEventListener("pagehide", sync);
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") sync(); });

  function failed(what) {
    say("游戏文件下载失败，请检查网络后重新加载。\nThe game could not be downloaded (" + what + "). " +
        "Check the connection and reload the page.");
  }

  // The loader's own failures (a missing .data or .wasm) are thrown, not reported.
  window.addEventListener("error", (e) => {
    if (window.glideMarbleFirstFrame === undefined) failed(e.message || "a file of the game");
  });
  window.addEventListener("unhandledrejection", (e) => {
    if (window.glideMarbleFirstFrame === undefined) failed(String(e.reason));
  });

  const Module = {
    canvas: canvas,
    arguments: [],
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    // The page starts main itself, once the data folder is read back.
    noInitialRun: true,
    glideMarbleSync: sync,
    onFirstFrame: () => {
      loading.style.display = "none";
      window.glideMarbleFirstFrame = performance.now();
    },
    onGameEnd: (code) => {
      console.log("glide-marble exited with code " + code);
      window.glideMarbleExitCode = code;
      if (!args.includes("--autoplay") && !args.includes("--keyplay"))
        say("游戏已结束，重新加载页面可以再玩。\nThe game has ended; reload the page to play again.", true);
    },
    onAbort: (what) => failed(String(what)),
    setStatus: (text) => { if (text) loading.textContent = text; },
    onRuntimeInitialized: () => {
      const FS = Module.FS;
      try { FS.mkdir(dataDir); } catch (e) { /* there already */ }
      let mounted = false;
      try {
        if (typeof indexedDB === "undefined" || indexedDB === null) throw new Error("no IndexedDB");
        FS.mount(FS.filesystems.IDBFS, {}, dataDir);
        mounted = true;
      } catch (e) {
        storageProblem(e, "at all");
      }
      const run = () => {
        loading.textContent = "";
        Module.callMain(args);
      };
      if (!mounted) { run(); return; }
      FS.syncfs(true, (err) => {
        if (err) storageProblem(err, "at all");
        run();
      });
    },
  };
  window.Module = Module;

  withDataFolderLock(() => offlineCopyReady().then(() => {
    const script = document.createElement("script");
    script.src = "glide-marble.js";
    script.onerror = () => failed("glide-marble.js");
    document.body.appendChild(script);
  }));
})();
