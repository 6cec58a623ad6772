#!/usr/bin/env python3
"""Writes the stars of the rating prompt.

    python3 tools/art/make_rating_art.py

from the repository root rewrites assets/art/Rating/{star_empty,star_lit,check_box}.svg
(atlas "Rating": the prompt asks for "Rating/<name>"). The lit star lies
exactly over the empty one, so both share the outline; the feedback page's
check box carries UITextureGroups/icon_check when ticked. Colours and outlines
follow docs/art-direction.md: round-joined ink strokes under the fills, light
from the top left, a flat drop shadow, no text.
"""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "art", "Rating")
SIZE = 160
CENTRE = (80, 84)


def star(outer, inner, centre=CENTRE):
    cx, cy = centre
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.radians(-90 + 36 * i)
        points.append(f"{cx + r * math.cos(a):.1f} {cy + r * math.sin(a):.1f}")
    return "M" + " L".join(points) + " Z"


def svg(defs, body, size=SIZE):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{size}" '
            f'height="{size}" viewBox="0 0 {size} {size}">\n'
            f"  <defs>\n{defs}  </defs>\n{body}</svg>\n")


def grad(gid, light, mid, deep):
    return (f'    <linearGradient id="{gid}" x1="0.2" y1="0" x2="0.8" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.34" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{deep}"/></linearGradient>\n')


FACE = star(62, 27)
GLOSS = star(44, 19)


def shape(d, fill, stroke, width, extra=""):
    return (f'  <path d="{d}" fill="{fill}" stroke="{stroke}" stroke-width="{width}" '
            f'stroke-linejoin="round"{extra}/>\n')


def layers(ink, face, shadow):
    """The drop shadow, the 4 px ink rim (a 14 px stroke round the face, as
    the rim of every UI piece) and the face; the empty and lit stars differ
    only in their colours."""
    return (shape(FACE, "#2E1A0E", "#2E1A0E", 14, f' fill-opacity="{shadow}" '
                  f'stroke-opacity="{shadow}" transform="translate(5 8)"') +
            shape(FACE, ink, ink, 14) + shape(FACE, face, face, 4))


def empty_star():
    # A hollow slot in the panel: the well's cream, sunk by a darker top edge.
    body = (layers("#C98540", "url(#slot)", 0.18) +
            f'  <path d="{star(62, 27, (80, 90))}" fill="#FFF3DF" fill-opacity="0.55" '
            f'clip-path="url(#inside)"/>\n')
    defs = grad("slot", "#E3BF88", "#EBCF9E", "#F5E2C2") + (
        f'    <clipPath id="inside"><path d="{FACE}"/></clipPath>\n')
    return svg(defs, body)


def lit_star():
    body = (layers("#8A4B0B", "url(#gold)", 0.2) +
            f'  <path d="{GLOSS}" fill="#FFE070" fill-opacity="0.55"/>\n'
            '  <path d="M38 70 L63 66 L74 40" fill="none" stroke="#FFFFFF" stroke-opacity="0.85" '
            'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return svg(grad("gold", "#FFF0A6", "#FFD447", "#F2A922"), body)


def check_box():
    # 88 px: a sunk cream well with the panel's caramel ink, 16 px corners.
    body = ('  <rect x="6" y="6" width="76" height="76" rx="18" fill="#C98540"/>\n'
            '  <rect x="10" y="10" width="68" height="68" rx="14" fill="url(#well)"/>\n'
            '  <rect x="14" y="12" width="60" height="10" rx="5" fill="#2E1A0E" '
            'fill-opacity="0.12"/>\n')
    return svg(grad("well", "#E3BF88", "#F5E2C2", "#FFF3DF"), body, 88)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, text in (("star_empty", empty_star()), ("star_lit", lit_star()),
                       ("check_box", check_box())):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
