#!/usr/bin/env python3
"""A session's first print on the real program, as a user makes it: each
build's Lumatra.exe is started with a 600 x 400 picture on a display and
prefix of its own (tests/roads/desk.py), the toolbar's Print button is
clicked ("dialog": until the print dialog is up) and then the dialog's Print
("job": until the job's file lies in the cupsd's spool), and the program is
ended from the tray. The builds take turns, the order turned each round, so
that they share the machine's moods; a first start per build before the
rounds makes its tables. Run by scripts/bench-print-road.sh:
  print_road.py ROUNDS PREFIX LUMATRA_EXE...
CUPS_SERVER names the socket of a cupsd whose default queue prints; its spool
lies beside the socket. Prints each round's figures, then per build the
medians and each over the first build's."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "roads"))
from desk import Desk, RoadFailure  # noqa: E402
import roads  # noqa: E402
import rounds as rounds_  # noqa: E402


def first_print(desk, spool):
    """(dialog ms, job ms) of one session's first print."""
    proc, w = rounds_.start(desk)
    time.sleep(1)
    t0 = time.monotonic()
    desk.click(w.x + 1128, w.y + 49)
    pr = desk.wait_window("^Print", min_w=400, what="the print dialog")
    t1 = time.monotonic()
    desk.wait_steady((pr.x, pr.y, pr.w, pr.h), "the print dialog")
    before = set(os.listdir(spool))
    t2 = time.monotonic()
    desk.click(pr.x + pr.w - 143, pr.y + pr.h - 16)
    while not any(n.startswith("d") for n in set(os.listdir(spool)) - before):
        if time.monotonic() - t2 > 60:
            raise RoadFailure("no job reached the spool")
        time.sleep(0.002)
    t3 = time.monotonic()
    time.sleep(1)
    desk.key("Escape")
    desk.wait_no_window("^Print", min_w=400)
    time.sleep(0.5)
    roads.tray_exit(desk)
    desk.wait_exit(proc, 60)
    return (t1 - t0) * 1000, (t3 - t2) * 1000


def main():
    rounds, prefix, exes = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
    spool = os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "spool")
    out = os.path.join(os.path.dirname(os.path.abspath(prefix)), "print-road")
    desks, times = [], [[] for _ in exes]
    try:
        for i, exe in enumerate(exes):
            desk = Desk(f"print{i}", exe, prefix, os.path.join(out, str(i)))
            desks.append(desk)
            desk.picture = os.path.join(desk.files, "p.png")
            roads.make_picture(desk.picture, "600x400")
            proc, _ = rounds_.start(desk)
            time.sleep(2)
            roads.tray_exit(desk)
            desk.wait_exit(proc, 60)
        for r in range(rounds):
            for i in [(r + k) % len(exes) for k in range(len(exes))]:
                dialog, job = first_print(desks[i], spool)
                times[i].append((dialog, job))
                print(f"round {r + 1} build {i + 1}: dialog {dialog:.0f} ms, job {job:.0f} ms", flush=True)
    finally:
        for desk in desks:
            desk.close()
    base = None
    print("| build | dialog (median) | job (median) | print command to job (median) | over the first |")
    print("|---|---:|---:|---:|---:|")
    for exe, t in zip(exes, times):
        total = statistics.median(d + j for d, j in t)
        base = base or total
        print(f"| {exe} | {statistics.median(d for d, _ in t):.0f} ms | {statistics.median(j for _, j in t):.0f} ms "
              f"| {total:.0f} ms | {total / base:.2f} |")


if __name__ == "__main__":
    main()
