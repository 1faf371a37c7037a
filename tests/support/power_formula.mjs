// The power figures of each session of a FIT file with power, worked out here from the records
// and timer events as the format maker's decoder (the npm package @garmin/fitsdk, which
// scripts/setup_fitsdk.sh installs) reads them, by the rules the sport log counts by, written
// apart from its code so that a test can judge it:
//   - the timer's pauses run from a stop event (stop, stop all, stop disable) to the next start;
//     a stop never followed by a start runs to the file's last record;
//   - a session holds the records after the session before it, up to its own end, and none
//     more than an hour before its start (a record the device's clock put far off);
//   - the timer time of a step between records is the step less what of it lies in pauses; each
//     record sits on the timer at the sum of the steps before it;
//   - on a grid of one second of timer time, a record's power and heart rate fill its own
//     second (the mean of the records in one second) and hold the seconds after it up to the
//     next record's where the timer runs 30 s or less to it; a record after which the timer
//     stood for all of a step that took time holds nothing; a power above 2,500 W is none, a
//     heart rate of 0 is none;
//   - a window of the best powers lies between two pauses (a pause lies between the seconds
//     nearest to its place on the timer); a second without power counts 0 W in it;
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
// records step forward more than a week in all, as no activity does: damage) gives
// {"problem": TEXT} and the status 3, so that its work stays bounded by a week's grid of
// seconds. Of the decoder's reading it keeps only each record's time, power and heart rate.
//
// Usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [sdkFolder, file, thresholdText] = process.argv.slice(2);
const threshold = Number(thresholdText);
if (!sdkFolder || !file || !(threshold > 0)) {
    process.stderr.write("usage: node power_formula.mjs SDK_FOLDER FILE THRESHOLD_WATTS\n");
    process.exit(2);
}
const sdk = await import(
    pathToFileURL(path.join(sdkFolder, "node_modules/@garmin/fitsdk/src/index.js")).href);
const kFitEpoch = 631065600;
const kWeek = 7 * 86400;
const number = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);
const fail = (problem) => {
    process.stdout.write(JSON.stringify({ problem }) + "\n");
    process.exit(3);
};
// Of the decoder's messages only what the figures need is kept: the reading of a long ride
// holds tens of thousands of records.
let { messages, errors } = new sdk.Decoder(sdk.Stream.fromBuffer(fs.readFileSync(file))).read({
    convertTypesToStrings: false,
    convertDateTimesToDates: false,
    expandSubFields: false,
});
const records = [];
for (const r of messages.recordMesgs ?? []) {
    if (number(r.timestamp) === null) continue;
    records.push({ time: r.timestamp + kFitEpoch, power: number(r.power), bpm: number(r.heartRate) });
}
const eventMesgs = messages.eventMesgs ?? [];
const sessionMesgs = messages.sessionMesgs ?? [];
messages = null;
if (errors.length > 0 && records.length === 0 && sessionMesgs.length === 0)
    fail(`the decoder reads nothing of it: ${errors[0]?.message ?? errors[0]}`);

// The pauses of the timer.
const pauses = [];
let stop = null;
for (const e of eventMesgs) {
    if (e.event !== 0 || number(e.timestamp) === null) continue;
    const t = e.timestamp + kFitEpoch;
    if ([1, 4, 8, 9].includes(e.eventType)) {
        if (stop === null) stop = t;
    } else if (e.eventType === 0 && stop !== null) {
        if (t > stop) pauses.push([stop, t]);
        stop = null;
    }
}
if (stop !== null && records.length && records[records.length - 1].time > stop)
    pauses.push([stop, records[records.length - 1].time]);

// What of (from, to) lies in pauses, and where the first of them begins.
const pausedIn = (from, to) => {
    let stood = 0;
    let first = null;
    for (const [a, b] of pauses) {
        const x = Math.max(a, from);
        const y = Math.min(b, to);
        if (y <= x) continue;
        stood += y - x;
        first = first === null ? x - from : Math.min(first, x - from);
    }
    return { stood, ranBefore: first ?? 0 };
};

const powerOf = (r) => (r.power !== null && r.power >= 0 && r.power <= 2500 ? r.power : null);
const bpmOf = (r) => (r.bpm !== null && r.bpm > 0 ? r.bpm : null);

function figures(samples) {
    // The timer's place of each record, and the places of the pauses.
    const at = [0];
    const breaks = [];
    const ran = [0];
    for (let i = 1; i < samples.length; ++i) {
        const dt = Math.max(0, samples[i].time - samples[i - 1].time);
        const { stood, ranBefore } = pausedIn(samples[i - 1].time, samples[i].time);
        const run = dt - Math.min(stood, dt);
        ran.push(run);
        at.push(at[i - 1] + run);
        if (stood > 0 && dt > 0) breaks.push(at[i - 1] + Math.min(ranBefore, run));
    }
    const n = Math.ceil(at[at.length - 1]);
    const watts = new Array(n).fill(0);
    const hasPower = new Array(n).fill(false);
    const bpm = new Array(n).fill(0);
    const hasBpm = new Array(n).fill(false);
    let i = 0;
    while (i < samples.length) {
        const second = Math.floor(at[i]);
        if (second >= n) break;
        let last = i;
        const p = [];
        const h = [];
        for (;; ++last) {
            const holdsNothing =
                last + 1 < samples.length &&
                at[last + 1] === at[last] &&
                samples[last + 1].time > samples[last].time;
            if (!holdsNothing) {
                if (powerOf(samples[last]) !== null) p.push(powerOf(samples[last]));
                if (bpmOf(samples[last]) !== null) h.push(bpmOf(samples[last]));
            }
            if (last + 1 === samples.length || Math.floor(at[last + 1]) !== second) break;
        }
        const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
        watts[second] = p.length ? Math.round(mean(p)) : 0;
        hasPower[second] = p.length > 0;
        bpm[second] = h.length ? mean(h) : 0;
        hasBpm[second] = h.length > 0;
        const next = last + 1;
        if (next < samples.length && at[next] - at[last] <= 30) {
            const until = Math.min(Math.floor(at[next]), n);
            for (let k = second + 1; k < until; ++k) {
                watts[k] = watts[second];
                hasPower[k] = hasPower[second];
                bpm[k] = bpm[second];
                hasBpm[k] = hasBpm[second];
            }
        }
        i = next;
    }
    // The stretches between pauses.
    const starts = [0];
    for (const b of breaks) {
        const k = Math.floor(b + 0.5);
        if (k > starts[starts.length - 1] && k < n) starts.push(k);
    }
    const best = (d) => {
        let most = -1;
        for (let s = 0; s < starts.length; ++s) {
            const from = starts[s];
            const to = s + 1 < starts.length ? starts[s + 1] : n;
            if (to - from < d) continue;
            let sum = 0;
            for (let k = from; k < from + d; ++k) sum += watts[k];
            most = Math.max(most, sum);
            for (let k = from + d; k < to; ++k) {
                sum += watts[k] - watts[k - d];
                most = Math.max(most, sum);
            }
        }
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
let after = -Infinity;
for (const s of sessionMesgs) {
    const end = number(s.timestamp) === null ? Infinity : s.timestamp + kFitEpoch;
    const from = number(s.startTime) === null ? -Infinity : s.startTime + kFitEpoch - 3600;
    const samples = records.filter((r) => r.time > after && r.time <= end && r.time >= from);
    after = end;
    if (samples.length < 2) continue;
    // The grid's seconds are at most the records' steps forward.
    let span = 0;
    for (let i = 1; i < samples.length; ++i) span += Math.max(0, samples[i].time - samples[i - 1].time);
    if (!(span <= kWeek))
        fail(`the session at ${samples[0].time} holds records over ${Math.round(span / 86400)} days`);
    const counted = figures(samples);
    // The session's own timer time, where it gives one, is the timer every page counts: its
    // seconds without power are what of it no second with power fills.
    const total = number(s.totalTimerTime);
    if (total !== null) {
        counted.timer = total;
        counted.unread = total - counted.zones.reduce((a, b) => a + b, 0);
    }
    if (counted.powerSeconds > 0) sessions.push({ start: samples[0].time, ...counted });
}
process.stdout.write(JSON.stringify({ sessions }) + "\n");
