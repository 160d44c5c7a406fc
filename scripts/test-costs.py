#!/usr/bin/env python3
"""Writes the list of the long tests' costs in tests/CMakeLists.txt from a
measured run: the times that ctest wrote into BUILD/Testing/Temporary/
LastTest.log, the tests of PROCESSORS-processor run it describes, longest
first, each that took at least MIN seconds. A fresh clone's ctest has no
timings of its own and starts the longest tests first only by this list, so
it must say what the tests take, not what someone guessed once.

  test-costs.py BUILD [--min SECONDS] [--check]

Only a whole run is measured: the last run must have timed every test of
each configuration whose tests scripts/test.sh runs (host and win64, each
configured in BUILD), and every one of them must have passed. A run of part
of the tests (scripts/test.sh -R ..., LM_ONLY=...) or of one configuration
(LM_CONFIGS=win64) is refused, and so is a build folder missing one of them;
no earlier record (ctest's own mean of the runs in BUILD) stands in for a
run. A run where a test failed, was ended at its time limit or did not start
is refused too, naming the tests: such a test's time is not what it takes
(one that fails at once would be listed at nothing, one ended at its limit
at the limit).
The list's heading names the run: the commit it tested (from
BUILD/Testing/Temporary/run-commit.txt), when it began (UTC), how many tests
it timed and the processors and load it ran on (from run-conditions.txt
beside it; scripts/test.sh writes both), and how many tests it lists.
--check prints the list that would be written and changes nothing."""
import argparse
import calendar
import os
import re
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
LISTS = os.path.join(ROOT, 'tests', 'CMakeLists.txt')
BEGIN = '# The costs below are written by scripts/test-costs.py'
# The configurations whose tests scripts/test.sh runs.
CONFIGS = ('host', 'win64')
START = 'set(LM_TEST_COSTS\n'


def measured(log):
    """From a ctest LastTest.log: {test: seconds} of the tests that passed,
    the tests that did not (failed, ended at their time limit, not started),
    and the run's start as ctest wrote it. A test counts as passed only by
    the outcome ctest wrote after its time, never by its output."""
    times, failed, began = {}, set(), ''
    name = seconds = None
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = re.match(r'Start testing: (.*)', line)
            if m:
                began = m.group(1).strip()
            m = re.match(r'\d+/\d+ Test: (\S+)', line)
            if m:
                name, seconds = m.group(1), None
                continue
            if name is None:
                continue
            # A test whose program was not found is logged with no command, "passed".
            if line.rstrip('\n') == 'Command: ""':
                failed.add(name)
                name = None
                continue
            m = re.match(r'Test time =\s*([\d.]+) sec', line)
            if m:
                seconds = float(m.group(1))
                continue
            if seconds is not None and re.match(r'Test (Passed\.|Pass Reason:)', line):
                times[name] = seconds
                name = None
            elif seconds is not None and re.match(r'Test (Failed\.|Fail Reason:)', line):
                failed.add(name)
                name = None
    return times, failed, began


def utc(began, log):
    """ctest's start, local time without a year ("Dec 16 04:54 UTC"), as
    "2026-12-16 04:54 UTC": the year is the log's (the run's end), one less
    when the run crossed a new year. None when it is not in ctest's form."""
    m = re.fullmatch(r'([A-Z][a-z]{2}) +(\d{1,2}) (\d{2}):(\d{2})(?: \S+)?', began)
    if not m or m.group(1) not in calendar.month_abbr:
        return None
    end = time.localtime(os.path.getmtime(log))
    month = list(calendar.month_abbr).index(m.group(1))
    year = end.tm_year - (month > end.tm_mon)
    at = time.mktime((year, month, int(m.group(2)), int(m.group(3)), int(m.group(4)), 0, 0, 0, -1))
    return time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime(at))


def listed(folder):
    """The names of the tests configured in FOLDER, or None when it is not configured."""
    if not os.path.isfile(os.path.join(folder, 'CTestTestfile.cmake')):
        return None
    out = subprocess.run(['ctest', '--test-dir', folder, '-N'], capture_output=True, text=True).stdout
    return set(re.findall(r'^\s*Test\s+#\d+: (\S+)', out, re.M))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('--min', type=int, default=12)
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    folder = os.path.join(args.build, 'Testing', 'Temporary')
    log = os.path.join(folder, 'LastTest.log')
    if not os.path.isfile(log):
        print(f'{log}: no run to measure (run scripts/test.sh first)')
        return 1
    times, failed, began = measured(log)
    began = utc(began, log)
    if began is None:
        print(f'{log}: no start of a ctest run in it: not a run to measure')
        return 1
    whole = {}
    for config in CONFIGS:
        names = listed(os.path.join(args.build, config))
        if not names:
            print(f'{os.path.join(args.build, config)}: no tests configured: the list needs a whole run of '
                  f'{" and ".join(CONFIGS)} (scripts/test.sh)')
            return 1
        bad = sorted(names & failed)
        if bad:
            print(f'{log}: {len(bad)} test{"s" if len(bad) > 1 else ""} of {config} did not pass (failed, ended at '
                  f'the time limit or not started): {", ".join(bad)}: their times are not what they take; the list '
                  'needs a whole run where every test passed')
            return 1
        missing = sorted(names - times.keys())
        if missing:
            print(f'{log}: the run timed {len(names) - len(missing)} of the {len(names)} tests of {config} '
                  f'(not {", ".join(missing[:3])}{", ..." if len(missing) > 3 else ""}): the list needs a whole run')
            return 1
        whole.update((n, times[n]) for n in names)
    times = whole
    conditions = ''
    path = os.path.join(folder, 'run-conditions.txt')
    if os.path.isfile(path):
        with open(path, encoding='utf-8') as f:
            conditions = f.read().strip()
    # The commit the run tested, as scripts/test.sh wrote it; a run of an
    # older test.sh, the one checked out now.
    commit = ''
    path = os.path.join(folder, 'run-commit.txt')
    if os.path.isfile(path):
        with open(path, encoding='utf-8') as f:
            commit = f.read().strip()
    commit = commit or subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short=8', 'HEAD'], capture_output=True,
                                      text=True).stdout.strip() or 'unknown'
    # Whole seconds, the minimum too: every cost written is at least the minimum the heading names.
    long = sorted(((round(t), n) for n, t in times.items() if t >= args.min), key=lambda x: (-x[0], x[1]))
    heading = [BEGIN + ' from a measured run, the',
               f'# {len(long)} tests that took {args.min} s or more: the whole run that began {began} at {commit}, '
               f'{len(times)} tests of',
               f'# {" and ".join(CONFIGS)} timed, each passed ({conditions or "conditions not recorded"}). Write it '
               'again after a whole run: scripts/test-costs.py build']
    block = '\n'.join(heading) + '\n' + START + ''.join(f'  {n} {t}\n' for t, n in long) + ')\n'
    if args.check:
        print(block, end='')
        return 0
    with open(LISTS, encoding='utf-8') as f:
        text = f.read()
    at = text.find(BEGIN)
    if at < 0:
        at = text.find(START)
    end = text.find(')\n', text.find(START)) + 2
    if at < 0 or end < 2:
        print(f'{LISTS}: the list of costs was not found')
        return 1
    with open(LISTS, 'w', encoding='utf-8') as f:
        f.write(text[:at] + block + text[end:])
    print(f'{LISTS}: {len(long)} costs written from {len(times)} tests timed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
