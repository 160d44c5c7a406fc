#!/usr/bin/env python3
"""The check of GDI calls on small trees: code outside the owners of GDI
handles that makes a brush, a pen or a context, or frees one, is refused,
whatever name of the call it uses, and after a string that holds a comment's
mark; a member of that name, a comment of either kind and the owners' own
calls pass; the code around a call is read as the compiler reads it
(comments, literals of every kind, lines joined), at its line; a tree of no
source fails."""
import unittest

from check_tree import READINGS, run_check

MADE = ('CreateCompatibleDC(nullptr)', 'CreateDC(L"DISPLAY", nullptr, nullptr, nullptr)',
        'CreateDCW(L"WINSPOOL", Name, nullptr, Mode)', 'CreateIC(L"WINSPOOL", Name, nullptr, Mode)',
        'CreateICW(L"WINSPOOL", Name, nullptr, Mode)', 'CreateSolidBrush(Color)', 'DeleteDC(DC)',
        'ReleaseDC(Wnd, DC)', 'DeleteObject(Brush)')


class GdiCalls(unittest.TestCase):
    # (what, tree, line expected, or None where the tree passes)
    CASES = [(f'{call.split("(")[0]} outside the owners', {'skin/controls/win/Place.cpp': f'    HDC DC = {call};\n'},
              f'src/skin/controls/win/Place.cpp:1: {call.split("(")[0]} outside the scoped types') for call in MADE] + [
        ('members of those names, comments and the owners\' own calls',
         {'skin/controls/win/Place.cpp': '    Backend->CreateCompatibleDC(1);\n    Canvas.DeleteObject(2);\n'
                                         '    // TMemoryDC takes CreateCompatibleDC(DC)\n',
          'framework/graphics/win/Graphics.cpp': '    HDC DC = CreateCompatibleDC(nullptr);\n    DeleteDC(DC);\n'},
         None),
        ('a call after a string that holds a comment\'s mark',
         {'skin/controls/win/Place.cpp': '    Open(u"http://example.org/*"); DeleteObject(Brush);\n'},
         'src/skin/controls/win/Place.cpp:1: DeleteObject outside the scoped types'),
        ('calls inside block comments',
         {'skin/controls/win/Place.cpp': '    /* TMemoryDC takes\n       CreateCompatibleDC(DC) */\n'
                                         '    Draw(/* DeleteDC(DC) */);\n'},
         None),
        ('a tree of no source', {'skin/notes.txt': ''}, 'nothing read'),
    ] + [
        (f'read around a call: {what}', {'skin/controls/win/Place.cpp': text.format('    DeleteObject(Brush);')},
         f'src/skin/controls/win/Place.cpp:{line}: DeleteObject outside the scoped types' if line else None)
        for what, text, line in READINGS
    ]

    def test_cases(self):
        for what, tree, line in self.CASES:
            with self.subTest(what):
                status, output = run_check('gdi_calls.py', tree)
                self.assertEqual(status, 1 if line else 0, output)
                if line:
                    self.assertIn(line, output)


if __name__ == '__main__':
    unittest.main()
