#!/usr/bin/env python3
"""The gallery's delete and add on the real program, as a user takes them:
each build's Lumatra.exe is started with a 600 x 400 picture on a display and
prefix of its own (tests/roads/desk.py), its gallery opened from the main
window on a category of 30 pictures, and timed:
  tile       the delete of a tile: the first tile's menu, Delete, and Yes
             to the question; from the Yes until the first tile's place
             shows what the second's showed;
  category   the delete of a category of 5 pictures: its menu in the tree,
             Delete category, and Yes to the question; from the Yes until
             its row of the tree shows what the row below it showed;
  add        the add of 10 pictures (320 x 240, PNG and JPEG in turn): the
             Add button's open dialog, the folder and the ten names typed;
             from the Return that ends the dialog until the grid shows the
             ten new thumbnails; and within it two stretches:
  add laid   from the same Return until the grid is laid anew, the new
             tiles at its top: a tile the open dialog did not cover no
             longer shows the colour it showed before the add (a new tile
             is white with its name until its thumbnail is read): the
             store's ten adds, the save that ends the add and the grid's
             paint;
  add thumbs from then until the ten new thumbnails show: the thumbnail
             worker's share that the laying did not hide.
Each session takes each step REPEATS times and deletes or adds the same on
every build, checked in the gallery's Files folder after each step and at the
exit. A first session per build makes the gallery (its folder, the stock
pictures, the categories and their pictures, all by the program's own
commands) and the program's tables; that state is put back before every
session, so that each starts from the same files. The builds take turns, the
order turned each round, so that they share the machine's moods. Run by
scripts/bench-gallery-road.sh:
  gallery_road.py ROUNDS REPEATS PREFIX LUMATRA_EXE...
Prints each session's figures, then per step and build the median [fastest-
slowest] milliseconds and, for each later build, the median of the rounds'
own ratios to the first build's (each round's median over the first build's
in the same round) with its 95% interval from the rounds drawn again at
random (2,000 draws) and their quartiles."""
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "roads"))
from desk import Desk, RoadFailure, close_to  # noqa: E402
import roads  # noqa: E402
import rounds as rounds_  # noqa: E402

STEPS = ["tile", "category", "add", "add laid", "add thumbs"]
# How long a step may take to show, in seconds: a gallery of many pictures at load.
WAIT = 60
SHOWN, IN_CATEGORY, ADDED = 30, 5, 10
# The gallery window's parts from its corner, at the built-in skin: the Add
# button, "My Pictures" in the category tree and the pitch of its rows, the
# first tile and the grid's pitch (thumbnails of the default size), the grid.
ADD = (48, 42)
TREE_TOP, TREE_ROW, TREE_W = (56, 83), 16, 170
TILE, TILE_W, TILE_H, PITCH = (201, 90), 125, 113, 137
ROW_PITCH = 125  # the grid's rows, four tiles a row
GRID = (188, 78, 580, 440)
# The stock categories under "My Pictures" (three of them the stock
# pictures'); the ones made here follow.
STOCK = 6
# Plain colours no two alike, none grey (the window's own colours are).
LEVELS = (0x00, 0x40, 0x80, 0xC0, 0xFF)
COLOURS = [r << 16 | g << 8 | b for r in LEVELS for g in LEVELS for b in LEVELS if max(r, g, b) - min(r, g, b) >= 0x80]


def rgb(shot, rect):
    """A rectangle's colours without the padding bytes, to compare."""
    r = shot.region(*rect)
    return r[0::4] + r[1::4] + r[2::4]


def make_pictures(folder, colours, stem):
    """Pictures of one plain colour each, PNG and JPEG in turn."""
    os.makedirs(folder)
    for i, c in enumerate(colours):
        name = f"{stem}{i + 1:02d}.{'png' if i % 2 == 0 else 'jpg'}"
        subprocess.run(["convert", "-size", "320x240", f"xc:#{c:06x}", "-quality", "95",
                        os.path.join(folder, name)], check=True)


class Pictures:
    """The picture files, the same for every build, in a folder each: the
    shown category's, each deleted category's and each add's, and their
    colours."""

    def __init__(self, folder, repeats):
        self.folder = folder
        colours = iter(COLOURS)
        self.shown = [next(colours) for _ in range(SHOWN)]
        self.deleted = [[next(colours) for _ in range(IN_CATEGORY)] for _ in range(repeats)]
        self.added = [[next(colours) for _ in range(ADDED)] for _ in range(repeats)]
        make_pictures(os.path.join(folder, "shown"), self.shown, "s")
        for k in range(repeats):
            make_pictures(os.path.join(folder, f"deleted{k + 1}"), self.deleted[k], "d")
            make_pictures(os.path.join(folder, f"added{k + 1}"), self.added[k], "a")


class Gallery:
    """One build's desk, its copy of the pictures and the state its gallery
    is put back to before each session."""

    def __init__(self, desk, pictures, repeats):
        self.desk, self.pictures, self.repeats = desk, pictures, repeats
        self.files = os.path.join(desk.files, "Pictures")
        shutil.copytree(pictures.folder, self.files)
        self.kept = os.path.join(desk.tmp, "kept")
        # What the program writes: the gallery and the profile's tables.
        self.places = [os.path.join(desk.prefix, "drive_c", "Gallery"),
                       os.path.join(desk.user_dir, "AppData", "Roaming", "Quorvan"),
                       os.path.join(desk.user_dir, "AppData", "Local", "Quorvan")]
        self.stored = os.path.join(self.places[0], "Files")
        self.stock = 0

    def pictures_stored(self):
        """The stored pictures in the gallery's Files folder (markers aside)."""
        return len([n for n in os.listdir(self.stored) if n.lower().endswith((".png", ".jpg"))])

    def keep(self):
        for i, p in enumerate(self.places):
            if os.path.isdir(p):
                shutil.copytree(p, os.path.join(self.kept, str(i)), symlinks=True)

    def put_back(self):
        for i, p in enumerate(self.places):
            shutil.rmtree(p, ignore_errors=True)
            if os.path.isdir(os.path.join(self.kept, str(i))):
                shutil.copytree(os.path.join(self.kept, str(i)), p, symlinks=True)


def open_gallery(desk, w, pattern):
    desk.click(w.x + 1128, w.y + 79)
    g = desk.wait_window(pattern, min_w=400, what="the gallery window", timeout=120)
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery window")
    # Wine's own request for the keys may be dated before the last input.
    desk.give_keyboard(g, "the gallery window taking the keyboard")
    return g


def tree_row(g, n):
    """The rectangle of the tree's row n (0: "My Pictures")."""
    return (g.x + 8, g.y + TREE_TOP[1] - 8 + n * TREE_ROW, TREE_W, TREE_ROW)


def tile_rect(g, n):
    return (g.x + TILE[0] + n * PITCH, g.y + TILE[1], TILE_W, TILE_H)


def menu_item(desk, at, area, n, what):
    """A right click at a point, then the n-th item (from 1) of the menu it
    opens, by keys: each Down shows the next item lit."""
    before = desk.grab()
    desk.click(*at, button=3)
    _, menu = roads.popup_box(desk, before, area, what)
    for k in range(n):
        desk.act(lambda: desk.key("Down"), menu, f"{what}'s item {k + 1} lit")
    desk.key("Return")


def question(desk, what):
    """The program's yes-no question, settled and taking the keys, the
    pointer off the gallery (a tile or row under it would be drawn hot)."""
    q = desk.wait_window("^(Confirm|Image Editor - .*)$", min_w=150, what=what)
    desk.wait_steady((q.x, q.y, q.w, q.h), what)
    roads.take_keyboard(desk, q, what)
    desk.move(20, 400)
    return q


def add_pictures(desk, g, folder, names):
    """The Add button's open dialog: the folder, then the names typed; the
    Return that ends it is the caller's."""
    desk.move(20, 400)
    desk.click(g.x + ADD[0], g.y + ADD[1])
    o = desk.wait_window("^Open$", min_w=200, what="the open dialog")
    desk.wait_steady((o.x, o.y, o.w, o.h // 2), "the open dialog")
    roads.take_keyboard(desk, o, "the open dialog")
    desk.type(desk.win_path(folder))
    desk.act(lambda: desk.key("Return"), (o.x, o.y, o.w, o.h // 2), "the picture folder in the open dialog")
    desk.type(" ".join(f'"{n}"' for n in names))
    desk.move(20, 400)
    desk.wait_steady((o.x, o.y, o.w, o.h // 2), "the names typed")
    return o


def new_category(desk, g, name):
    """A category of "My Pictures" by its menu's second item, named; shown then."""
    menu_item(desk, (g.x + TREE_TOP[0], g.y + TREE_TOP[1]), (g.x, g.y + 60, 400, 300), 2, "the category menu")
    g = desk.wait_title("^My Pictures >> ", g.name, min_w=400, what="the new category")
    desk.wait_steady((g.x, g.y + 60, 200, g.h - 60), "the new category's name box")
    desk.key("ctrl+a")
    desk.type(name)
    desk.key("Return")
    g = desk.wait_window(f"^My Pictures >> {name}$", min_w=400, what="the new category named")
    desk.wait_steady((g.x, g.y, g.w, g.h), "the new category")
    return g


def thumbnails_shown(desk, g, colours, least=None):
    """A test of whether the grid shows the thumbnails of the colours (of
    LEAST of them: a category too large for the view)."""
    x, y, w, h = GRID
    rect = (g.x + x, g.y + y, w, h)
    least = min(least or len(colours), len(colours))

    def test():
        grid = roads.sample(desk.grab(*rect), rect)
        return sum(sum(close_to(c, want, 12) for c in grid) >= 0.02 * len(grid) for want in colours) >= least
    return test


def first_session(desk, gal):
    """The gallery made: its folder (the suggested one), the stock pictures,
    REPEATS categories of IN_CATEGORY pictures to delete and, below them, an
    empty one and the one of SHOWN pictures shown at each opening; then the
    exit."""
    proc, w = rounds_.start(desk)
    desk.click(w.x + 1128, w.y + 79)
    f = desk.wait_window("^Open the gallery$", min_w=200, what="the gallery folder set-up")
    desk.wait_steady((f.x, f.y, f.w, f.h), "the gallery folder set-up")
    desk.give_keyboard(f, "the gallery folder set-up taking the keyboard")
    desk.key("Return")
    g = desk.wait_window("^My Pictures >> Decorations", min_w=400, what="the stock pictures brought in", timeout=180)
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery window")
    desk.give_keyboard(g, "the gallery window taking the keyboard")
    gal.stock = gal.pictures_stored()
    pics = gal.pictures
    made = [(f"Deleted {k + 1}", f"deleted{k + 1}", pics.deleted[k]) for k in range(gal.repeats)]
    # An empty category below the deleted ones: the row that takes the last
    # one's place is drawn as they are, not as the chosen category is.
    for name, folder, colours in made + [("Kept", None, None), ("Shown", "shown", pics.shown)]:
        g = new_category(desk, g, name)
        if not folder:
            continue
        folder = os.path.join(gal.files, folder)
        add_pictures(desk, g, folder, sorted(os.listdir(folder)))
        desk.key("Return")
        rounds_.poll(desk, thumbnails_shown(desk, g, colours, least=12), f"the thumbnails of {name}", WAIT)
        desk.wait_steady((g.x, g.y, g.w, g.h), "the pictures added", polls=8)
    desk.shot("made")
    close_and_exit(desk, g, proc)
    want = gal.stock + gal.repeats * IN_CATEGORY + SHOWN
    if gal.pictures_stored() != want:
        raise RoadFailure(f"the gallery holds {gal.pictures_stored()} stored pictures, not {want}")
    gal.keep()


def close_and_exit(desk, g, proc):
    desk.click(g.x + g.w - 22, g.y + 14)
    desk.wait_no_window("^My Pictures >> ", min_w=400)
    roads.tray_exit(desk)
    if desk.wait_exit(proc, 60) != 0:
        raise RoadFailure("the program ended with a failure")


def delete_tile(desk, gal, g):
    held = gal.pictures_stored()
    desk.move(20, 400)
    first, second = tile_rect(g, 0), tile_rect(g, 1)
    desk.wait_steady(first[:2] + (2 * PITCH, TILE_H), "the tiles")
    menu_item(desk, (first[0] + TILE_W // 2, first[1] + TILE_H // 2 - 10), (g.x, g.y, g.w, g.h), 1, "the tile's menu")
    question(desk, "the delete question")
    before = desk.wait_steady(first[:2] + (2 * PITCH, TILE_H), "the tiles under the question")
    was = rgb(before, second)
    if rgb(before, first) == was:
        raise RoadFailure("the first two tiles look alike: the delete cannot be seen")
    t0 = time.monotonic()
    desk.key("y")
    rounds_.poll(desk, lambda: rgb(desk.grab(*first), first) == was, "the second tile in the first's place", WAIT)
    ms = (time.monotonic() - t0) * 1000
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery after the delete")
    if gal.pictures_stored() != held - 1:
        raise RoadFailure(f"the delete left {gal.pictures_stored()} stored pictures of {held}")
    return ms


def delete_category(desk, gal, g):
    held = gal.pictures_stored()
    desk.move(20, 400)
    row, below = tree_row(g, STOCK + 1), tree_row(g, STOCK + 2)
    tree = (row[0], row[1], row[2], 4 * TREE_ROW)
    desk.wait_steady(tree, "the tree")
    menu_item(desk, (g.x + TREE_TOP[0] + 30, row[1] + TREE_ROW // 2), (g.x, g.y + 60, 400, 400), 4,
              "the category menu")
    question(desk, "the category's delete question")
    before = desk.wait_steady(tree, "the tree under the question")
    was = rgb(before, below)
    t0 = time.monotonic()
    desk.key("y")
    rounds_.poll(desk, lambda: rgb(desk.grab(*row), row) == was, "the row below in the deleted category's place", WAIT)
    ms = (time.monotonic() - t0) * 1000
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery after the delete")
    if gal.pictures_stored() != held - IN_CATEGORY:
        raise RoadFailure(f"the category's delete left {gal.pictures_stored()} stored pictures of {held}")
    return ms


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def add(desk, gal, g, r):
    """The add's milliseconds until the grid is laid anew and until the ten
    thumbnails show."""
    held = gal.pictures_stored()
    folder = os.path.join(gal.files, f"added{r + 1}")
    names = sorted(os.listdir(folder))
    # The tiles' colours before the add: each of the first ten places shows
    # a new tile after it.
    desk.move(20, 400)
    desk.wait_steady(tile_rect(g, 0)[:2] + (4 * PITCH, 2 * ROW_PITCH), "the tiles before the add")
    before = desk.grab()
    o = add_pictures(desk, g, folder, names)
    dialog = (o.x, o.y, o.w, o.h)
    # The middle of a tile's thumbnail, where no other window stood.
    patches = []
    for n in range(8):
        x, y = tile_rect(g, n % 4)[:2]
        t = (x, y + n // 4 * ROW_PITCH, TILE_W, TILE_H)
        if overlaps(t, dialog):
            continue
        cx, cy = t[0] + TILE_W // 2, t[1] + 40
        patches.append(((cx - 12, cy - 12, 24, 24), before.rgb(cx, cy)))
    if not patches:
        raise RoadFailure("the open dialog covers every new tile's place")
    rect, was = patches[0]

    def laid():
        s = desk.grab(*rect)
        return not any(close_to(c, was, 12) for c in roads.sample(s, rect, n=8))
    shown = thumbnails_shown(desk, g, gal.pictures.added[r])
    if shown():
        raise RoadFailure("the new pictures' colours show before the add")
    if laid():
        raise RoadFailure("the tile's place does not show its colour before the add")
    t0 = time.monotonic()
    desk.key("Return")
    rounds_.poll(desk, laid, "the grid laid anew", WAIT)
    t1 = time.monotonic()
    rounds_.poll(desk, shown, "the new thumbnails", WAIT)
    t2 = time.monotonic()
    desk.wait_no_window("^Open$", min_w=200)
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery after the add", polls=8)
    if gal.pictures_stored() != held + ADDED:
        raise RoadFailure(f"the add left {gal.pictures_stored()} stored pictures of {held}")
    return (t2 - t0) * 1000, (t1 - t0) * 1000, (t2 - t1) * 1000


def session(desk, gal):
    gal.put_back()
    proc, w = rounds_.start(desk)
    g = open_gallery(desk, w, "^My Pictures >> Shown$")
    rounds_.poll(desk, thumbnails_shown(desk, g, gal.pictures.shown, least=12), "the shown category's thumbnails", WAIT)
    desk.wait_steady((g.x, g.y, g.w, g.h), "the shown category")
    got = {s: [] for s in STEPS}
    for _ in range(gal.repeats):
        got["tile"].append(delete_tile(desk, gal, g))
    for _ in range(gal.repeats):
        got["category"].append(delete_category(desk, gal, g))
    for r in range(gal.repeats):
        whole, laid, thumbs = add(desk, gal, g, r)
        got["add"].append(whole)
        got["add laid"].append(laid)
        got["add thumbs"].append(thumbs)
    close_and_exit(desk, g, proc)
    want = gal.stock + SHOWN - gal.repeats + gal.repeats * ADDED
    if gal.pictures_stored() != want:
        raise RoadFailure(f"the exit left {gal.pictures_stored()} stored pictures, not {want}")
    return {s: statistics.median(v) for s, v in got.items()}


def main():
    rounds, repeats, prefix, exes = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4:]
    out = os.path.join(os.path.dirname(os.path.abspath(prefix)), "gallery-road")
    shutil.rmtree(out, ignore_errors=True)
    pictures = Pictures(os.path.join(out, "pictures"), repeats)
    desks, gals, runs = [], [], []
    try:
        for i, exe in enumerate(exes):
            desk = Desk(f"gallery{i}", exe, prefix, os.path.join(out, str(i)))
            desks.append(desk)
            desk.picture = os.path.join(desk.files, "p.png")
            roads.make_picture(desk.picture, "600x400")
            gal = Gallery(desk, pictures, repeats)
            first_session(desk, gal)
            gals.append(gal)
        runs = rounds_.run_rounds(rounds, len(exes), lambda i: session(desks[i], gals[i]), STEPS)
    finally:
        for desk in desks:
            desk.close()
    rounds_.print_table(runs, STEPS)


if __name__ == "__main__":
    main()
