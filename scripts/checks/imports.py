#!/usr/bin/env python3
"""Reads the import tables (plain and delay-loaded) of every Windows program
and DLL that ships and fails on a DLL that Windows itself does not have.
Wine supplies many DLLs that Windows lacks (zlib1.dll among them), so a
program that needs one starts under Wine and nowhere else: only its import
table shows it.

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


def imported_dlls(data):
    """The DLL names a PE image imports, plain and delay-loaded, in order."""
    if len(data) < 0x40 or data[:2] != b'MZ':
        raise NotPE('no MZ header')
    (pe,) = struct.unpack_from('<I', data, 0x3C)
    if pe + 24 > len(data) or data[pe:pe + 4] != b'PE\0\0':
        raise NotPE('no PE header')
    sections, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
    optional = pe + 24
    (magic,) = struct.unpack_from('<H', data, optional)
    if magic == 0x10B:
        directories = optional + 96
    elif magic == 0x20B:
        directories = optional + 112
    else:
        raise NotPE(f'unknown optional header 0x{magic:x}')
    (count,) = struct.unpack_from('<I', data, directories - 4)

    def directory(index):
        if index >= count:
            return 0, 0
        return struct.unpack_from('<II', data, directories + 8 * index)

    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from('<IIII', data, table + 40 * i + 8)
        spans.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise NotPE(f'address 0x{rva:x} lies in no section')

    def name_at(rva):
        at = offset(rva)
        end = data.index(b'\0', at)
        return data[at:end].decode('ascii', 'replace')

    names = []
    # The import directory (entries of 5 words, the name's address 4th) and
    # the delay-load one (8 words, the name's 2nd); each ends with a zero entry.
    for index, words, name_word in ((1, 5, 3), (13, 8, 1)):
        rva, _ = directory(index)
        at = offset(rva) if rva else None
        while at is not None:
            entry = struct.unpack_from(f'<{words}I', data, at)
            if not any(entry):
                break
            names.append(name_at(entry[name_word]))
            at += 4 * words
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
