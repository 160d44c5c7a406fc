#!/usr/bin/env python3
"""The main window's roads at the end of a user's day, run like roads.py:
    shell_roads.py ROAD --exe build/win64/src/app/Lumatra.exe --prefix build/win64/wineprefix --out FOLDER
The exit after the gallery was opened and closed (every settings file
written, no crash), the exit after a capture into a new document (it asks to
save), a capture's hotkey pressed while the window is dragged by its caption
(the window stays where the drag left it and the pointer is free), the brush panel's labels each on its field's row, a decimal typed into
the tool panels' number fields refused once without changing the tool or
losing the click that left the field, the status bar after a switch to
another document and after a capture, a folder where the settings file
goes: said at the start and at the exit, and left as it is; and a damaged
settings file with a link leading nowhere where its copy would go: kept at the
next name, said at the start with the damaged tables kept beside them, and
the exit writes good tables; a folder where the table the
maker's programs share goes: the program starts whole and ends cleanly; tables
the start cannot read (a link leading nowhere, folders at their names): one
box names each by what it holds, the exit says they were kept, and nothing of
them is replaced, and the exit says the next start tries them again; and a
damaged settings file in a folder that takes no new file: the start and the
exit say it stays unread, and name the folder's refusal a folder's."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roads  # noqa: E402
from desk import SCREEN_H, SCREEN_W, RoadFailure  # noqa: E402
from roads import (EN_TITLE, GREEN, RED, STRIP_TILE, canvas_rect, dismiss_message, main_window,  # noqa: E402
                   make_picture, message_box, read, tray_exit, wait_colours)

# The tables the program keeps in the profile's data folder.
SETTINGS_FILES = ["Config.db", "OpenFile.db", "Property1.db", "Selection.db", "Gradient.db", "GradientObj.db",
                  "Hotkey.db"]


def junk_settings(desk):
    """A new data folder whose Config.db holds junk: the folder, the file and its bytes."""
    folder = data_folder(desk)
    os.makedirs(folder)
    config = os.path.join(folder, "Config.db")
    junk = b"these are no settings\r\n" * 30
    with open(config, "wb") as f:
        f.write(junk)
    return folder, config, junk


def data_folder(desk):
    return os.path.join(desk.user_dir, "AppData", "Roaming", "Quorvan", "LumatraStd")


def ended_cleanly(desk, proc, what):
    """The program ends by itself with status 0 and says nothing of an error."""
    code = desk.wait_exit(proc, 60)
    log = os.path.join(desk.out, f"wine-{desk.procs.index(proc)}.log")
    text = open(log, "rb").read().decode("utf-8", "replace") if os.path.isfile(log) else ""
    for word in ("terminate called", "EListError", "exception", "Lumatra: "):
        if word in text:
            raise RoadFailure(f"{what}: the program reported {word!r}: {text[-400:]!r}")
    if code != 0:
        raise RoadFailure(f"{what}: the program ended with status {code}")


def settings_written_since(desk, since, changed=None):
    """Every settings file is in the data folder, the session's ones written at
    the exit. The program writes a table only when it changed since its last
    write, and the gallery's first start writes the settings itself when its
    stock import ends (the gallery folder chosen in them): CHANGED, the time of
    the session's last change to Config.db, is when its newest write may be."""
    folder = data_folder(desk)
    missing = [f for f in SETTINGS_FILES if not os.path.isfile(os.path.join(folder, f))]
    if missing:
        raise RoadFailure(f"not written: {missing}; the folder holds {sorted(os.listdir(folder))}")
    stale = [f"{f} (written {os.path.getmtime(os.path.join(folder, f)) - since:+.1f} s from the exit)"
             for f, t in (("Config.db", changed or since), ("OpenFile.db", since))
             if os.path.getmtime(os.path.join(folder, f)) < t]
    if stale:
        raise RoadFailure(f"not written at the exit: {stale}")
    if changed and os.path.getmtime(os.path.join(folder, "Config.db")) < since:
        print(f"         Config.db was written before the exit, "
              f"{os.path.getmtime(os.path.join(folder, 'Config.db')) - since:+.1f} s from it, and had no change since")


def status_text(desk, w):
    """The status bar's part where the selected object's angle, place and
    size show."""
    return (w.x + STATUS_OBJECT[0], w.y + w.h + STATUS_OBJECT[1], STATUS_OBJECT[2], STATUS_OBJECT[3])


def road_exit_after_gallery(desk):
    pic = os.path.join(desk.files, "photo.png")
    make_picture(pic)
    main = desk.start(desk.win_path(pic))
    w = main_window(desk, doc="photo.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the photo")
    desk.shot("photo")
    # The gallery: its folder (the suggested one), its window, closed by its X.
    chosen = time.time() - 1
    desk.click(w.x + 1128, w.y + 79)
    f = desk.wait_window("^Open the gallery$", min_w=200, what="the gallery folder set-up")
    desk.wait_steady((f.x, f.y, f.w, f.h), "the gallery folder set-up")
    desk.give_keyboard(f, "the gallery folder set-up taking the keyboard")
    desk.key("Return")
    # Whichever category the gallery folder on the test drive last showed.
    g = desk.wait_window("^My Pictures >> ", min_w=400, what="the gallery window")
    desk.wait_steady((g.x, g.y, g.w, g.h), "the gallery window")
    desk.shot("gallery")
    desk.click(g.x + g.w - 22, g.y + 14)
    desk.wait_no_window("^My Pictures >> ", min_w=400)
    desk.wait_steady((w.x, w.y, w.w, w.h), "the editor after the gallery")
    desk.shot("gallery-closed")
    # The tray's exit: nothing is modified, so the program ends at once.
    since = time.time() - 1
    tray_exit(desk)
    ended_cleanly(desk, main, "the exit after the gallery")
    settings_written_since(desk, since, changed=chosen)


def road_exit_after_capture(desk):
    main = desk.start()
    w = main_window(desk)
    roads.wait_painted(desk, w, "the sample picture")
    # The full-screen hotkey, the editor's caption holding the keyboard: the
    # capture becomes a new document.
    desk.click(w.x + 600, w.y + 14)
    desk.key("ctrl+shift+f")
    w = main_window(desk, doc="New picture 1")
    desk.wait_steady((w.x, w.y, w.w, w.h), "the capture in a new document")
    desk.shot("captured")
    # The exit asks about the capture, with the editor shown; Cancel keeps it.
    for answer, ends in (("Escape", False), ("n", True)):
        tray_exit(desk)
        message_box(desk, "^Image Editor - " + EN_TITLE, "the save question")
        desk.shot(f"save-question-{answer}")
        desk.key(answer)
        if not ends:
            desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200)
            main_window(desk, doc="New picture 1")
            if main.poll() is not None:
                raise RoadFailure("Cancel ended the program")
    ended_cleanly(desk, main, "the exit after a capture")


def window_place(desk, w):
    """Where the window W stands now; None while it is not shown."""
    found = [v for v in desk.windows(EN_TITLE) if v.wid == w.wid]
    return (found[0].x, found[0].y) if found else None


def shown_part(w):
    """The part of the window W on the screen (the drag moves it past the right edge)."""
    x, y = max(0, w.x), max(0, w.y)
    return (x, y, min(SCREEN_W, w.x + w.w) - x, min(SCREEN_H, w.y + w.h) - y)


# How far the caption is dragged before a capture's hotkey.
DRAG = (60, 40)


def drag_caption_with_hotkey(desk, w, hotkey, started, what):
    """The main window's caption pressed and dragged by DRAG, a capture's
    hotkey pressed before the button is let go and started(x, y) waited for
    (what the hotkey starts; the pointer at x, y), then the button let go;
    without started, the button is let go right after the key, as a quick
    user's next input, while the capture runs. Returns where the drag left
    the window."""
    x, y = w.x + 600, w.y + 14
    place = (w.x + DRAG[0], w.y + DRAG[1])
    desk.press(x, y)
    for i in range(1, 5):
        desk.move(x + DRAG[0] * i // 4, y + DRAG[1] * i // 4)
    desk._poll(lambda: window_place(desk, w) == place, 30,
               lambda: f"the drag did not bring the main window to {place} ({what}): it stands at "
                       f"{window_place(desk, w)}")
    desk.shot(f"dragged-{what}")
    if not started:
        desk._xdo("key", "--delay", "30", hotkey, "mouseup", "1")
        return place
    desk.key(hotkey)
    started(x + DRAG[0], y + DRAG[1])
    desk.release()
    return place


def tray_menu_with_window_in_place(desk, w, place, what):
    """The tray icon's menu opens by the right button and the main window
    stays where the drag left it: the pointer is free. Returns the menu's box."""
    before = desk.grab()
    desk.click(12, 32, button=3)
    try:
        _, menu = roads.popup_box(desk, before, (0, 30, 420, 600), f"the tray menu {what}")
    finally:
        now = window_place(desk, w)
        if now != place:
            raise RoadFailure(f"the main window follows the pointer {what}: it stands at {now}, the drag left it "
                              f"at {place}")
    return before, menu


def road_capture_during_drag(desk):
    """A capture's hotkey pressed while the main window is dragged by its
    caption: the window stays where the drag left it, and the pointer is
    free once the button is let go (the tray icon's menu opens, and the
    window does not come with the pointer)."""
    main = desk.start()
    w = main_window(desk)
    roads.wait_painted(desk, w, "the sample picture")
    # The full screen into a new document.
    place = drag_caption_with_hotkey(desk, w, "ctrl+shift+f", None, "full-screen")
    w = main_window(desk, doc="New picture 1")
    desk.wait_steady(shown_part(w), "the capture in a new document")
    before, menu = tray_menu_with_window_in_place(desk, w, place, "after the full-screen capture")
    desk.key("Escape")
    desk.wait_until(lambda s: s.changed_box(before, *menu) is None, "the tray menu closing by Escape")

    # The region: its selection screen shows before the release, and Escape ends it.
    def selection(x, y):
        desk.wait_until(lambda s: s.rgb(x, y + 200) > 0x808080 and s.rgb(x + 200, y) > 0x808080,
                        "the selection screen's cross-hair at the pointer")
        desk.shot("selection")

    w = main_window(desk, doc="New picture 1")
    place = drag_caption_with_hotkey(desk, w, "ctrl+shift+s", selection, "region")
    desk.key("Escape")
    desk._poll(lambda: window_place(desk, w) == place, 30,
               lambda: f"the main window did not come back at {place} after the selection screen: "
                       f"{window_place(desk, w)}")
    desk.wait_keys_on_a_window("after the selection screen")
    desk.wait_steady(shown_part(w), "the main window after the selection screen")
    _, menu = tray_menu_with_window_in_place(desk, w, place, "after the region capture")
    # Exit from the tray: the capture's document is not saved.
    desk.click(menu[0] + 40, menu[1] + menu[3] - 12)
    message_box(desk, "^Image Editor - " + EN_TITLE, "the save question")
    desk.key("n")
    ended_cleanly(desk, main, "the exit after the captures during a drag")


def road_brush_panel_labels(desk):
    main = desk.start()
    w = main_window(desk)
    roads.wait_painted(desk, w, "the sample picture")
    bar = (w.x + 70, w.y + 30, 1100, 92)
    before = desk.grab()
    desk.click(w.x + CLONE_STAMP[0], w.y + CLONE_STAMP[1])
    desk.wait_change(bar, before, "the clone stamp's panel")
    s = desk.wait_steady(bar, "the clone stamp's panel")
    desk.shot("clone-stamp-panel")
    # Each field's row holds its label's dark text left of the field.
    x0 = w.x + BRUSH_PANEL[0]
    for name, top, height in (("diameter", 4, 22), ("flow", 32, 22), ("style", 60, 26)):
        y0 = w.y + BRUSH_PANEL[1] + top
        ink = s.count(x0 + 4, y0, 60, height, lambda c: all((c >> k & 255) < 0x70 for k in (0, 8, 16)))
        print(f"         {name}: {ink} pixels of text")
        if ink < 15:
            raise RoadFailure(f"no label beside the {name} field")
    if main.poll() is not None:
        raise RoadFailure("the program ended")


def type_into(desk, w, field, text, what):
    """The field's whole text replaced by text, typed."""
    desk.click(w.x + field[0], w.y + field[1])
    desk.key("End", "shift+Home")
    desk.type(text)
    return desk.wait_steady((w.x + field[0] - 30, w.y + field[1] - 9, 60, 18), what)


def messages_within(desk, seconds, what):
    """The program's message boxes that open within the next seconds (counted
    again from each one), each shown and dismissed: how many."""
    count, end = 0, time.monotonic() + seconds
    while time.monotonic() < end:
        if desk.windows("^Image Editor - " + EN_TITLE):
            count += 1
            roads.dismiss_message(desk, f"{what}-{count}")
            end = time.monotonic() + seconds
        time.sleep(0.1)
    return count


def painted_saying_nothing(desk, start, painted="the sample picture", shot=None):
    """The main window with the sample picture painted (its screenshot kept
    as shot, when named), and no message box within 3 s: the start said
    nothing. Returns the main window."""
    w = main_window(desk)
    roads.wait_painted(desk, w, painted)
    if shot:
        desk.shot(shot)
    n = messages_within(desk, 3, start.replace(" ", "-") + "-message")
    if n:
        raise RoadFailure(f"the {start} said something {n} times")
    return w


def road_typed_values_refused(desk):
    main = desk.start()
    w = main_window(desk)
    roads.wait_painted(desk, w, "the sample picture")
    bar = (w.x + 70, w.y + 30, 1100, 92)
    canvas = canvas_rect(w)
    # The clone stamp's diameter takes "12.5"; a click on the fill tool
    # leaves it: one message, and the fill tool's panel replaces the stamp's.
    before = desk.grab()
    desk.click(w.x + CLONE_STAMP[0], w.y + CLONE_STAMP[1])
    desk.wait_change(bar, before, "the clone stamp's panel")
    desk.wait_steady(bar, "the clone stamp's panel")
    typed = type_into(desk, w, DIAMETER, "12.5", "12.5 in the diameter")
    desk.shot("diameter-typed")
    desk.click(w.x + FILL_TOOL[0], w.y + FILL_TOOL[1])
    n = messages_within(desk, 3, "diameter-refused")
    if n != 1:
        raise RoadFailure(f"{n} messages for the diameter of 12.5")
    desk.wait_change(bar, typed, "the fill tool's panel")
    desk.wait_steady(bar, "the fill tool's panel")
    desk.shot("fill-panel")
    # The fill's tolerance takes "60.5"; a click on the canvas fills there
    # and brings one message; the next clicks bring none.
    type_into(desk, w, FILL_TOLERANCE, "60.5", "60.5 in the tolerance")
    shown = desk.wait_steady(canvas, "the canvas before the fill")
    desk.click(canvas[0] + 400, canvas[1] + 250)
    n = messages_within(desk, 3, "tolerance-refused")
    if n != 1:
        raise RoadFailure(f"{n} messages for the tolerance of 60.5")
    desk.wait_change(canvas, shown, "the fill where the canvas was clicked")
    # Filled with the tolerance the tool has (0): a few pixels, not the sky
    # the 60 typed on the way to 60.5 would have filled.
    filled = desk.wait_steady(canvas, "the fill").changed_box(shown, *canvas)
    if filled and filled[2] * filled[3] > 100 * 100:
        raise RoadFailure(f"the fill took a tolerance that was refused: it covered {filled}")
    for i in range(2):
        shown = desk.wait_steady(canvas, "the canvas")
        desk.click(canvas[0] + 100 + 200 * i, canvas[1] + 100)
        n = messages_within(desk, 2, f"click-{i}")
        if n:
            raise RoadFailure(f"a click on the canvas brought {n} messages back")
    desk.shot("after-the-clicks")
    if main.poll() is not None:
        raise RoadFailure("the program ended")


def road_status_after_switch(desk):
    one = os.path.join(desk.files, "one.png")
    two = os.path.join(desk.files, "two.png")
    make_picture(one)
    make_picture(two, left="#2040c0", right="#e0c020")
    main = desk.start(desk.win_path(one))
    w = main_window(desk, doc="one.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the first picture")
    roads.hand_over(desk, two)
    w = main_window(desk, doc="two.png")
    wait_colours(desk, canvas_rect(w), [0x2040C0, 0xE0C020], "the second picture")
    status = status_text(desk, w)
    empty = desk.wait_steady(status, "the empty status").region(*status)
    # A rectangle, selected: its place, size and angle in the status bar.
    desk.click(w.x + 113, w.y + 46)
    before = desk.grab()
    desk.drag(w.x + 420, w.y + 280, w.x + 560, w.y + 380)
    desk.wait_change(status, before, "the rectangle's place in the status bar")
    desk.wait_steady(status, "the rectangle's place in the status bar")
    desk.shot("rectangle-in-the-status-bar")
    # The first picture's tile (the second one in the strip).
    desk.click(w.x + STRIP_TILE[0] + 92, w.y + w.h + STRIP_TILE[1])
    w = main_window(desk, doc="one.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the first picture again")
    desk.wait_until(lambda s: s.region(*status) == empty, "the status bar without the other picture's object")
    desk.shot("status-after-the-switch")
    # The same after a capture into a new document.
    desk.click(w.x + 113, w.y + 46)
    before = desk.grab()
    desk.drag(w.x + 420, w.y + 280, w.x + 560, w.y + 380)
    desk.wait_change(status, before, "the rectangle's place in the status bar")
    desk.click(w.x + 600, w.y + 14)
    desk.key("ctrl+shift+f")
    w = main_window(desk, doc="New picture 1")
    desk.wait_until(lambda s: s.region(*status) == empty, "the status bar after the capture")
    desk.shot("status-after-the-capture")
    if main.poll() is not None:
        raise RoadFailure("the program ended")


def road_settings_in_the_way(desk):
    """A folder at the settings file's name: the start says once that it runs
    on the defaults (it once stopped with a raw box), the tray's exit says the
    settings were not written, the program ends cleanly and the folder stays."""
    in_the_way = os.path.join(data_folder(desk), "Config.db")
    os.makedirs(in_the_way)
    main = desk.start()
    # The program's first start in a fresh prefix: as long as a main window may take.
    dismiss_message(desk, "settings-not-read", timeout=120, active=False)
    w = main_window(desk)
    roads.wait_painted(desk, w, "the sample picture")
    desk.shot("editor-on-the-defaults")
    tray_exit(desk)
    dismiss_message(desk, "settings-not-written")
    ended_cleanly(desk, main, "the exit with a folder at the settings file's name")
    if not os.path.isdir(in_the_way):
        raise RoadFailure("the folder at the settings file's name was replaced")


def exit_or_message(desk, proc, what, timeout=60):
    """The program's end after an exit that should say nothing: a message box
    on the way fails the road with its screen kept."""
    end = time.monotonic() + timeout
    while proc.poll() is None:
        if desk.windows("^Image Editor - " + EN_TITLE):
            roads.message_box(desk, "^Image Editor - " + EN_TITLE, f"{what}: a message")
            desk.shot(f"{what}-message")
            raise RoadFailure(f"{what}: the program said something (screenshot kept)")
        if time.monotonic() > end:
            desk.shot("still-running")
            raise RoadFailure(f"{what}: the program did not end")
        time.sleep(0.1)
    ended_cleanly(desk, proc, what)


def table_file_whole(path):
    """A table file the program wrote: its three check bytes at each end agree."""
    b = read(path)
    return len(b) >= 7 and (b[-1] - b[0]) % 256 == 31 and (b[-2] - b[1]) % 256 == 99 and (b[2] - b[-3]) % 256 == 12


def road_settings_kept_past_a_link(desk):
    """A damaged settings file, and a link leading nowhere at the name its copy
    would take: the copy goes to the next free name with the damaged file's
    bytes, the start says so in one box with the damaged hotkeys' and
    gradient presets' files kept beside them (a damaged table kept aside was
    once never said), the exit says nothing and writes good tables, and the
    next start reads them. Once, the link's name was taken for free, the copy
    failed, and every exit said the settings could not be written. A
    picture's damaged document file, past such a link, is kept the same way
    when the picture is saved."""
    folder, config, junk = junk_settings(desk)
    link = config + ".bad"
    os.symlink(os.path.join(desk.tmp, "nowhere", "Config.db.bad"), link)
    tables = [os.path.join(folder, name) for name in ("Hotkey.db", "Gradient.db")]
    for table in tables:
        with open(table, "wb") as f:
            f.write(junk)
    win = desk.win_path(folder) + "\\"
    main = desk.start()
    # The program's first start in a fresh prefix: as long as a main window may take.
    read_message(desk, "damaged-tables-kept",
                 f"{START_FILES_KEPT_ASIDE}\n\n"
                 f"The settings: \"{win}Config.db\"\nThe copy is kept as \"{win}Config.db.bad2\".\n\n"
                 f"The hotkeys: \"{win}Hotkey.db\"\nThe copy is kept as \"{win}Hotkey.db.bad\".\n\n"
                 f"The gradient presets: \"{win}Gradient.db\"\nThe copy is kept as \"{win}Gradient.db.bad\".",
                 timeout=120, active=False)
    painted_saying_nothing(desk, "rest of the start", shot="editor-after-the-damaged-settings")
    kept = config + ".bad2"
    if not os.path.islink(link) or os.path.exists(link):
        raise RoadFailure("the link at Config.db.bad was replaced")
    if not os.path.isfile(kept) or read(kept) != junk:
        raise RoadFailure(f"no copy of the damaged settings as Config.db.bad2; the folder holds {sorted(os.listdir(folder))}")
    for table in tables:
        if read(table + ".bad") != junk:
            raise RoadFailure(f"no copy of the damaged {os.path.basename(table)} beside it")
    since = time.time() - 1
    tray_exit(desk)
    exit_or_message(desk, main, "the first exit")
    if not table_file_whole(config) or os.path.getmtime(config) < since:
        raise RoadFailure("the exit left no good settings file")
    for table in tables:
        if not table_file_whole(table):
            raise RoadFailure(f"the exit left no good {os.path.basename(table)}")
    # The next start reads them: it says nothing and keeps no copy more.
    main = desk.start()
    painted_saying_nothing(desk, "second start", painted="the sample picture again")
    # A picture's damaged document file, and a link leading nowhere at the
    # name it would be kept at: the save keeps it at the next name.
    side = os.path.join(desk.files, "side.png")
    make_picture(side)
    doc_junk = b"this is no document file" * 40
    with open(side + ".vuxa", "wb") as f:
        f.write(doc_junk)
    os.symlink(os.path.join(desk.tmp, "nowhere", "side.png.vuxa.old"), side + ".vuxa.old")
    roads.hand_over(desk, side)
    dismiss_message(desk, "damaged-document-file")
    w = main_window(desk, doc="side.png")
    wait_colours(desk, canvas_rect(w), [RED, GREEN], "the picture without its document file")
    roads.press_tool(desk, w, 113, "the rectangle tool")
    desk.wait_focus(w, "the editor taking the keyboard")
    drawn = (w.x + 400, w.y + 260, 180, 140)
    desk.drag(w.x + 420, w.y + 280, w.x + 560, w.y + 380, shows=drawn, what="the rectangle under way",
              then=("key", "ctrl+s"))
    # Saved, and the user is told where the damaged file went.
    dismiss_message(desk, "document-file-kept-aside")
    docs = sorted(f for f in os.listdir(desk.files) if f.startswith("side.png.vuxa"))
    if docs != ["side.png.vuxa", "side.png.vuxa.old", "side.png.vuxa.old2"] or read(side + ".vuxa.old2") != doc_junk:
        raise RoadFailure(f"the damaged document file was not kept at the next name: {docs}")
    if not os.path.islink(side + ".vuxa.old"):
        raise RoadFailure("the link at side.png.vuxa.old was replaced")
    tray_exit(desk)
    exit_or_message(desk, main, "the second exit")
    aside = sorted(f for f in os.listdir(folder) if f.startswith("Config.db."))
    if aside != ["Config.db.bad", "Config.db.bad2"] or read(kept) != junk:
        raise RoadFailure(f"the copies beside the settings changed: {aside}")


def road_share_table_in_the_way(desk):
    """A folder at the name of the table the maker's programs share: the
    program starts whole and says nothing of it, its tray's exit ends it
    cleanly, and the folder stays. Its start once met an error it did not
    expect and left the window without its tray icon, with no way out."""
    in_the_way = os.path.join(os.path.dirname(data_folder(desk)), "Share6.db")
    os.makedirs(in_the_way)
    main = desk.start()
    # The program's first start in a fresh prefix: as long as a main window may take.
    end = time.monotonic() + 120
    while not [v for v in desk.windows(EN_TITLE) if v.w >= roads.MAIN_W - 40]:
        if desk.windows("^Image Editor - " + EN_TITLE):
            roads.message_box(desk, "^Image Editor - " + EN_TITLE, "a message at the start", active=False)
            desk.shot("start-message")
            raise RoadFailure("the start said something (screenshot kept)")
        if main.poll() is not None or time.monotonic() > end:
            desk.shot("no-main-window")
            raise RoadFailure("no main window")
        time.sleep(0.1)
    painted_saying_nothing(desk, "start", shot="editor")
    tray_exit(desk)
    exit_or_message(desk, main, "the exit with a folder at the shared table's name")
    if not os.path.isdir(in_the_way):
        raise RoadFailure("the folder at the shared table's name was replaced")


def box_text(desk, what):
    """The text of the program's message box now on the screen, read from the
    box itself (box_text.exe, built beside the roads)."""
    exe = os.environ.get("LM_BOX_TEXT") or os.path.join(os.path.dirname(os.path.abspath(desk.out)), "box_text.exe")
    r = subprocess.run(["wine", exe, "Image Editor - " + EN_TITLE], env=desk.env, capture_output=True, timeout=120)
    if r.returncode != 0:
        raise RoadFailure(f"{what}: the box's text could not be read: {r.stderr[-300:]!r}")
    return r.stdout.decode("utf-8")


def read_message(desk, what, expected=None, timeout=30, active=True):
    """The program's message box: its text read back (and held to expected,
    when given, while the box is still there), then answered by Return.
    Returns the text."""
    roads.message_box(desk, "^Image Editor - " + EN_TITLE, what, timeout, active)
    desk.shot(what)
    text = box_text(desk, what)
    print(f"         {what} says: {text!r}")
    if expected is not None and text != expected:
        raise RoadFailure(f"{what}: the box says {text!r}, not {expected!r}")
    desk.key("Return")
    desk.wait_no_window("^Image Editor - " + EN_TITLE, min_w=200)
    return text


# What the program says, in English.
START_FILES_NOT_READ = ("These files could not be read at the start: the program runs on the defaults in their place "
                        "and will not write over them at the exit.")
SETTINGS_NOT_WRITTEN = "The settings could not be written; the next start takes the earlier ones:"
SETTINGS_NOT_WRITTEN_NONE_EARLIER = "The settings could not be written; the next start runs on the defaults:"
START_FILES_KEPT_ASIDE = ("These files were damaged and could not be read: a copy of each is kept, and the program "
                          "runs on the defaults in their place.")
START_FILE_NOT_KEPT = ("This file is damaged and could not be read, and no copy of it could be kept: the program runs "
                       "on the defaults in its place and will not write over it at the exit.")
NOT_OPENED_NOT_WRITTEN_OVER = ("These files could not be read at the start, so they were not written over; the next "
                               "start tries to read them again:")
UNREAD_NOT_WRITTEN_OVER = ("These files could not be read, so they were not written over; the next start cannot read "
                           "them either and runs on the defaults again:")
LINK_NOWHERE = ("A link holds the file's name and leads to nothing: its drive may not be connected, or what it led "
                "to was moved or deleted.")
FOLDER_AT_NAME = "A folder holds the file's name."
FOLDER_TAKES_NO_FILE = "The folder does not allow files to be written in it."


def road_start_files_unread(desk):
    """The settings file a link to a drive not connected yet, the hotkeys' and
    the open pictures' files folders: the start says so in one box, naming
    each file by what it holds and why; the tray's exit says none of them was
    written over and that the next start tries them again, each with the
    start's reason, and each is as it was. The start once gave a box per
    file, each calling its file the settings file, and wrote a new settings
    file in the link's place without a word; the exit once listed them under
    the heading that says the next start takes the earlier files."""
    folder = data_folder(desk)
    os.makedirs(folder)
    config = os.path.join(folder, "Config.db")
    away = os.path.join(desk.tmp, "drive-not-connected", "Config.db")
    os.symlink(away, config)
    for name in ("Hotkey.db", "OpenFile.db"):
        os.makedirs(os.path.join(folder, name))
    win = desk.win_path(folder) + "\\"
    main = desk.start()
    # The program's first start in a fresh prefix: as long as a main window may take.
    read_message(desk, "start-files-not-read",
                 f"{START_FILES_NOT_READ}\n\n"
                 f"The settings: \"{win}Config.db\"\n{LINK_NOWHERE}\n\n"
                 f"The hotkeys: \"{win}Hotkey.db\"\n{FOLDER_AT_NAME}\n\n"
                 f"The pictures open at the last exit: \"{win}OpenFile.db\"\n{FOLDER_AT_NAME}",
                 timeout=120, active=False)
    painted_saying_nothing(desk, "rest of the start", shot="editor-on-the-defaults")
    tray_exit(desk)
    read_message(desk, "settings-not-written",
                 f"{NOT_OPENED_NOT_WRITTEN_OVER}\n\n\"Config.db\": {LINK_NOWHERE}\n"
                 f"\"OpenFile.db\": {FOLDER_AT_NAME}\n\"Hotkey.db\": {FOLDER_AT_NAME}")
    ended_cleanly(desk, main, "the exit with tables the start could not read")
    if not os.path.islink(config) or os.readlink(config) != away:
        raise RoadFailure("the link at the settings file's name was replaced")
    for name in ("Hotkey.db", "OpenFile.db"):
        if not os.path.isdir(os.path.join(folder, name)):
            raise RoadFailure(f"the folder at {name}'s name was replaced")


def road_settings_in_a_closed_folder(desk):
    """A damaged settings file in a data folder that takes no new file (a
    read-only disk): no copy of it can be kept, so the program runs on the
    defaults, says so at the start (once only each exit said it), and the
    tray's exit does not write over it. The exit's box lists it under a
    heading that says the next start cannot read it either (it once stood
    under "the next start takes the earlier ones"), and says of its copy and
    of the tables that could not be made that the folder refuses them (once
    "Access denied." and "Access to the file is denied"), under a heading
    that says the next start runs on the defaults (they stood under "the
    next start takes the earlier ones", with no earlier file there)."""
    folder, config, junk = junk_settings(desk)
    if not desk.read_only(folder):
        raise RoadFailure("the data folder could not be made read-only (a read-only mount needs root)")
    win = desk.win_path(folder) + "\\"
    main = desk.start()
    # The program's first start in a fresh prefix: as long as a main window may take.
    read_message(desk, "damaged-settings-not-kept",
                 f"{START_FILE_NOT_KEPT}\n\nThe settings: \"{win}Config.db\"\n"
                 f"Why no copy could be kept: {FOLDER_TAKES_NO_FILE}", timeout=120, active=False)
    painted_saying_nothing(desk, "rest of the start", shot="editor-on-the-defaults")
    tray_exit(desk)
    said = read_message(desk, "settings-not-written")
    written, _, unread = said.partition(f"\n\n{UNREAD_NOT_WRITTEN_OVER}\n\n")
    if not unread:
        raise RoadFailure(f"the damaged settings file is not under a heading that says it stays unread: {said!r}")
    kept = (f"\"Config.db\": The file \"{win}Config.db\" could not be read, and no copy of it could be kept beside it; "
            f"saving would write over it, so it was not saved.\nWhy no copy could be kept: {FOLDER_TAKES_NO_FILE}")
    if unread != kept:
        raise RoadFailure(f"under the heading of what stays unread: {unread!r}")
    tables = ["OpenFile.db", "Property1.db", "Selection.db", "Gradient.db", "GradientObj.db", "ShadowPreset.db",
              "Hotkey.db"]
    if written != f"{SETTINGS_NOT_WRITTEN_NONE_EARLIER}\n\n" + "\n".join(
            f"\"{name}\": {FOLDER_TAKES_NO_FILE}" for name in tables):
        raise RoadFailure(f"the tables not written, not said as the folder's refusal with no earlier file: {written!r}")
    ended_cleanly(desk, main, "the exit with the settings in a closed folder")
    if read(config) != junk:
        raise RoadFailure("the damaged settings file was written over")


# Places in the main window (its designed size, built-in skin): the clone
# stamp's tool button, the brush panel's top left and the status bar's object
# part (from the window's bottom edge); the strip's first tile is roads'.
CLONE_STAMP = (51, 228)
FILL_TOOL = (51, 168)
BRUSH_PANEL = (475, 31)
# The middles of the brush panel's diameter field and the fill panel's
# tolerance field (the fill panel takes the brush panel's place).
DIAMETER = (BRUSH_PANEL[0] + 105, BRUSH_PANEL[1] + 15)
FILL_TOLERANCE = (BRUSH_PANEL[0] + 36, BRUSH_PANEL[1] + 46)
STATUS_OBJECT = (300, -28, 190, 18)

SHELL_ROADS = {
    "exit_after_gallery": (road_exit_after_gallery, False),
    "exit_after_capture": (road_exit_after_capture, False),
    "capture_during_drag": (road_capture_during_drag, False),
    "brush_panel_labels": (road_brush_panel_labels, False),
    "typed_values_refused": (road_typed_values_refused, False),
    "status_after_switch": (road_status_after_switch, False),
    "settings_in_the_way": (road_settings_in_the_way, False),
    "settings_kept_past_a_link": (road_settings_kept_past_a_link, False),
    "share_table_in_the_way": (road_share_table_in_the_way, False),
    "start_files_unread": (road_start_files_unread, False),
    "settings_in_a_closed_folder": (road_settings_in_a_closed_folder, False),
}

if __name__ == "__main__":
    roads.ROADS.clear()
    roads.ROADS.update(SHELL_ROADS)
    sys.exit(roads.main())
