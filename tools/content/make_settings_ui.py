#!/usr/bin/env python3
"""Writes the templates of the settings panel and the privacy panel.

    python3 tools/content/make_settings_ui.py

from the repository root rewrites assets/Resources/Prefabs/UI/
  setUI.json      the settings panel: privacy, language, rating, close
  secretUI.json   the consent panel: the consent and re-ask pages, the data page
and assets/Resources/Prefabs/Preview/{Settings,Consent,ConsentDetails,
ConsentReAsk,ConsentData,ConsentCollected}.json for the preview tool.

game/settings finds the settings buttons by name ("secretBtn", ...) and the
consent views by the paths used here (startUI/askbg/msg1, dataMgrUI/btnbg,
...); each consent button carries a SecretBtn with its number (-1 opens the
data page). Texts are listed in each template's LanguageTxt, so they follow
a language change.
"""

import copy

from make_dialogs import (write_preview, BLUE_INK, CHOC_700, WHITE, image, node, rect, shade,
                          text, write)

CAPTION_Y = 8  # captions sit on the face, above the button's side

PRIVACY, RATE, LANGUAGE, SETTINGS, CLOSE = 152, 153, 151, 136, 34
MSG1, MSG2, AGREE, DECLINE, DETAILS, MY_DATA = 154, 155, 156, 157, 158, 159
REASK, QUIT, YOUR_DATA, DELETE, COLLECTED, COLLECT_MSG, BACK, DATA_INTRO = (
    160, 161, 162, 163, 164, 165, 166, 167)


def canvas_root(name, component, order, texts, children):
    return node(name, [
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": order}},
        {"type": "CanvasScaler", "fields": {"referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 0.5}},
        rect(None, stretch=True), component,
        {"type": "LanguageTxt", "fields": {"languageInfos": [
            {"text": path, "languageID": i} for path, i in texts]}}], children)


def ribbon(icon):
    return node("Ribbon", [rect((620, 150), (0, 10), anchor=(0.5, 1)),
                           image("UITextureGroups/title_ribbon", sliced=True, raycast=False)], [
        node("Icon", [rect((84, 84), (-190, 8)), image("UITextureGroups/" + icon, raycast=False)]),
        node("Title", [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "sizeDelta": [-300, -40], "anchoredPosition": [45, 10]}},
            text("", 56, WHITE, fit=34)]),
    ])


def frame(name, size, children, active=True):
    return node(name, [rect(size, (0, 0)), image("UITextureGroups/panel_frame", sliced=True)],
                children, active=active)


def well(size, y, children=None):
    return node("Inner", [rect(size, (0, y), anchor=(0.5, 1), pivot=(0.5, 1)),
                          image("UITextureGroups/panel_inner", sliced=True, raycast=False)],
                children)


def message(name, size, y, size_pt=40, active=True):
    return node(name, [rect(size, (0, y), anchor=(0.5, 1), pivot=(0.5, 1)),
                       text("", size_pt, CHOC_700, align="UpperLeft", bold=False, wrap=True,
                            fit=24)], active=active)


def button(name, size, pos, kind="secondary", icon=None, anchor=(0.5, 0), extra=None):
    # Bottom-anchored buttons stand on their position, top-anchored ones hang from it.
    pivot = (0.5, anchor[1])
    children = []
    if icon:
        children.append(node("Icon", [rect((84, 84), (-size[0] / 2 + 80, CAPTION_Y)),
                                      image("UITextureGroups/" + icon, raycast=False)]))
    left = 150 if icon else 30
    children.append(node("Text", [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "sizeDelta": [-(left + 30), -40], "anchoredPosition": [(left - 30) / 2, CAPTION_Y]}},
        text("", 46, WHITE, fit=26, outline=None if kind == "confirm" else BLUE_INK)]))
    comps = [rect(size, pos, anchor=anchor, pivot=pivot),
             image("UITextureGroups/btn_%s_normal" % kind, sliced=True), {"type": "Button"}]
    if extra is not None:
        comps.append(extra)
    return node(name, comps, children)


def consent_button(name, number, size, pos, kind="secondary", icon=None):
    return button(name, size, pos, kind, icon,
                  extra={"type": "SecretBtn", "fields": {"btnType": number}})


# ---- the settings panel -------------------------------------------------------

SETTING_ROW = (700, 150)


def settings_panel():
    rows = [("secretBtn", "icon_lock"), ("languageBtn", "icon_language"),
            ("dianzhanBtn", "icon_star")]
    buttons = [button(name, SETTING_ROW, (0, -170 - 200 * i), icon=icon, anchor=(0.5, 1))
               for i, (name, icon) in enumerate(rows)]
    close = button("closeBtn", (380, 160), (0, 70), kind="confirm")
    panel = frame("PanelInfo", (900, 1020), [
        ribbon("icon_settings"), well((780, 640), -120), *buttons, close])
    texts = [("PanelInfo/Ribbon/Title", SETTINGS), ("PanelInfo/secretBtn/Text", PRIVACY),
             ("PanelInfo/languageBtn/Text", LANGUAGE), ("PanelInfo/dianzhanBtn/Text", RATE),
             ("PanelInfo/closeBtn/Text", CLOSE)]
    return canvas_root("setUI", {"type": "SetUI"}, 20, texts, [shade(), panel])


# ---- the consent panel --------------------------------------------------------

HALF = (380, 160)
WIDE = (780, 150)
PANEL = (940, 1340)
TEXT_BOX = (740, 700)


def consent_panel():
    ask = node("askbg", [rect(None, stretch=True)], [
        well((820, 780), -110),
        message("msg1", TEXT_BOX, -150, 44),
        message("msg2", TEXT_BOX, -150, 36, active=False),
        consent_button("detailsBtn", 8, HALF, (-205, 270)),
        consent_button("dataBtn", -1, HALF, (205, 270)),
        consent_button("declineBtn", 1, HALF, (-205, 70)),
        consent_button("agreeBtn", 0, HALF, (205, 70), kind="confirm"),
    ])
    re_ask = node("reAskbg", [rect(None, stretch=True)], [
        well((820, 780), -110),
        message("msg", TEXT_BOX, -150, 44),
        consent_button("quitBtn", 3, HALF, (-205, 70)),
        consent_button("agreeBtn", 2, HALF, (205, 70), kind="confirm"),
    ], active=False)
    start = frame("startUI", PANEL, [ribbon("icon_lock"), ask, re_ask])

    close = node("closeBtn", [rect((120, 120), (-20, -20), anchor=(1, 1)),
                              image("UITextureGroups/btn_close"), {"type": "Button"},
                              {"type": "SecretBtn", "fields": {"btnType": 7}}])
    btns = node("btnbg", [rect(None, stretch=True)], [
        well((820, 560), -110),
        message("msg", (740, 480), -150, 40),
        consent_button("collectBtn", 5, WIDE, (0, 440)),
        consent_button("deleteBtn", 4, WIDE, (0, 255)),
        consent_button("agreeBtn", 0, WIDE, (0, 70), kind="confirm"),
    ])
    collected = node("collectMsg", [rect(None, stretch=True)], [
        well((820, 960), -110),
        message("msg", (740, 880), -150, 40),
        consent_button("backBtn", -1, HALF, (0, 70)),
    ], active=False)
    data = frame("dataMgrUI", PANEL, [ribbon("icon_lock"), btns, collected, close], active=False)

    start_ask = "startUI/askbg/"
    texts = [("startUI/Ribbon/Title", PRIVACY),
             (start_ask + "msg1", MSG1), (start_ask + "msg2", MSG2),
             (start_ask + "detailsBtn/Text", DETAILS), (start_ask + "dataBtn/Text", MY_DATA),
             (start_ask + "declineBtn/Text", DECLINE), (start_ask + "agreeBtn/Text", AGREE),
             ("startUI/reAskbg/msg", REASK), ("startUI/reAskbg/quitBtn/Text", QUIT),
             ("startUI/reAskbg/agreeBtn/Text", AGREE),
             ("dataMgrUI/Ribbon/Title", YOUR_DATA), ("dataMgrUI/btnbg/msg", DATA_INTRO),
             ("dataMgrUI/btnbg/collectBtn/Text", COLLECTED),
             ("dataMgrUI/btnbg/deleteBtn/Text", DELETE), ("dataMgrUI/btnbg/agreeBtn/Text", AGREE),
             ("dataMgrUI/collectMsg/msg", COLLECT_MSG), ("dataMgrUI/collectMsg/backBtn/Text", BACK)]
    root = canvas_root("secretUI", {"type": "SecretUI", "fields": {
        "startUI": "startUI", "dataMgrUI": "dataMgrUI"}}, 25, texts, [shade(), start, data])
    return root


def shown(tree, paths_on, paths_off):
    """A copy of tree with the objects at the given paths switched on or off."""
    tree = copy.deepcopy(tree)

    def find(path):
        n = tree
        for part in path.split("/"):
            n = next(c for c in n["children"] if c["name"] == part)
        return n

    for p in paths_on:
        find(p).pop("active", None)
    for p in paths_off:
        find(p)["active"] = False
    return tree


def preview(name, tree):
    """Prefabs/Preview/<name>.json: the page on a screen canvas. The panel's
    own component is left out so that the page shows as generated."""
    tree = copy.deepcopy(tree)
    tree["components"] = [c for c in tree["components"]
                          if c["type"] not in ("SetUI", "SecretUI", "Canvas", "CanvasScaler")]
    write_preview(name, tree)


if __name__ == "__main__":
    settings = settings_panel()
    consent = consent_panel()
    write("setUI", settings)
    write("secretUI", consent)
    preview("Settings", settings)
    preview("Consent", consent)
    preview("ConsentDetails", shown(consent, ["startUI/askbg/msg2"], ["startUI/askbg/msg1"]))
    preview("ConsentReAsk", shown(consent, ["startUI/reAskbg"], ["startUI/askbg"]))
    preview("ConsentData", shown(consent, ["dataMgrUI"], ["startUI"]))
    preview("ConsentCollected", shown(consent, ["dataMgrUI", "dataMgrUI/collectMsg"],
                                      ["startUI", "dataMgrUI/btnbg"]))
