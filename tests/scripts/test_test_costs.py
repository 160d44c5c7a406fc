#!/usr/bin/env python3
"""scripts/test-costs.py on small build folders run by ctest (TestCosts): the
list is written from a run that timed every test of host and win64, each of
which passed, and refused after a run of part of the tests or of one
configuration, or in a folder where one is not configured, even when ctest's
own record of earlier runs holds every test; refused after a run where a
test failed, was ended at its time limit, did not start or was skipped,
naming every such test of both configurations; refused when the log is not a
ctest run's or the run's JUnit record is missing; what it writes is the list
and its heading in place, the rest of the file as it was, and the run's
record, from which --record writes the same list again.
The list in tests/CMakeLists.txt (TheList): it is, entry by entry and word by
word, the list the script writes from the record of the run it names
(tests/test-costs-run.txt); that run was (a commit of this tree's history, a
run begun after that commit and not later than now); and every entry names a
test that the configured build folders have (LM_TEST_BUILD: the folder
holding host and win64). Tests missing from the list are not judged: only a
run tells a long test from a short one, and the list is written from a run
again.
Exit status 77 (skipped) when every test that ran passed and one was skipped."""
import calendar
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SCRIPT = os.path.join(ROOT, 'scripts', 'test-costs.py')
LISTS = os.path.join(ROOT, 'tests', 'CMakeLists.txt')
RECORD = os.path.join(ROOT, 'tests', 'test-costs-run.txt')
CONFIGS = ('host', 'win64')

# The tests of each configuration: name, command and properties. One passes
# by its output (ctest logs the reason, not "Test Passed."). A slow test
# sleeps well past the minimum the script is given (MIN): on a machine at a
# load of 70 a test that runs `true` took over a second.
MIN = 3
TESTS = {'host': [('host.slow', 'sleep 4', ''), ('host.quick', 'true', '')],
         'win64': [('win64.slow', 'sleep 4', ''), ('win64.quick', 'true', ''),
                   ('win64.only_here', 'echo here', 'PASS_REGULAR_EXPRESSION here')]}
# What a test broken on purpose runs instead.
BROKEN = {'fails': ('false', ''),
          'fails by its output': ('echo gone', 'PASS_REGULAR_EXPRESSION here'),
          'ends at its limit': ('sleep 4', 'TIMEOUT 0.3'),
          'does not start': ('/nonexistent/program', ''),
          'skips': ('sh -c "exit 77"', 'SKIP_RETURN_CODE 77')}


def make_build(build, configured, broken=()):
    """A build folder with the CONFIGURED configurations' tests, as
    scripts/test.sh leaves it before ctest runs; BROKEN: (test, how) pairs."""
    broken = dict(broken)
    for config in configured:
        os.makedirs(os.path.join(build, config), exist_ok=True)
        with open(os.path.join(build, config, 'CTestTestfile.cmake'), 'w') as f:
            for name, command, properties in TESTS[config]:
                command, properties = BROKEN.get(broken.get(name), (command, properties))
                f.write(f'add_test({name} {command})\n')
                if properties:
                    f.write(f'set_tests_properties({name} PROPERTIES {properties})\n')


def run_tests(build, configs, regex=None):
    """A test run as scripts/test.sh makes it: one ctest over CONFIGS."""
    with open(os.path.join(build, 'CTestTestfile.cmake'), 'w') as f:
        f.write('subdirs(%s)\n' % ' '.join(f'"{c}"' for c in configs))
    os.makedirs(os.path.join(build, 'Testing', 'Temporary'), exist_ok=True)
    with open(os.path.join(build, 'Testing', 'Temporary', 'run-conditions.txt'), 'w') as f:
        f.write('2 processors, 2 jobs, load 0.5 as it began\n')
    with open(os.path.join(build, 'Testing', 'Temporary', 'run-commit.txt'), 'w') as f:
        f.write('0123abcd\n')
    # A test broken on purpose fails the run: ctest's status says nothing here.
    junit = os.path.join(build, 'Testing', 'Temporary', 'LastTest.junit.xml')
    subprocess.run(['ctest', '-j', '4', '--output-junit', junit] + (['-R', regex] if regex else []), cwd=build,
                   capture_output=True)


def entries(text):
    """The list's (test, seconds) and its heading, from the text of tests/CMakeLists.txt."""
    at = text.find('# The costs below')
    start = text.index('set(LM_TEST_COSTS\n')
    body = text[start:text.index(')\n', start)].split('\n')[1:]
    return [tuple(line.split()) for line in body if line.strip()], text[at:start] if at >= 0 else ''


def list_block(text):
    """The list's text in tests/CMakeLists.txt, its heading included, as the script writes it."""
    start = text.index('set(LM_TEST_COSTS\n')
    return text[text.index('# The costs below'):text.index(')\n', start) + 2]


def from_record(record):
    """The list the script writes from a run's record (its text)."""
    with tempfile.NamedTemporaryFile('w', suffix='.txt') as f:
        f.write(record)
        f.flush()
        done = subprocess.run([sys.executable, SCRIPT, '--record', f.name], capture_output=True, text=True)
    assert done.returncode == 0, done.stdout + done.stderr
    return done.stdout


def log_change(change):
    """A change of the last run's log: CHANGE(its text) is written in its place."""
    def apply(folder):
        log = os.path.join(folder, 'LastTest.log')
        with open(log) as f:
            text = f.read()
        with open(log, 'w') as f:
            f.write(change(text))
    return apply


class TestCosts(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.work)

    def case(self, n, configured, broken, runs, change=None):
        """Case N in a folder of its own: the script in a tree of its own
        (it writes the list of the tree it lies in) and a build folder with
        CONFIGURED's tests, BROKEN ones among them, run as RUNS say; CHANGE
        rewrites the last run's log. The script's status, what it said, the
        list before and after, the minute the last run began in, and the
        run's record written beside the list (None when none was)."""
        tree, build = os.path.join(self.work, str(n), 'tree'), os.path.join(self.work, str(n), 'build')
        os.makedirs(os.path.join(tree, 'scripts'))
        os.makedirs(os.path.join(tree, 'tests'))
        shutil.copy(SCRIPT, os.path.join(tree, 'scripts'))
        shutil.copy(LISTS, os.path.join(tree, 'tests'))
        record = os.path.join(tree, 'tests', os.path.basename(RECORD))
        make_build(build, configured, broken)
        for configs, regex in runs:
            began = time.time() // 60 * 60
            run_tests(build, configs, regex)
        if change:
            change(os.path.join(build, 'Testing', 'Temporary'))
        done = subprocess.run(
            [sys.executable, os.path.join(tree, 'scripts', 'test-costs.py'), build, '--min', str(MIN)],
            capture_output=True, text=True)
        with open(os.path.join(tree, 'tests', 'CMakeLists.txt')) as f:
            after = f.read()
        with open(LISTS) as f:
            before = f.read()
        kept = None
        if os.path.isfile(record):
            with open(record) as f:
                kept = f.read()
        return done.returncode, done.stdout, before, after, began, kept

    def cases(self, cases):
        """The cases' outcomes, each case run beside the others (each run sleeps)."""
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            return list(pool.map(lambda c: self.case(c[0], *c[1]), enumerate(cases)))

    WHOLE = (('host', 'win64'), None)
    CASES = [
        # (what, configured, broken tests, runs: (configurations, -R) in turn, written, words of the refusal)
        ('a whole run', CONFIGS, (), [WHOLE], True, ''),
        ('a whole run after a part run', CONFIGS, (), [(('win64',), None), WHOLE], True, ''),
        ('a run of win64 in a folder where host is configured', CONFIGS, (), [(('win64',), None)], False,
         'the run timed 0 of the 2 tests of host'),
        ('a run of win64 in a folder where host is not configured', ('win64',), (), [(('win64',), None)], False,
         'no tests configured'),
        ('a run of host alone', CONFIGS, (), [(('host',), None)], False, 'tests of win64'),
        ('a part run after a whole run, its record holding every test', CONFIGS, (),
         [WHOLE, (('host', 'win64'), 'quick')], False, 'the run timed 1 of the 2 tests of host'),
        ('a run that missed one test of a configuration', CONFIGS, (), [(('host', 'win64'), 'slow|quick')],
         False, 'the run timed 2 of the 3 tests of win64 (not win64.only_here)'),
        # A test that fails at once would be listed at nothing, one ended at its limit at the limit.
        ('a whole run where a test failed', CONFIGS, [('win64.quick', 'fails')], [WHOLE], False,
         '1 test of win64 did not pass (failed, ended at the time limit or not started): win64.quick:'),
        ('a whole run where a test failed by its output', CONFIGS, [('win64.only_here', 'fails by its output')],
         [WHOLE], False, 'did not pass (failed, ended at the time limit or not started): win64.only_here:'),
        ('a whole run where a test was ended at its time limit', CONFIGS, [('host.slow', 'ends at its limit')],
         [WHOLE], False, '1 test of host did not pass (failed, ended at the time limit or not started): host.slow:'),
        ('a whole run where a test did not start', CONFIGS, [('host.quick', 'does not start')], [WHOLE], False,
         'did not pass (failed, ended at the time limit or not started): host.quick:'),
        ('a whole run where two tests failed', CONFIGS, [('win64.slow', 'fails'), ('win64.quick', 'ends at its limit')],
         [WHOLE], False, '2 tests of win64 did not pass (failed, ended at the time limit or not started): '
         'win64.quick, win64.slow:'),
        # ctest's log calls a skipped test passed; its time is that of a test that did nothing.
        ('a whole run where a test was skipped', CONFIGS, [('win64.quick', 'skips')], [WHOLE], False,
         ': 1 test of win64 skipped: win64.quick: their times are not what they take'),
        ('a whole run where tests of both configurations failed or were skipped', CONFIGS,
         [('host.quick', 'fails'), ('win64.slow', 'skips'), ('win64.only_here', 'fails by its output')], [WHOLE],
         False, ': 1 test of host did not pass (failed, ended at the time limit or not started): host.quick; '
         '1 test of win64 did not pass (failed, ended at the time limit or not started): win64.only_here; '
         '1 test of win64 skipped: win64.slow: their times'),
        ('a whole run after a run where a test failed', CONFIGS, (), [(('host',), None), WHOLE], True, ''),
    ]

    def test_only_a_whole_run_of_every_configuration_each_test_passed_is_written(self):
        outcomes = self.cases([(configured, broken, runs) for _, configured, broken, runs, _, _ in self.CASES])
        for (what, _, _, runs, written, refusal), (status, said, before, after, began, kept) in zip(self.CASES,
                                                                                                    outcomes):
            with self.subTest(what):
                if not written:
                    self.assertEqual(status, 1, said)
                    self.assertIn(refusal, said)
                    self.assertEqual(after, before, 'a refused run changed the list')
                    self.assertIsNone(kept, 'a refused run was kept as the list\'s')
                    continue
                self.assertEqual(status, 0, said)
                listed, heading = entries(after)
                # Whole seconds, none under the minimum (a loaded machine may take longer).
                self.assertEqual(sorted(n for n, _ in listed), ['host.slow', 'win64.slow'])
                self.assertTrue(all(t.isdigit() and int(t) >= MIN for _, t in listed), listed)
                self.assertIn(f'the\n# 2 tests that took {MIN} s or more: ', heading)
                self.assertIn(' at 0123abcd, 5 tests of\n# host and win64 timed, each passed '
                              '(2 processors, 2 jobs, load 0.5 as it began)', heading)
                # When the last run began, in UTC: ctest wrote it in local time, without the year.
                when = re.search(r'began (\d{4}-\d\d-\d\d \d\d:\d\d) UTC at', heading)
                self.assertTrue(when, heading)
                when = calendar.timegm(time.strptime(when[1], '%Y-%m-%d %H:%M'))
                self.assertTrue(began <= when <= time.time(), heading)
                # The rest of the file as it was.
                cut = re.compile(re.escape('# The costs below') + r'.*?set\(LM_TEST_COSTS\n.*?\)\n', re.S)
                self.assertEqual(cut.sub('', after), cut.sub('', before))
                # The run's record writes the same list again.
                self.assertIsNotNone(kept, 'no record of the run beside the list')
                self.assertEqual(from_record(kept), list_block(after))

    def test_a_log_that_is_no_ctest_run_is_refused(self):
        outcome = re.compile(r'^Test (Passed\.|Failed\.|Pass Reason:|Fail Reason:)\n', re.M)
        cases = [
            ('an empty log', log_change(lambda text: ''), 'no start of a ctest run'),
            ('a log of times without outcomes', log_change(lambda text: outcome.sub('', text)),
             'the run timed 0 of the 2'),
            ('a log without its start', log_change(lambda text: re.sub(r'^Start testing: .*\n', '', text, flags=re.M)),
             'no start of a ctest run'),
            ('a run without its JUnit record', lambda folder: os.remove(os.path.join(folder, 'LastTest.junit.xml')),
             'no record of which tests were skipped'),
            ('the JUnit record of another run', log_change(lambda text: re.sub(r'(\d+/\d+ Test(?:ing)?: )win64\.quick',
                                                                                r'\1win64.other', text)),
             'the record of another run'),
        ]
        outcomes = self.cases([(CONFIGS, (), [self.WHOLE], change) for _, change, _ in cases])
        for (what, _, refusal), (status, said, before, after, _, _) in zip(cases, outcomes):
            with self.subTest(what):
                self.assertEqual(status, 1, said)
                self.assertIn(refusal, said)
                self.assertEqual(after, before, 'a refused log changed the list')


class TheList(unittest.TestCase):
    """The list in tests/CMakeLists.txt."""

    def setUp(self):
        with open(LISTS) as f:
            self.listed, self.heading = entries(f.read())

    def git(self, *args):
        return subprocess.run(['git', '-C', ROOT] + list(args), capture_output=True, text=True)

    def test_the_list_is_what_the_script_writes_from_the_run_it_names(self):
        with open(LISTS) as f:
            written = list_block(f.read())
        with open(RECORD) as f:
            record = f.read()
        # Entry by entry, then the whole text (the heading's words and figures too).
        again = from_record(record)
        self.assertEqual(entries(written)[0], entries(again)[0],
                         'the list is not the one the run it names gives (scripts/test-costs.py --record '
                         f'{os.path.relpath(RECORD, ROOT)})')
        self.assertEqual(written, again)

        # The run was: its commit is one of this tree's history, and it began after that commit and before now.
        facts = dict(line.split(' ', 1) for line in record.splitlines() if line and not line.startswith('#'))
        commit = facts['commit']
        self.assertRegex(facts['conditions'], r'^\d+ processors, \d+ jobs, load [\d.]+ as it began$')
        self.assertEqual(self.git('rev-parse', '--verify', '--quiet', commit + '^{commit}').returncode, 0,
                         f'{commit} is no commit of this tree')
        self.assertEqual(self.git('merge-base', '--is-ancestor', commit, 'HEAD').returncode, 0,
                         f'{commit} is not in the history of HEAD')
        began = calendar.timegm(time.strptime(facts['began'], '%Y-%m-%d %H:%M UTC'))
        made = int(self.git('log', '-1', '--format=%ct', commit).stdout)
        self.assertLessEqual(made // 60 * 60, began, f'the run began before {commit} was made')
        self.assertLessEqual(began, time.time(), 'the run begins later than now')

    def test_every_entry_names_a_test_that_exists(self):
        build = os.environ.get('LM_TEST_BUILD')
        if not build:
            self.skipTest('LM_TEST_BUILD (the build folder holding host and win64) is not set')
        others = [n for n, _ in self.listed if n.split('.')[0] not in CONFIGS]
        self.assertEqual(others, [], f'entries of no configuration the script lists ({", ".join(CONFIGS)})')
        for config in CONFIGS:
            with self.subTest(config):
                folder = os.path.join(build, config)
                if not os.path.isfile(os.path.join(folder, 'CTestTestfile.cmake')):
                    self.skipTest(f'{folder} is not configured: its entries cannot be compared')
                out = subprocess.run(['ctest', '--test-dir', folder, '-N'], capture_output=True, text=True).stdout
                tests = set(re.findall(r'^\s*Test\s+#\d+: (\S+)', out, re.M))
                self.assertTrue(tests, f'ctest lists no tests in {folder}')
                gone = [n for n, _ in self.listed if n.startswith(config + '.') and n not in tests]
                self.assertEqual(gone, [], f'entries that name no test of {folder}')


if __name__ == '__main__':
    result = unittest.main(exit=False, verbosity=2).result
    sys.exit(1 if not result.wasSuccessful() else 77 if result.skipped else 0)
