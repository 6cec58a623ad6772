#!/usr/bin/env python3
"""Level curve of Scoopworks: models the factory economy and writes the
player level table (assets/tables/lvupExp.csv) and the unit suffix table
(assets/tables/Unit.csv).

    python3 tools/levelcurve.py            # rewrite both tables, print the summary
    python3 tools/levelcurve.py --check    # exit 1 if the committed tables differ

The game's formulas are mirrored here with the same integer truncations, so
the early figures can be checked digit for digit against the running game.
How the curve was chosen and how to retune it: docs/level-curve.md.
Standard library only; the output is deterministic (exact rationals, no
randomness, floats only where the game itself uses single precision).
"""

import argparse
import functools
import math
import struct
import sys
from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LEVEL_CSV = ROOT / "assets" / "tables" / "lvupExp.csv"
UNIT_CSV = ROOT / "assets" / "tables" / "Unit.csv"

# ---------------------------------------------------------------------------
# Tuning. Everything a designer is expected to touch is in this block.
# ---------------------------------------------------------------------------

# Rows of the level table; the last row is the cap (its need is shown on the
# bar but can never be completed).
LEVELS = 100

# Player level at which each line opens, line id -> level. Line 2 waits for
# level 5 because random events stay away below level 5, and opening line 2
# is what starts the tutorial's event step: the first event then comes right
# after. Then a line every two levels while levels are quick, every three
# from line 28 on; the last line opens at 95 so that the final stretch is
# played with the whole factory.
def _open_levels():
    levels = {1: 1, 2: 5, 3: 8}
    for line in range(4, 41):
        levels[line] = levels[line - 1] + (2 if line <= 27 else 3)
    return levels


OPEN_LEVEL = _open_levels()

# Target minutes of nonstop play spent on each level, as anchors
# (level, minutes); levels in between are interpolated geometrically.
PACE_ANCHORS = [
    (1, 0.6),
    (4, 1.2),
    (10, 3.0),
    (20, 8.0),
    (40, 30.0),
    (60, 90.0),
    (80, 240.0),
    (100, 600.0),
]

SIG_DIGITS = 3          # significant digits kept in the table's experience needs

# The reference player.
ACTIVE_LINES = 3        # lines on screen and producing: the newest and the two below
TUTORIAL_SECONDS = 15   # the first sale needs a drag and the tutorial's reading
TUTORIAL_LINE_LV = 3    # on level 1 the player buys only the two guided upgrades
CLICK_SECONDS = 1       # at most one line level bought per second
FREE_FILL_SHARE = Fraction(35, 100)  # mean bar fill at which the VIP free fill is tapped
LEVEL_UP_COLLECT = 2    # level-up dialog, collect button (VIP)
OFFLINE_COLLECT = 3     # offline dialog, collect button (VIP)
FIRST_SESSION_MIN = 30  # the install session
SESSION_MIN = 10        # every later session
SESSION_EVERY_H = 6     # one session starts every six hours, around the clock

# ---------------------------------------------------------------------------
# The game's rules, mirrored.
# ---------------------------------------------------------------------------

MAX_LINE = 40
MAX_LINE_LV = 100
UP_LV_AWARD_SECONDS = 30        # level-up reward seconds up to the new level 3
LATER_LV_AWARD_SECONDS = 15
OFFLINE_MIN_SECONDS = 60
OFFLINE_MAX_SECONDS = 86400
MATERIAL_PIECES = 3             # pieces cut from one material item
PIECES_PER_NOZZLE = 6


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def f32_pow(base, exponent):
    """Single-precision power: float operand, result rounded to float."""
    return f32(math.pow(f32(base), exponent))


def exp_multiplier(level):
    return int(f32_pow(1.1, (level - 1) // 5))


def cost_factor(line):
    factor = 10 ** (line - 1)
    if line >= 10:
        factor = factor * int(f32(f32_pow(1.02, line - 9) * f32(1000.0))) // 1000
    return factor


@functools.lru_cache(maxsize=None)
def up_cost(line, lv):
    """Gold to raise a line from level lv to lv + 1."""
    base = int(f32(5 * lv * lv + 20 * lv + 300))
    if line == 1:
        return 25 if lv == 1 else base // 8
    return base * cost_factor(line)


def sell_price(line, lv):
    """Gold for one ice cream, no rebirth, starting sale scale, no bonuses."""
    if line == 1:
        return 100 * ((50 * lv + 50) // 3) // 100
    return (50 * lv + 50) * 10 ** (line - 1) // 3 * 100 // 100


def productivity(lv):
    """Material items per minute."""
    return 5 * lv + 15


def nozzles(lv):
    if lv < 10:
        return 1
    if lv < 25:
        return 2
    if lv < 75:
        return 3
    return 4


def sells_each_cream(line):
    """Lines 1, 4, 7 ... have the queue machine, which sells every ice cream
    by itself; the plate machines of the other lines are paid one sale price
    per batch, however many nozzles filled it."""
    return (line - 1) % 3 == 0


@functools.lru_cache(maxsize=None)
def income_per_second(line, lv):
    batches_per_min = Fraction(productivity(lv) * MATERIAL_PIECES,
                               PIECES_PER_NOZZLE * nozzles(lv))
    sales_per_min = batches_per_min * (nozzles(lv) if sells_each_cream(line) else 1)
    return sales_per_min * sell_price(line, lv) / 60


def offline_gold(line, lv, seconds):
    """getOffLineGold: only the highest unlocked line counts."""
    return sell_price(line, lv) * productivity(lv) * seconds // 240


@functools.lru_cache(maxsize=None)
def panel_value(line, lv):
    """What the level-up panel suggests a level is worth: price times ice
    creams. The player judges upgrades by this, not by the batch payment."""
    return sell_price(line, lv) * productivity(lv)


# ---------------------------------------------------------------------------
# Unit suffixes.
# ---------------------------------------------------------------------------

SUFFIX_LETTER_BLOCKS = 9   # two-letter suffixes aa..iz


def unit_suffixes():
    letters = "abcdefghijklmnopqrstuvwxyz"
    pairs = [a + b for a in letters[:SUFFIX_LETTER_BLOCKS] for b in letters]
    return ["", "K", "M", "B", "T"] + pairs


UNITS = unit_suffixes()


def short(n):
    """Leading group, two decimals at most, suffix: the panel style."""
    n = int(n)
    s = str(n)
    if len(s) <= 3:
        return s
    u = (len(s) - 1) // 3
    lead = len(s) - 3 * u
    text = (s[:lead] + "." + s[lead:lead + 2]).rstrip("0").rstrip(".")
    return text + UNITS[u]


# ---------------------------------------------------------------------------
# The factory as the reference player runs it.
# ---------------------------------------------------------------------------

def ceil_int(x):
    return -(-x.numerator // x.denominator)


@functools.lru_cache(maxsize=None)
def income_per_ms(line, lv):
    return income_per_second(line, lv) / 1000


class Factory:
    """Play time runs in whole milliseconds: a purchase or a level-up happens
    at the first millisecond it is possible, which keeps the arithmetic exact
    and small."""

    def __init__(self):
        self.lv = [1]             # levels of the unlocked lines, index = id - 1
        self.gold = Fraction(0)
        self.need = Fraction(0)   # experience still missing; None: not tracked
        self.full = Fraction(0)   # the current level's whole need
        self.level = 1
        self.t = 0                # milliseconds of play
        self.next_click = 0

    def copy(self):
        other = Factory.__new__(Factory)
        other.__dict__.update(self.__dict__)
        other.lv = list(self.lv)
        return other

    def top(self):
        return len(self.lv)

    def active(self):
        return range(max(1, self.top() - ACTIVE_LINES + 1), self.top() + 1)

    def rate(self):
        return sum(income_per_ms(k, self.lv[k - 1]) for k in self.active())

    def earn(self, gold):
        self.gold += gold
        if self.need is not None:
            self.need = max(Fraction(0), self.need - gold)

    def best_upgrade(self):
        best = None
        for k in self.active():
            lv = self.lv[k - 1]
            if lv >= MAX_LINE_LV or (self.level == 1 and lv >= TUTORIAL_LINE_LV):
                continue
            cost = up_cost(k, lv)
            score = Fraction(cost, panel_value(k, lv + 1) - panel_value(k, lv))
            if best is None or score < best[0]:
                best = (score, k, cost)
        return None if best is None else best[1:]

    def play(self, ms, stop_need=None):
        """Plays for `ms` milliseconds, buying upgrades as they come. With
        stop_need, stops early once the missing experience is down to
        stop_need. Returns the gold earned."""
        end = self.t + ms
        earned = Fraction(0)
        while self.t < end:
            if stop_need is not None and self.need <= stop_need:
                break
            rate = self.rate()
            step = end - self.t
            upgrade = self.best_upgrade()
            if upgrade is not None:
                wait = max(ceil_int((upgrade[1] - self.gold) / rate), self.next_click - self.t)
                step = min(step, max(0, wait))
            if stop_need is not None:
                step = min(step, ceil_int((self.need - stop_need) / rate))
            self.t += step
            earned += rate * step
            self.earn(rate * step)
            if upgrade is not None and self.gold >= upgrade[1] and self.t >= self.next_click:
                self.gold -= upgrade[1]
                self.lv[upgrade[0] - 1] += 1
                self.next_click = self.t + CLICK_SECONDS * 1000
        return earned

    def level_done_at(self):
        """Missing experience at which the player completes the level: the VIP
        free fill shows up on levels 12, 16, 20 ... part way along the bar and
        fills it at a tap."""
        if self.level > 11 and self.level % 4 == 0:
            return self.full * (1 - FREE_FILL_SHARE)
        return Fraction(0)

    def level_up(self, need_of):
        """The level-up button, the reward dialog's collect button, then the
        unlock button if the new level opens a line. need_of(factory, reward)
        gives the new level's need. The reward is worked out before the new
        line exists: it uses the line that was on top."""
        self.level += 1
        seconds = UP_LV_AWARD_SECONDS if self.level <= 3 else LATER_LV_AWARD_SECONDS
        reward = LEVEL_UP_COLLECT * offline_gold(self.top(), self.lv[-1], seconds)
        if OPEN_LEVEL.get(self.top() + 1) == self.level:
            self.lv.append(1)
        self.full = self.need = Fraction(need_of(self, reward))
        self.earn(reward)

    def play_levels(self, ms, need_of):
        """Plays for `ms` milliseconds (None: until the last level), levelling up
        whenever the bar allows. Returns the (level, milliseconds of play)
        pairs reached."""
        reached = []
        end = None if ms is None else self.t + ms
        while self.level < LEVELS:
            left = None if end is None else end - self.t
            if left is not None and left <= 0:
                break
            done_at = self.level_done_at()
            if self.need > done_at:
                self.play(left if left is not None else 10 ** 15, done_at)
            if self.need <= done_at:
                self.level_up(need_of)
                reached.append((self.level, self.t))
        return reached

    def offline(self, seconds):
        if seconds >= OFFLINE_MIN_SECONDS:
            self.earn(OFFLINE_COLLECT * offline_gold(self.top(), self.lv[-1],
                                                     min(seconds, OFFLINE_MAX_SECONDS)))


# ---------------------------------------------------------------------------
# Designing the table.
# ---------------------------------------------------------------------------

def pace_seconds(level):
    """Target seconds of nonstop play spent on `level`."""
    for (l0, m0), (l1, m1) in zip(PACE_ANCHORS, PACE_ANCHORS[1:]):
        if l0 <= level <= l1:
            return round(m0 * (m1 / m0) ** ((level - l0) / (l1 - l0)) * 60)
    raise ValueError(f"level {level} outside the pace anchors")


def quantize(need, level):
    """Table cells (exp, expUnit) for a raw need: SIG_DIGITS significant
    digits, and a unit that leaves 4 to 6 digits in the cell, so that the
    bar, which moves in whole units of the row, has a thousand steps or more."""
    value = max(1, round(need / exp_multiplier(level)))
    digits = len(str(value))
    if digits > SIG_DIGITS:
        q = 10 ** (digits - SIG_DIGITS)
        value = (value + q // 2) // q * q
        digits = len(str(value))
    unit = max(0, -(-(digits - 6) // 3))
    return value // 1000 ** unit, unit


def table_need(exp, unit, level):
    """getExp of a row."""
    return exp * 1000 ** unit * exp_multiplier(level)


def start():
    f = Factory()
    f.t = TUTORIAL_SECONDS * 1000   # nothing is sold before the first drag
    return f


def design():
    """Plays the reference player nonstop. On arriving at a level, the need
    is what the player will earn over the level's target time from there on,
    the level-up reward included; it is rounded to table cells and the player
    plays on until that rounded need is met."""
    rows = {}

    def need_of(f, reward):
        probe = f.copy()
        probe.need = None
        probe.gold += reward
        earned = reward + probe.play(pace_seconds(f.level) * 1000)
        rows[f.level] = quantize(earned, f.level)
        return table_need(*rows[f.level], f.level)

    f = start()
    f.full = f.need = Fraction(need_of(f, 0))
    f.play_levels(None, need_of)
    return [rows[level] for level in range(1, LEVELS + 1)]


def table_needs(rows):
    return {level: table_need(exp, unit, level)
            for level, (exp, unit) in enumerate(rows, start=1)}


def replay_nonstop(rows):
    """Level -> milliseconds of nonstop play to reach it."""
    needs = table_needs(rows)
    f = start()
    f.full = f.need = Fraction(needs[1])
    reached = {1: f.t}
    reached.update(f.play_levels(None, lambda g, reward: needs[g.level]))
    return reached


def replay_sessions(rows, max_days=400):
    """The reference player: a first session, then a short session every few
    hours around the clock, collecting the offline earnings at each return.
    Level -> (milliseconds of play, milliseconds since install)."""
    needs = table_needs(rows)
    f = start()
    f.full = f.need = Fraction(needs[1])
    reached = {1: (f.t, f.t)}
    cycle = SESSION_EVERY_H * 3600 * 1000
    wall, played, length = 0, 0, FIRST_SESSION_MIN * 60 * 1000
    while f.level < LEVELS and wall < max_days * 86400 * 1000:
        for level, t in f.play_levels(played + length - f.t,
                                      lambda g, reward: needs[g.level]):
            reached[level] = (t, wall + t - played)
        f.offline((cycle - length) // 1000)
        wall, played, length = wall + cycle, f.t, SESSION_MIN * 60 * 1000
    return reached


# ---------------------------------------------------------------------------
# Output.
# ---------------------------------------------------------------------------

def level_csv(rows):
    lines = ["level,exp,expUnit,unlockBeltID,name"]
    opens = {level: line for line, level in OPEN_LEVEL.items()}
    for level, (exp, unit) in enumerate(rows, start=1):
        lines.append(f"{level},{exp},{unit},{opens.get(level, 0)},Lv{level}")
    return "\n".join(lines) + "\n"


def unit_csv():
    lines = ["index,unit"] + [f"{i},{u}" for i, u in enumerate(UNITS)]
    return "\n".join(lines) + "\n"


def summary(rows, nonstop, sessions):
    opens = {level: line for line, level in OPEN_LEVEL.items()}
    out = ["level  exp     unit  need      line  nonstop min  sessions: play min  day"]
    for level, (exp, unit) in enumerate(rows, start=1):
        need = table_need(exp, unit, level)
        play, wall = sessions.get(level, (None, None))
        out.append("{:>5}  {:>6}  {:>4}  {:>8}  {:>4}  {:>11.1f}  {:>18}  {:>5}".format(
            level, exp, unit, short(need), opens.get(level, "") or "",
            nonstop[level] / 60000,
            "-" if play is None else f"{play / 60000:.1f}",
            "-" if wall is None else f"{wall / 86400000:.2f}"))
    return "\n".join(out)


def sanity():
    """Figures the game's own rules fix; a drift here means the mirror broke."""
    checks = [
        (sell_price(1, 1), 33),
        (sell_price(2, 1), 333),
        (offline_gold(1, 1, 240), 660),
        (up_cost(1, 1), 25),
        (up_cost(1, 2), 45),
        (up_cost(1, 10), 125),
        (up_cost(2, 1), 3250),
        (up_cost(10, 1), 331_500_000_000),
        (cost_factor(11) // 10 ** 10, 1),
        (cost_factor(11), 10 ** 10 * 1040 // 1000),
        (cost_factor(12), 10 ** 11 * 1061 // 1000),
        (table_need(5, 2, 41), 10_000_000),
        ([exp_multiplier(l) for l in (1, 40, 41, 60, 61, 75, 76, 85, 86, 95, 96, 100)],
         [1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6]),
        (income_per_second(1, 1) * 6, 33),   # one ice cream about every 6 s
    ]
    for got, want in checks:
        if got != want:
            raise SystemExit(f"rule mirror broken: got {got}, want {want}")


def validate(rows):
    """What the game and its loader rely on."""
    opened = [OPEN_LEVEL[line] for line in range(1, MAX_LINE + 1)]
    problems = []
    if sorted(OPEN_LEVEL) != list(range(1, MAX_LINE + 1)) or opened[0] != 1:
        problems.append("lines 1..40 must each open once, line 1 at level 1")
    if any(a >= b for a, b in zip(opened, opened[1:])) or opened[-1] > LEVELS:
        problems.append("lines must open at rising levels within the table")
    if len(rows) != LEVELS:
        problems.append("one row per level")
    for level, (exp, unit) in enumerate(rows, start=1):
        if not 100 <= exp < 2 ** 31 and not (unit == 0 and exp >= 1):
            problems.append(f"level {level}: exp {exp} too coarse or too large")
    needs = table_needs(rows)
    for level in range(2, LEVELS + 1):
        if needs[level] < needs[level - 1]:
            problems.append(f"level {level}: need falls below the level before")
    if problems:
        raise SystemExit("level table rejected:\n  " + "\n  ".join(problems))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the committed tables instead of writing them")
    args = parser.parse_args()

    sanity()
    rows = design()
    validate(rows)
    level_text, unit_text = level_csv(rows), unit_csv()
    if args.check:
        stale = [p for p, text in ((LEVEL_CSV, level_text), (UNIT_CSV, unit_text))
                 if not p.exists() or p.read_text() != text]
        for p in stale:
            print(f"{p.relative_to(ROOT)} is out of date; run tools/levelcurve.py",
                  file=sys.stderr)
        return 1 if stale else 0
    LEVEL_CSV.parent.mkdir(parents=True, exist_ok=True)
    LEVEL_CSV.write_text(level_text)
    UNIT_CSV.write_text(unit_text)
    print(summary(rows, replay_nonstop(rows), replay_sessions(rows)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
