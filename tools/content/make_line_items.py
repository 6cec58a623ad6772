#!/usr/bin/env python3
"""Writes the item templates the lines take from their pools.

    python3 tools/content/make_line_items.py

from the repository root rewrites assets/Resources/Prefabs/cream/:
  line1 .. line40        material item of line N (rides the input belt)
  line1_0 .. line40_0    a piece of it (rides the output belt)
  cream                  the cream material item every tenth item is
  cream_0 .. cream_2     its three pieces
  LitlePest1             the pest creature (its picture is set when it is born)

The bodies are tuned for the belts of Prefabs/Lines: belt segments have no
friction (an item is carried by the speed its check gives it, and a belt at
rest stops it by setting that speed to 0), so friction only matters between
items, where it lets them pile instead of sliding apart. No bounce, so items
land and stay down; some angular damping so a knocked item stops spinning.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Prefabs", "cream")

ITEM_RADIUS = 0.28  # docs/line-layout.md
PIECE_RADIUS = 0.14
ITEM_ORDER = 20  # draw order of items (docs/line-layout.md)

MATERIAL, CREAM, PEST = 0, 1, 2
# Physics layers (game/lines/LineTypes.h): pieces come out faster than the
# output belt spaces them, so they do not collide with one another nor with
# material items; each one lies on the belt and rides.
ITEM_LAYER, PIECE_LAYER = 0, 1


def body():
    return {
        "type": "Rigidbody2D",
        "fields": {
            "bodyType": "Dynamic",
            "gravityScale": 1.0,
            "linearDamping": 0.0,
            "angularDamping": 2.0,
        },
    }


def circle(radius, layer):
    return {
        "type": "CircleCollider2D",
        "fields": {
            "radius": radius,
            "density": 1.0,
            "friction": 0.3,
            "restitution": 0.0,
            "layer": layer,
        },
    }


def item(name, sprite, radius, component, item_type, layer=ITEM_LAYER):
    return {
        "name": name,
        "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": sprite, "orderInLayer": ITEM_ORDER}},
            body(),
            circle(radius, layer),
            {"type": component, "fields": {"itemType": item_type}},
        ],
    }


def templates():
    for n in range(1, 41):
        yield item(f"line{n}", f"engine/mat_{n:02d}", ITEM_RADIUS, "BeltItem", MATERIAL)
        yield item(f"line{n}_0", f"engine/mat_{n:02d}_p", PIECE_RADIUS, "BeltItemOut", MATERIAL,
                   PIECE_LAYER)
    yield item("cream", "engine/cream_item", ITEM_RADIUS, "BeltItem", CREAM)
    for k in range(3):
        yield item(f"cream_{k}", f"engine/cream_piece_{k}", PIECE_RADIUS, "BeltItemOut", CREAM,
                   PIECE_LAYER)
    yield pest_creature()


PEST_FADE_SECONDS = 2.0  # game/lines/BeltItems.h, PestItemLife::kRemoveSeconds
# Over the machines (30) and under the nozzles (40): once the belt has brought it
# to its end the creature waits in the grinder's mouth, and must be seen there.
PEST_ORDER = 35


def pest_creature():
    """The creature: its body and tagged collider on the root, the picture on
    the child "Sprite" with the fade and shrink that play when its time is up
    (never on their own: the creature starts them). The little bug drawn here
    stands in while a pest's own picture is missing."""
    fade = {"type": "HCTweenSpriteAlpha",
            "fields": {"IsStartRun": False, "style": 0, "StartAlpha": 1.0, "EndAlpha": 0.0,
                       "durtion": PEST_FADE_SECONDS}}
    shrink = {"type": "HCTweenScale",
              "fields": {"IsStartRun": False, "style": 0, "formScale": [1.0, 1.0, 1.0],
                         "toScale": [0.0, 0.0, 1.0], "animTime": PEST_FADE_SECONDS}}
    return {
        "name": "LitlePest1",
        "components": [
            body(),
            circle(ITEM_RADIUS, ITEM_LAYER),
            {"type": "ColliderTag", "fields": {"tag": "Pest"}},
            {"type": "PestItemLife", "fields": {"itemType": PEST}},
        ],
        "children": [{
            "name": "Sprite",
            "components": [
                {"type": "SpriteRenderer",
                 "fields": {"sprite": "engine/pest_small", "orderInLayer": PEST_ORDER}},
                fade,
                shrink,
            ],
        }],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    count = 0
    for t in templates():
        with open(os.path.join(OUT, t["name"] + ".json"), "w", encoding="utf-8") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
        count += 1
    print(f"wrote {count} templates to {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
