#!/usr/bin/env python3
"""Writes the template of the rating prompt.

    python3 tools/content/make_rating_ui.py

from the repository root rewrites assets/Resources/Prefabs/UI/EvaluatePanel.json
and assets/Resources/Prefabs/Preview/Rating.json, which shows the prompt on
screen for the preview tool.

Two pages in one frame size: the star page (ScorePanel: title, five stars,
the hints before and after a choice, later and continue) and the feedback
page (CommentPanel: four tappable suggestions, send and close). The code
finds the parts through the UIEvaluatePanel fields written here; rename a
part only together with game/settings. The stars come from
tools/art/make_rating_art.py. Sizes follow docs/art-direction.md on the
1080 x 1920 canvas.
"""

from make_dialogs import (write_preview, BUTTON, CAPTION_Y, CHOC_700, CHOC_750, WHITE, image, node,
                          rect, shade, text, write)

PANEL = (940, 1080)
TOP = PANEL[1] / 2
STAR = 150
STAR_STEP = 170
STARS_Y = -165
BUTTONS_Y = -375
OPTIONS = 4
TITLE, NO_STAR, STAR4, STAR5, LATER = 150, 180, 181, 182, 183
COMMENT_TITLE, QUESTION, FIRST_OPTION, SEND = 184, 185, 186, 190


def title(y):
    return [node("ribbon", [rect((700, 150), (0, y)),
                            image("UITextureGroups/title_ribbon", sliced=True, raycast=False)]),
            node("Title", [rect((580, 90), (0, y + 12)),
                           text("", 48, WHITE, fit=24, outline=CHOC_750)])]


def close_button(name):
    return node(name, [rect((110, 110), (PANEL[0] / 2 - 45, TOP - 45)),
                       image("UITextureGroups/btn_close"), {"type": "Button"}])


def button(name, sprite, x, caption_color, active=True):
    return node(name, [rect(BUTTON, (x, BUTTONS_Y)), image(sprite, sliced=True), {"type": "Button"}],
                [node("Text", [rect((330, 90), (0, CAPTION_Y)),
                               text("", 44, caption_color, fit=24)])], active=active)


def hint(name, active):
    # The hint sits where the player looks after touching a star; awardText
    # below it is kept empty by the code.
    return node(name, [rect((820, 150), (0, 55)),
                       text("", 42, CHOC_700, bold=False, wrap=True, fit=26)], [
        node("awardText", [rect((820, 60), (0, -95)), text("", 36, CHOC_700, fit=24)])],
        active=active)


def star(i):
    x = (i - 2) * STAR_STEP
    return node(f"Star{i}", [
        rect((STAR, STAR), (x, STARS_Y)), image("Rating/star_empty"), {"type": "Button"},
        {"type": "UIEvaluateStarsButton", "fields": {
            "m_Rect": f"ScorePanel/Stars/Star{i}", "m_StarsMask": f"ScorePanel/Stars/Star{i}/Lit",
            "m_StarsButton": f"ScorePanel/Stars/Star{i}"}}], [
        node("Lit", [rect(None, stretch=True), image("Rating/star_lit", raycast=False)],
             active=False)])


def score_panel():
    return node("ScorePanel", [rect(PANEL), image("UITextureGroups/panel_frame", sliced=True)],
                title(TOP - 30) + [
        node("IconWell", [rect((380, 250), (0, 295)),
                          image("UITextureGroups/panel_inner", sliced=True, raycast=False)], [
            node("Icon", [rect((200, 200), (0, 0)), image("Icon/emoji", raycast=False)])]),
        hint("nostarTxt", True), hint("star4Txt", False), hint("star5Txt", False),
        node("Stars", [rect((5 * STAR_STEP, STAR))], [star(i) for i in range(5)]),
        button("NextTimeButton", "UITextureGroups/btn_secondary_normal", -210, WHITE, False),
        button("ContinueButton", "UITextureGroups/btn_confirm_normal", 210, WHITE, False),
        close_button("CloseButton"),
    ])


def option(i):
    y = 185 - i * 135
    return node(f"Option{i}", [
        rect((800, 115), (0, y)), image("UITextureGroups/panel_inner", sliced=True),
        {"type": "Toggle", "fields": {"graphic": "Box/Check", "isOn": False}}], [
        node("Box", [rect((88, 88), (-330, 0)), image("Rating/check_box", raycast=False)], [
            node("Check", [rect((76, 76), (4, 6)),
                           image("UITextureGroups/icon_check", raycast=False)])]),
        node("Text", [rect((620, 90), (60, 0)),
                      text("", 40, CHOC_700, align="MiddleLeft", bold=False, fit=24)]),
    ])


def comment_panel():
    return node("CommentPanel", [rect(PANEL), image("UITextureGroups/panel_frame", sliced=True)],
                title(TOP - 30) + [
        node("Question", [rect((820, 140), (0, 350)),
                          text("", 40, CHOC_700, bold=False, wrap=True, fit=26)]),
        node("Options", [rect((800, 560), (0, 0))], [option(i) for i in range(OPTIONS)]),
        node("SendButton", [rect(BUTTON, (0, BUTTONS_Y)),
                            image("UITextureGroups/btn_confirm_normal", sliced=True),
                            {"type": "Button"}],
             [node("Text", [rect((330, 90), (0, CAPTION_Y)), text("", 44, WHITE, fit=24)])]),
        close_button("CloseButton"),
    ], active=False)


def texts():
    rows = [("ScorePanel/Title", TITLE), ("ScorePanel/nostarTxt", NO_STAR),
            ("ScorePanel/star4Txt", STAR4), ("ScorePanel/star5Txt", STAR5),
            ("ScorePanel/NextTimeButton/Text", LATER), ("CommentPanel/Title", COMMENT_TITLE),
            ("CommentPanel/Question", QUESTION), ("CommentPanel/SendButton/Text", SEND)]
    rows += [(f"CommentPanel/Options/Option{i}/Text", FIRST_OPTION + i) for i in range(OPTIONS)]
    return {"type": "LanguageTxt", "fields": {"languageInfos": [
        {"text": path, "languageID": i} for path, i in rows]}}


def prompt():
    panel = {"type": "UIEvaluatePanel", "fields": {
        "m_CloseBut": "ScorePanel/CloseButton",
        "m_NextTimeBut": "ScorePanel/NextTimeButton",
        "m_ContinueBut": "ScorePanel/ContinueButton",
        "m_StarsArray": [f"ScorePanel/Stars/Star{i}" for i in range(5)],
        "nostarTxt": "ScorePanel/nostarTxt",
        "star4Txt": "ScorePanel/star4Txt",
        "star5Txt": "ScorePanel/star5Txt",
        "scorePanel": "ScorePanel",
        "commentPanel": "CommentPanel",
        "commentSendBtn": "CommentPanel/SendButton",
        "commentCloseBtn": "CommentPanel/CloseButton",
        "popIn": "ScorePanel"}}
    return node("EvaluatePanel", [rect(None, stretch=True), panel, texts()],
                [shade(), score_panel(), comment_panel()])


if __name__ == "__main__":
    write("EvaluatePanel", prompt())
    write_preview("Rating", {"prefab": "Prefabs/UI/EvaluatePanel", "active": True})
