#!/usr/bin/env python3
"""Writes the templates of the main screen's event bar.

    python3 tools/content/make_event_bar.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  eventBar.json  the event bar: the offered event and the buff column at the
                 right edge, and the bottom strip (shop, pests, price gauge
                 and its button, sale boost, daily VIP boost)
  buffItem.json  one running buff: icon, draining bar, minutes:seconds

game/events finds the parts by the paths used here ("eventBtn/eventBar",
"Dashboard/Window2/status0/Text", ...) and the main screen reads
"VipBoostButton", "VipBoostButton/Count" and "VipBadge"; rename a part only
together with the code. Sizes are on the 1080 x 1920 canvas; the top bar
takes the top ~230 px.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_dialogs import CHOC_750, CHOC_800, WHITE, image, node, rect, text, write  # noqa: E402

STRIP_H = 230       # the bottom strip, above the lowest line of the factory
TILE = 200          # a buff tile; the code steps them 221 px apart
COLUMN_W = 268      # 34 px either side of a tile
COLUMN_BOTTOM = STRIP_H + 10
# Centres of the strip's buttons from the left edge: six of them share the
# 1080 px, so each keeps about 10 px of air to its neighbours.
SHOP_X, PEST_X, GAUGE_X, DASH_X, SALE_X, VIP_X = 82, 232, 430, 628, 792, 968
GAUGE_W = 240


def bottom(x, y, size, pivot=(0.5, 0.5)):
    """A node placed from the bottom-left corner of the screen."""
    return rect(size, (x, y), anchor=(0, 0), pivot=pivot)


def button(name, sprite, x, y, size, children=None, active=True):
    return node(name, [bottom(x, y, size), image(sprite), {"type": "Button"}], children,
                active=active)


def strip():
    r = {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
        "sizeDelta": [0, STRIP_H], "anchoredPosition": [0, 0]}}
    return node("BottomStrip", [r, image("UITextureGroups/top_bar", sliced=True, raycast=False)])


def offered_event():
    icon = node("buffIcon", [rect((170, 170), (0, -14), anchor=(0.5, 1), pivot=(0.5, 1)),
                             image("Icon/bouns_04", raycast=False)])
    frame = node("BarBG", [rect((168, 38), (-14, 22), anchor=(0.5, 0), pivot=(0.5, 0)),
                           image("UITextureGroups/progress_frame", sliced=True, raycast=False)])
    bar = node("eventBar", [rect((154, 24), (-14, 29), anchor=(0.5, 0), pivot=(0.5, 0)),
                            {"type": "Image", "fields": {
                                "sprite": "UITextureGroups/progress_fill", "type": "Filled",
                                "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1,
                                "raycastTarget": False}}])
    video = node("Image", [rect((64, 64), (86, 41), anchor=(0.5, 0)),
                           image("UITextureGroups/icon_video", raycast=False)])
    return node("eventBtn", [rect((230, 250), (-19, -250), anchor=(1, 1), pivot=(1, 1)),
                             image("UITextureGroups/event_frame"), {"type": "Button"}],
                [icon, frame, bar, video])


def buff_column():
    return node("BuffList", [rect((COLUMN_W, 4 * 221 + 17), (0, COLUMN_BOTTOM), anchor=(1, 0),
                                  pivot=(1, 0))])


def shop():
    caption = node("Text", [rect((200, 56), (0, -88)),
                            text("Shop", 38, WHITE, fit=24, outline=CHOC_800)])
    return button("ShopBtn", "UITextureGroups/btn_shop", SHOP_X, 132, (140, 140), [caption])


def pests():
    # Hidden until the pest screen lets it show (from the fourth line on).
    critter = node("Icon", [rect((256, 256), (0, 6)), image("Pest/quality_1", raycast=False)])
    critter["transform"] = {"scale": [0.46, 0.46, 1]}
    return button("pestBtn", "UITextureGroups/level_badge", PEST_X, 132, (140, 140), [critter],
                  active=False)


def gauge():
    needle = node("Needle", [rect((28, 96), (0, 0), pivot=(0.5, 0.167)),
                             image("UITextureGroups/mini_gauge_needle", raycast=False),
                             {"type": "Animator", "fields": {"controller": "Animations/UI/Needle"}}])
    hub = node("NeedleParent", [rect((10, 10), (0, 6), anchor=(0.5, 0))], [needle])
    dial = node("BG", [rect((220, 130), (0, 84), anchor=(0.5, 0), pivot=(0.5, 0)),
                       image("UITextureGroups/mini_gauge_dial", raycast=False)], [hub])
    label = dict(size=36, color=WHITE, fit=20)
    window1 = node("Window1", [rect((GAUGE_W - 10, 64), (0, 54), anchor=(0.5, 0)),
                               image("UITextureGroups/hud_pill", sliced=True, raycast=False)], [
        node("Text", [rect((GAUGE_W - 30, 56), (0, 0)), text("Price ", **label)])])
    timer = node("status0", [rect((170, 44), (0, -40)),
                             image("UITextureGroups/progress_frame", sliced=True, raycast=False)], [
        node("Text", [rect((160, 40), (0, 0)), text("00:00:00", 30, WHITE, fit=18)])])
    window2 = node("Window2", [rect((GAUGE_W - 10, 64), (0, 74), anchor=(0.5, 0)),
                               image("UITextureGroups/hud_pill", sliced=True, raycast=False)], [
        node("Text", [rect((GAUGE_W - 30, 56), (0, 0)), text("Price x2", **label)]), timer], active=False)
    return node("Dashboard", [bottom(GAUGE_X, 0, (GAUGE_W, STRIP_H), pivot=(0.5, 0))],
                [dial, window1, window2])


def sale_boost():
    badge = node("Video", [rect((64, 64), (56, -52)), image("UITextureGroups/icon_video", raycast=False)])
    btn = node("Button", [rect((150, 150), (0, 0)), image("Icon/pic00"), {"type": "Button"}], [badge])
    return node("SaleBoost", [bottom(SALE_X, 124, (160, 160)),
                              {"type": "EventBtnAds", "fields": {"times": 5}}], [btn])


def vip_boost():
    badge = node("Badge", [rect((72, 72), (54, -54)),
                           image("UITextureGroups/level_badge", raycast=False)])
    count = node("Count", [rect((64, 60), (54, -52)), text("", 40, CHOC_750, fit=24)])
    return button("VipBoostButton", "UITextureGroups/vip_boost", VIP_X, 128, (160, 160),
                  [badge, count], active=False)


def event_bar():
    bar = {"type": "EventUI", "fields": {
        "waitEventTime": 30, "gapEventTime": 90, "gapStartEventTime": 30,
        "buffItemTr": "Prefabs/UI/buffItem", "eventBuffTrLst": "BuffList"}}
    vip_badge = node("VipBadge", [bottom(VIP_X - 56, 206, (80, 80)),
                                  image("UITextureGroups/icon_vip", raycast=False)])
    root = {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    dash_btn = button("DashboardBtn", "UITextureGroups/dashboard_btn", DASH_X, 128, (140, 140),
                      active=False)
    return node("eventBar", [root, bar],
                [strip(), buff_column(), offered_event(), shop(), pests(), gauge(), dash_btn,
                 sale_boost(), vip_boost(), vip_badge])


def buff_item():
    bg = node("BG", [rect(None, stretch=True),
                     image("UITextureGroups/buff_tile", sliced=True, raycast=False)])
    icon = node("timeIcon", [rect((124, 124), (0, 26)), image("Icon/emoji", raycast=False)])
    frame = node("BarBG", [rect((172, 40), (0, -58)),
                           image("UITextureGroups/progress_frame", sliced=True, raycast=False)])
    bar = node("bar", [rect((158, 26), (0, -58)), {"type": "Image", "fields": {
        "sprite": "UITextureGroups/progress_fill", "type": "Filled", "fillMethod": "Horizontal",
        "fillOrigin": 0, "fillAmount": 1, "raycastTarget": False}}])
    time = node("timeTxt", [rect((168, 40), (0, -58)),
                            text("00:00", 32, WHITE, fit=20, outline=CHOC_800)])
    return node("buffItem", [rect((TILE, TILE), (34, 17), anchor=(0, 0), pivot=(0, 0)),
                             {"type": "BuffItem"}], [bg, icon, frame, bar, time])


if __name__ == "__main__":
    write("eventBar", event_bar())
    write("buffItem", buff_item())
