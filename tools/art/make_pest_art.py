#!/usr/bin/env python3
"""Writes the twelve pests, their locked silhouette and card bars, and the shop's pictures.

    python3 tools/art/make_pest_art.py

from the repository root rewrites assets/art/Pest/ (atlas "Pest": quality_1 ..
quality_12, quality_lock, quality_bar1, quality_bar2), assets/art/Shop/ (atlas
"Shop": Shop_Item0 .. Shop_Item12, Shop_Icon1, ADS, anniu, anniu2) and the
contact sheet assets/Resources/Prefabs/Preview/PestArt.json. Colours and
outlines follow docs/art-direction.md: 8 px round-joined ink strokes under the
fills, light from the top left, radial faces centred at (0.35, 0.3), no text.
"""

import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PEST = os.path.join(ROOT, "assets", "art", "Pest")
SHOP = os.path.join(ROOT, "assets", "art", "Shop")
UI = os.path.join(ROOT, "assets", "art", "UITextureGroups")
PREVIEW = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Preview")

# light, mid, deep, ink
STRAWBERRY = ("#FFD3DF", "#FF8FAB", "#E2486F", "#7A1838")
MINT = ("#C9F5E2", "#9FEBCB", "#4CC99A", "#1F6B4E")
CHOC = ("#B07A52", "#7A4A2A", "#4A2A17", "#2E1A0E")
PURPLE = ("#E3C8F7", "#A56CD6", "#7442A8", "#3E1E66")
CARAMEL = ("#FFE7BF", "#FFC978", "#EBA452", "#7A4A2A")
CREAM = ("#FFFCF5", "#FFF3DF", "#F5E2C2", "#7A4A2A")
YELLOW = ("#FFF0A6", "#FFD447", "#F2A922", "#8A4B0B")
ICE = ("#F2FAFF", "#BFE3F7", "#7DBAF0", "#1B4982")
STEEL = ("#CFE2F4", "#6C9BC7", "#3F6E9E", "#16375A")
LIME = ("#EEFFB8", "#C2E85A", "#86BD2A", "#3D6410")
LAVENDER = ("#FFFFFF", "#EEE4FC", "#C9B2F0", "#5B3E96")
ORANGE = ("#FFE0B8", "#FFA64A", "#E07A1F", "#7A3A0B")
GREEN = ("#B8F5C6", "#66DC84", "#12853F", "#07411F")
BLUE = ("#CDE6FB", "#7DBAF0", "#2A6CB8", "#143660")
GEM = ("#D8F8FF", "#8FE4FA", "#2FA4D6", "#1F5E8A")
GREY = ("#8C8C99", "#6A6A78", "#4A4A56", "#2C2C36")
EYE = "#2E1A0E"
WHITE = "#FFFFFF"
SHADOW = "#2E1A0E"


class Svg:
    """One picture: gradients are named by their colours, so each is written once."""

    def __init__(self, w, h=None):
        self.w, self.h = w, h or w
        self.defs, self.body, self.ids = [], [], {}

    def radial(self, c):
        key = ("r",) + tuple(c[:3])
        if key not in self.ids:
            gid = "r%d" % len(self.ids)
            self.ids[key] = gid
            self.defs.append(
                f'<radialGradient id="{gid}" cx="0.35" cy="0.3" r="0.75">'
                f'<stop offset="0" stop-color="{c[0]}"/><stop offset="0.45" stop-color="{c[1]}"/>'
                f'<stop offset="1" stop-color="{c[2]}"/></radialGradient>')
        return f"url(#{self.ids[key]})"

    def linear(self, c):
        key = ("l",) + tuple(c[:3])
        if key not in self.ids:
            gid = "l%d" % len(self.ids)
            self.ids[key] = gid
            self.defs.append(
                f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
                f'<stop offset="0" stop-color="{c[0]}"/><stop offset="0.34" stop-color="{c[1]}"/>'
                f'<stop offset="1" stop-color="{c[2]}"/></linearGradient>')
        return f"url(#{self.ids[key]})"

    def clip(self, d):
        gid = "c%d" % len(self.ids)
        self.ids[("c", gid)] = gid
        self.defs.append(f'<clipPath id="{gid}"><path d="{d}"/></clipPath>')
        return gid

    def add(self, s):
        self.body.append(s)

    def part(self, d, c, sw=8, grad="radial", tf=""):
        """A shape of hue c: its ink stroke underneath, then the shaded face."""
        fill = self.radial(c) if grad == "radial" else self.linear(c) if grad == "linear" else grad
        t = f' transform="{tf}"' if tf else ""
        if sw:
            self.add(f'<path d="{d}" fill="{c[3]}" stroke="{c[3]}" stroke-width="{sw}" '
                     f'stroke-linejoin="round" stroke-linecap="round"{t}/>')
        self.add(f'<path d="{d}" fill="{fill}"{t}/>')

    def flat(self, d, fill, opacity=None, tf=""):
        o = f' fill-opacity="{opacity}"' if opacity is not None else ""
        t = f' transform="{tf}"' if tf else ""
        self.add(f'<path d="{d}" fill="{fill}"{o}{t}/>')

    def line(self, d, color, sw=6, opacity=None, tf=""):
        o = f' stroke-opacity="{opacity}"' if opacity is not None else ""
        t = f' transform="{tf}"' if tf else ""
        self.add(f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{sw}" '
                 f'stroke-linecap="round" stroke-linejoin="round"{o}{t}/>')

    def inked_line(self, d, color, ink, sw=6):
        self.line(d, ink, sw + 8)
        self.line(d, color, sw)

    def group(self, clip_id, items):
        self.add(f'<g clip-path="url(#{clip_id})">' + "".join(items) + "</g>")

    def text(self):
        defs = ("  <defs>\n" + "".join("    " + d + "\n" for d in self.defs) + "  </defs>\n") if self.defs else ""
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{self.w}" '
                f'height="{self.h}" viewBox="0 0 {self.w} {self.h}">\n' + defs +
                "".join("  " + b + "\n" for b in self.body) + "</svg>\n")


# ------------------------------------------------------------------ shapes --
def ell(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return (f"M{cx - rx:g} {cy:g} A{rx:g} {ry:g} 0 1 0 {cx + rx:g} {cy:g} "
            f"A{rx:g} {ry:g} 0 1 0 {cx - rx:g} {cy:g} Z")


def rrect(x, y, w, h, r):
    return (f"M{x + r:g} {y:g} H{x + w - r:g} A{r:g} {r:g} 0 0 1 {x + w:g} {y + r:g} "
            f"V{y + h - r:g} A{r:g} {r:g} 0 0 1 {x + w - r:g} {y + h:g} H{x + r:g} "
            f"A{r:g} {r:g} 0 0 1 {x:g} {y + h - r:g} V{y + r:g} A{r:g} {r:g} 0 0 1 {x + r:g} {y:g} Z")


def poly(pts):
    return "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + 180 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def gear(cx, cy, r_out, r_in, teeth=10):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * (i - 0.5) / (teeth * 4)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def gloss(s, cx, cy, rx, ry, rot=-30):
    """The white sparkle in the top left of a round face."""
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" fill-opacity="0.85" '
          f'transform="rotate({rot} {cx} {cy})"/>')


def band(s, cx, cy, rx, ry):
    """The soft highlight across the top of a round face."""
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" fill-opacity="0.28"/>')


def rays(s, turn):
    """The glow behind the best of a kind: eight soft wedges round the centre of a 200 px item."""
    for i in range(8):
        s.flat("M100 100 L86 8 Q100 2 114 8 Z", "#FFF0A6", 0.45, f"rotate({i * 45 + turn} 100 100)")


def floor_shadow(s, cx, cy, rx, ry=12):
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{SHADOW}" fill-opacity="0.18"/>')


def eye(s, cx, cy, r=13, look=(1, 0)):
    """A big glossy eye: dark oval, two catch-lights."""
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.82:g}" ry="{r:g}" fill="{EYE}"/>')
    s.add(f'<circle cx="{cx - r * 0.28 + look[0] * 2:g}" cy="{cy - r * 0.38:g}" r="{r * 0.38:g}" fill="#FFFFFF"/>')
    s.add(f'<circle cx="{cx + r * 0.3:g}" cy="{cy + r * 0.4:g}" r="{r * 0.16:g}" fill="#FFFFFF" fill-opacity="0.8"/>')


def white_eye(s, cx, cy, r=16, look=(2, 2)):
    """An eye with a white, for faces too dark for a plain dark eye."""
    s.add(f'<circle cx="{cx}" cy="{cy}" r="{r + 4}" fill="{EYE}"/>')
    s.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#FFFFFF"/>')
    eye(s, cx + look[0], cy + look[1], r * 0.62)


def cheek(s, cx, cy, rx=11, ry=7, color="#FF8FAB"):
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{color}" fill-opacity="0.65"/>')


def smile(s, x, y, w=16, ink=EYE, sw=5):
    s.line(f"M{x - w / 2:g} {y:g} Q{x:g} {y + w * 0.6:g} {x + w / 2:g} {y:g}", ink, sw)


def cat_mouth(s, x, y, w=10, ink=EYE, sw=4.5):
    s.line(f"M{x - w:g} {y:g} Q{x - w / 2:g} {y + w * 0.8:g} {x:g} {y:g} "
           f"Q{x + w / 2:g} {y + w * 0.8:g} {x + w:g} {y:g}", ink, sw)


def antenna(s, x0, y0, x1, y1, bend, ink, tip):
    mx, my = (x0 + x1) / 2 + bend, (y0 + y1) / 2
    s.line(f"M{x0} {y0} Q{mx} {my} {x1} {y1}", ink, 6)
    s.part(ell(x1, y1, 9), tip)
    gloss(s, x1 - 3, y1 - 3, 3, 2)


# ------------------------------------------------------------------- pests --
def sprinkle_ladybug():
    s = Svg(256)
    floor_shadow(s, 130, 232, 92)
    for x in (70, 104, 152, 186):
        s.part(ell(x, 220, 14, 10), CHOC, 6)
    shell = ell(128, 118, 102, 88)
    s.part(shell, STRAWBERRY)
    cid = s.clip(shell)
    colors = ["#FFD447", "#9FEBCB", "#FFFFFF", "#7DBAF0", "#A56CD6", "#FFA64A"]
    bits = []
    spots = [(66, 92, 30), (98, 62, -40), (150, 58, 20), (186, 90, -25), (60, 140, 60), (106, 112, 10),
             (160, 118, -60), (196, 140, 35), (146, 86, 80), (88, 160, -15), (172, 166, 50), (128, 150, -70),
             (40, 112, 0), (216, 116, 70)]
    for i, (x, y, a) in enumerate(spots):
        c = colors[i % len(colors)]
        bits.append(f'<rect x="{x - 13}" y="{y - 5}" width="26" height="10" rx="5" fill="{c}" '
                    f'stroke="{STRAWBERRY[3]}" stroke-width="3" transform="rotate({a} {x} {y})"/>')
    s.group(cid, bits)
    s.line("M128 32 V140", STRAWBERRY[3], 5)
    band(s, 108, 62, 60, 24)
    gloss(s, 72, 62, 14, 9)
    # the head peeks out under the front of the shell
    s.part(ell(128, 178, 66, 46), CHOC)
    band(s, 116, 154, 36, 12)
    white_eye(s, 104, 174, 15, (2, 2))
    white_eye(s, 152, 174, 15, (2, 2))
    cheek(s, 84, 196, 10, 6)
    cheek(s, 172, 196, 10, 6)
    smile(s, 128, 198, 18, "#FFF3DF", 5)
    return s


def choco_ant():
    s = Svg(256)
    floor_shadow(s, 128, 232, 100)
    # legs first, so the body sits on them
    for x0, x1 in ((112, 88), (130, 132), (148, 176)):
        s.inked_line(f"M{x0} 170 Q{(x0 + x1) / 2} 196 {x1} 222", CHOC[1], 8)
    s.part(ell(66, 158, 54, 46), CHOC)
    band(s, 58, 128, 30, 12)
    s.part(ell(128, 166, 26, 22), CHOC)
    # a chocolate chip carried on the back
    chip = "M58 60 Q62 84 92 100 Q66 110 38 98 Q54 86 58 60 Z"
    s.part(chip, ("#8A5A3A", "#5A3418", "#3A200E", "#2E1A0E"))
    gloss(s, 56, 82, 5, 3)
    antenna(s, 170, 96, 150, 40, -18, CHOC[3], CHOC)
    antenna(s, 196, 94, 226, 44, 14, CHOC[3], CHOC)
    s.part(ell(184, 132, 52, 48), CHOC)
    band(s, 172, 102, 30, 12)
    gloss(s, 156, 106, 10, 6)
    white_eye(s, 170, 128, 13, (2, 1))
    white_eye(s, 204, 128, 13, (2, 1))
    cheek(s, 164, 156, 9, 6)
    cheek(s, 222, 154, 8, 6)
    smile(s, 194, 156, 18, "#FFF3DF", 5)
    return s


def berry_beetle():
    s = Svg(256)
    floor_shadow(s, 124, 232, 100)
    for x in (62, 104, 148):
        s.inked_line(f"M{x} 196 L{x - 8} 224", PURPLE[2], 8)
    # the horn curls up from the head
    s.part("M184 150 Q184 96 224 54 Q238 46 236 62 Q212 100 222 156 Z", PURPLE)
    s.part("M204 132 Q202 112 216 100 Q222 110 214 136 Z", PURPLE, 6)
    s.part(ell(200, 166, 40, 36), PURPLE)
    shell = ell(108, 150, 88, 64)
    s.part(shell, PURPLE)
    cid = s.clip(shell)
    bumps = []
    for y in range(100, 220, 26):
        for x in range(20, 200, 28):
            xx = x + (13 if (y // 26) % 2 else 0)
            bumps.append(f'<circle cx="{xx}" cy="{y}" r="11" fill="#FFFFFF" fill-opacity="0.16" '
                         f'stroke="{PURPLE[3]}" stroke-opacity="0.35" stroke-width="3"/>')
    s.group(cid, bumps)
    s.line("M108 88 Q104 150 116 212", PURPLE[3], 5)
    band(s, 90, 110, 56, 18)
    gloss(s, 54, 112, 13, 8)
    # a berry stem and leaf on top of the shell
    s.inked_line("M100 88 Q96 70 104 58", "#12853F", 7)
    s.part("M104 62 Q124 40 150 52 Q130 74 104 62 Z", GREEN, 6)
    white_eye(s, 206, 162, 14, (2, 1))
    cheek(s, 212, 188, 9, 6)
    smile(s, 222, 188, 12, "#FFFFFF", 4.5)
    return s


def mint_caterpillar():
    s = Svg(256)
    floor_shadow(s, 126, 232, 104)
    segs = [(34, 208, 22), (64, 200, 27), (96, 178, 31), (130, 164, 33), (160, 176, 31)]
    for x, y, r in segs:
        s.part(ell(x - 4, y + r - 2, 8, 7), MINT, 6)
        s.part(ell(x + 8, y + r - 2, 8, 7), MINT, 6)
    for i, (x, y, r) in enumerate(segs):
        s.part(ell(x, y, r), MINT if i % 2 else ("#E3FBF1", "#C2F2DD", "#7FD8BE", MINT[3]))
        gloss(s, x - r * 0.4, y - r * 0.45, r * 0.25, r * 0.16)
    antenna(s, 172, 84, 156, 34, -14, MINT[3], STRAWBERRY)
    antenna(s, 204, 82, 226, 34, 12, MINT[3], STRAWBERRY)
    s.part(ell(192, 122, 50, 46), MINT)
    band(s, 180, 94, 30, 12)
    gloss(s, 164, 98, 10, 6)
    eye(s, 178, 118, 12)
    eye(s, 212, 118, 12)
    cheek(s, 168, 142, 9, 6)
    cheek(s, 224, 140, 8, 6)
    # a mint leaf held in its mouth
    s.part("M196 146 Q214 150 244 174 Q216 184 196 160 Z", GREEN, 6)
    s.line("M200 153 Q220 162 236 173", GREEN[3], 3)
    return s


def cone_snail():
    s = Svg(256)
    floor_shadow(s, 124, 232, 104)
    body = ("M20 214 Q24 190 70 188 L160 186 Q170 144 182 114 Q194 86 216 92 Q240 100 234 132 "
            "Q230 168 224 196 Q238 206 238 214 Q238 226 222 226 L34 226 Q20 226 20 214 Z")
    pink = ("#FFE8EE", "#FFC2D2", "#FF8FAB", STRAWBERRY[3])
    s.part(body, pink)
    band(s, 206, 106, 16, 8)
    # eye stalks
    s.inked_line("M200 98 Q190 72 180 52", pink[1], 8)
    s.inked_line("M220 98 Q224 72 232 54", pink[1], 8)
    s.part(ell(178, 48, 13), pink, 6)
    s.part(ell(234, 50, 13), pink, 6)
    eye(s, 180, 49, 8)
    eye(s, 236, 51, 8)
    cheek(s, 196, 138, 9, 6)
    smile(s, 214, 136, 16, STRAWBERRY[3], 5)
    # the waffle cone house, lying on its back, a mint scoop in its mouth
    cone = "M150 184 Q168 128 140 90 L18 160 Q86 200 150 184 Z"
    s.part(cone, CARAMEL)
    cid = s.clip(cone)
    grid = []
    for k in range(-8, 14):
        grid.append(f'<path d="M{k * 22} 60 L{k * 22 + 140} 220" stroke="{CARAMEL[2]}" stroke-width="5" fill="none"/>')
        grid.append(f'<path d="M{k * 22} 220 L{k * 22 + 140} 60" stroke="{CARAMEL[2]}" stroke-width="5" fill="none"/>')
    s.group(cid, grid)
    s.part("M150 184 Q168 128 140 90 Q122 100 126 130 Q124 166 150 184 Z", CARAMEL, 6)
    scoop = "M140 92 Q176 70 186 108 Q196 140 168 150 Q160 186 146 176 Q126 150 132 120 Q128 100 140 92 Z"
    s.part(scoop, MINT)
    gloss(s, 152, 98, 8, 5)
    for x, y, a in ((162, 112, 30), (150, 138, -40), (172, 134, 80)):
        s.add(f'<rect x="{x - 7}" y="{y - 3}" width="14" height="6" rx="3" fill="#E2486F" '
              f'transform="rotate({a} {x} {y})"/>')
    return s


def sugar_moth():
    s = Svg(256)
    floor_shadow(s, 128, 234, 70, 10)
    upper = "M124 118 Q82 20 30 38 Q4 56 22 110 Q40 146 124 138 Z"
    lower = "M124 140 Q66 150 52 190 Q52 226 88 220 Q116 212 126 160 Z"
    spots_u = [(56, 72, 14, "#FF8FAB"), (84, 100, 9, "#FFD447"), (42, 108, 8, "#9FEBCB")]
    spots_l = [(80, 190, 11, "#7DBAF0"), (104, 170, 6, "#FF8FAB")]
    for flip in (False, True):
        tf = "translate(256 0) scale(-1 1)" if flip else ""
        s.part(lower, LAVENDER, tf=tf)
        s.part(upper, LAVENDER, tf=tf)
        for x, y, r, c in spots_u + spots_l:
            s.flat(ell(x, y, r), c, 0.9, tf)
        for x, y in ((36, 60), (70, 50), (100, 74), (64, 128), (66, 206), (100, 196)):
            s.flat(star(x, y, 6, 2.4, 4, -90), "#FFFFFF", 0.95, tf)
    band(s, 70, 60, 30, 12)
    # fuzzy body and head
    s.part("M128 112 Q148 112 148 150 Q148 196 128 206 Q108 196 108 150 Q108 112 128 112 Z", CREAM)
    for y in (150, 170, 188):
        s.line(f"M114 {y} Q128 {y + 6} 142 {y}", CREAM[2], 5)
    s.inked_line("M116 80 Q100 44 78 34", CREAM[1], 5)
    s.inked_line("M140 80 Q156 44 178 34", CREAM[1], 5)
    for x, y, a in ((86, 38, 30), (100, 52, 30), (170, 38, -30), (156, 52, -30)):
        s.part(ell(x, y, 9, 5), CREAM, 5, tf=f"rotate({a} {x} {y})")
    s.part(ell(128, 98, 34, 30), CREAM)
    gloss(s, 112, 82, 7, 4)
    eye(s, 116, 98, 9)
    eye(s, 140, 98, 9)
    cheek(s, 106, 112, 6, 4)
    cheek(s, 150, 112, 6, 4)
    smile(s, 128, 112, 10, CHOC[2], 4)
    return s


def waffle_bee():
    s = Svg(256)
    floor_shadow(s, 124, 232, 86)
    wing = ("#FFFFFF", "#E6F3FF", "#A9CBEA", STEEL[3])
    s.part(ell(100, 74, 34, 50), wing, tf="rotate(-24 100 74)")
    s.part(ell(146, 70, 30, 46), wing, tf="rotate(18 146 70)")
    s.part("M28 154 L6 160 L28 170 Z", CHOC, 6)
    body = ell(120, 158, 94, 70)
    s.part(body, YELLOW)
    cid = s.clip(body)
    items = []
    for x in (70, 118):
        items.append(f'<rect x="{x}" y="80" width="22" height="160" fill="{CHOC[1]}"/>')
    for k in range(-6, 12):
        items.append(f'<path d="M{k * 24} 80 L{k * 24 + 160} 240" stroke="{YELLOW[2]}" stroke-width="4" fill="none"/>')
        items.append(f'<path d="M{k * 24} 240 L{k * 24 + 160} 80" stroke="{YELLOW[2]}" stroke-width="4" fill="none"/>')
    s.group(cid, items)
    band(s, 110, 108, 60, 16)
    gloss(s, 54, 124, 12, 8)
    # the wings' near halves over the body
    s.add(f'<ellipse cx="146" cy="70" rx="30" ry="46" fill="#FFFFFF" fill-opacity="0.35" '
          f'transform="rotate(18 146 70)"/>')
    antenna(s, 176, 104, 178, 46, -14, CHOC[3], CHOC)
    antenna(s, 196, 110, 226, 66, 8, CHOC[3], CHOC)
    eye(s, 172, 150, 13)
    eye(s, 204, 150, 12)
    cheek(s, 160, 176, 9, 6, "#E2486F")
    cheek(s, 214, 174, 7, 5, "#E2486F")
    smile(s, 190, 176, 16, YELLOW[3], 5)
    for x in (96, 136, 170):
        s.part(ell(x, 226, 10, 7), CHOC, 6)
    return s


def frosty_mouse():
    s = Svg(256)
    floor_shadow(s, 124, 234, 90)
    s.inked_line("M184 212 Q240 214 236 170 Q232 138 210 146 Q196 154 208 166", "#FFC2D2", 5)
    for cx in (62, 194):
        s.part(ell(cx, 70, 48, 46), ICE)
        s.flat(ell(cx, 74, 30, 28), "#FFC2D2")
    body = "M128 86 Q204 86 206 164 Q208 226 128 226 Q48 226 50 164 Q52 86 128 86 Z"
    s.part(body, ICE)
    band(s, 112, 108, 52, 16)
    gloss(s, 76, 116, 12, 8)
    # frost on the crown, like a freezer's rime
    s.flat("M84 100 Q96 88 110 96 Q118 84 130 92 Q142 82 152 94 Q164 88 172 100 Q150 96 128 100 Q104 96 84 100 Z",
           "#FFFFFF", 0.95)
    s.flat(ell(128, 196, 46, 26), "#FFFFFF", 0.7)
    eye(s, 102, 146, 14)
    eye(s, 154, 146, 14)
    cheek(s, 84, 174, 11, 7)
    cheek(s, 172, 174, 11, 7)
    s.part(ell(128, 168, 10, 8), STRAWBERRY, 5)
    cat_mouth(s, 128, 180, 10, ICE[3])
    for y, d in ((164, -4), (176, 4)):
        s.line(f"M96 {y} L56 {y + d}", ICE[3], 3)
        s.line(f"M160 {y} L200 {y + d}", ICE[3], 3)
    s.flat(star(186, 112, 14, 4, 6), "#FFFFFF", 1)
    for x in (100, 156):
        s.part(ell(x, 222, 16, 9), ICE, 6)
    return s


def caramel_hamster():
    s = Svg(256)
    floor_shadow(s, 128, 234, 96)
    s.part(ell(72, 64, 22), CARAMEL)
    s.part(ell(184, 64, 22), CARAMEL)
    s.flat(ell(72, 66, 12), "#FFB8A0")
    s.flat(ell(184, 66, 12), "#FFB8A0")
    body = "M128 50 Q226 50 230 150 Q232 228 128 228 Q24 228 26 150 Q30 50 128 50 Z"
    s.part(body, ORANGE)
    cid = s.clip(body)
    s.group(cid, [f'<path d="{ell(128, 196, 74, 60)}" fill="#FFF3DF"/>',
                  f'<path d="{ell(128, 152, 44, 30)}" fill="#FFF3DF"/>'])
    band(s, 110, 78, 62, 18)
    gloss(s, 66, 96, 13, 8)
    # stuffed cheeks
    s.part(ell(62, 156, 30, 28), ("#FFF0DC", "#FFE0B8", "#F5C590", ORANGE[3]), 6)
    s.part(ell(194, 156, 30, 28), ("#FFF0DC", "#FFE0B8", "#F5C590", ORANGE[3]), 6)
    eye(s, 98, 124, 13)
    eye(s, 158, 124, 13)
    cheek(s, 64, 150, 12, 7)
    cheek(s, 192, 150, 12, 7)
    s.part(ell(128, 144, 9, 7), STRAWBERRY, 5)
    cat_mouth(s, 128, 156, 9, ORANGE[3])
    # a caramel cube held in both paws
    s.part(rrect(100, 166, 56, 46, 10), YELLOW, 7, "linear", "rotate(-8 128 190)")
    s.flat(rrect(108, 172, 40, 8, 4), "#FFFFFF", 0.6, "rotate(-8 128 190)")
    s.part(ell(98, 196, 14, 11), ORANGE, 6)
    s.part(ell(158, 190, 14, 11), ORANGE, 6)
    return s


def jelly_frog():
    s = Svg(256)
    floor_shadow(s, 128, 234, 100)
    body = ("M30 196 Q22 120 70 96 Q80 56 104 62 Q118 70 128 72 Q138 70 152 62 Q176 56 186 96 "
            "Q234 120 226 196 Q232 228 196 226 Q186 214 176 226 Q128 232 80 226 Q70 214 60 226 "
            "Q24 228 30 196 Z")
    s.part(body, LIME)
    cid = s.clip(body)
    # bubbles suspended in the jelly
    s.group(cid, [f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFFFFF" fill-opacity="0.35"/>'
                  for x, y, r in ((70, 190, 8), (90, 208, 5), (188, 196, 9), (168, 212, 5), (204, 170, 4))])
    band(s, 110, 118, 66, 18)
    s.flat("M48 150 Q50 118 78 106 Q62 128 60 156 Z", "#FFFFFF", 0.6)
    for cx in (88, 168):
        s.part(ell(cx, 84, 30), LIME)
        s.add(f'<circle cx="{cx}" cy="86" r="21" fill="#FFFFFF"/>')
        eye(s, cx + 2, 88, 14)
    gloss(s, 66, 70, 8, 5)
    cheek(s, 64, 142, 13, 8)
    cheek(s, 192, 142, 13, 8)
    s.line("M84 140 Q128 180 172 140", LIME[3], 6)
    s.flat("M112 150 Q128 164 144 150 Q140 166 128 166 Q116 166 112 150 Z", "#FF8FAB")
    return s


def cocoa_bat():
    s = Svg(256)
    floor_shadow(s, 128, 236, 64, 10)
    cocoa = ("#A8785A", "#6B4128", "#43251A", "#2E1A0E")
    wing_membrane = ("#C08A66", "#8A5A3A", "#5A3418", "#2E1A0E")
    wing = ("M104 120 Q70 60 14 70 Q30 92 24 118 Q44 112 52 138 Q66 126 80 152 Q92 140 108 156 Z")
    for tf in ("", "translate(256 0) scale(-1 1)"):
        s.part(wing, wing_membrane, tf=tf)
        s.line("M100 122 Q60 94 26 82", cocoa[3], 4, tf=tf)
        s.line("M100 126 Q70 116 56 130", cocoa[3], 4, tf=tf)
    for tf in ("", "translate(256 0) scale(-1 1)"):
        s.part("M90 104 L78 38 Q98 46 118 86 Z", cocoa, tf=tf)
        s.flat("M92 92 L86 54 Q98 62 108 84 Z", "#FF8FAB", 0.85, tf)
    s.part(ell(128, 150, 58, 64), cocoa)
    s.flat(ell(128, 176, 36, 34), "#D9A47A")
    for y in (164, 180, 196):
        s.line(f"M108 {y} Q128 {y + 5} 148 {y}", "#B07A52", 4)
    band(s, 118, 106, 34, 12)
    gloss(s, 92, 112, 10, 6)
    white_eye(s, 108, 134, 14, (2, 2))
    white_eye(s, 148, 134, 14, (2, 2))
    cheek(s, 92, 156, 9, 6)
    cheek(s, 164, 156, 9, 6)
    cat_mouth(s, 128, 154, 9, "#FFF3DF", 4)
    s.flat("M120 158 L123 166 L126 159 Z M130 159 L133 166 L136 158 Z", "#FFFFFF")
    for x in (108, 148):
        s.part(ell(x, 214, 12, 9), cocoa, 6)
    return s


def sundae_dragon():
    s = Svg(256)
    floor_shadow(s, 128, 236, 96)
    pink = STRAWBERRY
    belly = ("#FFFCF5", "#FFF3DF", "#F5E2C2", STRAWBERRY[3])
    s.part("M170 198 Q234 210 238 176 Q240 156 224 150 Q230 166 216 176 Q196 186 170 178 Z", pink)
    s.part("M222 152 L240 138 L238 162 Z", MINT, 6)
    s.part("M154 114 Q206 58 232 86 Q210 96 212 116 Q194 110 188 128 Q176 118 160 136 Z", MINT)
    s.part("M100 114 Q48 58 24 86 Q46 96 44 116 Q62 110 68 128 Q80 118 96 136 Z", MINT)
    s.part("M128 96 Q188 96 190 162 Q192 226 128 226 Q64 226 66 162 Q68 96 128 96 Z", pink)
    s.flat("M128 140 Q164 142 164 182 Q164 218 128 218 Q92 218 92 182 Q92 142 128 140 Z", belly[1])
    for y in (162, 180, 198):
        s.line(f"M100 {y} Q128 {y + 6} 156 {y}", belly[2], 4)
    # head, whipped-cream crest and a cherry on top
    s.part(ell(128, 88, 60, 50), pink)
    s.part("M84 56 Q80 26 104 30 Q110 8 132 18 Q150 4 164 24 Q184 24 176 52 Q128 40 84 56 Z", CREAM)
    s.line("M104 38 Q116 30 126 34", CREAM[2], 4)
    s.line("M138 28 Q150 24 160 32", CREAM[2], 4)
    s.inked_line("M134 14 Q136 2 148 -2", "#12853F", 5)
    s.part(ell(132, 16, 12), ("#FF9AA8", "#F0485A", "#B81E30", "#6E0E1A"), 6)
    gloss(s, 127, 11, 4, 3)
    for x, a in ((82, -30), (174, 30)):
        s.part("M-8 0 L0 -26 L8 0 Z", CARAMEL, 6, tf=f"translate({x} 66) rotate({a})")
    band(s, 116, 62, 36, 10)
    eye(s, 104, 88, 13)
    eye(s, 152, 88, 13)
    cheek(s, 86, 110, 11, 7, "#E2486F")
    cheek(s, 170, 110, 11, 7, "#E2486F")
    s.part(ell(128, 118, 26, 16), ("#FFE8EE", "#FFC2D2", "#FF8FAB", STRAWBERRY[3]), 5)
    s.flat(ell(120, 116, 3, 2.5), STRAWBERRY[3])
    s.flat(ell(136, 116, 3, 2.5), STRAWBERRY[3])
    smile(s, 128, 124, 14, STRAWBERRY[3], 4)
    for x in (100, 156):
        s.part(ell(x, 222, 16, 9), pink, 6)
    for x, y, r in ((34, 170, 10), (222, 40, 8), (40, 34, 7)):
        s.flat(star(x, y, r, r * 0.4, 4), "#FFD447", 1)
    # frosty breath
    for x, y, r in ((186, 120, 6), (200, 112, 4)):
        s.flat(ell(x, y, r), "#BFE3F7", 0.9)
    return s


PESTS = [sprinkle_ladybug, choco_ant, berry_beetle, mint_caterpillar, cone_snail, sugar_moth,
         waffle_bee, frosty_mouse, caramel_hamster, jelly_frog, cocoa_bat, sundae_dragon]


def locked():
    """A pest not met yet: a dark round critter with a question mark."""
    s = Svg(256)
    floor_shadow(s, 128, 232, 92)
    s.part(ell(76, 66, 26), GREY)
    s.part(ell(180, 66, 26), GREY)
    s.part("M128 60 Q220 60 222 150 Q224 226 128 226 Q32 226 34 150 Q36 60 128 60 Z", GREY)
    band(s, 112, 88, 56, 16)
    q = ("M102 118 Q102 88 128 88 Q156 88 156 114 Q156 132 138 140 Q130 144 130 156 "
         "L130 162")
    s.line(q, "#2C2C36", 26)
    s.line(q, "#E8E8EE", 14)
    s.part(ell(130, 190, 10), ("#FFFFFF", "#E8E8EE", "#C2C2CC", "#2C2C36"), 8)
    return s


def bar(c, ink):
    """A card's bar fill, 224 x 48, sliced like progress_fill."""
    s = Svg(224, 48)
    s.add(f'<rect x="0" y="0" width="224" height="48" rx="24" fill="{ink}"/>')
    s.add(f'<rect x="0" y="0" width="224" height="44" rx="22" fill="{s.linear(c)}"/>')
    s.add('<rect x="14" y="6" width="196" height="12" rx="6" fill="#FFFFFF" fill-opacity="0.5"/>')
    return s


# -------------------------------------------------------------------- shop --
def gift(box, ribbon, lid_extra=None, fancy=0):
    s = Svg(200)
    floor_shadow(s, 102, 186, 78, 10)
    if fancy >= 2:
        rays(s, 0)
    s.part(rrect(34, 92, 132, 86, 10), box, 8, "linear")
    s.part(rrect(86, 92, 28, 86, 4), ribbon, 6, "linear")
    s.part(rrect(24, 68, 152, 34, 10), box, 8, "linear")
    s.part(rrect(84, 68, 32, 34, 4), ribbon, 6, "linear")
    s.flat(rrect(32, 72, 136, 8, 4), "#FFFFFF", 0.35)
    # the bow
    s.part("M100 66 Q70 28 54 44 Q44 62 100 68 Z", ribbon, 6)
    s.part("M100 66 Q130 28 146 44 Q156 62 100 68 Z", ribbon, 6)
    s.part(ell(100, 64, 12, 10), ribbon, 6)
    gloss(s, 42, 110, 7, 4)
    if fancy >= 1:
        for x, y in ((52, 136), (148, 136)):
            s.flat(star(x, y, 12, 5), "#FFF0A6", 0.95)
    if fancy >= 2:
        for x, y, r in ((22, 40, 12), (176, 30, 10), (180, 120, 8), (18, 130, 7)):
            s.flat(star(x, y, r, r * 0.38, 4), "#FFFFFF", 1)
    return s


def diamond(s, cx, cy, k=1.0):
    """The HUD diamond, scaled about its centre."""
    tf = f"translate({cx - 48 * k:g} {cy - 50 * k:g}) scale({k:g})"
    s.add(f'<g transform="{tf}">'
          '<path d="M26 22 H70 L88 40 L48 84 L8 40 Z" fill="#1F5E8A" stroke="#1F5E8A" stroke-width="8" '
          'stroke-linejoin="round"/>'
          '<path d="M26 22 L38 40 H8 Z" fill="#9BEBFF"/><path d="M26 22 H70 L58 40 H38 Z" fill="#D8F8FF"/>'
          '<path d="M70 22 L88 40 H58 Z" fill="#6FD6F5"/><path d="M8 40 H38 L48 84 Z" fill="#5CCBEE"/>'
          '<path d="M38 40 H58 L48 84 Z" fill="#8FE4FA"/><path d="M58 40 H88 L48 84 Z" fill="#2FA4D6"/>'
          '<path d="M30 26 L33 31 L38 33 L33 35 L30 40 L27 35 L22 33 L27 31 Z" fill="#FFFFFF"/></g>')


def coin_stack(s, x, y, n, r=30):
    """n coins seen from the side, the top one face up; (x, y) the bottom centre."""
    for i in range(n):
        cy = y - 12 - i * 12
        s.part(ell(x, cy, r, r * 0.42), YELLOW, 6)
        s.flat(f"M{x - r + 2} {cy} A{r - 2} {r * 0.42 - 2} 0 0 0 {x + r - 2} {cy}", YELLOW[2], 0.6)
    top = y - 12 - (n - 1) * 12
    s.flat(ell(x, top - 2, r * 0.64, r * 0.24), YELLOW[0], 0.9)
    s.line(f"M{x - r * 0.3} {top - 2} H{x + r * 0.3}", YELLOW[2], 4)


def coin(s, x, y, r=22):
    s.part(ell(x, y, r), YELLOW, 6)
    s.flat(ell(x, y, r * 0.62), YELLOW[2], 0.35)
    s.line(f"M{x} {y - r * 0.4} V{y + r * 0.4}", YELLOW[3], 5)
    gloss(s, x - r * 0.4, y - r * 0.45, r * 0.22, r * 0.14)


def gold_stack():
    s = Svg(200)
    floor_shadow(s, 100, 184, 76, 10)
    coin_stack(s, 70, 178, 5)
    coin_stack(s, 128, 178, 7)
    coin(s, 160, 160, 20)
    return s


def gold_pile():
    s = Svg(200)
    floor_shadow(s, 100, 186, 90, 12)
    s.part("M14 180 Q30 100 100 70 Q170 100 186 180 Z", YELLOW)
    band(s, 94, 96, 40, 12)
    for x, y, r in ((60, 150, 18), (100, 110, 20), (140, 146, 18), (100, 160, 18), (74, 110, 14),
                    (128, 96, 15), (40, 172, 14), (160, 172, 14), (100, 76, 16)):
        coin(s, x, y, r)
    coin_stack(s, 30, 184, 4, 22)
    coin_stack(s, 172, 184, 5, 22)
    return s


def diamond_pile():
    s = Svg(200)
    floor_shadow(s, 100, 184, 84, 12)
    diamond(s, 56, 130, 0.9)
    diamond(s, 146, 132, 0.9)
    diamond(s, 100, 100, 1.3)
    for x, y, r in ((28, 60, 10), (170, 62, 12), (150, 24, 7)):
        s.flat(star(x, y, r, r * 0.38, 4), "#FFFFFF", 1)
        s.flat(star(x, y, r * 0.7, r * 0.25, 4), GEM[1], 1)
    return s


def clock(fast):
    s = Svg(200)
    floor_shadow(s, 100, 186, 66, 10)
    face_c = MINT if fast == 1 else YELLOW
    if fast == 1:
        s.part(rrect(86, 16, 28, 20, 6), STEEL, 6, "linear")
        s.part(rrect(94, 30, 12, 14, 4), STEEL, 6, "linear")
    else:
        s.part(ell(50, 44, 24), STRAWBERRY)
        s.part(ell(150, 44, 24), STRAWBERRY)
        s.part(rrect(44, 170, 22, 18, 6), STEEL, 6, "linear", "rotate(30 55 179)")
        s.part(rrect(134, 170, 22, 18, 6), STEEL, 6, "linear", "rotate(-30 145 179)")
    s.part(ell(100, 112, 70), face_c)
    s.part(ell(100, 112, 54), CREAM, 6)
    for i in range(12):
        a = math.radians(i * 30)
        r1, r2 = (44, 50) if i % 3 else (38, 50)
        s.line(f"M{100 + r1 * math.sin(a):.1f} {112 - r1 * math.cos(a):.1f} "
               f"L{100 + r2 * math.sin(a):.1f} {112 - r2 * math.cos(a):.1f}", CHOC[1], 4)
    s.line("M100 112 L100 76", CHOC[2], 7)
    s.line("M100 112 L128 124", CHOC[2], 7)
    s.part(ell(100, 112, 7), STRAWBERRY, 4)
    gloss(s, 62, 70, 10, 6)
    # fast-forward arrows: one for the short skip, two for the long one
    for i in range(fast):
        x = 140 - (fast - 1) * 28 + i * 28
        s.part(f"M{x} 136 L{x + 34} 162 L{x} 188 Z", GREEN, 8, "linear")
    return s


def upgrade(level):
    s = Svg(200)
    floor_shadow(s, 100, 186, 76, 10)
    hues = [STEEL, YELLOW, STRAWBERRY]
    c = hues[level]
    if level == 2:
        rays(s, 22)
    if level >= 1:
        s.part(gear(52, 138, 34, 26, 8), STEEL)
        s.part(ell(52, 138, 11), CREAM, 5)
    s.part(gear(104, 104, 68, 54, 10), c)
    s.part(ell(104, 104, 24), CREAM, 6)
    band(s, 92, 60, 36, 12)
    gloss(s, 66, 66, 10, 6)
    # a green badge with one chevron per step of the boost
    s.part(ell(150, 144, 42), GREEN)
    gloss(s, 130, 120, 7, 4)
    n = level + 1
    top = 144 - (n - 1) * 11 - 10
    for i in range(n):
        y = top + i * 22
        s.line(f"M130 {y + 16} L150 {y} L170 {y + 16}", GREEN[3], 18)
        s.line(f"M130 {y + 16} L150 {y} L170 {y + 16}", WHITE, 9)
    if level == 2:
        for x, y, r in ((20, 30, 10), (184, 40, 9)):
            s.flat(star(x, y, r, r * 0.38, 4), "#FFFFFF", 1)
    return s


def fragment():
    s = Svg(200)
    floor_shadow(s, 100, 186, 70, 10)
    piece = ("M40 60 H78 Q70 40 86 30 Q102 22 114 34 Q124 46 116 60 H156 V98 Q176 92 184 106 "
             "Q190 122 178 132 Q168 140 156 134 V170 H40 V134 Q24 140 16 128 Q8 112 22 102 "
             "Q32 96 40 100 Z")
    s.part(piece, STRAWBERRY, 8, "linear")
    cid = s.clip(piece)
    spots = [f'<rect x="{x - 10}" y="{y - 4}" width="20" height="8" rx="4" fill="{c}" '
             f'transform="rotate({a} {x} {y})"/>'
             for x, y, a, c in ((60, 84, 30, "#FFD447"), (136, 84, -40, "#9FEBCB"), (58, 150, -20, "#FFFFFF"),
                                (140, 152, 50, "#7DBAF0"), (168, 116, 10, "#FFD447"))]
    s.group(cid, spots)
    band(s, 96, 74, 52, 10)
    gloss(s, 50, 74, 8, 5)
    # the little face says which critter it belongs to
    eye(s, 82, 114, 11)
    eye(s, 118, 114, 11)
    cheek(s, 70, 134, 8, 5, "#FFF3DF")
    cheek(s, 130, 134, 8, 5, "#FFF3DF")
    smile(s, 100, 134, 14, STRAWBERRY[3], 5)
    return s


def profit_badge():
    s = Svg(200)
    s.add(f'<circle cx="106" cy="110" r="88" fill="{SHADOW}" fill-opacity="0.2"/>')
    s.part(ell(100, 100, 84), YELLOW, 8)
    s.part(ell(100, 100, 66), ORANGE, 6)
    band(s, 96, 58, 48, 14)
    gloss(s, 48, 52, 10, 6)
    s.part("M52 152 V110 H32 L72 56 L112 110 H92 V152 Z", GREEN, 8, "linear")
    # a percent sign: two rings and a slash
    s.inked_line("M118 140 L160 80", "#FFFFFF", 7)
    s.part(ell(124, 90, 11), CREAM, 7)
    s.part(ell(154, 130, 11), CREAM, 7)
    s.flat(ell(124, 90, 4.5), ORANGE[2])
    s.flat(ell(154, 130, 4.5), ORANGE[2])
    return s


def price_diamond():
    s = Svg(64)
    diamond(s, 32, 33, 0.64)
    return s


def price_video():
    src = open(os.path.join(UI, "icon_video.svg")).read()
    return re.sub(r'width="96" height="96"', 'width="64" height="64"', src, count=1)


def button(src_name, recolour):
    src = open(os.path.join(UI, src_name + ".svg")).read()
    for a, b in recolour.items():
        src = src.replace(a, b)
    return src


# ----------------------------------------------------------------- writing --
def save(folder, name, svg, slice_border=None):
    with open(os.path.join(folder, name + ".svg"), "w") as f:
        f.write(svg if isinstance(svg, str) else svg.text())
    if slice_border:
        with open(os.path.join(folder, name + ".json"), "w") as f:
            f.write(json.dumps({"border": slice_border}, separators=(",", ":")) + "\n")


def preview_sheet(name, groups, where=PREVIEW, ground=(1.0, 0.969, 0.91, 1.0)):
    """A canvas of labelled cells, one per sprite, on cream."""
    def rect(size, pos):
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5],
                                                    "sizeDelta": list(size), "anchoredPosition": list(pos)}}
    kids = [{"name": "Cream", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Image", "fields": {"sprite": "UITextureGroups/white", "color": list(ground)}}]}]
    y = 30
    for cell, cols, names in groups:
        pitch = 1080 // cols
        for i, (sprite, size, *sliced) in enumerate(names):
            col, row = i % cols, i // cols
            cx = pitch * col + pitch / 2
            cy = -(y + row * (cell + 44) + cell / 2)
            kids.append({"name": sprite.replace("/", "_"), "components": [
                rect(size, (cx, cy)),
                {"type": "Image", "fields": {"sprite": sprite, "type": "Sliced" if sliced else "Simple"}}]})
            kids.append({"name": sprite.replace("/", "_") + "_Label", "components": [
                rect((pitch, 34), (cx, cy - cell / 2 - 16)),
                {"type": "Text", "fields": {"text": sprite.split("/")[1], "fontSize": 28,
                                            "color": [0.353, 0.204, 0.094, 1], "alignment": "MiddleCenter",
                                            "bold": True, "raycastTarget": False}}]})
        y += ((len(names) + cols - 1) // cols) * (cell + 44) + 10
    tree = {"name": name, "components": [
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}], "children": kids}
    with open(os.path.join(where, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
    return y


def main():
    for d in (PEST, SHOP):
        os.makedirs(d, exist_ok=True)
        for fn in os.listdir(d):
            if fn.endswith((".svg", ".json")):
                os.remove(os.path.join(d, fn))
    for i, make in enumerate(PESTS, 1):
        save(PEST, f"quality_{i}", make())
    save(PEST, "quality_lock", locked())
    save(PEST, "quality_bar1", bar(("#FFF0A6", "#FFD447", "#F2A922"), "#B8740E"), [24, 22, 24, 22])
    save(PEST, "quality_bar2", bar(("#BFE0FF", "#5FA8EE", "#2A6CB8"), "#1B4982"), [24, 22, 24, 22])

    items = [gift(CARAMEL, STRAWBERRY), gift(BLUE, YELLOW, fancy=1), gift(PURPLE, YELLOW, fancy=2),
             diamond_pile(), gold_stack(), gold_pile(), clock(1), clock(2), upgrade(0), upgrade(1),
             upgrade(2), fragment(), profit_badge()]
    for i, svg in enumerate(items):
        save(SHOP, f"Shop_Item{i}", svg)
    save(SHOP, "Shop_Icon1", price_diamond())
    save(SHOP, "ADS", price_video())
    sliced = [52, 70, 52, 60]
    save(SHOP, "anniu", button("btn_confirm_normal", {}), sliced)
    # the video price button leans orange so it is told apart from the yellow HUD pieces
    save(SHOP, "anniu2", button("btn_video_normal", {"#FFC83A": "#FFB23A", "#F2A922": "#F0901E",
                                                     "#D98A12": "#C9700C"}), sliced)

    pests = [(f"Pest/quality_{i}", (180, 180)) for i in range(1, 13)] + [("Pest/quality_lock", (180, 180))]
    shop = [(f"Shop/Shop_Item{i}", (160, 160)) for i in range(13)] + [
        ("Shop/Shop_Icon1", (64, 64)), ("Shop/ADS", (64, 64))]
    bars = [("Pest/quality_bar1", (240, 48)), ("Pest/quality_bar2", (240, 48)),
            ("Shop/anniu", (240, 160)), ("Shop/anniu2", (240, 160))]
    # the sliced ones stretched, as the cards and price buttons use them
    stretched_bars = [("Pest/quality_bar1", (480, 48), True), ("Pest/quality_bar2", (320, 48), True)]
    buttons = [("Shop/anniu", (420, 160), True), ("Shop/anniu2", (300, 160), True)]
    preview_sheet("PestArt", [(180, 5, pests), (160, 5, shop), (60, 2, stretched_bars), (160, 2, buttons)])
    # --zoom DIR: enlarged sheets for a close look, written outside the tree
    if "--zoom" in sys.argv:
        where = sys.argv[sys.argv.index("--zoom") + 1]
        big = [(n, (340, 340)) for n, _ in pests]
        line = [(n, (80, 80)) for n, _ in pests]
        preview_sheet("ZoomPestsA", [(340, 3, big[:6]), (80, 7, line)], where)
        preview_sheet("ZoomPestsB", [(340, 3, big[6:]), (220, 4, [(n, (220, 220)) for n, _ in pests[:8]])], where)
        preview_sheet("ZoomShop", [(300, 4, [(n, (300, 300)) for n, _ in shop[:13]]),
                                   (96, 6, [(n, (96, 96)) for n, _ in shop[13:]] + [(n, (64, 64)) for n, _ in shop[13:]])],
                      where)
        # on a mid-dark ground, to see that every outline still holds
        preview_sheet("ZoomDark", [(140, 6, [(n, (140, 140)) for n, _ in pests + shop[:13]]), (160, 4, bars)],
                      where, (0.357, 0.431, 0.518, 1.0))


if __name__ == "__main__":
    main()
