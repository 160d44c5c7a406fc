#!/usr/bin/env python3
"""Checks that every road that takes the keyboard for a while (a message box,
a common dialog, the folder picker, a popup menu of the platform's) runs
through the framework's wrappers, which hand the keys back where they were
as it ends (TKeyboardHandBack, docs/design/controls.md): a platform call of
that kind anywhere else bypasses the hand-back.

  modal_calls.py [repository root]

Exits non-zero and lists each offending line. Run by ctest as
host.check_modal_calls."""
import re
import sys

from sources import report, repository_root, source_lines

# Where the calls may stand (relative to src/), with the calls each may make.
ALLOWED = {
    # TApplication::MessageBox, inside its hand-back (its declaration, its one caller of its own).
    'framework/controls/win/Forms.h': {'MessageBox'},
    'framework/controls/win/Forms.cpp': {'MessageBox', 'MessageBoxW'},
    # TCommonDialog::Run's hand-back, and the folder picker's.
    'framework/controls/win/Dialogs.cpp': {'GetOpenFileNameW', 'GetSaveFileNameW', 'ChooseFontW', 'ChooseColorW',
                                           'PrintDlgW', 'SHBrowseForFolderW'},
    # TPopupMenu::Popup hands the keys back through the application (MenuClosed).
    'framework/controls/win/Menus.cpp': {'TrackPopupMenuEx'},
    # The fatal report as the program ends: no window is left to take the keys.
    'shell/win/ErrorReports.cpp': {'MessageBoxW'},
}
CALLS = ('MessageBox', 'MessageBoxA', 'MessageBoxW', 'MessageBoxExA', 'MessageBoxExW', 'MessageBoxIndirectA',
         'MessageBoxIndirectW', 'GetOpenFileNameA', 'GetOpenFileNameW', 'GetSaveFileNameA', 'GetSaveFileNameW',
         'ChooseColorA', 'ChooseColorW', 'ChooseFontA', 'ChooseFontW', 'PrintDlgA', 'PrintDlgW', 'PrintDlgExA',
         'PrintDlgExW', 'PageSetupDlgA', 'PageSetupDlgW', 'SHBrowseForFolderA', 'SHBrowseForFolderW',
         'TrackPopupMenu', 'TrackPopupMenuEx', 'DialogBoxParamA', 'DialogBoxParamW', 'DialogBoxIndirectParamA',
         'DialogBoxIndirectParamW', 'DialogBoxA', 'DialogBoxW', 'DialogBoxIndirectA', 'DialogBoxIndirectW')
# A call of the platform's function; a member of that name (obj.X(, p->X(, T::X() is not one.
CALL = re.compile(r'(?:^|[^.>:\w])(?:::)?(' + '|'.join(CALLS) + r')\s*\(')


def main():
    bad = [f'src/{rel}:{no}: {m.group(1)} bypasses the keyboard\'s hand-back: {line.strip()}'
           for rel, no, line, code in source_lines(repository_root())
           for m in CALL.finditer(code) if m.group(1) not in ALLOWED.get(rel, set())]
    return report('modal_calls', bad,
                  'Use Application->MessageBox, the common dialogs of Dialogs, SelectDirectory, TPopupMenu or a '
                  f'skinned menu, or list the file in {__file__}.')


if __name__ == '__main__':
    sys.exit(main())
