// GPX export of a project's lines (as tracks or routes) and POIs (as waypoints).
#pragma once

#include "store/records/store_db.h"

class wivProjectDB;
struct wivFieldDef_C;
struct wivTime;

// Writes the lines (kind 11, in list order) and the POIs (kind 9, as waypoints before them)
// with the writer variant (see gpx_writer.h). The POIs' values of descriptionField and typeField
// become descriptions and extType texts. asRoutes 1 writes routes, anything else tracks;
// simplified keeps only waypoints with a zoom level of 0 or more; removeChinaOffset takes the
// China map's offset off positions inside its grid. When any waypoint of the lines has a
// barometric altitude above 0, every point takes its barometric altitude. headerTime stands in
// for the current time in the header. The result is that of saving the file.
bool ExportTracksGpx(wivProjectDB* db, const char16_t* path, const wivObjList& lines,
                     const wivObjList& pois, const wivFieldDef_C* descriptionField,
                     const wivFieldDef_C* typeField, int variant, int asRoutes, bool simplified,
                     bool removeChinaOffset, const wivTime* headerTime = nullptr);
