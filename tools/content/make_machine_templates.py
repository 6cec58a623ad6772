#!/usr/bin/env python3
"""Writes the three ice-cream machine templates (Prefabs/Lines/IceCream,
IceCreamBlock, IceCreamTwoBlock) in the layout of docs/line-layout.md.

Run from anywhere:  python3 tools/content/make_machine_templates.py
The output is committed; run it again after changing a number here.

Machine-local coordinates are belt-out coordinates (the machine stands at the
belt's origin, y 0 is the belt's top). The code places the nozzles, cones and
ice creams at the numbers the game fixes (nozzle local y 0.44 / 1.16, cone
local y -1.49, ice creams 0.78 / 0.48 above the plate); the parents below are
set so that those numbers land on the art: ice creams stand on their base
at about y 0.5 to 0.7, nozzles hang just above them.
"""

import json
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources",
                   "Prefabs", "Lines")

CONTROLLER = "Animations/Machines/nozzles"
NOZZLE_CENTRE_QUEUE = -1.457
NOZZLE_CENTRE_PLATE = -1.4
GAP = 0.35


def node(name, pos=None, comps=None, children=None, active=None, scale=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    t = {}
    if pos is not None:
        t["position"] = pos
    if scale is not None:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def sprite(name, order):
    return {"type": "SpriteRenderer", "fields": {"sprite": "engine/" + name, "orderInLayer": order}}


def animated():
    return [{"type": "Animator", "fields": {"controller": CONTROLLER}}, {"type": "ControlAnimation"}]


def lights(y):
    return node("lights", [-4.3, y, 0], None,
                [node("lightSp%d" % i, [0.3 * i, 0, 0], [sprite("light_on", 43)]) for i in range(4)])


def save(doc):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, doc["name"] + ".json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def queue_machine():
    holder_y = 0.4   # the cone holder on the rail
    nozzle_y = 2.0   # nozzle centre, just above a full ice cream
    return node("IceCream", [0, 0, 0],
        [{"type": "IceCream", "fields": {"gap": GAP, "minWaitNum": 5, "bottomSpeed": 0.5,
                                         "ani_penzui": "penzui", "ani_penzui_engine": "engine_01",
                                         "penzuilst": ["penzuis/penzui%d" % i for i in range(4)],
                                         "oneIceCreamTr": "cone"}}],
        [node("body", [-2.6, 0, 0], [sprite("scx_jiqi_06", 30)]),
         node("base", [-2.6, 0.0, 0], [sprite("scx_jiq_05", 31)]),
         node("cap", [-2.2, 2.95, 0], [sprite("scx_jiqi03", 32)]),
         node("head", [NOZZLE_CENTRE_QUEUE, nozzle_y + 0.45, 0], [sprite("scx_jiq_04", 41)] + animated()),
         node("penzuis", [0, nozzle_y - 0.44, 0], animated(),
              [node("penzui%d" % i, [NOZZLE_CENTRE_QUEUE + GAP * (i - 1.5), 0.44, 0],
                    [sprite("nozzle", 42)]) for i in range(4)]),
         lights(2.6),
         # The template of one cone; the machine copies it.
         node("cone", [2, -1.49, -2], [{"type": "OneIceCream"}],
              [node("bottom", [0, 1.49 + holder_y, 0], [sprite("cone_holder", 38)],
                    [node("cup", [0, 0.3, 0], [sprite("cone", 39)])])],
              active=False)])


def block_machine():
    cream_base = 0.5
    plate_y = cream_base - 0.78
    nozzle_y = cream_base + 0.9 + 0.45
    nozzles = []
    for i in range(4):
        nozzles.append(node("penzui%d" % i, [NOZZLE_CENTRE_PLATE + GAP * (i - 1.5), 1.16, 0],
                            [sprite("scx_red_pentou4", 42)] + animated(),
                            [node("penzui", [0, -0.35, 0], animated(),
                                  [node("tip", None, [sprite("nozzle", 43)], scale=[0.6, 0.6, 1])])]))
    return node("IceCreamBlock", [0, 0, 0],
        [{"type": "IceCreamBlock", "fields": {"gap": GAP, "bottomSpeed": 0.5, "bottomSpeedOffset": 1,
                                              "bottomOriX": NOZZLE_CENTRE_PLATE,
                                              "ani_penzui": "engine_huang_01",
                                              "ani_childPenzui": "scx_huang_penzui",
                                              "penzuilst": ["penzuis/penzui%d" % i for i in range(4)],
                                              "moveBottomTr": "moveBottomTr"}}],
        [node("body", [-2.6, 0, 0], [sprite("scx_red_jiqi", 30)]),
         node("penzuis", [0, nozzle_y - 1.16, 0], None, nozzles),
         node("moveBottomTr", [NOZZLE_CENTRE_PLATE, plate_y, 0], None,
              [node("pan", [0, cream_base - plate_y - 0.15, 0], [sprite("scx_red_pan", 38)])]),
         lights(2.6)])


def two_head_machine():
    cream_base = 0.5
    plate_y = cream_base - 0.48
    nozzle_y = cream_base + 0.9 + 0.45

    def head(i, x):
        return node("head%d" % i, [x, 0, 0], None,
            [node("engine", [0, nozzle_y + 0.5, 0], [sprite("scx_red_jiqi03", 41)] + animated()),
             node("nozzles", [0, nozzle_y, 0], animated(),
                  [node("penzui%d" % k, [GAP * (k - 0.5), 0, 0], [sprite("scx_red_xiqu1a", 42)])
                   for k in range(2)])])

    return node("IceCreamTwoBlock", [0, 0, 0],
        [{"type": "IceCreamTwoBlock", "fields": {"gap": GAP, "bottomSpeed": 0.5,
                                                 "bottomSpeedOffset": 1,
                                                 "bottomOriX": NOZZLE_CENTRE_PLATE,
                                                 "ani_penzui": "penzui",
                                                 "ani_penzui_engine": "engine_lan_01",
                                                 "penzuilst": ["head%d/nozzles/penzui%d" % (i // 2, i % 2)
                                                               for i in range(4)],
                                                 "moveBottomTr": "moveBottomTr"}}],
        # Drawn lower than the others, so the hopper mouth sits at the
        # one-gear lift's 2.25.
        [node("body", [-2.6, 0, 0], [sprite("mint_machine_body", 30)], scale=[1, 0.8, 1]),
         node("cap", [-2.2, 2.38, 0], [sprite("mint_machine_cap", 32)]),
         # Heads two nozzle spaces apart: four nozzles are centred on -1.4.
         head(0, NOZZLE_CENTRE_PLATE - GAP), head(1, NOZZLE_CENTRE_PLATE + GAP),
         node("moveBottomTr", [NOZZLE_CENTRE_PLATE, plate_y, 0], None,
              [node("part%d" % i, [0, cream_base - plate_y - 0.13, 0], [sprite("mint_plate", 38)])
               for i in range(2)]),
         lights(2.6)])


def main():
    save(queue_machine())
    save(block_machine())
    save(two_head_machine())


if __name__ == "__main__":
    main()
