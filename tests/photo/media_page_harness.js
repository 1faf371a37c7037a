// Runs the script of a media player page in node against a stand-in player and document.
// node media_page_harness.js PAGE RUNS: PAGE is the page file as written (UTF-16LE with its
// mark), RUNS a JSON list of runs, each a fresh load of the page and a list of what then
// happens to the player, in order:
//   {"set": {...}}      player properties (videoWidth, videoHeight, duration, readyState, ...);
//                       JSON has no NaN or Infinity, so those come as the texts "NaN", "Infinity"
//   {"event": "name"}   the player's event of that name
//   {"key": "F11"}      a key press in the page
// Prints for each run, a line each: "src " and the address the player was given, "path " and
// the path that address stands for, "fullScreen " and how often the page asked for full
// screen, "shown " and "player" or "cannotPlay" (which of the two the page shows), "sent " and
// each text the page sent with jsCmd.Call, in order; then "--".
'use strict';
const fs = require('fs');
const url = require('url');
const vm = require('vm');

const bytes = fs.readFileSync(process.argv[2]);
if (bytes[0] !== 0xFF || bytes[1] !== 0xFE) throw new Error('no UTF-16LE mark');
const page = bytes.slice(2).toString('utf16le');
const scripts = [...page.matchAll(/<script>\n([\s\S]*?)<\/script>/g)].map((m) => m[1]);

function Listeners() {
    const map = {};
    return {
        add(name, f) { (map[name] = map[name] || []).push(f); },
        fire(name, e) { for (const f of map[name] || []) f(e || {}); },
    };
}

function Run(steps) {
    const sent = [];
    let fullScreenRequests = 0;
    const playerEvents = Listeners();
    const documentEvents = Listeners();
    const player = {
        videoWidth: 0, videoHeight: 0, duration: NaN, readyState: 0, error: null, ended: false,
        style: {}, src: '',
        addEventListener: playerEvents.add,
        requestFullscreen() { ++fullScreenRequests; return Promise.resolve(); },
    };
    const cannotPlay = { hidden: true };
    const elements = { Player: player, CannotPlay: cannotPlay };
    const context = vm.createContext({
        document: {
            getElementById: (id) => elements[id] || null,
            addEventListener: documentEvents.add,
        },
        jsCmd: { Call: (text) => sent.push(text) },
    });
    for (const s of scripts) vm.runInContext(s, context);
    for (const step of steps) {
        for (const k in step.set || {}) {
            const v = step.set[k];
            player[k] = typeof v === 'string' ? Number(v) : v;
        }
        if (step.event) playerEvents.fire(step.event);
        if (step.key) documentEvents.fire('keydown', { key: step.key });
    }
    return [
        'src ' + player.src,
        'path ' + (player.src ? url.fileURLToPath(player.src) : ''),
        'fullScreen ' + fullScreenRequests,
        'shown ' + (player.style.display === 'none' ? '' : 'player') +
            (cannotPlay.hidden ? '' : 'cannotPlay'),
    ].concat(sent.map((t) => 'sent ' + t), ['--']);
}

const out = [];
for (const steps of JSON.parse(process.argv[3])) out.push(...Run(steps));
process.stdout.write(out.join('\n') + '\n');
