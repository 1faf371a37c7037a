#!/usr/bin/env python3
"""Checks that resource ids are named in their table only; exits 1 and lists every fault.

The ids of a program's texts, commands, menus, tool bars, icons, bitmaps, bars, panes and dialog
controls have their names in one table: the tracker's in app/resource_ids.h, the planner's in
planner/ui/planner_ids.h (PLANNER_FOLDERS use it, the other folders the tracker's). The rules, for
the sources of the subsystems from app up (the layers below app cannot see the table and keep
their own widgets' numbers):
  - An id constant is defined in a table only: elsewhere, a constant, enumerator or macro whose
    name says it is an id (ID_NAME: kStr..., kCmd..., kMenu..., kToolBar..., kIcon..., kBitmap...,
    kCtl..., kBar..., kPane..., or a name ending in Id or Ids; timers are no resources) and whose
    value is a number, a text of digits or a list of them is a fault.
  - A call that takes an id (ID_CALLS: the string loaders, the icon and bitmap paths, the menu
    and tool bar loaders, the commands of the frames, the helpers that name a control by its id,
    Qt's setObjectName and findChild) is given a name from the table, or a value worked out at
    run time: a bare number there (12, "1273", QString::number(12), c ? 217 : 218) is a fault,
    and so is a constant (kName, Class::kName) that the table does not define.
  - In a table, two names of one kind (the prefix: kStr, kCmd, ...) never share a number: an id
    has one name. Controls are exempt, as each dialog numbers its own.
  - A control is named by a control's, command's, bar's, pane's, dialog's or menu's id, never by
    a text's, an icon's or a bitmap's (CONTROL_CALLS): those are numbered apart from the controls,
    so a control named by one may take the name of another control of its window, which then
    finds, shows or hides the wrong one. A cast in the id of such a call is a fault too: it
    hides what kind of id the control is given.

Usage: check_ids.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import os
import re
import sys

# Checked from app up; the program's own folder too.
CHECKED = ["app", "logger", "webmap", "photo", "areamap", "panels", "sport", "sportviews", "upload",
           "planner", "program"]
TRACKER_TABLE = "app/resource_ids.h"
PLANNER_TABLE = "planner/ui/planner_ids.h"
PLANNER_FOLDERS = ("planner/",)

SKIP_DIRS = {".git", "build"}
SOURCE_EXT = (".h", ".cpp", ".inc")

ID_PREFIXES = ("Str", "Cmd", "Menu", "ToolBar", "Icon", "Bitmap", "Ctl", "Bar", "Pane")
ID_NAME = re.compile(r"^k(?:(?:" + "|".join(ID_PREFIXES) + r")[A-Z0-9]\w*|\w*[a-z0-9](?:Id|Ids))$")
NOT_AN_ID = re.compile(r"Timer")
# Names that look like ids and are none: the results of a command, a field of the logger's records.
NOT_IDS = {"kCmdNothingDone", "kCmdSuccess", "kCmdFailure", "kSatId", "kMenuReach"}

# The calls that take ids: the name and the places of its id arguments.
ID_CALLS = {
    # the string tables
    "LocalizedText": (0,), "LocalizedMessage": (0,), "LocalizedFormat": (0,),
    "LoadLocalizedString": (0,), "LoadLocalizedMessage": (0,), "XMessageBoxResource": (0,),
    # icons, bitmaps, menus and tool bars
    "IconResourcePath": (0,), "BitmapResourcePath": (0,), "LoadBitmapImageList": (1,),
    "LoadMenuResource": (0,), "LoadToolBarResource": (0,), "IconButton": (0,),
    "PaneButton": (0, 1), "CInitSplashScreenWnd": (1,),
    # texts of panes, pages and progress
    "CTitledPane": (0,), "CreateSideView": (0,), "AddBorderedPane": (2,), "SetPageTitle": (2,),
    "GpsProgress": (0,), "PhotoProgress": (0,),
    # commands of the frames and the area map
    "AddCommandAction": (0,), "SetCommandHandler": (0,), "SetUpdateHandler": (0,),
    "RunCommand": (0,), "QueryCommand": (0,), "UpdateCommand": (0,), "IsCommandEnabled": (0,),
    # controls named by their ids
    "setObjectName": (0,), "findChild": (0,), "findChildren": (0,), "ControlName": (0,),
    "Named": (1,), "IdName": (0,),
}
# The calls that name a control by its id, and the kinds of ids that name no control.
CONTROL_CALLS = {"setObjectName", "findChild", "findChildren", "ControlName", "Named", "IdName"}
NOT_CONTROL_ID = re.compile(r"\b(?:\w+::)*(k(?:Str|Icon|Bitmap)[A-Z0-9]\w*)")
CAST = re.compile(r"\b(?:static|reinterpret|const)_cast\s*<|\(\s*(?:unsigned|int|u?int\d+_t)\s*\)")

DEFINITION = re.compile(
    r"(?:#\s*define\s+(?P<macro>\w+)[ \t]+(?P<mvalue>[^\n]*)"
    r"|\b(?P<name>k\w+)\s*(?:\[[^\]\n]*\])?\s*=\s*(?P<value>\{[^{}]*\}|[^,;{}\n]+))")
NUMBER = re.compile(r"^\s*\(?\s*(?:0[xX][0-9a-fA-F]+|\d+)[uUlL]*\s*\)?\s*$")
DIGIT_TEXT = re.compile(r'^\s*(?:QStringLiteral\s*\(\s*)?(?:u8?|U|L)?"\d+"\s*\)?\s*$')
NUMBER_TO_TEXT = re.compile(r"^\s*(?:QString|QByteArray)::number\s*\((?P<inner>.*)\)\s*$", re.S)
CONDITIONAL = re.compile(r"\?(?P<yes>[^:?]+):(?P<no>[^:?]+)$", re.S)
CONSTANT = re.compile(r"^\s*(?:\w+::)*(?P<name>k[A-Z]\w*)\s*$")
TABLE_ENTRY = re.compile(r"\bconstexpr\s+[\w:]+\s+(k\w+)\s*=\s*(0[xX][0-9a-fA-F]+|\d+)")


def source_files(root):
    for top in CHECKED:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_EXT):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def without_comments(text):
    """The text with its comments blanked out (line breaks kept), string literals left as they are."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == '"' or (c == "'" and not (i > 0 and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def table_entries(root, rel):
    """{name: number} of a table; a missing table is empty."""
    path = os.path.join(root, rel)
    if not os.path.exists(path):
        return {}, []
    with open(path, encoding="utf-8") as f:
        text = without_comments(f.read())
    entries, order = {}, []
    for match in TABLE_ENTRY.finditer(text):
        entries[match.group(1)] = int(match.group(2), 0)
        order.append((match.group(1), int(match.group(2), 0),
                      text.count("\n", 0, match.start()) + 1))
    return entries, order


def is_number_value(value):
    """Whether a constant's value is a number, a text of digits, or a list of them alone."""
    value = value.strip()
    if value.startswith("{"):
        items = [item for item in value[1:-1].split(",") if item.strip()]
        return bool(items) and all(is_number_value(item) for item in items)
    return bool(NUMBER.match(value) or DIGIT_TEXT.match(value))


def definition_faults(rel, text):
    faults = []
    for match in DEFINITION.finditer(text):
        name = match.group("macro") or match.group("name")
        value = match.group("mvalue") if match.group("macro") else match.group("value")
        if (not ID_NAME.match(name) or NOT_AN_ID.search(name) or name in NOT_IDS or
                not is_number_value(value)):
            continue
        line = text.count("\n", 0, match.start()) + 1
        faults.append(f"{rel}:{line}: defines the id {name} = {' '.join(value.split())} outside its table "
                      f"(name it in {table_of(rel)})")
    return faults


def arguments(text, open_paren):
    """The arguments of the call whose "(" is at open_paren, split at its top-level commas."""
    depth, start, args = 0, open_paren + 1, []
    i = open_paren
    while i < len(text):
        c = text[i]
        if c == '"':
            j = i + 1
            while j < len(text) and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                args.append(text[start:i])
                return args
        elif c == "," and depth == 1:
            args.append(text[start:i])
            start = i + 1
        i += 1
    return args


def bare_number(arg):
    arg = arg.strip()
    inner = NUMBER_TO_TEXT.match(arg)
    if inner:
        arg = inner.group("inner").strip()
    if NUMBER.match(arg) or DIGIT_TEXT.match(arg):
        return True
    branches = CONDITIONAL.search(arg)
    return bool(branches) and (bare_number(branches.group("yes")) or
                               bare_number(branches.group("no")))


def outside_name(arg, table):
    """The constant an id argument names when the table does not define it, else None."""
    arg = arg.strip()
    inner = NUMBER_TO_TEXT.match(arg)
    if inner:
        arg = inner.group("inner")
    match = CONSTANT.match(arg)
    if not match or NOT_AN_ID.search(match.group("name")) or match.group("name") in table:
        return None
    return match.group("name")


CALL = re.compile(r"(?<![\w.])(?:[\w:]+::|\w+\s*(?:\.|->)\s*)?(?P<name>" +
                  "|".join(sorted(ID_CALLS, key=len, reverse=True)) +
                  r")\s*(?:<[^<>()]*>\s*)?\(")


STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def without_strings(text):
    """The text with the insides of its string literals blanked out, so that a call's name quoted in
    a text is no call; positions stay where they were."""
    return STRING.sub(lambda m: '"' + " " * (len(m.group(0)) - 2) + '"', text)


def call_faults(rel, text, table):
    faults = []
    for match in CALL.finditer(without_strings(text)):
        name = match.group("name")
        args = arguments(text, match.end() - 1)
        line = text.count("\n", 0, match.start()) + 1
        for index in ID_CALLS[name]:
            if index >= len(args):
                continue
            arg = " ".join(args[index].split())
            if name in CONTROL_CALLS:
                faults += control_faults(rel, line, name, arg)
            if bare_number(arg):
                faults.append(f"{rel}:{line}: {name} is given the bare number {arg} as an id "
                              f"(name it in {table_of(rel)})")
            else:
                outside = outside_name(arg, table)
                if outside:
                    faults.append(f"{rel}:{line}: {name} is given {outside}, an id its table "
                                  f"({table_of(rel)}) does not define")
    return faults


def control_faults(rel, line, name, arg):
    """The faults of the id a call names a control by: a text's, icon's or bitmap's id, or a cast.
    An id given through IdName is judged at that call."""
    if re.match(r"(?:\w+::)*IdName\s*\(", arg):
        return []
    text_id = NOT_CONTROL_ID.search(arg)
    if text_id:
        return [f"{rel}:{line}: {name} names a control by {text_id.group(1)}, which is no "
                f"control's id (a text may share its number with a control of the window: give "
                f"the control an id of its own)"]
    if CAST.search(arg):
        return [f"{rel}:{line}: {name} names a control by the cast {arg} (a cast hides what "
                f"kind of id it is: name the control by its own id)"]
    return []


def table_of(rel):
    return PLANNER_TABLE if rel.startswith(PLANNER_FOLDERS) else TRACKER_TABLE


def duplicate_faults(rel, order):
    faults = []
    seen = {}
    for name, number, line in order:
        kind = next((p for p in ID_PREFIXES if re.match(r"k" + p + r"[A-Z0-9]", name)), None)
        if kind is None or kind == "Ctl":
            continue
        if (kind, number) in seen:
            faults.append(f"{rel}:{line}: {name} = {number} is a second name of "
                          f"{seen[(kind, number)]} (an id has one name)")
        else:
            seen[(kind, number)] = name
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tables = {rel: table_entries(root, rel) for rel in (TRACKER_TABLE, PLANNER_TABLE)}
    faults = []
    for rel, (_, order) in tables.items():
        faults += duplicate_faults(rel, order)
    for rel in source_files(root):
        if rel in tables:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = without_comments(f.read())
        faults += definition_faults(rel, text)
        faults += call_faults(rel, text, tables[table_of(rel)][0])
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check_ids: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
