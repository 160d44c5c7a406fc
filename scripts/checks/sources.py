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


# A backslash at a line's end joins the next line to it; the compilers take
# it so with blanks after it too (spaces, tabs, form feeds, vertical tabs).
CONTINUED = re.compile(r'\\[ \t\f\v]*$')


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
# An include whose header name in angle brackets is still open: inside it
# '//', '/*' and quotes are letters of the name (<a//b.h> names a/b.h).
OPEN_HEADER_NAME = re.compile(r'\s*(?:#|%:)\s*(?:include|include_next|import)\s*<[^>\n]*$')


def _in_number(text, i):
    """Whether the quote at i separates the digits of a number (1'000)."""
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] in '_.'):
        j -= 1
    return j < i and text[j].isdigit()


def _line_so_far(out):
    """The text of the last line begun in out."""
    parts = []
    for chunk in reversed(out):
        cut = chunk.rfind('\n')
        if cut >= 0:
            parts.append(chunk[cut + 1:])
            break
        parts.append(chunk)
    return ''.join(reversed(parts))


def _without_comments(text):
    """The text with each comment one blank, as the compiler takes it: a
    block comment over several lines joins the code before it to the code
    after it (#include /* a<newline>b */ "x.h" is one directive). String
    and character literals, raw ones too, and the header name of an include
    in angle brackets are kept as written (a comment's mark in one is no
    comment). Also the numbers (from 0) of the lines of that text that
    begin inside a raw string, which are no directives, and for each line
    that a block comment joined to lines after it, how many it joined."""
    out, i, n = [], 0, len(text)
    in_raw, joined = set(), {}
    line = [0]  # the number (from 0) of the line out has reached

    def emit(piece):
        out.append(piece)
        line[0] += piece.count('\n')

    while True:
        m = TOKEN.search(text, i)
        if not m:
            emit(text[i:])
            return ''.join(out), in_raw, joined
        at, token = m.start(), m.group()
        line_start = text.rfind('\n', 0, at) + 1
        if '<' in text[line_start:at] and OPEN_HEADER_NAME.match(_line_so_far(out) + text[i:at]):
            close, eol = text.find('>', at), text.find('\n', at)
            end = eol if close < 0 or 0 <= eol < close else close + 1
            end = n if end < 0 else end
            emit(text[i:end])
            i = end
            continue
        if token == '//':
            emit(text[i:at] + ' ')
            end = text.find('\n', at)
            i = n if end < 0 else end
            continue
        if token == '/*':
            end = text.find('*/', at + 2)
            end = n if end < 0 else end + 2
            emit(text[i:at] + ' ')
            breaks = text.count('\n', at, end)
            if breaks:
                joined[line[0]] = joined.get(line[0], 0) + breaks
            i = end
            continue
        if token.endswith('R"'):
            delimiter = RAW_DELIMITER.match(text, m.end())
            if delimiter and not (at > 0 and (text[at - 1].isalnum() or text[at - 1] == '_')):
                close = ')' + delimiter.group(1) + '"'
                end = text.find(close, delimiter.end())
                end = n if end < 0 else end + len(close)
                first = line[0] + text.count('\n', i, at) + 1
                in_raw.update(range(first, first + text.count('\n', at, end)))
                emit(text[i:end])
                i = end
                continue
            at = m.end() - 1  # a name that ends in R, then a plain string
            token = '"'
        if token == "'" and _in_number(text, at):
            emit(text[i:at + 1])
            i = at + 1
            continue
        end = LITERAL_REST[token].match(text, at + 1).end()
        emit(text[i:end])
        i = end


def _read_lines(text):
    """(number of its first line, code, whether it begins inside a raw
    string) for each line of a source, as code_lines reads them."""
    spliced, starts = _spliced(text)
    code, in_raw, joined = _without_comments(spliced)
    lines, skipped = [], 0
    for index, line in enumerate(code.split('\n')):
        lines.append((starts[index + skipped], line, index in in_raw))
        skipped += joined.get(index, 0)
    return lines


def code_lines(text):
    """(number of its first line, code) for each line of a source as the
    compiler reads it: a line ending in a backslash joined to the next, each
    comment one blank (a block comment over several lines joins the code
    around it into one line, at the number of its first), string and
    character literals, raw ones too, kept as written."""
    return [(no, code) for no, code, _in_raw in _read_lines(text)]


# A directive starts with '#' or its digraph '%:'.
DIRECTIVE = re.compile(r'\s*(?:#|%:)\s*([A-Za-z_]\w*)?(.*)', re.S)
# An include names its header in quotes or in angle brackets; any other
# spelling names it through a macro.
HEADER_NAME = re.compile(r'\s*(?:"([^"]+)"|<([^>]+)>)')


def directives(text):
    """(line number, name, the rest of the line) for each preprocessor
    directive of a source, however it is spelt: blanks, tabs or comments
    around the '#' or its digraph '%:' and after the name (#include"x.h",
    #  include <x.h>, /* why */ #include "x.h", %:include "x.h"), a
    directive continued on the next line. A line that begins inside a raw
    string is none."""
    for no, code, in_raw in _read_lines(text):
        m = None if in_raw else DIRECTIVE.match(code)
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
    """A source's text, its line ends read as '\\n' whichever the file has
    (CR LF, CR), as the compilers take them, and a byte-order mark before
    its first line left out."""
    with open(path, encoding='utf-8-sig', errors='replace') as fh:
        return fh.read()


# The files the compilers read as C or C++ (whatever the letters' case):
# headers, sources, fragments pasted into either. The checks read every one
# under src/, and refuse an include of any other file there (the program's
# resource script includes only the platform's headers and files the build
# makes).
HEADERS = ('.h', '.hh', '.hpp', '.hxx', '.h++')
SOURCES = ('.c', '.cc', '.cp', '.cpp', '.cxx', '.c++')
FRAGMENTS = ('.inc', '.inl', '.ipp', '.tpp', '.tcc')


def extension(name):
    return os.path.splitext(name)[1].lower()


def is_source(name):
    """Whether the checks read a file of this name."""
    return extension(name) in HEADERS + SOURCES + FRAGMENTS


def find_header(src, including, kind, target):
    """(how, path) for the header an include names, found as the compiler
    finds it; path is relative to src/, with '//', './' and '../' taken out
    as the file system takes them. A quoted name is looked for in the
    including file's folder first (including is that file's path relative
    to src/; how is 'beside'), then either form in src/, the tree's include
    folder ('src'). Else path is None, and how is 'outside' for a name that
    is a full path or climbs with '..' (a file outside src/, or none: the
    build's other include folders may lead it anywhere, under src/ too),
    which a check cannot follow, or 'elsewhere' (a system header, or one in
    a folder of the build's own)."""
    folders = [src]
    here = os.path.dirname(os.path.join(src, including))
    if kind == '"' and here != src:
        folders.insert(0, here)
    for folder in folders:
        path = os.path.join(folder, target)
        if os.path.isfile(path):
            # The file the compiler reads, through any link on the way: a
            # linked folder would otherwise lend its file another component.
            rel = os.path.relpath(os.path.realpath(path), os.path.realpath(src)).replace(os.sep, '/')
            if rel == '..' or rel.startswith('../'):
                return 'outside', None
            return ('src' if folder == src else 'beside'), rel
    if os.path.isabs(target) or '..' in target.split('/'):
        return 'outside', None
    return 'elsewhere', None


def links_under(src):
    """(path relative to src/, what it points to) for every link under src/,
    to a file or a folder, in a stable order. The checks refuse each: a
    linked folder gives its files a second path, which the compiler follows
    while a check would read the file under the link's component, or not
    at all."""
    found = []
    for dp, dirs, fn in os.walk(src):
        dirs.sort()
        for name in sorted(dirs + fn):
            path = os.path.join(dp, name)
            if os.path.islink(path):
                found.append((os.path.relpath(path, src).replace(os.sep, '/'), os.readlink(path)))
    return found


def link_problems(src):
    """A line to report for each link under src/ (links_under)."""
    return [f'src/{rel}: a link (to {target}) under src/: the checks follow no link, so move the files '
            'it leads to into src/ instead' for rel, target in links_under(src)]


def source_files(root, read=None):
    """Yields (path relative to src/, full path) for every source under
    root/src (is_source), in a stable order; adds each file's path to the
    list read, when given."""
    src = os.path.join(root, 'src')
    for dp, dirs, fn in os.walk(src):
        dirs.sort()
        for f in sorted(fn):
            path = os.path.join(dp, f)
            if not is_source(f) or os.path.islink(path):
                continue  # a link is refused by the checks that read includes (links_under)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            if read is not None:
                read.append(rel)
            yield rel, path


def source_lines(root, read=None):
    """Yields (path relative to src/, line number, line, the line's code
    without its comments: comments may name what the checks look for) for
    every line of code of every source under root/src (a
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
        print(f'{name}: no source under src/: nothing read')
        problems += 1
    print(f'{name}: {len(read)} file(s) read, {problems} problem(s)')
    return 1 if problems else 0
