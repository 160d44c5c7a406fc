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
configured in BUILD). A run of part of the tests (scripts/test.sh -R ...,
LM_ONLY=...) or of one configuration (LM_CONFIGS=win64) is refused, and so
is a build folder missing one of them; no earlier record (ctest's own mean
of the runs in BUILD) stands in for a run.
The list's heading names the run: the commit it tested, when it began, how
many tests it timed and the processors and load it ran on (from
BUILD/Testing/Temporary/run-conditions.txt, which scripts/test.sh writes).
--check prints the list that would be written and changes nothing."""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
LISTS = os.path.join(ROOT, 'tests', 'CMakeLists.txt')
BEGIN = '# The costs below are written by scripts/test-costs.py'
# The configurations whose tests scripts/test.sh runs.
CONFIGS = ('host', 'win64')
START = 'set(LM_TEST_COSTS\n'


def measured(log):
    """{test: seconds} and the run's start, from a ctest LastTest.log."""
    times, name, began = {}, None, ''
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = re.match(r'Start testing: (.*)', line)
            if m:
                began = m.group(1).strip()
            m = re.match(r'\d+/\d+ Test: (\S+)', line)
            if m:
                name = m.group(1)
                continue
            m = re.match(r'Test time =\s*([\d.]+) sec', line)
            if m and name:
                times[name] = float(m.group(1))
                name = None
    return times, began


def listed(folder):
    """The names of the tests configured in FOLDER, or None when it is not configured."""
    if not os.path.isfile(os.path.join(folder, 'CTestTestfile.cmake')):
        return None
    out = subprocess.run(['ctest', '--test-dir', folder, '-N'], capture_output=True, text=True).stdout
    return set(re.findall(r'^\s*Test\s+#\d+: (\S+)', out, re.M))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('--min', type=float, default=12)
    parser.add_argument('--check', action='store_true')
    args = parser.parse_args()
    folder = os.path.join(args.build, 'Testing', 'Temporary')
    log = os.path.join(folder, 'LastTest.log')
    if not os.path.isfile(log):
        print(f'{log}: no run to measure (run scripts/test.sh first)')
        return 1
    times, began = measured(log)
    whole = {}
    for config in CONFIGS:
        names = listed(os.path.join(args.build, config))
        if not names:
            print(f'{os.path.join(args.build, config)}: no tests configured: the list needs a whole run of '
                  f'{" and ".join(CONFIGS)} (scripts/test.sh)')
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
    commit = subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short=8', 'HEAD'], capture_output=True,
                            text=True).stdout.strip() or 'unknown'
    long = sorted(((t, n) for n, t in times.items() if t >= args.min), key=lambda x: (-x[0], x[1]))
    heading = [BEGIN + ' from a measured run, each test',
               f'# that took {args.min:g} s or more: the whole run that began {began} at {commit}, {len(times)} tests of',
               f'# {" and ".join(CONFIGS)} timed ({conditions or "conditions not recorded"}). Write it again after a '
               'whole run: scripts/test-costs.py build']
    block = '\n'.join(heading) + '\n' + START + ''.join(f'  {n} {round(t)}\n' for t, n in long) + ')\n'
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
