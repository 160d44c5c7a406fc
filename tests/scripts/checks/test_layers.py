#!/usr/bin/env python3
"""The layer check on small trees: an include of a higher component or of a
Windows-only unit from a portable one is refused however it is written, in
quotes or in angle brackets, and however the include is spelt; an include
that a macro names is refused; a Windows header outside a win folder is
refused unless a Windows-only #if holds it; system headers, allowed edges
and includes inside comments pass; a tree of no source fails.
The table of allowed edges lists lower components only, so that a loop
across components is refused here as well as by the loop check."""
import sys
import unittest

from check_tree import CHECKS, INCLUDE_SPELLINGS, run_check, spelt

sys.path.insert(0, CHECKS)
import layers  # noqa: E402 (the check's own table, read as it is)


def check(tree):
    return run_check('layers.py', tree)


HIGHER = {'document/ImageDraw.h': '#pragma once\n', 'foundation/win/Shell.h': '#pragma once\n'}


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
    ] + [
        (f'a higher component included as {spelling!r}',
         {**HIGHER, 'foundation/Global.h': spelt(spelling, 'document/ImageDraw.h')},
         f'foundation/Global.h:1: #include {kind}document/ImageDraw.h{">" if kind == "<" else kind} '
         '(foundation may not include document)')
        for spelling, kind in INCLUDE_SPELLINGS
    ]

    def test_cases(self):
        for what, tree, line in self.CASES:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status, 1 if line else 0, output)
                if line:
                    self.assertIn(line + '\n', output)

    def test_table(self):
        self.assertEqual(layers.table_problems(layers.ALLOWED), [])
        problems = layers.table_problems({'a': [], 'b': ['a', 'c'], 'c': ['a']})
        self.assertEqual(len(problems), 1)
        self.assertIn('b may include c, which is not listed above it', problems[0])


if __name__ == '__main__':
    unittest.main()
