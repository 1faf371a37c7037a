// The commands on projects: creating, opening, saving and exporting the active project,
// exporting tracks in the exchange formats, packing the project as KMZ, and ending the program.
// The project work is the project document's (prj_document.h), the packages the photo
// library's (photo_library_link.h), the exit the application's (app_link.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/cmd_object.h"

struct wivLine_C;

class prjCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static prjCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Creates a project of the name and makes it active. Recorded when record is set: a new
    // project the user asks for belongs to the session, while the start-up's first project
    // comes from the program itself.
    cmdResult_S* NewProject(const std::u16string& name, bool record);
    // Imports the project file into the workspace and opens it.
    cmdResult_S* OpenProject(const std::u16string& path);
    cmdResult_S* SaveProject();
    // Goes on with a copy of the active project under the name.
    cmdResult_S* SaveProjectAs(const std::u16string& name);
    // Writes the project to the project file and goes on with the workspace project named like
    // the file. Status 0 when the user would not have another project replaced.
    cmdResult_S* ExportProject(const std::u16string& name, const std::u16string& path);
    // Writes the lines of the active project in the format "gpx", "nmea", "kml" or "csv" (as
    // written: any other text writes nothing and fails).
    cmdResult_S* ExportTrack(const std::u16string& format, const std::u16string& path,
                             const std::vector<wivLine_C*>& lines);
    // Shows the active project in the desktop's viewer of KML files.
    cmdResult_S* ViewInGoogleEarth();
    // Writes the active project with its photos as a KMZ file, under a progress dialog whose
    // Cancel stops it.
    cmdResult_S* ExportKMZ(const std::u16string& path);
    // Records itself, runs the application's exit steps, stops a script that is playing and
    // answers the exit code (0 without an application).
    int ExitProg();

    // The project manager's own operations, not recorded.
    bool DeleteProject(const std::u16string& name);
    // The imported project's name; empty when nothing was imported.
    std::u16string ImportProjectArchive(const std::u16string& path, int32_t flag);
};
