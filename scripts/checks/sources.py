"""What the checks of calls in the sources share: the tree they read, every
line of code under src/, and the report."""
import os
import sys


def repository_root():
    """The root named on the command line, else the one this script lies in."""
    return os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), '..', '..'))


def source_lines(root):
    """Yields (path relative to src/, line number, line, the line's code
    without its // comment: comments may name what the checks look for) for
    every .h, .cpp and .inc file under root/src, in a stable order."""
    src = os.path.join(root, 'src')
    for dp, dirs, fn in os.walk(src):
        dirs.sort()
        for f in sorted(fn):
            if not f.endswith(('.h', '.cpp', '.inc')):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            with open(path, encoding='utf-8', errors='replace') as fh:
                for no, line in enumerate(fh, 1):
                    yield rel, no, line, line.split('//', 1)[0]


def report(name, bad, advice):
    """Prints the offending lines, the advice when there are any and the
    count; the exit status."""
    for b in bad:
        print(b)
    if bad:
        print(advice)
    print(f'{name}: {len(bad)} problem(s)')
    return 1 if bad else 0
