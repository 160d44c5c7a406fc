#!/usr/bin/env python3
"""Writes the tables of docs/BENCHMARKS.md that one run of
scripts/bench-report.sh measured, keeping the page's other tables:

    bench-report.py OUT_DIR PAGE TABLE...

OUT_DIR/TABLE holds the figures of one table's run (Google Benchmark JSON
files of the host programs, or the lines of scripts/bench-images.sh or of
scripts/bench-composition.sh) and conditions.txt (the commit, when the run
started, the load at its start and end, the build). Each table on the page
carries the conditions of its own run between markers, so a table not named
here stays as it was, with its own run's conditions.
"""
import json
import glob
import os
import platform
import re
import subprocess
import sys

out_dir, output = sys.argv[1:3]
tables = sys.argv[3:]
ORDER = ['resize', 'filters', 'blend', 'images', 'composition', 'others']
TITLES = {'resize': 'Resizing and turning', 'filters': 'Filters and blend modes',
          'blend': 'Blend rows and fills against pixman', 'images': 'Image files',
          'composition': 'Composition while dragging', 'others': 'Without peers'}

SIZES = {
    'bench_Ras32_Resamplers': '6000x4000',
    'bench_Filters': '4000x3000',
    'bench_Ras32_Blend': '6000x4000',
}
PEERS = ['vips', 'magick', 'pillow']


def load(table, name):
    path = os.path.join(out_dir, table, name + '.json')
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def ms(b):
    t = b['real_time']
    return t * {'ns': 1e-6, 'us': 1e-3, 'ms': 1, 's': 1e3}[b.get('time_unit', 'ns')]


def fmt_ms(v):
    if v is None:
        return '-'
    return '%.0f' % v if v >= 100 else '%.1f' % v if v >= 1 else '%.3f' % v


def fmt_db(v):
    return '-' if v is None else ('%.1f' % v)


def sided(data):
    """{op: {side: {'ms':..., 'psnr':..., extra counters}}} for names side/op[/N_threads]. A
    benchmark repeated several times counts by the median of its repetitions."""
    rows = {}
    for b in data['benchmarks']:
        if b.get('error_occurred'):
            continue
        name = b['name']
        if b.get('run_type') == 'aggregate':
            if b.get('aggregate_name') != 'median':
                continue
            name = b['run_name']
        parts = [p for p in name.split('/')
                 if not re.fullmatch(r'iterations:\d+|repeats:\d+|real_time|manual_time', p)]
        side = parts[0]
        threads = ''
        if re.fullmatch(r'\d+_threads?', parts[-1]):
            threads = '1t' if parts[-1].startswith('1_') else 'all'
            parts = parts[:-1]
        op = '/'.join(parts[1:])
        key = side + ('_' + threads if threads else '')
        entry = {'ms': ms(b)}
        for c in ('PSNR_dB', 'PSNR_best_shift_dB', 'PSNR_model_dB', 'shift_px'):
            if c in b:
                entry[c] = b[c]
        rows.setdefault(op, {})[key] = entry
    return rows


def ratio(peer, ours):
    if peer is None or ours is None or ours == 0:
        return '-'
    return '%.2f' % (peer / ours)


def met(peer, ours, goal):
    """'goal: met' or 'goal: not met' for a ratio peer / ours against its goal."""
    text = ('%.2f' % goal).rstrip('0').rstrip('.')
    if peer is None or ours is None or ours == 0:
        return text + ': not measured'
    return '%s: %s' % (text, 'met' if peer / ours >= goal else 'not met')


def peer_table(title, data, size, note='', goals=(1.0, 1.0)):
    """goals: the least ratio against the fastest one-thread peer and against vips on all threads."""
    rows = sided(data)
    out = ['### ' + title, '']
    if note:
        out += [note, '']
    out.append('| operation | size | ours ms (1 / all threads where two) | vips ms (1 / all threads) | magick ms (1 / all) '
               '| pillow ms | ratio: fastest 1-thread peer / ours on 1 | ratio: vips all threads / ours on all '
               '| goal (1 thread; all threads) | PSNR dB: ours / vips / magick / pillow |')
    out.append('|---|---|---|---|---|---|---|---|---|---|')
    for op, sides in rows.items():
        # Ours timed on one thread and on all: the one-thread figure stands
        # beside the one-thread peers, the all-threads one beside vips on all.
        if 'ours_1t' in sides:
            sides['ours'] = sides['ours_1t']
        if 'ours' not in sides:
            continue
        g = lambda k: sides.get(k, {}).get('ms')
        ours_all = g('ours_all') if 'ours_all' in sides else g('ours')
        ours_ms = fmt_ms(g('ours')) + (' / ' + fmt_ms(ours_all) if 'ours_all' in sides else '')
        q = lambda k: sides.get(k, {}).get('PSNR_dB', sides.get(k + '_1t', {}).get('PSNR_dB'))
        one = [v for v in (g('vips_1t'), g('magick_1t'), g('pillow')) if v is not None]
        psnr = ' / '.join(fmt_db(q(k)) for k in ('ours', 'vips', 'magick', 'pillow'))
        if all(q(k) is None for k in ('ours', 'vips', 'magick', 'pillow')):
            psnr = 'exact arithmetic (not a filter)' if op.startswith('blend') else '-'
        if not one and g('vips_all') is None:
            goal = 'no peer'
        else:
            goal = '%s; %s' % (met(min(one) if one else None, g('ours'), goals[0]),
                               met(g('vips_all'), ours_all, goals[1]) if g('vips_all') is not None else 'no vips')
        # Our exponential blur beside the peers' Gaussians: not the same filter.
        label = op + (' (ours exponential, peers Gaussian: different blurs)' if op.startswith('blur') else '')
        out.append('| %s | %s | %s | %s / %s | %s / %s | %s | %s | %s | %s | %s |' % (
            label, size, ours_ms, fmt_ms(g('vips_1t')),
            fmt_ms(g('vips_all')), fmt_ms(g('magick_1t')), fmt_ms(g('magick_all')), fmt_ms(g('pillow')),
            ratio(min(one) if one else None, g('ours')), ratio(g('vips_all'), ours_all), goal, psnr))
    out.append('')
    return out, rows


def blend_table(data):
    by = {b['name']: ms(b) for b in data['benchmarks'] if b.get('run_type') != 'aggregate'}
    out = ['### Blend rows and fills against pixman', '',
           'Ours at each bound variant; pixman is Debian\'s build (SSE2/SSSE3, no AVX2). '
           'Exact integer arithmetic on both sides: no quality column.', '',
           '| operation | size | ours reference / SSE2 / AVX2 ms | pixman ms | ratio: pixman / ours (best) '
           '| ratio: pixman / ours SSE2 (like with like) | goal (best) |',
           '|---|---|---|---|---|---|---|']

    def row(label, ours_prefix, peer, size):
        v = [by.get(ours_prefix.format(s)) for s in ('reference', 'SSE2', 'AVX2')]
        best = min(x for x in v if x is not None) if any(x is not None for x in v) else None
        out.append('| %s | %s | %s | %s | %s | %s | %s |' % (label, size, ' / '.join(fmt_ms(x) for x in v),
                                                              fmt_ms(by.get(peer)), ratio(by.get(peer), best),
                                                              ratio(by.get(peer), v[1]), met(by.get(peer), best, 1)))

    for kind in ('random', 'photo'):
        row('OVER (%s pixels)' % kind, 'BlendRow/{}/' + kind, 'PixmanOver/' + kind, '6000x4000')
        row('OVER in cache (%s pixels)' % kind, 'BlendRow/cached/{}/' + kind, 'PixmanOver/cached/' + kind,
            '6000x166')
    row('fill, opaque', 'BitmapClear/{}', 'PixmanFill', '6000x4000')
    row('fill, 50 % over', 'BitmapFillRectT/blend/{}', 'PixmanSolidOver', '6000x4000')
    out.append('')
    return out


def images_table(path):
    t, extra = {}, {}
    if not os.path.exists(path):
        return []
    for line in open(path):
        p = line.split()
        if len(p) >= 2 and not line.startswith('#') and not line.startswith(' '):
            try:
                t[p[0]] = float(p[1])
            except ValueError:
                t[p[0]] = p[1]
            if len(p) >= 4:
                extra[p[0]] = p[3]
    out = ['### Image files', '',
           'Ours: the program\'s own functions (file in, new bitmap out; bitmap in, file out) in the shipped '
           'program\'s build under Wine, and the parts that correspond to a peer\'s in-memory figure. Peers on the '
           'host, one process each (peers_Images); a peer\'s new buffer is not cleared inside its timing. Median '
           'of the repeats. "1 thread": the open and its passes on the calling thread alone (no helper brings the '
           'new bitmap\'s pages in); "fresh memory": a new bitmap or buffer, whose every page is first written '
           'in the timed part; "reused": a bitmap or buffer written before.', '',
           '| operation | size | ours ms | peer | peer ms | ratio: peer / ours | goal | quality |',
           '|---|---|---|---|---|---|---|---|']

    def num(k):
        v = t.get(k)
        return v if isinstance(v, float) else None

    def row(label, ours, peer_label, peer, quality='', goal=None, size='6000x4000', peer_ms=None, why=''):
        o = num(ours)
        p = peer_ms if peer_ms is not None else num(peer)
        r = '%.2f' % (p / o) if o and p else '-'
        if goal is None:
            g = 'none (for comparison)'
        else:
            g = met(p, o, goal) + (' (%s)' % why if why else '')
        out.append('| %s | %s | %s | %s | %s | %s | %s | %s |' % (label, size, fmt_ms(o), peer_label, fmt_ms(p), r, g,
                                                                 quality))

    def size_of(k):
        v = extra.get(k, '')
        return int(v.split('=')[1]) if v.startswith('bytes=') else None

    same = 'identical pixels (libjpeg-turbo 2.1.5 both)'
    row('open JPEG (file, new bitmap, all threads)', 'open_jpeg', 'vips, memory, all threads',
        'peer_vips_open_jpeg_all_threads', same, 1)
    # On one thread: against the floor of any open into fresh memory (the first touch of the
    # bitmap's pages on one thread, plus the decode into memory written before), and vips.
    floor, decode = num('new_bitmap_first_touch'), num('jpeg_memory_reused_bitmap')
    row('open JPEG on 1 thread (file, fresh memory)', 'open_jpeg_1_thread',
        'first touch of the 96 MB bitmap (%s ms) plus our decode into reused memory (%s ms)'
        % (fmt_ms(floor), fmt_ms(decode)), None, same, 1 / 1.2,
        peer_ms=floor + decode if floor is not None and decode is not None else None,
        why='within 1.2 x of the floor plus the decode')
    row('open JPEG on 1 thread (file, fresh memory)', 'open_jpeg_1_thread', 'vips, memory, 1 thread, fresh memory',
        'peer_vips_open_jpeg_1_thread')
    row('JPEG decode on 1 thread into reused memory', 'jpeg_memory_reused_bitmap',
        'vips, memory, 1 thread, reused memory', 'peer_vips_open_jpeg_reused_1_thread', same, 1)
    row('JPEG decode into reused memory', 'jpeg_memory_reused_bitmap', 'TurboJPEG, reused buffer',
        'peer_turbojpeg_reused_buffer', same)
    row('open JPEG from bytes in memory (the document\'s road)', 'open_jpeg_from_memory',
        'TurboJPEG, memory, fresh buffer', 'peer_turbojpeg_new_buffer', same)
    row('JPEG decode into a new bitmap', 'jpeg_memory_new_bitmap', 'TurboJPEG, memory, fresh buffer',
        'peer_turbojpeg_new_buffer', same)
    row('first touch of a new 96 MB bitmap (1 thread)', 'new_bitmap_first_touch', '-', None)
    row('open JPEG through GDI+', 'open_jpeg_gdiplus', 'TurboJPEG, memory, fresh buffer',
        'peer_turbojpeg_new_buffer')
    row('save JPEG q80 (file)', 'save_jpeg_q80', 'TurboJPEG encode q80, memory', 'peer_turbojpeg_encode_q80',
        'same encoder and settings')
    bytes_same = t.get('jpeg_q90_bytes_as_pillow')
    added = num('jpeg_q90_bytes_added')
    cores = cpu()[1]
    row('save JPEG q90, ours on all %d processors against Pillow\'s one thread (file, atomic save and its flush)'
        % cores, 'save_jpeg_q90', 'Pillow saving q90 (file, 1 thread)',
        'pillow_save_jpeg_q90', {'same_bytes': 'the same bytes as Pillow\'s file',
                                 'same_pixels': 'decodes to the same pixels as Pillow\'s file; restart markers added '
                                                '(+%s bytes)' % ('%d' % added if added is not None else '?'),
                                 'DIFFERENT': 'NOT the same pixels as Pillow\'s file'}.get(bytes_same,
                                                                                          'bytes not compared'),
        1.2)
    row('save JPEG q90 on 1 thread (file, atomic save and its flush)', 'save_jpeg_q90_1_thread',
        'Pillow saving q90 (file, 1 thread)', 'pillow_save_jpeg_q90')
    # Both sides pinned to processors 0 and 1 while two compilers of a build run on them.
    row('save JPEG q90 on 2 processors beside a build running on the same two (file, atomic save and its flush)',
        'save_jpeg_q90_2_cpus_busy', 'Pillow saving q90 (file), the same 2 processors beside the same build',
        'pillow_save_jpeg_q90_2_cpus_busy')
    same_as_library = {'same_bytes': 'the same bytes', 'DIFFERENT': 'NOT the same bytes'}.get(
        t.get('jpeg_q90_ours_as_library'), 'bytes not compared')
    row('JPEG encode q90 on 1 thread, the writer (memory; the two in turns)', 'jpeg_encode_q90_ours_in_turn_1_thread',
        'libjpeg-turbo\'s own jpeg_write_scanlines loop on the same pixels with the same restart interval, 1 thread '
        '(memory)', 'jpeg_encode_q90_library_1_thread', same_as_library, 1 / 1.1, why='within 1.1 x of the library')
    row('JPEG encode q90 alone (memory)', 'jpeg_encode_q90_memory', 'TurboJPEG encode q90, memory',
        'peer_turbojpeg_encode_q90', 'same encoder and settings')
    row('JPEG encode q90, the writer\'s stripes on all threads (memory)', 'jpeg_encode_q90_ours_memory',
        'TurboJPEG encode q90, memory', 'peer_turbojpeg_encode_q90')
    row('JPEG encode q90, the writer\'s stripes on 1 thread (memory)', 'jpeg_encode_q90_ours_1_thread',
        'TurboJPEG encode q90, memory', 'peer_turbojpeg_encode_q90')
    row('the q90 file\'s bytes through the atomic save (temporary, flush, rename)', 'jpeg_q90_bytes_atomic_save',
        '-', None)
    row('the q90 file\'s bytes written plainly (no flush)', 'jpeg_q90_bytes_plain_write', '-', None)
    for level, plevel in ((1, 1), (6, 6), (9, 9), (12, 9)):
        for threads in ('1_thread', 'all_threads'):
            k = 'png_memory_level%d_%s' % (level, threads)
            sz, psz = size_of(k), num('pillow_png_level%d_bytes' % plevel)
            q = 'size %.1f MB vs %.1f MB (%.3f x)' % (sz / 1e6, psz / 1e6, sz / psz) if sz and psz else ''
            goal, why = None, ''
            if level == 6:
                goal, why = (1.2, '') if threads == '1_thread' else (4, 'all threads against Pillow\'s one')
            row('PNG encode level %d, %s (memory)' % (level, threads.replace('_', ' ')), k,
                'Pillow level %d%s, memory' % (plevel, ' (default)' if plevel == 6 else ''),
                'pillow_png_level%d' % plevel, q, goal, why=why)
    checks = ', '.join('%s: %s' % (k.split('_')[-1], t[k]) for k in ('png_check_pillow', 'png_check_imagemagick')
                       if k in t)
    row('save PNG (file, default level, ours on all threads against Pillow\'s one)', 'save_png',
        'Pillow default, memory', 'pillow_png_level6', 'opened by Pillow and ImageMagick: ' + (checks or 'not checked'))
    row('open PNG (file, new bitmap, all threads)', 'open_png', 'Pillow, memory', 'pillow_open_png',
        'the pixels libpng gives (8-bit RGB inflated whole by libdeflate)', 1.2)
    row('open PNG (file, new bitmap, all threads)', 'open_png', 'vips, memory, all threads',
        'peer_vips_open_png_all_threads', '', 1)
    row('open PNG on 1 thread (file, fresh memory)', 'open_png_1_thread', 'vips, memory, 1 thread, fresh memory',
        'peer_vips_open_png_1_thread', '', 1, why='fresh memory on both sides')
    row('open PNG on 1 thread (file, fresh memory)', 'open_png_1_thread', 'vips, memory, 1 thread, reused memory',
        'peer_vips_open_png_reused_1_thread')
    row('open a small BMP from memory (640x480)', 'open_small_bmp_from_memory', '-', None)
    row('decode that BMP into a portable bitmap', 'decode_small_bmp_portable_bitmap', '-', None)
    row('make a 640x480 platform bitmap', 'new_platform_bitmap_640x480', '-', None)
    # Each thumbnail row twice: the chroma at full size (4:4:4, as the test photos are written) and
    # halved both ways (4:2:0, as cameras write it).
    eighth = 'the pixels of libjpeg\'s decode at an eighth, then the same shrink'
    for chroma, sfx in (('4:4:4', ''), ('4:2:0 as cameras write it', '_420')):
        row('thumbnail 160x120, chroma %s (file)' % chroma, 'thumbnail_160x120_full' + sfx,
            'vips_thumbnail, one process, 1 thread', 'peer_vips_thumbnail%s_1_thread' % sfx, eighth, 1.2)
        row('thumbnail 160x120, chroma %s (file)' % chroma, 'thumbnail_160x120_full' + sfx,
            'vips_thumbnail, one process, all threads', 'peer_vips_thumbnail%s_all_threads' % sfx, '', 1)
        row('thumbnail of the 30 MP JPEG to 256, chroma %s (file)' % chroma, 'thumbnail_30mp_256' + sfx,
            'Pillow, reduced decode and lanczos', 'pillow_thumbnail_30mp_256' + sfx, eighth, 1.2, '6000x5000')
    small = '448x16 to 1024x683'
    system, opened = num('small_files_read_file_kept'), num('small_files_open')
    share = ('the system\'s open, read and close: %.0f %% of it' % (100 * system / opened)) if system and opened else ''
    row('open a small real file (file, new bitmap; the median of 68; under Wine)', 'small_files_open', 'Pillow, file',
        'pillow_small_files_open', share, 1.2, small,
        why='under Wine the system\'s share alone is %s ms against Pillow\'s whole open' % fmt_ms(system)
        if system else '')
    row('the small files opened in turn (each once a round; the median file)', 'small_files_open_in_turn',
        'Pillow, file, in turn', 'pillow_small_files_open_in_turn', '', None, small)
    row('of it the system\'s file open, one read and close (the median file)', 'small_files_read_file_kept', '-',
        None, '', None, small)
    row('open a small BMP, GIF or PNG (file, new bitmap; the median of 51; under Wine)', 'small_files_open_no_jpeg',
        'Pillow, file, the same files', 'pillow_small_files_open_no_jpeg', '', None, small)
    row('the same files natively on the host (the portable decoders, no Wine)', 'host_small_files_open_no_jpeg',
        'Pillow, file, the same files', 'pillow_small_files_open_no_jpeg', '', 1.2, small)
    row('open a small GIF (file, new bitmap; the median of 17; under Wine)', 'small_files_open_gif',
        'Pillow, file, the same files', 'pillow_small_files_open_gif', 'the pixels giflib gives', None, small)
    row('the same GIFs natively on the host (our LZW decoder, no Wine)', 'host_small_files_open_gif',
        'Pillow, file, the same files', 'pillow_small_files_open_gif', '', 1.2, small)
    out.append('')
    if system and opened:
        pillow = num('pillow_small_files_open')
        out += ['Small files under Wine: of the median file\'s open (%s ms) the system\'s own file open, one read '
                'and close take %s ms, %.0f %%, the decoders and the bitmap the rest. Pillow\'s whole open on the '
                'host takes %s ms, %s. The same decoders natively on the host are in the rows "natively on the '
                'host".' % (fmt_ms(opened), fmt_ms(system), 100 * system / opened, fmt_ms(pillow),
                            ('so with the system\'s share alone above %s ms (Pillow\'s / 1.2) the goal of 1.2 '
                             'cannot be met under Wine whatever the decoders do' % fmt_ms(pillow / 1.2))
                            if pillow and system > pillow / 1.2 else
                            'so the system\'s share alone does not rule out the goal of 1.2 under Wine'), '']
    if num('peak_mb_thumbnail_30mp') is not None:
        out += ['Peak memory of a 160x120 thumbnail of a 30-megapixel JPEG, a picture at the program\'s limit of '
                '30,000,000 pixels (114 MB whole): %.1f MB (the largest resident size the system '
                'counted for a run doing only that, less a run that starts and ends).'
                % num('peak_mb_thumbnail_30mp'), '']
    return out


def composition_table(path):
    # The lines of bench_Composition: "label  median  fastest ms/step", the
    # quality lines after them.
    if not path or not os.path.exists(path):
        return []
    rows, quality = [], []
    for line in open(path):
        m = re.match(r'(.+?)\s+([0-9.]+)\s+([0-9.]+) ms/step$', line.rstrip())
        if m:
            rows.append('| %s | %s | %s | none (for comparison) |' % (m.group(1).strip(), m.group(2), m.group(3)))
        elif line.startswith('quality:'):
            quality.append('- ' + re.sub(r'\s{2,}', ': ', line.strip(), count=1))
    if not rows:
        return []
    return (['### Composition while dragging', '',
             'A 4000 x 3000 document with 50 rectangles (half with blurred shadows), one shadowed rectangle '
             'dragged by 100 steps in a 1280 x 800 view, a release win64 build under Wine, one thread '
             '(scripts/bench-composition.sh). The full step composes the whole picture; the drag step composes '
             'only the union of the object\'s old and new areas within what the view shows. The peer is the '
             'raster engine blending cached layers of the whole picture. "Every kind": a second document of '
             'the same size with 50 objects of every kind (rectangles, ellipses, polygons, lines and arrows, '
             'pencil strokes, texts, callouts, free shapes, pictures, highlighters; outlines up to 16 pixels, '
             'turns, shadows, reflections) gathered in the view, a text dragged the same way.', '',
             '| step | median ms | fastest ms | goal |', '|---|---|---|---|'] + rows + [''] + quality + [''])


def cpu():
    try:
        info = open('/proc/cpuinfo').read()
        model = re.search(r'model name\s*:\s*(.*)', info).group(1)
        flags = re.search(r'flags\s*:\s*(.*)', info).group(1).split()
        return model, os.cpu_count(), 'avx2' in flags
    except (OSError, AttributeError):
        return platform.processor(), os.cpu_count(), False


def version(cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, shell=True).stdout.strip()
    except OSError:
        return '?'


def cache_note():
    # The last-level cache against the 64 MB written before each run: a write no larger than the cache
    # leaves rows warm. The system's figure (getconf) on this machine is the sum of every processor's
    # last-level cache, so each processor's share is compared with what is written.
    sizes = []
    for f in glob.glob('/sys/devices/system/cpu/cpu0/cache/index*/size'):
        m = re.fullmatch(r'(\d+)([KMG]?)', open(f).read().strip())
        if m:
            sizes.append(int(m.group(1)) * {'': 1, 'K': 1 << 10, 'M': 1 << 20, 'G': 1 << 30}[m.group(2)])
    for level in ('LEVEL2_CACHE_SIZE', 'LEVEL3_CACHE_SIZE'):
        v = version('getconf ' + level)
        if v.isdigit():
            sizes.append(int(v))
    if not sizes:
        return 'the processor reports no cache size, so the rows may be warm.'
    largest, cores = max(sizes), os.cpu_count() or 1
    share = largest / cores
    said = ('the system reports %s of last-level cache, the sum over the %d processors (%s each)'
            % (mb(largest), cores, mb(share)))
    if share * 2 <= 64 << 20:
        return said + ', at most half of what is written, so the rows start cold.'
    return said + (', about as much as is written, so read the rows as warm (a write of twice that size before '
                   'every run would take longer than most rows).')


def mb(size):
    return ('%.1f MB' % (size / (1 << 20))).replace('.0 MB', ' MB')


def conditions(table):
    """The conditions line of a table's run (its commit, start, load and build)."""
    c = {}
    path = os.path.join(out_dir, table, 'conditions.txt')
    if os.path.exists(path):
        for line in open(path):
            k, _, v = line.rstrip('\n').partition(' ')
            c[k] = v
    return ('*This table\'s run: commit %s, started %s; load average %s at its start and %s at its end (1, 5 and '
            '15 minutes, %d processors); %s.*' % (c.get('commit', '?'), c.get('started', '?'), c.get('load_start', '?'),
                                                  c.get('load_end', '?'), os.cpu_count(), c.get('build', '?')))


def others_table():
    rows = []
    for name in ('bench_Ras32_Lines', 'bench_Ras32_Image', 'bench_HyDataTable', 'bench_Crypt_Cast128'):
        d = load('others', name)
        if not d:
            continue
        for b in d['benchmarks']:
            if b.get('run_type') != 'aggregate':
                rows.append('| %s | %s | %s | its own (see the program\'s header) |' % (
                    name.replace('bench_', ''), b['name'], fmt_ms(ms(b))))
    if not rows:
        return []
    return ['### Without peers', '', 'Measured against their own goals (see each program\'s header).', '',
            '| program | operation | ms | goal |', '|---|---|---|---|'] + rows + ['']


def resize_table():
    res = load('resize', 'bench_Ras32_Resamplers')
    if not res:
        return []
    lines, rows = peer_table(
        'Resizing and turning', res, '6000x4000 (turn: 4000x3000)',
        'Each resize against the exact filter it names (box: the exact area average; linear: '
        'triangle stretched by the factor; lanczos3 likewise; nearest: the pixel under each '
        'centre). Ours "draft" is the program\'s own resizer (box averages when shrinking) and is '
        'compared with the box reference; vips "box" is vips_shrink. Every time is the median of 7 runs '
        '(ImageMagick\'s filters other than nearest and its turn: 3), the caches emptied before each.',
        goals=(1.2, 1.0))
    lines += ['NEAREST_NOTE', '']
    turn = rows.get('rotate30/linear', {}).get('ours', {})
    if turn:
        lines += ['#### Rotation accuracy', '',
                  ('Our bilinear turn by 30 degrees: %.1f dB against the exact bilinear turn; %.1f dB after the '
                   'best shift (%.2f pixel); %.1f dB against a floating-point model of the same fixed-point arithmetic. '
                   'Peers are scored after their best shift of at most a pixel (their canvases are placed '
                   'differently).') % (turn.get('PSNR_dB', 0), turn.get('PSNR_best_shift_dB', 0),
                                       turn.get('shift_px', 0), turn.get('PSNR_model_dB', 0)), '']
        for side in ('vips_1t', 'magick_1t', 'pillow'):
            s = rows['rotate30/linear'].get(side)
            if s and 'PSNR_dB' in s:
                lines.append('- %s: %.1f dB (shift %.2f pixel)' % (side.split('_')[0], s['PSNR_dB'],
                                                                    s.get('shift_px', 0)))
        lines += ['', 'ROTATION_NOTE', '']
    return lines


def filters_table():
    fil = load('filters', 'bench_Filters')
    if not fil:
        return []
    return peer_table('Filters and blend modes', fil, '4000x3000',
                      'The exponential blur of radius 2 has the standard deviation 1.80 and that of radius 20 '
                      'has 12.9 (a one-pole filter run forward and backward with coefficient k has the kernel '
                      'a^|n|, a = 1 - k, variance 2a / k^2); the peers blur with a Gaussian of exactly that '
                      'sigma, and every blur is scored against the exact Gaussian of it, so the column shows how '
                      'far each is from a true Gaussian. Brightness, contrast and colour balance are tables per '
                      'channel: each peer runs its own table path with our table; brightness and contrast are '
                      'scored against our result (99: the same pixels). Saturation and hue/saturation are each '
                      'side\'s own operation of that name (different formulas), blends each side\'s mode of that '
                      'name. Goal: ahead of each peer.', goals=(1.0, 1.0))[0]


def blend_rows_table():
    bl = load('blend', 'bench_Ras32_Blend')
    return blend_table(bl) if bl else []


def images_section():
    t = images_table(os.path.join(out_dir, 'images', 'results.txt'))
    return t + ['IMAGES_NOTE', ''] if t else []


MAKERS = {'resize': resize_table, 'filters': filters_table, 'blend': blend_rows_table, 'images': images_section,
          'composition': lambda: composition_table(os.path.join(out_dir, 'composition', 'composition.txt')),
          'others': others_table}

# Explanations kept beside the generator, filled in where the markers stand.
notes = {}
notes_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'bench-report-notes.md')
if os.path.exists(notes_file):
    key = None
    for line in open(notes_file):
        m = re.match(r'<!-- (\w+) -->', line)
        if m:
            key = m.group(1)
            notes[key] = []
        elif key:
            notes[key].append(line.rstrip('\n'))


def section(table):
    lines = MAKERS[table]()
    if not lines:
        sys.exit('bench-report: no figures for the table %s in %s' % (table, os.path.join(out_dir, table)))
    # The conditions under the heading.
    lines = lines[:2] + [conditions(table), ''] + lines[2:]
    text = '\n'.join(lines).rstrip()
    for key in ('ROTATION_NOTE', 'IMAGES_NOTE', 'NEAREST_NOTE'):
        text = text.replace(key, '\n'.join(notes.get(key, [])).strip())
    return '<!-- table:%s -->\n%s\n<!-- /table:%s -->' % (table, text, table)


old = open(output).read() if os.path.exists(output) else ''


def legacy(table):
    """A table of a page written before tables carried their own conditions:
    kept, under the one run the whole page came from (its commit and load)."""
    head = re.search(r'^- Commit (\w+)\. .*?load average ([\d. ]+?) when written', old, re.M)
    m = re.search(r'^### %s\n(.*?)(?=^### |^## )' % re.escape(TITLES[table]), old, re.S | re.M)
    if not head or not m:
        return ''
    return ('<!-- table:%s -->\n### %s\n\nFrom the run that wrote the whole page before its tables were '
            'written one at a time: commit %s, load average %s, the builds named in the conditions above.\n\n%s\n'
            '<!-- /table:%s -->' % (table, TITLES[table], head.group(1), head.group(2).strip(),
                                    m.group(1).strip(), table))

kept = {m.group(1): m.group(0) for m in re.finditer(r'<!-- table:(\w+) -->.*?<!-- /table:\1 -->', old, re.S)}

model, cores, avx2 = cpu()
lines = ['# Benchmarks', '',
         'Generated by `scripts/bench-report.sh` on this machine; do not edit by hand. Each table comes from one '
         'run, named under its heading with its commit, the load and the build; tables may come from different '
         'runs (`scripts/bench-report.sh resize images` reruns those two and keeps the others). Ratios are peer '
         'time / our time (above 1: we are faster) unless a column says otherwise; each row names its goal and '
         'whether this run met it.', '',
         '## Conditions', '',
         '- Machine: %s, %d logical processors. On a shared, loaded machine single figures can move by several '
         'times between runs; the ratios and the quality columns are the part to read.' % (model, cores),
         '- Builds: the rows of the resizing, filter, blend and no-peer tables come from the native release build '
         'on the host (its compiler and flags named under each table); the image-file and composition rows from '
         'the shipped program\'s build (win64, -O2) run under Wine.',
         '- Every side works in memory on the same pixels; no process start-up, file parsing or file output is '
         'timed except in rows that say "file". In the resizing and filter tables 64 MB is written before each '
         'timed operation, ours and the peers\' alike, to empty the caches; ' + cache_note() + ' The blend, '
         'image-file, composition and no-peer benchmarks write nothing between their timed operations: each finds '
         'the caches as the one before left them, so their rows are warm. Peers run in this process through their C '
         'interfaces (libvips %s, ImageMagick %s) or in one Python process that times itself (Pillow %s); vips writes into memory that '
         'is reused, as our destination is. Pictures are opaque, so Pillow gets RGB and vips 3 bands (with a fourth '
         'vips premultiplies alpha in floating point).' % (
             version('pkg-config --modversion vips'), version('pkg-config --modversion MagickCore'),
             version("/usr/bin/python3 -c 'import PIL; print(PIL.__version__)'")),
         '- Instruction sets: ours binds SSE2 and %s at start-up (the "reference" variant is plain C++); '
         'pixman is Debian\'s build, with SSE2/SSSE3 paths and no AVX2; libvips uses its run-time vector paths '
         '(Highway/orc) where it has them; ImageMagick (Q16) and Pillow are plain C compiled for x86-64 '
         '(SSE2). Our image files are a mingw build under Wine with libjpeg-turbo\'s SIMD.' % (
             'AVX2' if avx2 else 'no AVX2 (this processor has none)'),
         '- Threads: the kernel and nearest resizes, the rotation, large blends, table filters, fills and copies, '
         'effect runs, the JPEG and PNG openings\' page touching and the PNG writer (when asked) use a pool of every '
         'processor; the blur is one thread. Where a table shows ours on one thread and on all, the pool was '
         'limited to one thread for the first. Peers are shown on one thread and on all; one ratio compares '
         'ours on one thread with the fastest one-thread peer, the other ours on all with vips on all threads.',
         '- Quality: PSNR (dB) of RGB against an exact floating-point result of the named operation on a hard '
         'pattern (a zone plate, a one-pixel checkerboard and noise, a quarter of the benchmark size at the '
         'same scale factors). 99 means identical.', '']
text = '\n'.join(lines)
for table in ORDER:
    if table in tables:
        block = section(table)
    elif table in kept:
        block = kept[table]
    elif legacy(table):
        block = legacy(table)
    else:
        block = ('<!-- table:%s -->\n### %s\n\nNot measured yet: `scripts/bench-report.sh %s`.\n<!-- /table:%s -->'
                 % (table, TITLES[table], table, table))
    text = text.rstrip() + '\n\n' + block
# The sections after the tables (what a user waits for, written by
# scripts/bench-user-report.sh, and the documents at their limits) are other
# scripts' and are kept as they are, every one of them to the page's end.
at = old.find('## What a user waits for')
if at >= 0:
    text = text.rstrip() + '\n\n' + old[at:].rstrip()
with open(output, 'w') as f:
    f.write(text.rstrip() + '\n')
print('wrote', output, '(tables: %s)' % ' '.join(tables))
