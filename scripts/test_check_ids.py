#!/usr/bin/env python3
"""The id check on small trees made here: each case is a set of files and the faults expected."""
import os
import unittest

from check_cases import run_cases

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_ids.py")

TABLE = ("constexpr uint32_t kStrName = 238;  // \"Name\"\n"
         "constexpr int kCmdOpen = 32771;\n"
         "constexpr int kCtlOk = 1;\n"
         "constexpr int kCtlListName = 1;\n")
PLANNER_TABLE = "namespace plannerid {\nconstexpr uint32_t kStrReady = 57345;\n}\n"

CASES = [
    # (what, {path: text}, expected fault fragments; none means the tree passes)
    ("names from the tables, values worked out at run time and ids below app pass",
     {"app/resource_ids.h": TABLE, "planner/ui/planner_ids.h": PLANNER_TABLE,
      "panels/ui/a.cpp": "void F(QWidget* w, int row) {\n"
                         "    w->setWindowTitle(LocalizedText(kStrName));\n"
                         "    Named(w, kCtlOk);\n"
                         "    w->setObjectName(QString::number(kFirstRow + row));\n"
                         "    SetCommandHandler(kCmdOpen, [] {});\n"
                         "    // LocalizedText(723) in a comment is no call\n"
                         "    Log(\"LocalizedText(12)\");\n"
                         "}\n",
      "planner/ui/p.cpp": "auto t = LocalizedText(plannerid::kStrReady);\n",
      "store/values/v.h": "constexpr int kStrNothing = 5;\n",
      "program/timer.cpp": "constexpr int kRefreshTimerId = 7;\nconstexpr int kBufferSize = 64;\n"},
     []),
    ("an id constant defined outside its table fails, as constant, macro, member or list",
     {"app/resource_ids.h": TABLE, "planner/ui/planner_ids.h": PLANNER_TABLE,
      "sport/a.cpp": "constexpr uint32_t kStrName = 723;\n#define kCmdSave 32772\n",
      "photo/ui/d.h": "class D {\n    static constexpr int kOkButtonId = 1;\n};\n",
      "logger/ui/g.cpp": 'const char* const kRadioIds[] = {"1269", "1266"};\n',
      "planner/ui/q.h": "constexpr uint32_t kStrElevation = 154;\n"},
     ["sport/a.cpp:1: defines the id kStrName = 723 outside its table (name it in "
      "app/resource_ids.h)",
      "sport/a.cpp:2: defines the id kCmdSave = 32772",
      "photo/ui/d.h:2: defines the id kOkButtonId = 1",
      'logger/ui/g.cpp:1: defines the id kRadioIds = {"1269", "1266"}',
      "planner/ui/q.h:1: defines the id kStrElevation = 154 outside its table (name it in "
      "planner/ui/planner_ids.h)"]),
    ("a bare number or a constant of no table passed as an id fails",
     {"app/resource_ids.h": TABLE, "planner/ui/planner_ids.h": PLANNER_TABLE,
      "webmap/ui/v.cpp": "void F(QWidget* w, bool c) {\n"
                         "    w->setToolTip(LocalizedText(12));\n"
                         "    w->setObjectName(QStringLiteral(\"1069\"));\n"
                         "    w->setWindowTitle(LocalizedText(c ? 217 : kStrName));\n"
                         "    auto* b = w->findChild<QPushButton*>(QString::number(2));\n"
                         "    w->setStatusTip(LocalizedText(kStrPrivate));\n"
                         "}\n"},
     ["webmap/ui/v.cpp:2: LocalizedText is given the bare number 12 as an id",
      'webmap/ui/v.cpp:3: setObjectName is given the bare number QStringLiteral("1069")',
      "webmap/ui/v.cpp:4: LocalizedText is given the bare number c ? 217 : kStrName",
      "webmap/ui/v.cpp:5: findChild is given the bare number QString::number(2)",
      "webmap/ui/v.cpp:6: LocalizedText is given kStrPrivate, an id its table "
      "(app/resource_ids.h) does not define"]),
    ("a control named by a text's, icon's or bitmap's id, or by a cast id, fails: a text may "
     "share its number with a control of the same window",
     {"app/resource_ids.h": TABLE + "constexpr int kCtlDatumCombo = 238;\n"
                                    "constexpr uint32_t kIconMap = 5;\n",
      "planner/ui/planner_ids.h": PLANNER_TABLE,
      "app/ui/page.cpp": "void F(QWidget* w, uint32_t title, int id) {\n"
                         "    w->setObjectName(IdName(kStrName));\n"
                         "    Named(new QLabel(w), kIconMap);\n"
                         "    auto* b = w->findChild<QGroupBox*>(IdName(static_cast<int>(title)));\n"
                         "    w->findChild<QComboBox*>(QString::number(kStrName))->hide();\n"
                         "    Named(new QLabel(w), (int)title);\n"
                         "    Named(new QComboBox(w), kCtlDatumCombo);\n"
                         "    w->setObjectName(IdName(id));\n"
                         "}\n"},
     ["app/ui/page.cpp:2: IdName names a control by kStrName, which is no control's id",
      "app/ui/page.cpp:3: Named names a control by kIconMap, which is no control's id",
      "app/ui/page.cpp:4: IdName names a control by the cast static_cast<int>(title)",
      "app/ui/page.cpp:5: findChild names a control by kStrName, which is no control's id",
      "app/ui/page.cpp:6: Named names a control by the cast (int)title"]),
    ("two names of one id of a kind fail; controls and other kinds may share numbers",
     {"app/resource_ids.h": TABLE + "constexpr uint32_t kStrTitle = 238;\n"
                                    "constexpr uint32_t kIconName = 238;\n",
      "planner/ui/planner_ids.h": PLANNER_TABLE},
     ["app/resource_ids.h:5: kStrTitle = 238 is a second name of kStrName"]),
]


class CheckIds(unittest.TestCase):
    def test_cases(self):
        run_cases(self, SCRIPT, CASES, count_faults_except="check_ids:")


if __name__ == "__main__":
    unittest.main()
