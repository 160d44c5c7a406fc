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
Whether a test was skipped (it passed without doing its work; ctest's log
calls it passed) is read from the JUnit record of the same run
(LastTest.junit.xml beside the log; scripts/test.sh has ctest write it): a
skipped test refuses the run as a failed one does, and the refusal names such
tests of every configuration at once.
Beside the list the script writes the run's record (tests/test-costs-run.txt:
the heading's facts and the times of the tests it lists, as ctest wrote them),
from which --record FILE writes the same list again: host.test_costs_list
compares that with the list in tests/CMakeLists.txt entry by entry.
--check prints the list that would be written and changes nothing.

  test-costs.py --record FILE      prints the list FILE's run gives"""
import argparse
import calendar
import os
import re
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
LISTS = os.path.join(ROOT, 'tests', 'CMakeLists.txt')
RECORD = os.path.join(ROOT, 'tests', 'test-costs-run.txt')
BEGIN = '# The costs below are written by scripts/test-costs.py'
# The configurations whose tests scripts/test.sh runs.
CONFIGS = ('host', 'win64')
START = 'set(LM_TEST_COSTS\n'


def measured(log):
    """From a ctest LastTest.log: {test: seconds} of the tests that passed,
    the tests that did not (failed, ended at their time limit, not started),
    every test it names, and the run's start as ctest wrote it. A test counts as passed only by
    the outcome ctest wrote after its time, never by its output."""
    times, failed, logged, began = {}, set(), set(), ''
    name = seconds = None
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = re.match(r'Start testing: (.*)', line)
            if m:
                began = m.group(1).strip()
            m = re.match(r'\d+/\d+ Test: (\S+)', line)
            if m:
                name, seconds = m.group(1), None
                logged.add(name)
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
    return times, failed, logged, began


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


def skipped_in(folder, logged):
    """The tests that the run's JUnit record (LastTest.junit.xml in FOLDER)
    marks skipped or not run, and None; or None and why it cannot tell (no
    record, or one of another run: not the tests LOGGED, those of the log)."""
    path = os.path.join(folder, 'LastTest.junit.xml')
    if not os.path.isfile(path):
        return None, f'{path}: no record of which tests were skipped (scripts/test.sh has ctest write it)'
    try:
        cases = list(ElementTree.parse(path).getroot().iter('testcase'))
    except ElementTree.ParseError as e:
        return None, f'{path}: not a JUnit record ({e})'
    if {c.get('name') for c in cases} != logged:
        return None, f'{path}: the record of another run than the log\'s (other tests)'
    return {c.get('name') for c in cases if c.get('status') == 'notrun' or c.find('skipped') is not None}, None


def counted(names, what):
    return f'{len(names)} test{"s" if len(names) > 1 else ""} of {what}'


def measure(build):
    """The facts of the last run in BUILD that the list is written from:
    {'began', 'commit', 'conditions', 'timed': the number of tests timed,
    'times': {test: seconds}}; None, having said why, when the run is not a
    whole one where every test passed."""
    folder = os.path.join(build, 'Testing', 'Temporary')
    log = os.path.join(folder, 'LastTest.log')
    if not os.path.isfile(log):
        print(f'{log}: no run to measure (run scripts/test.sh first)')
        return None
    times, failed, logged, began = measured(log)
    began = utc(began, log)
    if began is None:
        print(f'{log}: no start of a ctest run in it: not a run to measure')
        return None
    skipped, why = skipped_in(folder, logged)
    if why:
        print(why)
        return None
    configured = {}
    for config in CONFIGS:
        names = listed(os.path.join(build, config))
        if not names:
            print(f'{os.path.join(build, config)}: no tests configured: the list needs a whole run of '
                  f'{" and ".join(CONFIGS)} (scripts/test.sh)')
            return None
        configured[config] = names
    # Every test that did not pass, of every configuration, in one refusal.
    bad = []
    for config, names in configured.items():
        if names & failed:
            bad.append(f'{counted(names & failed, config)} did not pass (failed, ended at the time limit or not '
                       f'started): {", ".join(sorted(names & failed))}')
        if names & skipped - failed:
            bad.append(f'{counted(names & skipped - failed, config)} skipped: '
                       f'{", ".join(sorted(names & skipped - failed))}')
    if bad:
        print(f'{log}: {"; ".join(bad)}: their times are not what they take; the list needs a whole run where '
              'every test passed')
        return None
    whole = {}
    for config, names in configured.items():
        missing = sorted(names - times.keys())
        if missing:
            print(f'{log}: the run timed {len(names) - len(missing)} of the {len(names)} tests of {config} '
                  f'(not {", ".join(missing[:3])}{", ..." if len(missing) > 3 else ""}): the list needs a whole run')
            return None
        whole.update((n, times[n]) for n in names)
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
    return {'began': began, 'commit': commit, 'conditions': conditions or 'conditions not recorded',
            'timed': len(whole), 'times': whole}


def block(run, least):
    """The list's text, heading and entries, from a run's facts: the tests
    that took LEAST seconds or more, in whole seconds, longest first."""
    # Whole seconds, the minimum too: every cost written is at least the minimum the heading names.
    long = sorted(((round(t), n) for n, t in run['times'].items() if t >= least), key=lambda x: (-x[0], x[1]))
    heading = [BEGIN + ' from a measured run, the',
               f'# {len(long)} tests that took {least} s or more: the whole run that began {run["began"]} at '
               f'{run["commit"]}, {run["timed"]} tests of',
               f'# {" and ".join(CONFIGS)} timed, each passed ({run["conditions"]}). Write it '
               'again after a whole run: scripts/test-costs.py build']
    return '\n'.join(heading) + '\n' + START + ''.join(f'  {n} {t}\n' for t, n in long) + ')\n'


RECORD_HEADING = ('# The run the long tests\' costs in tests/CMakeLists.txt were written from, as\n'
                  '# scripts/test-costs.py measured it: the facts the list\'s heading names and the time\n'
                  '# ctest wrote for each test listed. host.test_costs_list writes the list from it again\n'
                  '# and compares; the script writes both from a whole run (never by hand).\n')


def record_text(run, least):
    """The run's record: what block() needs to write the same list again."""
    lines = [f'{key} {run[key]}' for key in ('commit', 'began', 'conditions', 'timed')] + [f'min {least}']
    lines += [f'test {n} {t:.2f}' for n, t in sorted(run['times'].items(), key=lambda e: (-e[1], e[0]))
              if t >= least]
    return RECORD_HEADING + '\n'.join(lines) + '\n'


def read_record(path):
    """A record's run and its minimum; None, having said why, for a file that is no record."""
    run, least = {'times': {}}, None
    try:
        with open(path, encoding='utf-8') as f:
            for n, line in enumerate(f, 1):
                line = line.rstrip('\n')
                if not line or line.startswith('#'):
                    continue
                key, _, value = line.partition(' ')
                if key == 'test':
                    name, _, seconds = value.partition(' ')
                    run['times'][name] = float(seconds)
                elif key in ('commit', 'began', 'conditions'):
                    run[key] = value
                elif key in ('timed', 'min'):
                    run[key] = int(value)
                else:
                    raise ValueError(f'line {n}: {line!r}')
    except (OSError, ValueError) as e:
        print(f'{path}: not a record of a run ({e})')
        return None, None
    missing = [k for k in ('commit', 'began', 'conditions', 'timed', 'min') if k not in run]
    if missing:
        print(f'{path}: not a record of a run (no {", ".join(missing)})')
        return None, None
    least = run.pop('min')
    if any(t < least for t in run['times'].values()):
        print(f'{path}: not a record of a run (a time under its minimum)')
        return None, None
    return run, least


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?')
    parser.add_argument('--min', type=int, default=12)
    parser.add_argument('--check', action='store_true')
    parser.add_argument('--record', metavar='FILE')
    args = parser.parse_args()
    if args.record:
        if args.build:
            parser.error('--record FILE writes the list of the recorded run: no build folder')
        run, least = read_record(args.record)
        if run is None:
            return 1
        print(block(run, least), end='')
        return 0
    if not args.build:
        parser.error('the build folder of the run is needed')
    run = measure(args.build)
    if run is None:
        return 1
    text = block(run, args.min)
    if args.check:
        print(text, end='')
        return 0
    with open(LISTS, encoding='utf-8') as f:
        lists = f.read()
    at = lists.find(BEGIN)
    if at < 0:
        at = lists.find(START)
    end = lists.find(')\n', lists.find(START)) + 2
    if at < 0 or end < 2:
        print(f'{LISTS}: the list of costs was not found')
        return 1
    with open(LISTS, 'w', encoding='utf-8') as f:
        f.write(lists[:at] + text + lists[end:])
    with open(RECORD, 'w', encoding='utf-8') as f:
        f.write(record_text(run, args.min))
    long = text.count('\n  ')
    print(f'{LISTS}: {long} costs written from {run["timed"]} tests timed; the run kept in {RECORD}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
