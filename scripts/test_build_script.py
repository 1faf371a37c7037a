#!/usr/bin/env python3
"""scripts/build.sh run from a copy in a tree of its own, against a cmake that only records its
calls: the release build leaves the benchmarks out, and a folder that an earlier script
configured with them is configured again."""
import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "build.sh")

# Records each call; a configure call writes the cache entries it was given, as cmake does.
FAKE_CMAKE = """#!/usr/bin/env python3
import os, sys
args = sys.argv[1:]
with open(os.environ["CMAKE_CALLS"], "a") as log:
    log.write(" ".join(args) + "\\n")
if "-S" in args:
    folder = args[args.index("-B") + 1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "CMakeCache.txt"), "w") as cache:
        for arg in args:
            if arg.startswith("-D"):
                name, value = arg[2:].split("=", 1)
                kind = "STRING" if name == "CMAKE_BUILD_TYPE" else "BOOL"
                cache.write("%s:%s=%s\\n" % (name, kind, value))
    open(os.path.join(folder, "build.ninja"), "w").close()
"""


class BuildScriptTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.root, "scripts"))
        shutil.copy(SCRIPT, os.path.join(self.root, "scripts", "build.sh"))
        tools = os.path.join(self.root, "tools")
        os.makedirs(tools)
        cmake = os.path.join(tools, "cmake")
        with open(cmake, "w") as f:
            f.write(FAKE_CMAKE)
        os.chmod(cmake, os.stat(cmake).st_mode | stat.S_IXUSR)
        self.calls = os.path.join(self.root, "calls.txt")
        self.env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"],
                        CMAKE_CALLS=self.calls)

    def tearDown(self):
        shutil.rmtree(self.root)

    def build(self, kind):
        """The cmake calls of one run of the script."""
        if os.path.exists(self.calls):
            os.remove(self.calls)
        subprocess.run([os.path.join(self.root, "scripts", "build.sh"), kind], env=self.env,
                       check=True)
        with open(self.calls) as f:
            return f.read().splitlines()

    def configures(self, calls):
        return [c for c in calls if " -S " in " " + c]

    def test_release_leaves_the_benchmarks_out_and_configures_once(self):
        calls = self.build("release")
        self.assertEqual(len(self.configures(calls)), 1, calls)
        self.assertIn("-DGTS_BENCH=OFF", calls[0].split())
        self.assertTrue(calls[-1].startswith("--build"), calls)
        # The next run only builds.
        self.assertEqual(self.configures(self.build("release")), [])

    def test_a_folder_configured_with_the_benchmarks_is_configured_again(self):
        folder = os.path.join(self.root, "build", "release")
        os.makedirs(folder)
        with open(os.path.join(folder, "CMakeCache.txt"), "w") as cache:
            cache.write("CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\nGTS_SANITIZE:BOOL=OFF\n"
                        "GTS_TESTS:BOOL=OFF\nGTS_BENCH:BOOL=ON\n")
        open(os.path.join(folder, "build.ninja"), "w").close()
        configures = self.configures(self.build("release"))
        self.assertEqual(len(configures), 1)
        self.assertIn("-DGTS_BENCH=OFF", configures[0].split())

    def test_the_bench_build_keeps_its_benchmarks(self):
        configures = self.configures(self.build("bench"))
        self.assertEqual(len(configures), 1)
        self.assertIn("-DGTS_BENCH=ON", configures[0].split())


if __name__ == "__main__":
    unittest.main()
