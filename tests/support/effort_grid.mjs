// The one-second grid of timer time of a FIT file's sessions, worked out from the records and
// timer events as the format maker's decoder (the npm package @garmin/fitsdk, which
// scripts/setup_fitsdk.sh installs) reads them, by the rules the sport log counts by, written
// apart from its code so that the test scripts beside it can judge it:
//   - the timer's pauses run from a stop event (stop, stop all, stop disable) to the next start;
//     a stop never followed by a start runs to the file's last record;
//   - a session holds the records after the session before it, up to its own end;
//   - the timer time of a step between records is the step less what of it lies in pauses; each
//     record sits on the timer at the sum of the steps before it;
//   - on a grid of one second of timer time, a record's power and heart rate fill its own
//     second (the mean of the records in one second) and hold the seconds after it up to the
//     next record's where the timer runs 30 s or less to it; a record after which the timer
//     stood for all of a step that took time holds nothing; a power above 2,500 W is none, a
//     heart rate of 0 is none;
//   - a pause lies between the seconds nearest to its place on the timer; the stretches between
//     pauses are where windows of the best powers lie.
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const kFitEpoch = 631065600;
const number = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);

// The file's records (time in seconds since 1970, power, bpm, distance in metres, altitude in
// metres; null for none), its timer's pauses as [from, to] and its sessions' ends.
export async function readFitFile(sdkFolder, file) {
    const sdk = await import(
        pathToFileURL(path.join(sdkFolder, "node_modules/@garmin/fitsdk/src/index.js")).href);
    const decoder = new sdk.Decoder(sdk.Stream.fromBuffer(fs.readFileSync(file)));
    const { messages } = decoder.read({ convertTypesToStrings: false,
                                        convertDateTimesToDates: false });
    const records = (messages.recordMesgs ?? [])
        .filter((r) => number(r.timestamp) !== null)
        .map((r) => ({
            time: r.timestamp + kFitEpoch,
            power: number(r.power),
            bpm: number(r.heartRate),
            distance: number(r.distance),
            altitude: number(r.enhancedAltitude) ?? number(r.altitude),
        }));
    const pauses = [];
    let stop = null;
    for (const e of messages.eventMesgs ?? []) {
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
    const sessionEnds = (messages.sessionMesgs ?? []).map((s) =>
        number(s.timestamp) === null ? Infinity : s.timestamp + kFitEpoch);
    return { records, pauses, sessionEnds };
}

// The records of each session: those after the session before it, up to its own end.
export function sessionsOf(file) {
    const sessions = [];
    let after = -Infinity;
    for (const end of file.sessionEnds) {
        sessions.push(file.records.filter((r) => r.time > after && r.time <= end));
        after = end;
    }
    return sessions;
}

// What of (from, to) lies in pauses, and where the first of them begins.
function pausedIn(pauses, from, to) {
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
}

// Every window of d seconds within a stretch between pauses: visit(first second, sum of its
// watts).
export function windows(grid, d, visit) {
    const { n, watts, starts } = grid;
    for (let s = 0; s < starts.length; ++s) {
        const from = starts[s];
        const to = s + 1 < starts.length ? starts[s + 1] : n;
        if (to - from < d) continue;
        let sum = 0;
        for (let k = from; k < from + d; ++k) sum += watts[k];
        visit(from, sum);
        for (let k = from + d; k < to; ++k) {
            sum += watts[k] - watts[k - d];
            visit(k - d + 1, sum);
        }
    }
}

export const powerOf = (r) => (r.power !== null && r.power >= 0 && r.power <= 2500 ? r.power : null);
const bpmOf = (r) => (r.bpm !== null && r.bpm > 0 ? r.bpm : null);

// The grid of the samples (records in time order): n seconds, the watts (0 without a reading)
// and whether each second has power, the heart rates likewise, the stretches' first seconds
// (starts), and the timer's place of each sample (at), and the pauses as [place on the timer,
// seconds stood].
export function gridOf(samples, pauses) {
    const at = [0];
    const stops = [];
    for (let i = 1; i < samples.length; ++i) {
        const dt = Math.max(0, samples[i].time - samples[i - 1].time);
        const { stood, ranBefore } = pausedIn(pauses, samples[i - 1].time, samples[i].time);
        const run = dt - Math.min(stood, dt);
        at.push(at[i - 1] + run);
        if (stood > 0 && dt > 0) stops.push([at[i - 1] + Math.min(ranBefore, run), dt - run]);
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
    const starts = [0];
    const paused = [0];
    for (const [place, stood] of stops) {
        const k = Math.floor(place + 0.5);
        if (k > starts[starts.length - 1] && k < n) {
            starts.push(k);
            paused.push(stood);
        } else if (k === starts[starts.length - 1] && k > 0 && k < n) {
            paused[paused.length - 1] += stood;
        }
    }
    return { n, at, watts, hasPower, bpm, hasBpm, starts, paused };
}
