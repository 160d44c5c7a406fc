#!/usr/bin/env python3
"""The class-size check on small trees: a class of 200 members is refused and
one of 199 is not; members that reach the class from a fragment or a macro's
list count, a nested class is a class of its own and inherited members are
the base's; a header of any kind the compilers take (X.hpp, X.HPP) is read,
and the build machine's tools' folders are not. The
Windows headers, the compiler's intrinsics and the C++ library parse
without an error, any error of the parse fails the check (what
follows it was not read), and so does a tree with no class."""
import unittest

from check_tree import run_check


def check(tree):
    return run_check('class_members.py', tree)


def members(count, kind='method', start=0):
    """Count declarations of one kind, numbered from start."""
    made = {
        'method': lambda i: f'    void M{i}();\n',
        'field': lambda i: f'    int F{i} = 0;\n',
        'static': lambda i: f'    static int S{i};\n',
        'overload': lambda i: f'    void Same(char (&)[{i + 1}]);\n',
        'template': lambda i: f'    template <class T> T Get{i}(T V) {{ return V; }}\n',
    }[kind]
    return ''.join(made(i) for i in range(start, start + count))


def header(name, body, base=''):
    return f'#pragma once\nclass {name}{" : public " + base if base else ""} {{\npublic:\n{body}}};\n'


class ClassMembers(unittest.TestCase):
    CASES = [
        # (what, tree, refused class or None)
        ('199 members pass', {'x/A.h': header('TA', members(199))}, None),
        ('200 methods are refused', {'x/A.h': header('TA', members(200))}, 'TA'),
        ('fields, statics, overloads, templates, a constructor and a destructor count alike',
         {'x/A.h': header('TA', '    TA();\n    ~TA();\n    operator bool() const;\n' + members(50, 'field') +
                          members(50, 'static') + members(50, 'overload') + members(47, 'template'))},
         'TA'),
        ('members pasted from a fragment count',
         {'x/A.h': header('TA', members(150) + '#include "x/Extra.inc"\n'),
          'x/Extra.inc': members(50, 'method', 150)},
         'TA'),
        ('members of a macro list count',
         {'x/A.h': '#pragma once\n#define LIST(X) ' + ' '.join(f'X(L{i})' for i in range(60)) + '\n' +
                   '#define DECLARE(Name) void Name();\n' + header('TA', members(140) + '    LIST(DECLARE)\n')},
         'TA'),
        ('a nested class is a class of its own',
         {'x/A.h': header('TA', members(150) + '    class TInner {\n' + members(60) + '    };\n')}, None),
        ('a large nested class is refused by its name',
         {'x/A.h': header('TA', '    struct TInner {\n' + members(200, 'field') + '    };\n')}, 'TA::TInner'),
        ('inherited members are the base\'s',
         {'x/A.h': header('TBase', members(150)), 'x/B.h': '#include "x/A.h"\n' + header('TB', members(60), 'TBase')},
         None),
        ('a class in a namespace, in a win folder',
         {'x/win/A.h': '#pragma once\n#include <windows.h>\nnamespace Parts {\n' + header('TA', members(200)) + '}\n'},
         'Parts::TA'),
        ('the Windows headers, the intrinsics and the C++ library parse',
         {'x/win/A.h': '#pragma once\n#include <windows.h>\n#include <intrin.h>\n#include <gdiplus.h>\n'
                       '#include <source_location>\n#include <string>\n'
                       + header('TA', '    void F(std::source_location W = std::source_location::current());\n')},
         None),
        ('a class in a header of another kind the compilers take',
         {'x/A.hpp': header('TA', members(200))}, 'TA'),
        ('a class in a header whose kind is written in capitals',
         {'x/A.HPP': header('TA', members(200))}, 'TA'),
    ] + [
        # The build machine's tools are compiled for it alone, not counted.
        (f'a large class in the tool folder {folder}',
         {'x/A.h': header('TA', members(3)), f'{folder}/Big.h': header('TBig', members(200))}, None)
        for folder in ('foundation/langtool', 'foundation/packtool', 'skin/skintool')
    ] + [
        ('a class template',
         {'x/A.h': '#pragma once\ntemplate <class T>\n' + header('TA', members(200))}, 'TA'),
    ]

    # (what, tree, line expected): the check refuses a parse that has an
    # error or that reads no class, whatever the classes it did read.
    FAILED = [
        ('a missing header ends the parse',
         {'x/A.h': '#pragma once\n#include "x/Missing.h"\n' + header('TA', members(3))},
         "fatal error: 'x/Missing.h' file not found"),
        ('two headers that define one name',
         {'x/A.h': '#pragma once\nenum TLevel { clNone };\n' + header('TA', members(3)),
          'x/B.h': '#pragma once\nconstexpr int clNone = 0;\n'},
         "error: redefinition of 'clNone'"),
        ('a global of a name the platform declares with C linkage',
         {'x/win/A.h': '#pragma once\n#include <windows.h>\n#include <gdiplus.h>\n'
                       'constexpr int ImageFormatBMP = 0;\n' + header('TA', members(3))},
         "error: declaration of 'ImageFormatBMP' in global scope conflicts with declaration with C language linkage"),
        ('a header with no class', {'x/A.h': '#pragma once\nint F();\n'}, 'no class read'),
        ('no header', {'x/A.cpp': 'class TA {};\n'}, 'no header under'),
    ]

    def test_cases(self):
        for what, tree, refused in self.CASES:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status, 1 if refused else 0, output)
                if refused:
                    self.assertRegex(output, rf'src/x/(win/)?[AB]\.(?i:hp?p?):\d+: {refused} has \d+ members')


    def test_failed(self):
        for what, tree, line in self.FAILED:
            with self.subTest(what):
                status, output = check(tree)
                self.assertEqual(status, 1, output)
                self.assertIn(line, output)


if __name__ == '__main__':
    unittest.main()
