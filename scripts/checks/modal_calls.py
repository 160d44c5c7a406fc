#!/usr/bin/env python3
"""Checks that every road that takes the keyboard for a while (a message box,
a common dialog, the folder picker, a popup menu of the platform's) runs
through the framework's wrappers, which hand the keys back where they were
as it ends (the boxes and dialogs inside TKeyboardHandBack, the popup menu
through TPopupMenu::Popup's own note of the focus and the application's
MenuClosed; docs/design/controls.md): a platform call of that kind anywhere
else bypasses the hand-back.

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
# The platform's calls that run a modal loop of their own. Each of a text
# function's names counts: the plain one (GetOpenFileName) is the macro that
# UNICODE turns into the wide call (GetOpenFileNameW), so it compiles to the
# same call; DialogBox and DialogBoxIndirect are macros of the Param forms.
WITH_TEXT = ('MessageBox', 'MessageBoxEx', 'MessageBoxIndirect', 'GetOpenFileName', 'GetSaveFileName', 'ChooseColor',
             'ChooseFont', 'PrintDlg', 'PrintDlgEx', 'PageSetupDlg', 'SHBrowseForFolder', 'DialogBox', 'DialogBoxParam',
             'DialogBoxIndirect', 'DialogBoxIndirectParam')
CALLS = tuple(name + suffix for name in WITH_TEXT for suffix in ('', 'A', 'W')) + ('TrackPopupMenu', 'TrackPopupMenuEx')
# A call of the platform's function; a member of that name (obj.X(, p->X(, T::X() is not one.
CALL = re.compile(r'(?:^|[^.>:\w])(?:::)?(' + '|'.join(CALLS) + r')\s*\(')


def main():
    read = []
    bad = [f'src/{rel}:{no}: {m.group(1)} bypasses the keyboard\'s hand-back: {line.strip()}'
           for rel, no, line, code in source_lines(repository_root(), read)
           for m in CALL.finditer(code) if m.group(1) not in ALLOWED.get(rel, set())]
    return report('modal_calls', bad,
                  'Use Application->MessageBox, the common dialogs of Dialogs, SelectDirectory, TPopupMenu or a '
                  f'skinned menu, or list the file in {__file__}.', read)


if __name__ == '__main__':
    sys.exit(main())
