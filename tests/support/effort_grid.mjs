// The one-second grid of timer time of a FIT file's sessions, worked out from the records,
// timer events, sessions and laps as the format maker's decoder (the npm package @garmin/fitsdk,
// which scripts/setup_fitsdk.sh installs) reads them, by the rules the sport log counts by,
// written apart from its code so that the test scripts beside it can judge it:
//   - the timer of a session runs from its start for its elapsed time (without one: to its
//     message's time, and no shorter than its timer time); the time outside its sessions is no
//     timer time;
//   - where a session gives its timer time, that is what the device counted: its elapsed time
//     less its timer time is paused, laid where the file tells of pauses, as far as that need
//     goes. Where each of its laps gives a timer time (above 0, unless the lap took no time, and
//     within its elapsed time and a second) and they add up to the session's within a second,
//     each lap lays its own need inside it first, and the session the rest outside its laps.
//     The clues, in this order: the timer's stops up to the start again (stop, stop all, stop
//     disable; each laid from its stop on); a stop no start followed (from the stop to the end);
//     a start no stop came before (from the record before it, or from the beginning, laid back
//     from the start); and, where a second or more is still needed, the steps between records,
//     before the first and after the last, the longest first, each laid back from the record
//     that ends it (after the last, on from it);
//   - a session without a timer time is paused by its stops up to the start again (a stop no
//     start followed: up to the next record) and by its starts no stop came before;
//   - laps lie from their starts for their elapsed times, one starting less than a second from
//     where the one before ended starting there; a session's laps whose elapsed times add up to
//     its own (within half a second) follow each other from its start;
//   - a session holds the records after the session before it, up to its own end or its
//     message's time, whichever is later (the last session: all the rest, those past its end no
//     timer time), and none more than an hour before its start (a record the device's clock put
//     far off);
//   - the timer time of a step between records is the step less what of it lies in pauses; each
//     record sits on the timer at the sum of the steps before it; the timer's start before the
//     first record and its end after the last are places without a reading;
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
const kHour = 3600;
const number = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);
const timeOf = (v) => (number(v) === null || v === 0 ? null : v + kFitEpoch);

// The file as the decoder reads it, of which only what the grid needs is kept (the reading of a
// long ride holds tens of thousands of records): its records in file order (time in seconds
// since 1970, power, bpm, distance in metres, altitude in metres; null for none), the timer's
// events in file order ({time, stop, before: the latest record's time before it}), its sessions
// and laps ({start, end: the message's time, elapsed, timer}, null for none), and the decoder's
// errors.
export async function readFitFile(sdkFolder, file) {
    const sdk = await import(
        pathToFileURL(path.join(sdkFolder, "node_modules/@garmin/fitsdk/src/index.js")).href);
    const decoder = new sdk.Decoder(sdk.Stream.fromBuffer(fs.readFileSync(file)));
    let { messages, errors } = decoder.read({ convertTypesToStrings: false,
                                              convertDateTimesToDates: false,
                                              expandSubFields: false });
    const records = [];
    for (const r of messages.recordMesgs ?? []) {
        const time = timeOf(r.timestamp);
        if (time === null) continue;
        records.push({
            time,
            power: number(r.power),
            bpm: number(r.heartRate),
            distance: number(r.distance),
            altitude: number(r.enhancedAltitude) ?? number(r.altitude),
        });
    }
    const stretch = (m) => ({
        start: timeOf(m.startTime),
        end: timeOf(m.timestamp),
        elapsed: number(m.totalElapsedTime),
        timer: number(m.totalTimerTime),
    });
    const events = [];
    for (const e of messages.eventMesgs ?? []) {
        const time = timeOf(e.timestamp);
        if (e.event !== 0 || time === null) continue;
        const stop = [1, 4, 8, 9].includes(e.eventType);
        if (stop || e.eventType === 0) events.push({ time, stop });
    }
    const sessions = (messages.sessionMesgs ?? []).map(stretch);
    const laps = (messages.lapMesgs ?? []).map(stretch);
    messages = null;
    return { records, events, sessions, laps, errors };
}

// --- Where the timer stood ---------------------------------------------------------------

// Spans [from, to] in order, those that overlap or touch joined, none of no length.
function joined(spans) {
    const sorted = spans.filter(([a, b]) => b > a).sort((x, y) => x[0] - y[0]);
    const out = [];
    for (const [a, b] of sorted) {
        if (out.length && a <= out[out.length - 1][1])
            out[out.length - 1][1] = Math.max(out[out.length - 1][1], b);
        else out.push([a, b]);
    }
    return out;
}

// What of [from, to] lies in the spans.
function overlap(spans, from, to) {
    let sum = 0;
    for (const [a, b] of spans) sum += Math.max(0, Math.min(b, to) - Math.max(a, from));
    return sum;
}

// The parts of [from, to] that no span of the list takes, in order.
function freeParts(spans, from, to) {
    const parts = [];
    let at = from;
    for (const [a, b] of joined(spans)) {
        if (b <= at) continue;
        if (a >= to) break;
        if (a > at) parts.push([at, a]);
        at = Math.max(at, b);
    }
    if (to > at) parts.push([at, to]);
    return parts;
}

// The parts of the spans within the blocks, as pieces laid from one end.
function within(spans, blocks, fromStart) {
    const pieces = [];
    for (const [x, y] of blocks) {
        for (const [a, b] of spans) {
            const from = Math.max(a, x);
            const to = Math.min(b, y);
            if (to > from) pieces.push({ from, to, fromStart });
        }
    }
    return pieces;
}

// Lays need seconds into the free time of the pieces, in their order; what is left of need.
function lay(laid, pieces, need) {
    for (const piece of pieces) {
        if (need <= 1e-6) break;
        const free = freeParts(laid, piece.from, piece.to);
        if (!piece.fromStart) free.reverse();
        for (const [a, b] of free) {
            const take = Math.min(b - a, need);
            laid.push(piece.fromStart ? [a, a + take] : [b - take, b]);
            need -= take;
            if (need <= 1e-6) break;
        }
    }
    return need;
}

// What the file tells of where its timer stood.
function cluesOf(file) {
    const events = [];
    const loneStarts = [];
    const openStops = [];
    const times = file.records.map((r) => r.time);
    // The latest record before a time, and the first after it (in time).
    const sorted = [...times].sort((a, b) => a - b);
    const before = (t) => {
        let lo = 0, hi = sorted.length;
        while (lo < hi) {
            const mid = (lo + hi) >> 1;
            if (sorted[mid] < t) lo = mid + 1;
            else hi = mid;
        }
        return lo > 0 ? sorted[lo - 1] : null;
    };
    const after = (t) => {
        let lo = 0, hi = sorted.length;
        while (lo < hi) {
            const mid = (lo + hi) >> 1;
            if (sorted[mid] <= t) lo = mid + 1;
            else hi = mid;
        }
        return lo < sorted.length ? sorted[lo] : Infinity;
    };
    let state = "unknown";
    let stoppedAt = 0;
    for (const e of file.events) {
        if (e.stop) {
            if (state !== "stopped") stoppedAt = e.time;
            state = "stopped";
            continue;
        }
        if (state === "stopped" && e.time > stoppedAt) events.push([stoppedAt, e.time]);
        if (state === "unknown") loneStarts.push([-Infinity, e.time]);
        if (state === "running") loneStarts.push([before(e.time) ?? -Infinity, e.time]);
        state = "running";
    }
    if (state === "stopped") openStops.push({ span: [stoppedAt, Infinity], soon: after(stoppedAt) });
    // The recording's gaps: steps forward of more than a second, in file order.
    const gaps = [];
    let tail = Infinity;
    if (times.length) {
        let latest = times[0];
        for (const t of times) {
            if (t > latest + 1) gaps.push([latest, t]);
            latest = Math.max(latest, t);
        }
        gaps.push([-Infinity, times[0]]);
        gaps.push([latest, Infinity]);
        tail = latest;
    }
    return { events: joined(events), loneStarts: joined(loneStarts), openStops,
             gaps: joined(gaps), tail };
}

// Lays need seconds of pause in the blocks (apart, in order) from the clues, kind by kind.
function draw(laid, clues, blocks, need) {
    need = lay(laid, within(clues.events, blocks, true), need);
    need = lay(laid, within(clues.openStops.map((s) => s.span), blocks, true), need);
    need = lay(laid, within(clues.loneStarts, blocks, false), need);
    if (need < 1) return;
    const gaps = within(clues.gaps, blocks, false);
    for (const g of gaps) g.fromStart = g.from >= clues.tail;
    // The longest first; a sort that keeps the order of equals.
    gaps.sort((a, b) => (b.to - b.from) - (a.to - a.from));
    lay(laid, gaps, need);
}

// The sessions and laps placed: each {start, end, timer (null for none)}.
function placed(file) {
    // The file's last time (a long ride holds more records than a call takes arguments).
    let last = -Infinity;
    for (const r of file.records) last = Math.max(last, r.time);
    for (const e of file.events) last = Math.max(last, e.time);
    for (const s of [...file.sessions, ...file.laps]) last = Math.max(last, s.end ?? -Infinity);
    const place = (list, before, follow) => {
        const out = [];
        for (let i = 0; i < list.length; ++i) {
            const m = list[i];
            const elapsed = m.elapsed !== null && m.elapsed > 0 && m.elapsed < 366 * 86400
                ? m.elapsed : null;
            let start = m.start;
            const prior = before(out);
            if (start === null && prior !== null) start = prior;
            if (start !== null && prior !== null && Math.abs(start - prior) < 1) start = prior;
            if (start === null && m.end !== null && elapsed !== null) start = m.end - elapsed;
            if (start === null) {
                out.push(null);
                continue;
            }
            let end;
            if (elapsed !== null || m.elapsed === 0) end = start + (elapsed ?? 0);
            else end = Math.max(m.end ?? start, start + (m.timer ?? 0));
            // None ends past the next one's start, unless that lap begins where it ends.
            const next = i + 1 < list.length ? list[i + 1].start : null;
            if (next !== null && next > start && end > next && !(follow && Math.abs(next - end) < 1))
                end = next;
            if (last > start) end = Math.min(end, last);
            out.push({ start, end, timer: m.timer, elapsed: m.elapsed, message: m.end });
        }
        return out;
    };
    const sessions = place(file.sessions, () => null, false);
    const laps = place(file.laps, (out) => {
        const prior = out.length ? out[out.length - 1] : null;
        return prior ? prior.end : null;
    }, true);
    // A session's laps whose elapsed times add up to its own follow each other from its start.
    const middle = (l) => l.start + Math.max(0, l.end - l.start) / 2;
    for (const s of sessions) {
        if (!s || !(s.end > s.start)) continue;
        const own = laps.filter((l) => l && middle(l) >= s.start && middle(l) < s.end);
        if (!own.length || !own.every((l) => l.elapsed !== null && l.elapsed >= 0)) continue;
        const sum = own.reduce((a, l) => a + l.elapsed, 0);
        const length = s.elapsed !== null && s.elapsed > 0 ? s.elapsed : s.end - s.start;
        if (Math.abs(sum - length) > 0.5) continue;
        let at = s.start;
        for (const l of own) {
            l.start = at;
            at = l.end = Math.min(s.end, at + l.elapsed);
        }
    }
    return { sessions: sessions.filter((s) => s), laps: laps.filter((l) => l) };
}

// The pauses of the file's timer, [from, to] in order and apart, within its sessions.
export function timerPauses(file) {
    const clues = cluesOf(file);
    const { sessions, laps } = placed(file);
    const laid = [];
    for (const s of sessions) {
        if (!(s.end > s.start)) continue;
        if (s.timer === null || s.timer < 0) {
            const told = [...clues.events, ...clues.loneStarts,
                          ...clues.openStops.map((o) => [o.span[0], Math.min(o.span[1], o.soon)])];
            for (const [a, b] of told) {
                const from = Math.max(a, s.start);
                const to = Math.min(b, s.end);
                if (Number.isFinite(from) && Number.isFinite(to) && to > from) laid.push([from, to]);
            }
            continue;
        }
        const own = laps.filter((l) => {
            const m = l.start + Math.max(0, l.end - l.start) / 2;
            return m >= s.start && m <= s.end && !(m === s.end && l.end > l.start);
        });
        const counts = (l) => {
            const elapsed = Math.max(0, l.end - l.start);
            return l.timer !== null && l.timer >= 0 && l.timer <= elapsed + 1 &&
                   (l.timer > 0 || elapsed < 1);
        };
        const byLaps = own.length > 0 && own.every(counts) &&
                       Math.abs(own.reduce((a, l) => a + l.timer, 0) - s.timer) <= 1;
        let rest = [[s.start, s.end]];
        if (byLaps) {
            const blocks = [];
            for (const l of own) {
                const block = [Math.max(l.start, s.start), Math.min(l.end, s.end)];
                if (!(block[1] > block[0])) continue;
                blocks.push(block);
                draw(laid, clues, [block], Math.max(0, l.end - l.start - l.timer));
            }
            rest = freeParts(blocks, s.start, s.end);
        }
        const need = Math.max(0, s.end - s.start - s.timer) - overlap(joined(laid), s.start, s.end);
        if (need > 1e-6) draw(laid, clues, rest, need);
    }
    return joined(laid);
}

// --- The sessions' grids -------------------------------------------------------------------

// Each session's timer: {start: its first record's time, from and to (its timer's span), records
// (those it holds, in time order), samples (those records with the timer's start and end as
// places without a reading), pauses (the timer's, the time outside the session among them),
// timer (its own timer time, null for none)}.
export function sessionsOf(file) {
    const pauses = timerPauses(file);
    const { sessions } = placed(file);
    const records = [...file.records].sort((a, b) => a.time - b.time);
    const out = [];
    let after = -Infinity;
    sessions.forEach((s, index) => {
        const from = s.start;
        const to = s.end;
        // Up to its message's time, which may lie past the end its elapsed time counts to; the
        // last one all the records after it, those past its end no timer time.
        const until = index + 1 < sessions.length ? Math.max(to, s.message ?? to) : Infinity;
        const held = records.filter((r) => r.time > after && r.time <= until &&
                                           r.time >= from - kHour);
        after = until;
        if (!held.length) {
            out.push({ start: null, from, to, records: held, samples: held, pauses, timer: s.timer });
            return;
        }
        const none = { power: null, bpm: null, distance: null, altitude: null };
        const samples = [...held];
        if (from < held[0].time) samples.unshift({ ...none, time: from });
        if (to > held[held.length - 1].time) samples.push({ ...none, time: to });
        const outside = [[-Infinity, from], [to, Infinity]];
        out.push({ start: held[0].time, from, to, records: held, samples,
                   pauses: joined([...pauses, ...outside]), timer: s.timer });
    });
    return out;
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

// The grid of the samples (in time order): n seconds, the watts (0 without a reading) and
// whether each second has power, the heart rates likewise, the stretches' first seconds (starts)
// and the seconds the timer stood before each (paused), and the timer's place of each sample
// (at).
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
