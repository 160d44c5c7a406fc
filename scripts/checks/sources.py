"""What the checks of the sources share: the tree they read, every line of
code under src/ as the compiler reads it, its preprocessor directives and
includes, and the report."""
import os
import re
import sys


def repository_root():
    """The root named on the command line, else the one this script lies in."""
    return os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), '..', '..'))


CONTINUED = re.compile(r'\\[ \t]*$')


def _spliced(text):
    """The lines of a text with each line that ends in a backslash joined to
    the next, as the compiler joins them (blanks between the backslash and
    the line's end are taken out too, as the compiler takes them), and the
    number of the first line of each."""
    lines, starts = [], []
    joined = None
    for no, line in enumerate(text.split('\n'), 1):
        cut = CONTINUED.search(line)
        piece = line[:cut.start()] if cut else line
        if joined is None:
            joined = piece
            starts.append(no)
        else:
            joined += piece
        if not cut:
            lines.append(joined)
            joined = None
    if joined is not None:
        lines.append(joined)
    return '\n'.join(lines), starts


# What starts a comment or a literal; a raw string's prefix counts where no
# name runs into it.
TOKEN = re.compile(r'//|/\*|(?:u8|[uUL])?R"|"|\'')
RAW_DELIMITER = re.compile(r'([^()\\\s]{0,16})\(')
LITERAL_REST = {'"': re.compile(r'(?:[^"\\\n]|\\.)*"?'), "'": re.compile(r"(?:[^'\\\n]|\\.)*'?")}


def _in_number(text, i):
    """Whether the quote at i separates the digits of a number (1'000)."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in '_.'):
        j -= 1
    return j < i and text[j].isdigit()


def _without_comments(text):
    """The text with each comment one blank that keeps the comment's line
    breaks; string and character literals, raw ones too, kept as written (a
    comment's mark in one is no comment)."""
    out, i, n = [], 0, len(text)
    while True:
        m = TOKEN.search(text, i)
        if not m:
            out.append(text[i:])
            return ''.join(out)
        at, token = m.start(), m.group()
        if token == '//':
            out.append(text[i:at] + ' ')
            end = text.find('\n', at)
            i = n if end < 0 else end
            continue
        if token == '/*':
            end = text.find('*/', at + 2)
            end = n if end < 0 else end + 2
            out.append(text[i:at] + ' ' + '\n' * text.count('\n', at, end))
            i = end
            continue
        if token.endswith('R"'):
            delimiter = RAW_DELIMITER.match(text, m.end())
            if delimiter and not (at > 0 and (text[at - 1].isalnum() or text[at - 1] == '_')):
                close = ')' + delimiter.group(1) + '"'
                end = text.find(close, delimiter.end())
                end = n if end < 0 else end + len(close)
                out.append(text[i:end])
                i = end
                continue
            at = m.end() - 1  # a name that ends in R, then a plain string
            token = '"'
        if token == "'" and _in_number(text, at):
            out.append(text[i:at + 1])
            i = at + 1
            continue
        end = LITERAL_REST[token].match(text, at + 1).end()
        out.append(text[i:end])
        i = end


def code_lines(text):
    """(number of its first line, code) for each line of a source as the
    compiler reads it: a line ending in a backslash joined to the next, each
    comment one blank (a block comment keeps its line breaks, so that the
    code after it keeps its line's number), string and character literals,
    raw ones too, kept as written."""
    joined, starts = _spliced(text)
    return list(zip(starts, _without_comments(joined).split('\n')))


DIRECTIVE = re.compile(r'\s*#\s*([A-Za-z_]\w*)?(.*)', re.S)
# An include names its header in quotes or in angle brackets; any other
# spelling names it through a macro.
HEADER_NAME = re.compile(r'\s*(?:"([^"]+)"|<([^>]+)>)')


def directives(text):
    """(line number, name, the rest of the line) for each preprocessor
    directive of a source, however it is spelt: blanks, tabs or comments
    around the '#' and after the name (#include"x.h", #  include <x.h>,
    /* why */ #include "x.h"), a directive continued on the next line."""
    for no, code in code_lines(text):
        m = DIRECTIVE.match(code)
        if m:
            yield no, m.group(1) or '', m.group(2)


# The directives that include a header: the preprocessor's own, and the
# compiler's next-in-the-path and once-only forms.
INCLUDES = ('include', 'include_next', 'import')


def header_named(rest):
    """('"' or '<', the header) that the rest of an include directive names;
    ('', None) where a macro names it (#include MACRO)."""
    m = HEADER_NAME.match(rest)
    if not m:
        return '', None
    return ('"', m.group(1)) if m.group(1) is not None else ('<', m.group(2))


def includes(text):
    """(line number, '"' or '<', the header named) for each include of a
    source; the header is None where a macro names it, so that a check says
    it cannot follow it rather than passing it by."""
    for no, name, rest in directives(text):
        if name in INCLUDES:
            yield (no, *header_named(rest))


def read_source(path):
    with open(path, encoding='utf-8', errors='replace') as fh:
        return fh.read()


def source_files(root, read=None):
    """Yields (path relative to src/, full path) for every .h, .cpp and .inc
    file under root/src, in a stable order; adds each file's path to the
    list read, when given."""
    src = os.path.join(root, 'src')
    for dp, dirs, fn in os.walk(src):
        dirs.sort()
        for f in sorted(fn):
            if not f.endswith(('.h', '.cpp', '.inc')):
                continue
            path = os.path.join(dp, f)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            if read is not None:
                read.append(rel)
            yield rel, path


def source_lines(root, read=None):
    """Yields (path relative to src/, line number, line, the line's code
    without its comments: comments may name what the checks look for) for
    every line of code of every .h, .cpp and .inc file under root/src (a
    line continued with a backslash is one line, at its first line's
    number), in a stable order; adds each file's path to the list read,
    when given."""
    for rel, path in source_files(root, read):
        text = read_source(path)
        physical = text.split('\n')
        for no, code in code_lines(text):
            yield rel, no, physical[no - 1], code


def report(name, bad, advice, read):
    """Prints the offending lines, the advice when there are any and the
    counts; the exit status. A check that read no file fails: it would pass
    whatever the tree held."""
    for b in bad:
        print(b)
    if bad:
        print(advice)
    problems = len(bad)
    if not read:
        print(f'{name}: no .h, .cpp or .inc file under src/: nothing read')
        problems += 1
    print(f'{name}: {len(read)} file(s) read, {problems} problem(s)')
    return 1 if problems else 0
