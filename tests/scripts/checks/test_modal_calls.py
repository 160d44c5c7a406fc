#!/usr/bin/env python3
"""The check of modal calls on small trees: every name of a platform call
that runs a modal loop is refused outside the wrappers, the plain name
(GetOpenFileName, which UNICODE makes the wide call) as well as its A and W
forms; a member of that name, a comment and a wrapper's own call pass; a tree
of no source fails."""
import unittest

from check_tree import run_check

# The plain names, each the macro of its wide call.
PLAIN = ('SHBrowseForFolder', 'GetOpenFileName', 'GetSaveFileName', 'ChooseColor', 'ChooseFont', 'PrintDlg',
         'PageSetupDlg', 'MessageBoxEx', 'DialogBoxParam', 'MessageBox', 'MessageBoxIndirect', 'PrintDlgEx',
         'DialogBox', 'DialogBoxIndirect', 'DialogBoxIndirectParam')


class ModalCalls(unittest.TestCase):
    # (what, tree, line expected, or None where the tree passes)
    CASES = [(f'{name} outside the wrappers', {'shell/win/Place.cpp': f'void F() {{\n    {name}(&Info);\n}}\n'},
              f'src/shell/win/Place.cpp:2: {name} bypasses') for name in PLAIN] + [
        ('a wide call outside the wrappers, qualified',
         {'shell/win/Place.cpp': '    ::GetOpenFileNameW(&Info);\n'}, 'src/shell/win/Place.cpp:1: GetOpenFileNameW bypasses'),
        ('a popup menu of the platform\'s',
         {'dialogs/win/Place.cpp': '    TrackPopupMenu(Menu, 0, X, Y, 0, Wnd, nullptr);\n'},
         'src/dialogs/win/Place.cpp:1: TrackPopupMenu bypasses'),
        ('a wrapper\'s plain call that its file does not list',
         {'framework/controls/win/Dialogs.cpp': '    ChooseColor(&Info);\n'},
         'src/framework/controls/win/Dialogs.cpp:1: ChooseColor bypasses'),
        ('members of those names, comments and the wrappers\' own calls',
         {'shell/win/Place.cpp': '    Dialog.ChooseColor(1);\n    Application->MessageBox(T, C, 0);\n'
                                 '    TPrinting::PrintDlg(2);\n    // GetOpenFileName(&Info) is what Dialogs runs\n',
          'framework/controls/win/Dialogs.cpp': '    GetOpenFileNameW(&Info);\n    SHBrowseForFolderW(&Info);\n'},
         None),
        ('a tree of no source', {'shell/notes.txt': ''}, 'nothing read'),
    ]

    def test_cases(self):
        for what, tree, line in self.CASES:
            with self.subTest(what):
                status, output = run_check('modal_calls.py', tree)
                self.assertEqual(status, 1 if line else 0, output)
                if line:
                    self.assertIn(line, output)


if __name__ == '__main__':
    unittest.main()
