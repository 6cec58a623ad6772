#!/usr/bin/env python3
"""Writes the templates of the shop screen and the gift box's award tip.

    python3 tools/content/make_shop_ui.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  shopPanel.json     the shop: read-outs, three tabs, one scroll view per tab
  ShopItem.json      one row of the shop (picture, description, price button)
  awardTipPanel.json what a gift box gave (up to three rows)
and assets/Resources/Prefabs/Preview/{ShopBonus,ShopDiamond,ShopBoost,AwardTip}.json
for the preview tool (each tab filled from a sample catalogue with long
prices, and a tip with all three kinds of row).

The code finds the parts by the paths used here (ShopInfo/..., Content/...);
rename a part only together with game/shopscreen. The read-outs are the line
level-up panel's (copied from beltLevelUpUI.json) with each icon renamed
"Image (1)", the node the shop's arrival animation scales. Sizes follow
docs/art-direction.md on the 1080 x 1920 canvas.
"""

import copy

from make_dialogs import (write_preview, BUTTON, CAPTION_Y, CHOC_700, CHOC_750, WHITE, image, node,
                          rect, shade, text, write)
from make_event_dialogs import ribbon, top_panel

ROW = (900, 230)
PANEL = (1000, 1560)
TABS = ["Bonus", "Diamond", "Boost"]
# Price buttons: the shop's own faces ("Shop/anniu" green for diamonds,
# "Shop/anniu2" orange for videos) carry the colour; these tints keep them
# as drawn, a hair warmer for videos.
ORIGIN_COLOR = [1, 1, 1, 1]
ADS_COLOR = [1, 0.97, 0.92, 1]
CLEAR = [1, 1, 1, 0]


def shop_top_panel():
    panel = top_panel()
    for info in panel["children"]:
        for child in info["children"]:
            if child["name"] == "Icon":
                child["name"] = "Image (1)"
    return panel


def shop_item():
    button = node("Button", [rect((290, 150), (290, 0)),
                             image("UITextureGroups/btn_secondary_normal", sliced=True),
                             {"type": "Button"}], [
        node("CostIcon", [rect((72, 72), (-92, CAPTION_Y)),
                          image("UITextureGroups/icon_diamond", raycast=False)]),
        node("Text", [rect((180, 90), (32, CAPTION_Y)), text("", 44, WHITE, fit=22,
                                                             outline=CHOC_750)]),
    ])
    return node("ShopItem", [
        rect(ROW, (0, 0), anchor=(0.5, 1), pivot=(0.5, 1)),
        image("UITextureGroups/panel_inner", sliced=True, raycast=False),
        {"type": "ShopItem", "fields": {"originColor": ORIGIN_COLOR, "adsColor": ADS_COLOR}}], [
        node("Icon1", [rect((190, 190), (-335, 0)), image("UITextureGroups/icon_shop",
                                                          raycast=False)]),
        # A badge over the picture (how many boxes, a boost's grade); clear
        # until the catalogue names one.
        node("Icon2", [rect((86, 86), (-265, -58)), image("", color=CLEAR, raycast=False)]),
        node("DescriptText", [rect((330, 200), (-45, 0)),
                              text("", 38, CHOC_700, bold=False, wrap=True, fit=22)]),
        button,
    ])


def toggle(name, x):
    return node(name, [
        rect((296, 120), (x, 0)), image("UITextureGroups/tab_off", sliced=True),
        {"type": "Toggle", "fields": {"group": "..", "graphic": "On", "isOn": name == "Bonus"}}], [
        node("On", [rect(None, stretch=True),
                    image("UITextureGroups/tab_on", sliced=True, raycast=False)]),
        node("Text", [rect((270, 100), (0, 4)), text("", 42, WHITE, fit=22, outline=CHOC_750)]),
    ])


def scroll(name):
    content = node(name + "Content", [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}}])
    viewport = node("Viewport", [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "sizeDelta": [-20, -30], "anchoredPosition": [0, 0]}}], [content])
    # The opaque well hides the tabs behind the one in front and takes the drags.
    return node(name + "Scroll", [
        rect(None, stretch=True), image("UITextureGroups/panel_inner", sliced=True),
        {"type": "ScrollRect", "fields": {
            "horizontal": False, "vertical": True, "movementType": "Elastic",
            "content": "Viewport/" + name + "Content", "viewport": "Viewport"}}], [viewport])


def shop_panel():
    half = PANEL[1] / 2
    info = node("ShopInfo", [rect(PANEL, (0, -110)),
                             image("UITextureGroups/panel_frame", sliced=True)], [
        ribbon(half - 20),
        node("TitleText", [rect((580, 90), (0, half - 8)),
                           text("", 52, WHITE, fit=28, outline=CHOC_750)]),
        node("CloseButton", [rect((110, 110), (PANEL[0] / 2 - 60, half - 40)),
                             image("UITextureGroups/btn_close"), {"type": "Button"}]),
        node("ToggleInfo", [rect((920, 120), (0, half - 170)),
                            {"type": "ToggleGroup", "fields": {"allowSwitchOff": False}}],
             [toggle(n, x) for n, x in zip(TABS, (-305, 0, 305))]),
        node("ContentView", [rect((940, PANEL[1] - 300), (0, -110))],
             [scroll(n) for n in TABS]),
    ])
    return node("shopPanel", [rect(None, (5000, 5000), stretch=True), {"type": "UIShopPanel"}],
                [shade(), shop_top_panel(), info])


def award_tip():
    def slot(name):
        return node(name, [rect((250, 300), (0, 0)),
                           image("UITextureGroups/panel_inner", sliced=True, raycast=False)], [
            node("Icon", [rect((180, 180), (0, 40)), image("", raycast=False)]),
            node("Text", [rect((236, 80), (0, -100)), text("", 46, CHOC_700, fit=22)]),
        ])

    sure = node("SureButton", [
        rect(BUTTON, (0, 110), anchor=(0.5, 0)),
        image("UITextureGroups/btn_confirm_normal", sliced=True), {"type": "Button"}], [
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("", 48, WHITE, fit=28)])])
    panel = node("Panel", [rect((900, 900), (0, 0)),
                           image("UITextureGroups/panel_frame", sliced=True)], [
        ribbon(430),
        node("Glow", [rect((240, 240), (0, 235)), image("Icon/tips_award", raycast=False)]),
        node("Content", [rect((820, 300), (0, -60))],
             [slot(n) for n in ("PestInfo", "MoneyInfo", "ProfitInfo")]),
        sure,
    ])
    # The title sits on the ribbon, above the panel's own children.
    panel["children"].insert(1, node("TitleText", [rect((560, 90), (0, 372)),
                                                   text("", 52, WHITE, fit=28,
                                                        outline=CHOC_750)]))
    panel["children"][1]["components"][0]["fields"]["anchoredPosition"] = [0, 442]
    return node("awardTipPanel", [rect(None, (5000, 5000), stretch=True),
                                  {"type": "UIAwartTipPanel"}], [shade(), panel])


def preview(name, template, settings):
    """A canvas holding the template made visible and set up by ShopPreview."""
    inner = {"prefab": "Prefabs/UI/" + template, "active": True, "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0]}},
        {"type": "ShopPreview", "fields": settings}]}
    write_preview(name, inner)


if __name__ == "__main__":
    write("shopPanel", shop_panel())
    write("ShopItem", shop_item())
    write("awardTipPanel", award_tip())
    # The free gift box cooling down, a video ready for the free diamonds.
    preview("ShopBonus", "shopPanel", {"tab": 0, "bonusCooldown": 3725})
    preview("ShopDiamond", "shopPanel", {"tab": 1})
    preview("ShopBoost", "shopPanel", {"tab": 2})
    # Two draws of one pest, a day of income and a profit boost: the three rows.
    preview("AwardTip", "awardTipPanel", {
        "pestObj": [3, 3, -1], "awardPestCount": [120, 45, 0],
        "awardMoneyCount": 1, "awardProfitCount": 0.05})
