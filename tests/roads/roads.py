#!/usr/bin/env python3
"""The user's roads through the real Lumatra.exe, one per run:
    roads.py ROAD --exe build/win64/src/app/Lumatra.exe --prefix build/win64/wineprefix --out FOLDER
Each road starts the program under Wine from an empty profile on a display of
its own, drives it with real mouse and keyboard input and keeps a screenshot
of every step in FOLDER. Exit status 0 when the road is passed."""
import argparse
import os
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desk import Desk, RoadFailure, close_to  # noqa: E402

EN_TITLE = "Quorvan Lumatra Standard"
ZH_TITLE = "阔文卢玛特拉"
# The main window's designed size; it opens at this size on a 1280 x 800 screen.
MAIN_W, MAIN_H = 1180, 760


def main_window(desk, title=EN_TITLE, doc=None, timeout=60):
    pattern = (doc.replace(".", r"\.") + " - .*" if doc else "") + title
    return desk.wait_window(pattern, timeout=timeout, min_w=MAIN_W - 40, what=f"main window {pattern}")


def canvas_rect(w):
    """The canvas view inside the main window (left of the preset panel, above the strip)."""
    return (w.x + 100, w.y + 125, 820, 500)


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


def road_first_start_chinese(desk):
    desk.start()
    w = main_window(desk, ZH_TITLE)
    wait_painted(desk, w, "the sample picture on the canvas")
    desk.shot("first-start-chinese")
    if "图像编辑" not in w.name:
        raise RoadFailure(f"the title is not Chinese: {w.name!r}")


def open_skin_menu(desk, w):
    """The program menu's skin list, opened by mouse; returns the grab with it shown."""
    before = desk.grab()
    desk.click(w.x + 35, w.y + 623)
    menu = (w.x + 10, w.y + 640, 110, 100)
    desk.wait_change(menu, before, "the program menu")
    s = desk.wait_steady(menu, "the program menu")
    desk.click(w.x + 55, w.y + 722)
    sub = (w.x + 130, w.y + 645, 110, 100)
    desk.wait_change(sub, s, "the skin list")
    return desk.wait_steady(sub, "the skin list")


# The skin list's items, top to bottom.
SKINS = ["Charm", "Laconic", "Rire", "Cool"]


def road_main_window_skins(desk):
    desk.start()
    w = main_window(desk)
    wait_painted(desk, w, "the sample picture on the canvas")
    looks = {}
    for name in ["Charm", "Laconic", "Cool", "Rire"]:
        open_skin_menu(desk, w)
        before = desk.grab()
        desk.click(w.x + 175, w.y + 656 + 22 * SKINS.index(name))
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


ROADS = {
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
