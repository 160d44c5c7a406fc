#!/usr/bin/env python3
"""Counts the members of every class the headers under src/ define and fails
when one has 200 or more: a class that large is split into parts it owns
(docs/CONVENTIONS.md, "Units and folders").

A member is what the class declares itself: each data member (static ones
too) and each member function (constructors, the destructor, operators,
conversions and member templates), every overload one member; declarations
that reach the body from a fragment (X.inc) or a macro's list count as
written there. Inherited members, nested types (a nested class is counted as
a class of its own), type aliases, enumerators, friends and static asserts
are no members.

The compiler's own parser reads the headers, so that fragments, macros and
templates count as the compiler sees them: libclang (the newest installed,
with clang's own headers of its version: its resource folder) parses one
translation unit that includes every header under src/ but the build tools'
folders, for the 64-bit Windows target with the mingw-w64 headers and the
win64 build's definitions, function bodies skipped. That takes a few
seconds, where a dump of every unit's tree would take minutes. Classes
defined in a source file (file-local helpers) are not read.

A parse with an error reads a part of the tree only (a missing header ends
it where it stands), so any error fails the check, and so does a parse that
reads no class. The mingw-w64 C++ library's std::source_location needs a
libclang of version 15 or later (scripts/setup.sh installs one).

  class_members.py [repository root] [--list N]

--list N prints the N largest classes. Exits non-zero and names each class
at the limit, with its size and place, and each error of the parse. Run by
ctest as host.check_class_members."""
import ctypes
import ctypes.util
import glob
import os
import re
import subprocess
import sys
import tempfile

from sources import HEADERS

LIMIT = 200

# The headers of the build machine's own tools are compiled for it alone.
SKIPPED_FOLDERS = ('foundation/langtool', 'foundation/packtool', 'skin/skintool')

# What the win64 build defines for every unit (cmake/Lumatra.cmake).
DEFINES = ['-DNOMINMAX', '-DUNICODE', '-D_UNICODE', '-DWINVER=0x0601', '-D_WIN32_WINNT=0x0601']

# libclang's cursor kinds (clang-c/Index.h).
STRUCT, UNION, CLASS = 2, 3, 4
FIELD, VAR = 6, 9
METHOD, NAMESPACE, LINKAGE, CONSTRUCTOR, DESTRUCTOR, CONVERSION = 21, 22, 23, 24, 25, 26
FUNCTION_TEMPLATE, CLASS_TEMPLATE, PARTIAL_SPECIALIZATION = 30, 31, 32
MEMBER_KINDS = {FIELD, VAR, METHOD, CONSTRUCTOR, DESTRUCTOR, CONVERSION, FUNCTION_TEMPLATE}
CLASS_KINDS = {STRUCT, UNION, CLASS, CLASS_TEMPLATE, PARTIAL_SPECIALIZATION}
SKIP_FUNCTION_BODIES = 0x40
CONTINUE, RECURSE = 1, 2
ERROR = 3  # CXDiagnostic_Error; CXDiagnostic_Fatal is 4
DISPLAY_SOURCE_LOCATION = 0x01


class Cursor(ctypes.Structure):
    _fields_ = [('kind', ctypes.c_int), ('xdata', ctypes.c_int), ('data', ctypes.c_void_p * 3)]


class CXString(ctypes.Structure):
    _fields_ = [('data', ctypes.c_void_p), ('flags', ctypes.c_uint)]


class Location(ctypes.Structure):
    _fields_ = [('ptr', ctypes.c_void_p * 2), ('int_data', ctypes.c_uint)]


VISITOR = ctypes.CFUNCTYPE(ctypes.c_int, Cursor, Cursor, ctypes.c_void_p)


def installed_libclangs():
    """The paths of the libclang libraries installed, newest version first,
    each LLVM installation's own path (/usr/lib/llvm-N/lib) before the link
    in the system's library folder."""
    found = ctypes.util.find_library('clang')
    paths = glob.glob('/usr/lib/llvm-*/lib/libclang.so*') + glob.glob('/usr/lib/*/libclang-*.so*') + \
        glob.glob('/usr/local/lib/libclang.so*') + ([found] if found else [])

    def newest_first(path):
        m = re.search(r'(?:/llvm-|libclang-)(\d+)', path)
        return (-int(m.group(1)) if m else 0, '/llvm-' not in path, path)

    return sorted(set(paths), key=newest_first)


def find_libclang():
    """The newest libclang installed with its resource folder: the library,
    its path and the folder; else None, the path of one without its folder
    (or None) and None."""
    without = None
    for path in installed_libclangs():
        try:
            lib = ctypes.CDLL(path)
        except OSError:
            continue
        if not hasattr(lib, 'clang_createIndex'):  # not the C++ library beside it
            continue
        bind(lib)
        folder = resource_folder(lib, path)
        if folder is not None:
            return lib, path, folder
        without = without or path
    return None, without, None


def clang_version(lib):
    """libclang's version, as (major, minor, patch) and as it names itself."""
    name = text(lib, lib.clang_getClangVersion())
    m = re.search(r'version (\d+)\.(\d+)\.(\d+)', name)
    return (tuple(int(n) for n in m.groups()) if m else None), name


def resource_folder(lib, path):
    """The folder of clang's own headers (stddef.h, the intrinsics that the
    mingw-w64 headers include) that belong to this libclang, or None.
    libclang looks for it as clang/<version> beside the library as it was
    loaded, but distributions keep it in LLVM's own folder, not beside the
    link in the system's library folder; so it is looked for beside the
    library's path and the file that path leads to, then where the clang
    compiler of the same version says it is. A folder of another version
    would not do: the headers and the parser go together."""
    version, _name = clang_version(lib)
    if version is None:
        return None
    names = ('.'.join(map(str, version)), str(version[0]))  # clang 15 names it 15.0.6, 16 and later 16
    folders = []
    for base in (os.path.dirname(path), os.path.dirname(os.path.realpath(path))):
        folders += [os.path.join(base, 'clang', name) for name in names]
    for compiler in (f'clang-{version[0]}', 'clang'):
        try:
            said = subprocess.run([compiler, '-print-resource-dir'], capture_output=True, text=True).stdout.strip()
        except OSError:
            continue
        if os.path.basename(said) in names:
            folders.append(said)
    for folder in folders:
        if os.path.isfile(os.path.join(folder, 'include', 'stddef.h')):
            return folder
    return None


def bind(lib):
    lib.clang_createIndex.restype = ctypes.c_void_p
    lib.clang_createIndex.argtypes = [ctypes.c_int, ctypes.c_int]
    lib.clang_parseTranslationUnit.restype = ctypes.c_void_p
    lib.clang_parseTranslationUnit.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.POINTER(ctypes.c_char_p),
                                               ctypes.c_int, ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
    lib.clang_getTranslationUnitCursor.restype = Cursor
    lib.clang_getTranslationUnitCursor.argtypes = [ctypes.c_void_p]
    lib.clang_visitChildren.restype = ctypes.c_uint
    lib.clang_visitChildren.argtypes = [Cursor, VISITOR, ctypes.c_void_p]
    lib.clang_getCursorSpelling.restype = CXString
    lib.clang_getCursorSpelling.argtypes = [Cursor]
    lib.clang_getCString.restype = ctypes.c_char_p
    lib.clang_getCString.argtypes = [CXString]
    lib.clang_disposeString.argtypes = [CXString]
    lib.clang_isCursorDefinition.restype = ctypes.c_uint
    lib.clang_isCursorDefinition.argtypes = [Cursor]
    lib.clang_getCursorLocation.restype = Location
    lib.clang_getCursorLocation.argtypes = [Cursor]
    lib.clang_getExpansionLocation.argtypes = [Location, ctypes.POINTER(ctypes.c_void_p),
                                               ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                                               ctypes.POINTER(ctypes.c_uint)]
    lib.clang_getFileName.restype = CXString
    lib.clang_getFileName.argtypes = [ctypes.c_void_p]
    lib.clang_getClangVersion.restype = CXString
    lib.clang_getClangVersion.argtypes = []
    lib.clang_getNumDiagnostics.restype = ctypes.c_uint
    lib.clang_getNumDiagnostics.argtypes = [ctypes.c_void_p]
    lib.clang_getDiagnostic.restype = ctypes.c_void_p
    lib.clang_getDiagnostic.argtypes = [ctypes.c_void_p, ctypes.c_uint]
    lib.clang_getDiagnosticSeverity.restype = ctypes.c_int
    lib.clang_getDiagnosticSeverity.argtypes = [ctypes.c_void_p]
    lib.clang_formatDiagnostic.restype = CXString
    lib.clang_formatDiagnostic.argtypes = [ctypes.c_void_p, ctypes.c_uint]
    lib.clang_disposeDiagnostic.argtypes = [ctypes.c_void_p]


def text(lib, s):
    value = lib.clang_getCString(s)
    lib.clang_disposeString(s)
    return value.decode('utf-8', 'replace') if value else ''


def mingw_includes():
    """The mingw-w64 C++ compiler's library and system header folders (its
    own intrinsic headers are the compiler's, not clang's: left out)."""
    for compiler in ('x86_64-w64-mingw32-g++-posix', 'x86_64-w64-mingw32-g++'):
        try:
            done = subprocess.run([compiler, '-v', '-E', '-x', 'c++', os.devnull], capture_output=True, text=True)
        except OSError:
            continue
        lines = done.stderr.splitlines()
        try:
            start = lines.index('#include <...> search starts here:') + 1
            end = lines.index('End of search list.')
        except ValueError:
            continue
        folders = [os.path.normpath(l.strip()) for l in lines[start:end]]
        return [f for f in folders if '/c++' in f or f.endswith('x86_64-w64-mingw32/include')]
    return None


def errors(lib, unit):
    """The errors of a parse (fatal ones too), each as clang words it with
    its place."""
    found = []
    for i in range(lib.clang_getNumDiagnostics(unit)):
        diagnostic = lib.clang_getDiagnostic(unit, i)
        if lib.clang_getDiagnosticSeverity(diagnostic) >= ERROR:
            found.append(text(lib, lib.clang_formatDiagnostic(diagnostic, DISPLAY_SOURCE_LOCATION)))
        lib.clang_disposeDiagnostic(diagnostic)
    return found


def headers(src):
    found = []
    for path, dirs, files in os.walk(src):
        dirs.sort()
        rel = os.path.relpath(path, src).replace(os.sep, '/')
        if any(rel == s or rel.startswith(s + '/') for s in SKIPPED_FOLDERS):
            continue
        # A header of any kind (X.hpp too), so that no class escapes the count.
        found += [os.path.join(path, f) for f in sorted(files) if f.lower().endswith(HEADERS)]
    return found


def count_classes(lib, unit, src):
    """{(qualified name, file, line): members} of the classes defined in src/."""
    src = os.path.realpath(src) + os.sep
    in_src = {}
    classes = {}

    def place(cursor):
        f = ctypes.c_void_p()
        line = ctypes.c_uint()
        lib.clang_getExpansionLocation(lib.clang_getCursorLocation(cursor), ctypes.byref(f), ctypes.byref(line),
                                       None, None)
        if not f.value:
            return None, 0
        if f.value not in in_src:
            name = os.path.realpath(text(lib, lib.clang_getFileName(f)))
            in_src[f.value] = name[len(src):] if name.startswith(src) else None
        return in_src[f.value], line.value

    def visit_class(cursor, scope):
        name = scope + text(lib, lib.clang_getCursorSpelling(cursor))
        where = place(cursor)
        members = [0]

        def member(child, _parent, _data):
            if child.kind in MEMBER_KINDS:
                members[0] += 1
            elif child.kind in CLASS_KINDS and lib.clang_isCursorDefinition(child):
                visit_class(child, name + '::')
            return CONTINUE

        lib.clang_visitChildren(cursor, VISITOR(member), None)
        classes[(name, where[0], where[1])] = members[0]

    def visit_scope(cursor, scope):
        def top(child, _parent, _data):
            if child.kind in (NAMESPACE, LINKAGE) or (child.kind in CLASS_KINDS and lib.clang_isCursorDefinition(child)):
                file, _line = place(child)
                if file is None:
                    return CONTINUE
                if child.kind in CLASS_KINDS:
                    visit_class(child, scope)
                else:
                    inner = text(lib, lib.clang_getCursorSpelling(child))
                    visit_scope(child, scope + (inner + '::' if inner else ''))
            return CONTINUE

        lib.clang_visitChildren(cursor, VISITOR(top), None)

    visit_scope(lib.clang_getTranslationUnitCursor(unit), '')
    return classes


def main(argv):
    args = argv[1:]
    shown = 0
    if '--list' in args:
        at = args.index('--list')
        shown = int(args[at + 1])
        del args[at:at + 2]
    root = args[0] if args else os.path.join(os.path.dirname(__file__), '..', '..')
    src = os.path.join(root, 'src')
    lib, lib_path, resources = find_libclang()
    if lib is None:
        if lib_path is None:
            print('libclang was not found: install the packages libclang1-15 and libclang-common-15-dev '
                  '(scripts/setup.sh does) to run this check')
        else:
            print(f'{lib_path}: the resource folder of clang\'s own headers of its version was not found: '
                  'install the libclang-common package of that version')
        return 2
    includes = mingw_includes()
    if includes is None:
        print('the mingw-w64 C++ compiler was not found: its headers are the Windows units\' headers')
        return 2
    read = headers(src)
    if not read:
        print(f'no header under {src}: nothing to read')
        return 1
    with tempfile.TemporaryDirectory() as work:
        unit_file = os.path.join(work, 'every_header.cpp')
        with open(unit_file, 'w', encoding='utf-8') as f:
            for h in read:
                f.write(f'#include "{os.path.relpath(h, src).replace(os.sep, "/")}"\n')
        options = ['-x', 'c++', '-std=c++20', '--target=x86_64-w64-mingw32', '-resource-dir', resources,
                   '-nostdinc++', '-w', '-ferror-limit=0', '-I' + os.path.abspath(src)] + DEFINES
        for folder in includes:
            options += ['-isystem', folder]
        argv_c = (ctypes.c_char_p * len(options))(*[o.encode() for o in options])
        index = lib.clang_createIndex(0, 0)
        unit = lib.clang_parseTranslationUnit(index, unit_file.encode(), argv_c, len(options), None, 0,
                                              SKIP_FUNCTION_BODIES)
        if not unit:
            print('libclang could not parse the headers')
            return 2
        failed = errors(lib, unit)
        classes = count_classes(lib, unit, src)
    for e in failed:
        print(e)
    if failed:
        version, name = clang_version(lib)
        print(f'{len(failed)} error(s) in the parse of the headers by {name}: what follows them was not read'
              + (' (libclang 15 or later reads std::source_location: scripts/setup.sh installs it)'
                 if version and version[0] < 15 else ''))
    ranked = sorted(classes.items(), key=lambda item: (-item[1], item[0]))
    for (name, file, line), members in ranked[:shown]:
        print(f'{members:4} {name} (src/{file}:{line})')
    problems = 0
    for (name, file, line), members in ranked:
        if members < LIMIT:
            break
        print(f'src/{file}:{line}: {name} has {members} members (a class has fewer than {LIMIT})')
        problems += 1
    if not classes:
        print('no class read: the check read nothing')
        problems += 1
    problems += len(failed)
    print(f'{len(classes)} classes read, the largest with {ranked[0][1] if ranked else 0} members; '
          f'{problems} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
