#!/usr/bin/env python3
"""Writes the tutorial's pointing finger and its animations.

    python3 tools/content/make_guide.py

from the repository root rewrites
  assets/Resources/Prefabs/UI/guideFinger.json  the finger (game/guide makes
      it from here and attaches it to whatever the next touch should land on)
  assets/Resources/Animations/UI/guideFinger.json  its state machine: "point"
      (a drag along line 1's belt) and "point_1" (a tap)

The finger's tip is the template's origin, so a placement is where it
points. It is one world unit across (100 canvas units): the factory draws
"motion/world" (sprites), a screen canvas "motion/ui" (images); game/guide
switches on the one that fits where it is attached. The clips move
"motion" only, never the root, which carries the placement.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_dialogs import node, write  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources")
CONTROLLER = "Animations/UI/guideFinger"

# Sizes in world units (the sprites' own, at 100 px a unit).
FINGER = (1.0, 1.32)
FINGER_PIVOT = (0.34, 0.96)  # the tip; the same in assets/art/Guide/finger.json
RING = 0.96
# Over the line's machines and panels (docs/line-layout.md), under nothing.
ORDER = 70

DRAG = 1.8          # along the belt, left to right as it runs
DRAG_SECONDS = 1.6
TAP_SECONDS = 1.1
# Where the hand rests between taps: a little below and right of the tip.
LIFT = [0.22, -0.28]

RING_PATHS = ("motion/world/ring", "motion/ui/ring")


def key(t, v):
    return {"t": round(t, 4), "v": v}


def track(path, prop, keys, smooth=True):
    t = {"path": path, "property": prop, "keys": keys}
    if smooth:
        t["interpolation"] = "smooth"
    return t


def ring_tracks(alpha, scale):
    return [track(p, "alpha", alpha) for p in RING_PATHS] + \
           [track(p, "scale", scale) for p in RING_PATHS]


def drag_clip():
    d = DRAG_SECONDS
    press, end, back = 0.2 * d, 0.7 * d, 0.85 * d
    return {
        "length": d, "loop": True,
        "tracks": [
            track("motion", "position", [key(0, LIFT), key(press, [0, 0]), key(end, [DRAG, 0]),
                                         key(back, [DRAG + LIFT[0], LIFT[1]]), key(d, LIFT)]),
            track("motion", "scale", [key(0, [1, 1]), key(press, [0.9, 0.9]),
                                      key(end, [0.9, 0.9]), key(back, [1, 1]), key(d, [1, 1])]),
        ] + ring_tracks([key(0, 0.0), key(press, 0.9), key(end, 0.9), key(back, 0.0), key(d, 0.0)],
                        [key(0, [0.5, 0.5]), key(press, [0.8, 0.8]), key(d, [0.8, 0.8])]),
    }


def tap_clip():
    d = TAP_SECONDS
    down, up = 0.35 * d, 0.55 * d
    return {
        "length": d, "loop": True,
        "tracks": [
            track("motion", "position", [key(0, LIFT), key(down, [0, 0]), key(up, [0, 0]),
                                         key(d, LIFT)]),
            track("motion", "scale", [key(0, [1, 1]), key(down, [0.88, 0.88]),
                                      key(up, [0.88, 0.88]), key(d, [1, 1])]),
        ] + ring_tracks([key(0, 0.0), key(down, 0.0), key(down + 0.02, 0.95), key(d, 0.0)],
                        [key(0, [0.4, 0.4]), key(down, [0.4, 0.4]), key(d, [1.3, 1.3])]),
    }


def sprite(name, sprite_name):
    return node(name, [{"type": "SpriteRenderer",
                        "fields": {"sprite": sprite_name, "orderInLayer": ORDER}}])


def ui_image(name, sprite_name, size, pivot=(0.5, 0.5)):
    return node(name, [
        {"type": "RectTransform", "fields": {"pivot": list(pivot), "sizeDelta": list(size),
                                             "anchoredPosition": [0, 0]}},
        {"type": "Image", "fields": {"sprite": sprite_name, "raycastTarget": False}}])


def finger():
    world = node("world", [], [sprite("ring", "Guide/ring"), sprite("hand", "Guide/finger")])
    ui = node("ui", [], [ui_image("ring", "Guide/ring", (RING, RING)),
                         ui_image("hand", "Guide/finger", FINGER, FINGER_PIVOT)], active=False)
    return node("guideFinger", [
        {"type": "Animator", "fields": {"controller": CONTROLLER}},
        {"type": "ControlAnimation"},
    ], [node("motion", [], [world, ui])])


def controller():
    return {"defaultState": "point_1",
            "states": [{"name": "point", "clip": drag_clip()},
                       {"name": "point_1", "clip": tap_clip()}]}


if __name__ == "__main__":
    write("guideFinger", finger())
    path = os.path.join(ROOT, CONTROLLER + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(controller(), f, indent=1)
        f.write("\n")
