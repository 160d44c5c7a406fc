#!/usr/bin/env python3
"""The layer check on small trees: an include of a higher component or of a
Windows-only unit from a portable one is refused however it is written, in
quotes or in angle brackets, and however the include is spelt; an include
that a macro names is refused; a Windows header outside a win folder is
refused unless a Windows-only #if holds it; system headers, allowed edges
and includes inside comments pass; a tree of no source, or of no include,
fails. The code around an include is read as the compiler reads it
(comments, literals of every kind, lines joined), and so is the header's
path: the including file's folder first for a quoted one, then src/, with
"//", "./" and "../" taken out; an include of a file under src/ the checks
do not read is refused, and a header of any kind the compilers take
(X.hpp) is read. The table of allowed edges lists lower components only, so that a loop
across components is refused here as well as by the loop check."""
import re
import sys
import unittest

from check_tree import CHECKS, DIRECTIVE_READINGS, INCLUDE_SPELLINGS, READINGS, run_check, spelt

sys.path.insert(0, CHECKS)
import layers  # noqa: E402 (the check's own table, read as it is)


def check(tree, links=None):
    return run_check('layers.py', tree, links=links)


HIGHER = {'document/ImageDraw.h': '#pragma once\n', 'foundation/win/Shell.h': '#pragma once\n',
          'foundation/Global.h': '#pragma once\n', 'foundation/Global.cpp': '#include "foundation/Global.h"\n'}
FORBIDDEN = ' (foundation may not include document)'


class Layers(unittest.TestCase):
    # (what, tree, line expected, or None where the tree passes)
    CASES = [
        ('a quoted include of a higher component',
         {**HIGHER, 'foundation/Global.h': '#include "document/ImageDraw.h"\n'},
         'foundation/Global.h:1: #include "document/ImageDraw.h" (foundation may not include document)'),
        ('an include in angle brackets of a higher component',
         {**HIGHER, 'foundation/Global.h': '#include <vector>\n#include <document/ImageDraw.h>\n'},
         'foundation/Global.h:2: #include <document/ImageDraw.h> (foundation may not include document)'),
        ('an include in angle brackets of a Windows-only unit in a portable one',
         {**HIGHER, 'foundation/Global.cpp': '#include <foundation/win/Shell.h>\n'},
         'foundation/Global.cpp:1: #include <foundation/win/Shell.h> (a portable unit includes a Windows-only unit)'),
        ('a Windows header outside a win folder',
         {'foundation/Global.cpp': '#include <windows.h>\n'},
         'foundation/Global.cpp:1: #include <windows.h> (a Windows header outside a win/ folder)'),
        ('an include that a macro names',
         {'foundation/Global.h': '#define LM_HEADER "document/ImageDraw.h"\n#include LM_HEADER\n'},
         'foundation/Global.h:2: #include LM_HEADER (the header is named through a macro, '
         'which this check cannot follow)'),
        ('a Windows header after the Windows-only #if is closed',
         {'foundation/Global.cpp': '#  ifdef\t_WIN32 // the platform\n#include<windows.h>\n# endif /* _WIN32 */\n'
                                   '#include<shlobj.h>\n'},
         'foundation/Global.cpp:4: #include <shlobj.h> (a Windows header outside a win/ folder)'),
        ('a tree of no source', {'foundation/notes.txt': ''}, 'nothing read'),
        ('a tree of no include', {'foundation/Global.h': '#pragma once\n', 'foundation/Global.cpp': 'int A;\n'},
         'no include read in the sources under {src}: nothing checked'),
        ('a Windows header in the other branch of a Windows-only #if',
         {'foundation/Global.cpp': '#ifdef _WIN32\n#include <windows.h>\n#else\n#include <shlobj.h>\n#endif\n'},
         'foundation/Global.cpp:4: #include <shlobj.h> (a Windows header outside a win/ folder)'),
        ('a Windows header named in quotes, which the compiler finds among the system headers',
         {'foundation/Global.cpp': '#include "windows.h"\n'},
         'foundation/Global.cpp:1: #include "windows.h" (a Windows header outside a win/ folder)'),
        ('a Windows-only unit named from the including file\'s folder',
         {**HIGHER, 'foundation/Global.h': '#include "win/Shell.h"\n'},
         'foundation/Global.h:1: #include "win/Shell.h" (a portable unit includes a Windows-only unit)'),
        ('a header of a kind the checks read (.hpp) that includes a higher component',
         {**HIGHER, 'foundation/Global.h': '#include "foundation/Extra.hpp"\n',
          'foundation/Extra.hpp': '#include "document/ImageDraw.h"\n'},
         'foundation/Extra.hpp:1: #include "document/ImageDraw.h"' + FORBIDDEN),
        ('an include of a file under src/ that the checks do not read',
         {**HIGHER, 'foundation/Global.h': '#include "foundation/Extra.txt"\n', 'foundation/Extra.txt': ''},
         'foundation/Global.h:1: #include "foundation/Extra.txt" (src/foundation/Extra.txt is no source the checks '
         'read)'),
        ('an include of a header with no extension under src/',
         {**HIGHER, 'foundation/Global.h': '#include <foundation/Extra>\n', 'foundation/Extra': ''},
         'foundation/Global.h:1: #include <foundation/Extra> (src/foundation/Extra is no source the checks read)'),
        ('an include of a path that leaves src/ and names no file there',
         {**HIGHER, 'foundation/Global.h': '#include "../../build/document/ImageDraw.h"\n'},
         'foundation/Global.h:1: #include "../../build/document/ImageDraw.h" (a path out of src/ that names no '
         'file there: the check cannot follow it)'),
        ('an include of a path that leaves src/ for a file outside it',
         {**HIGHER, 'foundation/Global.h': '#include "../../resources/Notes.txt"\n', '../resources/Notes.txt': ''},
         'foundation/Global.h:1: #include "../../resources/Notes.txt" (a path out of src/ that names no file '
         'there: the check cannot follow it)'),
        ('a lower component of two parts includes a higher one, with a doubled slash',
         {'framework/controls/RadioGroups.h': '#pragma once\n',
          'framework/runtime/SysUtils.cpp': '#include "framework//controls/RadioGroups.h"\n'},
         'framework/runtime/SysUtils.cpp:1: #include "framework//controls/RadioGroups.h" '
         '(framework/runtime may not include framework/controls)'),
        ('a build tool includes a higher component than its owner',
         {**HIGHER, 'foundation/langtool/Main.cpp': '#include "document/ImageDraw.h"\n'},
         'foundation/langtool/Main.cpp:1: #include "document/ImageDraw.h"' + FORBIDDEN),
        ('a build tool includes a Windows-only unit',
         {**HIGHER, 'foundation/langtool/Main.cpp': '#include "foundation/win/Shell.h"\n'},
         'foundation/langtool/Main.cpp:1: #include "foundation/win/Shell.h" (a build tool includes a Windows-only '
         'unit)'),
        ('the filters include the document engine beyond its base',
         {**HIGHER, 'document/base/Geometry.h': '', 'filters/Blur.cpp': '#include "document/base/Geometry.h"\n'
                                                                     '#include "document/ImageDraw.h"\n'},
         'filters/Blur.cpp:2: #include "document/ImageDraw.h" (filters may not include document)'),
        ('the filters include the document engine\'s base',
         {'document/base/Geometry.h': '', 'filters/Blur.cpp': '#include "document/base/Geometry.h"\n'}, None),
        ('system headers and allowed edges, in either form',
         {**HIGHER, 'foundation/Global.h': '#include <sys/stat.h>\n#include <vector>\n#include <framework/runtime/A.h>\n'
                                           '#include "framework/runtime/A.h"\n',
          'framework/runtime/A.h': '', 'foundation/win/Shell.cpp': '#include <windows.h>\n#include <foundation/Global.h>\n'},
         None),
        ('includes inside comments, a Windows header under a Windows-only #if however spelt',
         {**HIGHER, 'foundation/Global.h': '// #include "document/ImageDraw.h"\n'
                                           '/*\n#include "document/ImageDraw.h"\n*/\n'
                                           '// a note that goes on \\\n#include "document/ImageDraw.h"\n'
                                           'const char* Line = "#include \\"document/ImageDraw.h\\"";\n',
          'foundation/Global.cpp': '#\tif defined(_WIN32) /* the platform */\n#include<windows.h>\n#endif\n'},
         None),
        ('the program, a build tool and a header beside its file, whatever they include',
         {**HIGHER, 'app/Main.cpp': '#include <windows.h>\n#include "foundation/win/Shell.h"\n',
          'foundation/langtool/Main.cpp': '#include "foundation/Global.h"\n#include "Table.h"\n',
          'foundation/langtool/Table.h': '#include "foundation/langtool/Table.inc"\n',
          'foundation/langtool/Table.inc': ''},
         None),
    ] + [
        (f'a higher component included as {spelling!r}',
         {**HIGHER, 'foundation/Global.h': spelt(spelling, 'document/ImageDraw.h')},
         f'foundation/Global.h:1: #include {kind}document/ImageDraw.h{">" if kind == "<" else kind} '
         '(foundation may not include document)')
        for spelling, kind in INCLUDE_SPELLINGS
    ] + [
        (f'read around an include: {what}', {**HIGHER, 'foundation/Global.h': text.format('#include "document/ImageDraw.h"')},
         f'foundation/Global.h:{line}: #include "document/ImageDraw.h"' + FORBIDDEN if line else None)
        for what, text, line in READINGS + DIRECTIVE_READINGS
    ] + [
        # The path of the header, found as the compiler finds it.
        (f'a higher component included as {path}', {**HIGHER, 'foundation/Global.h': f'#include {path}\n'},
         f'foundation/Global.h:1: #include {path}' + FORBIDDEN)
        for path in ('"document//ImageDraw.h"', '<document//ImageDraw.h>', '"document/./ImageDraw.h"',
                     '"./document/ImageDraw.h"', '"../document/ImageDraw.h"', '<foundation/../document/ImageDraw.h>',
                     '"../../src/document/ImageDraw.h"', '<../src/document/ImageDraw.h>',
                     '"{src}/document/ImageDraw.h"', '<{src}//document/ImageDraw.h>')
    ] + [
        # Every kind of file the compilers read is read, whatever the case of its letters.
        (f'a file of the kind {ext} that includes a higher component',
         {**HIGHER, f'foundation/Extra{ext}': '#include "document/ImageDraw.h"\n'},
         f'foundation/Extra{ext}:1: #include "document/ImageDraw.h"' + FORBIDDEN)
        for ext in ('.h', '.hh', '.hpp', '.hxx', '.h++', '.c', '.cc', '.cp', '.cpp', '.cxx', '.c++',
                    '.inc', '.inl', '.ipp', '.tpp', '.tcc', '.HPP', '.Cc', '.INL')
    ] + [
        # A name in angle brackets is not looked for beside the including
        # file: <win/Shell.h> is a system header here, not foundation/win/Shell.h.
        ('a name in angle brackets that only a folder beside the file holds',
         {**HIGHER, 'foundation/Global.h': '#include <win/Shell.h>\n'}, None),
    ]

    # (what, tree, links under src/, line expected): a link gives its files a
    # second path, which the compiler follows; the check refuses the link and
    # still follows an include through it to the file it leads to.
    LINKED = [
        ('a folder of a lower component linked to a higher one',
         {**HIGHER, 'foundation/Global.h': '#include "foundation/X/ImageDraw.h"\n'}, {'foundation/X': '../document'},
         ['src/foundation/X: a link (to ../document) under src/',
          'foundation/Global.h:1: #include "foundation/X/ImageDraw.h"' + FORBIDDEN]),
        ('a header linked from a higher component',
         {**HIGHER}, {'foundation/Draw.h': '../document/ImageDraw.h'},
         ['src/foundation/Draw.h: a link (to ../document/ImageDraw.h) under src/']),
        ('a link that leads nowhere', {**HIGHER}, {'foundation/Gone.h': '../nothing/Gone.h'},
         ['src/foundation/Gone.h: a link (to ../nothing/Gone.h) under src/']),
    ]

    def test_links(self):
        for what, tree, links, lines in self.LINKED:
            with self.subTest(what):
                status, output = check(tree, links)
                self.assertEqual(status, 1, output)
                for line in lines:
                    self.assertIn(line, output)

    def test_cases(self):
        for what, tree, line in self.CASES:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status, 1 if line else 0, output)
                if line:
                    # {src} stands for the tree's src/ folder, wherever it was made.
                    self.assertRegex(output, re.escape(line + '\n').replace(re.escape('{src}'), '/.*/src'))

    def test_table(self):
        self.assertEqual(layers.table_problems(layers.ALLOWED), [])
        problems = layers.table_problems({'a': [], 'b': ['a', 'c'], 'c': ['a']})
        self.assertEqual(len(problems), 1)
        self.assertIn('b may include c, which is not listed above it', problems[0])


if __name__ == '__main__':
    unittest.main()
