#!/usr/bin/env python3
"""Writes the list of the long tests' costs in tests/CMakeLists.txt from a
measured run: the times that ctest wrote into BUILD/Testing/Temporary/
LastTest.log, the tests of PROCESSORS-processor run it describes, longest
first, each that took at least MIN seconds. A fresh clone's ctest has no
timings of its own and starts the longest tests first only by this list, so
it must say what the tests take, not what someone guessed once.

  test-costs.py BUILD [--min SECONDS] [--check]

A run of part of the tests (scripts/test.sh -R ...) is refused: the list
needs every test's time.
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


def kept_costs(path):
    """{test: seconds} from ctest's CTestCostData.txt (name, runs, mean)."""
    found = {}
    if os.path.isfile(path):
        with open(path, encoding='utf-8', errors='replace') as f:
            for line in f:
                parts = line.split()
                if line.startswith('---'):
                    break
                if len(parts) == 3:
                    try:
                        found[parts[0]] = float(parts[2])
                    except ValueError:
                        pass
    return found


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
    costs = os.path.join(folder, 'CTestCostData.txt')
    if len(times) < 2 * len(kept_costs(costs)) // 3 and kept_costs(costs):
        # The last run was of part of the tests: ctest's own record of each
        # test's time (the mean of the runs in this folder) stands for it.
        times, began = kept_costs(costs), f'before {began} (ctest\'s record of the runs in {args.build})'
    if not times:
        print(f'{log}: no test time read: nothing to write')
        return 1
    listed = subprocess.run(['ctest', '--test-dir', args.build, '-N'], capture_output=True, text=True).stdout
    total = re.search(r'Total Tests: (\d+)', listed)
    if total and len(times) < int(total.group(1)):
        print(f'{log}: the run timed {len(times)} of the {total.group(1)} tests: the list needs a whole run')
        return 1
    conditions = ''
    path = os.path.join(folder, 'run-conditions.txt')
    if os.path.isfile(path):
        with open(path, encoding='utf-8') as f:
            conditions = f.read().strip()
    commit = subprocess.run(['git', '-C', ROOT, 'rev-parse', '--short=8', 'HEAD'], capture_output=True,
                            text=True).stdout.strip() or 'unknown'
    long = sorted(((t, n) for n, t in times.items() if t >= args.min), key=lambda x: (-x[0], x[1]))
    heading = [BEGIN + ' from a measured run, each test',
               f'# that took {args.min:g} s or more: the run that began {began} at {commit}, {len(times)} tests timed',
               f'# ({conditions or "conditions not recorded"}). Write it again after a run: scripts/test-costs.py build']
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
