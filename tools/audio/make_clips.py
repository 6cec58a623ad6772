#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/Resources/Audio/.

Standard library only, seeded, so the same script always writes the same
files: run it again after changing a recipe and commit both.

    python3 tools/audio/make_clips.py [--out DIR]

Every clip is 22050 Hz mono 16-bit, between 50 and 600 ms, starts and ends
softly (no click at either end) and peaks at -6 dBFS, so the four copies
the game lets overlap stay clear of clipping. docs/sound.md says which
moment plays which clip.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
PEAK = 10 ** (-6 / 20)  # -6 dBFS
TAU = 2 * math.pi


def n(seconds):
    return int(round(seconds * RATE))


def envelope(i, total, attack, release, decay=None):
    """Soft attack and release; an optional exponential decay between."""
    t = i / RATE
    a = n(attack)
    r = n(release)
    g = 1.0
    if i < a:
        g = 0.5 - 0.5 * math.cos(math.pi * i / a)
    if i > total - r:
        g *= 0.5 - 0.5 * math.cos(math.pi * (total - i) / r)
    if decay:
        g *= math.exp(-t / decay)
    return g


def synth(seconds, attack, release, sample, decay=None):
    """sample(i, t) for every sample of the clip, under envelope()."""
    total = n(seconds)
    return [sample(i, i / RATE) * envelope(i, total, attack, release, decay) for i in range(total)]


def bell(freq, t, partials=((1.0, 1.0), (2.76, 0.35), (5.4, 0.12))):
    return sum(amp * math.sin(TAU * freq * ratio * t) for ratio, amp in partials)


class Lowpass:
    """One-pole low-pass filter: smooths noise into a soft rush or rumble."""

    def __init__(self, cutoff):
        self.y = 0.0
        self.set(cutoff)

    def set(self, cutoff):
        self.k = 1 - math.exp(-TAU * cutoff / RATE)

    def __call__(self, x):
        self.y += self.k * (x - self.y)
        return self.y


def click(rng):
    # A soft tap: a short rounded blip with a breath of noise.
    lp = Lowpass(3000)
    return synth(0.06, 0.002, 0.02,
                 lambda i, t: math.sin(TAU * 1250 * t) * 0.8 + lp(rng.uniform(-1, 1)) * 0.4,
                 decay=0.015)


def coins(rng):
    # Two bright bell strikes, the second a fifth above: coins landing.
    def sample(i, t):
        s = bell(1568, t) * math.exp(-t / 0.09)
        if t >= 0.08:
            u = t - 0.08
            s += bell(2349, u) * math.exp(-u / 0.14) * min(1.0, u / 0.003)
        return s

    return synth(0.45, 0.003, 0.05, sample)


def whoosh(rng):
    # Noise swept up and back down through a low-pass: something flying in.
    total = n(0.38)
    lp1, lp2 = Lowpass(300), Lowpass(300)

    def sample(i, t):
        p = i / total
        cutoff = 300 + 2600 * math.sin(math.pi * p) ** 2
        lp1.set(cutoff)
        lp2.set(cutoff)
        return lp2(lp1(rng.uniform(-1, 1))) * math.sin(math.pi * p) ** 1.5

    return synth(0.38, 0.02, 0.04, sample)


def pop(rng):
    # A bubble pop: a sine that drops quickly in pitch.
    phase = [0.0]

    def sample(i, t):
        phase[0] += TAU * (520 + 900 * math.exp(-t / 0.012)) / RATE
        return math.sin(phase[0])

    return synth(0.09, 0.002, 0.03, sample, decay=0.03)


def recycle(rng):
    # Two round notes stepping down: a thing put away.
    def sample(i, t):
        f, u = (784, t) if t < 0.11 else (523, t - 0.11)
        return math.sin(TAU * f * t) * math.exp(-u / 0.07) * min(1.0, u / 0.004)

    return synth(0.26, 0.004, 0.04, sample)


def poof(rng):
    # A soft puff of smoke.
    lp = Lowpass(1200)
    return synth(0.2, 0.01, 0.08, lambda i, t: lp(rng.uniform(-1, 1)), decay=0.06)


def rumble(rng):
    # Distant thunder: twice-filtered noise over a low swell.
    lp1, lp2 = Lowpass(160), Lowpass(160)

    def sample(i, t):
        s = lp2(lp1(rng.uniform(-1, 1))) * 6 + 0.35 * math.sin(TAU * 55 * t)
        return s * math.sin(math.pi * min(1.0, t / 0.6)) ** 0.7

    return synth(0.6, 0.04, 0.15, sample)


def munch(rng):
    # Three quick bites: short crunchy bursts of filtered noise.
    lp = Lowpass(1800)
    bites = (0.0, 0.13, 0.26)

    def sample(i, t):
        g = 0.0
        for b in bites:
            u = t - b
            if 0 <= u < 0.11:
                g = max(g, min(1.0, u / 0.006) * math.exp(-u / 0.03))
        return (lp(rng.uniform(-1, 1)) + 0.3 * math.sin(TAU * 180 * t)) * g

    return synth(0.4, 0.003, 0.03, sample)


def tick(rng):
    # A wooden tick of a clock.
    return synth(0.08, 0.001, 0.02,
                 lambda i, t: math.sin(TAU * 950 * t)
                 + 0.4 * math.sin(TAU * 2100 * t) * math.exp(-t / 0.006),
                 decay=0.018)


def roll(rng):
    # A run of rising blips: numbers counting up.
    step = 0.045
    notes = [523 * 2 ** (k / 12) for k in (0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17)]

    def sample(i, t):
        k = min(int(t / step), len(notes) - 1)
        u = t - k * step
        return math.sin(TAU * notes[k] * t) * math.exp(-u / 0.02) * min(1.0, u / 0.002)

    return synth(0.5, 0.002, 0.06, sample)


# Kind of sound -> recipe. The names are the game's sound kinds.
CLIPS = {
    "buttonClick": click,
    "getGold": coins,
    "fashe": whoosh,
    "pengzhuang": pop,
    "huishou": recycle,
    "xiaohui": poof,
    "thunder": rumble,
    "dogEat": munch,
    "timeDown": tick,
    "scoreRoll": roll,
}


def normalise(samples):
    top = max(abs(s) for s in samples) or 1.0
    return [s * PEAK / top for s in samples]


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "Resources", "Audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, recipe in CLIPS.items():
        # One seed per clip: changing one recipe leaves the others' bytes alone.
        rng = random.Random("scoopworks-" + name)
        samples = normalise(recipe(rng))
        write(os.path.join(args.out, name + ".wav"), samples)
        print(f"{name}.wav: {len(samples) * 1000 // RATE} ms")


if __name__ == "__main__":
    main()
