#!/usr/bin/env python3
"""Writes the templates of the main screen's small dialogs.

    python3 tools/content/make_dialogs.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  uiTipPanel.json       the offer dialog (line upgrade or event claim)
  loadingAdsPanel.json  the rewarded-video waiting dialog
  noEnoughTip.json      the "too few diamonds" notice
  offlinePanel.json     the offline-earnings dialog
and assets/Resources/Prefabs/Preview/Dialog{Offer,OfferTexts,Waiting,Notice,Offline}.json,
which show each dialog on screen with its table texts for the preview tool.

The code finds the parts by the paths used here (PanelInfo/..., Panel/...,
Bubble/...); rename a part only together with game/ui. Sizes follow
docs/art-direction.md on the 1080 x 1920 canvas.
"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "assets", "Resources", "Prefabs", "UI")

CHOC_700 = [0.353, 0.204, 0.094, 1]
CHOC_750 = [0.29, 0.165, 0.071, 1]
CHOC_800 = [0.29, 0.165, 0.09, 1]
WHITE = [1, 1, 1, 1]
SHADE = [0.18, 0.1, 0.05, 0.55]
GREEN_INK = [0.027, 0.255, 0.122, 1]
BLUE_INK = [0.078, 0.212, 0.376, 1]


def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [0, 0], "anchoredPosition": list(pos)}}
    return {"type": "RectTransform", "fields": {
        "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
        "sizeDelta": list(size), "anchoredPosition": list(pos)}}


def image(sprite, sliced=False, color=None, raycast=True):
    fields = {"sprite": sprite, "type": "Sliced" if sliced else "Simple"}
    if color:
        fields["color"] = color
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def text(s, size, color, align="MiddleCenter", bold=True, wrap=False, fit=None,
         outline=None):
    fields = {"text": s, "fontSize": size, "color": color, "alignment": align,
              "bold": bold, "raycastTarget": False}
    if wrap:
        fields["wrap"] = True
    if fit:
        fields.update({"bestFit": True, "minSize": fit, "maxSize": size})
    if outline:
        fields.update({"outlineWidth": 3, "outlineColor": outline})
    return {"type": "Text", "fields": fields}


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def shade():
    # Covers the screen so taps do not reach the factory behind the dialog.
    return node("Shade", [rect(None, stretch=True), image("UITextureGroups/white", color=SHADE)])


def write(name, tree):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")


BUTTON = (380, 170)
CAPTION_Y = 10  # captions sit on the face, above the button's side


def offer_dialog():
    close = node("CloseButton", [rect((120, 120), (-20, -20), anchor=(1, 1)),
                                 image("UITextureGroups/btn_close"), {"type": "Button"}])
    well = node("IconWell", [rect((420, 300), (0, -80), anchor=(0.5, 1), pivot=(0.5, 1)),
                             image("UITextureGroups/panel_inner", sliced=True, raycast=False)])
    icon = node("Icon", [rect((240, 240), (0, -230), anchor=(0.5, 1)),
                         image("Icon/tips_award", raycast=False)])
    descript = node("Descript", [rect((800, 170), (0, -500), anchor=(0.5, 1)),
                                 text("", 40, CHOC_700, bold=False, wrap=True, fit=30)])
    diamond = node("DiamondButton", [
        rect(BUTTON, (-210, 0)), image("UITextureGroups/btn_secondary_normal", sliced=True),
        {"type": "Button"}], [
        node("Icon", [rect((84, 84), (-60, CAPTION_Y)), image("UITextureGroups/icon_diamond", raycast=False)]),
        node("Count", [rect((140, 80), (50, CAPTION_Y)),
                       text("5", 56, WHITE, outline=BLUE_INK)]),
    ])
    ads = node("ADSButton", [
        rect(BUTTON, (210, 0)), image("UITextureGroups/btn_video_normal", sliced=True),
        {"type": "Button"}], [
        node("Image", [rect((80, 80), (-120, CAPTION_Y)), image("UITextureGroups/icon_video", raycast=False)]),
        node("Text", [rect((230, 90), (45, CAPTION_Y)), text("Free", 44, CHOC_750, fit=28)]),
        node("NoADSText", [rect((330, 90), (0, CAPTION_Y)), text("Claim", 44, CHOC_750, fit=28)],
             active=False),
    ])
    buttons = node("ADSAndDiamondButton", [rect((800, 170), (0, 150), anchor=(0.5, 0))],
                   [diamond, ads])
    sure = node("SureButton", [
        rect(BUTTON, (0, 150), anchor=(0.5, 0)),
        image("UITextureGroups/btn_confirm_normal", sliced=True), {"type": "Button"}], [
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("Sure", 44, WHITE, fit=28)])],
        active=False)
    panel = node("PanelInfo", [rect((940, 900), (0, 0)),
                               image("UITextureGroups/panel_frame", sliced=True)],
                 [well, icon, descript, buttons, sure, close])
    return node("UITipPanel", [rect(None, (5000, 5000), stretch=True), {"type": "UITipPanel"}],
                [shade(), panel])


def waiting_dialog():
    ring = node("Ring", [rect((220, 220), (0, -170), anchor=(0.5, 1)),
                         image("UITextureGroups/timer_ring", raycast=False)])
    time = node("TimeText", [rect((200, 160), (0, -170), anchor=(0.5, 1)),
                             text("8", 96, CHOC_700)])
    desc = node("Text", [rect((640, 150), (0, 120), anchor=(0.5, 0)),
                         text("", 40, CHOC_700, bold=False, wrap=True, fit=30)])
    panel = node("Panel", [rect((760, 560), (0, 0)),
                           image("UITextureGroups/panel_frame", sliced=True)],
                 [ring, time, desc])
    tree = node("LoadingADSPanel", [rect(None, stretch=True), {"type": "LoadingADSPanel"}],
                [shade(), panel])
    tree["active"] = False
    return tree


def notice():
    bubble = node("Bubble", [rect((780, 130), (0, 0)),
                             image("UITextureGroups/hud_pill", sliced=True, raycast=False)], [
        node("Icon", [rect((96, 96), (-310, 0)), image("UITextureGroups/icon_diamond", raycast=False)]),
        node("Text", [rect((580, 100), (40, 0)), text("", 42, WHITE, fit=28)]),
    ])
    return node("NoEnoughTip", [rect(None, (0, -5000), stretch=True), {"type": "NoEnoughTip"}],
                [bubble])


def offline_dialog():
    def amount(y):
        return node("BG", [rect((340, 84), (0, y)),
                           image("UITextureGroups/hud_pill", sliced=True, raycast=False)], [
            node("Coin", [rect((76, 76), (-128, 0)), image("UITextureGroups/icon_gold", raycast=False)]),
            node("MoneyText", [rect((240, 70), (28, 0)), text("0", 40, WHITE, fit=26)]),
        ])

    def vip():
        return node("VIP", [rect((84, 84), (-172, 72)), image("UITextureGroups/icon_vip", raycast=False)])

    collect = node("CollectButton", [
        rect(BUTTON, (-210, 150), anchor=(0.5, 0)),
        image("UITextureGroups/btn_confirm_normal", sliced=True), {"type": "Button"}], [
        node("Text", [rect((330, 90), (0, CAPTION_Y)), text("Collect", 44, WHITE, fit=28)]),
        amount(150), vip()])
    ads = node("AdsButton", [
        rect(BUTTON, (210, 150), anchor=(0.5, 0)),
        image("UITextureGroups/btn_video_normal", sliced=True), {"type": "Button"}], [
        node("Icon", [rect((84, 84), (-70, CAPTION_Y)), image("UITextureGroups/icon_video", raycast=False)]),
        node("Text", [rect((150, 90), (50, CAPTION_Y)), text("x9", 56, CHOC_750)]),
        amount(150), vip()])
    well = node("MoneyWell", [rect((780, 300), (0, -70), anchor=(0.5, 1), pivot=(0.5, 1)),
                              image("UITextureGroups/panel_inner", sliced=True, raycast=False)], [
        node("Coin", [rect((150, 150), (0, -95), anchor=(0.5, 1)),
                      image("UITextureGroups/icon_gold", raycast=False)])])
    money = node("MoneyText", [rect((740, 110), (0, -300), anchor=(0.5, 1)),
                               text("$0", 72, CHOC_700, fit=44)])
    desc = node("DescriptsText", [rect((800, 180), (0, -480), anchor=(0.5, 1)),
                                  text("", 38, CHOC_700, bold=False, wrap=True, fit=28)])
    panel = node("PanelInfo", [rect((940, 1020), (0, 0)),
                               image("UITextureGroups/panel_frame", sliced=True)],
                 [well, money, desc, collect, ads])
    tree = node("UIOfflinePanel", [rect(None, stretch=True), {"type": "UIOfflinePanel"}],
                [shade(), panel])
    tree["active"] = False
    return tree


def write_preview(name, inner):
    """Prefabs/Preview/<name>.json: a screen canvas of the reference size
    holding inner, for the preview tool."""
    tree = {"name": name, "components": [
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay"}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 0.5}},
        {"type": "RectTransform"}], "children": [inner]}
    path = os.path.join(ROOT, "assets", "Resources", "Prefabs", "Preview", name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, indent=1, ensure_ascii=False)
        f.write("\n")


def preview(name, template, texts, shown_pos=None):
    """A canvas holding the dialog made visible, its texts from the table."""
    inner = {"prefab": "Prefabs/UI/" + template, "active": True,
             "components": [{"type": "LanguageTxt", "fields": {"languageInfos": [
                 {"text": path, "languageID": i} for path, i in texts]}}]}
    if shown_pos is not None:
        inner["components"].insert(0, {"type": "RectTransform",
                                       "fields": {"anchoredPosition": list(shown_pos)}})
    write_preview(name, inner)


if __name__ == "__main__":
    write("uiTipPanel", offer_dialog())
    write("loadingAdsPanel", waiting_dialog())
    write("noEnoughTip", notice())
    write("offlinePanel", offline_dialog())
    offer_buttons = "PanelInfo/ADSAndDiamondButton/ADSButton/"
    preview("DialogOffer", "uiTipPanel",
            [("PanelInfo/Descript", 130), (offer_buttons + "Text", 131)], (0, 0))
    preview("DialogOfferTexts", "uiTipPanel",
            [("PanelInfo/Descript", 128), (offer_buttons + "Text", 148),
             (offer_buttons + "NoADSText", 12)], (0, 0))
    preview("DialogWaiting", "loadingAdsPanel", [("Panel/Text", 142)])
    preview("DialogNotice", "noEnoughTip", [("Bubble/Text", 147)], (0, -830))
    preview("DialogOffline", "offlinePanel",
            [("PanelInfo/DescriptsText", 27), ("PanelInfo/CollectButton/Text", 8)])
