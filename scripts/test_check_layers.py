#!/usr/bin/env python3
"""The layer check on small trees made here: each case is a set of files and the faults expected."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CASES = [
    # (what, {path: text}, expected fault fragments; none means the tree passes)
    ("downward includes pass",
     {"store/objects/a.cpp": '#include "store/records/b.h"\n#include "base/c.h"\n',
      "store/records/b.h": "", "base/c.h": ""}, []),
    ("an upward include fails",
     {"store/objects/a.cpp": '#include <vector>\n#include "store/projects/p.h"\n',
      "store/projects/p.h": ""},
     ["store/objects/a.cpp:2: includes store/projects/p.h: layer projects is above objects"]),
    ("a file outside the layers fails",
     {"store/loose.cpp": ""}, ["store/loose.cpp: outside the layers of store/"]),
    ("an include of a folder in no layer fails",
     {"store/values/v.cpp": '#include "store/misc/m.h"\n', "store/misc/m.h": ""},
     ["includes store/misc/m.h, which is in no layer", "store/misc/m.h: outside the layers"]),
    ("folders including each other fail",
     {"base/a.h": '#include "platform/b.h"\n', "platform/b.h": '#include "base/a.h"\n'},
     ["include loop base -> platform -> base (base/a.h:1, platform/b.h:1)"]),
    ("a loop of three folders fails",
     {"a/x.h": '#include "b/y.h"\n', "b/y.h": '#include "c/z.h"\n', "c/z.h": '#include "a/x.h"\n'},
     ["include loop a -> b -> c -> a"]),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for rel, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                    with open(os.path.join(root, rel), "w") as f:
                        f.write(text)
                run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
                self.assertEqual(run.returncode, 1 if expected else 0, run.stderr)
                for fragment in expected:
                    self.assertIn(fragment, run.stderr)


if __name__ == "__main__":
    unittest.main()
