#!/usr/bin/env python3
"""Language texts are asked for by name: every name of src/foundation/LangTexts.h
must have its row in resources/lang/texts.tsv in both languages (GetLangText
raises on a row past its group, and an unlisted row reads empty), and no source
in src/ may ask for a text by a literal number -- GetLangText(g, n), the shell's
Lang(g, n)/LangColon(g, n), or a unit's own one-group helper such as
  String Lang(Integer Index) { return GetLangText(1, Index); }
Every .h, .cpp and .inc file under src/ is read (a fragment pasted into a
class asks for texts like any source), its comments left out.
Usage: lang_texts.py REPO_ROOT"""
import os
import re
import sys

from sources import source_lines

NUMBERED = re.compile(r'\b(?:GetLangText|Lang|LangColon)\(\s*\d+\s*[,)]')
HELPER = re.compile(r'\bString\s+\w+\s*\(\s*Integer\s+(\w+)\s*\)\s*\{\s*return\s+GetLangText\(\s*\d+\s*,\s*\1\s*\)')
GROUP = re.compile(r'G\((\d+),\s*\w+,\s*(\w+)\)')
ENTRY = re.compile(r'X\((\w+),\s*(\d+)\)')


def texts(root):
    have = {}
    with open(os.path.join(root, 'resources', 'lang', 'texts.tsv'), encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            cells = line.split('\t')
            if len(cells) >= 4:
                have[(int(cells[0]), int(cells[1]))] = cells[2] != '' and cells[3] != ''
    return have


def named_rows(root):
    """(group, row, name) of every name in LangTexts.h's lists."""
    with open(os.path.join(root, 'src', 'foundation', 'LangTexts.h'), encoding='utf-8') as f:
        text = f.read()
    out = []
    for group, macro in GROUP.findall(text):
        body = re.search(r'#define %s\(X\)((?:[^\n]*\\\n)*[^\n]*\n)' % macro, text).group(1)
        out += [(int(group), int(row), name) for name, row in ENTRY.findall(body)]
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    have = texts(root)
    problems = []
    names = named_rows(root)
    if not names:
        problems.append('src/foundation/LangTexts.h: no name read: nothing checked')
    for group, row, name in names:
        if not have.get((group, row)):
            problems.append('src/foundation/LangTexts.h: %s = (%d, %d) is not in texts.tsv in both languages'
                            % (name, group, row))
    read = []
    for rel, number, _line, code in source_lines(root, read):
        if NUMBERED.search(code) or HELPER.search(code):
            problems.append('src/%s:%d: a text asked for by number; name it in LangTexts.h' % (rel, number))
    for p in problems:
        print(p)
    print('lang_texts: %d name(s) and %d file(s) read, %d problem(s)' % (len(names), len(read), len(problems)))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
