#!/usr/bin/env python3
"""Writes the pictures of the offer dialog and the waiting dialog's ring.

    python3 tools/art/make_dialog_icons.py

from the repository root rewrites assets/art/Icon/{tips_award,bouns_01..04,
emoji}.svg (atlas "Icon": the dialog asks for "Icon/<name>") and
assets/art/UITextureGroups/timer_ring.svg. Colours and outlines follow
docs/art-direction.md: 8 px round-joined ink strokes under the fills, light
from the top left, no text.
"""

import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ICONS = os.path.join(ROOT, "assets", "art", "Icon")
UI = os.path.join(ROOT, "assets", "art", "UITextureGroups")

HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{s}" height="{s}" '
        'viewBox="0 0 {s} {s}">\n')


def grad(gid, light, mid, deep):
    return (f'    <linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{light}"/><stop offset="0.34" stop-color="{mid}"/>'
            f'<stop offset="1" stop-color="{deep}"/></linearGradient>\n')


def badge(light, mid, deep, ink, body, extra_defs=""):
    """A round badge 240 px: drop shadow, ink rim, gradient face, highlight."""
    return (HEAD.format(s=240) + "  <defs>\n" + grad("face", light, mid, deep) + extra_defs +
            "  </defs>\n"
            '  <circle cx="126" cy="130" r="108" fill="#2E1A0E" fill-opacity="0.2"/>\n'
            f'  <circle cx="120" cy="120" r="108" fill="{ink}"/>\n'
            '  <circle cx="120" cy="120" r="100" fill="url(#face)"/>\n'
            '  <path d="M48 96 A76 76 0 0 1 192 96 A90 60 0 0 0 48 96 Z" fill="#FFFFFF" '
            'fill-opacity="0.3"/>\n'
            '  <ellipse cx="70" cy="66" rx="12" ry="8" fill="#FFFFFF" fill-opacity="0.85" '
            'transform="rotate(-35 70 66)"/>\n' + body + "</svg>\n")


def stroked(d, fill, ink, extra=""):
    return (f'  <path d="{d}" fill="none" stroke="{ink}" stroke-width="8" '
            f'stroke-linejoin="round" stroke-linecap="round"{extra}/>\n'
            f'  <path d="{d}" fill="{fill}"{extra}/>\n')


YELLOW = ("#FFF0A6", "#FFD447", "#F2A922", "#8A4B0B")
MINT = ("#C9F5E2", "#7FD8BE", "#4CC99A", "#1F6B4E")
STEEL = ("#CFE2F4", "#6C9BC7", "#3F6E9E", "#16375A")
STRAWBERRY = ("#FFD3DF", "#FF8FAB", "#E2486F", "#7A1838")
CARAMEL = ("#FFE7BF", "#FFD89A", "#EBA452", "#C98540")


def tips_award():
    # A line upgrade: a big up arrow over a star on a gold medal.
    star = ("M120 58 L135 92 L172 95 L144 119 L153 156 L120 136 L87 156 L96 119 L68 95 "
            "L105 92 Z")
    arrow = "M120 120 L170 170 L142 170 L142 206 L98 206 L98 170 L70 170 Z"
    body = stroked(star, "#FFFFFF", YELLOW[3]) + stroked(arrow, "#66DC84", "#07411F")
    return badge(*YELLOW, body)


def bolt_badge():
    bolt = "M132 44 L72 132 L114 132 L100 196 L170 100 L126 100 Z"
    return badge(*MINT, stroked(bolt, "#FFD447", "#8A4B0B"))


def gear_badge():
    import math
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 72 if i % 2 == 0 else 56
        pts.append((120 + r * math.cos(a), 120 + r * math.sin(a)))
    d = "M" + " L".join(f"{x:.1f} {y:.1f}" for x, y in pts) + " Z"
    body = stroked(d, "#A9CBEA", STEEL[3], ' transform="rotate(11 120 120)"')
    body += ('  <circle cx="120" cy="120" r="26" fill="#FFC83A" stroke="#16375A" '
             'stroke-width="8"/>\n')
    body += stroked("M120 96 L140 120 L128 120 L128 142 L112 142 L112 120 L100 120 Z",
                    "#FFFFFF", STEEL[3])
    return badge(*STEEL, body)


def gift_badge():
    box = ('  <rect x="58" y="104" width="124" height="92" rx="10" fill="#FFF3DF" '
           'stroke="#7A1838" stroke-width="8"/>\n'
           '  <rect x="50" y="84" width="140" height="36" rx="10" fill="#FFFCF5" '
           'stroke="#7A1838" stroke-width="8"/>\n'
           '  <rect x="108" y="84" width="24" height="112" fill="#9FEBCB" stroke="#1F6B4E" '
           'stroke-width="6"/>\n')
    bow = stroked("M120 84 C96 56 72 64 84 84 Z M120 84 C144 56 168 64 156 84 Z",
                  "#9FEBCB", "#1F6B4E")
    return badge(*STRAWBERRY, box + bow)


def rocket_badge():
    body = stroked("M120 40 C152 70 160 110 150 160 L90 160 C80 110 88 70 120 40 Z",
                   "#FFFCF5", STEEL[3])
    body += ('  <circle cx="120" cy="104" r="18" fill="#9ED6F0" stroke="#16375A" '
             'stroke-width="6"/>\n')
    body += stroked("M90 130 L64 172 L92 164 Z M150 130 L176 172 L148 164 Z",
                    "#E2486F", "#7A1838")
    body += stroked("M98 166 L120 214 L142 166 Z", "#FFC83A", "#8A4B0B")
    return badge("#FFD3DF", "#FFC83A", "#F2A922", "#8A4B0B", body)


def emoji():
    # A smiling vanilla scoop.
    body = ('  <ellipse cx="92" cy="120" rx="12" ry="16" fill="#4A2A17"/>\n'
            '  <ellipse cx="148" cy="120" rx="12" ry="16" fill="#4A2A17"/>\n'
            '  <ellipse cx="88" cy="114" rx="4" ry="5" fill="#FFFFFF"/>\n'
            '  <ellipse cx="144" cy="114" rx="4" ry="5" fill="#FFFFFF"/>\n'
            '  <ellipse cx="70" cy="150" rx="14" ry="9" fill="#FF8FAB" fill-opacity="0.7"/>\n'
            '  <ellipse cx="170" cy="150" rx="14" ry="9" fill="#FF8FAB" fill-opacity="0.7"/>\n'
            '  <path d="M92 152 Q120 184 148 152" fill="none" stroke="#4A2A17" '
            'stroke-width="9" stroke-linecap="round"/>\n')
    return badge(*CARAMEL, body)


def timer_ring():
    return (HEAD.format(s=220) + "  <defs>\n" + grad("ring", "#C9F5E2", "#7FD8BE", "#4CC99A") +
            "  </defs>\n"
            '  <circle cx="116" cy="120" r="100" fill="#2E1A0E" fill-opacity="0.18"/>\n'
            '  <circle cx="110" cy="110" r="100" fill="#1F6B4E"/>\n'
            '  <circle cx="110" cy="110" r="92" fill="url(#ring)"/>\n'
            '  <circle cx="110" cy="110" r="70" fill="#1F6B4E"/>\n'
            '  <circle cx="110" cy="110" r="64" fill="#FFFCF5"/>\n'
            '  <path d="M40 84 A74 74 0 0 1 180 84 A84 50 0 0 0 40 84 Z" fill="#FFFFFF" '
            'fill-opacity="0.35"/>\n'
            "</svg>\n")


def write(folder, name, svg):
    with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(svg)


if __name__ == "__main__":
    os.makedirs(ICONS, exist_ok=True)
    write(ICONS, "tips_award", tips_award())
    write(ICONS, "bouns_01", bolt_badge())
    write(ICONS, "bouns_02", gear_badge())
    write(ICONS, "bouns_03", gift_badge())
    write(ICONS, "bouns_04", rocket_badge())
    write(ICONS, "emoji", emoji())
    write(UI, "timer_ring", timer_ring())
