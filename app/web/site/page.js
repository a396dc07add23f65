// The page around the game: loading, storage, what the game asks of its host, and the browser's quirks.
'use strict';

var wobblixState = { events: [], scenes: [], dialogs: [], scene: '', persisting: false, again: false, saves: 0 };

// The page's own words, in the language the game is read in: English for an English browser or ?lang=en,
// Chinese for any other, as the game itself decides.
const wobblixWords = (() => {
  const tag = (new URLSearchParams(location.search).get('lang') || navigator.language || '').toLowerCase();
  if (/^en([^a-z]|$)/.test(tag)) {
    return {
      lang: 'en', loading: 'Loading…', failed: 'Something went wrong', turn: 'Turn your phone sideways',
      fullScreen: 'Full screen', ok: 'OK',
      missingFile: (file) => 'The game file ' + file + ' could not be loaded. Check the network and reload the page.',
      noWasm: 'This browser cannot run WebAssembly, so the game cannot start. Please use a recent browser.',
      noWebgl: 'This browser has WebGL turned off, so the game cannot be drawn. ' +
        'Turn on hardware acceleration or use a recent browser.',
      left: (megabytes) => 'Downloading, ' + megabytes + ' MB left',
      stopped: (what) => 'The game stopped unexpectedly: ' + what,
      notLoaded: (what) => 'The game could not be loaded: ' + (what || 'a file failed to download') +
        '. Check the network and reload the page.',
    };
  }
  return {
    lang: 'zh-CN', loading: '正在载入…', failed: '出错了', turn: '请把手机横过来', fullScreen: '全屏', ok: '好的',
    missingFile: (file) => '无法载入游戏文件 ' + file + '，请检查网络后刷新页面。',
    noWasm: '这个浏览器不支持 WebAssembly，无法运行游戏。请换用新版浏览器。',
    noWebgl: '这个浏览器没有开启 WebGL，无法绘制游戏。请开启硬件加速或换用新版浏览器。',
    left: (megabytes) => '正在下载，还剩 ' + megabytes + ' MB',
    stopped: (what) => '游戏意外停止了：' + what,
    notLoaded: (what) => '游戏没能载入：' + (what || '文件下载失败') + '。请检查网络后刷新页面。',
  };
})();

// The words written into the page itself, for a browser that reads English.
function wobblixWordPage() {
  document.documentElement.lang = wobblixWords.lang;
  document.getElementById('status').textContent = wobblixWords.loading;
  const turn = document.getElementById('turn');
  turn.setAttribute('aria-label', wobblixWords.turn);
  turn.querySelector('div').textContent = wobblixWords.turn;
  document.getElementById('fullscreen').setAttribute('aria-label', wobblixWords.fullScreen);
  document.querySelector('#dialog button').textContent = wobblixWords.ok;
}

function wobblixShow(id, shown) {
  document.getElementById(id).classList.toggle('hidden', !shown);
}

function wobblixPageFailed(what) {
  const error = document.getElementById('error');
  error.textContent = what.startsWith('wobblix') ? wobblixWords.missingFile(what) : what;
  wobblixShow('loading', true);
  wobblixShow('error', true);
  document.getElementById('status').textContent = wobblixWords.failed;
}

function wobblixCanRun() {
  if (typeof WebAssembly !== 'object') {
    return wobblixWords.noWasm;
  }
  const probe = document.createElement('canvas');
  if (!(probe.getContext('webgl2') || probe.getContext('webgl'))) {
    return wobblixWords.noWebgl;
  }
  return '';
}

// The first touch or key is where a browser lets sound start and asks for the motion sensor.
function wobblixFirstGesture() {
  const once = () => {
    document.removeEventListener('pointerdown', once, true);
    document.removeEventListener('keydown', once, true);
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state !== 'running') {
      audio.resume();
    }
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      DeviceMotionEvent.requestPermission().catch(() => {});
    }
  };
  document.addEventListener('pointerdown', once, true);
  document.addEventListener('keydown', once, true);
}

function wobblixNoBrowserGestures() {
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart']) {
    document.addEventListener(type, (event) => {
      if (event.target.closest && event.target.closest('#dialog, #fullscreen')) {
        return;
      }
      event.preventDefault();
    }, { passive: false });
  }
}

function wobblixFullScreenButton() {
  const button = document.getElementById('fullscreen');
  const touchScreen = window.matchMedia('(pointer: coarse)').matches;
  wobblixShow('fullscreen', touchScreen && document.fullscreenEnabled);
  button.addEventListener('click', () => {
    document.documentElement.requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
      .catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => wobblixShow('fullscreen', touchScreen && !document.fullscreenElement));
}

var wobblixPage = {
  openTab(url) {
    if (/^https?:\/\//i.test(url)) {
      window.open(url, '_blank', 'noopener,noreferrer');
    }
  },
  share(path) {
    let bytes;
    try {
      bytes = FS.readFile(path);
    } catch (error) {
      console.warn('wobblix: no picture to share at ' + path);
      return;
    }
    const file = new File([bytes], 'share.png', { type: 'image/png' });
    const data = { files: [file], title: 'Wobblix', text: 'Wobblix' };
    if (navigator.canShare && navigator.canShare(data)) {
      navigator.share(data).then(() => {
        wobblixState.events.push('shared');
        Module._wobblix_share_done();
      }).catch(() => wobblixState.events.push('share-cancelled'));
      return;
    }
    // Nowhere to share to: the picture is the player's to keep, and no share happened.
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = 'share.png';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    wobblixState.events.push('downloaded');
  },
  showMessage(title, text) {
    const dialog = document.getElementById('dialog');
    dialog.querySelector('h2').textContent = title;
    dialog.querySelector('p').textContent = text;
    wobblixShow('dialog', true);
  },
  persist() {
    if (wobblixState.persisting) {
      wobblixState.again = true;
      return;
    }
    wobblixState.persisting = true;
    FS.syncfs(false, (error) => {
      wobblixState.persisting = false;
      if (error) {
        console.error('wobblix: progress could not be saved in this browser: ' + error);
      } else {
        wobblixState.saves++;
      }
      if (wobblixState.again) {
        wobblixState.again = false;
        wobblixPage.persist();
      }
    });
  },
  screenAngle() {
    if (screen.orientation && typeof screen.orientation.angle === 'number') {
      return screen.orientation.angle;
    }
    return typeof window.orientation === 'number' ? window.orientation : 0;
  },
  otherGames() {
    return wobblixState.otherGames || '';
  },
  locale() {
    const asked = new URLSearchParams(location.search).get('lang');
    return asked || navigator.language || '';
  },
  startLevel() {
    const level = Number(new URLSearchParams(location.search).get('level'));
    return Number.isInteger(level) && level >= 1 && level <= 25 ? level : -1;
  },
  sceneShown(name) {
    wobblixState.scenes.push(name);
    wobblixState.scene = name;
    if (wobblixState.scenes.length === 1) {
      wobblixState.firstSceneAt = performance.now();
    }
  },
  dialogShown(kind, text) {
    wobblixState.dialogs.push({ kind, text });
  },
  fail(why) {
    wobblixPageFailed(why);
  },
};

var Module = {
  canvas: document.getElementById('canvas'),
  wobblixPage,
  preRun: [() => {
    // Progress lives in the browser's storage; the game starts once what was saved is back in place.
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    Module.addRunDependency('wobblix-saved');
    FS.syncfs(true, (error) => {
      if (error) {
        console.error('wobblix: saved progress could not be read: ' + error);
      }
      Module.removeRunDependency('wobblix-saved');
    });
    Module.addRunDependency('wobblix-other-games');
    fetch('other-games.txt').then((answer) => (answer.ok ? answer.text() : ''))
      .catch(() => '').then((text) => {
        wobblixState.otherGames = text.trim();
        Module.removeRunDependency('wobblix-other-games');
      });
  }],
  onRuntimeInitialized() {
    wobblixShow('loading', false);
  },
  setStatus(text) {
    // emscripten reports "Downloading data... (done/total)".
    const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (counts) {
      const done = Number(counts[1]);
      const total = Number(counts[2]);
      document.querySelector('#bar > div').style.width = (100 * done / total).toFixed(1) + '%';
      const left = (total - done) / (1024 * 1024);
      document.getElementById('status').textContent = wobblixWords.left(left.toFixed(1));
    }
  },
  print(text) {
    console.log(text);
  },
  printErr(text) {
    console.warn(text);
  },
  onAbort(what) {
    wobblixPageFailed(wobblixWords.stopped(what));
  },
};

// A file that cannot be fetched stops the loader with an error of its own, not with an abort.
window.addEventListener('error', (event) => {
  if (!document.getElementById('loading').classList.contains('hidden') || !wobblixState.scene) {
    wobblixPageFailed(wobblixWords.notLoaded(event.message));
  }
});

(function setUp() {
  wobblixWordPage();
  const problem = wobblixCanRun();
  if (problem) {
    wobblixPageFailed(problem);
    Module.preRun = [() => { throw new Error(problem); }];
    return;
  }
  document.querySelector('#dialog button').addEventListener('click', () => wobblixShow('dialog', false));
  wobblixNoBrowserGestures();
  wobblixFirstGesture();
  wobblixFullScreenButton();
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('wobblix: no offline copy: ' + error));
  }
})();
