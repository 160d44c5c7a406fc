#!/usr/bin/env python3
"""The language-text check on small trees: a name of LangTexts.h whose row
lacks a language is refused; a text asked for by a literal number, or through
a unit's one-group helper, is refused in every kind of source, a fragment
(.inc) as well as a header or a source file; a comment passes; a
LangTexts.h of no name fails."""
import unittest

from check_tree import run_check

NAMES = ('#pragma once\n#define LM_COMMON_TEXTS(X) \\\n    X(Confirm, 0) \\\n    X(Cancel, 1)\n'
         '#define LM_TEXT_GROUPS(G) \\\n    G(0, CommonText, LM_COMMON_TEXTS)\n')
TABLE = '# group\tindex\tzh\ten\n0\t0\t确定\tOK\n0\t1\t取消\tCancel\n'


def check(tree, table):
    """The check over a tree with LangTexts.h's names (unless the tree has a
    LangTexts.h of its own) and the table."""
    return run_check('lang_texts.py', {'foundation/LangTexts.h': NAMES, **tree}, {'resources/lang/texts.tsv': table})


class LangTexts(unittest.TestCase):
    # (what, tree, table, line expected, or None where the tree passes)
    CASES = [
        ('every name in both languages', {'shell/A.cpp': '    Caption = GetLangText(CommonText::Cancel);\n'}, TABLE,
         None),
        ('a name whose row lacks a language', {}, TABLE.replace('取消', ''),
         'src/foundation/LangTexts.h: Cancel = (0, 1) is not in texts.tsv in both languages'),
        ('a number in a source', {'shell/A.cpp': 'String S = GetLangText(0, 1);\n'}, TABLE,
         'src/shell/A.cpp:1: a text asked for by number'),
        ('a number in a header', {'shell/A.h': 'inline String S() { return LangColon(1, 4); }\n'}, TABLE,
         'src/shell/A.h:1: a text asked for by number'),
        ('a number in a fragment', {'shell/A_Tables.inc': '    {u"Open", GetLangText(1, 12)},\n'}, TABLE,
         'src/shell/A_Tables.inc:1: a text asked for by number'),
        ('a one-group helper in a fragment',
         {'shell/Overrides.inc': 'String Lang(Integer Index) { return GetLangText(1, Index); }\n'}, TABLE,
         'src/shell/Overrides.inc:1: a text asked for by number'),
        ('a number in a comment', {'shell/A.cpp': '// Was GetLangText(0, 1) before it had a name.\n'}, TABLE, None),
        ('a LangTexts.h of no name', {'foundation/LangTexts.h': '#pragma once\n'}, TABLE, 'no name read'),
    ]

    def test_cases(self):
        for what, tree, table, line in self.CASES:
            with self.subTest(what):
                status, output = check(tree, table)
                self.assertEqual(status, 1 if line else 0, output)
                if line:
                    self.assertIn(line, output)


if __name__ == '__main__':
    unittest.main()
