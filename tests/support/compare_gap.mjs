// How far one ride is ahead of or behind another at the same distance, worked out from the
// records as the format maker's decoder (the npm package @garmin/fitsdk, which
// scripts/setup_fitsdk.sh installs) reads them, apart from the program's code so that a test can
// judge the comparison it shows: each ride's time at the distance is that of its records (from
// its first record with a distance, the distance counted from that record's), between the two
// records whose distances hold it, in proportion. It takes rides whose timer ran from their first
// record to their last without a stop, and says so of any other.
// Prints one JSON object: {"first": seconds, "second": seconds, "gap": second - first}, null for
// a ride that never covered the distance.
//
// Usage: node compare_gap.mjs SDK_FOLDER METRES FIRST_FILE SECOND_FILE
import { readFitFile } from "./effort_grid.mjs";

const [sdkFolder, metresText, ...files] = process.argv.slice(2);
const metres = Number(metresText);
if (!sdkFolder || !(metres >= 0) || files.length !== 2) {
    process.stderr.write("usage: node compare_gap.mjs SDK_FOLDER METRES FIRST_FILE SECOND_FILE\n");
    process.exit(2);
}

async function timeAt(file) {
    const fit = await readFitFile(sdkFolder, file);
    if (fit.errors?.length) throw new Error(`${file}: ${fit.errors.join("; ")}`);
    const records = fit.records.filter((r) => r.distance !== null).sort((a, b) => a.time - b.time);
    if (!records.length) return null;
    const from = records[0];
    const to = records[records.length - 1];
    if (fit.events.some((e) => e.stop && e.time > from.time && e.time < to.time))
        throw new Error(`${file}: its timer stops between its records, which this script does not take`);
    for (let i = 0; i < records.length; ++i) {
        const covered = records[i].distance - from.distance;
        if (covered < metres) continue;
        if (i === 0) return 0;
        const before = records[i - 1].distance - from.distance;
        const step = covered - before;
        const share = step > 0 ? (metres - before) / step : 1;
        return records[i - 1].time - from.time + share * (records[i].time - records[i - 1].time);
    }
    return null;
}

try {
    const [first, second] = [await timeAt(files[0]), await timeAt(files[1])];
    const gap = first !== null && second !== null ? second - first : null;
    process.stdout.write(JSON.stringify({ first, second, gap }) + "\n");
} catch (e) {
    process.stderr.write(`${e.message}\n`);
    process.exit(3);
}
