#!/usr/bin/env python3
"""Checks the include structure of the source tree; exits 1 and lists every fault.

The rules:
  - Subsystems (SUBSYSTEMS below, lowest first) call only downward: a file of one subsystem
    includes headers of its own subsystem or of lower ones, never of a higher one. The top-level
    CMakeLists.txt adds them in the same order, and every top-level folder that holds sources is
    a subsystem or one of OTHER_FOLDERS.
  - A subsystem's core (the files outside its ui/ folders) includes no ui/ header. The program's
    own folder (ASSEMBLIES) puts the windows together and has no core.
  - A subsystem split into layer sub-folders (LAYERS below, lowest first) calls only downward in
    the same way, and every source file of such a subsystem sits in one of its layers. A layer is
    a folder under the subsystem's, with the files of its own sub-folders unless one of them is a
    layer itself ("tiles/ui" apart from "tiles"); "." is the files at the top of the subsystem's
    folder, for a subsystem that keeps its older code there and its newer in rooms beside it.
    Layers given together in a tuple sit side by side: each may include those below them all,
    never one of the others.
  - Project headers are named from the root of the tree in double quotes: an include in angle
    brackets that names one, and an include path with "..", are faults.
  - No folders include each other in a loop: over every folder that holds sources, the graph
    "a file in folder A includes a header in folder B" has no cycle.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys

# The tracker's subsystems and the planner, then the program that puts the tracker together.
SUBSYSTEMS = [
    "platform", "base", "store", "app", "logger", "webmap", "photo", "areamap", "panels", "sport",
    "sportviews", "upload", "planner", "program",
]
ASSEMBLIES = {"program"}
OTHER_FOLDERS = {"tests", "bench"}

LAYERS = {
    "store": ["values", "terrain", "records", "objects", "projects", "exchange", "ui"],
    # A file format never includes the device link, nor the link the import into projects. The
    # formats (files/fit, files/tcx, files/gpx) share what sits at the top of files/ and never
    # include each other; files/any, which reads or writes a file of any of them, is above them.
    "logger": ["points", "files", ("files/fit", "files/tcx", "files/gpx"), "files/any", "link",
               "import", "session", "commands", "ui"],
    # The tiles' core asks nothing of the map pages; the map pages offer its layers and overlays,
    # which the tiles' scheme serves to the browser; the browser's windows sit on them all.
    "webmap": ["tiles", ".", "tiles/ui", "ui"],
    # The figures know nothing of where they are kept; the log keeps them; what the views and
    # reports show of stored activities sits on the log.
    "sport": ["calendar", "figures", "log", "activity", "reports", "ui"],
}

SKIP_DIRS = {".git", "build"}
SOURCE_EXT = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.MULTILINE)
ADD_SUBDIRECTORY = re.compile(r"^\s*add_subdirectory\(\s*([^\s)]+)", re.MULTILINE)


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_EXT):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def all_includes(root, rel):
    """(line, quoted, path) of every include of the file."""
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        yield line, match.group(1) == '"', match.group(2)


def includes(root, rel):
    """(line, path) of the file's includes in double quotes: the project's headers."""
    for line, quoted, target in all_includes(root, rel):
        if quoted:
            yield line, target


def subsystem_of(path):
    top = path.split("/")[0]
    return top if top in SUBSYSTEMS else None


def is_ui(path):
    return "ui" in path.split("/")[:-1]


def top_folders(files):
    return {rel.split("/")[0] for rel in files if "/" in rel}


def subsystem_faults(root, files):
    faults = []
    for rel in files:
        subsystem = subsystem_of(rel)
        if subsystem is None:
            continue
        core = subsystem not in ASSEMBLIES and not is_ui(rel)
        for line, target in includes(root, rel):
            other = subsystem_of(target)
            if other is not None and SUBSYSTEMS.index(other) > SUBSYSTEMS.index(subsystem):
                faults.append(f"{rel}:{line}: includes {target}: subsystem {other} is above "
                              f"{subsystem}")
            elif core and is_ui(target):
                faults.append(f"{rel}:{line}: includes {target}: a core file includes no ui/ "
                              f"header")
    return faults


def path_faults(root, files):
    projects = top_folders(files)
    known = set(files)
    faults = []
    for rel in files:
        for line, quoted, target in all_includes(root, rel):
            if ".." in target.split("/"):
                faults.append(f"{rel}:{line}: includes {target}: a path with \"..\" (name it "
                              f"from the root of the tree)")
            elif not quoted and (target in known or target.split("/")[0] in projects):
                faults.append(f"{rel}:{line}: includes <{target}>: a project header in angle "
                              f"brackets (use double quotes)")
    return faults


def folder_faults(root, files):
    """Top-level source folders the check does not know, and CMake adding them in another order."""
    faults = []
    for folder in sorted(top_folders(files)):
        if folder not in SUBSYSTEMS and folder not in OTHER_FOLDERS:
            faults.append(f"{folder}/: holds sources but is no subsystem the check knows "
                          f"({', '.join(SUBSYSTEMS)})")
    cmake = os.path.join(root, "CMakeLists.txt")
    if os.path.exists(cmake):
        with open(cmake, encoding="utf-8") as f:
            added = [name for name in ADD_SUBDIRECTORY.findall(f.read()) if name in SUBSYSTEMS]
        for lower, higher in zip(added, added[1:]):
            if SUBSYSTEMS.index(lower) > SUBSYSTEMS.index(higher):
                faults.append(f"CMakeLists.txt: adds {higher} after {lower}, which is above it")
        for folder in sorted((top_folders(files) & set(SUBSYSTEMS)) - set(added)):
            faults.append(f"CMakeLists.txt: does not add the subsystem {folder}")
    return faults


def layer_levels(subsystem):
    """{layer: its place in the order} of a layered subsystem; layers side by side share one."""
    levels = {}
    for level, entry in enumerate(LAYERS[subsystem]):
        for layer in entry if isinstance(entry, tuple) else (entry,):
            levels[layer] = level
    return levels


def layer_of(path):
    """(subsystem, layer) of a path in a layered subsystem, layer None when outside them: the
    deepest layer whose folder holds the path."""
    parts = path.split("/")
    if parts[0] not in LAYERS:
        return None, None
    folder = "/".join(parts[1:-1]) or "."
    found = None
    for layer in layer_levels(parts[0]):
        holds = folder == layer or (layer != "." and folder.startswith(layer + "/"))
        if holds and (found is None or len(layer) > len(found)):
            found = layer
    return parts[0], found


def layer_name(subsystem, layer):
    return f"{subsystem}/" if layer == "." else layer


def layer_faults(root, files):
    faults = []
    for rel in files:
        subsystem, layer = layer_of(rel)
        if subsystem is None:
            continue
        levels = layer_levels(subsystem)
        if layer is None:
            names = ", ".join(layer_name(subsystem, name) for name in levels)
            faults.append(f"{rel}: outside the layers of {subsystem}/ ({names})")
            continue
        for line, target in includes(root, rel):
            other_subsystem, other = layer_of(target)
            if other_subsystem != subsystem:
                continue
            if other is None:
                faults.append(f"{rel}:{line}: includes {target}, which is in no layer")
            elif levels[other] > levels[layer]:
                faults.append(f"{rel}:{line}: includes {target}: layer "
                              f"{layer_name(subsystem, other)} is above "
                              f"{layer_name(subsystem, layer)}")
            elif levels[other] == levels[layer] and other != layer:
                faults.append(f"{rel}:{line}: includes {target}: layer "
                              f"{layer_name(subsystem, other)} sits beside "
                              f"{layer_name(subsystem, layer)}")
    return faults


def folder_graph(root, files):
    known = set(files)
    graph = {}
    for rel in files:
        here = os.path.dirname(rel)
        edges = graph.setdefault(here, {})
        for line, target in includes(root, rel):
            there = os.path.dirname(target)
            if target in known and there != here:
                edges.setdefault(there, f"{rel}:{line}")
    return graph


def loop_faults(graph):
    """One fault for every loop found by a depth-first walk, with an include that makes each step."""
    faults = []
    state = {}  # folder -> 1 while on the walk's path, 2 when done
    path = []

    def walk(folder):
        state[folder] = 1
        path.append(folder)
        for there in sorted(graph.get(folder, {})):
            if state.get(there) == 1:
                loop = path[path.index(there):] + [there]
                steps = [graph[a][b] for a, b in zip(loop, loop[1:])]
                faults.append("include loop " + " -> ".join(loop) + " (" + ", ".join(steps) + ")")
            elif state.get(there) is None:
                walk(there)
        path.pop()
        state[folder] = 2

    for folder in sorted(graph):
        if folder not in state:
            walk(folder)
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    files = list(source_files(root))
    faults = (folder_faults(root, files) + subsystem_faults(root, files) +
              path_faults(root, files) + layer_faults(root, files) +
              loop_faults(folder_graph(root, files)))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
