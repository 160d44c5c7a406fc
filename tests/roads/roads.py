#!/usr/bin/env python3
"""The user's roads through the real Lumatra.exe, one per run:
    roads.py ROAD --exe build/win64/src/app/Lumatra.exe --prefix build/win64/wineprefix --out FOLDER
Each road starts the program under Wine from an empty profile on a display of
its own, drives it with real mouse and keyboard input and keeps a screenshot
of every step in FOLDER. Exit status 0 when the road is passed."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import SCREEN_H, SCREEN_W, Desk, RoadFailure, close_to  # noqa: E402

EN_TITLE = "Quorvan Lumatra Standard"
ZH_TITLE = "阔文卢玛特拉"
# The main window's designed size: it opens maximised and comes back to this
# size, centred, when restored; the roads walk this layout.
MAIN_W, MAIN_H = 1180, 760


def main_window(desk, title=EN_TITLE, doc=None, timeout=120):
    """The main window at its designed size: a maximised one (as the program
    opens it) is restored first by a double click on its caption. A start
    after the program ended starts Wine's services again, which on a loaded
    machine takes as long as the first."""
    pattern = (doc.replace(".", r"\.") + " - .*" if doc else "") + title
    what = f"main window {pattern}"
    w = desk.wait_window(pattern, timeout=timeout, min_w=MAIN_W - 40, what=what)
    if w.w <= MAIN_W:
        return w
    if w.w < SCREEN_W - 2 or w.h < SCREEN_H - 2:
        raise RoadFailure(f"the main window is neither maximised nor at its designed size: {w}")
    desk.click(w.x + 600, w.y + 14, repeat=2)
    end = time.monotonic() + 30
    while True:
        found = [v for v in desk.windows(pattern) if MAIN_W - 40 <= v.w <= MAIN_W]
        if found:
            return found[0]
        if time.monotonic() > end:
            desk.shot("timeout")
            raise RoadFailure(f"the {what} was not restored from its maximised start")
        time.sleep(0.05)


# A point of the strip's first tile (from the window's left and bottom edges),
# at the main window's designed size and the built-in skin.
STRIP_TILE = (56, -66)


def canvas_rect(w):
    """The canvas view inside the main window (left of the preset panel, above the strip)."""
    return (w.x + 100, w.y + 125, 820, 500)


def press_tool(desk, w, x, what):
    """A tool of the tool bar (the button whose centre is x pixels right of
    the window's left edge), by a click once the pointer's hover look has
    settled; done when the button shows itself pressed."""
    cx, cy = w.x + x, w.y + 46
    button = (cx - 12, cy - 12, 24, 24)
    desk.move(cx, cy)
    hover = desk.wait_steady(button, what, polls=8)
    desk.act(lambda: desk.click(cx, cy), button, what)


def sample(shot, rect, n=32):
    """The colours of an n x n grid over a screen rectangle."""
    x, y, cw, ch = rect
    return [shot.rgb(x + i * cw // n, y + j * ch // n) for i in range(n) for j in range(n)]


def wait_colours(desk, rect, colours, what, share=0.02, timeout=60):
    """Waits until each colour covers at least that share of a rectangle's grid."""
    def test(s):
        grid = sample(s, rect)
        return all(sum(close_to(c, want) for c in grid) >= share * len(grid) for want in colours)
    desk.wait_until(test, what, timeout)
    return desk.wait_steady(rect, what)


def wait_painted(desk, w, what):
    """The canvas shows a picture (more than one colour) and has settled."""
    x, y, cw, ch = canvas_rect(w)
    desk.wait_until(lambda s: len({s.rgb(x + i * cw // 16, y + j * ch // 16) for i in range(16) for j in range(16)}) > 4,
                    what)
    return desk.wait_steady((x, y, cw, ch), what)


# --- roads ---------------------------------------------------------------------

def road_first_start_english(desk):
    desk.start()
    w = main_window(desk, EN_TITLE, "Sample5.jpg")
    wait_painted(desk, w, "the sample picture on the canvas")
    desk.wait_window("Wine System Tray", what="the tray icon", min_w=10)
    desk.shot("first-start-english")
    # The settings and the sample picture are in the fresh profile now.
    roaming = os.path.join(desk.user_dir, "AppData", "Roaming", "Quorvan")
    if not os.path.isdir(roaming) or not os.listdir(roaming):
        raise RoadFailure("the first start wrote no settings under the profile's application data")


def ink_at_full_strength(shot, x, y, w, h):
    """Of the text's ink in a box (pixels well darker than the box's median),
    the share drawn nearly black: crisp text is almost all of it, smoothed thin
    text only a little."""
    greys = []
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            c = shot.rgb(xx, yy)
            greys.append(((c >> 16) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) // 1000)
    median = sorted(greys)[len(greys) // 2]
    ink = [g for g in greys if g < median - 40]
    return sum(1 for g in ink if g < 100) / max(1, len(ink))


def road_first_start_chinese(desk):
    desk.start()
    w = main_window(desk, ZH_TITLE)
    wait_painted(desk, w, "the sample picture on the canvas")
    desk.shot("first-start-chinese")
    # The Chinese captions as crisp as the English ones: the title's text and
    # the toolbar's first caption.
    s = desk.grab()
    for what, box in (("the title", (w.x + 119, w.y + 7, 185, 15)), ("the toolbar's caption", (w.x + 899, w.y + 42, 30, 15))):
        share = ink_at_full_strength(s, *box)
        print(f"         {what}: {share:.2f} of its ink at full strength")
        if share < 0.8:
            raise RoadFailure(f"{what} is drawn thin and light grey: {share:.2f} of its ink at full strength")
    if "图像编辑" not in w.name:
        raise RoadFailure(f"the title is not Chinese: {w.name!r}")


def popup_box(desk, before, area, what, least=40):
    """Where a menu opened: the box of what changed within the area, once it
    settles. The button that opens it may lie in the area and change first (its
    hot or pressed look): only a change at least LEAST pixels wide and high is
    the menu."""
    def opened(s):
        box = s.changed_box(before, *area)
        return box is not None and box[2] >= least and box[3] >= least
    desk.wait_until(opened, what)
    s = desk.wait_steady(area, what)
    box = s.changed_box(before, *area)
    if box is None or box[2] < least or box[3] < least:
        raise RoadFailure(f"{what} did not open")
    desk.shot(what)
    print(f"         {what} at {box}")
    return s, box


def open_skin_menu(desk, w):
    """The program menu's skin list, opened by mouse; returns its box. Skins
    is the program menu's last item."""
    before = desk.grab()
    desk.click(w.x + 35, w.y + 623)
    s, menu = popup_box(desk, before, (w.x, w.y + 560, 300, 800 - w.y - 560), "the program menu")
    desk.click(menu[0] + 40, menu[1] + menu[3] - 12)
    area = (menu[0] + menu[2] + 2, max(0, menu[1] - 200), 300, 800 - max(0, menu[1] - 200))
    _, sub = popup_box(desk, s, area, "the skin list")
    return sub


def skin_item(sub, name):
    """The point of a skin's item in the skin list (four rows of equal height)."""
    pitch = (sub[3] - 4) / len(SKINS)
    return sub[0] + sub[2] // 2, int(sub[1] + 2 + pitch * (SKINS.index(name) + 0.5))


def tray_exit(desk):
    """The tray icon's menu by the right button; Exit is its last item."""
    before = desk.grab()
    desk.click(12, 32, button=3)
    _, menu = popup_box(desk, before, (0, 30, 420, 600), "the tray menu")
    desk.click(menu[0] + 40, menu[1] + menu[3] - 12)


def tray_menu_keys(desk):
    """The tray icon's menu takes the keys while it is open, though the keyboard
    stays with the shell's tray box (the pointer rests on it): Down moves the
    highlight, Escape closes the menu (a submenu the click's hover opened
    first)."""
    area = (0, 30, 420, 600)
    before = desk.grab()
    desk.click(12, 32, button=3)
    # Off the menu at once, where it opens no submenu; the screen then steady
    # for longer than a hover's submenu delay.
    desk.move(150, 25)
    _, menu = popup_box(desk, before, area, "the tray menu")
    s = desk.wait_steady(area, "the tray menu", polls=12)
    desk.key("Down")
    s = desk.wait_change(area, s, "the highlight moved by Down")
    s = desk.wait_steady(area, "the highlight moved by Down")
    desk.shot("tray-menu-down")
    for _ in range(3):
        if s.changed_box(before, *menu) is None:
            return
        desk.key("Escape")
        s = desk.wait_change(area, s, "the menu closing by Escape")
        s = desk.wait_steady(area, "the menu closing by Escape")
    raise RoadFailure("Escape did not close the tray menu")


# The skin list's items, top to bottom.
SKINS = ["Charm", "Laconic", "Rire", "Cool"]


def road_main_window_skins(desk):
    desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture on the canvas")
    looks = {}
    for name in ["Charm", "Laconic", "Cool", "Rire"]:
        sub = open_skin_menu(desk, w)
        before = desk.grab()
        desk.click(*skin_item(sub, name))
        # The caption strip is drawn by the skin: it changes with it.
        top = (w.x, w.y, w.w, 28)
        desk.wait_change(top, before, f"the caption in the skin {name}")
        w = main_window(desk)
        s = wait_painted(desk, w, f"the window in the skin {name}")
        s = desk.wait_steady((w.x, w.y, w.w, w.h), f"the window in the skin {name}")
        desk.shot(f"skin-{name}")
        looks[name] = s.region(w.x + 200, w.y, 600, 28)
    if len(set(looks.values())) != 4:
        raise RoadFailure("two skins draw the same caption")


def make_picture(path, size="400x300", left="#c02020", right="#20a040"):
    """A picture of two halves of plain colour (ImageMagick)."""
    w, h = (int(v) for v in size.split("x"))
    subprocess.run(["convert", "-size", size, "xc:" + right, "-fill", left, "-draw",
                    f"rectangle 0,0 {w // 2 - 1},{h - 1}", path], check=True)


def pixels_of_file(path, x, y, n=1):
    """A row of n pixels of a picture file as 0xRRGGBB (ImageMagick)."""
    r = subprocess.run(["convert", path + f"[{n}x1+{x}+{y}]", "-depth", "8", "rgb:-"], capture_output=True,
                       check=True)
    b = r.stdout
    return [b[i] << 16 | b[i + 1] << 8 | b[i + 2] for i in range(0, 3 * n, 3)]


def pixel_of_file(path, x, y):
    return pixels_of_file(path, x, y)[0]


RED, GREEN = 0xC02020, 0x20A040
OUTLINE = 0xFF0000  # a new rectangle's outline


def road_second_start_and_tray(desk):
    first = desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture")
    desk.shot("first-start")
    pic = os.path.join(desk.files, "second.png")
    make_picture(pic)
    before = os.path.getmtime(pic)
    # A second start with a picture hands it to the first and ends.
    second = desk.start(desk.win_path(pic))
    if desk.wait_exit(second, 60) != 0:
        raise RoadFailure("the second start did not end cleanly")
    w = main_window(desk, doc="second.png")
    canvas = canvas_rect(w)
    wait_colours(desk, canvas, [RED, GREEN], "the handed-over picture")
    mains = [x for x in desk.windows(EN_TITLE) if x.w > 1000]
    if len(mains) != 1:
        raise RoadFailure(f"expected one main window, found {mains}")
    desk.shot("handed-over")
    # A rectangle on the green half modifies the document.
    press_tool(desk, w, 113, "the rectangle tool")
    before_rect = desk.grab()
    drawn = (w.x + 500, w.y + 260, 160, 160)
    desk.drag(w.x + 520, w.y + 280, w.x + 640, w.y + 400, shows=drawn, what="the rectangle under way")
    desk.wait_change(drawn, before_rect, "the rectangle")
    desk.wait_steady(canvas, "the rectangle")
    desk.shot("rectangle-drawn")
    # The close button hides the window to the tray, after a one-time notice.
    desk.click(w.x + w.w - 22, w.y + 14)
    n = desk.wait_window("^Notice$", min_w=100)
    desk.wait_steady((n.x, n.y, n.w, n.h), "the close notice")
    desk.shot("close-notice")
    desk.click(n.x + 261, n.y + 120)
    desk.wait_no_window("second.png - ")
    desk.shot("in-the-tray")
    if first.poll() is not None:
        raise RoadFailure("the program ended instead of going to the tray")
    tray_menu_keys(desk)
    # The tray icon's menu: exit.
    tray_exit(desk)
    # The modified document brings the window back with the save question.
    desk.wait_window("^Image Editor - " + EN_TITLE, min_w=200, what="the save question")
    main_window(desk, doc="second.png")
    message_box(desk, "^Image Editor - " + EN_TITLE, "the save question")
    desk.shot("save-question")
    desk.key("y")
    if desk.wait_exit(first, 60) != 0:
        raise RoadFailure("the program did not end cleanly after saving")
    desk.shot("ended")
    if os.path.getmtime(pic) == before:
        raise RoadFailure("the picture was not saved")
    # The rectangle's red outline is in the saved picture now; the rest is as it was.
    if not close_to(pixel_of_file(pic, 50, 150), RED) or not close_to(pixel_of_file(pic, 380, 20), GREEN):
        raise RoadFailure("the saved picture lost its halves")
    if not os.path.isfile(pic + ".vuxa"):
        raise RoadFailure(f"no document file beside the picture: {os.listdir(desk.files)}")
    shutil.copy(pic, desk.out)
    # The rectangle's left edge crosses the green half at the place it was drawn.
    edge = pixels_of_file(pic, 214, 108, 14)
    if not any(close_to(c, OUTLINE) for c in edge):
        raise RoadFailure(f"the rectangle is not in the saved picture: {[hex(c) for c in edge]}")


# The tray menu's items, by their distance from the menu's bottom edge.
TRAY_ACTIVE_WINDOW, TRAY_FIXED_REGION, TRAY_REGION = 132, 110, 66


def tray_item(desk, from_bottom, what):
    """A tray menu item chosen by mouse."""
    before = desk.grab()
    desk.click(12, 32, button=3)
    desk.move(150, 25)
    _, menu = popup_box(desk, before, (0, 30, 420, 600), f"the tray menu for {what}")
    desk.wait_steady((0, 30, 420, 600), "the tray menu", polls=12)
    desk.click(menu[0] + 40, menu[1] + menu[3] - from_bottom)


# The selection screen over the empty screen with the pointer at (600, 400):
# its cross-hair shows, and then it has gone.
def selection_cross(s):
    return s.rgb(600, 700) > 0x808080 and s.rgb(1000, 400) > 0x808080


def selection_gone(s):
    return s.rgb(601, 700) < 0x202020 and s.rgb(1000, 400) < 0x202020


def selection_keys(desk, what):
    """The capture's selection screen over the empty screen, started a moment
    ago, takes the keys: an arrow moves the pointer, Escape ends it. No road
    gives it the keyboard: the keys reach it or the step fails."""
    desk.move(600, 400)
    desk.wait_until(selection_cross, f"the selection screen's cross-hair ({what})")
    desk.wait_steady((0, 0, 1280, 800), f"the selection screen ({what})")
    desk.shot(f"selection-{what}")
    desk.key("Right")
    desk.wait_until(lambda s: s.rgb(601, 700) > 0x808080 and s.rgb(600, 700) < 0x202020,
                    f"the cross-hair moved by the Right key ({what})", timeout=10)
    desk.key("Escape")
    desk.wait_until(selection_gone, f"the selection screen ended by Escape ({what})", timeout=10)
    desk.wait_keys_on_a_window(f"after the selection screen ({what})")


def came_within(desk, test, seconds):
    """Whether test(shot) came true within the seconds (a step that must
    show nothing is watched that long)."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test(desk.grab()):
            return True
        time.sleep(0.1)
    return False


def boxes(desk):
    return [b for b in desk.windows("^Image Editor - " + EN_TITLE) if b.w >= 200]


def start_into_the_tray(desk):
    """The program started, then hidden into the tray by its close button
    (the one-time notice answered); the started process."""
    first = desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture")
    desk.click(w.x + w.w - 22, w.y + 14)
    n = desk.wait_window("^Notice$", min_w=100)
    desk.wait_steady((n.x, n.y, n.w, n.h), "the close notice")
    desk.click(n.x + 261, n.y + 120)
    desk.wait_no_window(EN_TITLE, min_w=1000)
    return first


def hotkey_selection_escaped(desk, what):
    """The capture hotkey over the empty screen (the pointer at (600, 400)),
    its selection screen ended by Escape, and the keys back on a window, so
    that the next hotkey is heard."""
    desk.key("ctrl+shift+s")
    desk.wait_until(selection_cross, f"the selection screen of {what}")
    desk.key("Escape")
    desk.wait_until(selection_gone, f"Escape ending the selection screen of {what}")
    desk.wait_keys_on_a_window(f"after the selection screen of {what}")


# Captures by hotkey in a row from the tray, each ended by Escape.
HOTKEY_TURNS = 20


def road_tray_dialogs(desk):
    """What the program shows while it sits in the tray takes the keys, a
    modal dialog shown from the tray keeps the main window from input once it
    is restored, and a hotkey over a dialog opens nothing more."""
    first = start_into_the_tray(desk)
    desk.shot("in-the-tray")
    # The region capture from the tray, by its hotkey and by the menu, twice:
    # every later capture too takes the keys.
    for turn in range(2):
        desk.move(600, 400)
        desk.key("ctrl+shift+s")
        selection_keys(desk, f"hotkey-{turn}")
        tray_item(desk, TRAY_REGION, "a region")
        selection_keys(desk, f"tray-menu-{turn}")
    # Hotkey after hotkey, each capture ended by Escape: the keys go back to
    # the tray box each time, so that the next hotkey is heard (once they
    # were left on the bare root window now and then, and no hotkey worked).
    desk.move(600, 400)
    for turn in range(HOTKEY_TURNS):
        hotkey_selection_escaped(desk, f"hotkey {turn + 1} in a row")
    desk.shot("hotkeys-in-a-row")

    # The fixed region's dialog from the tray menu.
    tray_item(desk, TRAY_FIXED_REGION, "a fixed region")
    d = desk.wait_window("^Capture a fixed region$", min_w=200, what="the fixed region dialog")
    dialog = (d.x, d.y, d.w, d.h)
    # Its check box and buttons (the edits above hold a blinking caret).
    face = (d.x + 8, d.y + d.h - 70, d.w - 16, 60)
    desk.wait_steady(dialog, "the fixed region dialog")
    # The capture hotkey over it twice opens no box over it; a box it opened
    # would show within the seconds waited.
    for press in range(2):
        desk.key("ctrl+shift+s")
        came_within(desk, lambda s: len(boxes(desk)) > press, 4)
    desk.shot("hotkeys-over-the-dialog")
    if len(boxes(desk)) > 1:
        raise RoadFailure(f"the hotkey over the dialog opened {len(boxes(desk))} boxes")
    for b in boxes(desk):
        desk.click(b.x + b.w // 2, b.y + b.h - 25)
        desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200)
    # The tray's Exit over the dialog brings the dialog forward, as a click
    # on the main window does; the program does not end under it.
    tray_exit(desk)
    if came_within(desk, lambda s: first.poll() is not None, 6):
        desk.shot("ended-under-the-dialog")
        raise RoadFailure("the tray's Exit ended the program under the fixed region dialog")
    desk.wait_window("^Capture a fixed region$", min_w=200, what="the fixed region dialog after the tray's Exit")
    desk.shot("exit-over-the-dialog")
    # Restored from the tray: the main window under the dialog, which stays
    # in front and keeps the keys; a click on the main window opens nothing.
    shown = desk.wait_steady(dialog, "the fixed region dialog")
    desk.click(12, 32)
    w = main_window(desk)
    desk.wait_steady((w.x, w.y, w.w, w.h), "the main window restored under the dialog")
    s = desk.grab()
    # (A focus mark on its buttons may move; the main window over it changes it all.)
    covered = s.changed_box(shown, *face)
    if covered is not None and covered[2] > face[2] // 2 and covered[3] > face[3] // 2:
        desk.shot("dialog-covered")
        raise RoadFailure("the restored main window came over the fixed region dialog")
    desk.shot("restored-under-the-dialog")
    menu_area = (w.x, w.y + 560, 300, 800 - w.y - 560)
    before = desk.grab()
    desk.click(w.x + 35, w.y + 623)
    opened = lambda s: (lambda box: box is not None and box[2] >= 40 and box[3] >= 40)(  # noqa: E731
        s.changed_box(before, *menu_area))
    if came_within(desk, opened, 4):
        desk.shot("menu-under-the-dialog")
        raise RoadFailure("the main window took a click under the fixed region dialog")
    # A picture handed over by a second start waits for the dialog.
    pic = os.path.join(desk.files, "handed.png")
    make_picture(pic)
    hand_over(desk, pic)
    if came_within(desk, lambda s: desk.windows("^handed\\.png - "), 4):
        desk.shot("opened-under-the-dialog")
        raise RoadFailure("the handed picture opened under the fixed region dialog")
    desk.wait_window("^Capture a fixed region$", min_w=200, what="the fixed region dialog still up")
    desk.shot("handed-over-under-the-dialog")
    desk.key("Escape")
    desk.wait_no_window("^Capture a fixed region$", min_w=200, timeout=10)
    w = main_window(desk, doc="handed.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the handed picture after the dialog")
    desk.shot("handed-picture-opened")

    # A box the tray menu shows, then a restore from the tray: the box stays
    # in front and Return answers it.
    desk.click(w.x + w.w - 22, w.y + 14)
    desk.wait_no_window(EN_TITLE, min_w=1000)
    tray_item(desk, TRAY_ACTIVE_WINDOW, "the active window")
    box = desk.wait_window("^Image Editor - " + EN_TITLE, min_w=200, what="the hotkey-only box")
    desk.wait_steady((box.x, box.y, box.w, box.h), "the hotkey-only box")
    desk.click(12, 32)
    main_window(desk)
    desk.wait_until(lambda s: s.count(box.x + 4, box.y + 3, box.w - 30, 12,
                                      lambda c: close_to(c, ACTIVE_CAPTION, 8)) > (box.w - 30) * 6,
                    "the box drawn active over the restored window")
    desk.shot("box-over-the-restored-window")
    desk.key("Return")
    desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200, timeout=10)
    # The tray's Exit ends the program (nothing was changed).
    tray_exit(desk)
    if desk.wait_exit(first, 60) != 0:
        raise RoadFailure("the program did not end cleanly")


# Boxes from the tray answered in a row, each followed by a capture hotkey.
TRAY_BOX_TURNS = 3


def road_tray_box_keys(desk):
    """The box the tray menu shows (the active window is captured by its
    hotkey only), answered by Return while the program stays in the tray:
    the keys go back to the tray box, and the next hotkey is heard (they
    stayed on the bare root window after every such box)."""
    first = start_into_the_tray(desk)
    for turn in range(1, TRAY_BOX_TURNS + 1):
        tray_item(desk, TRAY_ACTIVE_WINDOW, "the active window")
        message_box(desk, "^Image Editor - " + EN_TITLE, f"the hotkey-only box {turn}")
        desk.key("Return")
        desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200)
        desk.wait_keys_on_a_window(f"after the hotkey-only box {turn}")
        desk.move(600, 400)
        hotkey_selection_escaped(desk, f"the hotkey after the box {turn}")
    desk.shot("hotkeys-after-the-tray-boxes")
    tray_exit(desk)
    if desk.wait_exit(first, 60) != 0:
        raise RoadFailure("the program did not end cleanly")


def read(path):
    with open(path, "rb") as f:
        return f.read()


# The caption Wine draws on its own windows (message boxes, system dialogs)
# while the window is the active one: the one the keys go to, whichever window
# the X server gives them.
ACTIVE_CAPTION = 0x3296FA


def take_keyboard(desk, win, what, active=True):
    """A window Wine draws (a message box, a system dialog), once drawn as the
    active window and given the keyboard by the X server: keys reach it. While
    another window of the program is the active one, the keys go there. A
    window opened while none is active (active=False: the message of a start
    before the main window) stays drawn inactive and takes the X server's keys."""
    caption = (win.x + 4, win.y + 3, win.w - 30, 12)
    if active:
        desk.wait_until(lambda s: s.count(*caption, lambda c: close_to(c, ACTIVE_CAPTION, 8)) > caption[2] * 6,
                        f"{what} drawn as the active window")
    desk.give_keyboard(win, f"{what} taking the keyboard")


def message_box(desk, pattern, what, timeout=30, active=True):
    """A message box of the program, settled and taking the keyboard."""
    box = desk.wait_window(pattern, min_w=200, what=what, timeout=timeout)
    desk.wait_steady((box.x, box.y, box.w, box.h), what)
    take_keyboard(desk, box, what, active)
    return box


def dismiss_message(desk, what, key="Return", timeout=30, active=True):
    """The program's message box: kept on screen for the step, then answered by keyboard."""
    box = message_box(desk, "^Image Editor - " + EN_TITLE, what, timeout, active)
    desk.shot(what)
    desk.key(key)
    desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200)
    return box


def hand_over(desk, path):
    """A second start with the picture: the running program opens it."""
    p = desk.start(desk.win_path(path))
    if desk.wait_exit(p, 60) != 0:
        raise RoadFailure("the second start did not end cleanly")


def road_damaged_input(desk):
    files = desk.files
    # The full disk of the last step: a tmpfs just larger than its picture
    # where one can be mounted; otherwise every file the program writes is
    # held to half the picture's size (a write past it fails as on a full disk).
    full = os.path.join(files, "full.png")
    subprocess.run(["convert", "-size", "320x240", "plasma:", full], check=True)
    size = os.path.getsize(full)
    disk = desk.small_disk("Full", (size + 8191) // 1024 + 8)
    limit = None
    if disk is None:
        disk = os.path.join(desk.prefix, "drive_c", "Full")
        os.makedirs(disk, exist_ok=True)
        limit = size // 2
    shutil.move(full, disk)

    # A JPEG cut inside its header, on the command line: a clear message, then the editor with a new picture.
    head = os.path.join(files, "head.jpg")
    subprocess.run(["convert", "-size", "640x480", "plasma:", "-quality", "90", head], check=True)
    whole = read(head)
    with open(head, "wb") as f:
        f.write(whole[:300])
    main = desk.start(desk.win_path(head), file_size_limit=limit)
    # The program's first start in a fresh prefix: as long as a main window may take.
    dismiss_message(desk, "message-jpeg-cut-in-its-header", timeout=60, active=False)
    w = main_window(desk)
    desk.wait_steady(canvas_rect(w), "the new picture")
    desk.shot("editor-after-the-message")
    if read(head) != whole[:300]:
        raise RoadFailure("the damaged JPEG was changed")

    # A JPEG cut in half: what can be read is shown, the user is told that the
    # file is damaged (its grey rest is none of the picture), the file stays.
    half = os.path.join(files, "half.jpg")
    make_picture(half, "640x480")
    whole = read(half)
    with open(half, "wb") as f:
        f.write(whole[:len(whole) // 2])
    hand_over(desk, half)
    box = dismiss_message(desk, "message-jpeg-cut-in-half")
    w = main_window(desk, doc="half.jpg")
    x, y, cw, ch = canvas_rect(w)
    wait_colours(desk, (x, y, cw, ch // 3), [RED, GREEN], "the readable part of the cut JPEG")
    desk.shot("jpeg-cut-in-half")
    if read(half) != whole[:len(whole) // 2]:
        raise RoadFailure("the cut JPEG was changed")

    # A picture whose document file is damaged: the picture opens, the user hears why, the file stays.
    side = os.path.join(files, "side.png")
    make_picture(side)
    junk = b"this is no document file" * 40
    with open(side + ".vuxa", "wb") as f:
        f.write(junk)
    desk.start(desk.win_path(side))
    dismiss_message(desk, "message-damaged-document-file")
    w = main_window(desk, doc="side.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the picture without its document file")
    desk.shot("picture-without-its-document-file")
    if read(side + ".vuxa") != junk:
        raise RoadFailure("the damaged document file was changed")

    # A skin file that is no skin: named, and the window keeps its skin.
    cool = os.path.join(desk.program_dir, "Skin", "Cool.skn")
    os.unlink(cool)  # a link to the build's skin: replaced, not written through
    with open(cool, "wb") as f:
        f.write(b"this is no skin\n" * 64)
    before = desk.grab()
    sub = open_skin_menu(desk, w)
    desk.click(*skin_item(sub, "Cool"))
    dismiss_message(desk, "message-skin-that-is-no-skin")
    w = main_window(desk, doc="side.png")
    s = wait_colours(desk, canvas_rect(w), [RED, GREEN], "the window after the skin message")
    if s.region(w.x + 200, w.y, 600, 28) != before.region(w.x + 200, w.y, 600, 28):
        raise RoadFailure("the caption changed although the skin could not be read")
    desk.shot("window-keeps-its-skin")

    # A full disk on save: a clear message, the picture on the disk as it was, the editor goes on.
    pic = os.path.join(disk, "full.png")
    original = read(pic)
    hand_over(desk, pic)
    w = main_window(desk, doc="full.png")
    desk.wait_steady(canvas_rect(w), "the picture on the small disk")
    press_tool(desk, w, 113, "the rectangle tool")
    desk.wait_focus(w, "the editor taking the keyboard")
    drawn = (w.x + 400, w.y + 260, 180, 140)
    # Saved by ctrl+s as the button lets go, as a quick user saves: the
    # program takes the key before its idle time has shown the save button on.
    desk.drag(w.x + 420, w.y + 280, w.x + 560, w.y + 380, shows=drawn, what="the rectangle under way",
              then=("key", "ctrl+s"))
    dismiss_message(desk, "message-disk-full")
    if read(pic) != original:
        raise RoadFailure("the picture on the full disk was changed")
    leftovers = sorted(set(os.listdir(disk)) - {"full.png"})
    w = main_window(desk, doc="full.png")
    # The editor goes on: undo takes the rectangle away again.
    desk.give_keyboard(w, "the editor taking the keyboard back")
    before = desk.grab()
    desk.key("ctrl+z")
    desk.wait_change((w.x + 400, w.y + 260, 180, 140), before, "the undone rectangle")
    desk.shot("editor-goes-on-after-the-full-disk")
    if main.poll() is not None:
        raise RoadFailure("the program ended")
    if leftovers:
        raise RoadFailure(f"the failed save left files behind: {leftovers}")


def photo_24mp(out_root):
    """A 6000 x 4000 JPEG, made once beside the roads' output."""
    photo = os.path.join(out_root, "photo24.jpg")
    if not os.path.isfile(photo):
        subprocess.run(["convert", "-size", "6000x4000", "gradient:#3060c0-#e0c040", "-quality", "85",
                        "jpg:" + photo + ".part"], check=True)
        os.replace(photo + ".part", photo)
    return photo


def red_near(shot, x, y, r=3):
    """A pixel of an object's red outline within r pixels of the point."""
    return any(close_to(shot.rgb(x + i, y + j), OUTLINE, 60) for i in range(-r, r + 1) for j in range(-r, r + 1))


def wait_red(desk, x, y, want, what):
    return desk.wait_until(lambda s: red_near(s, x, y) == want, what, 30)


def not_white(c):
    return not close_to(c, 0xFFFFFF, 40)


def wait_dialog(desk, title, what):
    """A dialog of the program (or the system's) by its title, once it has settled."""
    dlg = desk.wait_window(title, min_w=200, what=what)
    desk.wait_steady((dlg.x, dlg.y, dlg.w, dlg.h), what)
    return dlg


def file_dialog(desk, title, path, what):
    """The system's file dialog: the name typed into its focused name box, then
    Enter. Only its upper part has to settle: the name box's caret blinks."""
    dlg = desk.wait_window(title, min_w=200, what=what)
    desk.wait_steady((dlg.x, dlg.y, dlg.w, dlg.h // 2), what)
    take_keyboard(desk, dlg, what)
    desk.shot(what)
    desk.type(desk.win_path(path))
    desk.key("Return")
    desk.wait_no_window(title, min_w=200)


def drop_down(desk, button, item, what):
    """A click on a button drops its menu down below it; once the menu has
    settled (kept as the step's screen), a click on the item."""
    area = (max(0, button[0] - 100), button[1] + 8, 400, 300)
    before = desk.grab()
    desk.click(*button)
    desk.wait_change(area, before, what)
    desk.wait_steady(area, what)
    desk.shot(what)
    desk.click(*item)


def road_document(desk):
    # A 24-megapixel photo from the command line.
    photo = os.path.join(desk.files, "photo24.jpg")
    shutil.copy(photo_24mp(os.path.dirname(desk.out)), photo)
    main = desk.start(desk.win_path(photo))
    w = main_window(desk, doc="photo24.jpg")
    wait_painted(desk, w, "the 24-megapixel photo")
    # Its entry in the strip: the tile shows the photo, blue above, yellow below.
    tx, ty = w.x + STRIP_TILE[0], w.y + w.h + STRIP_TILE[1]
    desk.wait_until(lambda s: s.count(tx - 30, ty - 26, 60, 14, lambda c: close_to(c, 0x3060C0, 70)) > 100
                    and s.count(tx - 30, ty + 12, 60, 14, lambda c: close_to(c, 0xE0C040, 70)) > 100,
                    "the photo's tile in the strip")
    desk.shot("photo-24-megapixels")
    X, Y = w.x, w.y

    # A picture with alpha (transparent, half-transparent red, opaque green)
    # by the open button and its dialog.
    pic = os.path.join(desk.files, "alpha.png")
    subprocess.run(["convert", "-size", "400x300", "xc:none", "-fill", "#20a040", "-draw", "rectangle 200,0 399,299",
                    "-fill", "rgba(192,32,32,0.5)", "-draw", "rectangle 0,60 199,239", pic], check=True)
    desk.click(X + 1073, Y + 77)
    file_dialog(desk, "^Open$", pic, "open-dialog")
    w = main_window(desk, doc="alpha.png")
    wait_colours(desk, canvas_rect(w), [GREEN], "the picture with alpha")
    desk.shot("picture-with-alpha")

    # A rectangle on the green half.
    press_tool(desk, w, 113, "the rectangle tool")
    desk.drag(X + 520, Y + 280, X + 640, Y + 400, shows=(X + 500, Y + 260, 160, 160), what="the rectangle under way")
    wait_red(desk, X + 520, Y + 380, True, "the rectangle")
    desk.shot("rectangle")
    # A text above the red band: its box dragged out, then typed into.
    inside = (X + 322, Y + 246, 146, 34)  # within the box's dashed frame
    press_tool(desk, w, 201, "the text tool")
    desk.drag(X + 310, Y + 240, X + 480, Y + 285, shows=(X + 300, Y + 230, 190, 65), what="the text box under way")
    # Typed once the box shows (its dashed frame): the keys go to it then.
    desk.wait_until(lambda s: s.count(X + 315, Y + 237, 160, 7, lambda c: close_to(c, OUTLINE, 60)) > 10,
                    "the text box")
    desk.type("Road")
    desk.wait_until(lambda s: s.count(*inside, lambda c: close_to(c, OUTLINE, 60)) > 30, "the typed text")
    desk.shot("text")
    # A free shape below the red band: three nodes, the right button ends it.
    press_tool(desk, w, 352, "the free shape tool")
    nodes = ((320, 482), (385, 522), (455, 488))
    for i, (nx, ny) in enumerate(nodes):
        desk.click(X + nx, Y + ny)
        # The shape follows the pointer from the node just set: the pointer's
        # move towards the next shows the node taken.
        tx, ty = nodes[i + 1] if i + 1 < len(nodes) else (nx + 20, ny + 20)
        desk.act(lambda: desk.move(X + (nx + tx) // 2, Y + (ny + ty) // 2), canvas_rect(w),
                 f"the free shape's node at {nx}, {ny}")
    desk.click(X + 456, Y + 490, button=3)  # not where the pointer is: xdotool would wait for it to move
    wait_red(desk, X + 352, Y + 502, True, "the free shape")
    desk.shot("free-shape")
    # An arrow across both halves.
    press_tool(desk, w, 84, "the arrow tool")
    desk.drag(X + 420, Y + 420, X + 600, Y + 500, shows=(X + 410, Y + 410, 200, 100), what="the arrow under way")
    wait_red(desk, X + 510, Y + 460, True, "the arrow")
    desk.shot("arrow")
    # The rectangle moved by its left edge.
    desk.drag(X + 520, Y + 340, X + 470, Y + 300, shows=(X + 450, Y + 260, 200, 160), what="the move under way")
    wait_red(desk, X + 520, Y + 380, False, "the rectangle moved")
    wait_red(desk, X + 470, Y + 340, True, "the rectangle moved")
    desk.shot("rectangle-moved")
    # Undo twice: the move, then the arrow; redo once: the arrow again.
    desk.wait_focus(w, "the editor taking the keyboard")
    desk.key("ctrl+z")
    wait_red(desk, X + 520, Y + 380, True, "the move undone")
    desk.shot("undo-move")
    desk.key("ctrl+z")
    wait_red(desk, X + 510, Y + 460, False, "the arrow undone")
    desk.shot("undo-arrow")
    desk.key("ctrl+shift+z")
    wait_red(desk, X + 510, Y + 460, True, "the arrow redone")
    desk.shot("redo-arrow")

    # An effect from the preset panel: its dialog previews on the canvas, Save applies it.
    spot = (X + 680, Y + 260)
    plain = desk.grab().rgb(*spot)
    desk.click(X + 993, Y + 277)
    dlg = desk.wait_window("^Increase light$", min_w=200, what="the effect dialog")
    desk.wait_until(lambda sh: sh.rgb(*spot) != plain, "the effect's preview on the canvas")
    desk.wait_steady((dlg.x, dlg.y, dlg.w, dlg.h), "the effect dialog")
    desk.shot("effect-preview")
    desk.click(dlg.x + 309, dlg.y + 50)
    desk.wait_no_window("^Increase light$", min_w=200)
    lit = desk.wait_steady(canvas_rect(w), "the effect applied").rgb(*spot)
    if (lit >> 8 & 255) <= (plain >> 8 & 255):
        raise RoadFailure(f"the effect did not lighten the picture: {plain:06x} -> {lit:06x}")
    desk.shot("effect-applied")

    # A frame from the preset panel's frames: its dialog, Save.
    tiles = (X + 950, Y + 180, 180, 480)
    shown = desk.act(lambda: desk.click(X + 1108, Y + 135), tiles, "the frames")
    desk.shot("frames")
    # The first tile: the first row of the list's left column that is not its ground.
    ground = shown.rgb(X + 993, Y + 182)
    top = next((y for y in range(Y + 182, Y + 650) if not close_to(shown.rgb(X + 993, y), ground, 8)), None)
    if top is None:
        raise RoadFailure("the frames panel shows no frame")
    before = desk.grab()
    desk.click(X + 993, top + 30)
    dlg = wait_dialog(desk, "^Frame$", "the frame dialog")
    desk.shot("frame-dialog")
    desk.click(dlg.x + 354, dlg.y + 47)
    desk.wait_no_window("^Frame$", min_w=200)
    desk.wait_change(canvas_rect(w), before, "the frame")
    framed = desk.wait_steady(canvas_rect(w), "the frame applied")
    desk.shot("frame-applied")

    # A colour adjustment from the "more" menu: brighter by its slider, Save.
    drop_down(desk, (X + 916, Y + 77), (X + 969, Y + 178), "the more menu")
    dlg = wait_dialog(desk, "^Colour Adjustment", "the colour adjustment dialog")
    desk.shot("colour-adjustment-dialog")
    desk.drag(dlg.x + 173, dlg.y + 311, dlg.x + 263, dlg.y + 311, shows=(dlg.x + 150, dlg.y + 296, 140, 30),
              what="the slider's thumb under way")
    desk.wait_change(canvas_rect(w), framed, "the colour adjustment's preview")
    desk.shot("colour-adjustment-preview")
    desk.click(dlg.x + 218, dlg.y + 590)
    desk.wait_no_window("^Colour Adjustment", min_w=200)
    desk.wait_steady(canvas_rect(w), "the colour adjustment applied")
    desk.shot("colour-adjustment-applied")

    # Saved under a new name as PNG by the save button's menu and the save dialog.
    saved = os.path.join(desk.files, "edited.png")
    drop_down(desk, (X + 64, Y + 41), (X + 90, Y + 67), "the save menu")  # its drop-down part: the right edge
    file_dialog(desk, "^Save As$", saved, "save-dialog")
    end = time.monotonic() + 30
    while not (os.path.isfile(saved) and os.path.isfile(saved + ".vuxa")):
        if time.monotonic() > end:
            raise RoadFailure(f"the picture and its document file were not saved: {os.listdir(desk.files)}")
        time.sleep(0.05)
    w = main_window(desk, doc="edited.png")
    desk.shot("saved-as")
    shutil.copy(saved, desk.out)

    # Closed: the tray's exit asks nothing about saved documents.
    tray_exit(desk)
    if desk.wait_exit(main, 60) != 0:
        raise RoadFailure("the program did not end cleanly")
    desk.shot("closed")
    # Reopened: the objects are back and can be moved again.
    again = desk.start(desk.win_path(saved))
    w = main_window(desk, doc="edited.png")
    if (w.x, w.y) != (X, Y):
        raise RoadFailure(f"the window moved: {w}")
    wait_red(desk, X + 520, Y + 380, True, "the rectangle back")
    wait_red(desk, X + 510, Y + 460, True, "the arrow back")
    wait_red(desk, X + 352, Y + 502, True, "the free shape back")
    desk.wait_until(lambda s: s.count(*inside, lambda c: close_to(c, OUTLINE, 60)) > 30, "the text back")
    desk.shot("reopened")
    desk.drag(X + 520, Y + 340, X + 470, Y + 300, shows=(X + 450, Y + 260, 200, 160), what="the move under way")
    wait_red(desk, X + 520, Y + 380, False, "the reopened rectangle moved")
    wait_red(desk, X + 470, Y + 340, True, "the reopened rectangle moved")
    desk.shot("reopened-rectangle-moved")
    if again.poll() is not None:
        raise RoadFailure("the program ended")


def rgb_bytes(shot, x, y, w, h):
    """The colours of a screen rectangle without the byte that pads each pixel
    (windows of different programs leave it different)."""
    b = bytearray(shot.region(x, y, w, h))
    del b[3::4]
    return bytes(b)


def find_block(shot, block, w, h, area):
    """Where a block of w x h pixels (rgb_bytes) lies within a screen area, or
    None: its first row is looked for on every row of the area."""
    ax, ay, aw, ah = area
    first = block[:w * 3]
    for y in range(ay, ay + ah - h + 1):
        row = rgb_bytes(shot, ax, y, aw, 1)
        at = row.find(first)
        while at >= 0:
            if at % 3 == 0 and rgb_bytes(shot, ax + at // 3, y, w, h) == block:
                return ax + at // 3, y
            at = row.find(first, at + 1)
    return None


def colour_near(shot, x, y, want, r=2):
    """A pixel of that colour within r pixels of the point."""
    return any(close_to(shot.rgb(x + i, y), want, 8) for i in range(-r, r + 1))


def road_capture(desk):
    main = desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture")
    # A known picture on the screen, in a window of another program over the editor.
    pic = os.path.join(desk.files, "known.png")
    subprocess.run(["convert", "-size", "240x160", "xc:#2050d0", "-fill", "#e0c020", "-draw", "rectangle 0,0 119,79",
                    "-fill", "#d02080", "-draw", "rectangle 120,80 239,159", "-fill", "#30b050", "-draw",
                    "circle 120,80 150,80", pic], check=True)
    viewer = subprocess.Popen(["display", "-geometry", "+760+440", pic], env=desk.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    desk.procs.append(viewer)
    v = desk.wait_window("^ImageMagick: known", what="the picture viewer")
    before = desk.wait_steady((v.x, v.y, v.w, v.h), "the picture viewer")
    desk.shot("picture-on-the-screen")
    # The rectangle to capture: inside the picture, across all its colours.
    x1, y1, x2, y2 = v.x + 20, v.y + 15, v.x + 200, v.y + 135
    cw, ch = x2 - x1 + 1, y2 - y1 + 1
    wanted = rgb_bytes(before, x1, y1, cw, ch)
    if len({before.rgb(x1 + i * cw // 8, y1 + j * ch // 8) for i in range(8) for j in range(8)}) < 4:
        raise RoadFailure("the picture viewer does not show the picture")

    # The editor's caption takes the keyboard; the region hotkey hides the
    # editor and shows the frozen screen to mark a rectangle on.
    desk.click(w.x + 600, w.y + 14)
    desk.wait_focus(w, "the editor taking the keyboard")
    desk.move(300, 300)
    desk.key("ctrl+shift+s")
    # The selection window: the frozen screen without the editor, with a
    # cross-hair through the pointer.
    caption = (w.x + 600, w.y + 14)
    desk.wait_until(lambda s: s.rgb(*caption) == 0 and rgb_bytes(s, x1, y1, cw, ch) == wanted
                    and all(s.rgb(300, y) > 0x808080 for y in (100, 200, 700)), "the frozen screen without the editor")
    desk.shot("capture-region-hotkey")
    desk.move(x1 - 5, y1 - 5)
    frozen = desk.wait_steady((x1 - 10, y1 - 10, cw + 20, ch + 20), "the cross-hair")
    desk.click(x1, y1)
    desk.move(x2 - 5, y2 - 5)
    # The rectangle from the first corner to the pointer: its left edge
    # (the cross-hair's lines cross that column at the pointer only).
    desk.wait_until(lambda sh: any(sh.rgb(x1, y) != frozen.rgb(x1, y) for y in range(y1 + 5, y2 - 10)),
                    "the first corner")
    desk.wait_steady((x1, y1, cw, ch), "the first corner")
    desk.shot("first-corner")
    desk.click(x2, y2)
    w = main_window(desk, doc="New picture 1")
    canvas = canvas_rect(w)
    # The frozen screen may still be up under the new title: it shows the
    # rectangle where it was taken, the new document elsewhere.
    def in_document(sh):
        at = find_block(sh, wanted, cw, ch, canvas)
        return at is not None and at != (x1, y1)
    desk.wait_until(in_document, "the new document showing the captured rectangle pixel for pixel")
    s = desk.wait_steady(canvas, "the new document")
    at = find_block(s, wanted, cw, ch, canvas)
    if at is None or at == (x1, y1):
        raise RoadFailure(f"the new document does not show the captured rectangle: {at}")
    desk.shot("captured-into-a-new-document")
    print(f"         the {cw} x {ch} capture is shown at {at}")

    # The rectangle tool's outline colour picked from the screen: the colour
    # button's drop-down, its last item, then a click on the captured
    # picture's yellow quarter.
    press_tool(desk, w, 113, "the rectangle tool")
    px, py = at[0] + 10, at[1] + 10
    want = before.rgb(x1 + 10, y1 + 10)
    mark = (w.x + 101, w.y + 113)  # the outline button's colour bar
    s = desk.wait_until(lambda sh: not close_to(sh.rgb(*mark), want), "the rectangle tool's own outline colour")
    desk.click(w.x + 101, w.y + 105)
    opened, menu = popup_box(desk, s, (w.x + 60, w.y + 110, 200, 300), "the outline colour menu")
    desk.click(w.x + 160, menu[1] + menu[3] - 12)
    # The item closes the menu and starts the picking: the follower, right
    # of the pointer, shows in its swatch the colour under the pointer. The
    # click picks what the swatch shows, so it waits for the yellow there: the
    # pick has begun and has taken the pointer's last move.
    desk.wait_change(menu, opened, "the outline colour menu closing")
    desk.wait_steady(menu, "the outline colour menu closing")
    for nudge in range(3):
        desk.move(px + nudge, py + nudge)
        swatch = (px + nudge + 28, py + nudge + 8)
        try:
            desk.wait_until(lambda sh: close_to(sh.rgb(*swatch), want, 8), "the follower showing the yellow", 10)
            break
        except RoadFailure:
            if nudge == 2:
                raise
    desk.shot("picking-a-colour")
    desk.click_here()
    desk.wait_until(lambda sh: close_to(sh.rgb(*mark), want, 8), "the picked colour on the outline button")
    desk.shot("colour-picked")
    # A rectangle drawn now on the blue quarter has the picked outline.
    rx, ry = at[0] + 8, at[1] + 75
    desk.drag(rx, ry, rx + 50, ry + 40, shows=(rx - 5, ry - 5, 60, 50), what="the rectangle under way")
    # (Its left edge, above and below the handle at its middle.)
    desk.wait_until(lambda sh: all(colour_near(sh, rx, ry + k, want) for k in (6, 10, 14, 28, 32)),
                    "a rectangle with the picked outline")
    desk.shot("rectangle-in-the-picked-colour")
    if main.poll() is not None:
        raise RoadFailure("the program ended")


def browse_folder(desk, path_under_c):
    """The folder chooser, by keyboard: from My Computer into drive C, then
    each folder by typing its name, and OK."""
    c = desk.wait_window("^Browse for Folder$", min_w=200, what="the folder chooser")
    box = (c.x, c.y, c.w, c.h)
    desk.wait_steady(box, "the folder chooser", polls=8)
    take_keyboard(desk, c, "the folder chooser")
    # Each key once the tree shows the one before: the selection moved, the
    # folder opened (the tree fills it as it goes), the name found.
    desk.act(lambda: desk.key("Down"), box, "drive C chosen")
    desk.act(lambda: desk.key("Right"), box, "drive C opened")
    parts = path_under_c.split("\\")
    for i, part in enumerate(parts):
        desk.act(lambda: desk.type(part), box, f"{part} chosen")
        if i + 1 < len(parts):
            desk.act(lambda: desk.key("Right"), box, f"{part} opened")
    desk.wait_steady(box, "the folder chooser", polls=8)
    desk.shot("folder-chooser")
    desk.key("Return")
    desk.wait_no_window("^Browse for Folder$", min_w=200)


def new_pdfs(folder, since):
    """The PDF files of a folder written since a time, newest first."""
    found = []
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        path = os.path.join(folder, name)
        try:
            if name.lower().endswith(".pdf") and os.path.getmtime(path) >= since:
                found.append((os.path.getmtime(path), path))
        except OSError:  # deleted by whoever printed it
            pass
    return [p for _, p in sorted(found, reverse=True)]


def printed_page(pdf, base):
    """(page size, colour at the left and the right of the top) of a printed
    PDF, read from a copy (BASE.pdf, BASE.png), or None when it went away."""
    try:
        shutil.copy(pdf, base + ".pdf")
    except OSError:
        return None
    info = subprocess.run(["pdfinfo", base + ".pdf"], capture_output=True, text=True).stdout
    page = next((line.split(":", 1)[1].strip() for line in info.splitlines() if line.startswith("Page size")), "")
    # The page at 20 dots per inch: the lightened halves across its top.
    if subprocess.run(["pdftoppm", "-r", "20", "-png", "-singlefile", base + ".pdf", base]).returncode != 0:
        return None
    return page, pixel_of_file(base + ".png", 30, 25), pixel_of_file(base + ".png", 130, 25)


def queue_log(name):
    """The lines of a log of the print queue's cupsd (its logs lie beside its
    socket, CUPS_SERVER), or none."""
    log = os.path.join(os.path.dirname(os.environ.get("CUPS_SERVER", "")), "log", name)
    try:
        with open(log, errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def queue_jobs():
    """{job number: (title, pages printed)} of the jobs the print queue has
    finished, from its page log ("LmTestPdf root 3 [date] total 1 - localhost
    25.png A4 -")."""
    jobs = {}
    for line in queue_log("page_log"):
        m = re.match(r"^\S+ \S+ (\d+) \[[^\]]*\] total (\d+) \S+ \S+ (.+) \S+ \S+$", line)
        if m:
            jobs[int(m.group(1))] = (m.group(3), int(m.group(2)))
    return jobs


def queue_said():
    """The last message the print queue gave a job, or "": a job whose file
    its filters could not open still comes out, as a blank page under no
    title, and only this says why."""
    said = [line.split("printer-state-message=", 1)[1].strip().strip('"') for line in queue_log("error_log")
            if "printer-state-message=" in line]
    said = [m for m in said if m]
    return f"; the queue said {said[-1]!r}" if said else ""


def road_gallery_batch_print(desk):
    # A folder of three pictures for the gallery, one of 20 for the batch.
    pics = os.path.join(desk.files, "Pics")
    batch = os.path.join(desk.files, "Batch")
    out = os.path.join(desk.files, "Out")
    for d in (pics, batch, out):
        os.makedirs(d)
    for i, (left, right) in enumerate([("#c02020", "#20a040"), ("#2040c0", "#e0c020"), ("#808080", "#c040c0")]):
        make_picture(os.path.join(pics, f"g{i + 1}.png"), "200x150", left, right)
    make_picture(os.path.join(batch, "p01.png"), "240x180")
    for i in range(2, 21):
        shutil.copy(os.path.join(batch, "p01.png"), os.path.join(batch, f"p{i:02d}.png"))

    main = desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture")
    X, Y = w.x, w.y
    # The gallery: its folder first (the suggested one), then its window.
    desk.click(X + 1128, Y + 79)
    f = desk.wait_window("^Open the gallery$", min_w=200, what="the gallery folder set-up")
    desk.wait_steady((f.x, f.y, f.w, f.h), "the gallery folder set-up")
    desk.give_keyboard(f, "the gallery folder set-up taking the keyboard")
    desk.shot("gallery-folder")
    desk.key("Return")
    g = desk.wait_window("^My Pictures >> ", min_w=400, what="the gallery window")
    # The first start brings its cliparts in; then the "Photos" category is chosen.
    desk.wait_window("^My Pictures >> Decorations", min_w=400, what="the cliparts brought in")
    g = desk.wait_window("^My Pictures >> Decorations", min_w=400)
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery window")
    # The set-up's window held the keys; Wine's own request for them may be
    # dated before the Enter that closed it and be ignored, and the menu
    # below is driven by keys.
    desk.give_keyboard(g, "the gallery window taking the keyboard")
    desk.shot("gallery")
    # A category of our own: the category menu's second item makes a child of
    # "My Pictures" and opens its name for typing.
    before = desk.grab()
    desk.click(g.x + 56, g.y + 83, button=3)
    opened, menu = popup_box(desk, before, (g.x, g.y + 60, 400, 300), "the category menu")
    for n in (1, 2):
        opened = desk.act(lambda: desk.key("Down"), menu, f"the category menu's item {n} lit")
    desk.key("Return")
    # The new category is chosen (the caption names it) with its name open
    # for typing.
    g = desk.wait_title("^My Pictures >> ", g.name, min_w=400, what="the new category")
    desk.wait_steady((g.x, g.y + 60, 200, g.h - 60), "the new category's name box")
    desk.key("ctrl+a")
    desk.type("Road pictures")
    desk.key("Return")
    # The window's caption says the new name at once.
    g = desk.wait_window("^My Pictures >> Road pictures$", min_w=400, what="the new category")
    desk.wait_steady((g.x, g.y, g.w, g.h), "the new category")
    desk.shot("new-category")
    # Thumbnails of the folder's pictures: added by the open dialog.
    desk.click(g.x + 48, g.y + 42)
    o = desk.wait_window("^Open$", min_w=200, what="the open dialog")
    desk.wait_steady((o.x, o.y, o.w, o.h // 2), "the open dialog")
    take_keyboard(desk, o, "the open dialog")
    desk.type(desk.win_path(pics))
    # The folder's name typed, Enter opens it: the dialog's upper part (its
    # folder and file list) shows it. Only that part has to settle: the
    # name box's caret blinks.
    upper = (o.x, o.y, o.w, o.h // 2)
    desk.act(lambda: desk.key("Return"), upper, "the picture folder in the open dialog")
    desk.type('"g1.png" "g2.png" "g3.png"')
    desk.shot("open-dialog")
    desk.key("Return")
    desk.wait_no_window("^Open$", min_w=200)
    grid = (g.x + 190, g.y + 80, 580, 130)
    wait_colours(desk, grid, [RED, GREEN, 0x2040C0, 0xE0C020, 0x808080, 0xC040C0], "the three thumbnails",
                 share=0.01)
    desk.shot("thumbnails")
    # The newest comes first: g3, g2, g1. The third tile is opened for editing.
    tile = (g.x + 240 + 2 * 137 - 60, g.y + 70, 120, 110)
    desk.act(lambda: desk.click(g.x + 240 + 2 * 137, g.y + 120), tile, "the third tile chosen")
    desk.click(g.x + 126, g.y + 42)
    w = desk.wait_window(r"\.png - .*" + EN_TITLE, min_w=MAIN_W - 40, what="the stored picture in the editor")
    desk.wait_no_window("^My Pictures >> ", min_w=400)
    canvas = canvas_rect(w)
    wait_colours(desk, canvas, [RED, GREEN], "the picture opened from the gallery")
    desk.shot("opened-from-the-gallery")
    print(f"         opened {w.name!r}")

    # An effect from the preset panel, recorded for the batch.
    # (A point of each half of the picture, in the middle of the view.)
    spot, spot_red = (X + 560, Y + 375), (X + 460, Y + 375)
    plain = desk.grab().rgb(*spot)
    desk.click(X + 993, Y + 277)
    dlg = desk.wait_window("^Increase light$", min_w=200, what="the effect dialog")
    desk.wait_steady((dlg.x, dlg.y, dlg.w, dlg.h), "the effect dialog")
    desk.click(dlg.x + 309, dlg.y + 50)
    desk.wait_no_window("^Increase light$", min_w=200)
    shot = desk.wait_steady(canvas, "the effect applied")
    lit, lit_red = shot.rgb(*spot), shot.rgb(*spot_red)
    desk.shot("effect-applied")
    print(f"         the effect: {plain:06x} -> {lit:06x}")
    if not close_to(plain, GREEN) or (lit >> 8 & 255) <= (GREEN >> 8 & 255) + 8:
        raise RoadFailure(f"the effect did not lighten the green half: {plain:06x} -> {lit:06x}")

    # Batch processing of the folder of 20 into PNG files, replaying the effect.
    # The preset panel's previews follow the changed picture a little later:
    # the whole window settles first, or their change passes for the menu.
    before = desk.wait_steady((w.x, w.y, w.w, w.h), "the window after the effect")
    desk.click(X + 918, Y + 79)
    _, menu = popup_box(desk, before, (X + 880, Y + 90, 300, 300), "the more menu")
    desk.click(menu[0] + 80, menu[1] + 146)
    b = desk.wait_window("^Batch Processing", min_w=400, what="the batch dialog")
    # Its first browse button drawn (the folder boxes' caret blinks).
    desk.wait_steady((b.x + 430, b.y + 64, 52, 24), "the batch dialog")
    for row, folder in ((76, "RoadFiles\\Batch"), (168, "RoadFiles\\Out")):
        before = desk.grab()
        desk.click(b.x + 456, b.y + row)
        browse_folder(desk, folder)
        # The chosen folder in the box left of the button.
        desk.wait_change((b.x, b.y + row - 12, 456 - 30, 24), before, f"{folder} in the batch dialog")
    desk.act(lambda: desk.click(b.x + 182, b.y + 196), (b.x + 150, b.y + 184, 100, 24), "the PNG format chosen")
    desk.shot("batch-dialog")
    desk.click(b.x + 280, b.y + 409)
    dismiss_message(desk, "batch-summary")
    done = sorted(os.listdir(out))
    if done != [f"p{i:02d}.png" for i in range(1, 21)]:
        raise RoadFailure(f"the batch wrote {done}")
    first = os.path.join(out, "p01.png")
    size = subprocess.run(["identify", "-format", "%wx%h", first], capture_output=True, text=True).stdout
    px = pixel_of_file(first, 150, 75)
    print(f"         the batch output is {size}, its green half {px:06x}")
    if size != "200x150":
        raise RoadFailure(f"the batch output is not the current picture's size: {size}")
    if (px >> 8 & 255) <= (GREEN >> 8 & 255) + 8:
        raise RoadFailure(f"the batch output is not lightened: {px:06x}")
    desk.click(b.x + 453, b.y + 409)
    desk.wait_no_window("^Batch Processing", min_w=400)

    # Printed to the PDF queue.
    pdf_dir = os.environ.get("LM_PDF_DIR")
    since = time.time() - 1
    desk.click(X + 1128, Y + 49)
    pr = desk.wait_window("^Print", min_w=400, what="the print dialog")
    desk.wait_steady((pr.x, pr.y, pr.w, pr.h), "the print dialog")
    desk.shot("print-dialog")
    print(f"         the print dialog {pr}")
    if not pdf_dir:
        raise RoadFailure("no PDF folder (LM_PDF_DIR; scripts/test.sh starts the PDF queue)")
    title = w.name.split(" - ")[0]
    earlier = set(queue_jobs())
    desk.click(pr.x + pr.w - 143, pr.y + pr.h - 16)
    # Ours is the queue's next job under the document's title: its page log
    # says how many pages it printed (none when its filters could not read
    # it). Its PDF is named after the job's number; other runs on the machine
    # print into the same folder, under the same title and number when they
    # run this road, so the PDF must also show the lightened picture across
    # its top. The spooler writes it in another process: complete once its
    # size holds.
    end, sizes, pages, ours, job = time.monotonic() + 60, {}, {}, None, None
    while ours is None:
        if job is None:
            jobs = queue_jobs()
            job = next((j for j in sorted(jobs) if jobs[j][0] == title and j not in earlier), None)
            if job is not None:
                print(f"         the queue's job {job}: {jobs[job][1]} page(s)")
                if jobs[job][1] == 0:
                    raise RoadFailure(f"the queue printed no page of job {job} ({title!r}){queue_said()}")
        for pdf in new_pdfs(pdf_dir, since) if job is not None else []:
            if pdf in pages or not pdf.endswith(f"-job_{job}.pdf"):
                continue
            try:
                size = os.path.getsize(pdf)
            except OSError:
                continue
            if size > 0 and sizes.get(pdf) == size:
                pages[pdf] = printed_page(pdf, os.path.join(desk.out, "printed"))
                if pages[pdf] and close_to(pages[pdf][1], lit_red, 40) and close_to(pages[pdf][2], lit, 40):
                    ours = pdf
                    break
            sizes[pdf] = size
        if ours is None and time.monotonic() > end:
            seen = {os.path.basename(k): (v and (v[0], f"{v[1]:06x}", f"{v[2]:06x}")) for k, v in pages.items()}
            mine = f"job {job}" if job is not None else f"no job titled {title!r} in the queue's page log"
            raise RoadFailure(f"no PDF in {pdf_dir} shows the picture ({mine}); seen: {seen}{queue_said()}")
        time.sleep(0.5)
    desk.shot("printed")
    page, left, right = pages[ours]
    print(f"         {os.path.basename(ours)}: {page}")
    print(f"         the page's left half {left:06x}, right half {right:06x}")
    if not (page.startswith("595") or page.startswith("612")):
        raise RoadFailure(f"the printed page is not A4 or Letter: {page!r}")
    desk.click(pr.x + pr.w - 57, pr.y + pr.h - 16)
    desk.wait_no_window("^Print", min_w=400)
    if main.poll() is not None:
        raise RoadFailure("the program ended")


ROADS = {
    "document": (road_document, False),
    "capture": (road_capture, False),
    "gallery_batch_print": (road_gallery_batch_print, False),
    "damaged_input": (road_damaged_input, False),
    "second_start_and_tray": (road_second_start_and_tray, False),
    "tray_dialogs": (road_tray_dialogs, False),
    "tray_box_keys": (road_tray_box_keys, False),
    "main_window_skins": (road_main_window_skins, False),
    "first_start_english": (road_first_start_english, False),
    "first_start_chinese": (road_first_start_chinese, True),
}


def chinese_locale(out_root):
    """A zh_CN.UTF-8 locale of our own (code page 936 under Wine), made once."""
    loc = os.path.join(out_root, "locale")
    if not os.path.isdir(os.path.join(loc, "zh_CN.UTF-8")):
        os.makedirs(loc, exist_ok=True)
        subprocess.run(["localedef", "-i", "zh_CN", "-f", "UTF-8", os.path.join(loc, "zh_CN.UTF-8")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return loc


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("road", choices=sorted(ROADS))
    ap.add_argument("--exe", required=True)
    ap.add_argument("--prefix", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    body, chinese = ROADS[a.road]
    locale_dir = chinese_locale(os.path.dirname(os.path.abspath(a.out))) if chinese else None
    started = time.monotonic()
    desk = Desk(a.road, os.path.abspath(a.exe), os.path.abspath(a.prefix), os.path.abspath(a.out), locale_dir)
    try:
        body(desk)
        desk.shot("end")
    except Exception as e:  # noqa: BLE001 - every failure is reported with its screen
        try:
            desk.shot("failed")
        except Exception:  # noqa: BLE001
            pass
        traceback.print_exc()
        print(f"road {a.road}: FAILED ({e}); screenshots in {a.out}")
        return 1
    finally:
        desk.close()
    print(f"road {a.road}: passed in {time.monotonic() - started:.1f} s; screenshots in {a.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
