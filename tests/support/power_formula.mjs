// The power figures of each session of a FIT file with power, worked out here on the grid of
// timer time of effort_grid.mjs (the records, timer events, sessions and laps as the format
// maker's decoder, the npm package @garmin/fitsdk which scripts/setup_fitsdk.sh installs, reads
// them), by the rules the sport log counts by, written apart from its code so that a test can
// judge it:
//   - a window of the best powers lies between two pauses; a second without power counts 0 W
//     in it;
//   - work: the grid's watts; the weighted power: the fourth root of the mean of the fourth
//     powers of the 30 s averages of the seconds with power, from the 30th on; the load: the
//     seconds with power times the weighted power times the intensity (weighted over the
//     threshold power), over an hour at the threshold, times 100;
//   - the zones of the threshold power at 0, 55, 75, 90, 105, 120 and 150 %, with the seconds
//     without power apart;
//   - the timer time is the session's own total timer time where it gives one (the device's,
//     which its totals make the pauses agree with), else the records' steps less their pauses;
//     the seconds without power are what of it the zones leave.
// Prints one JSON object: {"sessions": [{start, timer, work, weighted, load, powerSeconds,
// best: {5, 60, 300, 1200, 3600}, zones: [7], unread}]} for the sessions with power; times are
// seconds since 1970. A file it cannot judge (one the decoder reads nothing of; a session whose
// timer spans more than a week, as no activity does: damage) gives {"problem": TEXT} and the
// status 3, so that its work stays bounded by a week's grid of seconds. Of the decoder's reading
// it keeps only what the grid needs.
//
// Usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS
//        node power_formula.mjs SDK_FOLDER --serve
// The second form reads one request a line, the file and the threshold separated by a tab, and
// answers each with a line: the status the first form would end with, a space and the object it
// prints; or "!" and the error that would have ended it. A test program keeps one such script
// for all its files: node and the decoder start once.
import readline from "node:readline";

import { gridOf, readFitFile, sessionsOf, windows } from "./effort_grid.mjs";

const [sdkFolder, file, thresholdText] = process.argv.slice(2);
const serve = file === "--serve";
if (!sdkFolder || !file || (!serve && !(Number(thresholdText) > 0))) {
    process.stderr.write(
        "usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS|--serve\n");
    process.exit(2);
}
const kWeek = 7 * 86400;
// A file the script cannot judge, and why.
class Problem extends Error {}
const fail = (problem) => {
    throw new Problem(problem);
};

function figures(samples, pauses, threshold) {
    const { n, at, watts, hasPower, starts } = gridOf(samples, pauses);
    const best = (d) => {
        let most = -1;
        windows({ n, watts, starts }, d, (first, sum) => {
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

// The status and the object of the file's figures at the threshold.
async function judge(file, threshold) {
    try {
        const read = await readFitFile(sdkFolder, file);
        if (read.errors.length > 0 && read.records.length === 0 && read.sessions.length === 0)
            fail(`the decoder reads nothing of it: ${read.errors[0]?.message ?? read.errors[0]}`);
        const sessions = [];
        for (const { start, from, to, records, samples, pauses, timer } of sessionsOf(read)) {
            if (records.length < 2) continue;
            // The grid's seconds are at most the span of the session's timer, and at most the
            // steps forward of its records.
            let span = 0;
            for (let i = 1; i < samples.length; ++i)
                span += Math.max(0, samples[i].time - samples[i - 1].time);
            span = Math.min(span, to - from);
            if (!(span <= kWeek))
                fail(`the session at ${start} holds records over ${Math.round(span / 86400)} days`);
            const counted = figures(samples, pauses, threshold);
            // The session's own timer time, where it gives one, is the timer every page counts:
            // its seconds without power are what of it no second with power fills.
            if (timer !== null) {
                counted.timer = timer;
                counted.unread = timer - counted.zones.reduce((a, b) => a + b, 0);
            }
            if (counted.powerSeconds > 0) sessions.push({ start, ...counted });
        }
        return { status: 0, line: JSON.stringify({ sessions }) };
    } catch (error) {
        if (!(error instanceof Problem)) throw error;
        return { status: 3, line: JSON.stringify({ problem: error.message }) };
    }
}

if (!serve) {
    const { status, line } = await judge(file, Number(thresholdText));
    process.stdout.write(line + "\n");
    process.exit(status);
} else {
    const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
    for await (const request of lines) {
        let answer;
        try {
            const [path, thresholdText, ...rest] = request.split("\t");
            const threshold = Number(thresholdText);
            if (!path || !(threshold > 0) || rest.length > 0)
                throw new Error("not a request: " + request);
            const { status, line } = await judge(path, threshold);
            answer = `${status} ${line}`;
        } catch (error) {
            answer = "!" + String(error?.message ?? error).replace(/[^\x20-\x7e]/g, " ");
        }
        process.stdout.write(answer + "\n");
    }
}
