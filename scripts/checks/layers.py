#!/usr/bin/env python3
"""Checks the layering of src/: every #include that crosses from one component
to another must follow an allowed edge, and Windows-only code stays in win/
folders. A project header is a project header however the include is
written: one in angle brackets that names a file under src/
(<document/ImageDraw.h>, found through the same include folder) is checked
like the quoted one, and an include is an include however it is spelt
(#include"x.h", #  include <x.h>, %:include "x.h", a comment before or after
the name, a line continued): the preprocessor reads each alike. The header
is the file the compiler finds: a quoted name in the including file's folder
first, then either form in src/, with '//', './' and '../' taken out
("framework//controls/X.h" is framework/controls/X.h). An include is refused
where a macro names its header, where its name leaves src/ and names no
file there, and where it names a file under src/ that the checks do not
read (sources.is_source), since the check cannot follow it. A link under src/
is refused (a linked folder gives its files a second path in another
component), and a header reached through one is the file it leads to. A
tree of no source, or of no include, fails: the check would pass whatever it
held.

  layers.py [repository root]

Exits non-zero and lists each offending line. Run by ctest as
host.check_layers."""
import os
import re
import sys

from sources import INCLUDES, directives, find_header, header_named, is_source, link_problems, read_source, \
    repository_root, source_files

# Components, lowest first. A component may include itself and what its row
# lists (and, transitively, nothing else: list every edge it uses).
ALLOWED = {
    'framework/runtime':  [],
    'framework/graphics': ['framework/runtime'],
    'framework/controls': ['framework/runtime', 'framework/graphics'],
    'Component/Raster32': ['framework/runtime', 'framework/graphics', 'framework/controls'],
    'document/base':      ['framework/runtime', 'Component/Raster32'],
    'filters':            ['framework/runtime', 'Component/Raster32', 'document/base'],
    'gdiplus':            ['framework/runtime', 'framework/graphics', 'Component/Raster32'],
    'foundation/crypto':  ['framework/runtime'],
    'foundation':         ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation/crypto',
                           'document/base'],
    'document':           ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'document/base'],
    'skin/model':         ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto'],
    'skin/controls':      ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'skin/model'],
    'skin/frame':         ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'skin/model', 'skin/controls'],
    'dialogs':            ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'document/base', 'document', 'skin/model',
                           'skin/controls', 'skin/frame'],
    'shell':              ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'document/base', 'document', 'skin/model',
                           'skin/controls', 'skin/frame', 'dialogs'],
    'app':                ['framework/runtime', 'framework/graphics', 'framework/controls',
                           'Component/Raster32', 'filters', 'gdiplus', 'foundation',
                           'foundation/crypto', 'document/base', 'document', 'skin/model',
                           'skin/controls', 'skin/frame', 'dialogs', 'shell'],
}
# The build-time tools are programs of their own, compiled from portable sources.
TOOLS = {'foundation/langtool': 'foundation', 'foundation/packtool': 'foundation', 'skin/skintool': 'skin/model'}

# System headers that only exist on Windows.
WINDOWS_HEADERS = re.compile(
    r'^(windows|winsock2|ws2tcpip|wincrypt|winspool|commctrl|commdlg|shlobj|shellapi|shlwapi|'
    r'objidl|ole2|oleidl|olectl|unknwn|uxtheme|dwmapi|gdiplus.*|wininet|mmsystem|richedit|'
    r'winuser|wingdi|winbase|tlhelp32|psapi|process|io|direct|intrin\.h.*)\.h$', re.I)

def table_problems(allowed):
    """Each edge of the table to a component that is not above its row (the
    rows go lowest first): with none, the allowed edges make no loop, so a
    loop of units across components always has an edge this check refuses."""
    seen = set()
    problems = []
    for comp, lower in allowed.items():
        problems += [f'{__file__}: {comp} may include {t}, which is not listed above it' for t in lower
                     if t not in seen]
        seen.add(comp)
    return problems


def component(rel):
    """The component of a path relative to src/ (or None for a file at the top)."""
    for tool, owner in TOOLS.items():
        if rel.startswith(tool + '/'):
            return tool
    parts = rel.split('/')
    for n in (2, 1):
        key = '/'.join(parts[:n])
        if key in ALLOWED and len(parts) > n:
            return key
    return None

def in_win(rel):
    return '/win/' in '/' + rel

def main():
    root = repository_root()
    src = os.path.join(root, 'src')
    bad = table_problems(ALLOWED) + link_problems(src)
    read = []
    included = 0
    for rel, path in source_files(root, read):
        comp = component(rel)
        if comp is None:
            bad.append(f'{rel}: not in a known component (add it to {__file__})')
            continue
        stack = []  # True for each open #if that only holds on Windows
        for no, name, rest in directives(read_source(path)):
            if name in ('if', 'ifdef', 'ifndef'):
                stack.append(name != 'ifndef' and '_WIN32' in rest and '!' not in rest)
                continue
            if name in ('else', 'elif') and stack:
                stack[-1] = False
                continue
            if name == 'endif' and stack:
                stack.pop()
                continue
            if name not in INCLUDES:
                continue
            included += 1
            kind, target = header_named(rest)
            if target is None:
                bad.append(f'{rel}:{no}: #{name}{rest.rstrip()} (the header is named through a macro, '
                           'which this check cannot follow)')
                continue
            guarded = any(stack)
            where = f'{rel}:{no}: #include {kind}{target}{">" if kind == "<" else kind}'
            how, found = find_header(src, rel, kind, target)
            if how == 'outside':
                bad.append(where + ' (a path out of src/ that names no file there: the check cannot follow it)')
                continue
            if found is None:  # a system header, or one of the build's own folders
                if WINDOWS_HEADERS.match(os.path.basename(target)) and not in_win(rel) \
                        and not guarded and comp != 'app':
                    bad.append(where + ' (a Windows header outside a win/ folder)')
                continue
            if not is_source(found):
                bad.append(where + f' (src/{found} is no source the checks read)')
                continue
            tcomp = component(found)
            if tcomp is None:
                continue  # a file in no component, which is refused as read itself
            if in_win(found) and not in_win(rel) and not guarded and comp != 'app':
                bad.append(where + ' (a portable unit includes a Windows-only unit)')
            if comp in TOOLS:
                if in_win(found):
                    bad.append(where + ' (a build tool includes a Windows-only unit)')
                comp_check = TOOLS[comp]
            else:
                comp_check = comp
            if tcomp != comp_check and tcomp not in ALLOWED[comp_check] and tcomp not in TOOLS:
                bad.append(where + f' ({comp_check} may not include {tcomp})')
    if not read:
        bad.append(f'no source under {src}: nothing read')
    elif not included:
        bad.append(f'no include read in the sources under {src}: nothing checked')
    for b in bad:
        print(b)
    print(f'layers: {len(read)} file(s) read, {len(bad)} problem(s)')
    return 1 if bad else 0

if __name__ == '__main__':
    sys.exit(main())
