#!/usr/bin/env python3
"""Checks that code outside the units that own GDI handles never creates,
deletes or releases brushes, pens and contexts itself: everything else draws
through the scoped types of Graphics (docs/design/graphics.md, "Scoped GDI").

  gdi_calls.py [repository root]

Exits non-zero and lists each offending line. Run by ctest as
host.check_gdi_calls."""
import fnmatch
import re
import sys

from sources import report, repository_root, source_lines

# The only files that may make these calls (patterns relative to src/).
ALLOWED = [
    'framework/graphics/win/Graphics.h',            # the scoped types, drawing objects, pictures
    'framework/graphics/win/Graphics.cpp',
    'framework/graphics/win/Metafile.cpp',          # a picture class of the graphics layer
    'Component/Raster32/win/Ras32_Backends_GDI.cpp',  # owns its DIB section and its context
    'framework/controls/win/Printers.cpp',          # owns the printer's context
    'gdiplus/win/*',                                 # GDI+'s own ReleaseDC method
]
# Brushes and pens made; contexts made (CreateDC and CreateIC are the macros of
# their wide forms); what frees any of them or gives a window's context back.
CALLS = ('CreateSolidBrush', 'CreatePen', 'CreatePenIndirect', 'ExtCreatePen', 'CreateBrushIndirect',
         'CreateHatchBrush', 'CreatePatternBrush', 'CreateDIBPatternBrushPt',
         'CreateCompatibleDC', 'CreateDC', 'CreateDCA', 'CreateDCW', 'CreateIC', 'CreateICA', 'CreateICW',
         'DeleteObject', 'DeleteDC', 'ReleaseDC')
# A call of the platform's function; a member of that name (obj.X(, p->X(, T::X() is not one.
CALL = re.compile(r'(?:^|[^.>:\w])(?:::)?(' + '|'.join(CALLS) + r')\s*\(')

def main():
    bad = []
    read = []
    for rel, no, line, code in source_lines(repository_root(), read):
        if any(fnmatch.fnmatch(rel, a) for a in ALLOWED):
            continue
        m = CALL.search(code)
        if m:
            bad.append(f'src/{rel}:{no}: {m.group(1)} outside the scoped types of Graphics: {line.strip()}')
    return report('gdi_calls', bad,
                  'Use TSolidBrush, TSolidPen, TPaintDC, TClientDC, TWindowDC, TMemoryDC, TSavedDC, '
                  f'TSelectedObject, TRegion or TGdiObject, or list the file in {__file__}.', read)

if __name__ == '__main__':
    sys.exit(main())
