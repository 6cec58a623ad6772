#!/usr/bin/env python3
"""Writes the templates of a line's moving parts and their animations.

    python3 tools/content/make_line_parts.py

from the repository root rewrites
  assets/Resources/Prefabs/Lines/BeltIn.json, BeltOut.json,
      GearGrinder.json, GearGrinderSingle.json, GearGrinderBlock.json
  assets/Resources/Animations/{MaterialMachine,Huosai,GearGrinderBlock}.json
      and their clips in the folders of the same names.

Positions follow docs/line-layout.md: each belt's top surface is its local
y = 0; a grinder stands at belt-in (3.9, -1.5) with its gears 1.15 above
its origin. The line templates nest these and wire "gearGrinder" and
"iceCream" themselves.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PREFABS = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Lines")
ANIMS = os.path.join(ROOT, "assets", "Resources", "Animations")

BELT_LAYER, GRINDER_LAYER, STOP_LAYER = 8, 9, 10
# Draw order (docs/line-layout.md): belt frames 10, items 20, machines 30.
FRAME, CLEAT, ROLLER, DECOR, MACHINE = 10, 11, 12, 9, 30
GEAR_WORK_Y = 1.15  # the grinder's working point above its origin
CLEAT_SPACING = 0.275


def sprite(name, order, **extra):
    fields = {"sprite": "engine/" + name, "orderInLayer": order}
    fields.update(extra)
    return {"type": "SpriteRenderer", "fields": fields}


def node(name, pos=None, components=None, children=None, rotation=None):
    n = {"name": name}
    if pos is not None or rotation is not None:
        t = {}
        if pos is not None:
            t["position"] = list(pos)
        if rotation is not None:
            t["rotation"] = rotation
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def segment(name, x0, x1, direction):
    """A belt segment from x0 to x1: its top surface at y 0."""
    length = round(x1 - x0, 4)
    count = int(round(length / CLEAT_SPACING))
    spacing = length / count
    cleats = [
        node(f"c{i}", [round(-length / 2 + (i + 0.5) * spacing, 4), 0.0, 0.0],
             [sprite("belt_cleat", CLEAT)])
        for i in range(count)
    ]
    return node(
        name,
        [round((x0 + x1) / 2, 4), -0.15, 0.0],
        [
            {"type": "BoxCollider2D",
             "fields": {"size": [length, 0.3], "friction": 0.0, "restitution": 0.0,
                        "layer": BELT_LAYER}},
            {"type": "Belt",
             "fields": {"nomalMaterial": "engine/belt_cleat",
                        "accelerateMaterial": "engine/belt_cleat_fast",
                        "offsetDir": 0.8 * direction, "length": length}},
        ],
        # The cleats sit in the surface: their tops flush with y 0.
        [node("Cleats", [0.0, 0.08, 0.0], None, cleats)],
    )


def roller(name, x, direction):
    # Radius of the roller sprite; negative turns it the other way.
    return node(name, [x, -0.3, 0.0],
                [sprite("belt_roller", ROLLER), {"type": "GearYing", "fields": {"radius": 0.24 * direction}}])


def gear(name, pos, big, direction=1.0):
    comps = [sprite("gear_big" if big else "gear_small", DECOR)]
    if big:
        comps.append({"type": "Gear", "fields": {"radius": 0.74 * direction}})
        kids = [node("Gear_speed", None, [sprite("gear_speed", DECOR - 1)])]
    else:
        comps.append({"type": "GearYing", "fields": {"radius": 0.5 * direction}})
        kids = None
    return node(name, pos, comps, kids)


def piston(pos):
    return node("Huosai", pos,
                [{"type": "Animator", "fields": {"controller": "Animations/Huosai"}},
                 {"type": "ControlAnimation"},
                 {"type": "Huosai"}],
                [node("Rod", [0.0, 0.3, 0.0], [sprite("piston_rod", DECOR)]),
                 node("Body", [0.0, 0.0, 0.0], [sprite("piston_body", DECOR + 1)])])


def end_stop(name, x):
    """An invisible guard at an end of the surface: items have no friction
    on the belt (it carries them by their speed), so a pile would otherwise
    spill off the ends it should not leave by. On a layer of its own, as
    pieces do not collide with the items' layer."""
    return node(name, [x, 0.9, 0.0],
                [{"type": "BoxCollider2D",
                  "fields": {"size": [0.1, 2.0], "friction": 0.0, "layer": STOP_LAYER}}])


def pest_remover():
    """A pest creature is held in the row at the input belt's end (it never
    goes below belt-in y -0.65); one that still gets past, pushed down by the
    items piling behind it, would lie on the output belt for ever, where
    nothing takes it. This trigger under the belt's end, between the creature's
    floor and the output belt, sends it back to its pool. On the grinder's
    layer: items touch it (and are ignored), pieces pass through."""
    return node("PestRemover", [3.9, -1.45, 0.0],
                [{"type": "BoxCollider2D",
                  "fields": {"size": [1.4, 0.9], "isTrigger": True, "layer": GRINDER_LAYER}},
                 {"type": "CheckPest"}])


def belt_in():
    # Surface from x -1.2 to 3.2 (4.4, the frame sprite's width).
    parts = ["Segment0", "Segment1", "RollerLeft", "RollerRight", "Gear", "GearSmall", "Huosai"]
    machine = node(
        "MaterialMachine", [-0.6, 0.6, 0.0],
        [{"type": "Animator", "fields": {"controller": "Animations/MaterialMachine"}},
         {"type": "ControlAnimation"},
         {"type": "MaterialMachine", "fields": {"moreItemClone": "MaterialMachine/Marker"}}],
        # Its mouth is its origin: the body stands above it.
        [node("Body", [0.0, 0.75, 0.0], [sprite("material_machine", MACHINE)]),
         node("Marker", [0.55, 1.35, 0.0], [sprite("material_marker", MACHINE + 1)])],
    )
    return node(
        "BeltIn", None,
        [{"type": "BeltEngine",
          "fields": {"velocity": -0.5, "mechanisms": parts, "materialMachine": "MaterialMachine"}}],
        [
            node("Frame", [1.0, -0.3, 0.0], [sprite("belt_frame_in", FRAME)]),
            segment("Segment0", -1.2, 1.0, 1.0),
            segment("Segment1", 1.0, 3.2, 1.0),
            end_stop("EndStop", -1.25),
            roller("RollerLeft", -0.96, 1.0),
            roller("RollerRight", 2.96, 1.0),
            gear("Gear", [0.3, -0.85, 0.0], True),
            gear("GearSmall", [1.0, -0.75, 0.0], False, -1.0),
            piston([2.2, -0.9, 0.0]),
            machine,
            pest_remover(),
        ],
    )


def belt_out():
    # Surface from x -0.6 to 4.6; its right end lies under the grinder.
    # The pieces run towards -x, so surface and rollers turn the other way.
    parts = ["Segment0", "Segment1", "RollerLeft", "RollerRight", "Gear", "GearSmall"]
    return node(
        "BeltOut", None,
        [{"type": "BeltEngine", "fields": {"velocity": -0.5, "mechanisms": parts}}],
        [
            node("Frame", [2.0, -0.3, 0.0], [sprite("belt_frame_out", FRAME)]),
            segment("Segment0", -0.6, 2.0, -1.0),
            segment("Segment1", 2.0, 4.6, -1.0),
            end_stop("EndStopLeft", -0.65),
            end_stop("EndStopRight", 4.65),
            roller("RollerLeft", -0.36, -1.0),
            roller("RollerRight", 4.36, -1.0),
            gear("Gear", [2.6, -0.85, 0.0], True, -1.0),
            gear("GearSmall", [3.3, -0.75, 0.0], False),
        ],
    )


def gear_trigger(height):
    # From the belt's end (belt-in x 3.2) to past the grinder; its height is
    # set by the grinder from its speed.
    return {"type": "BoxCollider2D",
            "fields": {"size": [1.2, 0.3], "offset": [-0.1, height], "isTrigger": True,
                       "layer": GRINDER_LAYER}}


def guard_wall():
    """Items leave the input belt at its speed, 6 a second at level 100 and
    more under a flick, and would fly over the grinder and past the output
    belt's end (grinder x + 0.7) to fall for ever: a wall right of the
    grinder stops them over it. It reaches from the blocks' floor to the row's
    top (2.0 above the input belt's surface), clear of the output belt below:
    at level 100 the blocks cut fewer items than arrive, and the pile they
    leave on the floor grows taller than a short wall."""
    bottom, top = -0.45, 3.5  # grinder-local: belt-in y -1.95 .. 2.0, the row's top
    return node("Wall", [0.72, (bottom + top) / 2, 0.0],
                [{"type": "BoxCollider2D",
                  "fields": {"size": [0.1, top - bottom], "friction": 0.0,
                             "layer": GRINDER_LAYER}}])


def gear_grinder():
    return node(
        "GearGrinder", None,
        [gear_trigger(1.25), {"type": "GearGrinder"}],
        [node("Frame", [0.0, GEAR_WORK_Y, 0.0], [sprite("grinder_frame", MACHINE)]),
         node("GearLeft", [-0.42, GEAR_WORK_Y, 0.0], [sprite("grinder_gear", MACHINE + 1)]),
         node("GearRight", [0.42, GEAR_WORK_Y, 0.0], [sprite("grinder_gear", MACHINE + 1)]),
         guard_wall()],
    )


def gear_grinder_single():
    return node(
        "GearGrinderSingle", None,
        [gear_trigger(1.0), {"type": "GearGrinderSingle"}],
        [node("Frame", [0.0, GEAR_WORK_Y, 0.0], [sprite("grinder_frame", MACHINE)]),
         node("GearLeft", [0.0, GEAR_WORK_Y, 0.0], [sprite("grinder_gear_single", MACHINE + 1)]),
         guard_wall()],
    )


BLOCK_OPEN, BLOCK_SHUT = 0.75, 0.4  # block centres, either side
BLOCK_HALF = 0.35


def gear_grinder_block():
    # The blocks crush at the grinder's origin: items lie on the floor
    # between them at belt-in y about -1.6, inside the crushing band
    # (-2 .. -0.995 below the input belt).
    return node(
        "GearGrinderBlock", None,
        [{"type": "BoxCollider2D",
          "fields": {"size": [1.4, 1.0], "isTrigger": True, "layer": GRINDER_LAYER}},
         {"type": "Animator", "fields": {"controller": "Animations/GearGrinderBlock"}},
         {"type": "ControlAnimation"},
         {"type": "GearGrinderBlock"}],
        [node("Frame", [0.0, 0.0, 0.0], [sprite("block_frame", MACHINE - 1)]),
         node("huang_GearLeft", [-BLOCK_OPEN, 0.0, 0.0], [sprite("block_left", MACHINE)],
              [node("nianya_R", [BLOCK_HALF, 0.0, 0.0])]),
         node("huang_GearRight", [BLOCK_OPEN, 0.0, 0.0], [sprite("block_right", MACHINE)],
              [node("nianya_L", [-BLOCK_HALF, 0.0, 0.0])]),
         node("Floor", [0.0, -0.45, 0.0],
              [{"type": "BoxCollider2D",
                "fields": {"size": [1.4, 0.1], "friction": 0.3, "layer": GRINDER_LAYER}}]),
         guard_wall()],
    )


# ---- animations ---------------------------------------------------------------


def track(path, prop, keys, interpolation=None):
    t = {"path": path, "property": prop, "keys": [{"t": k, "v": v} for k, v in keys]}
    if interpolation:
        t["interpolation"] = interpolation
    return t


def animations():
    out = {}
    # The material machine breathes; in the event look it glows red and works fast.
    for name, spr, period in (("materialMachine", "material_machine", 0.8),
                              ("materialMachine_red", "material_machine_red", 0.3)):
        out[f"MaterialMachine/{name}"] = {
            "name": name, "length": period, "loop": True,
            "tracks": [
                track("Body", "sprite", [(0, "engine/" + spr)]),
                track("Body", "scale", [(0, [1, 1]), (period / 2, [1.03, 0.96]), (period, [1, 1])],
                      "smooth"),
            ],
        }
    out["MaterialMachine"] = {
        "defaultState": "materialMachine",
        "states": [{"name": n, "clip": f"Animations/MaterialMachine/{n}", "loop": True}
                   for n in ("materialMachine", "materialMachine_red")],
    }
    # The piston pumps; fast in the accelerated look.
    for name, period in (("huosai", 1.2), ("huosai_1", 0.4)):
        out[f"Huosai/{name}"] = {
            "name": name, "length": period, "loop": True,
            "tracks": [track("Rod", "position",
                             [(0, [0, 0.15]), (period / 2, [0, 0.45]), (period, [0, 0.15])],
                             "smooth")],
        }
    out["Huosai"] = {
        "defaultState": "huosai",
        "states": [{"name": n, "clip": f"Animations/Huosai/{n}", "loop": True}
                   for n in ("huosai", "huosai_1")],
    }
    # The blocks meet once a cycle; the grinder sets the speed (0.2 x its
    # speed), so a level-1 line crushes every 3.6 s and a fast one 4 times a second.
    length = 0.5
    out["GearGrinderBlock/crush"] = {
        "name": "crush", "length": length, "loop": True,
        "tracks": [
            track("huang_GearLeft", "position",
                  [(0, [-BLOCK_OPEN, 0]), (0.35, [-BLOCK_SHUT, 0]), (0.4, [-BLOCK_SHUT, 0]),
                   (length, [-BLOCK_OPEN, 0])]),
            track("huang_GearRight", "position",
                  [(0, [BLOCK_OPEN, 0]), (0.35, [BLOCK_SHUT, 0]), (0.4, [BLOCK_SHUT, 0]),
                   (length, [BLOCK_OPEN, 0])]),
        ],
    }
    out["GearGrinderBlock"] = {
        "defaultState": "crush",
        "states": [{"name": "crush", "clip": "Animations/GearGrinderBlock/crush", "loop": True}],
    }
    return out


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for t in (belt_in(), belt_out(), gear_grinder(), gear_grinder_single(), gear_grinder_block()):
        write(os.path.join(PREFABS, t["name"] + ".json"), t)
    for name, doc in animations().items():
        write(os.path.join(ANIMS, name + ".json"), doc)
    print("wrote the belt and grinder templates and their animations")


if __name__ == "__main__":
    main()
