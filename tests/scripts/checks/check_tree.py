"""Runs one of scripts/checks/ over a small tree of its own, for the checks'
tests."""
import os
import subprocess
import sys
import tempfile

CHECKS = os.path.join(os.path.dirname(__file__), '..', '..', '..', 'scripts', 'checks')


def run_check(script, tree, others=None, links=None):
    """Runs scripts/checks/<script> over a tree of {path under src/: text}
    and of others, {path under the root: text}, with links, {path under
    src/: what the link points to}; its status and output. Each text is
    written as it is (its line ends too), with {src} the tree's src/ folder
    by its full path."""
    with tempfile.TemporaryDirectory() as root:
        files = {os.path.join('src', path): text for path, text in tree.items()}
        files.update(others or {})
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8', newline='') as f:
                f.write(text.replace('{src}', os.path.join(root, 'src')))
        for path, target in (links or {}).items():
            full = os.path.join(root, 'src', path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            os.symlink(target, full)
        done = subprocess.run([sys.executable, os.path.join(CHECKS, script), root], capture_output=True, text=True)
        return done.returncode, done.stdout


# Spellings of an include that the preprocessor reads alike, each as a
# pattern of the header's path and the brackets it is named in: the include
# checks see each as the plain #include "x.h" or #include <x.h>.
INCLUDE_SPELLINGS = [
    ('#include"{}"\n', '"'),
    ('#include<{}>\n', '<'),
    ('#  include "{}"\n', '"'),
    ('#\tinclude\t<{}>\n', '<'),
    ('  # include <{}>\n', '<'),
    ('#include "{}"  // why\n', '"'),
    ('/* why */ #include "{}"\n', '"'),
    ('#/* why */include"{}"\n', '"'),
    ('#include /* why */ <{}>\n', '<'),
    ('#include \\\n"{}"\n', '"'),
    # A block comment over two lines inside the directive is one blank.
    ('#include /* a\n b */ "{}"\n', '"'),
    ('/* a\n b */ #include <{}>\n', '<'),
    ('#inc\\\nlude <{}>\n', '<'),
    # Blanks between the backslash and the line's end: the compilers join
    # the lines all the same (with a warning, which LM_WERROR=OFF lets by).
    ('#inc\\ \t\nlude "{}"\n', '"'),
    ('#inc\\\f\v\nlude <{}>\n', '<'),
    # Lines ended the Windows way, and the old Macintosh way.
    ('#inc\\\r\nlude "{}"\r\n', '"'),
    ('#inc\\\rlude "{}"\r', '"'),
    # A byte-order mark before the first line.
    ('\ufeff#include "{}"\n', '"'),
    # The digraph of '#'.
    ('%:include "{}"\n', '"'),
    ('%:  include <{}>\n', '<'),
    ('  %: include"{}"\n', '"'),
    ('%:/* why */include <{}>\n', '<'),
    ('%\\\n:include "{}"\n', '"'),
    # The compilers' next-in-the-path and once-only forms.
    ('#include_next "{}"\n', '"'),
    ('# include_next <{}>\n', '<'),
    ('#import "{}"\n', '"'),
    ('%:import <{}>\n', '<'),
]

# Code around a line, where comments and literals decide whether the line
# is code (an include, or a call): each as a text with {} where the line
# goes, and the number it is read at, or None where the compiler reads it
# as part of a comment. Each case fails the checks' tests when a piece of
# the reader they share (sources.py) is undone.
READINGS = [
    ('a string holding a comment\'s mark', 'const char* S = "/*";\n{}\n', 2),
    ('a string holding an escaped quote and a comment\'s mark', 'const char* S = "\\" /*";\n{}\n', 2),
    ('a line continued on the next', 'int A = 1 + \\\n        2;\n{}\n', 3),
    ('a block comment on two lines', '/* why,\n   at length */\n{}\n', 3),
    ('a block comment on three lines, then code', 'int A; /* why,\n\n   at length */ int B;\n{}\n', 4),
    ('a block comment holding a line comment\'s mark', '/* // */\n{}\n', 2),
    ('a line comment holding a block comment\'s mark', '// /* why\n{}\n', 2),
    ('an unterminated string in a block left out', '#if 0\nsay "no\n#endif\n{}\n', 4),
    ('an unterminated character in a block left out', "#if 0\ndon't\n#endif\n{}\n", 4),
    ('an unterminated character in an error', "#ifdef LM_NO_SUCH\n#error don't\n#endif\n{}\n", 4),
    ('a raw string of three lines', 'const char* P = R"(a\nb\nc)";\n{}\n', 4),
    ('code after a block comment over two lines', 'int A; /* why,\n at length */ int B;\n{}\n', 3),
    ('code before a block comment over two lines', 'int A; /* why,\n at length */\n{}\n', 3),
    ('a raw string holding a quote and a comment\'s mark', 'const char* P = R"(a" /* b)";\n{}\n// */\n', 2),
    ('a raw string whose delimiter lets it hold )"', 'const char* P = R"x(a)" /* )x";\n{}\n// */\n', 2),
    ("a wide raw string", 'const wchar_t* P = LR"(a" /* b)";\n{}\n// */\n', 2),
    ("a UTF-8 raw string", 'const char8_t* P = u8R"(a" /* b)";\n{}\n// */\n', 2),
    ("a UTF-16 raw string", 'const char16_t* P = uR"(a" /* b)";\n{}\n// */\n', 2),
    ("a UTF-32 raw string", 'const char32_t* P = UR"(a" /* b)";\n{}\n// */\n', 2),
    ('a character literal of a quote, then a string holding a comment\'s mark',
     'char Q = \'"\'; const char* S = "/*";\n{}\n', 2),
    ('a line inside a comment that goes on after a backslash', '// why \\\n{}\n', None),
    ('a line inside a comment that goes on after a backslash and blanks', '// why \\  \t\n{}\n', None),
    ('a line inside a comment that goes on after a backslash and a form feed', '// why \\\f\n{}\n', None),
    ('a line inside a comment that goes on after a backslash, lines ended the Windows way',
     '// why \\\r\n{}\r\n', None),
    ('a line inside a block comment', '/*\n{}\n*/\n', None),
    ('a line inside a block comment after an unterminated string', '#if 0\nsay "no\n#endif\n/*\n{}\n*/\n', None),
    ('a line inside a block comment after an unterminated character', "#if 0\ndon't\n#endif\n/*\n{}\n*/\n", None),
    ('a line inside a block comment after a character literal of a quote', 'char Q = \'"\'; /*\n{}\n*/\n', None),
    ('a line inside a block comment after an escaped quote', 'char Q = \'\\\'\'; /* "\n{}\n*/\n', None),
    ('a line inside a block comment after digit separators', 'int N = 1\'000; /*\n{}\n*/\n', None),
    ('a line inside a block comment after digit separators in two numbers',
     'int N = 1\'000\'000, M = 0xFF\'FF; /*\n{}\n*/\n', None),
    ('a line inside a block comment after a string that a name ending in R runs into',
     '#define ER\nconst char* P = ER"(" /* )";\n{}\n*/;\n', None),
]

# Code around an include that the compiler reads as no directive, though
# the include's line, read alone, is one: a line that begins inside a raw
# string is part of the string.
DIRECTIVE_READINGS = [
    ('an include inside a raw string', 'const char* P = R"(\n{}\n)";\n', None),
    ('an include inside a raw string with a delimiter', 'const char* P = R"--(\n)"\n{}\n)--";\n', None),
    ('an include on the last line of a raw string', 'const char* P = R"(\n{})";\n', None),
]


def spelt(spelling, header):
    return spelling.format(header)
