// The formats' own readings of a sport device's file, which the tests judge ours by: a FIT file
// as the format maker's decoder reads it (node runs tests/support/fit_decode.mjs with the npm
// package scripts/setup_fitsdk.sh installs under build/tools/fitsdk), a TCX file as a plain read
// of its elements gives it (python3 runs tests/support/tcx_decode.py). Both give the same form.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_reader.h"
#include "base/json_value.h"
#include "tests/support/run_tool.h"

namespace testsupport {

// Every value is the file's, none where the message does not hold one (or marks it invalid).
// Times are seconds since 1970 UTC, positions degrees, heights metres, speeds m/s, distances m.
struct DecodedRecord {
    std::optional<double> time, lat, lon, altitude, heartRate, cadence, power, distance, speed,
        temperature;
};

// A lap, session or (pool) length: the message's start and end times, and what it adds up.
struct DecodedSpan {
    std::optional<double> start, end, elapsedTime, timerTime, sport, subSport, distance,
        avgHeartRate, avgCadence, avgPower, normalizedPower, type, strokes;
};

struct DecodedCoursePoint {
    std::optional<double> time, lat, lon;
    std::u16string name;
    std::u16string type;  // TCX: the point type's name; FIT: its number, as text
};

struct DecodedFileId {
    std::optional<double> type, manufacturer, product, serialNumber, timeCreated;
};

struct DecodedFile {
    // Why there is no reading (the tool missing, its output unreadable); empty when there is.
    std::string problem;
    // FIT: the decoder's check of the header, and of the whole file (its sizes and CRCs).
    bool isFit = false;
    bool integrity = false;
    // The damage that stopped the read, and what stopped it that is no damage but a form the
    // decoder does not read; what came before either is given.
    std::vector<std::string> errors, limits;
    std::optional<DecodedFileId> fileId;
    std::vector<DecodedRecord> records;
    std::vector<DecodedSpan> laps, sessions, lengths;
    std::vector<DecodedCoursePoint> coursePoints;
    // FIT: the activity messages.
    int activities = 0;
};

namespace decoded {

inline const quvoJsonValue_C* Member(const quvoJsonValue_C* object, const char16_t* name) {
    const quvoJsonObjectMap* members = object ? object->GetObjectMap() : nullptr;
    if (!members) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

inline std::optional<double> Number(const quvoJsonValue_C* value) {
    if (!value || (value->GetType() != kJsonDouble && value->GetType() != kJsonInteger))
        return std::nullopt;
    return value->GetDouble(0);
}

inline std::optional<double> Number(const quvoJsonValue_C* object, const char16_t* name) {
    return Number(Member(object, name));
}

inline std::u16string Text(const quvoJsonValue_C* value) {
    if (!value) return u"";
    if (const std::u16string* text = value->GetStringPtr()) return *text;
    if (value->GetType() == kJsonInteger || value->GetType() == kJsonDouble)
        return value->ToString(u"", false);
    return u"";
}

inline const quvoJsonArray* Items(const quvoJsonValue_C* object, const char16_t* name) {
    const quvoJsonValue_C* value = Member(object, name);
    return value ? value->GetArray() : nullptr;
}

// The members of the struct, each read from the object's member of the name.
template <class T>
using NamedFields = std::initializer_list<std::pair<const char16_t*, std::optional<double> T::*>>;

template <class T>
T Fields(const quvoJsonValue_C* object, NamedFields<T> fields) {
    T out;
    for (const auto& [name, field] : fields) out.*field = Number(object, name);
    return out;
}

inline std::vector<DecodedSpan> Spans(const quvoJsonValue_C* root, const char16_t* name) {
    std::vector<DecodedSpan> spans;
    if (const quvoJsonArray* items = Items(root, name)) {
        for (const auto& m : *items)
            spans.push_back(
                Fields<DecodedSpan>(m.get(), {{u"start", &DecodedSpan::start},
                                              {u"end", &DecodedSpan::end},
                                              {u"elapsedTime", &DecodedSpan::elapsedTime},
                                              {u"timerTime", &DecodedSpan::timerTime},
                                              {u"sport", &DecodedSpan::sport},
                                              {u"subSport", &DecodedSpan::subSport},
                                              {u"distance", &DecodedSpan::distance},
                                              {u"avgHeartRate", &DecodedSpan::avgHeartRate},
                                              {u"avgCadence", &DecodedSpan::avgCadence},
                                              {u"avgPower", &DecodedSpan::avgPower},
                                              {u"normalizedPower", &DecodedSpan::normalizedPower},
                                              {u"type", &DecodedSpan::type},
                                              {u"strokes", &DecodedSpan::strokes}}));
    }
    return spans;
}

// The reading of the tool's output (one JSON object in ASCII) and exit status (-1: it could not
// be started); the problem says what was wrong.
inline DecodedFile Parse(const std::string& tool, int status, const std::string& out) {
    DecodedFile file;
    if (status != 0) {
        file.problem = tool + (status < 0 ? " could not be started (scripts/setup.sh)"
                                          : " ended with status " + std::to_string(status));
        return file;
    }
    quvoJsonReader_C reader;
    reader.SetUnquotedNamesAllowed(false);
    reader.SetStrict(true);
    const std::unique_ptr<quvoJsonValue_C> root(
        reader.ParseA(out.c_str(), static_cast<int>(out.size())));
    if (reader.GetErrorCount() != 0 || !root || !root->GetObjectMap()) {
        file.problem = tool + " wrote no JSON object";
        return file;
    }
    const quvoJsonValue_C* r = root.get();
    if (const quvoJsonValue_C* v = Member(r, u"isFit")) file.isFit = v->GetInt64(0) != 0;
    if (const quvoJsonValue_C* v = Member(r, u"integrity")) file.integrity = v->GetInt64(0) != 0;
    for (auto [name, list] :
         {std::pair{u"errors", &file.errors}, std::pair{u"limits", &file.limits}}) {
        if (const quvoJsonArray* items = Items(r, name)) {
            for (const auto& e : *items) {
                const std::u16string text = Text(e.get());
                list->emplace_back(text.begin(), text.end());  // ASCII
            }
        }
    }
    if (const quvoJsonValue_C* id = Member(r, u"fileId"); id && id->GetObjectMap()) {
        file.fileId = Fields<DecodedFileId>(id, {{u"type", &DecodedFileId::type},
                                                 {u"manufacturer", &DecodedFileId::manufacturer},
                                                 {u"product", &DecodedFileId::product},
                                                 {u"serialNumber", &DecodedFileId::serialNumber},
                                                 {u"timeCreated", &DecodedFileId::timeCreated}});
    }
    // The columns of a record, in the order the tools write them.
    static std::optional<double> DecodedRecord::*const kColumns[] = {
        &DecodedRecord::time,       &DecodedRecord::lat,       &DecodedRecord::lon,
        &DecodedRecord::altitude,   &DecodedRecord::heartRate, &DecodedRecord::cadence,
        &DecodedRecord::power,      &DecodedRecord::distance,  &DecodedRecord::speed,
        &DecodedRecord::temperature};
    if (const quvoJsonArray* records = Items(r, u"records")) {
        file.records.reserve(records->size());
        for (const auto& item : *records) {
            const quvoJsonArray* values = item->GetArray();
            DecodedRecord d;
            if (values && values->size() == std::size(kColumns)) {
                for (size_t i = 0; i < std::size(kColumns); ++i)
                    d.*kColumns[i] = Number((*values)[i].get());
            }
            file.records.push_back(d);
        }
    }
    file.activities = static_cast<int>(Number(r, u"activities").value_or(0));
    file.laps = Spans(r, u"laps");
    file.sessions = Spans(r, u"sessions");
    file.lengths = Spans(r, u"lengths");
    if (const quvoJsonArray* points = Items(r, u"coursePoints")) {
        for (const auto& m : *points) {
            DecodedCoursePoint p =
                Fields<DecodedCoursePoint>(m.get(), {{u"time", &DecodedCoursePoint::time},
                                                     {u"lat", &DecodedCoursePoint::lat},
                                                     {u"lon", &DecodedCoursePoint::lon}});
            p.name = Text(Member(m.get(), u"name"));
            p.type = Text(Member(m.get(), u"type"));
            file.coursePoints.push_back(p);
        }
    }
    return file;
}

inline std::string SourceDir() {
    const char* source = std::getenv("GTS_SOURCE_DIR");
    return source ? source : ".";
}

}  // namespace decoded

// Where scripts/setup_fitsdk.sh installs the FIT decoder.
inline std::string FitDecoderFolder() {
    return decoded::SourceDir() + "/build/tools/fitsdk";
}

inline DecodedFile DecodeFitFile(const std::string& path) {
    const std::string package = FitDecoderFolder() + "/node_modules/@garmin/fitsdk/package.json";
    if (!std::filesystem::exists(package)) {
        DecodedFile file;
        file.problem = "the FIT decoder is not installed at " + FitDecoderFolder() +
                       " (scripts/setup.sh installs it)";
        return file;
    }
    std::string out;
    const int status = RunTool(
        {"node", decoded::SourceDir() + "/tests/support/fit_decode.mjs", FitDecoderFolder(), path},
        &out);
    return decoded::Parse("the FIT decoder", status, out);
}

inline DecodedFile DecodeTcxFile(const std::string& path) {
    std::string out;
    const int status =
        RunTool({"python3", decoded::SourceDir() + "/tests/support/tcx_decode.py", path}, &out);
    return decoded::Parse("the plain TCX read", status, out);
}

}  // namespace testsupport
