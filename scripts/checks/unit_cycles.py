#!/usr/bin/env python3
"""Finds include loops among the units of one folder. A unit is a header and
its source file (X.h and X.cpp) with the unit's private files beside them: a
source of a group of its members (X_Group.cpp, which has no header of its own)
and its private header (X_Private.h). Unit A uses unit B when any file of A
includes a header of B. A loop of units (A uses B, and B, through any others of the folder, uses
A) means none of them can be read, built or tested without the rest: a group
reaches the owner through a narrow interface declared beside the group instead.

  unit_cycles.py [repository root] [folder ...]

Folders are given relative to src/ (default: every folder under src/).
Exits non-zero and lists each loop's units. Run by ctest as
host.check_unit_cycles."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def all_folders(src):
    """Every folder under src/, relative to it, in a stable order."""
    found = []
    for path, dirs, _files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(path, src)
        if rel != '.':
            found.append(rel.replace(os.sep, '/'))
    return found


def owner_of(stem, ext, stems_with_header):
    """The unit a file belongs to: its own, unless it is a group's source
    without a header (X_Group.cpp) or a private header (X_Private.h), which
    belong to the longest unit X their name starts with."""
    private = ext == '.h' and stem.endswith('_Private')
    if not private and (ext == '.h' or stem in stems_with_header):
        return stem
    parts = stem.split('_')
    for cut in range(len(parts) - 1, 0, -1):
        prefix = '_'.join(parts[:cut])
        if prefix in stems_with_header:
            return prefix
    return stem


def units_of(src, folder):
    """The folder's units and, for each, the units of the same folder it uses."""
    path = os.path.join(src, folder)
    files = []
    for entry in sorted(os.listdir(path)):
        stem, ext = os.path.splitext(entry)
        if ext in ('.h', '.cpp') and os.path.isfile(os.path.join(path, entry)):
            files.append((stem, ext, entry))
    stems_with_header = {stem for stem, ext, _ in files if ext == '.h' and not stem.endswith('_Private')}
    owner = {entry: owner_of(stem, ext, stems_with_header) for stem, ext, entry in files}
    headers = {entry: owner[entry] for _, ext, entry in files if ext == '.h'}
    uses = {unit: set() for unit in owner.values()}
    for _stem, _ext, name in files:
        unit = owner[name]
        with open(os.path.join(path, name), encoding='utf-8', errors='replace') as f:
            for line in f:
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                # Includes are written from src/ ("shell/win/X.h") or, rarely,
                # beside the file ("X.h").
                if '/' in target:
                    inc_folder, inc_name = target.rsplit('/', 1)
                else:
                    inc_folder, inc_name = folder, target
                if inc_folder == folder and inc_name in headers and headers[inc_name] != unit:
                    uses[unit].add(headers[inc_name])
    return uses


def loops(uses):
    """The strongly connected groups of more than one unit (Tarjan's method)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(uses[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(uses):
        if v not in index:
            visit(v)
    return found


def path_in(uses, group):
    """One loop through the group's first unit, to show where it closes."""
    members = set(group)
    start = group[0]
    previous = {start: None}
    queue = [start]
    while queue:
        v = queue.pop(0)
        for w in sorted(uses[v] & members):
            if w == start:
                chain = [v]
                while previous[chain[-1]] is not None:
                    chain.append(previous[chain[-1]])
                return [start] + list(reversed(chain[:-1])) + [start] if len(chain) > 1 else [start, v, start]
            if w not in previous:
                previous[w] = v
                queue.append(w)
    return group


# Loops held while they are broken up, by folder and size: each may only
# shrink, and a loop anywhere else fails the check. None is held now.
KNOWN_LOOPS = {}


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    src = os.path.join(root, 'src')
    folders = argv[2:] or all_folders(src)
    problems = 0
    for folder in folders:
        uses = units_of(src, folder)
        for group in loops(uses):
            if len(group) <= KNOWN_LOOPS.get(folder, 0):
                print(f'src/{folder}: a known loop of {len(group)} units (at most {KNOWN_LOOPS[folder]})')
                continue
            problems += 1
            print(f'src/{folder}: {len(group)} units include each other in a loop: {", ".join(group)}')
            print(f'  for example: {" -> ".join(path_in(uses, group))}')
    print(f'{problems} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
