/*
 * Looks each text up at the moment of the call and stores it as a string, so a style built before
 * a change of UI language keeps the old wording until it is built again; askOverMany and
 * tickCourses stay at their defaults.
 */
#include "logger/ui/read_log_style.h"

#include "app/resource_ids.h"
#include "app/ui/localized_text.h"

ReadLogDialogStyle TrackerReadLogStyle() {
    ReadLogDialogStyle style;
    style.caption = LocalizedText(kStrReadLogFromFiles);
    style.dir = LocalizedText(kStrDir);
    style.fileName = LocalizedText(kStrFileName);
    style.distance = LocalizedText(kStrDistance);
    style.selectFolder = LocalizedText(kStrSelectFolder);
    style.ok = LocalizedText(kStrOk);
    style.cancel = LocalizedText(kStrCancel);
    style.date = LocalizedText(kStrDate);
    style.note = LocalizedText(kStrNoteColumn);
    style.course = LocalizedText(kStrCourseNote);
    style.readBefore = LocalizedText(kStrReadBeforeNote);
    style.ticked = LocalizedText(kStrFilesTicked);
    style.oneTicked = LocalizedText(kStrFileTicked);
    style.dating = LocalizedText(kStrFilesDating);
    return style;
}
