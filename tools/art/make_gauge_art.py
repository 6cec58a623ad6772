#!/usr/bin/env python3
"""Writes the price-boost gauge: its dial face and its needle.

    python3 tools/art/make_gauge_art.py

from the repository root rewrites assets/art/UITextureGroups/gauge_face.svg
(640 x 400: a half dial with five stops, from "no boost" on the left to the
top boost on the right, the hub at x 320, y 330) and gauge_needle.svg
(48 x 250: pointing up, its pivot at the bottom circle, 24 px from the foot).
The stops sit at 78, 42.5, 0, -42.5 and -78 degrees from straight up
(positive to the left), where the game turns the needle. Colours and
outlines follow docs/art-direction.md; no text.
"""

import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
UI = os.path.join(ROOT, "assets", "art", "UITextureGroups")

STOPS = [78, 42.5, 0, -42.5, -78]
# Each stop's band, from the cool rest colour to the hot top boost.
BANDS = ["#D0D0D0", "#7FD8BE", "#FFD447", "#EBA452", "#E2486F"]
CX, CY = 320, 330


def point(angle, r):
    a = math.radians(angle)
    return CX - r * math.sin(a), CY - r * math.cos(a)


def band(a0, a1, r_out, r_in, colour):
    x0, y0 = point(a0, r_out)
    x1, y1 = point(a1, r_out)
    x2, y2 = point(a1, r_in)
    x3, y3 = point(a0, r_in)
    # From left (positive angles) to right the outer arc runs clockwise.
    return (f'  <path d="M{x0:.1f} {y0:.1f} A{r_out} {r_out} 0 0 1 {x1:.1f} {y1:.1f} '
            f'L{x2:.1f} {y2:.1f} A{r_in} {r_in} 0 0 0 {x3:.1f} {y3:.1f} Z" fill="{colour}"/>\n')


def face():
    edges = [90] + [(a + b) / 2 for a, b in zip(STOPS, STOPS[1:])] + [-90]
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="640" height="400" '
           'viewBox="0 0 640 400">\n',
           '  <defs>\n'
           '    <linearGradient id="dial" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#FFFCF5"/><stop offset="1" stop-color="#FFF3DF"/>'
           '</linearGradient>\n'
           '    <linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">'
           '<stop offset="0" stop-color="#FFD89A"/><stop offset="1" stop-color="#EBA452"/>'
           '</linearGradient>\n'
           '  </defs>\n',
           # shadow, ink, rim, face: a half disc on a flat foot
           f'  <path d="M14 {CY + 18} A306 306 0 0 1 626 {CY + 18} L626 {CY + 58} L14 {CY + 58} Z" '
           'fill="#2E1A0E" fill-opacity="0.2"/>\n',
           f'  <path d="M10 {CY + 8} A310 310 0 0 1 630 {CY + 8} L630 {CY + 52} Q630 {CY + 64} 618 {CY + 64} '
           f'L22 {CY + 64} Q10 {CY + 64} 10 {CY + 52} Z" fill="#4A2A17"/>\n',
           f'  <path d="M18 {CY + 8} A302 302 0 0 1 622 {CY + 8} L622 {CY + 50} Q622 {CY + 56} 616 {CY + 56} '
           f'L24 {CY + 56} Q18 {CY + 56} 18 {CY + 50} Z" fill="url(#rim)"/>\n',
           f'  <path d="M36 {CY + 8} A284 284 0 0 1 604 {CY + 8} L604 {CY + 40} L36 {CY + 40} Z" '
           'fill="url(#dial)"/>\n']
    for a0, a1, colour in zip(edges, edges[1:], BANDS):
        out.append(band(a0 - 0.8 if a0 < 90 else a0, a1 + 0.8 if a1 > -90 else a1, 262, 206,
                        colour))
    # inner ink line of the band ring, and the stop marks
    out.append(f'  <path d="M{CX - 200} {CY} A200 200 0 0 1 {CX + 200} {CY}" fill="none" '
               'stroke="#C98540" stroke-width="6" stroke-linecap="round"/>\n')
    for i, a in enumerate(STOPS):
        x0, y0 = point(a, 190)
        x1, y1 = point(a, 160)
        out.append(f'  <path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#5A3418" '
                   'stroke-width="12" stroke-linecap="round"/>\n')
        x, y = point(a, 234)
        out.append(f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{9 + 2 * i}" fill="#FFFFFF" '
                   'fill-opacity="0.75"/>\n')
    # highlight across the top of the dial
    out.append('  <path d="M70 250 A260 260 0 0 1 570 250 A300 200 0 0 0 70 250 Z" '
               'fill="#FFFFFF" fill-opacity="0.35"/>\n')
    out.append("</svg>\n")
    return "".join(out)


def needle():
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="48" height="250" '
            'viewBox="0 0 48 250">\n'
            '  <path d="M24 8 L36 214 L12 214 Z" fill="none" stroke="#7A1838" stroke-width="8" '
            'stroke-linejoin="round"/>\n'
            '  <path d="M24 8 L36 214 L12 214 Z" fill="#E2486F"/>\n'
            '  <path d="M24 14 L28 200 L22 200 Z" fill="#FF8FAB"/>\n'
            '  <circle cx="24" cy="226" r="20" fill="#4A2A17"/>\n'
            '  <circle cx="24" cy="226" r="14" fill="#FFD447"/>\n'
            '  <circle cx="20" cy="221" r="5" fill="#FFFFFF" fill-opacity="0.8"/>\n'
            "</svg>\n")


def write(name, svg):
    with open(os.path.join(UI, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    write("gauge_face", face())
    write("gauge_needle", needle())
