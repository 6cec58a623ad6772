#!/usr/bin/env python3
"""Writes the templates of the event panels: the price-boost dashboard and
the event tip dialog.

    python3 tools/content/make_event_dialogs.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  dashboardPanel.json   the dashboard (gauge, video and diamond boosts)
  commonTipUI.json      the event tip (information or statue award)
the needle's animations assets/Resources/Animations/UI/Needle.json (states
"Needle": the settle after a turn, "ui_Needle": the resting tremble) and
assets/Resources/Prefabs/Preview/{DashboardLevel0,DashboardLevel3,EventTipInfo,
EventTipAward}.json, which set each panel up for the preview tool.

The code finds the parts by the paths used here (Panel/..., tip/...); rename
a part only together with game/events. The dashboard's read-outs are the
line level-up panel's (its TopPanel is copied from beltLevelUpUI.json), so
the two panels match. Sizes follow docs/art-direction.md on the 1080 x 1920
canvas.
"""

import copy
import json
import os

from make_dialogs import (write_preview, BUTTON, CAPTION_Y, CHOC_700, CHOC_750, WHITE, BLUE_INK, GREEN_INK,
                          image, node, rect, shade, text, write)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RES = os.path.join(ROOT, "assets", "Resources")

# The gauge face's hub, from the dial's centre (tools/art/make_gauge_art.py).
DIAL = (640, 400)
HUB_BELOW_CENTRE = 130
NEEDLE = (48, 250)
NEEDLE_PIVOT = 24 / 250
STOP_ANGLES = [78, 42.5, 0, -42.5, -78]


def top_panel():
    with open(os.path.join(RES, "Prefabs", "UI", "beltLevelUpUI.json"), encoding="utf-8") as f:
        level_up = json.load(f)
    for child in level_up["children"]:
        if child["name"] == "TopPanel":
            return copy.deepcopy(child)
    raise SystemExit("beltLevelUpUI.json has no TopPanel to copy")


def ribbon(y):
    return node("ribbon", [rect((720, 150), (0, y)), image("UITextureGroups/title_ribbon",
                                                           sliced=True, raycast=False)])


def dashboard():
    dial_y = 110
    hub_y = dial_y - HUB_BELOW_CENTRE
    needle = node("Needle", [
        rect(NEEDLE, (0, 0), pivot=(0.5, NEEDLE_PIVOT)),
        image("UITextureGroups/gauge_needle", raycast=False),
        {"type": "Animator", "fields": {"controller": "Animations/UI/Needle"}}])
    parent = node("NeedleParent", [rect((10, 10), (0, hub_y))], [needle])
    parent["transform"] = {"rotation": STOP_ANGLES[0]}  # at rest
    video = node("Button", [
        rect(BUTTON, (210, -440)), image("UITextureGroups/btn_video_normal", sliced=True),
        {"type": "Button"}], [
        node("com", [rect(BUTTON, (0, 0))], [
            node("Image", [rect((80, 80), (-125, CAPTION_Y)),
                           image("UITextureGroups/icon_video", raycast=False)]),
            node("Text", [rect((240, 90), (40, CAPTION_Y)), text("", 44, CHOC_750, fit=26)]),
        ])])
    diamond = node("DiamondButton", [
        rect(BUTTON, (-210, -440)), image("UITextureGroups/btn_secondary_normal", sliced=True),
        {"type": "Button"}], [
        node("Icon", [rect((84, 84), (-60, CAPTION_Y)),
                      image("UITextureGroups/icon_diamond", raycast=False)]),
        node("Count", [rect((140, 80), (50, CAPTION_Y)), text("5", 56, WHITE, outline=BLUE_INK)]),
    ])
    panel = node("Panel", [rect((940, 1180), (0, -60)),
                           image("UITextureGroups/panel_frame", sliced=True)], [
        ribbon(560),
        node("Title", [rect((560, 90), (0, 572)), text("", 52, WHITE, fit=30, outline=CHOC_750)]),
        node("CloseButton", [rect((110, 110), (420, 540)), image("UITextureGroups/btn_close"),
                             {"type": "Button"}]),
        node("Descript", [rect((800, 150), (0, 405)),
                          text("", 38, CHOC_700, bold=False, wrap=True, fit=26)]),
        node("Well", [rect((720, 440), (0, dial_y - 10)),
                      image("UITextureGroups/panel_inner", sliced=True, raycast=False)]),
        node("Dial", [rect(DIAL, (0, dial_y)), image("UITextureGroups/gauge_face", raycast=False)]),
        parent,
        node("ContentText", [rect((800, 100), (0, -200)), text("", 60, CHOC_700, fit=34)]),
        node("TimeBG", [rect((380, 90), (0, -300)),
                        image("UITextureGroups/hud_pill", sliced=True, raycast=False)]),
        node("TimeText", [rect((340, 80), (0, -300)), text("00:00:00", 44, WHITE, fit=28)]),
        diamond, video,
    ])
    tree = node("dashboardPanel", [rect(None, stretch=True), {"type": "Dashboard"}],
                [shade(), top_panel(), panel])
    tree["active"] = False
    return tree


def tip_dialog():
    def marked(n):
        n["components"].append({"type": "TipObject"})
        return n

    amount = node("earnbg", [rect((270, 64), (30, -30)),
                             image("UITextureGroups/hud_pill", sliced=True, raycast=False)], [
        node("Coin", [rect((60, 60), (-104, 0)), image("UITextureGroups/icon_gold", raycast=False)]),
        node("earnTxt", [rect((190, 56), (22, 0)), text("", 36, WHITE, fit=22)]),
    ])
    vip = marked(node("sureButtonVIP", [
        rect((440, 170), (0, 120), anchor=(0.5, 0)),
        image("UITextureGroups/btn_confirm_normal", sliced=True), {"type": "Button"}], [
        node("VIP", [rect((84, 84), (-160, CAPTION_Y)), image("UITextureGroups/icon_vip",
                                                               raycast=False)]),
        node("Text", [rect((270, 64), (30, 40)), text("", 44, WHITE, fit=26,
                                                      outline=GREEN_INK)]),
        amount]))
    sure = marked(node("sureButton", [
        rect(BUTTON, (0, 120), anchor=(0.5, 0)),
        image("UITextureGroups/btn_confirm_normal", sliced=True), {"type": "Button"}], [
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("", 44, WHITE, fit=28)])]))
    tip = node("tip", [rect((900, 960), (0, 0)), image("UITextureGroups/panel_frame", sliced=True)], [
        node("IconWell", [rect((420, 300), (0, -70), anchor=(0.5, 1), pivot=(0.5, 1)),
                          image("UITextureGroups/panel_inner", sliced=True, raycast=False)]),
        marked(node("titleTxt", [rect((760, 70), (0, -30), anchor=(0.5, 1), pivot=(0.5, 1)),
                                 text("", 44, CHOC_700, fit=28)])),
        marked(node("icon", [rect((240, 240), (0, -220), anchor=(0.5, 1)),
                             image("Icon/bouns_01", raycast=False)])),
        marked(node("msgTxt", [rect((800, 200), (0, -480), anchor=(0.5, 1)),
                               text("", 40, CHOC_700, bold=False, wrap=True, fit=26)])),
        marked(node("earnTxt", [rect((760, 90), (0, -640), anchor=(0.5, 1)),
                                text("", 64, CHOC_700, fit=36)])),
        sure, vip,
    ])
    tree = node("commonTipUI", [rect(None, stretch=True), {"type": "CommonTipUI"},
                                {"type": "BaseUI"}], [shade(), tip])
    tree["active"] = False
    return tree


def needle_animations():
    folder = os.path.join(RES, "Animations", "UI", "Needle")
    os.makedirs(folder, exist_ok=True)
    clips = {
        # A needle that has just arrived overshoots a little and settles.
        "Needle": {"length": 0.6, "loop": False, "tracks": [{
            "path": "", "property": "rotation", "interpolation": "smooth",
            "keys": [{"t": 0, "v": 0}, {"t": 0.12, "v": -5}, {"t": 0.28, "v": 3},
                     {"t": 0.44, "v": -1.5}, {"t": 0.6, "v": 0}]}]},
        # At rest it trembles, as a live gauge does.
        "ui_Needle": {"length": 1.6, "loop": True, "tracks": [{
            "path": "", "property": "rotation", "interpolation": "smooth",
            "keys": [{"t": 0, "v": 0}, {"t": 0.4, "v": 1.5}, {"t": 1.2, "v": -1.5},
                     {"t": 1.6, "v": 0}]}]},
    }
    for name, clip in clips.items():
        with open(os.path.join(folder, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(dict(name=name, **clip), f, indent=2)
            f.write("\n")
    controller = {"defaultState": "idle", "states": [{"name": "idle"}] + [
        {"name": n, "clip": "Animations/UI/Needle/" + n} for n in clips]}
    with open(os.path.join(RES, "Animations", "UI", "Needle.json"), "w", encoding="utf-8") as f:
        json.dump(controller, f, indent=2)
        f.write("\n")


def preview(name, template, settings, tree=None):
    """A canvas holding the panel made visible and set up by EventPanelPreview."""
    inner = tree if tree is not None else {"prefab": "Prefabs/UI/" + template}
    inner = dict(inner)
    inner["active"] = True
    inner["components"] = list(inner.get("components", [])) + [
        {"type": "EventPanelPreview", "fields": settings}]
    write_preview(name, inner)


if __name__ == "__main__":
    write("dashboardPanel", dashboard())
    write("commonTipUI", tip_dialog())
    needle_animations()
    preview("DashboardLevel0", "dashboardPanel", {"dashboardLevel": 0})
    preview("DashboardLevel3", "dashboardPanel",
            {"dashboardLevel": 3, "dashboardMultiple": 3, "dashboardSeconds": 4725})
    preview("EventTipInfo", "commonTipUI", {"tipType": 0})
    preview("EventTipAward", "commonTipUI", {"tipType": 4, "awardGold": "123456789012"})
