"""Runs a source check on small trees made for each case: each case is a set of files and the
fault fragments expected (none means the tree passes). Shared by the tests of the checks."""
import os
import subprocess
import sys
import tempfile


def run_cases(test, script, cases, count_faults_except=None):
    """Checks each case in a subtest of the unittest case test. With count_faults_except, the
    check's lines that do not start with it must be as many as the fragments expected."""
    for what, files, expected in cases:
        with test.subTest(what), tempfile.TemporaryDirectory() as root:
            for rel, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, script, root], capture_output=True, text=True)
            test.assertEqual(run.returncode, 1 if expected else 0, run.stderr)
            for fragment in expected:
                test.assertIn(fragment, run.stderr)
            if expected and count_faults_except:
                faults = [line for line in run.stderr.splitlines()
                          if not line.startswith(count_faults_except)]
                test.assertEqual(len(faults), len(expected), run.stderr)
