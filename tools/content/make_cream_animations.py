#!/usr/bin/env python3
"""Writes the ice-cream animation objects of the 40 lines, their animator
controllers, the nozzle and head states the machines play, the super-cream
glow and the four machine-building animations.

Run from the repository root:  python3 tools/content/make_cream_animations.py
The output is committed; run it again after changing a number here.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources")

LINES = 40
FLAVOURS = 19

# Seconds at speed 1. A level-1 batch of the queue machine is the 0.35 s rise,
# this fill and the 2.6 s ride to the sale point: about 4 s for one ice cream.
FILL_SECONDS = 1.2
# The nozzles pump three times while an ice cream fills (they play at 1.5x
# the fill speed, so three pumps of PUMP_SECONDS / 3 each cover the fill).
PUMP_SECONDS = 1.5
BUILD_SECONDS = 1.6

# Draw order of docs/line-layout.md: nozzles and ice creams 40.
ORDER_CREAM = 40


def flavour_of_line(line_id):
    """The flavour (create-animation number) of a line."""
    return 19 if line_id == 19 else line_id // 19 + line_id % 19


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def key(t, v):
    return {"t": round(t, 4), "v": v}


def cream_controller(k):
    sprite = "engine/icecream_%02d" % k
    fill = {
        "length": FILL_SECONDS,
        "tracks": [
            {"path": "", "property": "alpha", "keys": [key(0, 1.0)]},
            # Soft serve coming out of the nozzle: the swirl first, the
            # flavour's own look once it has some body.
            {"path": "", "property": "sprite",
             "keys": [key(0, "engine/icecream_fill"), key(FILL_SECONDS * 0.45, sprite)]},
            {"path": "", "property": "scale", "interpolation": "smooth",
             "keys": [key(0, [0.35, 0.05]), key(FILL_SECONDS * 0.3, [0.7, 0.45]),
                      key(FILL_SECONDS * 0.75, [1.06, 1.08]), key(FILL_SECONDS, [1.0, 1.0])]},
        ],
        "events": [{"t": FILL_SECONDS, "name": "anifinishEvent"}],
    }
    idle = {
        "length": 1.0,
        "loop": True,
        "tracks": [
            # An empty cone: nothing of the ice cream shows until it fills.
            {"path": "", "property": "alpha", "keys": [key(0, 0.0)]},
            {"path": "", "property": "sprite", "keys": [key(0, sprite)]},
            {"path": "", "property": "scale", "keys": [key(0, [1.0, 1.0])]},
        ],
    }
    name = "creamAni%d" % k
    return {
        "defaultState": name + "_daiji",
        "states": [
            {"name": name, "clip": fill},
            {"name": name + "_daiji", "clip": idle},
        ],
    }


def pump(path, squash, stretch):
    """Three pumps: squash down, spring back."""
    keys = []
    step = PUMP_SECONDS / 3
    for i in range(3):
        t = i * step
        keys += [key(t, [1.0, 1.0]), key(t + step * 0.4, squash), key(t + step * 0.75, stretch)]
    keys.append(key(PUMP_SECONDS, [1.0, 1.0]))
    return {"path": path, "property": "scale", "interpolation": "smooth", "keys": keys}


def nozzle_controller():
    nozzle = [0.85, 1.15]
    head = [1.06, 0.9]
    stretch = [1.0, 0.95]
    return {
        "defaultState": "idle",
        "states": [
            {"name": "idle"},
            # The queue machine's and the two-head machine's nozzle groups:
            # each child nozzle pumps.
            {"name": "penzui",
             "clip": {"length": PUMP_SECONDS,
                      "tracks": [pump("penzui%d" % i, nozzle, stretch) for i in range(4)]}},
            # Heads.
            {"name": "engine_01",
             "clip": {"length": PUMP_SECONDS, "tracks": [pump("", head, [0.98, 1.02])]}},
            {"name": "engine_lan_01",
             "clip": {"length": PUMP_SECONDS, "tracks": [pump("", head, [0.98, 1.02])]}},
            # The block machine's nozzles and their tips.
            {"name": "engine_huang_01",
             "clip": {"length": PUMP_SECONDS, "tracks": [pump("", nozzle, stretch)]}},
            {"name": "scx_huang_penzui",
             "clip": {"length": PUMP_SECONDS, "tracks": [pump("", [1.2, 0.8], [0.95, 1.05])]}},
        ],
    }


def glow_controller():
    return {
        "states": [
            {"name": "glow",
             "clip": {"length": 1.2, "loop": True,
                      "tracks": [
                          {"path": "", "property": "scale", "interpolation": "smooth",
                           "keys": [key(0, [1.0, 1.0]), key(0.6, [1.15, 1.15]), key(1.2, [1.0, 1.0])]},
                          {"path": "", "property": "rotation",
                           "keys": [key(0, 0.0), key(1.2, -60.0)]},
                      ]}},
        ],
    }


def cream_object(line_id):
    k = flavour_of_line(line_id)
    return {
        "name": "creamAni%d" % line_id,
        "components": [
            {"type": "SpriteRenderer",
             "fields": {"sprite": "engine/icecream_%02d" % k, "orderInLayer": ORDER_CREAM}},
            {"type": "Animator", "fields": {"controller": "Animations/cream/creamAni%d" % k}},
            {"type": "ControlAnimation"},
            {"type": "CreamEffect", "fields": {"supperCreamTr": "Prefabs/Effect/superCream"}},
        ],
    }


def glow_object():
    return {
        "name": "superCream",
        "components": [
            {"type": "SpriteRenderer",
             "fields": {"sprite": "engine/super_glow", "orderInLayer": ORDER_CREAM - 1}},
            {"type": "Animator", "fields": {"controller": "Animations/cream/superGlow"}},
        ],
    }


# The machine-building animations: the parts of a machine of each family
# drop in one after another, then it rests.
BUILD_PARTS = {
    1: [("base", "engine/scx_jiq_05", [0, -0.6]), ("body", "engine/scx_jiqi_06", [0, 0.3]),
        ("cap", "engine/scx_jiqi03", [0.3, 1.2])],
    2: [("base", "engine/scx_red_jiqi03", [0, -0.6]), ("body", "engine/scx_red_xiqu1a", [-0.3, 0.3]),
        ("cap", "engine/scx_red_xiqu1a", [0.3, 0.3])],
    3: [("base", "engine/scx_red_pan", [0, -0.6]), ("body", "engine/scx_red_jiqi", [0, 0.3]),
        ("cap", "engine/scx_red_pentou4", [0, 1.2])],
    4: [("base", "engine/material_machine", [0, -0.3]), ("body", "engine/gear_big", [-0.4, 0.6]),
        ("cap", "engine/gear_small", [0.5, 0.8])],
}


def build_controller(variant):
    tracks = []
    step = BUILD_SECONDS / 4
    for i, (name, _sprite, at) in enumerate(BUILD_PARTS[variant]):
        t0 = i * step
        t1 = t0 + step
        tracks.append({"path": name, "property": "active",
                       "keys": [key(0, False), key(t0, True)]})
        tracks.append({"path": name, "property": "position", "interpolation": "smooth",
                       "keys": [key(0, [at[0], at[1] + 1.5]), key(t0, [at[0], at[1] + 1.5]),
                                key(t1, at)]})
        tracks.append({"path": name, "property": "scale", "interpolation": "smooth",
                       "keys": [key(0, [0.6, 0.6]), key(t0, [0.6, 0.6]),
                                key(t1 - step * 0.2, [1.1, 0.9]), key(t1, [1.0, 1.0])]})
    rest_tracks = []
    for name, _sprite, at in BUILD_PARTS[variant]:
        rest_tracks.append({"path": name, "property": "active", "keys": [key(0, True)]})
        rest_tracks.append({"path": name, "property": "position", "keys": [key(0, at)]})
        rest_tracks.append({"path": name, "property": "scale", "keys": [key(0, [1.0, 1.0])]})
    return {
        # Nothing shows until the line asks for the build (it plays the
        # first state).
        "defaultState": "unbuilt",
        "states": [
            {"name": "makeMachine_1",
             "clip": {"length": BUILD_SECONDS, "tracks": tracks,
                      "events": [{"t": BUILD_SECONDS, "name": "anifinishEvent"}]}},
            {"name": "makeMachine_1daiji",
             "clip": {"length": 1.0, "loop": True, "tracks": rest_tracks}},
            {"name": "unbuilt"},
        ],
    }


def build_object(variant):
    children = []
    for name, sprite, at in BUILD_PARTS[variant]:
        children.append({
            "name": name,
            "active": False,
            "transform": {"position": [at[0], at[1], 0]},
            "components": [{"type": "SpriteRenderer",
                            "fields": {"sprite": sprite, "orderInLayer": 30}}],
        })
    return {
        "name": "makeMachine_%d" % variant,
        "components": [
            {"type": "Animator",
             "fields": {"controller": "Animations/makeMachine/makeMachine_%d" % variant}},
            {"type": "ControlAnimation"},
            {"type": "MyAnimationEvent"},
        ],
        "children": children,
    }


def main():
    for k in range(1, FLAVOURS + 1):
        write("Animations/cream/creamAni%d.json" % k, cream_controller(k))
    write("Animations/cream/superGlow.json", glow_controller())
    write("Animations/Machines/nozzles.json", nozzle_controller())
    for line_id in range(1, LINES + 1):
        write("Prefabs/Animation/cream/creamAni%d.json" % line_id, cream_object(line_id))
    write("Prefabs/Effect/superCream.json", glow_object())
    for variant in range(1, 5):
        write("Animations/makeMachine/makeMachine_%d.json" % variant, build_controller(variant))
        write("Prefabs/Animation/makeMachine_%d.json" % variant, build_object(variant))


if __name__ == "__main__":
    main()
