#!/usr/bin/env python3
"""Writes the section "What a user waits for" of docs/BENCHMARKS.md from the
outputs of one run of scripts/bench-user-report.sh (the rest of the page is
left as it is):
  bench-user-report.py OUT_DIR PAGE LOAD_BEFORE [LOAD_AFTER]
(LOAD_AFTER: the load when the run ended, when the page is written later.)"""
import os
import re
import subprocess
import sys

out, page, load_before = sys.argv[1:4]
load_after = sys.argv[4].split() if len(sys.argv) > 4 else open('/proc/loadavg').read().split()[:3]
HEADING = '## What a user waits for'


def read(name):
    path = os.path.join(out, name)
    return open(path).read() if os.path.exists(path) else ''


def pairs(text, pattern):
    """{name: (median, fastest)} of the lines 'NAME  MEDIAN / FASTEST'."""
    found = {}
    for line in text.splitlines():
        m = re.match(pattern, line)
        if m:
            found[m.group(1).strip()] = (float(m.group(2)), float(m.group(3)))
    return found


start = pairs(read('start.txt'), r'(Lumatra\.exe, [^m]+|peer: one plain window)\s+median\s+([\d.]+) ms\s+fastest\s+([\d.]+) ms')
waits = pairs(read('user-waits.txt'), r'\s{2}(\S.*?)\s{2,}([\d.]+) /\s+([\d.]+)')
waits2 = pairs(read('user-waits-2cpu.txt'), r'\s{2}(\S.*?)\s{2,}([\d.]+) /\s+([\d.]+)')
waits4 = pairs(read('user-waits-4cpu.txt'), r'\s{2}(\S.*?)\s{2,}([\d.]+) /\s+([\d.]+)')
effects = pairs(read('effect-dialogs.txt'), r'\s{2}(\S.*?)\s{2,}([\d.]+) /\s+([\d.]+)')
previews = pairs(read('dialog-previews.txt'), r'\s{2}(\S.*?)\s{2,}([\d.]+) /\s+([\d.]+)')


def fmt(v):
    return '-' if v is None else ('%.0f' % v if v >= 100 else '%.1f' % v)


def cell(d, k):
    return d.get(k, (None, None))


rows = []


def met(ok):
    return ' (met)' if ok else ' (not met)'


def row(step, figure, beside_name, beside, goal, before='', more=''):
    """more: a second goal of the row, written after the first with its mark."""
    med, fast = figure
    mark = ''
    if goal and med is not None:
        mark = met(med < goal)
    rows.append('| %s | %s | %s | %s: %s | %s%s%s | %s |' % (
        step, fmt(med), fmt(fast), beside_name, fmt(beside[0]) if beside else '-',
        ('%d' % goal) if goal else '-', mark, more, before))


plain = cell(start, 'peer: one plain window')
again = cell(start, 'Lumatra.exe, start over its tables')
row('cold start to the first paint (first start, tables made)', cell(start, 'Lumatra.exe, first start'),
    'one plain window', plain, 1000)
row('start to the first paint over its tables', again, 'one plain window', plain, 1000, '926-1098 (load 1.6-5)')
small_open = cell(waits, 'open a 1920 x 1080 JPEG, painted')
photo_open = cell(waits, 'open a 6000 x 4000 JPEG, painted')
with_picture = cell(start, 'Lumatra.exe, start with a picture')
share = ''
if None not in (with_picture[0], again[0], photo_open[0]) and photo_open[0] > 0:
    added = with_picture[0] - again[0]
    share = '; what the picture adds within 1.2x of the open command below: %s against %s is %.2fx%s' % (
        fmt(added), fmt(photo_open[0]), added / photo_open[0], met(added <= 1.2 * photo_open[0]))
row('6000 x 4000 JPEG from the command line, painted', with_picture,
    'the start without it', again, 1500, '3068-3570 (load 1.6-5); 2470 (load 1.3, the issue\'s)', share)
row('6000 x 4000 JPEG by the open command, painted', cell(waits, 'open a 6000 x 4000 JPEG, painted'),
    '1920 x 1080 the same way', small_open, 1500)
row('6000 x 4000 JPEG by the open command beside a photo kept open (once), painted',
    cell(waits, 'open a 6000 x 4000 JPEG beside a kept one, once'), 'with nothing kept',
    cell(waits, 'open a 6000 x 4000 JPEG, painted'), 1500)
copy = cell(waits, 'baseline: one copy of the photo')
row('lomo preview on that photo, painted', cell(waits, 'lomo preview on the photo, painted'),
    'one copy of the photo', copy, 250)
row('save that photo as PNG with its document file (%d processors; the goal is for 4 quiet ones)' % (os.cpu_count() or 1),
    cell(waits, 'save the photo as PNG (with its document file)'),
    'opening it', photo_open, 2000, '1342 (quiet, 8 processors); 5300-7400 (2 processors, load 16-20)')
png4 = cell(waits4, 'save the photo as PNG (with its document file)')
if png4[0] is not None:
    row('the same on 4 processors (0 to 3, taskset): the goal\'s machine', png4, 'opening it there',
        cell(waits4, 'open a 6000 x 4000 JPEG, painted'), 2000)
png2 = cell(waits2, 'save the photo as PNG (with its document file)')
if png2[0] is not None:
    work = cell(waits2, 'the same save\'s processor time, all threads')[0]
    row('the same on 2 processors (0 and 1, taskset)', png2, 'opening it there',
        cell(waits2, 'open a 6000 x 4000 JPEG, painted'), 0,
        'no goal: the save is %s of processor work on all threads, nearly all of it compression '
        '(the document file\'s level-9 picture block of the 32-bit raster, and the PNG\'s filtered rows '
        'at the default level); the image file and the document file are compressed at once on every '
        'processor, so two processors wait for about half of that work, plus the writes and the '
        'flushes that wait for the disk' % ('%s ms' % fmt(work) if work is not None else 'several seconds'))
atomic = cell(waits, 'save the photo as JPEG q90, atomic')
unflushed = cell(waits, 'the same save without the flush')
if atomic[0] is not None and unflushed[0] is not None:
    cost = atomic[0] - unflushed[0]
    rows.append('| save that photo as JPEG q90 (the atomic save: a temporary flushed, then renamed) | %s | %s | '
                'the same save without the flush: %s, so the flush costs %s | the flush under the 20 ms it cost '
                'before%s | 20-23 against 2-4 for a plain write |' % (
                    fmt(atomic[0]), fmt(atomic[1]), fmt(unflushed[0]), fmt(cost), met(cost < 20)))
row('switch the skin with the main window open, painted', cell(waits, 'switch the skin, painted'),
    'open a 1920 x 1080 JPEG', small_open, 300, '487 (load 10), 408-417 (load 29-39), 388 (load 20, before the scroll bars kept their arrow buttons)')
row('switch between two open 1920 x 1080 documents, painted',
    cell(waits, 'switch between two 1920 x 1080 documents'), 'opening one', small_open, 200,
    '221 (load 10), 402-836 (load 29-39)')
row('switch between two open 6000 x 4000 documents, painted',
    cell(waits, 'switch between two 6000 x 4000 documents'), 'opening one',
    cell(waits, 'open a 6000 x 4000 JPEG, painted'), 200, '461 (load 10), 1759-1842 (load 29-39)')
row('switch between an open 1920 x 1080 document and a 6000 x 4000 one, painted',
    cell(waits, 'switch between 1920 x 1080 and 6000 x 4000'), 'opening the large one', photo_open, 200,
    '248-283 by stopwatch (load 5-11)')

before_effects = {'lomo': '634 / 1453', 'glow': '371 / 1451', 'old photo': '500 / 1264', 'elegant': '351 / 891',
                  'colour adjustment': '227 / 786', 'monochrome': '34 / 196', 'fade': '7.8 / 169',
                  'torn edge': '22 / 191', 'bevel': '6.7 / 149', 'colour blend': '18 / 268'}
ecopy = cell(effects, 'copy')
for name in ('fade', 'torn edge', 'bevel', 'monochrome', 'lomo', 'glow', 'old photo', 'elegant', 'colour blend',
             'colour adjustment'):
    if name in effects:
        row('preview, %s, 4000 x 3000' % name, effects[name], 'one copy', ecopy, 250, before_effects.get(name, ''))
pcopy = cell(previews, 'copy of the picture (baseline)')
for name, fig in previews.items():
    if name.startswith('perspective') or name.startswith('frame'):
        row('preview, %s, 4000 x 3000' % name, fig, 'one copy', pcopy, 300, '0.45-2 s (load ~8 builds)')

commit = subprocess.run(['git', 'rev-parse', '--short=8', 'HEAD'], capture_output=True, text=True,
                        cwd=os.path.dirname(page)).stdout.strip()
section = [HEADING, '',
           'Made by `scripts/bench-user-report.sh` (one run of scripts/bench-start.sh, bench-user-waits.sh, '
           'bench-effect-dialogs.sh and bench-dialog-previews.sh: release win64 under Wine on an Xvfb display, '
           'the program\'s own windows). Commit %s; %d logical processors; load average %s before the run and '
           '%s after it: %s, so compare each figure with the one beside it '
           '(measured in the same run, seconds apart), not with another run. "Before this work": the same '
           'benchmarks earlier on this machine (load stated; the effect previews at load ~11 and ~26). '
           '"Painted" is when the window\'s title names the document and no window of it has anything left to '
           'paint; the thumbnails that arrive after that (the strip\'s tiles and the preset panel\'s pictures, '
           'made on their workers) redraw their own small windows later and are not counted.'
           % (commit, os.cpu_count(), load_before, ' '.join(load_after),
              # A loaded machine stretches every figure several times: say which kind of run this was.
              'the machine was quiet (nothing else ran)' if float(load_before.split()[0]) < (os.cpu_count() or 1) / 2
              else 'the machine is shared with other builds')
           + (' No processor was free of other builds during the run, so it was not pinned to quiet ones with taskset.'
              if float(load_before.split()[0]) >= (os.cpu_count() or 1) else ''), '',
           '| step | median ms | fastest ms | beside it in the same run (median ms) | goal ms | before this work (median ms) |',
           '|---|---|---|---|---|---|'] + rows + ['']

# The section is replaced where it stands, up to the next heading: the
# sections after it (the gallery's, of another script) stay.
text = open(page).read() if os.path.exists(page) else ''
at = text.find(HEADING)
if at >= 0:
    rest = text[at + len(HEADING):]
    nxt = re.search(r'^##+ ', rest, re.M)
    after = rest[nxt.start():] if nxt else ''
    text = text[:at] + '\n'.join(section) + ('\n' + after if after else '')
else:
    text = text.rstrip() + '\n\n' + '\n'.join(section)
with open(page, 'w') as f:
    f.write(text.rstrip() + '\n')
print('wrote', page)
