// The training models of FIT files' sessions, worked out on the grid of timer time of
// effort_grid.mjs, written from their definitions apart from the program's code so that a test
// can judge it:
//   - the best power at each whole minute from 2 to 20 (the best average of that many seconds
//     within a stretch between pauses, a second without power counting 0 W), the best of every
//     session; the model work = CP t + W' fitted to them (work = power x t) by least squares,
//     where 4 or more of those minutes have an effort;
//   - the W' balance against the CP and W' given: it starts full; each second above CP takes
//     P - CP joules from it, each one below gives (CP - P) (W' - balance) / W' back, a second
//     without power leaves it; before a stretch, each second of the pause gives back as a second
//     at 0 W. Its lowest (and the end of the second it fell to it first), the joules spent above
//     CP, its end, and the matches: the falls of 2,000 J or more over seconds in which it never
//     rose;
//   - the intervals: the first window with the best average of 60, 300, 1200 and 3600 s; the
//     efforts: the seconds whose 30 s average (the seconds from 15 before to 14 after, those of
//     its stretch) is at or above the threshold, in runs, each run's ends moved onto seconds
//     whose own power is at or above it (trimmed, then widened within the stretch), runs less
//     than 10 s apart joined, those of 60 s or more kept; the climbs: the legs up of the records'
//     heights with the hysteresis (a leg up counts once the heights rise more than the
//     hysteresis above its lowest point, and runs to its highest, until they fall more than the
//     hysteresis below that), from the last record at its lowest height to the first at its
//     highest, kept where they are 500 m long or more (by the records' distances) and rise 3 %
//     or more; each as the places of its ends on the timer, in seconds.
// Prints one JSON object: {"sessions": [{file, start, power (whether a second has power; the
// figures of power only where one has), climbs, minutes: {120: watts|null, ...}, balance:
// {lowest, lowestAt, spent, end, matches}, bests: {60: first second|null, ...}, efforts:
// [[first, end]], climbs: [[start, end]]}], "model": {cp, wPrime, durations}}; times of the
// starts are seconds since 1970.
//
// Usage: node training_models.mjs SDK_FOLDER CP WPRIME_J THRESHOLD HYSTERESIS FILE...
import path from "node:path";

import { gridOf, readFitFile, sessionsOf, windows } from "./effort_grid.mjs";

const [sdkFolder, cpText, wPrimeText, thresholdText, hysteresisText, ...files] =
    process.argv.slice(2);
const cp = Number(cpText);
const wPrime = Number(wPrimeText);
const threshold = Number(thresholdText);
const hysteresis = Number(hysteresisText);
if (!sdkFolder || !(cp > 0) || !(wPrime > 0) || !(threshold >= 0) || !(hysteresis >= 0) ||
    !files.length) {
    process.stderr.write(
        "usage: node training_models.mjs SDK_FOLDER CP WPRIME_J THRESHOLD HYSTERESIS FILE...\n");
    process.exit(2);
}

function bestWindow(grid, d) {
    let best = null;
    windows(grid, d, (first, sum) => {
        if (best === null || sum > best.sum) best = { first, sum };
    });
    return best;
}

function balanceOf(grid) {
    let b = wPrime;
    let lowest = wPrime;
    let lowestAt = 0;
    let spent = 0;
    let matches = 0;
    let runTop = wPrime;
    let runLow = wPrime;
    let previous = wPrime;
    const closeRun = () => {
        if (runTop - runLow >= 2000) ++matches;
    };
    let stretch = 0;
    for (let k = 0; k < grid.n; ++k) {
        if (stretch + 1 < grid.starts.length && grid.starts[stretch + 1] === k) {
            ++stretch;
            let left = grid.paused[stretch];
            for (; left >= 1; --left) b += cp * (wPrime - b) / wPrime;
            if (left > 0) b = wPrime - (wPrime - b) * (1 - cp / wPrime) ** left;
        }
        if (grid.hasPower[k]) {
            const p = grid.watts[k];
            if (p > cp) {
                b -= p - cp;
                spent += p - cp;
            } else {
                b += (cp - p) * (wPrime - b) / wPrime;
            }
        }
        if (b < lowest) {
            lowest = b;
            lowestAt = k + 1;
        }
        if (b > previous) {
            closeRun();
            runTop = runLow = b;
        } else {
            runLow = Math.min(runLow, b);
        }
        previous = b;
    }
    closeRun();
    return { lowest, lowestAt, spent, end: b, matches };
}

function effortsOf(grid) {
    const found = [];
    if (!(threshold > 0)) return found;
    const { n, watts, starts } = grid;
    for (let s = 0; s < starts.length; ++s) {
        const from = starts[s];
        const to = s + 1 < starts.length ? starts[s + 1] : n;
        const average = (k) => {
            const a = Math.max(from, k - 15);
            const b = Math.min(to, k + 15);
            let sum = 0;
            for (let j = a; j < b; ++j) sum += watts[j];
            return sum / (b - a);
        };
        const runs = [];
        let k = from;
        while (k < to) {
            if (!(average(k) >= threshold)) {
                ++k;
                continue;
            }
            let first = k;
            while (k < to && average(k) >= threshold) ++k;
            let end = k;
            while (first < end && watts[first] < threshold) ++first;
            while (end > first && watts[end - 1] < threshold) --end;
            if (first === end) continue;
            while (first > from && watts[first - 1] >= threshold) --first;
            while (end < to && watts[end] >= threshold) ++end;
            const last = runs[runs.length - 1];
            if (last && first - last[1] < 10) last[1] = Math.max(last[1], end);
            else runs.push([first, end]);
            k = Math.max(k, end);
        }
        for (const run of runs) if (run[1] - run[0] >= 60) found.push(run);
    }
    return found;
}

function climbsOf(samples, at) {
    // The records with a height, in order.
    const points = [];
    let distance = 0;
    samples.forEach((r, i) => {
        if (r.distance !== null) distance = r.distance;
        if (r.altitude !== null) points.push({ i, h: r.altitude, m: distance });
    });
    const legs = [];
    let state = "none";  // "none" before the first leg, "up", "down"
    let low = null;      // before the first leg, or in a leg down: the last point at its lowest
    let high = null;     // before the first leg: the first at its highest; in a leg up: its top
    for (const p of points) {
        if (state === "none") {
            if (low === null || p.h <= low.h) low = p;
            if (high === null || p.h > high.h) high = p;
            if (p.h - low.h > hysteresis) {
                state = "up";
                high = p;
            } else if (high.h - p.h > hysteresis) {
                state = "down";
                low = p;
            }
        } else if (state === "up") {
            if (p.h > high.h) high = p;
            else if (high.h - p.h > hysteresis) {
                legs.push([low, high]);
                state = "down";
                low = p;
            }
        } else {
            if (p.h <= low.h) low = p;
            else if (p.h - low.h > hysteresis) {
                state = "up";
                high = p;
            }
        }
    }
    if (state === "up") legs.push([low, high]);
    return legs
        .filter(([a, b]) => b.m - a.m >= 500 && b.h - a.h >= 0.03 * (b.m - a.m))
        .map(([a, b]) => [at[a.i], at[b.i]]);
}

const sessions = [];
const season = {};
for (const name of files) {
    const file = await readFitFile(sdkFolder, path.resolve(name));
    for (const { start, records, samples, pauses } of sessionsOf(file)) {
        if (records.length < 2) continue;
        const grid = gridOf(samples, pauses);
        const climbs = climbsOf(samples, grid.at);
        if (!grid.hasPower.some((x) => x)) {
            sessions.push({ file: path.basename(name), start, power: false, climbs });
            continue;
        }
        const minutes = {};
        for (let t = 120; t <= 1200; t += 60) {
            const best = bestWindow(grid, t);
            minutes[t] = best === null ? null : best.sum / t;
            if (best !== null) season[t] = Math.max(season[t] ?? 0, best.sum / t);
        }
        const bests = {};
        for (const d of [60, 300, 1200, 3600]) {
            const best = bestWindow(grid, d);
            bests[d] = best === null ? null : best.first;
        }
        sessions.push({
            file: path.basename(name),
            start,
            power: true,
            minutes,
            balance: balanceOf(grid),
            bests,
            efforts: effortsOf(grid),
            climbs,
        });
    }
}

// Least squares of work on time, in its centred form.
const points = Object.entries(season).map(([t, p]) => [Number(t), p * Number(t)]);
let model = { cp: 0, wPrime: 0, durations: points.length };
if (points.length >= 4) {
    const mt = points.reduce((a, [t]) => a + t, 0) / points.length;
    const mw = points.reduce((a, [, w]) => a + w, 0) / points.length;
    let stw = 0;
    let stt = 0;
    for (const [t, w] of points) {
        stw += (t - mt) * (w - mw);
        stt += (t - mt) ** 2;
    }
    const slope = stw / stt;
    model = { cp: slope, wPrime: mw - slope * mt, durations: points.length };
}
process.stdout.write(JSON.stringify({ sessions, model }) + "\n");
