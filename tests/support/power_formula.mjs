// The power figures of each session of a FIT file with power, worked out here on the grid of
// timer time of effort_grid.mjs (the records and timer events as the format maker's decoder
// reads them, by the rules the sport log counts by), written apart from its code so that a test
// can judge it:
//   - a window of the best powers lies between two pauses; a second without power counts 0 W in
//     it;
//   - work: the grid's watts; the weighted power: the fourth root of the mean of the fourth
//     powers of the 30 s averages of the seconds with power, from the 30th on; the load: the
//     seconds with power times the weighted power times the intensity (weighted over the
//     threshold power), over an hour at the threshold, times 100;
//   - the zones of the threshold power at 0, 55, 75, 90, 105, 120 and 150 %, with the seconds
//     without power apart.
// Prints one JSON object: {"sessions": [{start, timer, work, weighted, load, powerSeconds,
// best: {5, 60, 300, 1200, 3600}, zones: [7], unread}]} for the sessions with power; times are
// seconds since 1970.
//
// Usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS
import path from "node:path";

import { gridOf, readFitFile, sessionsOf, windows } from "./effort_grid.mjs";

const [sdkFolder, fileName, thresholdText] = process.argv.slice(2);
const threshold = Number(thresholdText);
if (!sdkFolder || !fileName || !(threshold > 0)) {
    process.stderr.write("usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS\n");
    process.exit(2);
}
const file = await readFitFile(sdkFolder, path.resolve(fileName));

function figures(samples) {
    const grid = gridOf(samples, file.pauses);
    const { n, at, watts, hasPower } = grid;
    const best = (d) => {
        let most = -1;
        windows(grid, d, (first, sum) => {
            most = Math.max(most, sum);
        });
        return most < 0 ? null : most / d;
    };
    const read = [];
    for (let k = 0; k < n; ++k) if (hasPower[k]) read.push(watts[k]);
    let fourth = 0;
    let counted = 0;
    let window = 0;
    for (let k = 0; k < read.length; ++k) {
        window += read[k];
        if (k >= 30) window -= read[k - 30];
        if (k < 29) continue;
        fourth += (window / 30) ** 4;
        ++counted;
    }
    const weighted = counted ? (fourth / counted) ** 0.25 : 0;
    const bounds = [0, 55, 75, 90, 105, 120, 150];
    const zones = new Array(bounds.length).fill(0);
    let unread = 0;
    for (let k = 0; k < n; ++k) {
        if (!hasPower[k]) {
            ++unread;
            continue;
        }
        let z = 0;
        while (z + 1 < bounds.length && watts[k] * 100 >= bounds[z + 1] * threshold) ++z;
        ++zones[z];
    }
    const intensity = weighted / threshold;
    return {
        timer: at[at.length - 1],
        work: watts.reduce((a, b) => a + b, 0) / 1000,
        weighted,
        powerSeconds: read.length,
        load: ((read.length * weighted * intensity) / (threshold * 3600)) * 100,
        best: Object.fromEntries([5, 60, 300, 1200, 3600].map((d) => [d, best(d)])),
        zones,
        unread,
    };
}

const sessions = [];
for (const samples of sessionsOf(file)) {
    if (samples.length < 2) continue;
    const counted = figures(samples);
    if (counted.powerSeconds > 0) sessions.push({ start: samples[0].time, ...counted });
}
process.stdout.write(JSON.stringify({ sessions }) + "\n");
