"""What the real-program benchmarks of bench/app share: a build started with
its picture, a wait on the screen, each build's session taken in turn, the
order turned each round, a line per session, and the table of medians and of
the rounds' ratios to the first build's."""
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "roads"))
from desk import RoadFailure  # noqa: E402
import roads  # noqa: E402


def start(desk):
    """The build started with the picture, its main window steady."""
    proc = desk.start(desk.win_path(desk.picture))
    w = roads.main_window(desk, doc="p.png")
    desk.wait_steady((w.x, w.y, w.w, w.h), "the main window")
    return proc, w


def poll(desk, test, what, timeout=30):
    """Tests until test holds (test grabs the screen it needs); the
    milliseconds since the call are not counted here: callers time."""
    end = time.monotonic() + timeout
    while not test():
        if time.monotonic() > end:
            desk.shot("timeout")
            raise RoadFailure(f"{what} did not come")
        time.sleep(0.001)


def interval(ratios, draws=2000):
    """The 95% interval of the median ratio, from the rounds drawn again at random."""
    rnd = random.Random(7)
    meds = sorted(statistics.median(rnd.choices(ratios, k=len(ratios))) for _ in range(draws))
    return meds[int(0.025 * draws)], meds[int(0.975 * draws) - 1]


def run_rounds(rounds, builds, session, steps):
    """Calls session(i) for each build i, ROUNDS times in turn, the order
    turned each round; each call gives its step's milliseconds by name.
    Returns each build's list of those, a round an entry."""
    runs = [[] for _ in range(builds)]
    for r in range(rounds):
        for i in [(r + k) % builds for k in range(builds)]:
            got = session(i)
            runs[i].append(got)
            load = open("/proc/loadavg").read().split()[0]
            print(f"round {r + 1} build {i + 1} (load {load}): " +
                  ", ".join(f"{s} {got[s]:.1f} ms" for s in steps), flush=True)
    return runs


def print_table(runs, steps):
    """Per step and build the median [fastest-slowest] milliseconds and, for
    each later build, the median of the rounds' own ratios to the first
    build's with its 95% interval, their quartiles and the ratio of the medians."""
    print("| step | " + " | ".join(f"build {i + 1} median [fastest-slowest] ms" for i in range(len(runs))) +
          " | " + " | ".join(f"build {i + 1} / build 1: rounds' ratios median [95%], quartiles; ratio of medians"
                             for i in range(1, len(runs))) + " |")
    print("|---|" + "---:|" * (2 * len(runs) - 1))
    for s in steps:
        cells = []
        for r in runs:
            v = [g[s] for g in r]
            cells.append(f"{statistics.median(v):.1f} [{min(v):.1f}-{max(v):.1f}]")
        base = [g[s] for g in runs[0]]
        for r in runs[1:]:
            ratios = [g[s] / b for g, b in zip(r, base)]
            lo, hi = interval(ratios)
            q = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else [ratios[0]] * 3
            cells.append(f"{statistics.median(ratios):.3f} [{lo:.3f}-{hi:.3f}], {q[0]:.2f}-{q[2]:.2f}; "
                         f"{statistics.median(g[s] for g in r) / statistics.median(base):.3f}")
        print(f"| {s} | " + " | ".join(cells) + " |")
