#!/usr/bin/env python3
"""Checks the include structure of the source tree; exits 1 and lists every fault.

Two rules:
  - A subsystem split into layer sub-folders (LAYERS below, lowest first) calls only downward:
    a file of one layer includes headers of its own layer or of lower ones, never of a higher
    one, and every source file of such a subsystem sits in one of its layers.
  - No folders include each other in a loop: over every folder that holds sources, the graph
    "a file in folder A includes a header in folder B" has no cycle.

Usage: check_layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys

LAYERS = {
    "store": ["values", "records", "objects", "projects", "exchange", "ui"],
}

SKIP_DIRS = {".git", "build"}
SOURCE_EXT = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_EXT):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root).replace(os.sep, "/")


def includes(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        text = f.read()
    for match in INCLUDE.finditer(text):
        line = text.count("\n", 0, match.start()) + 1
        yield line, match.group(1)


def layer_of(path):
    """(subsystem, layer) of a path in a layered subsystem, layer None when outside them."""
    parts = path.split("/")
    if parts[0] not in LAYERS:
        return None, None
    if len(parts) > 2 and parts[1] in LAYERS[parts[0]]:
        return parts[0], parts[1]
    return parts[0], None


def layer_faults(root, files):
    faults = []
    for rel in files:
        subsystem, layer = layer_of(rel)
        if subsystem is None:
            continue
        order = LAYERS[subsystem]
        if layer is None:
            faults.append(f"{rel}: outside the layers of {subsystem}/ ({', '.join(order)})")
            continue
        for line, target in includes(root, rel):
            other_subsystem, other = layer_of(target)
            if other_subsystem != subsystem:
                continue
            if other is None:
                faults.append(f"{rel}:{line}: includes {target}, which is in no layer")
            elif order.index(other) > order.index(layer):
                faults.append(f"{rel}:{line}: includes {target}: layer {other} is above {layer}")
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
    faults = layer_faults(root, files) + loop_faults(folder_graph(root, files))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_layers: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
