#!/usr/bin/env python3
"""scripts/test-costs.py on small build folders run by ctest: the list is
written from a run that timed every test of host and win64, and refused
after a run of part of the tests or of one configuration, or in a folder
where one is not configured, even when ctest's own record of earlier runs
holds every test; what it writes is the list and its heading in place, the
rest of the file as it was; and the heading in tests/CMakeLists.txt is the
one the script writes."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCRIPT = os.path.join(ROOT, 'scripts', 'test-costs.py')
LISTS = os.path.join(ROOT, 'tests', 'CMakeLists.txt')

# The tests of each configuration: name and the seconds it sleeps.
TESTS = {'host': [('host.slow', 1.2), ('host.quick', 0)],
         'win64': [('win64.slow', 1.2), ('win64.quick', 0), ('win64.only_here', 0)]}


def make_build(build, configured):
    """A build folder with the CONFIGURED configurations' tests, as
    scripts/test.sh leaves it before ctest runs."""
    for config in configured:
        os.makedirs(os.path.join(build, config), exist_ok=True)
        with open(os.path.join(build, config, 'CTestTestfile.cmake'), 'w') as f:
            for name, seconds in TESTS[config]:
                f.write(f'add_test({name} "sleep" "{seconds}")\n')


def run_tests(build, configs, regex=None):
    """A test run as scripts/test.sh makes it: one ctest over CONFIGS."""
    with open(os.path.join(build, 'CTestTestfile.cmake'), 'w') as f:
        f.write('subdirs(%s)\n' % ' '.join(f'"{c}"' for c in configs))
    os.makedirs(os.path.join(build, 'Testing', 'Temporary'), exist_ok=True)
    with open(os.path.join(build, 'Testing', 'Temporary', 'run-conditions.txt'), 'w') as f:
        f.write('2 processors, 2 jobs, load 0.5 as it began\n')
    subprocess.run(['ctest', '-j', '4'] + (['-R', regex] if regex else []), cwd=build, check=True,
                   capture_output=True)


class TestCosts(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        # The script writes the list of the tree it lies in: a tree of its own.
        os.makedirs(os.path.join(self.work, 'tree', 'scripts'))
        os.makedirs(os.path.join(self.work, 'tree', 'tests'))
        self.script = os.path.join(self.work, 'tree', 'scripts', 'test-costs.py')
        shutil.copy(SCRIPT, self.script)
        self.lists = os.path.join(self.work, 'tree', 'tests', 'CMakeLists.txt')
        shutil.copy(LISTS, self.lists)
        self.build = os.path.join(self.work, 'build')

    def tearDown(self):
        shutil.rmtree(self.work)

    def costs(self, *args):
        done = subprocess.run([sys.executable, self.script, self.build, '--min', '1'] + list(args),
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    CASES = [
        # (what, configured, runs: (configurations, -R) in turn, written, words of the refusal)
        ('a whole run', ('host', 'win64'), [(('host', 'win64'), None)], True, ''),
        ('a whole run after a part run', ('host', 'win64'), [(('win64',), None), (('host', 'win64'), None)], True, ''),
        ('a run of win64 in a folder where host is configured', ('host', 'win64'), [(('win64',), None)], False,
         'the run timed 0 of the 2 tests of host'),
        ('a run of win64 in a folder where host is not configured', ('win64',), [(('win64',), None)], False,
         'no tests configured'),
        ('a run of host alone', ('host', 'win64'), [(('host',), None)], False, 'tests of win64'),
        ('a part run after a whole run, its record holding every test', ('host', 'win64'),
         [(('host', 'win64'), None), (('host', 'win64'), 'quick')], False, 'the run timed 1 of the 2 tests of host'),
        ('a run that missed one test of a configuration', ('host', 'win64'), [(('host', 'win64'), 'slow|quick')],
         False, 'the run timed 2 of the 3 tests of win64 (not win64.only_here)'),
    ]

    def test_only_a_whole_run_of_every_configuration_is_written(self):
        with open(self.lists) as f:
            before = f.read()
        for what, configured, runs, written, refusal in self.CASES:
            with self.subTest(what):
                shutil.rmtree(self.build, ignore_errors=True)
                shutil.copy(LISTS, self.lists)
                make_build(self.build, configured)
                for configs, regex in runs:
                    run_tests(self.build, configs, regex)
                status, said = self.costs()
                with open(self.lists) as f:
                    after = f.read()
                if not written:
                    self.assertEqual(status, 1, said)
                    self.assertIn(refusal, said)
                    self.assertEqual(after, before, 'a refused run changed the list')
                    continue
                self.assertEqual(status, 0, said)
                listed = re.search(r'set\(LM_TEST_COSTS\n(.*?)\)\n', after, re.S).group(1).split('\n')
                self.assertEqual(sorted(line.split()[0] for line in listed if line), ['host.slow', 'win64.slow'])
                heading = after[after.index('# The costs below'):after.index('set(LM_TEST_COSTS')]
                self.assertIn('5 tests of\n# host and win64 timed (2 processors, 2 jobs, load 0.5 as it began)', heading)
                # The rest of the file as it was.
                cut = re.compile(re.escape('# The costs below') + r'.*?set\(LM_TEST_COSTS\n.*?\)\n', re.S)
                self.assertEqual(cut.sub('', after), cut.sub('', before))

    def test_the_heading_in_the_tests_list_is_the_scripts(self):
        make_build(self.build, ('host', 'win64'))
        run_tests(self.build, ('host', 'win64'))
        status, block = self.costs('--check')
        self.assertEqual(status, 0, block)
        heading = block[:block.index('set(LM_TEST_COSTS')]
        # What the run's facts are in the script's words may be anything: the words around them may not.
        pattern = re.escape(heading)
        for fact in re.findall(r'began (.*?) at ', heading) + ['unknown', '5 tests', '1 s',
                                                                '2 processors, 2 jobs, load 0.5 as it began']:
            pattern = pattern.replace(re.escape(fact), '.+?', 1)
        with open(LISTS) as f:
            text = f.read()
        at = text.find('# The costs below')
        written = text[at:text.index('set(LM_TEST_COSTS')] if at >= 0 else ''
        self.assertRegex(written, re.compile(pattern + r'\Z'), 'the heading of the list is not in the script\'s words')


if __name__ == '__main__':
    unittest.main()
