#!/usr/bin/env python3
"""Writes every SVG of assets/art/engine/ (the factory lines' atlas).

The machines come in three colour schemes each, the 40 material items and the
19 ice creams share a handful of shapes, so they are generated rather than
drawn one by one: change a colour or a shape here and rerun

    python3 tools/art/make_engine_art.py

from the repository root. The script also writes the contact sheets under
assets/Resources/Prefabs/Preview/ (EngineArt*.json) so every sprite can be
looked at with scoopworks-preview. Standard library only.
"""

import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "art", "engine")
PREVIEW = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Preview")

# ---------------------------------------------------------------- palette --
# Each hue: light, mid, deep, ink (outline). Values from docs/art-direction.md;
# the fruit hues that the UI never needed (purple, orange, red, leaf green,
# brown) follow the same light/mid/deep/ink pattern.
STEEL = dict(l="#A9CBEA", m="#6C9BC7", d="#3F6E9E", ink="#16375A")
BLUE = dict(l="#7DBAF0", m="#2A6CB8", d="#225AA0", ink="#143660")
YELLOW = dict(l="#FFF0A6", m="#FFD447", d="#F2A922", ink="#8A4B0B")
MINT = dict(l="#9FEBCB", m="#7FD8BE", d="#4CC99A", ink="#1F6B4E")
STRAW = dict(l="#FFD3DF", m="#FF8FAB", d="#E2486F", ink="#7A1838")
CREAM = dict(l="#FFFCF5", m="#FFF3DF", d="#F5E2C2", ink="#4A2A17")
CARAMEL = dict(l="#FFD89A", m="#EBA452", d="#C98540", ink="#4A2A17")
CHOC = dict(l="#A8724A", m="#7A4A2A", d="#5A3418", ink="#2E1A0E")
GREEN = dict(l="#9BEBAE", m="#66DC84", d="#12853F", ink="#07411F")
PURPLE = dict(l="#D9B8F0", m="#A56CD6", d="#7A3FA8", ink="#3E1A5E")
ORANGE = dict(l="#FFD9A0", m="#FFA64A", d="#F07E22", ink="#8A3E0B")
RED = dict(l="#FF9A9A", m="#F0485A", d="#C42A3E", ink="#6E1020")
GREY = dict(l="#F0F0F0", m="#D0D0D0", d="#A8A8A8", ink="#8A8A8A")
WHITE = "#FFFFFF"
SHADOW = "#2E1A0E"

# A family keeps its trim in every variant unless the trim would vanish on the
# body (yellow trim on the yellow steel machine turns steel).
TRIM_YELLOW = dict(l="#FFF0A6", m="#FFC83A", d="#F2A922", ink="#8A4B0B")
TRIM_CHOC = dict(l="#A8724A", m="#7A4A2A", d="#5A3418", ink="#2E1A0E")
TRIM_CREAM = dict(l="#FFFCF5", m="#FFF3DF", d="#F5E2C2", ink="#7A1838")
TRIM_STEEL = dict(l="#A9CBEA", m="#6C9BC7", d="#3F6E9E", ink="#16375A")


# ------------------------------------------------------------ svg builder --
class Doc:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.body, self.n = [], [], 0

    def _id(self, p):
        self.n += 1
        return f"{p}{self.n}"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        i = self._id("g")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in _stops(stops))
        self.defs.append(f'<linearGradient id="{i}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>')
        return f"url(#{i})"

    def rad(self, stops, cx=0.35, cy=0.3, r=0.75):
        i = self._id("r")
        s = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in _stops(stops))
        self.defs.append(f'<radialGradient id="{i}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>')
        return f"url(#{i})"

    def clip(self, d):
        i = self._id("c")
        self.defs.append(f'<clipPath id="{i}"><path d="{d}"/></clipPath>')
        return f"url(#{i})"

    def add(self, *els):
        self.body.extend(els)

    def text(self):
        head = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{self.w}" '
                f'height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n')
        defs = "  <defs>\n" + "".join(f"    {d}\n" for d in self.defs) + "  </defs>\n" if self.defs else ""
        return head + defs + "".join(f"  {b}\n" for b in self.body) + "</svg>\n"


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], None))
        else:
            out.append(s)
    return out


def op(a):
    return "" if a is None else f' stop-opacity="{a}"'


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


SPRITES = {}  # name -> (w, h)


def save(name, doc, sidecar=None):
    SPRITES[name] = (doc.w, doc.h)
    with open(os.path.join(OUT, name + ".svg"), "w") as fh:
        fh.write(doc.text())
    side = os.path.join(OUT, name + ".json")
    if sidecar:
        with open(side, "w") as fh:
            fh.write(json.dumps(sidecar, separators=(",", ":")) + "\n")


# ------------------------------------------------------------- primitives --
def P(d, fill, extra=""):
    return f'<path d="{d}" fill="{fill}"{extra}/>'


def ink(d, c, w):
    """The outline: the same shape stroked in ink, drawn under the face."""
    return (f'<path d="{d}" fill="{c}" stroke="{c}" stroke-width="{f(w)}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def ol(doc, d, fill, inkc, w=8, evenodd=False):
    rule = ' fill-rule="evenodd"' if evenodd else ""
    doc.add(ink(d, inkc, w).replace("/>", rule + "/>"), P(d, fill, rule))


def line(d, c, w, opacity=None, cap="round"):
    o = f' stroke-opacity="{opacity}"' if opacity is not None else ""
    return (f'<path d="{d}" fill="none" stroke="{c}" stroke-width="{f(w)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"{o}/>')


def circ(cx, cy, r):
    return (f"M{f(cx - r)} {f(cy)} A{f(r)} {f(r)} 0 1 0 {f(cx + r)} {f(cy)} "
            f"A{f(r)} {f(r)} 0 1 0 {f(cx - r)} {f(cy)} Z")


def ell(cx, cy, rx, ry):
    return (f"M{f(cx - rx)} {f(cy)} A{f(rx)} {f(ry)} 0 1 0 {f(cx + rx)} {f(cy)} "
            f"A{f(rx)} {f(ry)} 0 1 0 {f(cx - rx)} {f(cy)} Z")


def rr(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{f(x + r)} {f(y)} H{f(x + w - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w)} {f(y + r)} "
            f"V{f(y + h - r)} A{f(r)} {f(r)} 0 0 1 {f(x + w - r)} {f(y + h)} H{f(x + r)} "
            f"A{f(r)} {f(r)} 0 0 1 {f(x)} {f(y + h - r)} V{f(y + r)} A{f(r)} {f(r)} 0 0 1 {f(x + r)} {f(y)} Z")


def poly(pts, close=True):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def smooth(pts):
    """Closed curve through the midpoints of pts, pts as control points."""
    n = len(pts)
    mids = [((pts[i][0] + pts[(i + 1) % n][0]) / 2, (pts[i][1] + pts[(i + 1) % n][1]) / 2) for i in range(n)]
    d = f"M{f(mids[-1][0])} {f(mids[-1][1])}"
    for i in range(n):
        d += f" Q{f(pts[i][0])} {f(pts[i][1])} {f(mids[i][0])} {f(mids[i][1])}"
    return d + " Z"


def blob(cx, cy, r, n, jitter, seed=1, squash=1.0, rot=0.0):
    pts = []
    for i in range(n):
        a = rot + 2 * math.pi * i / n
        k = 1 + jitter * math.sin(seed * 12.9898 + i * 78.233) * 0.9
        pts.append((cx + math.cos(a) * r * k, cy + math.sin(a) * r * k * squash))
    return smooth(pts)


def gear_d(cx, cy, n, ro, ri, top=0.16, base=0.28, rot=0.0):
    pts = []
    step = 2 * math.pi / n
    for i in range(n):
        a = rot + i * step
        for da, r in ((-base, ri), (-top, ro), (top, ro), (base, ri)):
            pts.append((cx + math.cos(a + da * step) * r, cy + math.sin(a + da * step) * r))
    return poly(pts)


def sparkle(doc, x, y, rx, ry, rot=-30, a=0.85):
    doc.add(f'<ellipse cx="{f(x)}" cy="{f(y)}" rx="{f(rx)}" ry="{f(ry)}" fill="{WHITE}" '
            f'fill-opacity="{a}" transform="rotate({rot} {f(x)} {f(y)})"/>')


def shine(doc, d, w, a=0.6):
    doc.add(line(d, WHITE, w, a))


def face(doc, c):
    """Vertical face gradient: light at 0, mid at 0.34, deep at 1."""
    return doc.lin([(0, c["l"]), (0.34, c["m"]), (1, c["d"])])


def roundg(doc, c):
    return doc.rad([(0, c["l"]), (0.55, c["m"]), (1, c["d"])])


def bolt(doc, x, y, r, c):
    doc.add(P(circ(x, y, r + 1.5), c["ink"]), P(circ(x, y, r), c["l"]),
            P(circ(x + r * 0.25, y + r * 0.25, r * 0.55), c["d"]))


# -------------------------------------------------------------- machines --
FAMILIES = {
    # family: [(scheme body, trim) for base, blue, yellow]
    "steel": [(STEEL, TRIM_YELLOW), (BLUE, TRIM_YELLOW), (YELLOW, TRIM_STEEL)],
    "mint": [(MINT, TRIM_CHOC), (BLUE, TRIM_CHOC), (YELLOW, TRIM_CHOC)],
    "straw": [(STRAW, TRIM_CREAM), (BLUE, TRIM_CREAM), (YELLOW, TRIM_CREAM)],
}
NAMES = {
    "steel_body": ["scx_jiqi_06", "scx_blue_jiqi_06", "scx_yellow_jiq_06"],
    "steel_head": ["scx_jiq_04", "scx_blue_jiq_04", "scx_yellow_jiq_04"],
    "steel_base": ["scx_jiq_05", "scx_blue_jiq_05", "scx_yellow_jiq_05"],
    "steel_cap": ["scx_jiqi03", "scx_blue_jiqi03", "scx_yellow_jiq_03"],
    "mint_nozzle": ["scx_red_xiqu1a", "scx_lan_xiqu1a", "scx_yellow_xiqu1a"],
    "mint_head": ["scx_red_jiqi03", "scx_lan_jiqi03", "scx_yellow_jiqi03"],
    "straw_body": ["scx_red_jiqi", "scx_blue_jiqi", "scx_huang_jiqi"],
    "straw_nozzle": ["scx_red_pentou4", "scx_blue_pentou4", "scx_huang_pentou4"],
    "straw_plate": ["scx_red_pan", "scx_blue_pan", "scx_huang_pan"],
}


def steel_body(c, t):
    """Two-gear machine: a squat block with a funnel hopper, two gear bays."""
    doc = Doc(400, 290)
    # hopper: the mouth sits at x 240 (world -2.2), 20 px below the top
    hop = poly([(178, 14), (302, 14), (270, 84), (210, 84)])
    ol(doc, hop, doc.lin([(0, c["l"]), (0.5, c["m"]), (1, c["d"])], 0, 0, 1, 0), c["ink"])
    doc.add(P(rr(172, 8, 136, 16, 8), c["ink"]), P(rr(176, 11, 128, 10, 5), face(doc, t)))
    body = rr(12, 76, 376, 206, 36)
    doc.add(P(rr(18, 86, 376, 200, 36), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, body, face(doc, c), c["ink"])
    doc.add(P(rr(24, 84, 352, 30, 15), WHITE, ' fill-opacity="0.28"'))
    # trim band
    doc.add(P(rr(12, 124, 376, 26, 4), c["ink"]), P(rr(12, 128, 376, 18, 2), face(doc, t)))
    doc.add(line("M18 132 H382", t["l"], 3, 0.9))
    # two gear bays
    for x, y, r in ((92, 212, 54), (190, 224, 40)):
        doc.add(P(circ(x, y, r + 4), c["ink"]), P(circ(x, y, r), doc.lin([(0, c["d"]), (1, c["ink"])])))
        doc.add(P(circ(x, y, r - 8), SHADOW, ' fill-opacity="0.22"'))
        # a gear silhouette, so the bay reads even before a gear turns in it
        doc.add(P(gear_d(x, y, 10 if r > 45 else 8, r - 10, r - 17) + " " + circ(x, y, r * 0.22), c["m"],
                  ' fill-opacity="0.55" fill-rule="evenodd"'))
        doc.add(line(f"M{x - r + 6} {y - 10} A{r - 6} {r - 6} 0 0 1 {x - 10} {y - r + 6}", c["l"], 3, 0.7))
    # control window with a dial on the right
    doc.add(P(rr(266, 166, 100, 88, 18), c["ink"]), P(rr(271, 171, 90, 78, 14), doc.lin([(0, CREAM["l"]), (1, CREAM["d"])])))
    doc.add(P(circ(316, 210, 24), t["ink"]), P(circ(316, 210, 20), face(doc, t)))
    doc.add(line("M316 210 L330 196", c["ink"], 5), P(circ(316, 210, 5), c["ink"]))
    sparkle(doc, 284, 182, 8, 4)
    for x in (40, 360):
        bolt(doc, x, 100, 6, c)
        bolt(doc, x, 262, 6, c)
    sparkle(doc, 44, 170, 10, 5)
    return doc


def steel_head(c, t):
    """Nozzle head housing: a rounded box over the nozzles, lights in a row."""
    doc = Doc(180, 70)
    body = rr(6, 6, 168, 54, 20)
    doc.add(P(rr(10, 12, 168, 54, 20), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, body, face(doc, c), c["ink"])
    doc.add(P(rr(6, 42, 168, 14, 6), c["ink"]), P(rr(10, 44, 160, 10, 5), face(doc, t)))
    doc.add(P(rr(16, 10, 148, 12, 6), WHITE, ' fill-opacity="0.3"'))
    for x in (54, 90, 126):
        doc.add(P(circ(x, 28, 8), c["ink"]), P(circ(x, 28, 5), c["d"]))
    sparkle(doc, 20, 16, 6, 3)
    return doc


def steel_base(c, t):
    """Machine base / cone rail: a long rail on feet with a trim stripe."""
    doc = Doc(420, 50)
    doc.add(P(rr(10, 14, 406, 32, 14), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, rr(6, 8, 408, 34, 14), face(doc, c), c["ink"])
    doc.add(P(rr(6, 18, 408, 12, 3), c["ink"]), P(rr(6, 20, 408, 8, 2), face(doc, t)))
    doc.add(P(rr(18, 10, 384, 6, 3), WHITE, ' fill-opacity="0.35"'))
    for x in range(30, 400, 60):
        bolt(doc, x, 36, 3, c)
    return doc


def steel_cap(c, t):
    """Hopper cap: a dome lid with a knob."""
    doc = Doc(140, 50)
    lid = "M8 42 Q8 18 70 16 Q132 18 132 42 Z"
    ol(doc, lid, face(doc, c), c["ink"])
    ol(doc, rr(4, 34, 132, 12, 6), face(doc, t), t["ink"], 6)
    ol(doc, rr(58, 4, 24, 14, 7), face(doc, t), t["ink"], 6)
    shine(doc, "M24 30 Q36 22 56 21", 4, 0.6)
    return doc


def nozzle_shape(doc, c, t, w=40, h=70, bulb=False):
    cx = w / 2
    ol(doc, rr(4, 4, w - 8, 16, 6), face(doc, t), t["ink"], 6)
    if bulb:
        body = f"M{cx - 14} 20 H{cx + 14} Q{cx + 17} 40 {cx + 6} 54 L{cx + 4} 64 H{cx - 4} L{cx - 6} 54 Q{cx - 17} 40 {cx - 14} 20 Z"
    else:
        body = f"M{cx - 12} 20 H{cx + 12} L{cx + 8} 52 L{cx + 5} 64 H{cx - 5} L{cx - 8} 52 Z"
    ol(doc, body, doc.lin([(0, c["l"]), (0.45, c["m"]), (1, c["d"])], 0, 0, 1, 0), c["ink"], 6)
    # star tip ridges
    for dx in (-3, 0, 3):
        doc.add(line(f"M{cx + dx} 54 L{cx + dx * 1.3} 63", c["ink"], 1.5, 0.6))
    if bulb:
        doc.add(P(rr(cx - 13, 38, 26, 6, 3), t["m"]))
    shine(doc, f"M{cx - 7} 24 L{cx - 5} 46", 3, 0.6)
    doc.add(line(f"M{cx - 10} 8 H{cx + 6}", WHITE, 2, 0.6))
    return doc


def mint_head(c, t):
    """One-gear nozzle head: a rounded cap that carries two nozzles."""
    doc = Doc(150, 60)
    doc.add(P(rr(10, 12, 136, 44, 18), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, rr(6, 6, 138, 44, 20), face(doc, c), c["ink"])
    doc.add(P(rr(6, 36, 138, 12, 6), c["ink"]), P(rr(10, 38, 130, 8, 4), face(doc, t)))
    doc.add(P(rr(18, 9, 114, 10, 5), WHITE, ' fill-opacity="0.32"'))
    # the single gear emblem of the family
    doc.add(P(gear_d(75, 24, 8, 11, 8), c["ink"], ' stroke="%s" stroke-width="3" stroke-linejoin="round"' % c["ink"]))
    doc.add(P(gear_d(75, 24, 8, 10, 7), CREAM["l"]), P(circ(75, 24, 3.5), c["ink"]))
    sparkle(doc, 20, 15, 6, 3)
    return doc


def mint_body(c, t):
    """One-gear machine: a hopper tower on a low wide body, a plate rail below."""
    doc = Doc(400, 290)
    # the tower carries the hopper so the mouth lands at x 240, 20 px down,
    # like the other families; the stepped outline is this family's alone
    body = ("M14 262 V150 Q14 120 44 120 H168 V58 Q168 34 192 34 H288 Q312 34 312 58 V120 H356 "
            "Q386 120 386 150 V262 Q386 282 366 282 H34 Q14 282 14 262 Z")
    doc.add(P(body, SHADOW, ' fill-opacity="0.2" transform="translate(6 6)"'))
    ol(doc, body, face(doc, c), c["ink"])
    shine(doc, "M30 146 Q34 132 60 130", 6, 0.45)
    shine(doc, "M182 70 Q184 48 204 46", 6, 0.45)
    # round hopper mouth in a chocolate collar
    doc.add(P(ell(240, 22, 64, 16), c["ink"]), P(ell(240, 22, 58, 11), face(doc, t)))
    doc.add(P(ell(240, 23, 44, 7), SHADOW, ' fill-opacity="0.55"'))
    doc.add(line("M196 16 Q220 11 250 11", t["l"], 3, 0.8))
    # collar band across the shoulders
    doc.add(P(rr(14, 150, 372, 20, 4), c["ink"]), P(rr(14, 153, 372, 14, 2), face(doc, t)))
    doc.add(line("M22 157 H378", t["l"], 2.5, 0.8))
    # the one big gear the family grinds with, half behind a porthole rim
    gx, gy = 110, 204
    doc.add(P(circ(gx, gy, 52), c["ink"]), P(circ(gx, gy, 47), doc.lin([(0, c["d"]), (1, c["ink"])])))
    doc.add(P(gear_d(gx, gy, 12, 42, 33, rot=0.12) + " " + circ(gx, gy, 9), CREAM["l"],
              f' fill-rule="evenodd" stroke="{c["ink"]}" stroke-width="3" stroke-linejoin="round"'))
    doc.add(P(circ(gx, gy, 24), face(doc, t)), P(circ(gx + 8, gy - 6, 6), c["ink"]))
    doc.add(line(f"M{gx - 44} {gy - 14} A46 46 0 0 1 {gx - 14} {gy - 44}", WHITE, 3, 0.6))
    # a gauge window on the tower
    doc.add(P(rr(206, 66, 68, 40, 12), c["ink"]), P(rr(210, 70, 60, 32, 9), doc.lin([(0, CREAM["l"]), (1, CREAM["d"])])))
    doc.add(line("M222 94 Q240 74 258 94", c["d"], 4), line("M240 96 L252 82", t["ink"], 4))
    # a dot panel on the right
    for k, y in enumerate((196, 226)):
        for x in (272, 306, 340):
            doc.add(P(circ(x, y, 9), c["ink"]), P(circ(x, y, 6), c["l"] if (x + k) % 2 else t["m"]))
    # rail slot at the bottom: open at the left edge, where the plate slides out
    doc.add(P(rr(0, 258, 300, 20, 8), c["ink"]), P(rr(0, 261, 294, 14, 6), SHADOW, ' fill-opacity="0.6"'))
    doc.add(P(rr(0, 270, 296, 5, 2), face(doc, t)))
    ol(doc, rr(4, 260, 66, 10, 5), face(doc, STEEL), STEEL["ink"], 4)
    for x in (40, 360):
        bolt(doc, x, 136, 6, c)
    bolt(doc, 360, 264, 6, c)
    sparkle(doc, 196, 52, 8, 4)
    return doc


def mint_plate():
    doc = Doc(150, 26)
    doc.add(P(rr(10, 10, 138, 14, 7), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, rr(6, 6, 138, 14, 7), face(doc, MINT), MINT["ink"])
    doc.add(P(rr(6, 14, 138, 5, 2), TRIM_CHOC["m"]))
    doc.add(P(rr(14, 7, 100, 4, 2), WHITE, ' fill-opacity="0.5"'))
    for x in (20, 130):
        doc.add(P(circ(x, 13, 3), MINT["ink"]))
    return doc


def mint_cap():
    """Hopper cap: a flat-topped lid with a gear knob, the family's mark."""
    doc = Doc(140, 50)
    ol(doc, "M10 42 L20 20 Q22 16 28 16 H112 Q118 16 120 20 L130 42 Z", face(doc, MINT), MINT["ink"])
    ol(doc, rr(4, 34, 132, 12, 6), face(doc, TRIM_CHOC), TRIM_CHOC["ink"], 6)
    doc.add(P(gear_d(70, 12, 8, 10, 7), MINT["ink"], f' stroke="{MINT["ink"]}" stroke-width="4" stroke-linejoin="round"'))
    doc.add(P(gear_d(70, 12, 8, 9, 6), CREAM["l"]), P(circ(70, 12, 3), MINT["ink"]))
    shine(doc, "M28 30 L34 22 H58", 4, 0.6)
    return doc


def straw_body(c, t):
    """Crushing-block machine: an arched body under a scalloped cream awning."""
    doc = Doc(400, 290)
    body = "M14 254 V110 Q14 26 200 22 Q386 26 386 110 V254 Q386 282 358 282 H42 Q14 282 14 254 Z"
    doc.add(P("M20 260 V116 Q20 32 206 28 Q392 32 392 116 V260 Q392 286 364 286 H48 Q20 286 20 260 Z", SHADOW, ' fill-opacity="0.2"'))
    ol(doc, body, face(doc, c), c["ink"])
    shine(doc, "M40 96 Q60 46 150 36", 10, 0.3)
    # scalloped awning band
    sc = "M14 110 H386 V136"
    for i in range(8):
        x0 = 386 - i * 46.5
        sc += f" Q{f(x0 - 23.25)} 160 {f(x0 - 46.5)} 136"
    sc += " Z"
    ol(doc, sc, face(doc, t), c["ink"])
    for i in range(8):
        doc.add(P(rr(14 + i * 46.5 + 18, 112, 10, 22, 5), c["m"], ' fill-opacity="0.7"'))
    # porthole with a swirl
    doc.add(P(circ(200, 212, 52), c["ink"]), P(circ(200, 212, 46), face(doc, t)))
    doc.add(P(circ(200, 212, 36), doc.lin([(0, CREAM["l"]), (1, STRAW["l"])])))
    doc.add(line("M176 228 Q200 238 222 224 Q232 208 214 198 Q198 192 192 206 Q190 216 204 214", c["d"], 7))
    sparkle(doc, 182, 190, 8, 4)
    # two crushing-block plaques either side
    for x in (52, 298):
        doc.add(P(rr(x, 176, 50, 80, 12), c["ink"]), P(rr(x + 4, 180, 42, 72, 9), face(doc, t)))
        for k in range(3):
            doc.add(P(poly([(x + 8, 192 + k * 20), (x + 25, 184 + k * 20), (x + 42, 192 + k * 20)], False), "none",
                      f' stroke="{c["d"]}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"'))
    sparkle(doc, 56, 94, 12, 6)
    return doc


def straw_plate(c, t):
    doc = Doc(160, 30)
    doc.add(P(ell(82, 20, 74, 8), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, ell(80, 15, 74, 10), face(doc, c), c["ink"])
    doc.add(P(ell(80, 13, 60, 6), face(doc, t)))
    doc.add(P(ell(66, 11, 20, 2), WHITE, ' fill-opacity="0.6"'))
    return doc


def make_machines():
    for k, (c, t) in enumerate(FAMILIES["steel"]):
        save(NAMES["steel_body"][k], steel_body(c, t), {"pivot": [0.5, 0]})
        save(NAMES["steel_head"][k], steel_head(c, t))
        save(NAMES["steel_base"][k], steel_base(c, t))
        save(NAMES["steel_cap"][k], steel_cap(c, t))
    for k, (c, t) in enumerate(FAMILIES["mint"]):
        save(NAMES["mint_nozzle"][k], nozzle_shape(Doc(40, 70), c, t))
        save(NAMES["mint_head"][k], mint_head(c, t))
    c, t = FAMILIES["mint"][0]
    save("mint_machine_body", mint_body(c, t), {"pivot": [0.5, 0]})
    save("mint_plate", mint_plate())
    save("mint_machine_cap", mint_cap())
    for k, (c, t) in enumerate(FAMILIES["straw"]):
        save(NAMES["straw_body"][k], straw_body(c, t), {"pivot": [0.5, 0]})
        save(NAMES["straw_nozzle"][k], nozzle_shape(Doc(40, 70), c, t, bulb=True))
        save(NAMES["straw_plate"][k], straw_plate(c, t))


# ---------------------------------------------------------- shared parts --
def make_wall():
    # Tiles vertically: nothing crosses the top or bottom edge but the flat
    # colour, and the baseboard at the bottom separates two rows.
    doc = Doc(1080, 480)
    doc.add(f'<rect x="0" y="0" width="1080" height="480" fill="{CREAM["m"]}"/>')
    for i in range(4):
        x = 14 + i * 270
        doc.add(P(rr(x, 22, 242, 396, 28), CARAMEL["l"], ' fill-opacity="0.55"'))
        doc.add(P(rr(x + 6, 28, 230, 384, 24), doc.lin([(0, CREAM["l"]), (1, CREAM["d"])])))
        doc.add(P(rr(x + 20, 40, 202, 14, 7), WHITE, ' fill-opacity="0.5"'))
        for bx, by in ((x + 20, 70), (x + 222, 70), (x + 20, 394), (x + 222, 394)):
            doc.add(P(circ(bx, by, 6), CARAMEL["d"], ' fill-opacity="0.55"'), P(circ(bx - 1, by - 1, 3), CREAM["l"]))
    # a mint tile band above the baseboard, the wall's accent
    doc.add(P(rr(0, 428, 1080, 24, 0), MINT["ink"], ' fill-opacity="0.35"'))
    tiles = " ".join(rr(i * 24 + 1, 430 + (i % 2) * 0, 22, 20, 4) for i in range(45))
    doc.add(P(tiles, doc.lin([(0, MINT["l"]), (1, MINT["m"])])))
    doc.add(P(" ".join(rr(i * 48 + 4, 432, 14, 4, 2) for i in range(23)), WHITE, ' fill-opacity="0.6"'))
    doc.add(P(rr(0, 452, 1080, 28, 0), doc.lin([(0, CARAMEL["l"]), (0.4, CARAMEL["m"]), (1, CARAMEL["d"])])))
    doc.add(P(rr(0, 452, 1080, 4, 0), CHOC["m"], ' fill-opacity="0.5"'))
    doc.add(P(rr(0, 476, 1080, 4, 0), CHOC["d"], ' fill-opacity="0.6"'))
    save("factory_wall", doc)


def belt_frame(name, w):
    doc = Doc(w, 60)
    # the rubber band on top, the frame below it with rollers showing
    ol(doc, rr(6, 6, w - 12, 46, 22), face(doc, STEEL), STEEL["ink"])
    doc.add(P(rr(14, 8, w - 28, 11, 5.5), CHOC["d"]), P(rr(18, 10, w - 36, 4, 2), CHOC["l"], ' fill-opacity="0.6"'))
    doc.add(P(rr(18, 22, w - 36, 22, 11), STEEL["ink"]))
    n = (w - 40) // 44
    gap = (w - 40) / n
    for i in range(n + 1):
        x = 20 + i * gap
        doc.add(P(circ(x, 33, 9), doc.rad([(0, STEEL["l"]), (1, STEEL["d"])])), P(circ(x, 33, 3), STEEL["ink"]))
    doc.add(P(rr(16, 46, w - 32, 4, 2), STEEL["d"]))
    sparkle(doc, 20, 22, 5, 2.5)
    save(name, doc)


def make_belts():
    belt_frame("belt_frame_in", 440)
    belt_frame("belt_frame_out", 520)
    doc = Doc(24, 14)
    ol(doc, rr(3, 3, 18, 8, 4), face(doc, CARAMEL), CHOC["ink"], 4)
    doc.add(P(rr(5, 4, 12, 2, 1), WHITE, ' fill-opacity="0.6"'))
    save("belt_cleat", doc)
    doc = Doc(24, 14)
    doc.add(line("M2 4 H8", YELLOW["m"], 2), line("M2 10 H6", STRAW["m"], 2))
    ol(doc, rr(8, 3, 13, 8, 4), doc.lin([(0, YELLOW["l"]), (0.4, YELLOW["m"]), (1, ORANGE["d"])]), ORANGE["ink"], 4)
    doc.add(line("M3 7 H9", ORANGE["m"], 2))
    doc.add(P(rr(10, 4, 8, 2, 1), WHITE, ' fill-opacity="0.7"'))
    save("belt_cleat_fast", doc)
    doc = Doc(48, 48)
    ol(doc, circ(24, 24, 19), roundg(doc, STEEL), STEEL["ink"])
    doc.add(P(circ(24, 24, 12), STEEL["d"]))
    for a in range(0, 360, 120):
        r = math.radians(a)
        doc.add(line(f"M24 24 L{f(24 + 11 * math.cos(r))} {f(24 + 11 * math.sin(r))}", YELLOW["m"], 4))
    doc.add(P(circ(24, 24, 4), STEEL["ink"]))
    shine(doc, "M11 20 A14 14 0 0 1 20 10", 3, 0.7)
    save("belt_roller", doc)


def gear_sprite(name, size, n, c, hub, holes):
    doc = Doc(size, size)
    cx = cy = size / 2
    ro = size / 2 - 5
    ri = ro * (0.78 if size > 70 else 0.74)
    g = gear_d(cx, cy, n, ro, ri)
    hr = ri * 0.52
    hole = ""
    for i in range(holes):
        a = 2 * math.pi * i / holes + 0.4
        hole += " " + circ(cx + math.cos(a) * hr, cy + math.sin(a) * hr, ri * 0.17)
    ol(doc, g + hole, doc.lin([(0, c["l"]), (0.5, c["m"]), (1, c["d"])], 0.2, 0, 0.8, 1), c["ink"], 8, True)
    doc.add(P(circ(cx, cy, ri * 0.3 + 3), c["ink"]), P(circ(cx, cy, ri * 0.3), hub["m"]), P(circ(cx, cy, ri * 0.12), c["ink"]))
    shine(doc, f"M{f(cx - ri * 0.8)} {f(cy - ri * 0.2)} A{f(ri * 0.82)} {f(ri * 0.82)} 0 0 1 {f(cx - ri * 0.2)} {f(cy - ri * 0.8)}", 3, 0.65)
    save(name, doc)


def make_gears():
    gear_sprite("gear_big", 96, 12, STEEL, YELLOW, 4)
    gear_sprite("gear_small", 64, 9, STEEL, YELLOW, 3)
    doc = Doc(120, 120)
    for i, (a0, col) in enumerate(((200, YELLOW["m"]), (20, YELLOW["m"]), (110, ORANGE["m"]), (290, ORANGE["m"]))):
        r = 52 - (i % 2) * 6
        a1 = a0 + 70
        x0, y0 = 60 + r * math.cos(math.radians(a0)), 60 + r * math.sin(math.radians(a0))
        x1, y1 = 60 + r * math.cos(math.radians(a1)), 60 + r * math.sin(math.radians(a1))
        doc.add(line(f"M{f(x0)} {f(y0)} A{r} {r} 0 0 1 {f(x1)} {f(y1)}", ORANGE["ink"], 9, 0.35))
        doc.add(line(f"M{f(x0)} {f(y0)} A{r} {r} 0 0 1 {f(x1)} {f(y1)}", col, 5))
        doc.add(line(f"M{f(x0)} {f(y0)} A{r} {r} 0 0 1 {f(x1)} {f(y1)}", WHITE, 2, 0.8))
    save("gear_speed", doc)


def make_piston():
    doc = Doc(60, 90)
    ol(doc, rr(8, 14, 44, 68, 12), doc.lin([(0, STEEL["l"]), (0.5, STEEL["m"]), (1, STEEL["d"])], 0, 0, 1, 0), STEEL["ink"])
    ol(doc, rr(4, 6, 52, 14, 6), face(doc, TRIM_YELLOW), YELLOW["ink"], 6)
    ol(doc, rr(4, 72, 52, 12, 6), face(doc, TRIM_YELLOW), YELLOW["ink"], 6)
    for y in (34, 48, 62):
        doc.add(line(f"M14 {y} H46", STEEL["ink"], 2, 0.5))
    shine(doc, "M15 26 V60", 4, 0.55)
    save("piston_body", doc)
    doc = Doc(24, 80)
    ol(doc, rr(7, 4, 10, 62, 5), doc.lin([(0, STEEL["l"]), (0.5, GREY["l"]), (1, STEEL["d"])], 0, 0, 1, 0), STEEL["ink"], 6)
    ol(doc, rr(4, 62, 16, 14, 5), face(doc, STEEL), STEEL["ink"], 6)
    save("piston_rod", doc)


def material_machine(name, c, t, stars):
    """The dispenser that drops items onto the input belt."""
    doc = Doc(180, 150)
    doc.add(P(rr(20, 18, 152, 96, 26), SHADOW, ' fill-opacity="0.2"'))
    # chute under the box: items leave it at the bottom centre
    ol(doc, poly([(64, 104), (116, 104), (106, 140), (74, 140)]), doc.lin([(0, STEEL["l"]), (1, STEEL["d"])], 0, 0, 1, 0), STEEL["ink"])
    doc.add(P(rr(72, 134, 36, 8, 4), STEEL["ink"]))
    ol(doc, rr(14, 10, 152, 98, 26), face(doc, c), c["ink"])
    doc.add(P(rr(24, 14, 132, 16, 8), WHITE, ' fill-opacity="0.3"'))
    # a window showing fruit inside
    doc.add(P(rr(40, 32, 100, 56, 18), c["ink"]), P(rr(45, 37, 90, 46, 14), doc.lin([(0, CREAM["l"]), (1, CREAM["d"])])))
    for x, y, col in ((66, 66, STRAW), (90, 70, YELLOW), (112, 64, MINT), (78, 54, ORANGE), (102, 52, PURPLE)):
        doc.add(P(circ(x, y, 9), col["ink"]), P(circ(x, y, 7), col["m"]), P(circ(x - 2, y - 3, 2.2), WHITE, ' fill-opacity="0.8"'))
    doc.add(line("M52 44 L60 40", WHITE, 4, 0.8))
    doc.add(P(rr(14, 92, 152, 14, 6), c["ink"]), P(rr(18, 94, 144, 9, 4), face(doc, t)))
    if stars:
        for x, y, r in ((28, 30, 8), (152, 30, 8), (24, 74, 6), (156, 74, 6)):
            star = star_d(x, y, r, r * 0.45)
            ol(doc, star, YELLOW["m"], YELLOW["ink"], 3)
    else:
        bolt(doc, 28, 30, 4, c)
        bolt(doc, 152, 30, 4, c)
        bolt(doc, 28, 76, 4, c)
        bolt(doc, 152, 76, 4, c)
    sparkle(doc, 30, 20, 7, 3.5)
    save(name, doc)


def star_d(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def make_material_machine():
    material_machine("material_machine", CARAMEL, TRIM_STEEL, False)
    material_machine("material_machine_red", STRAW, TRIM_YELLOW, True)
    doc = Doc(60, 60)
    ol(doc, circ(30, 26, 20), roundg(doc, YELLOW), YELLOW["ink"])
    ol(doc, poly([(22, 44), (38, 44), (30, 56)]), YELLOW["m"], YELLOW["ink"], 6)
    doc.add(line("M30 16 V30", YELLOW["ink"], 6), line("M23 24 L30 32 L37 24", YELLOW["ink"], 6))
    sparkle(doc, 20, 16, 5, 2.5)
    save("material_marker", doc)


def make_grinder():
    # Frame round the gears: the middle is open so the gears behind show.
    doc = Doc(180, 200)
    outer = rr(8, 20, 164, 172, 30)
    hole = rr(30, 40, 120, 120, 20)
    doc.add(P(rr(14, 28, 164, 168, 30) + " " + hole, SHADOW, ' fill-opacity="0.18" fill-rule="evenodd"'))
    ol(doc, outer + " " + hole, face(doc, STEEL), STEEL["ink"], 8, True)
    # funnel lips at the top where items drop in
    ol(doc, poly([(8, 6), (54, 6), (66, 40), (30, 40)]), face(doc, TRIM_YELLOW), YELLOW["ink"], 6)
    ol(doc, poly([(126, 6), (172, 6), (150, 40), (114, 40)]), face(doc, TRIM_YELLOW), YELLOW["ink"], 6)
    doc.add(P(rr(8, 166, 164, 14, 4), STEEL["ink"]), P(rr(12, 168, 156, 9, 4), face(doc, TRIM_YELLOW)))
    for x, y in ((19, 56), (161, 56), (19, 150), (161, 150)):
        bolt(doc, x, y, 4, STEEL)
    shine(doc, "M16 70 V140", 4, 0.45)
    save("grinder_frame", doc)
    for name, size, n in (("grinder_gear", 90, 10), ("grinder_gear_single", 130, 14)):
        d = Doc(size, size)
        cx = size / 2
        ro = cx - 5
        # cutting teeth lean one way so the turning reads
        pts = []
        step = 2 * math.pi / n
        for i in range(n):
            a = i * step
            pts += [(cx + math.cos(a) * ro * 0.74, cx + math.sin(a) * ro * 0.74),
                    (cx + math.cos(a + step * 0.55) * ro, cx + math.sin(a + step * 0.55) * ro),
                    (cx + math.cos(a + step * 0.75) * ro * 0.74, cx + math.sin(a + step * 0.75) * ro * 0.74)]
        g = poly(pts)
        ol(d, g, d.lin([(0, GREY["l"]), (0.5, STEEL["l"]), (1, STEEL["m"])], 0.2, 0, 0.8, 1), STEEL["ink"])
        d.add(P(circ(cx, cx, ro * 0.5), STEEL["ink"]), P(circ(cx, cx, ro * 0.46), face(d, STEEL)))
        for i in range(3):
            a = i * 2 * math.pi / 3
            d.add(line(f"M{f(cx)} {f(cx)} L{f(cx + math.cos(a) * ro * 0.42)} {f(cx + math.sin(a) * ro * 0.42)}", STEEL["ink"], 4))
        d.add(P(circ(cx, cx, ro * 0.2), STEEL["ink"]), P(circ(cx, cx, ro * 0.15), YELLOW["m"]))
        shine(d, f"M{f(cx - ro * 0.62)} {f(cx - ro * 0.1)} A{f(ro * 0.62)} {f(ro * 0.62)} 0 0 1 {f(cx - ro * 0.1)} {f(cx - ro * 0.62)}", 3, 0.7)
        save(name, d)


def make_blocks():
    for name, teeth_right in (("block_left", True), ("block_right", False)):
        doc = Doc(70, 110)
        # the face that meets the other block carries the teeth
        if teeth_right:
            pts = [(8, 8), (46, 8)] + sum([[(62, 14 + k * 22), (46, 25 + k * 22)] for k in range(4)], []) + [(62, 102), (8, 102)]
        else:
            pts = [(62, 8), (24, 8)] + sum([[(8, 14 + k * 22), (24, 25 + k * 22)] for k in range(4)], []) + [(8, 102), (62, 102)]
        d = poly(pts)
        ol(doc, d, face(doc, STRAW), STRAW["ink"])
        x = 10 if teeth_right else 36
        doc.add(P(rr(x, 14, 24, 82, 8), TRIM_CREAM["m"], ' fill-opacity="0.9"'))
        doc.add(P(rr(x + 4, 18, 6, 60, 3), WHITE, ' fill-opacity="0.7"'))
        bolt(doc, x + 12, 28, 4, STRAW)
        bolt(doc, x + 12, 84, 4, STRAW)
        save(name, doc)
    doc = Doc(200, 200)
    outer = rr(8, 8, 184, 184, 32)
    hole = rr(34, 34, 132, 120, 20)
    doc.add(P(rr(14, 16, 184, 182, 32) + " " + hole, SHADOW, ' fill-opacity="0.18" fill-rule="evenodd"'))
    ol(doc, outer + " " + hole, face(doc, STRAW), STRAW["ink"], 8, True)
    doc.add(P(rr(8, 164, 184, 16, 4), STRAW["ink"]), P(rr(12, 166, 176, 11, 4), face(doc, TRIM_CREAM)))
    doc.add(P(rr(20, 12, 160, 12, 6), WHITE, ' fill-opacity="0.3"'))
    for x, y in ((21, 21), (179, 21), (21, 150), (179, 150)):
        bolt(doc, x, y, 5, STRAW)
    save("block_frame", doc)


def make_nozzles_lights():
    save("nozzle", nozzle_shape(Doc(40, 70), STEEL, TRIM_YELLOW))
    doc = Doc(70, 50)
    ol(doc, rr(6, 6, 58, 28, 12), face(doc, STEEL), STEEL["ink"])
    ol(doc, poly([(24, 34), (46, 34), (40, 44), (30, 44)]), face(doc, TRIM_YELLOW), YELLOW["ink"], 6)
    doc.add(P(rr(12, 9, 46, 7, 3.5), WHITE, ' fill-opacity="0.35"'))
    save("nozzle_head_plate", doc)
    doc = Doc(22, 22)
    doc.add(P(circ(11, 11, 10.5), YELLOW["l"], ' fill-opacity="0.5"'))
    ol(doc, circ(11, 11, 7), doc.rad([(0, WHITE), (0.4, YELLOW["l"]), (1, YELLOW["m"])]), YELLOW["ink"], 4)
    sparkle(doc, 9, 8, 2.5, 1.5, a=0.95)
    save("light_on", doc)
    doc = Doc(22, 22)
    ol(doc, circ(11, 11, 7), doc.rad([(0, GREY["d"]), (1, "#5B6E84")]), STEEL["ink"], 4)
    sparkle(doc, 9, 8, 2, 1.2, a=0.45)
    save("light_off", doc)


def waffle(doc, d, clip_box):
    """Waffle face with its criss-cross lines clipped to the shape."""
    doc.add(P(d, doc.lin([(0, CARAMEL["l"]), (0.4, CARAMEL["m"]), (1, CARAMEL["d"])], 0, 0, 1, 1)))
    c = doc.clip(d)
    x0, y0, x1, y1 = clip_box
    ls = ""
    k = -80
    while k < 120:
        ls += f"M{x0 + k} {y0} L{x0 + k + (y1 - y0)} {y1} M{x0 + k + (y1 - y0)} {y0} L{x0 + k} {y1} "
        k += 9
    doc.add(f'<g clip-path="{c}">' + line(ls, CARAMEL["d"], 1.6) + "</g>")


def make_cone():
    doc = Doc(60, 80)
    cone = "M6 16 H54 L33 71 Q30 75 27 71 Z"
    doc.add(ink(cone, CHOC["ink"], 8))
    waffle(doc, cone, (0, 10, 60, 80))
    ol(doc, rr(4, 6, 52, 14, 7), face(doc, CARAMEL), CHOC["ink"], 6)
    doc.add(P(rr(7, 8, 40, 4, 2), WHITE, ' fill-opacity="0.5"'))
    save("cone", doc, {"pivot": [0.5, 0.05]})
    doc = Doc(80, 30)
    ol(doc, "M6 6 H74 L64 24 H16 Z", face(doc, STEEL), STEEL["ink"])
    doc.add(P(rr(24, 4, 32, 8, 4), STEEL["ink"]))
    doc.add(P(rr(4, 4, 72, 6, 3), TRIM_YELLOW["m"]), line("M10 5 H40", WHITE, 1.5, 0.7))
    save("cone_holder", doc)
    doc = Doc(150, 26)
    ol(doc, rr(6, 6, 138, 14, 7), face(doc, STEEL), STEEL["ink"])
    doc.add(P(rr(14, 7, 100, 4, 2), WHITE, ' fill-opacity="0.45"'))
    for x in (20, 130):
        doc.add(P(circ(x, 13, 3), STEEL["ink"]))
    save("plate_part", doc)


# ------------------------------------------------------------- ice cream --
def scoop_d(cx, cy, r):
    return (f"M{f(cx - r)} {f(cy)} A{f(r)} {f(r * 0.95)} 0 0 1 {f(cx + r)} {f(cy)} "
            f"Q{f(cx + r + 2)} {f(cy + r * .5)} {f(cx + r * .55)} {f(cy + r * .42)} "
            f"Q{f(cx + r * .3)} {f(cy + r * .7)} {f(cx)} {f(cy + r * .45)} "
            f"Q{f(cx - r * .3)} {f(cy + r * .7)} {f(cx - r * .55)} {f(cy + r * .42)} "
            f"Q{f(cx - r - 2)} {f(cy + r * .5)} {f(cx - r)} {f(cy)} Z")


def swirl(doc, c, cx, base, w, inkc=None, twist=None, heights=(15, 13, 12), tiph=12):
    inkc = inkc or c["ink"]
    tiers = [(w, heights[0]), (w * 0.78, heights[1]), (w * 0.54, heights[2])]
    y = base
    for i, (tw, th) in enumerate(tiers):
        y -= th
        d = rr(cx - tw / 2, y, tw, th + 4, (th + 4) / 2)
        col = twist if (twist and i % 2 == 1) else c
        ol(doc, d, doc.lin([(0, col["l"]), (0.5, col["m"]), (1, col["d"])]), inkc, 6)
        doc.add(line(f"M{f(cx - tw / 2 + 5)} {f(y + 4)} Q{f(cx - tw / 4)} {f(y + 1.5)} {f(cx)} {f(y + 2.5)}", WHITE, 2.2, 0.65))
    tip = f"M{f(cx - 7)} {f(y + 2)} Q{f(cx - 4)} {f(y - tiph)} {f(cx + 5)} {f(y - tiph)} Q{f(cx + 1)} {f(y - tiph * 0.4)} {f(cx + 7)} {f(y + 2)} Z"
    ol(doc, tip, c["l"] if not twist else twist["l"], inkc, 6)
    return y - tiph


FLAVOURS = {
    "vanilla": dict(l="#FFFCF5", m="#FFF0C8", d="#F0D090", ink="#8A5A20"),
    "strawberry": STRAW,
    "chocolate": dict(l="#B07A52", m="#8A5532", d="#5A3418", ink="#2E1A0E"),
    "mint": dict(l="#CFF7E4", m="#9FEBCB", d="#4CC99A", ink="#1F6B4E"),
    "blueberry": dict(l="#C8DEFA", m="#8FB6EE", d="#5A86D0", ink="#1E3C78"),
    "lemon": YELLOW,
    "banana": dict(l="#FFF6C8", m="#FFE98A", d="#F2CF4A", ink="#8A6A0B"),
    "orange": ORANGE,
    "taro": PURPLE,
    "matcha": dict(l="#D8F0A8", m="#A8D66A", d="#74A83C", ink="#35561A"),
    "caramel": CARAMEL,
    "cookies": dict(l="#FFFFFF", m="#F0ECE6", d="#D8CFC4", ink="#4A2A17"),
    "pistachio": dict(l="#E2F5B8", m="#C2E58A", d="#8FC25A", ink="#3E5E1A"),
    "raspberry": dict(l="#FFB8D0", m="#F06A98", d="#C93D68", ink="#6E1034"),
    "coffee": dict(l="#E0BC98", m="#C0926A", d="#8E6442", ink="#3E2414"),
    "peach": dict(l="#FFE0C8", m="#FFBE94", d="#F59466", ink="#8A3E1B"),
    "watermelon": dict(l="#FFC0C0", m="#FF7A86", d="#E2486F", ink="#7A1838"),
}

CUPS = {
    "pink": STRAW, "mint": MINT, "blue": BLUE, "yellow": YELLOW, "steel": STEEL, "green": GREEN,
    "purple": PURPLE,
}

# k: container, scoops (bottom first) or ("swirl", flavour[, twist]), topping
ICECREAMS = [
    ("cone", ("swirl", "vanilla"), "sprinkles"),
    ("cone", ["strawberry"], "cherry"),
    ("cup:pink", ["chocolate", "chocolate"], "drizzle"),
    ("cone", ["mint"], "chips"),
    ("cup:blue", ["blueberry"], "berries"),
    ("cup:yellow", ("swirl", "lemon"), "star"),
    ("cone", ["banana", "chocolate"], "nuts"),
    ("cup:mint", ["orange"], "leaf"),
    ("cone", ["taro"], "wafer"),
    ("cone", ("swirl", "matcha"), "leaf"),
    ("cup:steel", ["caramel"], "caramel"),
    ("cone", ["cookies"], "cookie"),
    ("cup:green", ["pistachio", "pistachio"], "nuts"),
    ("cone", ("swirl", "vanilla", "raspberry"), "sprinkles"),
    ("cup:yellow", ["coffee"], "wafer"),
    ("cone", ["peach"], "sprinkles"),
    ("cup:green", ["watermelon"], "seeds"),
    ("cone", ["vanilla", "strawberry", "chocolate"], "cherry"),
    ("cup:purple", ("swirl", "strawberry", "mint"), "rainbow"),
]


def draw_cone_small(doc, cx, top, bottom, w):
    d = f"M{f(cx - w / 2)} {f(top)} H{f(cx + w / 2)} L{f(cx + 3)} {f(bottom - 2)} Q{f(cx)} {f(bottom + 1)} {f(cx - 3)} {f(bottom - 2)} Z"
    doc.add(ink(d, CHOC["ink"], 6))
    waffle(doc, d, (cx - w / 2, top, cx + w / 2, bottom))
    ol(doc, rr(cx - w / 2 - 2, top - 3, w + 4, 8, 4), face(doc, CARAMEL), CHOC["ink"], 5)


def draw_cup(doc, cx, top, bottom, w, c):
    d = f"M{f(cx - w / 2)} {f(top)} H{f(cx + w / 2)} L{f(cx + w / 2 - 7)} {f(bottom)} H{f(cx - w / 2 + 7)} Z"
    ol(doc, d, face(doc, c), c["ink"], 6)
    doc.add(P(f"M{f(cx - w / 2 + 3)} {f(top + 9)} H{f(cx + w / 2 - 3)} L{f(cx + w / 2 - 4.5)} {f(top + 15)} H{f(cx - w / 2 + 4.5)} Z", WHITE, ' fill-opacity="0.75"'))
    ol(doc, rr(cx - w / 2 - 3, top - 3, w + 6, 7, 3.5), c["l"], c["ink"], 5)
    doc.add(line(f"M{f(cx - w / 2 + 5)} {f(top + 2)} V{f(bottom - 6)}", WHITE, 2.5, 0.5))


def topping(doc, kind, cx, y, rng):
    if kind == "cherry":
        doc.add(line(f"M{cx} {y - 4} Q{cx + 2} {y - 10} {cx + 6} {y - 11}", "#3E5E1A", 2.2))
        ol(doc, circ(cx, y - 1, 5.5), doc.rad([(0, RED["l"]), (0.5, RED["m"]), (1, RED["d"])]), RED["ink"], 4)
        sparkle(doc, cx - 2, y - 3, 1.6, 1, a=0.9)
    elif kind in ("sprinkles", "rainbow"):
        cols = [STRAW["d"], MINT["d"], YELLOW["d"], BLUE["m"], PURPLE["m"], WHITE]
        for i in range(9 if kind == "sprinkles" else 12):
            x = cx + rng[i % len(rng)][0]
            yy = y + 10 + rng[i % len(rng)][1]
            a = (i * 47) % 180
            dx, dy = 2.6 * math.cos(math.radians(a)), 2.6 * math.sin(math.radians(a))
            doc.add(line(f"M{f(x - dx)} {f(yy - dy)} L{f(x + dx)} {f(yy + dy)}", cols[i % len(cols)], 2.4))
        if kind == "rainbow":
            topping(doc, "cherry", cx, y, rng)
    elif kind == "drizzle":
        doc.add(line(f"M{cx - 14} {y + 10} Q{cx - 7} {y + 4} {cx} {y + 10} Q{cx + 7} {y + 16} {cx + 14} {y + 8}", CHOC["d"], 3.5))
        doc.add(line(f"M{cx - 10} {y + 16} Q{cx} {y + 12} {cx + 10} {y + 17}", CHOC["d"], 3))
    elif kind == "caramel":
        doc.add(line(f"M{cx - 14} {y + 9} Q{cx - 7} {y + 3} {cx} {y + 9} Q{cx + 7} {y + 15} {cx + 14} {y + 8}", CARAMEL["d"], 4))
        ol(doc, rr(cx - 4, y - 6, 9, 9, 2.5), CARAMEL["m"], CHOC["ink"], 3)
    elif kind == "chips":
        for dx, dy in ((-9, 9), (6, 6), (-2, 16), (11, 15), (-13, 18)):
            doc.add(P(poly([(cx + dx, y + dy - 2.5), (cx + dx + 2.5, y + dy + 2), (cx + dx - 2.5, y + dy + 2)]), CHOC["d"]))
    elif kind == "berries":
        for dx in (-5, 4):
            ol(doc, circ(cx + dx, y + 1, 4.5), BLUE["m"], BLUE["ink"], 3)
            doc.add(P(circ(cx + dx - 1.2, y - 0.5, 1.2), WHITE, ' fill-opacity="0.8"'))
    elif kind == "star":
        ol(doc, star_d(cx, y - 1, 7, 3.2), YELLOW["m"], YELLOW["ink"], 3)
    elif kind == "nuts":
        for dx, dy in ((-9, 8), (7, 6), (-1, 3), (11, 13), (-6, 15)):
            ol(doc, ell(cx + dx, y + dy, 2.6, 1.8), CARAMEL["l"], CARAMEL["d"], 1.6)
    elif kind == "leaf":
        leaf = f"M{cx - 1} {y + 2} Q{cx - 10} {y - 6} {cx - 3} {y - 12} Q{cx + 5} {y - 5} {cx - 1} {y + 2} Z"
        ol(doc, leaf, GREEN["m"], GREEN["ink"], 3)
        leaf2 = f"M{cx + 1} {y + 2} Q{cx + 12} {y - 2} {cx + 10} {y - 9} Q{cx + 2} {y - 7} {cx + 1} {y + 2} Z"
        ol(doc, leaf2, GREEN["l"], GREEN["ink"], 3)
    elif kind == "wafer":
        ol(doc, poly([(cx + 2, y + 6), (cx + 8, y - 12), (cx + 13, y - 10), (cx + 8, y + 8)]), CARAMEL["l"], CHOC["ink"], 3)
        doc.add(line(f"M{cx + 6} {y - 4} L{cx + 11} {y - 2}", CARAMEL["d"], 1.2))
    elif kind == "cookie":
        for dx, dy in ((-10, 10), (6, 8), (-2, 16), (11, 15), (-13, 19), (2, 22)):
            doc.add(P(blob(cx + dx, y + dy, 2.2, 5, 0.25, seed=dx), CHOC["d"]))
        ol(doc, circ(cx + 3, y - 2, 7), CHOC["m"], CHOC["ink"], 3)
        doc.add(P(circ(cx + 3, y - 2, 4.5), CREAM["l"]), P(circ(cx + 3, y - 2, 3), CHOC["d"]))
    elif kind == "seeds":
        for dx, dy in ((-8, 9), (3, 6), (10, 12), (-3, 15), (-11, 16)):
            doc.add(P(ell(cx + dx, y + dy, 1.3, 2), CHOC["ink"]))


def icecream(k, recipe):
    container, scoops, top = recipe
    doc = Doc(70, 90)
    cx = 35
    doc.add(P(ell(37, 86, 22, 3.5), SHADOW, ' fill-opacity="0.18"'))
    rng = [(-10, 0), (8, -3), (-3, 6), (12, 5), (-14, 8), (3, -6), (-7, -5), (9, 9), (0, 2)]
    if container == "cone":
        base = 50
    else:
        base = 56
    # scoops or swirl first, the container in front
    if isinstance(scoops, tuple):
        twist = FLAVOURS[scoops[2]] if len(scoops) > 2 else None
        # the bottom tier ends under the rim, so no swirl shows round the cone
        ytop = swirl(doc, FLAVOURS[scoops[1]], cx, base if container == "cone" else base + 2, 46, twist=twist, heights=(13, 11, 10), tiph=9)
        ty = ytop + 9
    else:
        n = len(scoops)
        r = 20 if n == 1 else (17 if n == 2 else 13)
        y = base - 6 + (3 if n == 3 else 0)
        rise = 1.25 if n < 3 else 0.95
        ty = y
        for i, name in enumerate(scoops):
            c = FLAVOURS[name]
            sx = cx + (0 if n < 3 else (-1 if i % 2 else 1))
            ol(doc, scoop_d(sx, y, r), doc.rad([(0, c["l"]), (0.55, c["m"]), (1, c["d"])]), c["ink"], 6)
            doc.add(line(f"M{f(sx - r * 0.62)} {f(y - r * 0.1)} Q{f(sx - r * 0.55)} {f(y - r * 0.65)} {f(sx - r * 0.1)} {f(y - r * 0.8)}", WHITE, 3, 0.7))
            ty = y - r * 0.95
            y -= r * rise
        ty += 4
    if container == "cone":
        draw_cone_small(doc, cx, base, 84, 40)
    else:
        draw_cup(doc, cx, base, 84, 46, CUPS[container.split(":")[1]])
    topping(doc, top, cx, ty, rng)
    save(f"icecream_{k:02d}", doc, {"pivot": [0.5, 0.05]})


def make_icecreams():
    for k, recipe in enumerate(ICECREAMS, 1):
        icecream(k, recipe)
    # The swirl the machine pours, drawn light grey so a tint shows through.
    doc = Doc(70, 90)
    swirl(doc, dict(l="#FFFFFF", m="#F4F4F4", d="#D8D8D8"), 35, 82, 58, inkc="#BDBDBD")
    save("icecream_fill", doc, {"pivot": [0.5, 0.05]})
    doc = Doc(120, 120)
    g = doc.rad([(0, YELLOW["l"], 0.95), (0.45, YELLOW["m"], 0.55), (1, YELLOW["m"], 0)], 0.5, 0.5, 0.5)
    rays = ""
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 8)
        rays += poly([(60, 60), (60 + 58 * math.cos(a), 60 + 58 * math.sin(a)), (60 + 58 * math.cos(b), 60 + 58 * math.sin(b))]) + " "
    doc.add(P(rays, doc.rad([(0, WHITE, 0.9), (1, YELLOW["l"], 0)], 0.5, 0.5, 0.5)))
    doc.add(P(circ(60, 60, 58), g))
    for x, y, r in ((30, 32, 7), (92, 40, 5), (86, 92, 6), (28, 86, 4)):
        doc.add(P(star_d(x, y, r, r * 0.35, 4, -90), WHITE, ' fill-opacity="0.9"'))
    save("super_glow", doc)


# -------------------------------------------------------------- materials --
def leaf_d(x, y, lx, ly, w):
    """A leaf from (x, y) to (x+lx, y+ly), w wide."""
    nx, ny = -ly, lx
    n = math.hypot(nx, ny) or 1
    nx, ny = nx / n * w, ny / n * w
    mx, my = x + lx / 2, y + ly / 2
    return (f"M{f(x)} {f(y)} Q{f(mx + nx)} {f(my + ny)} {f(x + lx)} {f(y + ly)} "
            f"Q{f(mx - nx)} {f(my - ny)} {f(x)} {f(y)} Z")


def dots(doc, pts, r, col, a=None):
    o = "" if a is None else f' fill-opacity="{a}"'
    doc.add(P(" ".join(ell(x, y, r, r * 1.3) for x, y in pts), col, o))


def mat_strawberry(d):
    body = "M28 52 Q10 40 10 24 Q12 14 28 16 Q44 14 46 24 Q46 40 28 52 Z"
    ol(d, body, roundg(d, RED), RED["ink"], 6)
    dots(d, [(20, 26), (28, 24), (36, 26), (22, 35), (32, 34), (27, 43), (16, 30), (40, 31)], 1.3, YELLOW["l"])
    ol(d, "M16 17 L24 12 L28 5 L32 12 L40 17 L30 19 L28 22 L26 19 Z", GREEN["m"], GREEN["ink"], 4)
    sparkle(d, 16, 24, 3, 2)


def mat_blueberry(d):
    for x, y, r in ((18, 34, 12), (38, 36, 11), (28, 18, 11)):
        ol(d, circ(x, y, r), roundg(d, BLUE), BLUE["ink"], 6)
        d.add(P(star_d(x + 2, y - r * 0.45, 3.5, 1.5, 5), BLUE["ink"]))
        sparkle(d, x - r * 0.45, y - r * 0.1, 2.2, 1.4)


def mat_banana(d):
    b = "M8 20 Q10 44 34 46 Q46 46 50 38 Q40 40 30 36 Q18 30 14 16 Z"
    ol(d, b, d.lin([(0, YELLOW["l"]), (0.4, YELLOW["m"]), (1, YELLOW["d"])], 0, 0, 1, 1), YELLOW["ink"], 6)
    d.add(line("M14 22 Q18 36 34 41", YELLOW["d"], 2, 0.8))
    ol(d, rr(10, 10, 6, 9, 2), CHOC["m"], CHOC["ink"], 3)
    d.add(P(circ(50, 38, 2), CHOC["d"]))
    shine(d, "M12 24 Q14 32 20 36", 2.5, 0.8)


def mat_cherry(d):
    d.add(line("M18 34 Q22 18 34 8 Q36 20 40 36", GREEN["d"], 3))
    ol(d, leaf_d(34, 8, 14, 2, 5), GREEN["m"], GREEN["ink"], 4)
    for x, y in ((17, 40), (39, 40)):
        ol(d, circ(x, y, 10), roundg(d, RED), RED["ink"], 6)
        sparkle(d, x - 4, y - 4, 3, 2)


def mat_lemon(d):
    b = "M6 30 Q8 20 14 18 Q24 8 36 12 Q44 14 48 22 Q52 24 50 30 Q48 40 38 44 Q26 48 16 42 Q8 38 6 30 Z"
    ol(d, b, roundg(d, YELLOW), YELLOW["ink"], 6)
    dots(d, [(20, 24), (30, 20), (38, 28), (26, 34), (16, 32)], 0.9, YELLOW["d"])
    ol(d, leaf_d(36, 12, 10, -8, 4), GREEN["m"], GREEN["ink"], 3)
    sparkle(d, 16, 22, 4, 2.2)


def mat_orange(d):
    ol(d, circ(28, 31, 20), roundg(d, ORANGE), ORANGE["ink"], 6)
    dots(d, [(20, 30), (30, 24), (36, 36), (26, 40), (38, 26)], 0.9, ORANGE["d"])
    d.add(P(star_d(28, 12, 4, 2, 5), GREEN["d"]))
    ol(d, leaf_d(29, 11, 12, -6, 4), GREEN["m"], GREEN["ink"], 3)
    sparkle(d, 19, 22, 4.5, 2.5)


def mat_apple(d):
    b = "M28 18 Q40 10 48 22 Q52 36 42 48 Q36 53 28 49 Q20 53 14 48 Q4 36 8 22 Q16 10 28 18 Z"
    ol(d, b, roundg(d, RED), RED["ink"], 6)
    d.add(line("M28 19 Q28 12 31 6", CHOC["m"], 3))
    ol(d, leaf_d(31, 10, 12, -4, 4), GREEN["m"], GREEN["ink"], 3)
    sparkle(d, 16, 24, 4, 2.5)


def mat_pear(d):
    b = "M28 10 Q35 10 35 22 Q48 30 46 42 Q42 52 28 52 Q14 52 10 42 Q8 30 21 22 Q21 10 28 10 Z"
    ol(d, b, d.rad([(0, "#E8F5A0"), (0.55, "#C8E06A"), (1, "#94B43A")]), "#45561A", 6)
    d.add(line("M28 11 Q28 6 31 3", CHOC["m"], 3))
    sparkle(d, 20, 34, 3.5, 2.2)
    dots(d, [(32, 36), (38, 42), (24, 44)], 0.8, "#94B43A")


def mat_grapes(d):
    pts = [(16, 18), (28, 17), (40, 18), (22, 29), (34, 29), (28, 41)]
    for x, y in pts:
        d.add(P(circ(x, y, 10), PURPLE["ink"]))
    for x, y in pts:
        d.add(P(circ(x, y, 7.5), d.rad([(0, PURPLE["l"]), (0.6, PURPLE["m"]), (1, PURPLE["d"])])))
        sparkle(d, x - 2.5, y - 2.5, 2, 1.2)
    d.add(line("M28 9 Q30 4 34 3", GREEN["d"], 3))


def mat_watermelon(d):
    rind = "M4 16 Q28 60 52 16 Z"
    ol(d, rind, GREEN["d"], GREEN["ink"], 6)
    d.add(P("M8 16 Q28 52 48 16 Z", GREEN["l"]))
    d.add(P("M11 16 Q28 47 45 16 Z", d.lin([(0, "#FF9AA6"), (1, "#F0485A")])))
    dots(d, [(20, 22), (28, 28), (36, 22), (28, 20), (24, 34), (32, 34)], 1.3, CHOC["ink"])
    d.add(line("M12 17 H44", WHITE, 2, 0.6))


def mat_kiwi(d):
    ol(d, circ(28, 28, 21), CHOC["l"], CHOC["ink"], 6)
    d.add(P(circ(28, 28, 17), d.rad([(0, "#E8F8B0"), (0.35, "#A8D66A"), (1, "#6FAE3A")], 0.5, 0.5, 0.5)))
    d.add(P(circ(28, 28, 6), "#F0FAD0"))
    pts = [(28 + 10 * math.cos(a), 28 + 10 * math.sin(a)) for a in [i * math.pi / 6 for i in range(12)]]
    dots(d, pts, 1.1, CHOC["ink"])
    sparkle(d, 18, 18, 3, 1.8, a=0.6)


def mat_peach(d):
    b = "M28 14 Q46 10 48 30 Q48 48 28 50 Q8 48 8 30 Q10 10 28 14 Z"
    ol(d, b, d.rad([(0, "#FFE8D0"), (0.5, "#FFB088"), (1, "#F07058")]), "#8A2E1B", 6)
    d.add(line("M28 16 Q22 30 26 48", "#F07058", 2, 0.7))
    ol(d, leaf_d(28, 14, -12, -8, 4), GREEN["m"], GREEN["ink"], 3)
    sparkle(d, 36, 22, 4, 2.5, 30)


def mat_mango(d):
    b = "M12 44 Q4 30 10 20 Q18 10 30 14 Q36 18 42 16 Q52 22 50 36 Q46 50 30 50 Q18 52 12 44 Z"
    ol(d, b, d.lin([(0, "#FFE070"), (0.5, "#FFB040"), (1, "#F06A3A")], 0.8, 0, 0.2, 1), "#8A3E0B", 6)
    d.add(P(ell(40, 26, 8, 6), RED["m"], ' fill-opacity="0.35"'))
    d.add(line("M36 16 Q38 10 42 8", CHOC["m"], 3))
    ol(d, leaf_d(40, 10, -14, -2, 4), GREEN["m"], GREEN["ink"], 3)
    sparkle(d, 14, 26, 3.5, 2)


def mat_pineapple(d):
    for lx, ly in ((-8, -14), (0, -18), (8, -14)):
        ol(d, leaf_d(28, 20, lx, ly, 4), GREEN["m"], GREEN["ink"], 3)
    b = ell(28, 36, 14, 17)
    ol(d, b, d.lin([(0, YELLOW["m"]), (1, ORANGE["d"])]), YELLOW["ink"], 6)
    c = d.clip(b)
    d.add(f'<g clip-path="{c}">' + line("M10 26 L40 56 M10 38 L32 60 M16 18 L46 48 M46 26 L16 56 M46 38 L24 60 M40 18 L10 48", ORANGE["ink"], 1.5, 0.6) + "</g>")
    sparkle(d, 21, 28, 3, 1.8)


def mat_coconut(d):
    ol(d, "M6 26 A22 22 0 0 0 50 26 Z", d.rad([(0, CHOC["l"]), (1, CHOC["d"])]), CHOC["ink"], 6)
    for x, y in ((16, 36), (24, 42), (34, 40), (40, 33), (28, 34)):
        d.add(line(f"M{x} {y} l3 2", CHOC["ink"], 1.5, 0.7))
    ol(d, ell(28, 26, 22, 9), WHITE, CHOC["ink"], 5)
    d.add(P(ell(28, 26, 16, 5.5), d.lin([(0, CREAM["d"]), (1, CREAM["l"])])))
    sparkle(d, 14, 23, 3, 1.6)


def mat_raspberry(d):
    pts = [(20, 22), (28, 19), (36, 22), (16, 31), (24, 30), (32, 30), (40, 31), (20, 39), (28, 39), (36, 39), (28, 47)]
    for x, y in pts:
        d.add(P(circ(x, y, 7.5), STRAW["ink"]))
    for x, y in pts:
        d.add(P(circ(x, y, 5.2), d.rad([(0, "#FFB8D0"), (0.6, "#F06A98"), (1, "#C93D68")])))
        d.add(P(circ(x - 1.5, y - 1.5, 1.2), WHITE, ' fill-opacity="0.8"'))
    ol(d, "M18 14 L26 12 L28 6 L30 12 L38 14 L28 17 Z", GREEN["m"], GREEN["ink"], 3)


def mat_blackberry(d):
    pts = [(22, 16), (32, 16), (17, 25), (27, 25), (37, 25), (20, 34), (30, 34), (38, 34), (25, 43), (33, 43)]
    for x, y in pts:
        d.add(P(circ(x, y, 7.5), "#1E0E2E"))
    for x, y in pts:
        d.add(P(circ(x, y, 5.2), d.rad([(0, "#8A6AB0"), (0.6, "#4E2E74"), (1, "#2E1A4A")])))
        d.add(P(circ(x - 1.5, y - 1.5, 1.3), WHITE, ' fill-opacity="0.75"'))
    d.add(line("M27 10 Q28 5 32 4", GREEN["d"], 3))


def mat_pumpkin(d):
    for x, rx in ((16, 11), (40, 11), (28, 13)):
        ol(d, ell(x, 33, rx, 17), roundg(d, ORANGE), ORANGE["ink"], 6)
    ol(d, rr(25, 8, 6, 10, 2), GREEN["d"], GREEN["ink"], 3)
    sparkle(d, 22, 24, 3, 2)


def mat_carrot(d):
    d.add('<g transform="translate(4 4)">')
    b = "M10 20 Q18 12 28 18 L44 42 Q46 46 42 44 L16 32 Q6 28 10 20 Z"
    ol(d, b, d.lin([(0, ORANGE["l"]), (0.4, ORANGE["m"]), (1, ORANGE["d"])], 0, 0, 1, 1), ORANGE["ink"], 6)
    for x, y in ((20, 24), (28, 30), (34, 36)):
        d.add(line(f"M{x} {y} l4 -3", ORANGE["ink"], 1.6, 0.6))
    for lx, ly in ((-2, -13), (-8, -8), (-9, 0)):
        ol(d, leaf_d(12, 18, lx, ly, 3), GREEN["m"], GREEN["ink"], 3)
    d.add("</g>")


def mat_corn(d):
    for lx in (-12, 12):
        ol(d, f"M28 52 Q{28 + lx * 1.6} 34 {28 + lx} 14 Q{28 + lx * 0.2} 30 28 52 Z", GREEN["m"], GREEN["ink"], 5)
    cob = ell(28, 28, 10, 22)
    ol(d, cob, YELLOW["m"], YELLOW["ink"], 6)
    c = d.clip(cob)
    kern = " ".join(circ(x, y, 2.3) for y in range(9, 50, 5) for x in range(20 + (y % 2) * 2, 38, 5))
    d.add(f'<g clip-path="{c}">' + P(kern, YELLOW["l"]) + "</g>")
    ol(d, "M28 54 Q14 40 12 26 Q22 38 28 54 Z", GREEN["l"], GREEN["ink"], 4)


def mat_avocado(d):
    b = "M28 6 Q38 6 40 20 Q50 32 46 44 Q40 54 28 54 Q16 54 10 44 Q6 32 16 20 Q18 6 28 6 Z"
    ol(d, b, "#2E5E22", "#1A3A12", 6)
    d.add(P("M28 10 Q35 10 37 22 Q46 32 43 42 Q38 50 28 50 Q18 50 13 42 Q10 32 19 22 Q21 10 28 10 Z", d.rad([(0, "#F0F8B0"), (1, "#A8D66A")])))
    ol(d, circ(28, 36, 8), d.rad([(0, CHOC["l"]), (1, CHOC["d"])]), CHOC["ink"], 3)
    sparkle(d, 25, 33, 2.5, 1.5)


def mat_fig(d):
    b = "M28 8 Q34 12 38 20 Q50 30 46 42 Q40 52 28 52 Q16 52 10 42 Q6 30 18 20 Q22 12 28 8 Z"
    ol(d, b, d.rad([(0, "#B07AD0"), (0.6, "#7A3FA8"), (1, "#4E2470")]), "#2E0E4A", 6)
    d.add(P(ell(28, 38, 11, 10), "#FF9AB8"))
    dots(d, [(24, 36), (30, 34), (32, 41), (26, 43), (28, 38)], 1, "#F5E2C2")
    d.add(line("M28 9 Q28 5 30 3", CHOC["m"], 3))
    sparkle(d, 18, 24, 3, 2)


def mat_dragonfruit(d):
    b = ell(28, 32, 18, 20)
    ol(d, b, d.rad([(0, "#FFB8E0"), (0.6, "#FF5AAE"), (1, "#D02A80")]), "#6E0E44", 6)
    for x, y, lx, ly in ((12, 26, -8, -8), (44, 26, 8, -8), (16, 42, -8, 4), (40, 42, 8, 4), (28, 14, 0, -10), (22, 34, -2, -6), (34, 34, 2, -6)):
        ol(d, leaf_d(x, y, lx, ly, 2.5), GREEN["m"], GREEN["ink"], 2.5)
    sparkle(d, 20, 22, 3, 1.8)


def mat_pomegranate(d):
    ol(d, "M22 12 L24 6 L28 10 L32 6 L34 12 Z", RED["d"], RED["ink"], 4)
    ol(d, circ(28, 32, 20), d.rad([(0, "#FF8A8A"), (0.6, "#D02A3E"), (1, "#8E1424")]), RED["ink"], 6)
    for x, y in ((22, 30), (30, 28), (36, 36), (26, 38), (32, 44)):
        d.add(P(circ(x, y, 2.5), "#FFB8C0", ' fill-opacity="0.85"'))
    sparkle(d, 18, 22, 4, 2.3)


def mat_plum(d):
    ol(d, ell(28, 32, 19, 20), d.rad([(0, "#C89AE8"), (0.6, "#8A4AC8"), (1, "#5A2A8A")]), PURPLE["ink"], 6)
    d.add(line("M28 14 Q22 30 28 50", PURPLE["d"], 2, 0.8))
    d.add(line("M28 13 Q27 8 30 5", CHOC["m"], 3))
    sparkle(d, 20, 22, 4, 2.3)


def mat_almond(d):
    b = "M28 6 Q44 20 42 36 Q38 50 28 50 Q18 50 14 36 Q12 20 28 6 Z"
    ol(d, b, d.lin([(0, CARAMEL["l"]), (0.4, CARAMEL["m"]), (1, CARAMEL["d"])], 0, 0, 1, 1), CHOC["ink"], 6)
    for y in (20, 28, 36, 42):
        d.add(line(f"M{22 + (y % 3)} {y} l3 1", CARAMEL["d"], 1.5))
        d.add(line(f"M{32 - (y % 3)} {y + 2} l3 -1", CARAMEL["d"], 1.5))
    shine(d, "M22 18 Q20 26 20 34", 2.5, 0.6)


def mat_hazelnut(d):
    ol(d, ell(28, 34, 17, 17), d.rad([(0, "#D8A070"), (0.6, "#A8724A"), (1, "#7A4A2A")]), CHOC["ink"], 6)
    ol(d, "M12 26 Q14 10 28 10 Q42 10 44 26 Q36 22 28 24 Q20 22 12 26 Z", CARAMEL["l"], CHOC["ink"], 5)
    d.add(P(rr(26, 5, 4, 7, 2), CHOC["d"]))
    sparkle(d, 20, 32, 3.5, 2.2)


def mat_walnut(d):
    b = blob(28, 28, 21, 10, 0.08, seed=3)
    ol(d, b, d.rad([(0, "#F0C890"), (0.6, "#D09A5A"), (1, "#A06A34")]), CHOC["ink"], 6)
    d.add(line("M28 8 V48", CHOC["d"], 2.5))
    d.add(line("M14 18 Q20 24 16 30 Q22 36 16 42 M42 18 Q36 24 40 30 Q34 36 40 42", CHOC["d"], 2))


def mat_peanut(d):
    ol(d, "M12 10 Q28 -2 40 14 Q44 22 38 28 Q34 32 38 38 Q44 52 28 52 Q14 52 16 40 Q18 32 14 28 Q8 20 12 10 Z",
       d.lin([(0, "#F5D8A0"), (1, "#D0A060")], 0, 0, 1, 1), CHOC["ink"], 6)
    for x, y in ((22, 16), (30, 18), (26, 24), (26, 40), (32, 44), (22, 46)):
        d.add(P(circ(x, y, 1.5), "#B08040"))
    d.add(line("M16 29 Q26 32 37 29", "#B08040", 2))


def mat_pistachio(d):
    ol(d, ell(28, 30, 18, 20), d.lin([(0, "#FFF0D0"), (1, "#E0C090")], 0, 0, 1, 1), CHOC["ink"], 6)
    d.add(P("M20 14 Q28 30 22 46 Q36 40 36 30 Q36 18 20 14 Z", "#8FC25A"))
    d.add(P("M24 18 Q30 30 26 40 Q32 34 32 28 Q32 20 24 18 Z", "#C2E58A"))
    d.add(line("M20 14 Q28 30 22 46", CHOC["m"], 1.8))
    sparkle(d, 16, 24, 2.5, 1.6)


def mat_cocoa(d):
    b = "M28 4 Q46 14 46 30 Q46 46 28 52 Q10 46 10 30 Q10 14 28 4 Z"
    ol(d, b, d.rad([(0, "#E8B050"), (0.5, "#C8782A"), (1, "#8E4A1A")]), "#3E1A0B", 6)
    for dx in (-10, -4, 4, 10):
        d.add(line(f"M{28 + dx * 0.5} 8 Q{28 + dx * 1.4} 28 {28 + dx * 0.5} 48", "#8E4A1A", 2, 0.8))
    sparkle(d, 18, 20, 3, 2)


def mat_coffee(d):
    for cx, cy, rot in ((20, 30, -25), (36, 26, 25)):
        e = ell(cx, cy, 11, 16)
        d.add(f'<g transform="rotate({rot} {cx} {cy})">')
        ol(d, e, d.rad([(0, "#A8724A"), (0.6, "#6A3A1A"), (1, "#3E2010")]), CHOC["ink"], 6)
        d.add(line(f"M{cx} {cy - 14} Q{cx - 5} {cy} {cx} {cy + 14}", "#2E1A0E", 2.5))
        sparkle(d, cx - 5, cy - 6, 2, 3.5, 0)
        d.add("</g>")


def mat_vanilla(d):
    d.add(line("M10 50 Q24 30 46 10", CHOC["ink"], 9))
    d.add(line("M10 50 Q24 30 46 10", CHOC["d"], 5))
    for i in range(5):
        x, y = 40 + 6 * math.cos(i * 1.2566 - 1.57), 36 + 6 * math.sin(i * 1.2566 - 1.57)
        ol(d, ell(x, y, 4.5, 4.5), YELLOW["l"], YELLOW["ink"], 3)
    d.add(P(circ(40, 36, 3), YELLOW["d"]))
    d.add(line("M14 46 Q24 34 40 16", CHOC["l"], 1.5, 0.7))


def mat_chocolate(d):
    ol(d, rr(8, 10, 40, 38, 6), d.lin([(0, CHOC["l"]), (0.4, CHOC["m"]), (1, CHOC["d"])]), CHOC["ink"], 6)
    for x in (9, 22, 35):
        for y in (11, 24, 37):
            d.add(P(rr(x + 2, y + 2, 9, 8, 2), CHOC["d"]), P(rr(x + 2, y + 1, 8, 2, 1), CHOC["l"], ' fill-opacity="0.7"'))
    ol(d, "M6 34 L50 26 V52 H6 Z", d.lin([(0, "#FF8FAB"), (1, "#C93D68")]), STRAW["ink"], 4)
    d.add(line("M8 42 L48 35", "#FFD447", 3))


def mat_cookie(d):
    b = blob(28, 28, 21, 12, 0.06, seed=5)
    ol(d, b, d.rad([(0, "#F5C880"), (0.6, "#D89A4A"), (1, "#B07030")]), CHOC["ink"], 6)
    for x, y in ((20, 20), (34, 18), (28, 30), (18, 36), (38, 34), (28, 42)):
        d.add(P(blob(x, y, 3.2, 5, 0.2, seed=x), CHOC["d"]))
    sparkle(d, 16, 16, 3, 1.8, a=0.5)


def mat_caramel(d):
    for k in (-1, 1):
        ol(d, f"M{28 + k * 12} 28 L{28 + k * 24} 18 L{28 + k * 24} 38 Z", CARAMEL["l"], CHOC["ink"], 4)
    ol(d, rr(14, 16, 28, 24, 6), d.lin([(0, CARAMEL["l"]), (0.4, CARAMEL["m"]), (1, CARAMEL["d"])]), CHOC["ink"], 6)
    d.add(P(rr(18, 19, 14, 4, 2), WHITE, ' fill-opacity="0.6"'))
    d.add(line("M18 34 H38", CARAMEL["d"], 2))


def mat_candy(d):
    d.add(line("M28 30 L28 50", CREAM["ink"], 7), line("M28 30 L28 49", CREAM["l"], 3))
    ol(d, circ(28, 24, 18), WHITE, STRAW["ink"], 6)
    s = ""
    for i in range(4):
        a = i * math.pi / 2
        s += f"M28 24 Q{f(28 + 16 * math.cos(a + 0.6))} {f(24 + 16 * math.sin(a + 0.6))} {f(28 + 17 * math.cos(a + 1.2))} {f(24 + 17 * math.sin(a + 1.2))} "
    d.add(line(s, STRAW["d"], 5))
    sparkle(d, 19, 15, 3.5, 2)


def mat_mintleaf(d):
    d.add(line("M28 52 V30", GREEN["d"], 3))
    ol(d, leaf_d(28, 34, -18, -20, 8), d.lin([(0, "#9BEBAE"), (1, "#3DB25F")]), GREEN["ink"], 5)
    ol(d, leaf_d(28, 34, 18, -20, 8), d.lin([(0, "#9BEBAE"), (1, "#3DB25F")]), GREEN["ink"], 5)
    ol(d, leaf_d(28, 30, 0, -26, 8), d.lin([(0, "#CFF7E4"), (1, "#66DC84")]), GREEN["ink"], 5)
    d.add(line("M28 30 V8 M28 34 L14 18 M28 34 L42 18", GREEN["d"], 1.5, 0.8))


def mat_honey(d):
    cells = [(18, 18), (38, 18), (28, 30), (18, 42), (38, 42)]
    hexd = " ".join(poly([(x + 11 * math.cos(math.radians(a)), y + 11 * math.sin(math.radians(a))) for a in range(30, 390, 60)]) for x, y in cells)
    ol(d, hexd, d.lin([(0, YELLOW["l"]), (0.4, YELLOW["m"]), (1, ORANGE["m"])]), YELLOW["ink"], 5)
    for x, y in cells:
        d.add(P(poly([(x + 6 * math.cos(math.radians(a)), y + 6 * math.sin(math.radians(a))) for a in range(30, 390, 60)]), ORANGE["m"], ' fill-opacity="0.7"'))
    ol(d, "M28 44 Q24 49 28 51 Q32 49 28 44 Z", ORANGE["m"], YELLOW["ink"], 2)


def mat_marshmallow(d):
    for x, y, c in ((18, 32, STRAW), (36, 24, CREAM)):
        ol(d, rr(x - 11, y - 12, 22, 26, 8), d.lin([(0, WHITE), (1, c["d"])]), STRAW["ink"] if c is STRAW else CHOC["ink"], 6)
        ol(d, ell(x, y - 10, 11, 4), c["l"], STRAW["ink"] if c is STRAW else CHOC["ink"], 3)
        sparkle(d, x - 5, y - 2, 2, 4, 0, 0.7)


MATERIALS = [
    # drawer, piece: (kind, outer, inner, ink, dots)
    (mat_strawberry, ("heart", RED["m"], "#FFD3DF", RED["ink"], YELLOW["l"])),
    (mat_blueberry, ("ball", BLUE["m"], BLUE["l"], BLUE["ink"], None)),
    (mat_banana, ("disc", "#FFF6C8", "#FFF0A6", YELLOW["ink"], CHOC["m"])),
    (mat_cherry, ("half", RED["m"], "#FF9A9A", RED["ink"], None)),
    (mat_lemon, ("wheel", YELLOW["m"], YELLOW["l"], YELLOW["ink"], None)),
    (mat_orange, ("wheel", ORANGE["m"], ORANGE["l"], ORANGE["ink"], None)),
    (mat_apple, ("wedge", RED["m"], "#FFFCE0", RED["ink"], CHOC["d"])),
    (mat_pear, ("wedge", "#C8E06A", "#FFFCE0", "#45561A", CHOC["d"])),
    (mat_grapes, ("ball", PURPLE["m"], PURPLE["l"], PURPLE["ink"], None)),
    (mat_watermelon, ("wedge", GREEN["d"], "#FF7A86", GREEN["ink"], CHOC["ink"])),
    (mat_kiwi, ("wheel", "#A8D66A", "#F0FAD0", CHOC["ink"], CHOC["ink"])),
    (mat_peach, ("wedge", "#FFB088", "#FFE0A0", "#8A2E1B", None)),
    (mat_mango, ("cube", "#FFB040", "#FFE070", "#8A3E0B", None)),
    (mat_pineapple, ("wedge", ORANGE["d"], "#FFF0A6", YELLOW["ink"], None)),
    (mat_coconut, ("chunk", WHITE, "#FFFCF5", CHOC["ink"], None, CHOC["m"])),
    (mat_raspberry, ("ball", "#F06A98", "#FFB8D0", "#6E1034", "#C93D68")),
    (mat_blackberry, ("ball", "#4E2E74", "#8A6AB0", "#1E0E2E", "#2E1A4A")),
    (mat_pumpkin, ("cube", ORANGE["m"], ORANGE["l"], ORANGE["ink"], None)),
    (mat_carrot, ("disc", ORANGE["m"], ORANGE["l"], ORANGE["ink"], None)),
    (mat_corn, ("kernel", YELLOW["m"], YELLOW["l"], YELLOW["ink"], None)),
    (mat_avocado, ("cube", "#A8D66A", "#F0F8B0", "#1A3A12", None)),
    (mat_fig, ("half", "#7A3FA8", "#FF9AB8", "#2E0E4A", "#F5E2C2")),
    (mat_dragonfruit, ("cube", "#FFFFFF", "#F5F5F5", "#6E0E44", CHOC["ink"])),
    (mat_pomegranate, ("kernel", "#D02A3E", "#FF8A8A", RED["ink"], None)),
    (mat_plum, ("half", "#8A4AC8", "#FFE070", PURPLE["ink"], None)),
    (mat_almond, ("nut", CARAMEL["m"], CARAMEL["l"], CHOC["ink"], None)),
    (mat_hazelnut, ("chunk", "#F5E2C2", "#FFF3DF", CHOC["ink"], None, "#A8724A")),
    (mat_walnut, ("chunk", "#D09A5A", "#F0C890", CHOC["ink"], None, CHOC["d"])),
    (mat_peanut, ("nut", "#F0C890", "#FFE8C0", CHOC["ink"], None)),
    (mat_pistachio, ("nut", "#8FC25A", "#C2E58A", "#3E5E1A", None)),
    (mat_cocoa, ("nut", "#6A3A1A", "#A8724A", CHOC["ink"], None)),
    (mat_coffee, ("bean", "#6A3A1A", "#A8724A", CHOC["ink"], None)),
    (mat_vanilla, ("flower", YELLOW["l"], YELLOW["d"], YELLOW["ink"], None)),
    (mat_chocolate, ("cube", CHOC["m"], CHOC["l"], CHOC["ink"], None)),
    (mat_cookie, ("chunk", "#D89A4A", "#F5C880", CHOC["ink"], CHOC["d"], None)),
    (mat_caramel, ("cube", CARAMEL["m"], CARAMEL["l"], CHOC["ink"], None)),
    (mat_candy, ("shard", STRAW["m"], WHITE, STRAW["ink"], None)),
    (mat_mintleaf, ("leaf", "#66DC84", "#9BEBAE", GREEN["ink"], None)),
    (mat_honey, ("hex", YELLOW["m"], YELLOW["l"], YELLOW["ink"], None)),
    (mat_marshmallow, ("cube", WHITE, "#FFD3DF", STRAW["ink"], None)),
]
# Drawings that reach the edge of their 56 px are shrunk to keep the outline.
FIT = {mat_avocado: 0.92, mat_honey: 0.93, mat_pineapple: 0.92, mat_corn: 0.93}


def piece(doc, recipe):
    kind, outer, inner, inkc, dotc = recipe[:5]
    rim = recipe[5] if len(recipe) > 5 else None
    w = 4
    if kind == "heart":
        d = "M14 24 Q4 16 5 10 Q6 4 14 8 Q22 4 23 10 Q24 16 14 24 Z"
        ol(doc, d, outer, inkc, w)
        doc.add(P("M14 20 Q8 15 8.5 11 Q9 8 14 10.5 Q19 8 19.5 11 Q20 15 14 20 Z", inner))
        dots(doc, [(11, 13), (17, 13), (14, 16)], 0.8, dotc)
    elif kind == "ball":
        ol(doc, circ(14, 14, 9.5), doc.rad([(0, inner), (1, outer)]), inkc, w)
        if dotc:
            doc.add(P(circ(14, 16, 4), dotc, ' fill-opacity="0.5"'))
        sparkle(doc, 10.5, 10.5, 2.5, 1.6)
    elif kind == "disc":
        ol(doc, circ(14, 14, 10), inner, inkc, w)
        doc.add(P(circ(14, 14, 7), outer))
        if dotc:
            dots(doc, [(14, 11), (11.5, 16), (16.5, 16)], 1, dotc)
    elif kind == "half":
        ol(doc, "M4 15 A10 10 0 0 0 24 15 Q24 6 14 5 Q4 6 4 15 Z", outer, inkc, w)
        doc.add(P(ell(14, 13, 7, 6), inner))
        if dotc:
            dots(doc, [(12, 12), (16, 13), (14, 15)], 0.8, dotc)
        else:
            doc.add(P(ell(14, 13, 2.5, 3), CARAMEL["d"]))
    elif kind == "wheel":
        ol(doc, circ(14, 14, 10), outer, inkc, w)
        doc.add(P(circ(14, 14, 8), inner))
        for i in range(6 if dotc is None else 0):
            a0 = i * math.pi / 3 + 0.12
            a1 = a0 + math.pi / 3 - 0.24
            doc.add(P(f"M14 14 L{f(14 + 6.5 * math.cos(a0))} {f(14 + 6.5 * math.sin(a0))} A6.5 6.5 0 0 1 {f(14 + 6.5 * math.cos(a1))} {f(14 + 6.5 * math.sin(a1))} Z", outer, ' fill-opacity="0.8"'))
        if dotc:
            doc.add(P(circ(14, 14, 6.5), "#A8D66A"), P(circ(14, 14, 2.5), inner))
            dots(doc, [(14 + 4.5 * math.cos(a), 14 + 4.5 * math.sin(a)) for a in [i * 1.047 for i in range(6)]], 0.7, dotc)
    elif kind == "wedge":
        ol(doc, "M4 8 Q14 2 24 8 L14 25 Z", inner, inkc, w)
        doc.add(line("M4.5 8 Q14 2 23.5 8", outer, 4))
        if dotc:
            dots(doc, [(12, 12), (16, 13)], 0.9, dotc)
    elif kind == "cube":
        ol(doc, poly([(5, 10), (14, 5), (23, 10), (23, 19), (14, 24), (5, 19)]), outer, inkc, w)
        doc.add(P(poly([(5, 10), (14, 5), (23, 10), (14, 15)]), inner))
        doc.add(P(poly([(14, 15), (23, 10), (23, 19), (14, 24)]), SHADOW, ' fill-opacity="0.15"'))
        if dotc:
            dots(doc, [(10, 15), (17, 18), (12, 10)], 0.8, dotc)
    elif kind == "chunk":
        b = blob(14, 14, 9.5, 7, 0.14, seed=7)
        ol(doc, b, outer, inkc, w)
        doc.add(P(blob(13, 12, 5, 6, 0.2, seed=3), inner))
        if rim:
            doc.add(line("M6 19 Q14 24 22 18", rim, 3))
        if dotc:
            dots(doc, [(11, 12), (17, 16), (13, 18)], 1.3, dotc)
    elif kind == "kernel":
        for x, y in ((10, 12), (18, 12), (14, 19)):
            ol(doc, ell(x, y, 5, 5.5), doc.rad([(0, inner), (1, outer)]), inkc, 3)
            sparkle(doc, x - 1.5, y - 2, 1.4, 0.9)
    elif kind == "nut":
        ol(doc, "M14 4 Q23 10 22 17 Q20 24 14 24 Q8 24 6 17 Q5 10 14 4 Z", doc.lin([(0, inner), (1, outer)], 0, 0, 1, 1), inkc, w)
        doc.add(line("M11 10 Q10 14 10 18", WHITE, 1.5, 0.6))
    elif kind == "bean":
        ol(doc, ell(14, 14, 7, 10), doc.lin([(0, inner), (1, outer)], 0, 0, 1, 1), inkc, w)
        doc.add(line("M14 5 Q11 14 14 23", inkc, 1.8))
    elif kind == "flower":
        for i in range(5):
            a = i * 1.2566 - 1.57
            ol(doc, circ(14 + 5.5 * math.cos(a), 14 + 5.5 * math.sin(a), 4), inner if i % 2 else outer, inkc, 3)
        doc.add(P(circ(14, 14, 3), YELLOW["d"]))
    elif kind == "shard":
        ol(doc, circ(14, 14, 9.5), inner, inkc, w)
        doc.add(line("M14 14 Q20 6 22 14 M14 14 Q8 22 6 14", outer, 3.5))
    elif kind == "leaf":
        ol(doc, leaf_d(5, 23, 18, -18, 7), doc.lin([(0, inner), (1, outer)]), inkc, w)
        doc.add(line("M6 22 L21 7", inkc, 1.2, 0.6))
    elif kind == "hex":
        ol(doc, poly([(14 + 9.5 * math.cos(math.radians(a)), 14 + 9.5 * math.sin(math.radians(a))) for a in range(30, 390, 60)]), outer, inkc, w)
        doc.add(P(poly([(14 + 5 * math.cos(math.radians(a)), 14 + 5 * math.sin(math.radians(a))) for a in range(30, 390, 60)]), ORANGE["m"], ' fill-opacity="0.6"'))
        sparkle(doc, 10, 10, 1.6, 1)


def make_materials():
    for k, (draw, recipe) in enumerate(MATERIALS, 1):
        d = Doc(56, 56)
        k_fit = FIT.get(draw)
        if k_fit:
            d.add(f'<g transform="translate(28 28) scale({k_fit}) translate(-28 -28)">')
        draw(d)
        if k_fit:
            d.add("</g>")
        save(f"mat_{k:02d}", d)
        p = Doc(28, 28)
        piece(p, recipe)
        save(f"mat_{k:02d}_p", p)
    # cream: a dollop of whipped cream on a wafer
    d = Doc(56, 56)
    ol(d, rr(8, 40, 40, 10, 5), d.lin([(0, CARAMEL["l"]), (1, CARAMEL["d"])]), CHOC["ink"], 6)
    for (x, y, r) in ((18, 36, 10), (38, 36, 10), (28, 30, 12), (28, 16, 8)):
        ol(d, circ(x, y, r), d.rad([(0, WHITE), (0.6, CREAM["m"]), (1, CREAM["d"])]), CHOC["ink"], 5)
    ol(d, "M24 10 Q28 0 34 6 Q30 8 28 14 Z", WHITE, CHOC["ink"], 4)
    sparkle(d, 22, 26, 3, 2)
    save("cream_item", d)
    for i, (n, jit, seed) in enumerate(((6, 0.15, 1), (8, 0.22, 4), (5, 0.1, 9))):
        p = Doc(28, 28)
        ol(p, blob(14, 15, 9, n, jit, seed=seed), p.rad([(0, WHITE), (0.6, CREAM["m"]), (1, CREAM["d"])]), CHOC["ink"], 4)
        # a curl of cream so a piece reads as whipped, not as a pebble
        p.add(line(["M9 17 Q14 21 19 16", "M8 14 Q13 19 19 13 Q20 18 15 20", "M10 18 Q15 16 18 19"][i], CREAM["d"], 2))
        sparkle(p, 10, 11, 2, 1.3)
        save(f"cream_piece_{i}", p)
    # the pest: a round little bug, cute rather than creepy
    d = Doc(56, 56)
    for s in (-1, 1):
        d.add(line(f"M{28 + s * 5} 14 Q{28 + s * 10} 4 {28 + s * 14} 6", GREEN["ink"], 2.5))
        d.add(P(circ(28 + s * 14, 6, 3), GREEN["ink"]), P(circ(28 + s * 14, 6, 1.8), STRAW["m"]))
        for y in (32, 40, 46):
            d.add(line(f"M{28 + s * 14} {y} l{s * 7} 3", GREEN["ink"], 2.5))
    ol(d, ell(28, 36, 17, 16), d.rad([(0, "#C8F5A0"), (0.6, "#7CCB4A"), (1, "#4E9A2A")]), GREEN["ink"], 6)
    d.add(line("M28 22 V51", GREEN["ink"], 2))
    ol(d, ell(28, 19, 11, 8), "#9BD44A", GREEN["ink"], 5)
    for s in (-1, 1):
        d.add(P(circ(28 + s * 5, 18, 4), WHITE), P(circ(28 + s * 5 + 0.8, 18.5, 2.2), SHADOW))
        d.add(P(circ(28 + s * 5 + 1.4, 17.4, 0.8), WHITE))
    for x, y in ((20, 34), (36, 40), (22, 44), (35, 30)):
        d.add(P(circ(x, y, 2.2), "#4E9A2A"))
    d.add(P(ell(28 - 10, 40, 2, 1.2), STRAW["m"], ' fill-opacity="0.6"'))
    save("pest_small", d)


# --------------------------------------------------------- panels, effects --
def make_panels():
    doc = Doc(1000, 420)
    doc.add(P(rr(12, 20, 984, 396, 54), SHADOW, ' fill-opacity="0.2"'))
    ol(doc, rr(6, 6, 988, 400, 54), doc.lin([(0, CARAMEL["l"]), (1, CARAMEL["m"])]), CHOC["m"])
    doc.add(P(rr(24, 24, 952, 364, 40), CARAMEL["d"]))
    doc.add(P(rr(28, 28, 944, 356, 36), doc.lin([(0, CREAM["l"]), (0.34, CREAM["m"]), (1, CREAM["d"])])))
    # hazard stripes along top and bottom edges stay inside the border slices
    for y in (36, 352):
        clip = doc.clip(rr(48, y, 904, 24, 12))
        s = "".join(f"M{x} {y + 24} L{x + 24} {y} " for x in range(40, 980, 32))
        doc.add(P(rr(48, y, 904, 24, 12), YELLOW["m"]))
        doc.add(f'<g clip-path="{clip}">' + line(s, CHOC["m"], 11, cap="butt") + "</g>")
        doc.add(line(f"M60 {y + 4} H940", WHITE, 2, 0.4))
    sparkle(doc, 42, 36, 10, 5)
    for x, y in ((44, 200), (956, 200)):
        bolt(doc, x, y, 7, CARAMEL)
    save("lock_plate", doc)
    # shade: clear at the top to solid choc-900 at the bottom; the flat tint
    # under it is the same colour, so tint both with one alpha.
    doc = Doc(1080, 200)
    doc.add(f'<rect x="0" y="0" width="1080" height="200" fill="{doc.lin([(0, SHADOW, 0), (0.55, SHADOW, 0.55), (1, SHADOW, 1)])}"/>')
    save("shade", doc)
    doc = Doc(160, 80)
    streak = "M6 48 Q70 30 150 36 Q156 40 150 44 Q70 54 6 48 Z"
    wide = "M4 52 Q70 22 152 30 Q158 40 152 50 Q70 62 4 52 Z"
    doc.add(P(wide, doc.lin([(0, YELLOW["m"], 0), (0.7, YELLOW["m"], 0.45), (1, YELLOW["d"], 0.7)], 0, 0, 1, 0)))
    doc.add(P(streak, doc.lin([(0, WHITE, 0), (0.6, YELLOW["l"], 0.9), (1, WHITE, 1)], 0, 0, 1, 0)))
    doc.add(P("M40 46 Q90 38 148 40", "none", f' stroke="{WHITE}" stroke-width="3" stroke-linecap="round" stroke-opacity="0.9"'))
    for x, y, r in ((136, 26, 6), (112, 58, 4), (150, 54, 3)):
        ol(doc, star_d(x, y, r, r * 0.35, 4), WHITE, YELLOW["d"], 2)
    save("flick_effect", doc)
    # burst note: a folded banknote with a coin mark
    doc = Doc(64, 40)
    ol(doc, rr(6, 6, 52, 28, 5), doc.lin([(0, "#9BEBAE"), (0.4, "#66DC84"), (1, "#12853F")]), GREEN["ink"], 6)
    doc.add(P(rr(10, 10, 44, 20, 3), "none", f' stroke="{GREEN["d"]}" stroke-width="1.5"'))
    ol(doc, circ(32, 20, 7), YELLOW["m"], YELLOW["ink"], 3)
    doc.add(P(rr(10, 8, 30, 3, 1.5), WHITE, ' fill-opacity="0.5"'))
    save("burst_note", doc)
    doc = Doc(48, 48)
    gem = poly([(14, 8), (34, 8), (44, 20), (24, 42), (4, 20)])
    ol(doc, gem, doc.lin([(0, "#CFF7E4"), (0.5, "#7FD8BE"), (1, "#2AA8A0")], 0, 0, 1, 1), "#0E4E56", 6)
    doc.add(P(poly([(14, 8), (24, 20), (4, 20)]), WHITE, ' fill-opacity="0.5"'))
    doc.add(P(poly([(24, 20), (44, 20), (24, 42)]), "#1F6B7E", ' fill-opacity="0.25"'))
    doc.add(line("M4 20 H44 M14 8 L24 20 L34 8 M24 20 V42", "#0E4E56", 1.5, 0.5))
    sparkle(doc, 12, 14, 3, 1.8)
    save("burst_diamond", doc)
    doc = Doc(128, 128)
    doc.add(P(circ(64, 64, 62), doc.rad([(0, WHITE, 1), (0.3, YELLOW["l"], 0.8), (0.7, YELLOW["m"], 0.25), (1, YELLOW["m"], 0)], 0.5, 0.5, 0.5)))
    save("burst_glow", doc)


# ---------------------------------------------------------- contact sheet --
def sheet(title, names, scale=1.0, gap=18, where=PREVIEW):
    """Shelf-packs names onto the 1080 x 1920 canvas on cream, top down."""
    kids = [{"name": "Cream", "transform": {"position": [0, 0, 0], "scale": [140, 250, 1]},
             "components": [{"type": "SpriteRenderer", "fields": {
                 "sprite": "UITextureGroups/white", "color": [1.0, 0.969, 0.91, 1.0], "orderInLayer": -10}}]}]
    x, y, row = 24, 24, 0
    for n in names:
        w, h = SPRITES[n]
        w, h = w * scale, h * scale
        if x + w > 1056:
            x, y, row = 24, y + row + gap, 0
        pv = PIVOTS.get(n, (0.5, 0.5))
        px = (x + w * pv[0] - 540) / 100
        py = (960 - (y + h * (1 - pv[1]))) / 100
        node = {"name": n, "transform": {"position": [round(px, 3), round(py, 3), 0]},
                "components": [{"type": "SpriteRenderer", "fields": {"sprite": "engine/" + n}}]}
        if scale != 1.0:
            node["transform"]["scale"] = [scale, scale, 1]
        kids.append(node)
        x += w + gap
        row = max(row, h)
    doc = {"name": title, "children": kids}
    with open(os.path.join(where, title + ".json"), "w") as fh:
        fh.write(json.dumps(doc, indent=1) + "\n")
    if y + row > 1920:
        print(f"warning: {title} runs off the canvas ({y + row} px)", file=sys.stderr)


PIVOTS = {}


def mock_line(where):
    """Two rows laid out as docs/line-layout.md places them, to judge scale."""
    def node(name, x, y, order=0, sx=1.0):
        return {"name": name, "transform": {"position": [round(x, 3), round(y, 3), 0], "scale": [sx, 1, 1]},
                "components": [{"type": "SpriteRenderer", "fields": {"sprite": "engine/" + name, "orderInLayer": order}}]}
    kids = []
    for row, (body, grinder) in enumerate((("scx_jiqi_06", "steel"), ("scx_red_jiqi", "straw"))):
        y0 = 4.0 - row * 4.8
        kids.append(node("factory_wall", 0, y0 + 0.4, -5))
        kids.append(node("belt_frame_in", 1.0, y0 + 0.8 - 0.26, 1))
        kids.append(node("material_machine", -0.6, y0 + 2.2, 3))
        kids.append(node("belt_frame_out", 2.0, y0 - 1.8 - 0.26, 1))
        kids.append(node(body, -2.6, y0 - 1.8 - 0.0, 3))
        gy = y0 + 0.8 - 1.5 + 1.15
        if grinder == "steel":
            kids.append(node("grinder_gear", 3.55, gy, 2))
            kids.append(node("grinder_gear", 4.25, gy, 2))
            kids.append(node("grinder_frame", 3.9, gy + 0.05, 4))
            kids.append(node("scx_jiq_04", -1.457, y0 - 0.2, 5))
            kids.append(node("scx_jiqi03", -2.2, y0 + 1.15, 5))
        else:
            kids.append(node("block_left", 3.55, gy, 2))
            kids.append(node("block_right", 4.25, gy, 2))
            kids.append(node("block_frame", 3.9, gy, 4))
            for i in range(4):
                kids.append(node("scx_red_pentou4", -1.4 - 0.525 + i * 0.35, y0 - 0.3, 5))
        for i in range(4):
            kids.append(node("mat_%02d" % (row * 5 + i + 1), -0.2 + i * 0.9, y0 + 0.8 + 0.28, 6))
            kids.append(node("mat_%02d_p" % (row * 5 + i + 1), 0.6 + i * 0.9, y0 - 1.8 + 0.14, 6))
        kids.append(node("icecream_%02d" % (row + 1), -3.8, y0 - 1.8 + 0.5, 7))
    doc = {"name": "ZoomLine", "children": kids}
    with open(os.path.join(where, "ZoomLine.json"), "w") as fh:
        fh.write(json.dumps(doc, indent=1) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for fn in os.listdir(OUT):
        if fn.endswith(".svg") or fn.endswith(".json"):
            os.remove(os.path.join(OUT, fn))
    make_machines()
    make_wall()
    make_belts()
    make_gears()
    make_piston()
    make_material_machine()
    make_grinder()
    make_blocks()
    make_nozzles_lights()
    make_cone()
    make_icecreams()
    make_materials()
    make_panels()
    for fn in os.listdir(OUT):
        if fn.endswith(".json"):
            data = json.load(open(os.path.join(OUT, fn)))
            if "pivot" in data:
                PIVOTS[fn[:-5]] = tuple(data["pivot"])
    machines = [n for key in NAMES for n in NAMES[key]] + ["mint_machine_body", "mint_machine_cap", "mint_plate"]
    large = ["factory_wall", "lock_plate", "shade"]
    items = [n for n in SPRITES if n.startswith(("mat_", "cream_", "pest_"))]
    creams = [n for n in SPRITES if n.startswith("icecream_")] + ["super_glow"]
    rest = [n for n in SPRITES if n not in machines + large + items + creams]
    sheet("EngineArt", machines)
    sheet("EngineArtParts", rest)
    sheet("EngineArtItems", creams + sorted(items, key=lambda n: (n.endswith("_p"), n)), 1.0, 14)
    sheet("EngineArtLarge", large, 0.9)
    # --zoom DIR: enlarged sheets for a close look, written outside the tree
    if "--zoom" in sys.argv:
        where = sys.argv[sys.argv.index("--zoom") + 1]
        sheet("ZoomItems", sorted(n for n in items if not n.endswith("_p") and "piece" not in n), 2.0, 8, where)
        mock_line(where)
        sheet("ZoomMachines", ["scx_jiqi_06", "scx_red_jiqi", "mint_machine_body", "scx_jiq_04", "scx_red_jiqi03", "scx_jiqi03",
                               "scx_red_xiqu1a", "scx_red_pentou4", "scx_red_pan"], 2.0, 10, where)
        sheet("ZoomParts", ["material_machine", "material_machine_red", "grinder_frame", "grinder_gear",
                            "block_left", "block_right", "block_frame", "gear_big", "gear_small", "gear_speed",
                            "material_marker", "piston_body", "flick_effect", "burst_note", "burst_diamond",
                            "burst_glow", "pest_small"], 1.6, 10, where)
        sheet("ZoomPieces", sorted(n for n in items if n.endswith("_p") or "piece" in n), 3.0, 8, where)
        sheet("ZoomCreams", creams + ["cone", "cone_holder", "nozzle", "nozzle_head_plate", "light_on", "light_off",
                                      "belt_cleat", "belt_cleat_fast", "belt_roller", "piston_rod"], 2.5, 10, where)
    print(f"{len(SPRITES)} sprites written to {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
