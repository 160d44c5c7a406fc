#!/usr/bin/env python3
"""Reads the import tables (plain and delay-loaded) of every Windows program
and DLL that ships and fails on a DLL that Windows itself does not have.
Wine supplies many DLLs that Windows lacks (zlib1.dll among them), so a
program that needs one starts under Wine and nowhere else: only its import
table shows it.

A DLL delay-loaded through mingw's import libraries (dlltool
--output-delaylib) is named in a delay-load descriptor that the linker places
among the code and that no header points to: the delay-import directory stays
empty. So the descriptors are also looked for by their shape wherever they
lie (see delay_descriptors), and the name each hands the loader is checked
like any other.

  imports.py FOLDER_OR_FILE ...

A folder is a build folder: the .exe and .dll files under its src/ are what
ships (tests and benchmarks live elsewhere). A folder that does not exist is
an error, unless LM_CONFIGS is set and leaves that configuration out (a
developer's run of some configurations only). Run by ctest as
win64.check_imports over the win64 and win32 build folders."""
import os
import struct
import sys

# DLLs that every Windows the program runs on (7 and later) carries.
WINDOWS_DLLS = {
    'advapi32.dll', 'comctl32.dll', 'comdlg32.dll', 'crypt32.dll', 'dbghelp.dll', 'dwmapi.dll',
    'gdi32.dll', 'gdiplus.dll', 'imm32.dll', 'kernel32.dll', 'msimg32.dll', 'msvcrt.dll',
    'ntdll.dll', 'ole32.dll', 'oleaut32.dll', 'psapi.dll', 'rpcrt4.dll', 'secur32.dll',
    'setupapi.dll', 'shell32.dll', 'shlwapi.dll', 'user32.dll', 'userenv.dll', 'uxtheme.dll',
    'version.dll', 'wininet.dll', 'winmm.dll', 'winspool.drv', 'ws2_32.dll', 'bcrypt.dll', 'powrprof.dll',
}


class NotPE(Exception):
    pass


class Image:
    """A PE image's sections, read far enough to follow addresses (RVAs)."""

    def __init__(self, data):
        if len(data) < 0x40 or data[:2] != b'MZ':
            raise NotPE('no MZ header')
        (pe,) = struct.unpack_from('<I', data, 0x3C)
        if pe + 24 > len(data) or data[pe:pe + 4] != b'PE\0\0':
            raise NotPE('no PE header')
        sections, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
        optional = pe + 24
        (magic,) = struct.unpack_from('<H', data, optional)
        if magic == 0x10B:
            directories, self.pointer = optional + 96, 4
        elif magic == 0x20B:
            directories, self.pointer = optional + 112, 8
        else:
            raise NotPE(f'unknown optional header 0x{magic:x}')
        (self.count,) = struct.unpack_from('<I', data, directories - 4)
        self.data = data
        self.directories = directories
        table = optional + optional_size
        # (address, size in memory, file offset, size in the file, kept:
        # loaded and not discarded once loaded, as debugging sections are)
        self.spans = []
        for i in range(sections):
            size, rva, raw_size, raw = struct.unpack_from('<IIII', data, table + 40 * i + 8)
            (flags,) = struct.unpack_from('<I', data, table + 40 * i + 36)
            self.spans.append((rva, max(size, raw_size), raw, raw_size, not flags & 0x02000000))
        self.end = max((start + size for start, size, *_ in self.spans), default=0)

    def directory(self, index):
        if index >= self.count:
            return 0, 0
        return struct.unpack_from('<II', self.data, self.directories + 8 * index)

    def offset(self, rva):
        for start, size, raw, *_ in self.spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise NotPE(f'address 0x{rva:x} lies in no section')

    def text_at(self, rva, limit=None):
        """The NUL-terminated ASCII text at an address; with a limit, None
        unless it is 1 to limit printable characters (spaces among them)."""
        at = self.offset(rva)
        end = self.data.index(b'\0', at)
        text = self.data[at:end]
        if limit is not None and not (0 < len(text) <= limit and all(0x20 <= c < 0x7F for c in text)):
            return None
        return text.decode('ascii', 'replace')

    def maps(self, rva):
        if not 0 < rva < self.end:
            return False
        try:
            self.offset(rva)
            return True
        except NotPE:
            return False

    def thunks(self, rva):
        """The entries of a table of pointer-wide thunks, up to its zero
        entry or the end of the file."""
        at = self.offset(rva)
        form = '<Q' if self.pointer == 8 else '<I'
        while at + self.pointer <= len(self.data):
            (entry,) = struct.unpack_from(form, self.data, at)
            if entry == 0:
                return
            yield entry
            at += self.pointer


# A delay-load descriptor: attributes (1: the fields are addresses within
# the image), then the addresses of the DLL's name, of its module handle, of
# its import address table and of its import name table, then three words the
# loader does not need. The name is what the delay-load helper hands
# LoadLibrary.
DELAY_DESCRIPTOR = struct.Struct('<8I')
LONGEST_NAME = 260


def delay_descriptor_dll(image, at):
    """The DLL a delay-load descriptor at file offset AT names, if the words
    there are one: its name a file name, its handle inside the image, and its
    name table, entry for entry beside its address table, naming functions
    by ordinal or by a hint and a name. A stray run of words meets all of
    that by chance far too rarely to matter."""
    attributes, name, handle, addresses, names = DELAY_DESCRIPTOR.unpack_from(image.data, at)[:5]
    if attributes != 1 or not all(image.maps(a) for a in (name, handle, addresses, names)):
        return None
    try:
        dll = image.text_at(name, LONGEST_NAME)
        if dll is None:
            return None
        ordinal = 1 << (8 * image.pointer - 1)
        functions = 0
        # Entry by entry, so that a stray run of words is left at its first
        # entry that names no function.
        for entry in image.thunks(names):
            if not entry & ordinal and (entry >> 32 or image.text_at(entry + 2, 4096) is None):
                return None
            functions += 1
        slots = image.thunks(addresses)
        if functions == 0 or sum(1 for _ in zip(range(functions + 1), slots)) != functions:
            return None
    except (NotPE, struct.error, ValueError):
        return None
    return dll


def delay_descriptors(image):
    """The file offsets of the delay-load descriptors that lie, word-aligned,
    in any section kept in memory: mingw's delay-load import libraries put
    one per DLL among the code, and the delay-import directory never points
    to them."""
    found = []
    head = struct.pack('<I', 1)  # the attributes word
    for _, _, raw, raw_size, kept in image.spans:
        if not kept:
            continue
        # The last place a whole descriptor fits, and the end of the search.
        end = min(raw + raw_size, len(image.data)) - DELAY_DESCRIPTOR.size + len(head)
        at = image.data.find(head, raw, end) if end > raw else -1
        while at != -1:
            if (at - raw) % 4 == 0 and delay_descriptor_dll(image, at) is not None:
                found.append(at)
            at = image.data.find(head, at + 1, end)
    return found


def imported_dlls(data):
    """The DLL names a PE image imports, plain and delay-loaded, in order."""
    image = Image(data)
    names = []
    # The import directory (entries of 5 words, the name's address 4th) and
    # the delay-load one (8 words, the name's 2nd); each ends with a zero entry.
    delayed = set()
    for index, words, name_word in ((1, 5, 3), (13, 8, 1)):
        rva, _ = image.directory(index)
        at = image.offset(rva) if rva else None
        while at is not None:
            entry = struct.unpack_from(f'<{words}I', data, at)
            if not any(entry):
                break
            names.append(image.text_at(entry[name_word]))
            if index == 13:
                delayed.add(at)
            at += 4 * words
    for at in delay_descriptors(image):
        if at not in delayed:
            names.append(delay_descriptor_dll(image, at))
    return names


def shipped_files(folder):
    src = os.path.join(folder, 'src')
    found = []
    for path, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.lower().endswith(('.exe', '.dll')):
                found.append(os.path.join(path, name))
    return found


def main(argv):
    configs = os.environ.get('LM_CONFIGS')
    problems = 0
    checked = 0
    seen = set()
    for target in argv[1:]:
        if os.path.isfile(target):
            files = [target]
        elif os.path.isdir(target):
            files = shipped_files(target)
            if not files:
                print(f'{target}: no program or DLL under src/ (not built?)')
                problems += 1
        else:
            config = os.path.basename(os.path.normpath(target))
            if configs is not None and config not in configs.split():
                print(f'{target}: not built (LM_CONFIGS leaves {config} out)')
                continue
            print(f'{target}: no such build folder')
            problems += 1
            continue
        for path in files:
            if os.path.realpath(path) in seen:
                continue
            seen.add(os.path.realpath(path))
            with open(path, 'rb') as f:
                data = f.read()
            try:
                dlls = imported_dlls(data)
            except (NotPE, struct.error, ValueError) as e:
                print(f'{path}: cannot read its import table ({e})')
                problems += 1
                continue
            checked += 1
            foreign = [d for d in dlls if d.lower() not in WINDOWS_DLLS]
            if foreign:
                problems += 1
                print(f'{path}: imports DLLs that Windows does not have: {", ".join(foreign)}')
            else:
                print(f'{path}: {", ".join(sorted(d.lower() for d in dlls))}')
    print(f'{checked} file(s) read, {problems} problem(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
