// Writes a FIT file with the format maker's own encoder (the npm package @garmin/fitsdk, which
// scripts/setup_fitsdk.sh installs), so that the tests read files of the form the maker's tools
// write, not only those of our own writer or of a test's bytes.
//
// The messages come as a JSON array, in file order, each an object with "mesg", the message's
// name in the SDK's profile (fileId, record, event, lap, session, length, hr, ...), and its fields
// by their camelCase names, as the SDK's decoder gives them; a field the SDK keeps as a date
// (timestamp, startTime, timeCreated, the times of an hr message's eventTimestamp are seconds) is
// given in seconds since 1970 UTC, positions in degrees, everything else as the profile counts
// it (metres, seconds, m/s, bpm).
//
// Usage: node fit_encode.mjs SDK_FOLDER MESSAGES.json OUT.fit
//        node fit_encode.mjs SDK_FOLDER --serve
// The second form reads one request a line from its input, the messages' file and the FIT file
// to write separated by a tab, and answers each with a line: "ok" once the file is written, or
// "!" and the error that would have ended the first form. A test program keeps one such encoder
// for all its files: node and the encoder start once.
import fs from "node:fs";
import path from "node:path";
import readline from "node:readline";
import { pathToFileURL } from "node:url";

const [sdkFolder, input, output] = process.argv.slice(2);
if (!sdkFolder || !input || (!output && input !== "--serve")) {
    process.stderr.write("usage: node fit_encode.mjs SDK_FOLDER MESSAGES.json OUT.fit|--serve\n");
    process.exit(2);
}
const sdk = await import(
    pathToFileURL(path.join(sdkFolder, "node_modules/@garmin/fitsdk/src/index.js")).href);
const { Encoder, Profile } = sdk;

const kDates = new Set(["timestamp", "startTime", "timeCreated", "localTimestamp"]);
const kSemicircles = new Set(["positionLat", "positionLong", "startPositionLat",
    "startPositionLong", "endPositionLat", "endPositionLong"]);
const mesgNum = (name) => {
    const key = name.replace(/([a-z0-9])([A-Z])/g, "$1_$2").toUpperCase();
    const num = Profile.MesgNum[key];
    if (num === undefined) throw new Error(`no message ${name} in the profile`);
    return num;
};

function encode(input, output) {
    const encoder = new Encoder();
    for (const message of JSON.parse(fs.readFileSync(input, "utf8"))) {
        const fields = {};
        for (const [name, value] of Object.entries(message)) {
            if (name === "mesg") continue;
            if (kDates.has(name) && typeof value === "number")
                fields[name] = new Date(value * 1000);
            else if (kSemicircles.has(name) && typeof value === "number")
                fields[name] = Math.round(value * (2 ** 31 / 180));
            else fields[name] = value;
        }
        encoder.onMesg(mesgNum(message.mesg), fields);
    }
    fs.writeFileSync(output, encoder.close());
}

if (input !== "--serve") {
    encode(input, output);
} else {
    const lines = readline.createInterface({ input: process.stdin, crlfDelay: Infinity });
    for await (const line of lines) {
        let answer = "ok";
        try {
            const [messages, fit, ...rest] = line.split("\t");
            if (!fit || rest.length > 0) throw new Error("not a request: " + line);
            encode(messages, fit);
        } catch (error) {
            answer = "!" + String(error?.message ?? error).replace(/[^\x20-\x7e]/g, " ");
        }
        process.stdout.write(answer + "\n");
    }
}
