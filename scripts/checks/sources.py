"""What the checks of calls in the sources share: the tree they read, every
line of code under src/, and the report."""
import os
import sys


def repository_root():
    """The root named on the command line, else the one this script lies in."""
    return os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), '..', '..'))


def source_lines(root, read=None):
    """Yields (path relative to src/, line number, line, the line's code
    without its // comment: comments may name what the checks look for) for
    every .h, .cpp and .inc file under root/src, in a stable order; adds
    each file's path to the list read, when given."""
    src = os.path.join(root, 'src')
    for dp, dirs, fn in os.walk(src):
        dirs.sort()
        for f in sorted(fn):
            if not f.endswith(('.h', '.cpp', '.inc')):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            if read is not None:
                read.append(rel)
            with open(path, encoding='utf-8', errors='replace') as fh:
                for no, line in enumerate(fh, 1):
                    yield rel, no, line, line.split('//', 1)[0]


def report(name, bad, advice, read):
    """Prints the offending lines, the advice when there are any and the
    counts; the exit status. A check that read no file fails: it would pass
    whatever the tree held."""
    for b in bad:
        print(b)
    if bad:
        print(advice)
    problems = len(bad)
    if not read:
        print(f'{name}: no .h, .cpp or .inc file under src/: nothing read')
        problems += 1
    print(f'{name}: {len(read)} file(s) read, {problems} problem(s)')
    return 1 if problems else 0
