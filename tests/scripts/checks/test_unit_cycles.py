#!/usr/bin/env python3
"""The include-loop check on small trees: a loop that closes through a unit's
group source (X_Group.cpp, also the Windows group win/X_DC.cpp of a portable
unit), private header (X_Private.h) or fragment (.inc) is a loop of the
unit, a loop across folders is a loop, and files that only look alike are
not; an include in angle brackets of a file under src/ is an edge like a
quoted one; an include is an edge however it is spelt, and one inside a
comment is none, with the code around it read as the compiler reads it
(comments, literals of every kind, lines joined); the edge goes to the file
the compiler finds, however its path is written ("//", "./", "../", a full
path), and to a header of any kind the compilers take (X.hpp) or a source
pasted in (X.cpp); an include not written as its path from src/, named
through a macro, leaving src/ without naming a file there or naming a file
under src/ the checks do not read is refused; so is a link under src/, and
the edge through one goes to the file it leads to; a tree of no include
fails."""
import unittest

from check_tree import DIRECTIVE_READINGS, INCLUDE_SPELLINGS, READINGS, run_check, spelt


def check(tree, links=None):
    return run_check('unit_cycles.py', tree, links=links)


def include(*units):
    return ''.join(f'#include "x/win/{u}"\n' for u in units)


class UnitCycles(unittest.TestCase):
    CASES = [
        # (what, tree, loop expected, units named)
        ('a group source closes the loop',
         {'x/win/A.h': include('B.h'), 'x/win/A.cpp': include('A.h'),
          'x/win/B.h': '', 'x/win/B.cpp': include('B.h'), 'x/win/B_Drag.cpp': include('B.h', 'A.h')},
         True, 'A, B'),
        ('a private header closes the loop',
         {'x/win/A.h': include('B.h'), 'x/win/A.cpp': include('A.h'),
          'x/win/B.h': '', 'x/win/B.cpp': include('B_Private.h'), 'x/win/B_Private.h': include('A.h')},
         True, 'A, B'),
        ('a group of a longer unit name belongs to that unit',
         {'x/win/Ras.h': '', 'x/win/Ras_Blend.h': include('Ras.h'), 'x/win/Ras_Blend.cpp': '',
          'x/win/Ras_Blend_Rows.cpp': include('Ras_Blend.h'), 'x/win/Ras.cpp': include('Ras.h')},
         False, ''),
        ('a unit with a header of its own is no group',
         {'x/win/A.h': include('B_Drag.h'), 'x/win/B.h': '', 'x/win/B_Drag.h': '',
          'x/win/B_Drag.cpp': include('B_Drag.h'), 'x/win/B.cpp': include('B.h', 'A.h')},
         False, ''),
        ('a loop of main files is still seen',
         {'x/win/A.h': include('B.h'), 'x/win/B.h': '', 'x/win/B.cpp': include('A.h')},
         True, 'A, B'),
        ('a fragment of a unit closes the loop',
         {'x/win/A.h': include('B.h'), 'x/win/B.h': '', 'x/win/B.cpp': include('B.h', 'B_Tables.inc'),
          'x/win/B_Tables.inc': include('A.h')},
         True, 'A, B'),
        ('a fragment of no unit is a unit of its own',
         {'x/win/A.h': include('Overrides.inc'), 'x/win/Overrides.inc': include('B.h'),
          'x/win/B.h': '', 'x/win/B.cpp': include('B.h', 'A.h')},
         True, 'A, B, Overrides'),
        ('a fragment pasted into two units joins them in no loop',
         {'x/win/A.h': include('Overrides.inc'), 'x/win/B.h': include('A.h', 'Overrides.inc'),
          'x/win/Overrides.inc': ''},
         False, ''),
        ('a loop between a folder and its win folder',
         {'x/A.h': '', 'x/A.cpp': '#include "x/A.h"\n#include "x/win/B.h"\n',
          'x/win/B.h': '#include "x/A.h"\n'},
         True, 'x/A, x/win/B'),
        ('a loop across components',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include "x/A.h"\n'},
         True, 'x/A, y/B'),
        ('units of one name in different folders are different units',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '#include "z/A.h"\n', 'z/A.h': ''},
         False, ''),
        # The skin bitmap's loop: its Windows members used the kernels'
        # start-up, whose header uses the bitmap.
        ('the Windows group of a portable unit closes the loop',
         {'x/A.h': '', 'x/A.cpp': '#include "x/A.h"\n', 'x/win/A_DC.cpp': '#include "x/A.h"\n#include "x/win/B.h"\n',
          'x/win/B.h': '#include "x/A.h"\n', 'x/win/B.cpp': '#include "x/win/B.h"\n'},
         True, 'x/A, x/win/B'),
        ('the Windows group of a portable unit closes a loop through its fragment',
         {'x/A.h': '', 'x/win/A_DC.cpp': '#include "x/win/A_DC.inc"\n', 'x/win/A_DC.inc': '#include "x/win/B.h"\n',
          'x/win/B.h': '#include "x/A.h"\n'},
         True, 'x/A, x/win/B'),
        ('a Windows part with a header of its own is a unit of its own',
         {'x/A.h': '', 'x/A.cpp': '#include "x/A.h"\n', 'x/win/A_GDI.h': '#include "x/A.h"\n',
          'x/win/A_GDI.cpp': '#include "x/win/A_GDI.h"\n#include "x/win/B.h"\n',
          'x/win/B.h': '#include "x/A.h"\n'},
         False, ''),
        ('a Windows source of a unit in its own win folder belongs there',
         {'x/A.h': '', 'x/win/A.h': '#include "x/win/B.h"\n', 'x/win/A_DC.cpp': '#include "x/win/A.h"\n',
          'x/win/B.h': '#include "x/A.h"\n'},
         False, ''),
        # The runtime's loop that a header of its own broke (SystemErrorText),
        # brought back by an include in angle brackets.
        ('an include in angle brackets closes the loop',
         {'x/A.h': '', 'x/A.cpp': '#include "x/A.h"\n#include "x/win/B.h"\n',
          'x/win/B.h': '#include <string>\n#include <x/A.h>\n'},
         True, 'x/A, x/win/B'),
        ('an include in angle brackets closes a loop across components',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include <x/A.h>\n'},
         True, 'x/A, y/B'),
        ('a system header in angle brackets is neither an edge nor refused',
         {'x/A.h': '#include <sys/stat.h>\n#include <string>\n', 'x/A.cpp': '#include "x/A.h"\n'},
         False, ''),
        ('includes inside comments are no edges',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '',
          'y/B.cpp': '// #include "x/A.h"\n/* #include "x/A.h"\n#include "x/A.h" */\n'
                     '// goes on \\\n#include "x/A.h"\n'},
         False, ''),
    ] + [
        (f'an include spelt {spelling!r} closes a loop across components',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': spelt(spelling, 'x/A.h')},
         True, 'x/A, y/B')
        for spelling, _kind in INCLUDE_SPELLINGS
    ] + [
        (f'an include closes a loop across components, the code around it read: {what}',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': text.format('#include "x/A.h"')},
         line is not None, 'x/A, y/B')
        for what, text, line in READINGS + DIRECTIVE_READINGS
    ] + [
        ('a group source of a unit whose header is of another kind closes the loop',
         {'x/win/A.h': include('B.hpp'), 'x/win/B.hpp': '', 'x/win/B_Drag.cpp': include('B.hpp', 'A.h')},
         True, 'A, B'),
        ('a header of another kind the compilers take closes the loop',
         {'x/A.hpp': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include "x/A.hpp"\n'},
         True, 'x/A, y/B'),
        ('a source pasted into another closes the loop',
         {'x/A.h': '#include "y/B.h"\n', 'x/A.cpp': '', 'y/B.h': '', 'y/B.cpp': '#include "x/A.cpp"\n'},
         True, 'x/A, y/B'),
        # The runtime's loop that its own header broke, brought back by a doubled slash.
        ('a path with a doubled slash closes the loop',
         {'framework/runtime/SysUtils.h': '', 'framework/runtime/SysUtils.cpp':
          '#include "framework/runtime/SysUtils.h"\n#include "framework/runtime/win/SystemErrorText.h"\n',
          'framework/runtime/win/SystemErrorText.h': '#include "framework/runtime//SysUtils.h"\n'},
         True, 'framework/runtime/SysUtils, framework/runtime/win/SystemErrorText'),
    ] + [
        (f'an include written {path} closes the loop',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': f'#include {path}\n'}, True, 'x/A, y/B')
        for path in ('"x//A.h"', '<x//A.h>', '"x/./A.h"', '"./x/A.h"', '"../x/A.h"', '<y/../x/A.h>',
                     '"../../src/x/A.h"', '"{src}/x/A.h"', '<{src}//x/A.h>')
    ]

    # (what, tree, line expected): an include not written from src/ hides
    # its edge (here, each hides a loop), so it is refused with its place.
    REFUSED = [
        ('an include relative to the file',
         {'x/A.h': '#include "x/win/B.h"\n', 'x/win/B.h': '', 'x/win/B.cpp': '#include "../A.h"\n'},
         'src/x/win/B.cpp:1: #include "../A.h" is written relative to the file: include paths start at src/ '
         '(write "x/A.h")'),
        ('an include relative to the file, through its own folder',
         {'x/A.h': '#include "x/B.h"\n', 'x/B.h': '', 'x/B.cpp': '#include "./A.h"\n'},
         'src/x/B.cpp:1: #include "./A.h" is written relative to the file: include paths start at src/ '
         '(write "x/A.h")'),
        ('an include beside the file',
         {'x/A.h': '#include "x/B.h"\n', 'x/B.h': '', 'x/B.cpp': '#include "x/B.h"\n#include "A.h"\n'},
         'src/x/B.cpp:2: #include "A.h" is written beside the file: include paths start at src/ (write "x/A.h")'),
        ('an include through a folder the build adds',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include "A.h"\n'},
         'src/y/B.cpp:1: #include "A.h" is written beside the file: include paths start at src/'),
        ('an include in angle brackets relative to the file',
         {'x/A.h': '#include "x/win/B.h"\n', 'x/win/B.h': '', 'x/win/B.cpp': '#include <x/win/../A.h>\n'},
         'src/x/win/B.cpp:1: #include <x/win/../A.h> is written relative to the file: include paths start at src/ '
         '(write "x/A.h")'),
        ('an include beside the file, with no blank after include',
         {'x/A.h': '#include "x/B.h"\n', 'x/B.h': '', 'x/B.cpp': '#include"A.h"\n'},
         'src/x/B.cpp:1: #include "A.h" is written beside the file: include paths start at src/ (write "x/A.h")'),
        ('an include that a macro names',
         {'x/A.h': '#define LM_HEADER "x/B.h"\n#include LM_HEADER\n', 'x/B.h': ''},
         'src/x/A.h:2: #include names its header through a macro, which this check cannot follow'),
        ('a tree of no unit', {'x/notes.txt': ''}, 'src/: no unit read in x: nothing checked'),
        ('a tree of no include', {'x/A.h': '#pragma once\n', 'x/A.cpp': 'int A;\n'},
         'src/: no include read in x: nothing checked'),
        ('an include with a doubled slash',
         {'x/A.h': '#include "y/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include "x//A.h"\n'},
         'src/y/B.cpp:1: #include "x//A.h" is not written as its path from src/: include paths start at src/ '
         '(write "x/A.h")'),
        ('an include that the compiler finds in the including file\'s folder before src/',
         {'x/A.h': '', 'x/x/A.h': '', 'x/B.cpp': '#include "x/A.h"\n'},
         'src/x/B.cpp:1: #include "x/A.h" is written relative to the file: include paths start at src/ '
         '(write "x/x/A.h")'),
        ('an include of a file under src/ that the checks do not read',
         {'x/A.h': '#include "x/A.txt"\n', 'x/A.txt': ''},
         'src/x/A.h:1: #include "x/A.txt" names src/x/A.txt, which is no source the checks read'),
        ('an include of a path that leaves src/ and names no file there',
         {'x/A.h': '#include <../../build/x/A.h>\n'},
         'src/x/A.h:1: #include <../../build/x/A.h> leaves src/ and names no file there: '
         'this check cannot follow it'),
        ('an include of a path that leaves src/ for a file outside it',
         {'x/A.h': '#include "../../resources/Notes.txt"\n', '../resources/Notes.txt': ''},
         'src/x/A.h:1: #include "../../resources/Notes.txt" leaves src/ and names no file there: '
         'this check cannot follow it'),
    ]

    def test_cases(self):
        for what, tree, loop, named in self.CASES:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status != 0, loop, output)
                if loop:
                    self.assertIn(f'include each other in a loop: {named}\n', output)

    def test_links(self):
        # A folder linked into another gives its files a second path: the
        # link is refused, and the loop through it is seen between the
        # units the compiler reads.
        tree = {'x/A.h': '#include "x/L/B.h"\n', 'y/B.h': '', 'y/B.cpp': '#include "x/A.h"\n'}
        status, output = check(tree, {'x/L': '../y'})
        self.assertNotEqual(status, 0, output)
        self.assertIn('src/x/L: a link (to ../y) under src/', output)
        self.assertIn('include each other in a loop: x/A, y/B\n', output)

    def test_refused(self):
        for what, tree, line in self.REFUSED:
            with self.subTest(what):
                status, output = check(tree)
                self.assertNotEqual(status, 0, output)
                self.assertIn(line + '\n', output)


if __name__ == '__main__':
    unittest.main()
