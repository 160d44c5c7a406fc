#!/usr/bin/env python3
"""Finds include loops among the units under src/. A unit is a header and its
source file (X.h and X.cpp, or any other kind the compilers take: X.hpp,
X.cc) with the unit's private files beside them: a
source of a group of its members (X_Group.cpp, which has no header of its
own), its private header (X_Private.h) and a fragment it includes
(X_Tables.inc, or X.inc). The group source of a portable unit's Windows
members lives in the win/ folder below it (win/X_DC.cpp, no header of its
own) and is counted with the unit; a Windows part with a header of its own
(win/X_GDI.h) is a unit of its own. A fragment of no unit (Overrides.inc,
pasted into several classes) is a unit of its own. Unit A uses unit B when
any file of A includes a file of B. A loop of units (A uses B, and B,
through any others, uses A) means none of them can be read, built or tested
without the rest: a group reaches the owner through a narrow interface
declared beside the group instead.

The units of every folder given form one graph, so a loop between a folder
and its win/ folder, or between components, is seen as well as one within a
folder; units of the same name in different folders are different units.
An include's edge goes to the file the compiler finds: a quoted name in the
including file's folder first, then either form in src/, with '//', './'
and '../' taken out ("framework/runtime//SysUtils.h" is
framework/runtime/SysUtils.h); any other in angle brackets is a system
header. An include is written as its header's path from src/
("framework/runtime/SysUtils.h"): one beside the file ("SysUtils.h"),
relative to it ("../SysUtils.h") or spelt otherwise hides its edge from a
reader, so the check refuses it (and still follows the edge). An include is
an include however it is spelt (#include"x.h", #  include <x.h>,
%:include "x.h", comments around its name, a line continued); one whose
header a macro names is refused, since its edge cannot be seen, and so is
one whose name leaves src/ without naming a file there, or that names a
file under src/ the checks do not read (sources.is_source). A link under
src/ is refused, and an edge through one goes to the file it leads to. A
tree of no unit, or of no include, fails: the check would pass whatever it
held.

  unit_cycles.py [repository root] [folder ...]

Folders are given relative to src/ (default: every folder under src/); an
include of a folder not given is left out. Exits non-zero and lists each
loop's units and each include not written from src/. Run by ctest as
host.check_unit_cycles."""
import os
import sys

from sources import HEADERS, extension, find_header, includes, is_source, link_problems, read_source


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
    """The unit a file belongs to among the units of its folder: its own,
    unless it is a group's source without a header (X_Group.cpp), a private
    header (X_Private.h) or a fragment (X_Tables.inc, X.inc), which belong to
    the longest unit X their name is or starts with; None for such a file
    that no unit there owns."""
    private = ext in HEADERS and stem.endswith('_Private')
    if not private and (ext in HEADERS or stem in stems_with_header):
        return stem
    parts = stem.split('_')
    for cut in range(len(parts) - 1, 0, -1):
        prefix = '_'.join(parts[:cut])
        if prefix in stems_with_header:
            return prefix
    return None


def files_in(src, folder):
    """The unit files of a folder (every source, sources.is_source) as
    (stem, extension in lower case, name), and the stems that have a public
    header there."""
    path = os.path.join(src, folder)
    here = []
    for entry in sorted(os.listdir(path)):
        if is_source(entry) and os.path.isfile(os.path.join(path, entry)):
            here.append((os.path.splitext(entry)[0], extension(entry), entry))
    return here, {stem for stem, ext, _ in here if ext in HEADERS and not stem.endswith('_Private')}


def parent_of_win(folder):
    """The folder a win/ folder's Windows members belong to ("x" for "x/win")."""
    parts = folder.split('/')
    return '/'.join(parts[:-1]) if len(parts) > 1 and parts[-1] == 'win' else None


def written_from_src(target, how, found):
    """None when an include names the file the compiler finds (how, found:
    sources.find_header) by its path from src/; else what is wrong."""
    segments = target.split('/')
    if '.' in segments or '..' in segments:
        return 'is written relative to the file'
    if len(segments) == 1:
        return 'is written beside the file'
    if found is None:
        return 'names no file under src/'
    if how == 'beside':
        return 'is written relative to the file'
    if found != target:
        return 'is not written as its path from src/'
    return None


def units_of(src, folders):
    """The units of the folders and, for each, the units it uses; a unit is
    named by its folder and stem ("framework/runtime/SysUtils"). Also the
    includes not written from src/, each as a line to report."""
    files = {}       # (folder, file name) -> its unit
    for folder in folders:
        here, stems_with_header = files_in(src, folder)
        parent = parent_of_win(folder)
        parent_stems = set()
        if parent is not None and os.path.isdir(os.path.join(src, parent)):
            parent_stems = files_in(src, parent)[1]
        for stem, ext, entry in here:
            owner = owner_of(stem, ext, stems_with_header)
            if owner is not None:
                files[(folder, entry)] = f'{folder}/{owner}'
                continue
            # A Windows group of a portable unit: win/X_DC.cpp beside X.h above it.
            owner = stem if stem in parent_stems and ext != '.h' else owner_of(stem, ext, parent_stems)
            files[(folder, entry)] = f'{parent}/{owner}' if owner is not None else f'{folder}/{stem}'
    uses = {unit: set() for unit in files.values()}
    refused = []
    included = 0
    for (folder, name), unit in files.items():
        for no, kind, target in includes(read_source(os.path.join(src, folder, name))):
            included += 1
            place = f'src/{folder}/{name}:{no}: #include'
            if target is None:
                refused.append(f'{place} names its header through a macro, which this check cannot follow')
                continue
            written = f'"{target}"' if kind == '"' else f'<{target}>'
            how, found = find_header(src, f'{folder}/{name}', kind, target)
            if how == 'outside':
                refused.append(f'{place} {written} leaves src/ and names no file there: this check cannot follow it')
                continue
            if kind == '<' and found is None:
                continue  # a system header
            if found is not None and not is_source(found):
                refused.append(f'{place} {written} names src/{found}, which is no source the checks read')
                continue
            wrong = written_from_src(target, how, found)
            if wrong:
                hint = f' (write "{found}")' if found is not None else ''
                refused.append(f'{place} {written} {wrong}: include paths start at src/{hint}')
            used = files.get(tuple(found.rsplit('/', 1))) if found is not None else None
            if used is not None and used != unit:
                uses[unit].add(used)
    if files and not included:
        refused.append(f'src/: no include read in {", ".join(folders)}: nothing checked')
    return uses, refused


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


def folder_of(unit):
    return unit.rsplit('/', 1)[0]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..')
    src = os.path.join(root, 'src')
    folders = argv[2:] or all_folders(src)
    uses, refused = units_of(src, folders)
    refused = link_problems(src) + refused
    if not uses:
        refused.append(f'src/: no unit read in {", ".join(folders) or "no folder"}: nothing checked')
    for line in refused:
        print(line)
    problems = len(refused)
    for group in loops(uses):
        places = sorted({folder_of(u) for u in group})
        example = " -> ".join(path_in(uses, group))
        if len(places) == 1:
            folder = places[0]
            if len(group) <= KNOWN_LOOPS.get(folder, 0):
                print(f'src/{folder}: a known loop of {len(group)} units (at most {KNOWN_LOOPS[folder]})')
                continue
            names = ', '.join(u.rsplit('/', 1)[1] for u in group)
            print(f'src/{folder}: {len(group)} units include each other in a loop: {names}')
        else:
            print(f'src/: {len(group)} units of {len(places)} folders include each other in a loop: {", ".join(group)}')
        problems += 1
        print(f'  for example: {example}')
    print(f'{len(uses)} unit(s) read, {problems} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
