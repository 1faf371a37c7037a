/*
 * Runs the external program as a child process and publishes its files only after the result has
 * been checked. Run vets the extract and the folder, makes a temporary folder, starts the child
 * and hands it to a BuildRun. Its Follow loop reads output, turns whole lines into a phase and a
 * fraction, and calls the report after each read. The counts and the tail of the error text
 * gathered there decide, with the exit status, which Result comes back. Once the temporary folder
 * exists, every outcome passes through the single remove_all at the end.
 */
#include "planner/routing/routing_data_build.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "planner/routing/routing_engine.h"
#include "platform/child_process.h"

namespace fs = std::filesystem;

namespace {

// The headings the program prints as it enters each phase, and where each phase starts on the
// way from 0 to 1: reading the extract takes about as long as all the rest.
constexpr struct {
    // Compared with the start of an output line, so whatever follows the heading does not matter.
    // A row's index is cast to Phase, so the rows must stand in the enum's order.
    const char* heading;
    double start;
} kPhases[CRoutingDataBuild::kPhaseCount] = {
    {"Parse OSM Data", 0.00},
    {"Sort OSM Data", 0.45},
    {"Process OSM Data", 0.52},
    {"Prune Unneeded Data", 0.62},
    {"Process Super-Data", 0.70},
    {"Combine Segments and Super-Segments", 0.86},
    {"Cross-Reference Nodes and Segments", 0.90},
    {"Write Out Database Files", 0.96},
};
// The number follows directly, so parsing starts at the end of this text.
constexpr const char kSegmentsWritten[] = "Wrote Segments: Segments=";
// How many nodes of the extract lie on roads and paths; the program fails on none.
constexpr const char kHighwayNodes[] = "Checked Ways for unused Nodes:";
constexpr const char kHighwayNodesCount[] = "Highway Nodes=";
// In bytes; enough for LastLine, while a talkative child cannot make the buffer grow without end.
constexpr size_t kKeptErrors = 4096;

// The text must be longer than the ending: a bare ".osm" is no match.
bool EndsWith(const std::string& text, const char* end) {
    const size_t n = std::strlen(end);
    return text.size() > n && text.compare(text.size() - n, n, end) == 0;
}

// How far into the extract the program has read, 0 to 1; -1 when it cannot be seen.
double ReadShare(pid_t pid, const fs::path& extract, off_t size) {
    if (size <= 0) return -1;
    std::error_code error;
    const std::string fdFolder = "/proc/" + std::to_string(pid) + "/fd";
    // With an error code, a folder that cannot be opened gives an empty loop and so -1, not an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(fdFolder, error)) {
        std::error_code linkError;
        // The links in /proc show resolved paths, so this matches only because Run made the
        // extract's path canonical.
        if (fs::read_symlink(entry.path(), linkError) != extract) continue;
        std::ifstream info("/proc/" + std::to_string(pid) + "/fdinfo/" +
                           entry.path().filename().string());
        std::string key;
        long long position = 0;
        // The file holds words such as "pos:" followed by the offset; a position of 250 in an
        // extract of 1000 bytes gives 0.25.
        while (info >> key) {
            if (key == "pos:" && info >> position) {
                return std::min(1.0, static_cast<double>(position) / static_cast<double>(size));
            }
        }
    }
    return -1;
}

// The last line of the text that holds anything.
std::string LastLine(const std::string& text) {
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos) return {};
    const size_t start = text.find_last_of('\n', end);
    // For "a\nbad\n", end is 4 and the line break before it is at 1, so 3 characters from 2 on are
    // taken: "bad".
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end + 1 - (start == std::string::npos ? 0 : start + 1));
}

// Holds the report by reference, so the caller's report must outlive the run.
class BuildRun {
  public:
    BuildRun(const fs::path& extract, off_t size, const CRoutingDataBuild::Report& report)
        : m_extract(extract), m_size(size), m_report(report) {}

    // Reads the program's output until it ends; false when the report cancelled.
    bool Follow(platform::ChildProcess& child, int everyMs) {
        std::string out;
        for (;;) {
            // The deadline bounds the wait, so that the report is still called and can cancel
            // while the program prints nothing.
            const int got = child.Read(&out, &m_errors, platform::MonotonicMs() + everyMs);
            TakeLines(out);
            // Drops the oldest bytes: of 5000 the first 904 go, as the last words are the ones
            // that explain a failure.
            if (m_errors.size() > kKeptErrors) m_errors.erase(0, m_errors.size() - kKeptErrors);
            // Comes before the test for the end, so the last lines are reported too, and a cancel
            // at that point still counts.
            if (!Report(child.Pid())) return false;
            if (got == 0) return true;
        }
    }
    long long Segments() const { return m_segments; }
    // -1 until the program has counted them.
    long long HighwayNodes() const { return m_highwayNodes; }
    const std::string& Errors() const { return m_errors; }

  private:
    // Consumes whole lines only; an unfinished one stays in the buffer until the next read
    // completes it.
    void TakeLines(std::string& out) {
        size_t end;
        while ((end = out.find('\n')) != std::string::npos) {
            const std::string line = out.substr(0, end);
            out.erase(0, end + 1);
            for (int p = 0; p < CRoutingDataBuild::kPhaseCount; ++p) {
                // An earlier phase's heading is ignored, so the phase never goes back.
                if (line.rfind(kPhases[p].heading, 0) == 0 && p >= m_progress.phase) {
                    // A repeated heading moves a third of the way to the next phase: from 0.70 to
                    // about 0.753, then 0.789, never reaching 0.86.
                    if (p == m_progress.phase && p == CRoutingDataBuild::kSimplifying) {
                        // Each further iteration of the simplification gets a share of its phase.
                        m_progress.fraction += (kPhases[p + 1].start - m_progress.fraction) / 3;
                    } else {
                        m_progress.phase = static_cast<CRoutingDataBuild::Phase>(p);
                        m_progress.fraction = kPhases[p].start;
                    }
                }
            }
            if (line.rfind(kSegmentsWritten, 0) == 0) {
                // sizeof counts the closing 0, hence the minus 1.
                m_segments = std::atoll(line.c_str() + sizeof kSegmentsWritten - 1);
            }
            const size_t count = line.find(kHighwayNodesCount);
            if (line.rfind(kHighwayNodes, 0) == 0 && count != std::string::npos) {
                m_highwayNodes = std::atoll(line.c_str() + count + sizeof kHighwayNodesCount - 1);
            }
        }
    }

    bool Report(pid_t pid) {
        // Only reading can be measured by file position: half the extract read gives 0.5 * 0.45 =
        // 0.225. A share of -1 keeps the previous fraction.
        if (m_progress.phase == CRoutingDataBuild::kReading) {
            const double share = ReadShare(pid, m_extract, m_size);
            if (share >= 0)
                m_progress.fraction = share * kPhases[CRoutingDataBuild::kSorting].start;
        }
        // An empty report is allowed and never cancels.
        return !m_report || m_report(m_progress);
    }

    fs::path m_extract;
    off_t m_size;
    const CRoutingDataBuild::Report& m_report;
    CRoutingDataBuild::Progress m_progress;
    std::string m_errors;
    long long m_segments = 0;
    long long m_highwayNodes = -1;
};

}  // namespace

bool CRoutingDataBuild::IsExtractName(const std::string& path) {
    return EndsWith(path, ".osm") || EndsWith(path, ".osm.pbf") || EndsWith(path, ".osm.bz2");
}

CRoutingDataBuild::Outcome CRoutingDataBuild::Run(const std::string& extractName,
                                                  const std::string& folderName,
                                                  const Report& report, const Options& options) {
    Outcome outcome;
    std::error_code error;
    // Absolute, so that no name the user gave is read by the program as an option.
    const fs::path extract = fs::weakly_canonical(fs::absolute(extractName, error), error);
    struct stat st;
    const bool readable = IsExtractName(extractName) && !error && stat(extract.c_str(), &st) == 0 &&
                          access(extract.c_str(), R_OK) == 0;
    if (!readable || !S_ISREG(st.st_mode)) {
        outcome.result = Result::kNoExtract;
        if (IsExtractName(extractName)) outcome.details = std::strerror(readable ? EISDIR : errno);
        return outcome;
    }
    const fs::path folder = fs::absolute(folderName, error);
    // create_directories returns false for a folder that already exists, so the comma expression
    // tests the error instead.
    if (folderName.empty() || error || (fs::create_directories(folder, error), error) ||
        !fs::is_directory(folder, error)) {
        outcome.result = Result::kNoFolder;
        outcome.details = error.message();
        return outcome;
    }
    // Inside the data folder: the same file system, so that the finished files only move.
    std::string pattern = (folder / ".making-XXXXXX").string();
    // Replaces the X's within pattern, which afterwards holds the real name.
    if (!mkdtemp(pattern.data())) {
        outcome.result = Result::kNoFolder;
        outcome.details = std::strerror(errno);
        return outcome;
    }
    const fs::path work = pattern;
    platform::ChildProcess child;
    platform::ChildProcess::Options childOptions;
    childOptions.readErrors = true;
    childOptions.noInput = true;
    BuildRun run(extract, st.st_size, report);
    // Both folders are the temporary one, so one removal clears results and scratch files alike.
    if (!child.Start({options.program, "--dir=" + work.string(), "--tmpdir=" + work.string(),
                      "--tagging=" + options.tagging, "--loggable", extract.string()},
                     childOptions)) {
        outcome.result = Result::kNoProgram;
    } else if (!run.Follow(child, options.reportEveryMs)) {
        // The child must be stopped before its folder is removed below, or it could go on writing
        // there.
        child.Stop(0);
        outcome.result = Result::kCancelled;
    } else {
        // The output has ended, so only the exit is awaited, for up to 60 seconds. Zero highway
        // nodes is tested before a failing status, so that an extract without roads is not
        // reported as a plain failure; a count still at -1 falls through to the status.
        const int status = child.Exit(true, platform::MonotonicMs() + 60000);
        if (status == 127) {
            outcome.result = Result::kNoProgram;
        } else if (run.HighwayNodes() == 0) {
            outcome.result = Result::kNoRoads;
        } else if (status != 0) {
            outcome.result = Result::kFailed;
            outcome.details = LastLine(run.Errors());
        } else if (run.Segments() <= 0 || !CRoutingEngine::HasData(work.string())) {
            // Even a successful exit needs a segment count above 0 and all data files present and
            // not empty.
            outcome.result = Result::kNoRoads;
        } else {
            outcome.result = Result::kDone;
            for (const char* name : CRoutingEngine::kDataFiles) {
                // Replaces a file of the same name already in the folder.
                fs::rename(work / name, folder / name, error);
                if (error) {
                    outcome.result = Result::kNotMoved;
                    outcome.details = error.message();
                    break;
                }
            }
        }
    }
    fs::remove_all(work, error);
    return outcome;
}
