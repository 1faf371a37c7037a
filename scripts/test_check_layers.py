#!/usr/bin/env python3
"""The layer check on small trees made here: each case is a set of files and the faults expected."""
import os
import unittest

from check_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CASES = [
    # (what, {path: text}, expected fault fragments; none means the tree passes)
    ("downward includes pass",
     {"store/objects/a.cpp": '#include "store/records/b.h"\n#include "base/c.h"\n',
      "store/records/b.h": "", "base/c.h": "",
      "webmap/ui/view.cpp": '#include <QtWidgets/QWidget>\n#include <vector>\n'
                            '#include "webmap/page.h"\n#include "app/ui/frame.h"\n',
      "webmap/page.h": '#include "logger/link/link.h"\n', "logger/link/link.h": "",
      "app/ui/frame.h": "",
      "program/main.cpp": '#include "webmap/ui/view.h"\n#include "app/ui/frame.h"\n',
      "webmap/ui/view.h": "", "tests/webmap/t.cpp": '#include "program/main.h"\n',
      "program/main.h": "",
      "logger/points/point.h": "", "logger/files/fit.h": '#include "logger/points/point.h"\n',
      "logger/import/tracks.h": '#include "logger/files/fit.h"\n#include "logger/link/link.h"\n',
      "logger/session/job.cpp": '#include "logger/import/tracks.h"\n',
      "logger/commands/cmd.cpp": '#include "logger/session/job.h"\n', "logger/session/job.h": "",
      "logger/ui/dlg.cpp": '#include "logger/commands/cmd.h"\n', "logger/commands/cmd.h": "",
      "CMakeLists.txt": "add_subdirectory(base)\nadd_subdirectory(store)\nadd_subdirectory(app)\n"
                        "add_subdirectory(logger)\nadd_subdirectory(webmap)\n"
                        "add_subdirectory(program)\nadd_subdirectory(tests)\n"}, []),
    ("an app core include of the logger core fails",
     {"app/options_store.h": '#include "logger/link/data_log_option.h"\n',
      "logger/link/data_log_option.h": ""},
     ["app/options_store.h:1: includes logger/link/data_log_option.h: subsystem logger is above "
      "app"]),
    ("a subsystem including the program fails",
     {"photo/ui/d.cpp": '#include "program/parts.h"\n', "program/parts.h": ""},
     ["photo/ui/d.cpp:1: includes program/parts.h: subsystem program is above photo"]),
    ("a core file including a ui/ header fails, of its own subsystem or a lower one",
     {"logger/link/link.cpp": '#include "logger/ui/dialog.h"\n', "logger/ui/dialog.h": "",
      "photo/photo.cpp": '#include <string>\n#include "app/ui/main_frame.h"\n',
      "app/ui/main_frame.h": ""},
     ["logger/link/link.cpp:1: includes logger/ui/dialog.h: a core file includes no ui/ header",
      "photo/photo.cpp:2: includes app/ui/main_frame.h: a core file includes no ui/ header"]),
    ("a project header in angle brackets fails",
     {"base/a.cpp": '#include <vector>\n#include <base/b.h>\n', "base/b.h": "",
      "tests/base/t.cpp": '#include <gtest/gtest.h>\n#include <store/missing.h>\n',
      "store/values/v.h": ""},
     ["base/a.cpp:2: includes <base/b.h>: a project header in angle brackets",
      "tests/base/t.cpp:2: includes <store/missing.h>: a project header in angle brackets"]),
    ("an include path with .. fails",
     {"store/values/a.cpp": '#include "../records/b.h"\n', "store/records/b.h": "",
      "tests/store/t.cpp": '#include "tests/../store/records/b.h"\n'},
     ['store/values/a.cpp:1: includes ../records/b.h: a path with ".."',
      'tests/store/t.cpp:1: includes tests/../store/records/b.h: a path with ".."']),
    ("a top-level source folder that is no subsystem fails",
     {"gadgets/g.h": "", "base/b.h": ""},
     ["gadgets/: holds sources but is no subsystem the check knows"]),
    ("CMake adding subsystems out of order or leaving one out fails",
     {"CMakeLists.txt": "add_subdirectory(platform)\nadd_subdirectory(app)\n"
                        "add_subdirectory(base)\n",
      "platform/p.h": "", "base/b.h": "", "app/a.h": "", "store/values/s.h": ""},
     ["CMakeLists.txt: adds base after app, which is above it",
      "CMakeLists.txt: does not add the subsystem store"]),
    ("an upward include fails",
     {"store/objects/a.cpp": '#include <vector>\n#include "store/projects/p.h"\n',
      "store/projects/p.h": ""},
     ["store/objects/a.cpp:2: includes store/projects/p.h: layer projects is above objects"]),
    ("a file format including the device link fails",
     {"logger/files/fit_reader.cpp": '#include "logger/link/logger_link.h"\n',
      "logger/link/logger_link.h": ""},
     ["logger/files/fit_reader.cpp:1: includes logger/link/logger_link.h: layer link is above "
      "files"]),
    ("the device link including the import into projects fails",
     {"logger/link/logger_link.cpp": '#include <string>\n#include "logger/import/track_import.h"\n',
      "logger/import/track_import.h": ""},
     ["logger/link/logger_link.cpp:2: includes logger/import/track_import.h: layer import is "
      "above link"]),
    ("a logger room including the session or the commands fails",
     {"logger/points/log_point.cpp": '#include "logger/session/logger_session.h"\n',
      "logger/session/logger_session.cpp": '#include "logger/commands/gps_cmd_object.h"\n',
      "logger/session/logger_session.h": "", "logger/commands/gps_cmd_object.h": ""},
     ["logger/points/log_point.cpp:1: includes logger/session/logger_session.h: layer session "
      "is above points",
      "logger/session/logger_session.cpp:1: includes logger/commands/gps_cmd_object.h: layer "
      "commands is above session"]),
    ("a logger file outside the rooms fails",
     {"logger/loose.h": "", "logger/files/tcx_reader.cpp": '#include "logger/loose.h"\n'},
     ["logger/loose.h: outside the layers of logger/",
      "logger/files/tcx_reader.cpp:1: includes logger/loose.h, which is in no layer"]),
    ("the file formats on the code they share, and the files of any format above them, pass",
     {"logger/files/log_point_sink.h": '#include "logger/points/log_point.h"\n',
      "logger/points/log_point.h": "",
      "logger/files/fit/fit_reader.cpp": '#include "logger/files/log_point_sink.h"\n'
                                         '#include "logger/files/fit/fit_profile.h"\n',
      "logger/files/fit/fit_profile.h": "", "logger/files/fit/fit_reader.h": "",
      "logger/files/tcx/tcx_reader.h": '#include "logger/files/log_point_sink.h"\n',
      "logger/files/gpx/gpx_log_reader.h": '#include "logger/files/log_point_sink.h"\n',
      "logger/files/any/log_file_reader.cpp": '#include "logger/files/fit/fit_reader.h"\n'
                                              '#include "logger/files/tcx/tcx_reader.h"\n'
                                              '#include "logger/files/gpx/gpx_log_reader.h"\n',
      "logger/link/logger_link.cpp": '#include "logger/files/any/log_file_reader.h"\n',
      "logger/files/any/log_file_reader.h": ""}, []),
    ("a file format including another, the files of any format or the link, fails; so does the "
     "code the formats share including one of them",
     {"logger/files/fit/fit_reader.cpp": '#include "logger/files/tcx/tcx_reader.h"\n',
      "logger/files/tcx/tcx_reader.h": "",
      "logger/files/tcx/tcx_writer.cpp": '#include "logger/files/fit/fit_profile.h"\n',
      "logger/files/fit/fit_profile.h": "",
      "logger/files/gpx/gpx_log_reader.cpp": '#include "logger/files/any/log_file_reader.h"\n'
                                             '#include "logger/link/logger_link.h"\n',
      "logger/files/any/log_file_reader.h": "", "logger/link/logger_link.h": "",
      "logger/files/xml_log_reader.h": '#include "logger/files/gpx/gpx_log_reader.h"\n',
      "logger/files/gpx/gpx_log_reader.h": ""},
     ["logger/files/fit/fit_reader.cpp:1: includes logger/files/tcx/tcx_reader.h: layer "
      "files/tcx sits beside files/fit",
      "logger/files/tcx/tcx_writer.cpp:1: includes logger/files/fit/fit_profile.h: layer "
      "files/fit sits beside files/tcx",
      "logger/files/gpx/gpx_log_reader.cpp:1: includes logger/files/any/log_file_reader.h: layer "
      "files/any is above files/gpx",
      "logger/files/gpx/gpx_log_reader.cpp:2: includes logger/link/logger_link.h: layer link is "
      "above files/gpx",
      "logger/files/xml_log_reader.h:1: includes logger/files/gpx/gpx_log_reader.h: layer "
      "files/gpx is above files",
      "include loop"]),
    ("a file outside the layers fails",
     {"store/loose.cpp": ""}, ["store/loose.cpp: outside the layers of store/"]),
    ("an include of a folder in no layer fails",
     {"store/values/v.cpp": '#include "store/misc/m.h"\n', "store/misc/m.h": ""},
     ["includes store/misc/m.h, which is in no layer", "store/misc/m.h: outside the layers"]),
    ("the terrain heights including the records fails",
     {"store/terrain/srtm_tiles.cpp": '#include "store/values/geo_pos.h"\n'
                                      '#include "store/records/sql_text.h"\n',
      "store/values/geo_pos.h": "", "store/records/sql_text.h": "",
      "store/projects/track_line.cpp": '#include "store/terrain/terrain_heights.h"\n',
      "store/terrain/terrain_heights.h": ""},
     ["store/terrain/srtm_tiles.cpp:2: includes store/records/sql_text.h: layer records is above "
      "terrain"]),
    ("the web map's tiles below its pages, their scheme above them, the browser on top pass",
     {"webmap/tiles/tile_cache.cpp": '#include "webmap/tiles/tile_address.h"\n',
      "webmap/tiles/tile_address.h": "",
      "webmap/map_tile_layers.cpp": '#include "webmap/tiles/tile_address.h"\n',
      "webmap/map_tile_layers.h": "",
      "webmap/tiles/ui/tile_scheme_handler.cpp": '#include "webmap/map_tile_layers.h"\n'
                                                 '#include "webmap/tiles/tile_address.h"\n',
      "webmap/tiles/ui/tile_scheme_handler.h": "",
      "webmap/ui/web_profile.cpp": '#include "webmap/tiles/ui/tile_scheme_handler.h"\n'
                                   '#include "webmap/map_tile_layers.h"\n'}, []),
    ("the tiles' core including a map page, and their scheme including the browser, fail",
     {"webmap/tiles/tile_cache.cpp": '#include "webmap/map_pane_page.h"\n',
      "webmap/map_pane_page.h": "",
      "webmap/tiles/ui/online_tiles.cpp": '#include "webmap/ui/web_profile.h"\n',
      "webmap/ui/web_profile.h": "",
      "webmap/map_tile_layers.cpp": '#include "webmap/tiles/ui/tile_scheme_handler.h"\n',
      "webmap/tiles/ui/tile_scheme_handler.h": ""},
     ["webmap/tiles/tile_cache.cpp:1: includes webmap/map_pane_page.h: layer webmap/ is above "
      "tiles",
      "webmap/tiles/ui/online_tiles.cpp:1: includes webmap/ui/web_profile.h: layer ui is above "
      "tiles/ui",
      "webmap/map_tile_layers.cpp:1: includes webmap/tiles/ui/tile_scheme_handler.h: a core file "
      "includes no ui/ header",
      "webmap/map_tile_layers.cpp:1: includes webmap/tiles/ui/tile_scheme_handler.h: layer "
      "tiles/ui is above webmap/"]),
    ("a web map file in a folder of no room fails",
     {"webmap/misc/m.h": ""},
     ["webmap/misc/m.h: outside the layers of webmap/ (tiles, webmap/, tiles/ui, ui)"]),
    ("folders including each other fail",
     {"base/a.h": '#include "platform/b.h"\n', "platform/b.h": '#include "base/a.h"\n'},
     ["include loop base -> platform -> base (base/a.h:1, platform/b.h:1)"]),
    ("a loop of three folders fails",
     {"a/x.h": '#include "b/y.h"\n', "b/y.h": '#include "c/z.h"\n', "c/z.h": '#include "a/x.h"\n'},
     ["include loop a -> b -> c -> a"]),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        run_cases(self, SCRIPT, CASES)


if __name__ == "__main__":
    unittest.main()
