// Makes the routing data of a folder from an OpenStreetMap extract (".osm", ".osm.pbf",
// ".osm.bz2") with the routing engine's planetsplitter, run as a program of its own. It works in
// a temporary folder inside the data folder and moves the data files into the folder only when
// the run succeeded and made roads: a run that fails or is cancelled leaves the data that was
// there as it was. Progress comes from the program's phases and, while it reads the extract, from
// how far into the file it is.
#pragma once

#include <functional>
#include <string>

class CRoutingDataBuild {
  public:
    // The phases of the program's run, in their order.
    enum Phase {
        kReading,
        kSorting,
        kProcessing,
        kPruning,
        kSimplifying,
        kCombining,
        kIndexing,
        kWriting,
        kPhaseCount,
    };
    struct Progress {
        double fraction = 0;  // 0 to 1
        Phase phase = kReading;
    };
    // Told what the run has come to, now and then; false cancels it.
    using Report = std::function<bool(const Progress& progress)>;

    enum class Result {
        kDone,
        kCancelled,
        // The extract cannot be read, or its name is none of an extract.
        kNoExtract,
        // The data folder, or the temporary folder in it, cannot be made.
        kNoFolder,
        // The program cannot be started.
        kNoProgram,
        // The program failed (details: its last words).
        kFailed,
        // The program made data without a road or path in it.
        kNoRoads,
        // The data made could not be put in place.
        kNotMoved,
    };
    struct Outcome {
        Result result = Result::kFailed;
        // What the program or the system said of the failure, when anything.
        std::string details;
    };

    struct Options {
        std::string program = "planetsplitter";
        std::string tagging = "/usr/share/routino/tagging.xml";
        // How often the report is told while the program runs.
        int reportEveryMs = 200;
    };

    // Whether the file's name is that of an extract the program reads.
    static bool IsExtractName(const std::string& path);

    static Outcome Run(const std::string& extract, const std::string& folder, const Report& report,
                       const Options& options);
    static Outcome Run(const std::string& extract, const std::string& folder,
                       const Report& report) {
        return Run(extract, folder, report, Options());
    }
};
