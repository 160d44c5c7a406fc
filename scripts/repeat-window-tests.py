#!/usr/bin/env python3
"""Runs window test programs of a built tree many times each, to find the ones
that fail now and then. The programs are spread over shards that run side by
side, each with its own copy of the Wine prefix, its own display, its own
wineserver and its own cupsds, so that they do not take each other's focus
or printers.
  scripts/repeat-window-tests.py BUILD [--regex R] [--first F1,F2] [--repeats N] [--shards K] [--until HH:MM] [--out DIR]
      [--exclude E] [--last L]
BUILD is the build folder of scripts/test.sh (build/ of a checkout, after a run
that built the win64 tests). By default every test that holds the desktop lock
runs 50 times, in 4 shards, the longest first; --first puts the programs of
the named test folders (tests/shell,tests/dialogs) or programs before the others, in that
order, so that a run cut short by --until reaches them; --last puts the
tests it matches after all others (e.g. ones that passed in an earlier run);
--exclude leaves tests out. A shard that is done
with a program takes the next one not yet started, so no shard idles while
another still has a queue. A program stops at its first failure; its output
is kept in OUT/shardK.log (OUT is BUILD/repeat unless --out names another
folder, so that a second run, e.g. of a mended program, can go beside the
first). Ends with a line per program: PASS, FAIL, or CUT when --until
stopped it short."""
import argparse
import datetime
import fcntl
import json
import os
import pwd
import re
import shutil
import subprocess
import sys


# The limit scripts/test.sh gives a test that sets none of its own (ctest --timeout).
TEST_COMMAND_TIMEOUT = 600


def window_tests(build, regex, exclude):
    """(name, command, folder, environment, fixtures, limit) of each test that holds
    the desktop lock; fixtures are the (setup, cleanup) commands of the ctest fixtures
    it requires (e.g. a drive added to the prefix); limit is the time ctest gives a
    run of it (its TIMEOUT, else the one scripts/test.sh gives every test), so
    that a run is not called a failure for a time the test command allows."""
    data = json.loads(subprocess.run(['ctest', '--show-only=json-v1'], cwd=build, capture_output=True, text=True,
                                     check=True).stdout)
    setups, cleanups = {}, {}
    for t in data['tests']:
        props = {p['name']: p['value'] for p in t.get('properties', [])}
        for f in props.get('FIXTURES_SETUP') or []:
            setups.setdefault(f, []).append(t['command'])
        for f in props.get('FIXTURES_CLEANUP') or []:
            cleanups.setdefault(f, []).append(t['command'])
    args = ['ctest', '--show-only=json-v1'] + (['-R', regex] if regex else []) + (['-E', exclude] if exclude else [])
    data = json.loads(subprocess.run(args, cwd=build, capture_output=True, text=True, check=True).stdout)
    tests = []
    for t in data['tests']:
        props = {p['name']: p['value'] for p in t.get('properties', [])}
        if 'desktop' in (props.get('RESOURCE_LOCK') or []):
            needed = props.get('FIXTURES_REQUIRED') or []
            fixtures = ([c for f in needed for c in setups.get(f, [])], [c for f in needed for c in cleanups.get(f, [])])
            limit = float(props.get('TIMEOUT') or TEST_COMMAND_TIMEOUT)
            tests.append((t['name'], t['command'], props.get('WORKING_DIRECTORY'), props.get('ENVIRONMENT', []),
                          fixtures, limit))
    return tests


def rank(test, build, first):
    """The index of the first of FIRST's entries that picks TEST: a source folder
    (tests/shell) that holds its program, or a program name (test_OpenDocuments)."""
    folder = os.path.relpath(test[2] or '', os.path.join(build, 'win64')) + os.sep
    for i, f in enumerate(first):
        if '/' in f and folder.startswith(f.rstrip('/') + os.sep):
            return i
        if '/' not in f and test[0].split('.', 1)[-1] == f:
            return i
    return len(first)


def costs(build):
    cost = {}
    try:
        with open(os.path.join(build, 'Testing', 'Temporary', 'CTestCostData.txt')) as f:
            for line in f:
                p = line.split()
                if len(p) == 3:
                    cost[p[0]] = float(p[2])
    except OSError:
        pass
    return cost


def start_cups(out):
    """Two cupsds of a shard's own, as scripts/test.sh starts them: one with the
    PDF queue, one with none. Without them the printing tests skip themselves.
    The test command runs one printing test at a time (their lock "printers");
    shards side by side on one cupsd turned each other's queues away."""
    here = os.path.dirname(os.path.abspath(__file__))
    pids = []
    for name, queue in (('queue', 'LmTestPdf'), ('empty', '')):
        p = subprocess.run(['bash', '-c', 'source "$0/common.sh"; source "$0/cups.sh"; '
                            'lm_start_cups "$1" $2 >&2 && echo $LM_CUPS_PID', here,
                            os.path.join(out, 'cups', name), queue], capture_output=True, text=True)
        if p.returncode != 0 or not p.stdout.strip():
            sys.stderr.write('no cupsd (%s): the printing tests skip themselves\n' % p.stderr.strip())
            continue
        pids.append(int(p.stdout.split()[-1]))
    return pids


def test_environment(environment, base):
    """The test's own variables, its cupsd socket moved to the shard's (under BASE)."""
    env = {}
    for x in environment:
        key, value = x.split('=', 1)
        if key == 'CUPS_SERVER':
            value = os.path.join(base, 'cups', os.path.basename(os.path.dirname(value)), 'cups.sock')
        env[key] = value
    return env


def prefix_index(command):
    """Where the Wine prefix stands in a test's command: after the wine-exec
    script that runs the program, which a wrapper (sh add-print-queue.sh ...)
    may run in turn. A command without one is refused rather than run as it is."""
    for i, x in enumerate(command[:-1]):
        if os.path.basename(x).startswith('wine-exec') and x.endswith('.sh'):
            return i + 1
    raise SystemExit('repeat-window-tests.py: no Wine prefix in the command %s' % ' '.join(command))


def next_test(queue_path, tests):
    """The next program nobody has started, or None; the queue file holds how many were taken."""
    with open(queue_path, 'r+') as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        taken = int(f.read() or 0)
        if taken >= len(tests):
            return None
        f.seek(0)
        f.truncate()
        f.write(str(taken + 1))
        return tests[taken]


def stop_cups(pids, base):
    for pid in pids:
        try:
            os.kill(pid, 15)
        except OSError:
            pass
    # Their files live in folders under /tmp that these links point to.
    for name in ('queue', 'empty'):
        link = os.path.join(base, 'cups', name)
        if os.path.islink(link):
            shutil.rmtree(os.readlink(link), ignore_errors=True)


def run_shard(index, tests, out, queue_path, repeats, until):
    base = os.path.join(out, 'shard%d' % index)
    shutil.rmtree(base, ignore_errors=True)
    os.makedirs(base)
    cups = start_cups(base)
    if cups:
        os.environ['LM_PRINT_QUEUE'] = 'LmTestPdf'
        # Where scripts/cups.sh sends the queue's files (named by a title each test makes unique).
        os.environ['LM_PDF_DIR'] = os.path.join('/tmp/lumatra-test-pdf', pwd.getpwuid(os.getuid()).pw_name)
    prefix = os.path.join(base, 'prefix')
    first = tests[0][1]
    # The prefix as scripts/test.sh starts each run from it, with nothing an
    # earlier run left in the build's; a build scripts/test.sh never ran in has
    # only the build's.
    source = first[prefix_index(first)]
    if os.path.isdir(source + '.base'):
        subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fresh-prefix.sh'), source + '.base',
                        prefix], check=True)
    else:
        subprocess.run(['cp', '-a', source, prefix], check=True)
    r, w = os.pipe()
    xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(w), '-screen', '0', '1280x800x24', '-nolisten', 'tcp',
                             '-noreset'], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    display = ':' + os.read(r, 16).decode().strip()
    # Wine's own error lines are kept: a program that dies before it prints
    # anything (in its start-up, say) then still says where.
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG='-all,err+all')
    subprocess.run(['wineserver', '-p'], env=env)
    # Wine's services and desktop process start before the first test does.
    # Through wine-exec.sh, as every test: Wine's processes start with a fixed address layout.
    subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), 'wine-exec.sh'), prefix, 'cmd', '/c',
                    'exit'], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    results = []
    with open(os.path.join(out, 'shard%d.log' % index), 'w') as log:
        while True:
            test = next_test(queue_path, tests)
            if test is None or datetime.datetime.now().strftime('%H:%M') >= until:
                break
            name, command, folder, environment, (setups, cleanups), limit = test
            # The fixtures work on the build's prefix: here on the shard's copy.
            at = prefix_index(command)
            build_prefix = command[at]
            for c in setups:
                subprocess.run([prefix if x == build_prefix else x for x in c], cwd=folder, env=env,
                               stdout=log, stderr=log)
            run_env = dict(env)
            run_env.update(test_environment(environment, base))
            command = command[:at] + [prefix] + command[at + 1:]
            runs, failed = 0, False
            log.write('START %s %s\n' % (name, datetime.datetime.now().strftime('%H:%M:%S')))
            log.flush()
            while runs < repeats and datetime.datetime.now().strftime('%H:%M') < until:
                runs += 1
                try:
                    p = subprocess.run(command, cwd=folder, env=run_env, capture_output=True, text=True, timeout=limit)
                    failed = p.returncode != 0
                    output = 'exit status %d at %s\n%s%s' % (p.returncode, datetime.datetime.now().strftime('%H:%M:%S'),
                                                             p.stdout[-20000:], p.stderr[-4000:])
                except subprocess.TimeoutExpired:
                    failed, output = True, 'no end after %d s' % limit
                    subprocess.run(['wineserver', '-k'], env=env)
                    subprocess.run(['wineserver', '-p'], env=env)
                if failed:
                    log.write('FAIL %s run %d\n%s\n' % (name, runs, output))
                    break
            # A program --until cut short has not passed: it says how far it got.
            verdict = 'FAIL' if failed else 'PASS' if runs == repeats else 'CUT'
            log.write('%s %s %d runs %s\n' % (verdict, name, runs, datetime.datetime.now().strftime('%H:%M:%S')))
            log.flush()
            for c in cleanups:
                subprocess.run([prefix if x == build_prefix else x for x in c], cwd=folder, env=env,
                               stdout=log, stderr=log)
            results.append((name, runs, failed))
    subprocess.run(['wineserver', '-k'], env=env)
    xvfb.kill()
    stop_cups(cups, base)
    return results


def main():
    a = argparse.ArgumentParser()
    a.add_argument('build')
    a.add_argument('--regex', default='')
    a.add_argument('--exclude', default='', help='leave out the tests this matches (ctest -E)')
    a.add_argument('--first', default='', help='test folders whose programs run first, e.g. tests/shell,tests/dialogs')
    a.add_argument('--last', default='', help='run the tests this matches after all others (a regular expression)')
    a.add_argument('--repeats', type=int, default=50)
    a.add_argument('--shards', type=int, default=4)
    a.add_argument('--until', default='99:99', help='start no run after this time of day (HH:MM)')
    a.add_argument('--out', default='', help='folder of the shard logs and prefixes (default BUILD/repeat)')
    o = a.parse_args()
    build = os.path.abspath(o.build)
    out = os.path.abspath(o.out or os.path.join(build, 'repeat'))
    tests = window_tests(build, o.regex, o.exclude)
    if not tests:
        sys.exit('no window tests picked')
    for t in tests:
        prefix_index(t[1])
    cost = costs(build)
    first = [f for f in o.first.split(',') if f]
    last = re.compile(o.last) if o.last else None
    tests.sort(key=lambda t: (bool(last and last.search(t[0])), rank(t, build, first), -cost.get(t[0], 1.0)))
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith('shard') and old.endswith('.log'):
            os.remove(os.path.join(out, old))
    queue_path = os.path.join(out, 'queue')
    with open(queue_path, 'w') as f:
        f.write('0')
    shards = min(max(1, o.shards), len(tests))
    # The base brought up to date with Wine once, before the shards copy it:
    # a copy that Wine updated would write its linked files, the base's.
    base = tests[0][1][prefix_index(tests[0][1])] + '.base'
    if os.path.isdir(base):
        subprocess.run([os.path.join(os.path.dirname(os.path.abspath(__file__)), 'wine-prefix.sh'), base], check=True)
    children = []
    for i in range(shards):
        pid = os.fork()
        if pid == 0:
            results = run_shard(i, tests, out, queue_path, o.repeats, o.until)
            os._exit(1 if any(f for _, _, f in results) else 0)
        children.append(pid)
    bad = 0
    for pid in children:
        bad |= os.waitpid(pid, 0)[1]
    said = set()
    for i in range(shards):
        path = os.path.join(out, 'shard%d.log' % i)
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    words = line.split()
                    if len(words) >= 4 and words[0] in ('PASS', 'FAIL', 'CUT') and words[3] == 'runs':
                        sys.stdout.write(line)
                        said.add(words[1])
    # The programs --until kept from starting.
    for name, *_ in tests:
        if name not in said:
            sys.stdout.write('CUT %s 0 runs\n' % name)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
