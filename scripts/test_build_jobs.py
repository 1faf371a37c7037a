#!/usr/bin/env python3
"""How many jobs scripts/build.sh asks of cmake: run on a copy of the script with a cmake of our
own on PATH that writes down its arguments."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "build.sh")

FAKE_CMAKE = """#!/bin/sh
echo "$*" >> "$CMAKE_CALLS"
"""

CASES = [
    # (what, environment, expected -j value; None means the script refuses)
    ("the cores this process may use by default", {},
     subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip()),
    ("JOBS asks for fewer", {"JOBS": "3"}, "3"),
    ("CMAKE_BUILD_PARALLEL_LEVEL is honoured", {"CMAKE_BUILD_PARALLEL_LEVEL": "2"}, "2"),
    ("JOBS wins over CMAKE_BUILD_PARALLEL_LEVEL",
     {"JOBS": "1", "CMAKE_BUILD_PARALLEL_LEVEL": "6"}, "1"),
    ("a word is refused", {"JOBS": "four"}, None),
    ("zero is refused", {"JOBS": "0"}, None),
]


class BuildJobsTest(unittest.TestCase):
    def run_script(self, extra):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "scripts"))
            os.makedirs(os.path.join(root, "bin"))
            shutil.copy(SCRIPT, os.path.join(root, "scripts", "build.sh"))
            cmake = os.path.join(root, "bin", "cmake")
            with open(cmake, "w") as f:
                f.write(FAKE_CMAKE)
            os.chmod(cmake, os.stat(cmake).st_mode | stat.S_IXUSR)
            calls = os.path.join(root, "calls")
            env = {k: v for k, v in os.environ.items()
                   if k not in ("JOBS", "CMAKE_BUILD_PARALLEL_LEVEL")}
            env.update(extra)
            env["PATH"] = os.path.join(root, "bin") + os.pathsep + env.get("PATH", "")
            env["CMAKE_CALLS"] = calls
            done = subprocess.run(["bash", os.path.join(root, "scripts", "build.sh"), "test"],
                                  env=env, capture_output=True, text=True)
            lines = open(calls).read().splitlines() if os.path.exists(calls) else []
            return done, [line for line in lines if line.startswith("--build")]

    def test_cases(self):
        for what, extra, expected in CASES:
            with self.subTest(what):
                done, builds = self.run_script(extra)
                if expected is None:
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertIn("must be a positive number", done.stderr)
                    self.assertEqual(builds, [])
                else:
                    self.assertEqual(done.returncode, 0, done.stderr)
                    self.assertEqual(len(builds), 1, builds)
                    words = builds[0].split()
                    self.assertEqual(words[words.index("-j") + 1], expected)


if __name__ == "__main__":
    unittest.main()
