#!/usr/bin/env python3
"""A whole game played headless, as a player would, from an empty data folder.

    tools/whole_game.py BIN_DIR OUT_DIR

Every run is the real game (`scoopworks --headless`) with a touch script; a
run that must decide what to do next reads the report of the one before, so
the driver plays like somebody looking at the screen. Each screen reached is
checked open in a report written at that frame ("report" script steps) and
kept as a screenshot in OUT_DIR, with every report and run log. The phases:

  1. first sale and tutorial: a new game, line 1 flicked until it sells, its
     first level bought in the line's level-up panel and the panel closed,
     then the first player level and its reward dialog from the top bar,
     each with its tutorial step; then the rating prompt, which comes at the
     120th second of a sitting, answered with five stars;
  2. coming back: a day away (offline earnings are capped at a day, so a day
     is the most one return pays); the first return has no video to show,
     so the waiting dialog counts out its 8 s before the earnings are
     collected; later returns watch the video for nine times the pay;
  3. growing: between returns the player takes the player levels that are
     ready, opens each line when its level comes (line 2 at 5 is the
     tutorial's unlock step; its last, the first offer, comes 15 s into a
     start once the day's five VIP boosts are used), and buys line 1's
     levels in fives; five days bring line 1 to 100 with lines 2 and 3
     open, and its rebirth is paid with a video;
  4. two more days open line 4, the first pest line; a sitting watches its
     belt until a creature rides it, and the same sitting is played again
     with a tap on it. Its card on the pest screen gives it its first level;
  5. the rest of the screens: the shop's tabs, free videos, award tip and a
     time skip bought with the free diamonds; the dashboard; a line's offer
     dialog; the settings, the privacy panel and the language panel; the
     statue's award tip from a random offer (watched for first, like the
     pest);
  6. the analytics read back: the key events in the order the play caused
     them, the frame counter never going backwards within a run.

About 70 runs and 125,000 frames, a minute on one core. Runs are
deterministic: a fixed --seed, headless frames of 1/60 s, and
returns of a whole day or more (the offline pay is capped there, so the
seconds the runs themselves take never change it; the one shorter return,
11 minutes for the free diamonds' wait, is checked against its own offer).
"""

import json
import os
import shutil
import subprocess
import sys

DAY = 86400
SEED = 11


class Failed(Exception):
    pass


class Player:
    def __init__(self, bin_dir, out, data):
        self.bin, self.out, self.data = bin_dir, out, data
        self.offset = 0
        self.runs = 0
        self.frames = 0
        self.days = 0

    def run(self, name, frames, steps, platform=None):
        """Plays steps for frames; returns the report at exit. A tap that
        cannot land fails the run (status 2) and so the scenario."""
        self.runs += 1
        tag = f"{self.runs:02d}-{name}"
        for s in steps:
            for key in ("screenshot", "report"):
                if key in s and not os.path.isabs(s[key]):
                    s[key] = os.path.join(self.out, s[key])
        script = os.path.join(self.out, tag + ".script.json")
        with open(script, "w") as f:
            json.dump(steps, f, indent=1)
        pfile = os.path.join(self.data, "platform.json")
        if platform is None:
            if os.path.exists(pfile):
                os.remove(pfile)
        else:
            os.makedirs(self.data, exist_ok=True)
            with open(pfile, "w") as f:
                json.dump(platform, f)
        report = os.path.join(self.out, tag + ".report.json")
        cmd = [os.path.join(self.bin, "scoopworks"), "--headless", "--seed", str(SEED),
               "--frames", str(frames), "--data-dir", self.data, "--script", script,
               "--report", report, "--clock-offset", str(self.offset)]
        with open(os.path.join(self.out, tag + ".log"), "w") as log:
            rc = subprocess.call(cmd, stdout=subprocess.DEVNULL, stderr=log)
        self.frames += frames
        if rc != 0:
            with open(os.path.join(self.out, tag + ".log")) as log:
                errors = [l for l in log if "ERROR" in l][-5:]
            raise Failed(f"run {tag} ended with status {rc}:\n" + "".join(errors))
        with open(report) as f:
            r = json.load(f)
        LINES.update(r.get("linePaths", {}))
        return r

    def report(self, name):
        with open(os.path.join(self.out, name)) as f:
            return json.load(f)


def expect(cond, what, report=None):
    if not cond:
        extra = ""
        if report is not None:
            extra = "\n" + json.dumps({k: report.get(k) for k in (
                "windows", "dialogs", "level", "gold", "engineDic", "pests")})
        raise Failed(what + extra)


def shown(p, file, cls):
    """The report written at a screen's frame says it is open: one of the
    main screen's dialogs shown, or a window open."""
    r = p.report(file)
    expect(cls in r["dialogs"] or cls in r["windows"], f"{cls} is not open in {file}", r)
    return r


def flicks(a, b):
    """Line 1's belt flicked from frame a to b, once every 10 frames."""
    out = []
    for f in range(a, b, 10):
        out.append({"frame": f, "down": True, "x": 450, "y": 560})
        out += [{"frame": f + i, "down": True, "x": 450 - 60 * i, "y": 560} for i in range(1, 6)]
        out.append({"frame": f + 6, "down": False, "x": 90, "y": 560})
    return out


def scroll(frame, dy):
    """The factory view dragged dy window pixels (down is positive), slowly
    and held still before the finger lifts, so it is no flick."""
    y0 = 480 - dy / 2
    steps = [{"frame": frame + i, "down": True, "x": 80, "y": y0 + dy * i / 20} for i in range(21)]
    return steps + [{"frame": frame + 40, "down": False, "x": 80, "y": y0 + dy}]


def where(p, path):
    """How far the view must be dragged for path to be tappable. Short runs
    that drag the view, try the tap, and read where the game says the
    object is; the factory builds only the lines near the view, so a line
    far below is first reached by dragging a screen at a time."""
    dy = 0
    for _ in range(8):
        steps = (scroll(200, dy) if dy else []) + [{"frame": 300, "tap": path}]
        try:
            p.run("look", 301, steps)
            return dy
        except Failed as e:
            text = str(e)
        if "its centre is at" in text:
            y = int(text.split("its centre is at ")[1].split(")")[0].split(", ")[1])
            dy += 560 - y
        elif "covered by" in text:
            # Under the top or the bottom bar.
            dy += 300 if "TopPanel" in text else -300
        elif "no object" in text or "is not active" in text:
            # Lines far from the view are switched off.
            dy -= 600
        else:
            raise Failed(text)
    raise Failed(f"{path} could not be brought into view")


# Line id -> its object's path, from the latest report; line 1's is known
# before the first run has reported.
LINES = {"1": "LineManager/line0_1"}


def line(i):
    return LINES[str(i)] + "/EngineUI"


PANEL = "MainUI/BeltLevelUpUI/bg"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The player level each line opens at, from the level table.
with open(os.path.join(ROOT, "assets/tables/lvupExp.csv")) as f:
    UNLOCK_LEVEL = {int(row[3]): int(row[0]) for row in
                    (l.strip().split(",") for l in list(f)[1:]) if len(row) > 3 and row[3] != "0"}


def first_sale(p):
    """The tutorial's first steps come with it: the finger on line 1 until it
    sells (1), on its level button once a level is affordable (2), on the
    panel's buy (6) and close (7) buttons, then on the player level (3)."""
    steps = flicks(200, 1200) + [
        {"frame": 1200, "report": "tutorial-sold.json"},
        {"frame": 1210, "tap": line(1) + "/LevelButton/BeltUpBtn"},
        {"frame": 1250, "report": "line-levelup.json"},
        {"frame": 1260, "tap": PANEL + "/upButton"},
        {"frame": 1280, "report": "tutorial-bought.json"},
        {"frame": 1290, "tap": PANEL + "/closeButton"},
        {"frame": 1320, "report": "tutorial-closed.json"},
    ] + flicks(1340, 2800) + [
        {"frame": 2800, "screenshot": "tutorial-player-level.png"},
        {"frame": 2810, "tap": "MainUI/TopPanel/TopBG/UpBtn"},
        {"frame": 2870, "report": "player-levelup.json"},
        {"frame": 2880, "tap": "MainUI/UILevelUpPanel/PanelInfo/CollectButton"},
    ]
    r = screens(p, "first-sale", 2900, steps,
                [("line-levelup.json", "BeltLevelUpUI"), ("player-levelup.json", "UILevelUpPanel")])
    steps = [p.report(f)["guideIndex"] for f in (
        "tutorial-sold.json", "line-levelup.json", "tutorial-bought.json", "tutorial-closed.json")]
    expect(steps + [r["guideIndex"]] == [1, 2, 6, 7, 3],
           f"the tutorial went through steps {steps + [r['guideIndex']]}", r)
    expect(r["level"] == 2 and r["engineDic"][0]["lv"] == 2 and r["dialogs"] == [],
           "the first sale did not reach line level 2 and player level 2", r)
    return r


def use_vip_boosts(p, screenshot=False):
    """The day's five VIP boosts, 40 s each; the button is back only on the
    next start, so a sitting each. Until they are used, no offer comes."""
    for k in range(5):
        boost = [{"frame": 200, "tap": "MainUI/EventBar/VipBoostButton"}]
        if screenshot and k == 0:
            boost.append({"frame": 400, "screenshot": "vip-boost.png"})
        p.run("vip-boost", 200 + 2460, boost)


def tutorial_offer(p):
    """The tutorial's last step: the first offer, with the finger on the event
    button, 15 s into a start; the offer's video (3 s) takes it. No offer
    comes while the day's VIP boosts are left, so the player first uses the
    five of them."""
    use_vip_boosts(p, screenshot=True)
    r = screens(p, "tutorial-offer", 1600, [
        {"frame": 1150, "screenshot": "tutorial-offer.png"},
        {"frame": 1160, "tap": "MainUI/EventBar/eventBtn"},
        {"frame": 1200, "report": "event-offer.json"},
        {"frame": 1210, "tap": "MainUI/UITipPanel/PanelInfo/ADSAndDiamondButton/ADSButton"},
    ], [("event-offer.json", "UITipPanel")])
    expect(r["guideIndex"] == 5, "the first offer did not end the tutorial", r)
    return r


def rating(p):
    """The rating prompt, once a day at the 120th second of play: the player
    gives five stars and goes on, which sends them to the store page and never asks
    again (it would otherwise come back over the long sittings below)."""
    stars = "MainUI/EvaluatePanel/ScorePanel/Stars"
    r = screens(p, "rating", 7500, [
        {"frame": 7400, "report": "rating.json"},
        {"frame": 7410, "tap": stars + "/Star4"},
        {"frame": 7430, "report": "rating-5.json"},
        {"frame": 7440, "tap": "MainUI/EvaluatePanel/ScorePanel/ContinueButton"},
    ], [("rating.json", "UIEvaluatePanel"), ("rating-5.json", "UIEvaluatePanel")])
    expect("openStorePage(" in " ".join(r["calls"]), "five stars did not open the store page", r)
    return r


def come_back(p, first):
    """A day later: the offline dialog. The first return has no video: the
    waiting dialog counts 8 s, gives up, and the earnings are collected;
    later ones watch the video for nine times the pay (3 s of video, 2 s to
    load it)."""
    p.offset += DAY
    if first:
        steps = [{"frame": 290, "report": "offline.json"},
                 {"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/AdsButton"},
                 {"frame": 360, "report": "waiting.json"},
                 {"frame": 900, "tap": "MainUI/UIOfflinePanel/PanelInfo/CollectButton"}]
        r = screens(p, "away-no-video", 960, steps,
                    [("offline.json", "UIOfflinePanel"), ("waiting.json", "LoadingADSPanel")],
                    platform={"videoFillRate": 0})
        o = p.report("offline.json")
        expect(o["offlinePanel"]["seconds"] == DAY, "a day away did not offer a day", o)
    else:
        steps = [{"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/AdsButton"},
                 {"frame": 330, "screenshot": "video.png"}]
        r = p.run("away", 700, steps)
    expect(r["dialogs"] == [] and int(r["gold"]) > 0, "the offline earnings were not paid", r)
    return r


def spend(p, r):
    """One sitting: takes the player levels that are ready, opens the next
    line when its level has come, and buys line levels in fives on the
    cheapest line that is not at the top yet. Returns the last report."""
    steps, f = [], 200
    lines = {e["id"]: e for e in r["engineDic"]}
    if r["needExp"] == "0":
        steps += [{"frame": f, "tap": "MainUI/TopPanel/TopBG/UpBtn"},
                  {"frame": f + 60, "tap": "MainUI/UILevelUpPanel/PanelInfo/CollectButton"}]
        f += 100
    nxt = r["maxUnlockEngineID"] + 1
    if nxt in UNLOCK_LEVEL and r["level"] >= UNLOCK_LEVEL[nxt] and lines.get(nxt, {}).get("state") == 0:
        steps += [{"frame": f, "screenshot": f"unlock-{nxt}.png"},
                  {"frame": f, "tap": line(nxt) + "/beltUnlock/moneyBtn"},
                  {"frame": f + 30, "report": f"new-line-{nxt}.json"},
                  {"frame": f + 30, "screenshot": f"new-line-{nxt}.png"}]
        f += 200
    # Line 1 is the one a rebirth needs at 100; the newest lines are shown
    # first, so the view is dragged down to it.
    lv = lines[1]["lv"]
    if lv < 100:
        dy = where(p, line(1) + "/LevelButton/BeltUpBtn")
        if dy:
            steps += scroll(f, dy)
            f += 80
        steps.append({"frame": f, "tap": line(1) + "/LevelButton/BeltUpBtn"})
        f += 40
        # Each +5 that lands is five levels; the panel closes by itself at
        # 100, so no tap is planned past it.
        if lv >= 95:
            # The rest of the way in one tap, which closes the panel at 100
            # when it lands; when it does not, the panel is left open.
            steps.append({"frame": f, "tap": PANEL + "/upButtonMore"})
        else:
            for _ in range(min(8, (99 - lv) // 5)):
                steps.append({"frame": f, "tap": PANEL + "/upButtonMore"})
                f += 10
            steps.append({"frame": f, "tap": PANEL + "/closeButton"})
        f += 30
    r = p.run("sitting", f + 30, steps)
    for s in steps:
        if s.get("report", "").startswith(os.path.join(p.out, "new-line-")):
            shown(p, os.path.basename(s["report"]), "OpenNewBeltEffectUI")
            expect(r["maxUnlockEngineID"] == nxt, f"line {nxt} did not open", r)
    return r


def grow_by_playing(p, r, until, most_days):
    """Days of returns and sittings until until(report) holds."""
    for day in range(most_days):
        if until(r):
            return r
        r = come_back(p, first=p.offset == 0)
        for _ in range(4):
            before = (r["level"], r["maxUnlockEngineID"], r["engineDic"][0]["lv"], r["needExp"])
            r = spend(p, r)
            if r.get("guideIndex") == 4:
                r = tutorial_offer(p)
            if (r["level"], r["maxUnlockEngineID"], r["engineDic"][0]["lv"], r["needExp"]) == before:
                break
        p.days += 1
    expect(until(r), f"not there after {most_days} more days of play", r)
    return r


def rebirth(p):
    """Line 1 at 100 with two lines above it open: the panel offers the
    rebirth; its video (3 s) brings line 1 back to level 1, +2 % on every
    line's price."""
    dy = where(p, line(1) + "/LevelButton/BeltUpBtn")
    steps = scroll(200, dy) if dy else []
    steps += [{"frame": 300, "tap": line(1) + "/LevelButton/BeltUpBtn"},
              {"frame": 360, "report": "rebirth-offer.json"},
              {"frame": 360, "screenshot": "rebirth-offer.png"},
              {"frame": 370, "tap": PANEL + "/rebirthBG/rebirthButton"},
              {"frame": 400, "screenshot": "rebirth-video.png"}]
    r = p.run("rebirth", 700, steps)
    shown(p, "rebirth-offer.json", "BeltLevelUpUI")
    one = r["engineDic"][0]
    expect(one["lv"] == 1 and one["rebirthLv"] == 1 and r["globalSellScale"] == 102,
           "the rebirth did not take line 1 back to level 1 with +2 %", r)
    return r


def first_pest(p, r):
    """Line 4 is the first pest line: a creature rides its belt after 80
    materials. A first sitting watches (a report every half second) without
    touching, from a copy of the save; the same sitting is then played again
    from that copy, with a tap on the creature in the middle of its 20 s."""
    keep = p.data + ".before-pest"
    shutil.rmtree(keep, ignore_errors=True)
    shutil.copytree(p.data, keep)
    watch = [{"frame": f, "report": f"watch/{f}.json"} for f in range(200, 20000, 20)]
    os.makedirs(os.path.join(p.out, "watch"), exist_ok=True)
    p.run("watch-line-4", 20001, watch)
    seen = None
    for s in watch:
        rep = p.report(s["report"])
        pests = [c for c in rep.get("pestCreatures", [])
                 if c["path"].startswith(LINES["4"] + "/") and c["tappable"]]
        if pests:
            seen = (s["frame"], pests[0]["path"])
            break
    expect(seen, "no creature rode line 4's belt where a finger could reach it in 20000 frames")
    shutil.rmtree(os.path.join(p.out, "watch"))
    shutil.rmtree(p.data)
    shutil.copytree(keep, p.data)
    shutil.rmtree(keep)
    # A few frames on: it is where it was seen, and still far from the end
    # of its 20 s.
    at = seen[0]
    steps = [{"frame": at - 1, "screenshot": "pest-on-line.png"},
             {"frame": at, "tap": seen[1]},
             {"frame": at + 20, "screenshot": "pest-caught.png"},
             {"frame": at + 200, "report": "pest-caught.json"}]
    r = p.run("catch", at + 210, steps)
    expect(any(x["id"] == 0 and x["Fragment"] == 1 for x in r["pests"]),
           "the tap on the creature did not give pest 0 a fragment", r)
    return r


def screens(p, name, frames, steps, checks, platform=None):
    """One sitting through some screens: checks are (report file, dialog or
    window class); each report has its screenshot beside it."""
    full = []
    for s in steps:
        full.append(s)
        if "report" in s:
            full.append({"frame": s["frame"], "screenshot": s["report"].replace(".json", ".png")})
    r = p.run(name, frames, full, platform)
    for file, cls in checks:
        shown(p, file, cls)
    return r


def pest_screen(p):
    """The caught pest's card on the pest screen, and its first level."""
    pests = "MainUI/PestUI"
    r = screens(p, "pest-screen", 560, [
        {"frame": 300, "tap": "MainUI/EventBar/pestBtn"},
        {"frame": 340, "report": "pest-screen.json"},
        {"frame": 350, "tap": pests + "/FirstPanel/PestItem0"},
        {"frame": 390, "report": "pest-card.json"},
        {"frame": 400, "tap": pests + "/secondPanel/levelUp"},
        {"frame": 460, "report": "pest-level.json"},
    ], [("pest-screen.json", "PestUI"), ("pest-card.json", "PestIntroduceUI")])
    expect(any(x["id"] == 0 and x["level"] == 1 for x in r["pests"]),
           "the caught fragment did not give pest 0 its first level", r)
    return r


SHOP = "MainUI/ShopPanel/ShopInfo"


def shop(p):
    """The shop from the event bar: its three tabs. The gifts tab's first row
    is a free box behind a video (3 s, then the award tip); the diamonds
    tab's a free video of 5 diamonds, again 10 minutes later; the 10 buy the
    boosts tab's first time skip (8 diamonds), hours of gold at once."""
    free = SHOP + "/ContentView/DiamondScroll/Viewport/DiamondContent/DiamondItem/Button"
    r = screens(p, "shop", 1100, [
        {"frame": 300, "tap": "MainUI/EventBar/ShopBtn"},
        {"frame": 350, "report": "shop-gifts.json"},
        {"frame": 360, "tap": SHOP + "/ContentView/BonusScroll/Viewport/BonusContent/BonusItem/Button"},
        {"frame": 700, "report": "shop-award.json"},
        {"frame": 710, "tap": "MainUI/AwardTipPanel/Panel/SureButton"},
        {"frame": 760, "tap": SHOP + "/ToggleInfo/Boost"},
        {"frame": 790, "report": "shop-boosts.json"},
        {"frame": 800, "tap": SHOP + "/ToggleInfo/Diamond"},
        {"frame": 830, "report": "shop-diamonds.json"},
        {"frame": 840, "tap": free},
    ], [("shop-gifts.json", "UIShopPanel"), ("shop-award.json", "UIAwartTipPanel"),
        ("shop-boosts.json", "UIShopPanel"), ("shop-diamonds.json", "UIShopPanel")])
    p.offset += 660
    before = int(r["gold"])
    r = screens(p, "shop-time-skip", 900, [
        {"frame": 290, "report": "shop-return.json"},
        {"frame": 300, "tap": "MainUI/UIOfflinePanel/PanelInfo/CollectButton"},
        {"frame": 330, "tap": "MainUI/EventBar/ShopBtn"},
        {"frame": 380, "tap": SHOP + "/ToggleInfo/Diamond"},
        {"frame": 400, "tap": free},
        {"frame": 700, "tap": SHOP + "/ToggleInfo/Boost"},
        {"frame": 730, "tap": SHOP + "/ContentView/BoostScroll/Viewport/BoostContent/BoostItem/Button"},
        {"frame": 800, "report": "shop-time-skip.json"},
    ], [("shop-time-skip.json", "UIShopPanel")])
    # Eleven minutes away pay their collect; the skip at least the base pay
    # of an hour on top.
    away = p.report("shop-return.json")["offlinePanel"]
    hour = int(away["base"]) * 3600 // away["seconds"]
    expect(int(r["gold"]) - before - int(away["collect"]) >= hour * 0.95,
           "the time skip did not pay an hour of gold", r)
    return r


def dashboard(p):
    return screens(p, "dashboard", 420, [
        {"frame": 300, "tap": "MainUI/EventBar/DashboardBtn"},
        {"frame": 350, "report": "dashboard.json"},
        {"frame": 360, "tap": "MainUI/Dashboard/Panel/CloseButton"},
    ], [("dashboard.json", "Dashboard")])


def offer(p):
    """Line 2's video level-up: the offer dialog, then its video."""
    dy = where(p, line(2) + "/LevelButton/AdsUpBtn")
    steps = scroll(200, dy) if dy else []
    return screens(p, "offer", 800, steps + [
        {"frame": 300, "tap": line(2) + "/LevelButton/AdsUpBtn"},
        {"frame": 340, "report": "offer.json"},
        {"frame": 350, "tap": "MainUI/UITipPanel/PanelInfo/ADSAndDiamondButton/ADSButton"},
        {"frame": 400, "screenshot": "offer-video.png"},
    ], [("offer.json", "UITipPanel")])


def settings(p):
    """The top bar's settings, and from them the privacy panel and the
    language panel (a sitting each: a button closes the settings)."""
    top = "MainUI/TopPanel/TopBG/SetBtn"
    screens(p, "settings-privacy", 440, [
        {"frame": 300, "tap": top},
        {"frame": 340, "report": "settings.json"},
        {"frame": 350, "tap": "MainUI/setUI/PanelInfo/secretBtn"},
        {"frame": 400, "report": "privacy.json"},
    ], [("settings.json", "SetUI"), ("privacy.json", "SecretUI")])
    return screens(p, "settings-language", 440, [
        {"frame": 300, "tap": top},
        {"frame": 350, "tap": "MainUI/setUI/PanelInfo/languageBtn"},
        {"frame": 400, "report": "language.json"},
    ], [("language.json", "MyLanguageUI")])


def statue_tip(p):
    """An event tip: the statue's award tip, from one of the random offers
    (one in four is the statue, about every 90 s once the tutorial is done).
    A sitting watches the offers come, from a copy of the save; the same
    sitting is then played again, with a tap on the first statue, which
    opens its award tip at once. It is a new day: its VIP boosts go first."""
    use_vip_boosts(p)
    keep = p.data + ".before-offers"
    shutil.rmtree(keep, ignore_errors=True)
    shutil.copytree(p.data, keep)
    log = os.path.join(p.data, "analytics.jsonl")
    lines_before = sum(1 for _ in open(log))
    p.run("watch-offers", 20000, [])
    new = [json.loads(l) for l in list(open(log))[lines_before:]]
    appear = [e["t"] for e in new if e["name"] == "RandomEvent5_IconAppear"]
    expect(appear, "no statue was offered in 20000 frames")
    shutil.rmtree(p.data)
    shutil.move(keep, p.data)
    at = appear[0] + 30
    return screens(p, "statue", at + 60, [
        {"frame": at, "tap": "MainUI/EventBar/eventBtn"},
        {"frame": at + 40, "report": "event-tip.json"},
    ], [("event-tip.json", "CommonTipUI")])


def analytics(p, order):
    """analytics.jsonl: the frame counter never goes back within a run (each
    run opens with the new or old player dimension), and the named events came
    in this order, others between them."""
    events = [json.loads(l) for l in open(os.path.join(p.data, "analytics.jsonl"))]
    last = -1
    for i, e in enumerate(events):
        if e["kind"] == "dimension":
            last = -1
        expect(e["t"] >= last, f"analytics line {i + 1} goes back in frames: {e}")
        last = e["t"]
    names = [e["name"] + ("/" + e["status"] if "status" in e else "") for e in events]
    at = 0
    for want in order:
        try:
            at = names.index(want, at) + 1
        except ValueError:
            raise Failed(f"analytics lacks {want!r} after {order[:order.index(want)][-3:]}")


def main():
    bin_dir, out = sys.argv[1], sys.argv[2]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    p = Player(bin_dir, out, os.path.join(out, "data"))
    try:
        r = first_sale(p)
        r = rating(p)
        r = grow_by_playing(p, r, lambda r: r["engineDic"][0]["lv"] == 100 and r["maxUnlockEngineID"] >= 3, 12)
        print(f"rebirth ready after {p.days} days, {p.runs} runs, {p.frames} frames")
        r = rebirth(p)
        r = grow_by_playing(p, r, lambda r: r["maxUnlockEngineID"] >= 4, 12)
        print(f"line 4 open after {p.days} days, {p.runs} runs, {p.frames} frames")
        r = first_pest(p, r)
        r = pest_screen(p)
        r = shop(p)
        r = dashboard(p)
        r = offer(p)
        r = settings(p)
        r = statue_tip(p)
        analytics(p, [
            "newPlayer", "Level-1/Start", "Guide_Drag", "PlayerLvUp_btn_Appear",
            "Guide_PlayerLvUp", "PlayerLvUp_IsVIP_1Click", "Judge_Appear", "Judge_GooglePlay_Click",
            "OffLine_IsVIP_Appear",
            "OffLine_IsVIP_Click", "OffLine_NotVIP_2Click_Ads:2", "Level-1/Complete",
            "Level-2/Start", "Guide_Unlock", "VIPbuff_Click", "RandomEvent4_IconClick",
            "Guide_Buff", "Level-2/Complete",
            "Level-3/Start", "reset_win_appear", "Reset01_Click", "Reset00_Ads:2",
            "Level-3/Complete", "Level-4/Start", "Quality_Appear", "Quality1_LvUp0",
            "Shop_Appear", "ShopFreeBouns_Ads:2", "ShopFreeDiamond_Ads:2", "ShopSkip1_Buy",
            "PricePanel_Appear", "LineLvUp_PanelAppear", "LineLvUp_AdsShowed:2",
            "RandomEvent5_IconClick"])
    except Failed as e:
        print("whole game:", e)
        return 1
    print(f"whole game: ok ({p.runs} runs, {p.frames} frames)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
