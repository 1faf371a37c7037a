// The named commands that send the open project's lines out to training sites and sport devices:
// each track as a FIT or TCX activity file, each track or route as a FIT or TCX course with its
// places as course points, and courses written to a connected sport device's folder for new
// files. Every file is written beside its place and put there only when complete, under a
// progress dialog whose Cancel stops the batch; the files written before a failure or a cancel
// stay, and nothing of the file begun is left. A file that could not be written is named in a
// message, and so is the device's folder, with what was written there.
#pragma once

#include <string>
#include <vector>

#include "app/cmd_object.h"
#include "app/cmd_result.h"
#include "logger/files/any/activity_export.h"

struct wivLine_C;

class activityCmdObj_C : public cmdObj_V {
  public:
    // The process's object, made on the first call and destroyed at exit.
    static activityCmdObj_C* Instance();

    void RegisterCmdTable() override;

    // Writes each line as an activity in the format ("fit" or "tcx", as written) to the path of
    // the same place: the activity of the line's points, of its sport log activity's sport.
    // Status 1 when every file was written, 2 when the format is none of the two, the lists
    // differ in length or are empty, a file was not written or Cancel was pressed.
    cmdResult_S* ExportActivity(const std::u16string& format,
                                const std::vector<std::u16string>& paths,
                                const std::vector<wivLine_C*>& lines);
    // The same for courses: each line a course of its name, its places the course points.
    cmdResult_S* ExportCourse(const std::u16string& format,
                              const std::vector<std::u16string>& paths,
                              const std::vector<wivLine_C*>& lines);
    // Writes each line as a FIT course ("<name>.fit", names numbered apart) into the folder for
    // new files of the sport device connected (FindDeviceNewFilesFolder, made when missing),
    // going on past a line that cannot be a course, and says where, every course written and
    // every one not written with why; says so when no device is connected. Status 1 when every
    // file was written.
    cmdResult_S* SendCourseToDevice(const std::vector<wivLine_C*>& lines);

  private:
    activityCmdObj_C() = default;
};
