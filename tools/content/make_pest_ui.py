#!/usr/bin/env python3
"""Writes the templates of the pest screen.

    python3 tools/content/make_pest_ui.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  pestUI.json             the layer: backdrop, read-outs, the collection grid
                          (first panel), the pest card (second panel), the
                          fragments found while away (third panel) and the
                          show of a pest just caught
  PestItem.json           one tile of the grid
  outLinePriceItem.json   one row of the away list
assets/Resources/Prefabs/Preview/PestCatchShow.json, the show of a caught
pest set up for the preview tool, and the show's turning light
assets/art/Icon/catch_rays.svg.

game/collection finds the parts by the paths used here (FirstPanel/exit,
ThirdPanel/Scroll View/Viewport/Content, Show/Icon, ...); rename a part only
together with the code. The grid's tiles are made by the code at 250 px
steps from the first panel's centre, the away rows 150 px apart from the
row container's centre. The read-outs are the line level-up panel's (its
TopPanel is copied from beltLevelUpUI.json), so the panels match.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_dialogs import (write_preview, BUTTON, CAPTION_Y, CHOC_700, CHOC_750, CHOC_800, GREEN_INK, WHITE,  # noqa: E402
                          image, node, rect, text, write)
from make_event_dialogs import RES, ribbon, top_panel  # noqa: E402

ROOT_ART = os.path.join(RES, "..", "art")
BACKDROP = [0.18, 0.1, 0.05, 0.88]
PANEL_Y = -70
# The away list inside the third panel: the rows sit 470 px above the
# centre of their container and down from there, so the viewport (the
# container's size) is centred 470 px below the first row, which clears the
# ribbon.
VIEW_H, VIEW_Y = 1080, -40
AWAY_H = 1400
# The pictures are drawn 256 px square; a tile shows them smaller.
TILE_PICTURE = 0.68
# Where the caught pest flies to: the pest button in the event bar's strip,
# from the screen's centre.
PEST_BUTTON_FROM_CENTRE = (232 - 540, 132 - 960, 0)


def scaled(n, s):
    n["transform"] = {"scale": [s, s, 1]}
    return n


def close_button(pos):
    return node("exit", [rect((110, 110), pos), image("UITextureGroups/btn_close"),
                         {"type": "Button"}])


def bar_frame(name, size, pos):
    return node(name, [rect(size, pos), image("UITextureGroups/progress_frame", sliced=True,
                                              raycast=False)])


def pest_item():
    fill = node("Fill", [rect(None, stretch=True), image("Pest/quality_bar2", sliced=True,
                                                         raycast=False)])
    slider = node("Slider", [rect((196, 40), (0, -102)),
                             {"type": "Slider", "fields": {
                                 "interactable": False, "minValue": 0, "maxValue": 1,
                                 "value": 0, "fillRect": "Background/Fill"}}], [
        node("Background", [rect(None, stretch=True),
                            image("UITextureGroups/progress_frame", sliced=True, raycast=False)],
             [fill])])
    picture = scaled(node("icon", [rect((256, 256), (0, 24)), image("Pest/quality_1",
                                                                    raycast=False)]),
                     TILE_PICTURE)
    locked = scaled(node("unlockIcon", [rect((256, 256), (0, 24)),
                                        image("Pest/quality_lock", raycast=False)]),
                    TILE_PICTURE)
    amount = node("experience", [rect((196, 40), (0, -102)),
                                 text("0/1", 30, WHITE, fit=18, outline=CHOC_800)])
    return node("PestItem", [rect((230, 280)), image("UITextureGroups/panel_inner", sliced=True),
                             {"type": "Button"}, {"type": "PestItems"}],
                [picture, locked, slider, amount])


def away_row():
    well = node("Well", [rect(None, stretch=True), image("UITextureGroups/panel_inner",
                                                         sliced=True, raycast=False)])
    picture = scaled(node("icon", [rect((256, 256), (-300, 0)), image("Pest/quality_1",
                                                                      raycast=False)]), 0.44)
    name = node("name", [rect((400, 70), (-20, 0)),
                         text("", 40, CHOC_700, align="MiddleLeft", fit=22)])
    count = node("count", [rect((170, 70), (290, 0)),
                           text("x0", 48, CHOC_750, align="MiddleRight", fit=26)])
    return node("outLinePriceItem", [rect((760, 130)), {"type": "PestOutLinePriceUI"}],
                [well, picture, name, count])


def first_panel():
    panel = node("FirstPanel", [rect((1000, 1340), (0, PANEL_Y)),
                                image("UITextureGroups/panel_frame", sliced=True)],
                 [close_button((450, 630))], active=False)
    return panel


def card():
    name = node("name", [rect((600, 90), (0, 600)), text("", 52, WHITE, fit=28,
                                                          outline=CHOC_750)])
    well = node("IconWell", [rect((420, 360), (0, 330)),
                             image("UITextureGroups/panel_inner", sliced=True, raycast=False)])
    picture = node("icon", [rect((256, 256), (0, 340)), image("Pest/quality_1", raycast=False)])
    badge = node("LevelBadge", [rect((150, 70), (0, 168)),
                                image("UITextureGroups/hud_pill", sliced=True, raycast=False)])
    lv = node("level", [rect((140, 60), (0, 168)), text("lv0", 40, WHITE, fit=24)])
    price = node("price", [rect((760, 80), (0, 80)), text("", 48, CHOC_700, fit=28)])
    introduce = node("introduce", [rect((760, 150), (0, -40)),
                                   text("", 38, CHOC_700, bold=False, wrap=True, fit=24)])
    plane = node("plane", [rect((90, 90), (-300, -160)), image("UITextureGroups/icon_star",
                                                               raycast=False)])
    plane_text = node("introducePlane", [rect((560, 70), (20, -160)),
                                         text("", 36, CHOC_700, bold=False, fit=22)])
    frame = bar_frame("BarFrame", (186, 64), (0, -270))
    bar = node("progressBar", [rect((170, 50), (-85, -270), pivot=(0, 0.5)),
                               image("Pest/quality_bar2", sliced=True, raycast=False)])
    amount = node("experience", [rect((300, 60), (0, -330)),
                                 text("0/1", 40, CHOC_750, fit=24)])
    button = node("levelUp", [rect(BUTTON, (0, -480)),
                              image("UITextureGroups/white", color=[1, 1, 1, 0]),
                              {"type": "Button"}], [
        node("leveluoTex", [rect(None, stretch=True),
                            image("UITextureGroups/btn_confirm_normal", sliced=True,
                                  raycast=False)]),
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("", 48, WHITE, fit=28,
                                                              outline=GREEN_INK)])])
    # The card covers the grid's frame exactly, its close button the grid's.
    return node("secondPanel", [rect((1000, 1340), (0, PANEL_Y)),
                                image("UITextureGroups/panel_frame", sliced=True),
                                {"type": "PestIntroduceUI", "fields": {"icons": PLANE_ICONS}}],
                [ribbon(590), name, close_button((450, 630)), well, picture, badge, lv, price, introduce,
                 plane, plane_text, frame, bar, amount, button], active=False)


# The card's "found on" picture: the ice cream of the line each pest lives
# on (the line's flavour, as the new-line effect shows it; flavours repeat
# from line 21).
PEST_LINES = [4, 6, 9, 12, 15, 18, 20, 24, 26, 30, 33, 39]
PLANE_ICONS = ["engine/icecream_%02d" % ((line - 1) % 20 + 1) for line in PEST_LINES]


def third_panel():
    content = node("Content", [rect((800, VIEW_H))])
    viewport = node("Viewport", [rect(None, stretch=True)], [content])
    scroll = node("Scroll View", [rect((800, VIEW_H), (0, VIEW_Y)),
                                  {"type": "ScrollRect", "fields": {
                                      "horizontal": False, "vertical": True,
                                      "content": "Viewport/Content",
                                      "viewport": "Viewport"}}],
                  [viewport])
    title = node("Title", [rect((640, 90), (0, AWAY_H // 2 - 100)), text("", 44, WHITE, fit=24,
                                                           outline=CHOC_750)])
    one = node("collectBtn", [rect(BUTTON, (-210, -605)),
                              image("UITextureGroups/btn_secondary_normal", sliced=True),
                              {"type": "Button"}], [
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("", 44, WHITE, fit=26)])])
    two = node("doubleCollectBtn", [rect(BUTTON, (210, -605)),
                                    image("UITextureGroups/btn_video_normal", sliced=True),
                                    {"type": "Button"}], [
        node("Image", [rect((80, 80), (-125, CAPTION_Y)),
                       image("UITextureGroups/icon_video", raycast=False)]),
        node("Text", [rect((240, 90), (40, CAPTION_Y)), text("x2", 48, CHOC_750, fit=26)])])
    return node("ThirdPanel", [rect((1000, AWAY_H), (0, PANEL_Y)),
                               image("UITextureGroups/panel_frame", sliced=True)],
                [ribbon(AWAY_H // 2 - 110), title, scroll, one, two], active=False)


def rays_svg():
    """Twelve soft wedges of light round a warm glow, to turn behind a catch."""
    import math
    c, r = 256, 256
    wedges = []
    for i in range(12):
        a0 = math.radians(i * 30 - 7)
        a1 = math.radians(i * 30 + 7)
        pts = [(c, c), (c + r * math.cos(a0), c + r * math.sin(a0)),
               (c + r * math.cos(a1), c + r * math.sin(a1))]
        wedges.append('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z"/>' % sum(pts, ()))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="512" height="512" '
            'viewBox="0 0 512 512">\n<defs>\n'
            '<radialGradient id="ray" cx="256" cy="256" r="256" gradientUnits="userSpaceOnUse">'
            '<stop offset="0.15" stop-color="#FFF4B8" stop-opacity="0.95"/>'
            '<stop offset="1" stop-color="#FFD447" stop-opacity="0"/></radialGradient>\n'
            '<radialGradient id="glow" cx="256" cy="256" r="150" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#FFFBE6" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#FFE27A" stop-opacity="0"/></radialGradient>\n'
            '</defs>\n<g fill="url(#ray)">' + "".join(wedges) + '</g>\n'
            '<circle cx="256" cy="256" r="150" fill="url(#glow)"/>\n</svg>\n')


def catch_show():
    rays = node("bg", [rect((900, 900)), image("Icon/catch_rays", raycast=False),
                       {"type": "HCTweenLocalRotation", "fields": {
                           "IsStartRun": False, "style": "Loop",
                           "Form": [0, 0, 0], "To": [0, 0, -360], "MoveTime": 4}}])
    picture = node("Icon", [rect((256, 256)), image("Pest/quality_1", raycast=False),
                            {"type": "HCTweenScale", "fields": {
                                "IsStartRun": False, "style": "PingPong", "easeStyle": "InOutSine",
                                "formScale": [1, 1, 1], "toScale": [1.25, 1.25, 1],
                                "animTime": 0.5}}])
    return node("Show", [rect((720, 720)),
                         {"type": "HCTweenScale", "fields": {
                             "IsStartRun": False, "style": "Once", "easeStyle": "InBack",
                             "formScale": [1, 1, 1], "toScale": [0.15, 0.15, 1],
                             "animTime": 0.45}},
                         {"type": "HCTweenLocalPosition", "fields": {
                             "IsStartRun": False, "style": "Once", "easeStyle": "InQuad",
                             "Form": [0, 0, 0], "To": list(PEST_BUTTON_FROM_CENTRE),
                             "MoveTime": 0.45}}],
                [rays, picture], active=False)


def pest_ui():
    backdrop = node("bg", [rect(None, stretch=True), image("UITextureGroups/white",
                                                           color=BACKDROP)], active=False)
    read_outs = top_panel()
    read_outs["active"] = False
    captions = {"type": "LanguageTxt", "fields": {"languageInfos": [
        {"text": "ThirdPanel/Title", "languageID": 132},
        {"text": "ThirdPanel/collectBtn/Text", "languageID": 8},
    ]}}
    return node("pestUI", [rect(None, stretch=True), {"type": "PestUI"}, captions],
                [backdrop, read_outs, first_panel(), card(), third_panel(), catch_show()])


def preview(name, settings):
    """A canvas holding the pest screen set up by PestPanelPreview."""
    write_preview(name, {"prefab": "Prefabs/UI/pestUI",
                         "components": [{"type": "PestPanelPreview", "fields": settings}]})


if __name__ == "__main__":
    write("pestUI", pest_ui())
    write("PestItem", pest_item())
    write("outLinePriceItem", away_row())
    preview("PestCatchShow", {"catchPest": 9})
    with open(os.path.join(ROOT_ART, "Icon", "catch_rays.svg"), "w", encoding="utf-8") as f:
        f.write(rays_svg())
