#!/usr/bin/env python3
"""The include-loop check on small trees: a loop that closes through a unit's
group source (X_Group.cpp) or private header (X_Private.h) is a loop of the
unit, and files that only look alike are not."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(__file__), '..', '..', '..', 'scripts', 'checks', 'unit_cycles.py')


def check(tree):
    """Runs the check over a tree of {path under src/: text}; its status and output."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, 'src', path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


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
    ]

    def test_cases(self):
        for what, tree, loop, named in self.CASES:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status != 0, loop, output)
                if loop:
                    self.assertIn(f'include each other in a loop: {named}', output)


if __name__ == '__main__':
    unittest.main()
