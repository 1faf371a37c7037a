// Decodes a FIT file with the format maker's own decoder (the npm package @garmin/fitsdk, which
// scripts/setup_fitsdk.sh installs) and prints what the tests judge our reading by, as one JSON
// object in ASCII (tests/support/format_decoders.h reads it):
//   isFit, integrity       the decoder's header check and its whole-file check (sizes and CRCs)
//   errors                 the damage that stopped the decoder; the messages before it are given
//   limits                 what stopped the decoder that is no damage but a form it does not
//                          read (compressed timestamp headers); the messages before it are given
//   fileId                 the first file_id: type, manufacturer, product, serialNumber, timeCreated
//   records                one array a record, in file order: [time, lat, lon, altitude,
//                          heartRate, cadence, power, distance, speed, temperature]
//   laps, sessions         start, end, sport, subSport, distance, timerTime, elapsedTime, and
//                          their averages: avgHeartRate, avgCadence, avgPower, normalizedPower;
//                          their other sums: calories, maxHeartRate, maxCadence, maxPower,
//                          avgSpeed, maxSpeed, ascent; a lap's stroke and work (J)
//   lengths                start, end, elapsedTime, timerTime, type, strokes, stroke
//   coursePoints           time, lat, lon, name, type
//   timerEvents            the timer's events in file order: [time, eventType] (0 start, 1 stop,
//                          4 stop all, 8 stop disable, 9 stop disable all)
//   activities             how many activity messages the file holds
//   strapMessages          how many hr messages (a chest strap's readings stored apart) it holds
// Times are seconds since 1970 UTC, positions degrees, heights metres, speeds m/s, distances m,
// cadence with its fractional part; a value the message does not hold (or marks invalid) is
// null. Enumerations are the protocol's numbers.
// What the file itself says of its values, as the protocol has it:
//   - a time of the device's own clock (below 0x10000000) takes the offset of the file's
//     timestamp_correlation message to calendar time;
//   - a chest strap's heart rates stored apart (hr messages) fill the records as the decoder
//     merges them, over a record's own where it has one (the decoder's merge sets them so);
//   - a heart rate of 255 is none;
//   - where no record has a time (a pool swim writes one a length, as the length ends), each
//     record takes the end of the length of its index (its start and elapsed time).
//
// Usage: node fit_decode.mjs SDK_FOLDER FILE   (SDK_FOLDER holds node_modules/@garmin/fitsdk)
//        node fit_decode.mjs SDK_FOLDER --serve
// The second form reads one path a line from its input and answers each with a line: the file's
// JSON object as the first form prints it, or "!" and the error that would have ended the first
// form. A test program keeps one such decoder for all its files: node and the decoder start once.
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { pathToFileURL } from "node:url";

const [sdkFolder, file] = process.argv.slice(2);
if (!sdkFolder || !file) {
    process.stderr.write("usage: node fit_decode.mjs SDK_FOLDER FILE|--serve\n");
    process.exit(2);
}
const sdkSource = path.join(sdkFolder, "node_modules/@garmin/fitsdk/src");
const sdk = await import(pathToFileURL(path.join(sdkSource, "index.js")).href);
const { Decoder, Stream } = sdk;
const { default: HrMesgUtils } = await import(
    pathToFileURL(path.join(sdkSource, "utils-hr-mesg.js")).href);

// Seconds from 1970 to the protocol's epoch, 1989-12-31T00:00:00Z; below this a time is of the
// device's own clock.
const kFitEpoch = 631065600;
const kFirstCalendarTime = 0x10000000;
const degrees = (semicircles) =>
    typeof semicircles === "number" ? semicircles * (180 / 2 ** 31) : null;
const value = (v) => (typeof v === "number" && Number.isFinite(v) ? v : null);
const first = (...values) => values.map(value).find((v) => v !== null) ?? null;

// The JSON object of the file, in ASCII, on one line.
function decode(file) {
    const bytes = fs.readFileSync(file);
    const decoder = new Decoder(Stream.fromBuffer(bytes));
    const isFit = decoder.isFIT();
    const integrity = decoder.checkIntegrity();
    const { messages, errors } = decoder.read({
        convertTypesToStrings: false,
        convertDateTimesToDates: false,
        mergeHeartRates: false,
    });

    const correlation = (messages.timestampCorrelationMesgs ?? []).find(
        (m) => typeof m.timestamp === "number" && typeof m.systemTimestamp === "number");
    const time = (t) => {
        if (typeof t !== "number") return null;
        const calendar = correlation && t >= 0 && t < kFirstCalendarTime
            ? t + correlation.timestamp - correlation.systemTimestamp : t;
        return calendar + kFitEpoch;
    };
    const heartRate = (hr) => (value(hr) === 255 ? null : value(hr));

    // The strap's heart rates as the decoder merges them, over each record's own.
    const recordMesgs = messages.recordMesgs ?? [];
    const merged = recordMesgs.map((r) => ({ timestamp: r.timestamp }));
    try {
        HrMesgUtils.mergeHeartRates(messages.hrMesgs, merged);
    } catch (error) {
        errors.push(error);
    }
    const ownHeartRate = (r, i) => heartRate(merged[i].heartRate) ?? heartRate(r.heartRate);

    // The ends of the lengths, for records without a time where none has one.
    const untimed =
        recordMesgs.length > 0 && recordMesgs.every((r) => typeof r.timestamp !== "number");
    const lengthEnds = (messages.lengthMesgs ?? []).map((m) =>
        typeof m.startTime === "number"
            ? time(m.startTime) + (value(m.totalElapsedTime) ?? 0)
            : null);
    const recordTime = (r, i) => (untimed ? lengthEnds[i] ?? null : time(r.timestamp));

    const fileIdMesg = (messages.fileIdMesgs ?? [])[0];
    const fileId = fileIdMesg
        ? {
              type: value(fileIdMesg.type),
              manufacturer: value(fileIdMesg.manufacturer),
              product: value(fileIdMesg.product),
              serialNumber: value(fileIdMesg.serialNumber),
              timeCreated: time(fileIdMesg.timeCreated),
          }
        : null;

    const records = recordMesgs.map((r, i) => {
        const cadence = value(r.cadence);
        return [
            recordTime(r, i),
            degrees(r.positionLat),
            degrees(r.positionLong),
            first(r.enhancedAltitude, r.altitude),
            ownHeartRate(r, i),
            cadence === null ? null : cadence + (value(r.fractionalCadence) ?? 0),
            value(r.power),
            value(r.distance),
            first(r.enhancedSpeed, r.speed),
            value(r.temperature),
        ];
    });

    const span = (m) => ({
        start: time(m.startTime),
        end: time(m.timestamp),
        elapsedTime: value(m.totalElapsedTime),
        timerTime: value(m.totalTimerTime),
    });
    // The device's other sums of a lap or session.
    const sums = (m) => ({
        calories: value(m.totalCalories),
        maxHeartRate: heartRate(m.maxHeartRate),
        maxCadence: value(m.maxCadence),
        maxPower: value(m.maxPower),
        avgSpeed: first(m.enhancedAvgSpeed, m.avgSpeed),
        maxSpeed: first(m.enhancedMaxSpeed, m.maxSpeed),
        ascent: value(m.totalAscent),
    });
    // What a lap and a session both give.
    const stretch = (m) => ({
        ...span(m),
        ...sums(m),
        sport: value(m.sport),
        subSport: value(m.subSport),
        distance: value(m.totalDistance),
        avgHeartRate: value(m.avgHeartRate),
        avgCadence: value(m.avgCadence),
        avgPower: value(m.avgPower),
        normalizedPower: value(m.normalizedPower),
    });
    const laps = (messages.lapMesgs ?? []).map((m) => ({
        ...stretch(m),
        work: value(m.totalWork),
        stroke: value(m.swimStroke),
    }));
    const sessions = (messages.sessionMesgs ?? []).map(stretch);
    const lengths = (messages.lengthMesgs ?? []).map((m) => ({
        ...span(m),
        type: value(m.lengthType),
        strokes: value(m.totalStrokes),
        stroke: value(m.swimStroke),
    }));
    const coursePoints = (messages.coursePointMesgs ?? []).map((m) => ({
        time: time(m.timestamp),
        lat: degrees(m.positionLat),
        lon: degrees(m.positionLong),
        name: typeof m.name === "string" ? m.name : null,
        type: value(m.type),
    }));

    // The decoder throws at a compressed timestamp header, a form of the protocol it does not read.
    // (Its errors are read only here, after the merge above.)
    const said = errors.map((e) => String(e?.message ?? e));
    const isLimit = (text) => /compressed timestamp/i.test(text);
    const text = JSON.stringify({
        isFit,
        integrity,
        errors: said.filter((e) => !isLimit(e)),
        limits: said.filter(isLimit),
        fileId,
        records,
        laps,
        sessions,
        lengths,
        coursePoints,
        timerEvents: (messages.eventMesgs ?? [])
            .filter((m) => m.event === 0 && typeof m.timestamp === "number")
            .map((m) => [time(m.timestamp), value(m.eventType)]),
        activities: (messages.activityMesgs ?? []).length,
        strapMessages: (messages.hrMesgs ?? []).length,
    });
    // ASCII only, so that the reader needs no knowledge of UTF-8.
    return text.replace(
        /[\u007f-\uffff]/g, (c) => "\\u" + c.charCodeAt(0).toString(16).padStart(4, "0"));
}

if (file !== "--serve") {
    process.stdout.write(decode(file) + "\n");
} else {
    const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
    for await (const line of lines) {
        let answer;
        try {
            answer = decode(line);
        } catch (error) {
            answer = "!" + String(error?.message ?? error).replace(/[^\x20-\x7e]/g, " ");
        }
        process.stdout.write(answer + "\n");
    }
}
