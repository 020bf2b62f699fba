#!/usr/bin/env python3
"""Writes content/scenes/StoryOne_Levels.json, the level scene of story one.

The scene is authored here rather than by hand: twenty level objects share one set of screens, and
their enemies are copies of the enemy templates with the roster wiring added. Run it after changing
this file or an enemy template, and commit both.
"""
import scene_tools

from scene_tools import GSM, PLAYER_LINK, ROSTER, TIPS, call, gsm, ids, obj, remap, template
from story_one_levels import ACTION_CAMERA, LEVELS, ON_OK, level


INK, GOLD = (0.98, 0.94, 0.84, 1), (1, 0.85, 0.35, 1)


def text(name, rect, value="", size=28, active=True, oid=None, color=INK, left=False):
    t = {"type": "Text", "text": value, "fontSize": size, "color": list(color)}
    if left:
        t["alignCenter"] = False
    return obj(name, rect, comps=[t], active=active, oid=oid)


def button(name, rect, label, *bindings, color=(1, 1, 1, 1), oid=None, active=True):
    """A wooden button of the art, its label inside."""
    clicks = [call(ids_of["ButtonAudio"], "AudioSource", "Play")] + list(bindings)
    return obj(name, rect, active=active, oid=oid,
               comps=[{"type": "Image", "sprite": "button", "color": list(color)}, {"type": "Button", "onClick": clicks}],
               children=[text("Label", [0, 0, rect[2], rect[3]], label, 26)])


def back_key(o):
    """The phone's back key (Escape) presses this button while it is the top one shown."""
    o["components"].append({"type": "BackKey"})
    return o


def panel(name, rect, children, active=False, oid=None, color=(1, 1, 1, 1), sprite="dialog"):
    """An opaque framed dialog; a whole screen is one stretched over the window, dimmed."""
    o = obj(name, rect, children, comps=[{"type": "Image", "sprite": sprite, "color": list(color)}], active=active, oid=oid)
    if rect[2:] == [1280, 720]:
        o["stretch"] = True
    return o


# Whole screens over the frozen level: dark and nearly opaque, so that nothing of the HUD shows through.
SHADE = (0.03, 0.03, 0.05, 0.94)


ids_of = {n: ids.take() for n in [
    "ButtonAudio", "Music", "ObjectiveScreen", "SkipButton", "ObjectiveText", "HintText", "PauseButton",
    "TimeBar", "GameplayScreen", "TimeText", "GameplayInfo", "GameplayInfoText", "PauseScreen",
    "SoundToggle", "MusicToggle", "LevelCompletedScreen", "RateScreen", "CashEarnedText", "NextButton",
    "LevelCompleteText", "DoubleRewardButton", "LevelFailScreen", "TimesUpText", "MiniMap", "SkipLevelPanel",
    "DoubledRewardPanel", "InfoDialoge", "Loading", "LoadingRadial", "LoadingText", "FinalTask", "FlagSet",
    "Sensitivity", "RateLikePage", "RateRatePage", "FailWaitRadial", "FrameTime", "FailReasonText", "LevelCounter"]}
I = ids_of


def fail_screen():
    # The skip offer's five-second countdown runs beside its button while the screen shows; taking
    # the offer stops it.
    stop = call(I["LevelFailScreen"], "LeveFailWaitRadial", "Stop")
    screen = panel("LevelFailScreen", [0, 0, 1280, 720], oid=I["LevelFailScreen"], color=SHADE, sprite="", children=[
        text("Title", [340, 60, 600, 80], "Level Failed", 52, color=(1, 0.45, 0.35, 1)),
        text("TimesUpText", [340, 160, 600, 60], "", active=False, oid=I["TimesUpText"]),
        # Why the level was lost (fallen, the companion fell, a forbidden object); the clock's own
        # "Time Over." takes the same place.
        text("FailReasonText", [190, 160, 900, 60], "", active=False, oid=I["FailReasonText"]),
        button("RetryButton", [440, 300, 180, 70], "Retry", gsm("RetryButton")),
        button("LevelsButton", [660, 300, 180, 70], "Levels", gsm("LevelsButton")),
        obj("WaitRadial", [990, 625, 60, 60], oid=I["FailWaitRadial"],
            comps=[{"type": "Image", "color": [0.85, 0.55, 0.1, 1], "fillMethod": 2, "fillAmount": 1}]),
        button("SkipLevelButton", [1060, 620, 200, 70], "Skip level", stop,
               gsm("SetTrue", {"object": I["SkipLevelPanel"]})),
    ])
    screen["components"].append({"type": "LeveFailWaitRadial", "radial": I["FailWaitRadial"]})
    return screen


def toggle(name, rect, label, method, oid):
    """A check box at the left, its label beside it."""
    return obj(name, rect, oid=oid, comps=[{"type": "Toggle", "isOn": True, "onValueChanged": [gsm(method)]}],
               children=[text("Label", [48, 0, rect[2] - 48, rect[3]], label, 24, left=True)])


def toggle_object(name, rect, label, target):
    """A check box that shows and hides an object, starting off with the object hidden."""
    return obj(name, rect, comps=[{"type": "Toggle", "isOn": False,
                                   "onValueChanged": [gsm("ToggleObject", {"object": target})]}],
               children=[text("Label", [48, 0, rect[2] - 48, rect[3]], label, 24, left=True)])


def counter():
    """What is left where the level counts (banners, markers, enemies) on a small panel of the art,
    upper right beside the pause button: wide enough for two counts in one line."""
    o = text("LevelCounter", [756, 24, 420, 52], "", 22, active=False, oid=I["LevelCounter"])
    o["components"].insert(0, {"type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.92]})
    return o


def screens():
    skip_level = button("SkipLevelButton", [1060, 620, 200, 70], "Skip level", gsm("SetTrue", {"object": I["SkipLevelPanel"]}))
    pause = obj("PauseButton", [1180, 20, 80, 80], oid=I["PauseButton"], anchor=[1, 0], comps=[
        {"type": "Image", "sprite": "thumb", "color": [0.32, 0.3, 0.28, 0.9]},
        {"type": "Button", "onClick": [call(ids_of["ButtonAudio"], "AudioSource", "Play"), gsm("PauseGame")]},
        {"type": "BackKey"}],
        children=[text("Label", [0, 0, 80, 80], "II", 30)])
    return obj("Canvas", [0, 0, 1280, 720], stretch=True, children=[
        obj("GameplayScreen", [0, 0, 1280, 720], oid=I["GameplayScreen"], stretch=True, children=[
            pause,
            dict(panel("TimeBar", [540, 20, 200, 60], [text("TimeText", [0, 0, 200, 60], "00:00", 34, oid=I["TimeText"])],
                       active=True, oid=I["TimeBar"], sprite="panel"), anchor=[0.5, 0]),
            dict(counter(), anchor=[1, 0]),
            dict(panel("GameplayInfo", [340, 110, 600, 70],
                       [text("GameplayInfoText", [0, 0, 600, 70], oid=I["GameplayInfoText"])],
                       oid=I["GameplayInfo"], sprite="panel"), anchor=[0.5, 0]),
            # North-west is up on the map, as in the drawn view (its up is the world's -x, +z).
            obj("MiniMap", [20, 20, 220, 220], oid=I["MiniMap"], active=False, anchor=[0, 0],
                comps=[{"type": "Image", "sprite": "minimap_frame", "color": [1, 1, 1, 1]},
                       {"type": "MinimapMap", "radius": 40, "upYaw": -45}]),
            weapon_hud(),
        ]),
        panel("ObjectiveScreen", [0, 0, 1280, 720], active=True, oid=I["ObjectiveScreen"], color=SHADE, sprite="", children=[
            panel("Scroll", [160, 60, 960, 420], [], active=True),
            text("Title", [340, 80, 600, 60], "Mission", 44, color=GOLD),
            text("ObjectiveText", [190, 170, 900, 160], oid=I["ObjectiveText"]),
            text("HintText", [190, 340, 900, 120], size=24, oid=I["HintText"]),
            button("OkButton", [540, 500, 200, 80], "OK", gsm("OkButton"), *ON_OK),
            button("SkipButton", [1060, 40, 180, 60], "Skip", gsm("SkipCutScene"), oid=I["SkipButton"]),
            skip_level,
        ]),
        panel("PauseScreen", [0, 0, 1280, 720], oid=I["PauseScreen"], color=SHADE, sprite="", children=[
            panel("Board", [400, 40, 480, 620], [], active=True),
            text("Title", [440, 60, 400, 70], "Paused", 48, color=GOLD),
            back_key(button("ResumeButton", [540, 170, 200, 70], "Resume", gsm("ResumeGame"))),
            toggle("SoundToggle", [440, 270, 180, 60], "Sound", "Set_AmbientSound", I["SoundToggle"]),
            toggle("MusicToggle", [660, 270, 180, 60], "Music", "Set_AmbientMusic", I["MusicToggle"]),
            text("SensitivityLabel", [440, 464, 400, 44], "Aim sensitivity", 24),
            # The frame-time display (a desktop player's or a tester's) behind its own switch.
            toggle_object("FrameTimeToggle", [540, 580, 240, 50], "Frame time", I["FrameTime"]),
            obj("Sensitivity", [460, 514, 360, 40], oid=I["Sensitivity"], comps=[
                {"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": True, "value": 5,
                 "onValueChanged": [call(I["Sensitivity"], "SenstivitySettings", "Test")]},
                {"type": "SenstivitySettings", "slider": I["Sensitivity"], "source": I["ButtonAudio"]}]),
            button("RetryButton", [440, 380, 180, 70], "Retry", gsm("RetryButton")),
            button("MainMenuButton", [660, 380, 180, 70], "Menu", gsm("MainMenuButton")),
            button("SkipLevelButton", [1060, 620, 200, 70], "Skip level", gsm("SetTrue", {"object": I["SkipLevelPanel"]})),
        ]),
        panel("LevelCompletedScreen", [0, 0, 1280, 720], oid=I["LevelCompletedScreen"], color=SHADE, sprite="", children=[
            text("Title", [340, 60, 600, 80], "Level Completed", 52, color=GOLD),
            text("CashEarnedText", [340, 160, 600, 60], oid=I["CashEarnedText"], color=GOLD),
            text("LevelCompleteText", [240, 250, 800, 60], "The story is complete. Well fought, warrior!",
                 active=False, oid=I["LevelCompleteText"]),
            button("NextButton", [540, 340, 200, 80], "Next", gsm("NextButton"), oid=I["NextButton"]),
            button("DoubleRewardButton", [490, 450, 300, 70], "Double reward",
                   gsm("SetTrue", {"object": I["DoubledRewardPanel"]}), oid=I["DoubleRewardButton"]),
            button("RetryButton", [440, 560, 180, 70], "Retry", gsm("RetryButton")),
            button("MainMenuButton", [660, 560, 180, 70], "Menu", gsm("MainMenuButton")),
        ]),
        fail_screen(),
        rate_screen(),
        panel("SkipLevelPanel", [340, 200, 600, 320], oid=I["SkipLevelPanel"], children=[
            text("Question", [0, 40, 600, 80], "Watch a video to skip this level?", 30),
            button("WatchVideoButton", [90, 200, 200, 70], "Watch", gsm("SkipLevelWatchVideo")),
            back_key(button("CloseButton", [310, 200, 200, 70], "Close", gsm("SetFalse", {"object": I["SkipLevelPanel"]}))),
        ]),
        panel("DoubledRewardPanel", [340, 240, 600, 300], oid=I["DoubledRewardPanel"], children=[
            text("Question", [0, 40, 600, 80], "Watch a video to double your cash?", 30),
            button("WatchVideoButton", [90, 200, 200, 70], "Watch", gsm("DoubleRewardVideo")),
            back_key(button("CloseButton", [310, 200, 200, 70], "Close", gsm("SetFalse", {"object": I["DoubledRewardPanel"]}))),
        ]),
        info_dialoge(),
        panel("Loading", [0, 0, 1280, 720], oid=I["Loading"], color=(0.6, 0.6, 0.65, 1), sprite="background_ice", children=[
            text("Title", [440, 220, 400, 60], "Loading...", 40),
            obj("LoadingRadial", [590, 300, 100, 100], oid=I["LoadingRadial"],
                comps=[{"type": "Image", "color": [0.85, 0.55, 0.1, 1], "fillMethod": 2, "fillAmount": 0}]),
            text("LoadingText", [540, 420, 200, 50], oid=I["LoadingText"]),
            obj("Tip", [240, 520, 800, 80], comps=[{"type": "Text", "text": "", "fontSize": 24}, {"type": "Tips", "tips": TIPS}]),
        ]),
    ])


def rate_screen():
    """The rate prompt of a completed level: a first page, then the page with the store button."""
    rate = {"type": "RateUs", "likeScreen": I["RateLikePage"], "rateScreen": I["RateRatePage"],
            "storeScheme": "https", "storeHost": "apps.example.com"}
    # Below the completed screen's "Cash earned" line, which it must not cut. The back key puts the
    # prompt off (Later); it never answers No for the player.
    return obj("RateScreen", [340, 240, 600, 320], oid=I["RateScreen"], active=False, comps=[
        {"type": "Image", "sprite": "dialog", "color": [1, 1, 1, 1]}, rate], children=[
        obj("LikePage", [0, 0, 600, 320], oid=I["RateLikePage"], children=[
            text("Question", [0, 40, 600, 80], "Enjoying the fight?", 32),
            button("YesButton", [90, 200, 200, 70], "Yes", gsm("SetTrue", {"object": I["RateRatePage"]}),
                   gsm("SetFalse", {"object": I["RateLikePage"]})),
            button("NoButton", [310, 200, 200, 70], "No", call(I["RateScreen"], "RateUs", "SetRatePref"),
                   gsm("SetFalse", {"object": I["RateScreen"]}))]),
        obj("RatePage", [0, 0, 600, 320], oid=I["RateRatePage"], active=False, children=[
            text("Question", [0, 40, 600, 80], "Rate us in the store!", 32),
            button("RateButton", [90, 200, 200, 70], "Rate", call(I["RateScreen"], "RateUs", "RateUsButton")),
            back_key(button("LaterButton", [310, 200, 200, 70], "Later", gsm("SetFalse", {"object": I["RateScreen"]})))]),
    ])


HUD_FIELDS = ("actionButton", "bowZoomButton", "mountButton", "disMountButton", "horseControl", "thirdPersonControl",
              "combatButton", "combatButton2", "zoomButton", "jumpButton", "joystickButton", "weaponButtons",
              "swimControl", "climbControl")


def weapon_hud():
    """The weapon and control-set HUD, with the screen's click first on every button; the action
    button toggles the eagle eye of the one level that offers it."""
    hud = remap(template("weapon_hud.json"), fields=HUD_FIELDS)

    def walk(o):
        for comp in o.get("components", []):
            if comp["type"] == "Button":
                comp["onClick"] = [call(I["ButtonAudio"], "AudioSource", "Play")] + comp.get("onClick", [])
                if o["name"] == "ActionButton":
                    comp["onClick"].append(gsm("ToggleObject", {"object": ACTION_CAMERA}))
        for c in o.get("children", []):
            walk(c)

    walk(hud)
    return hud


def info_dialoge():
    """The message box; in a level its OK is the back key's while it shows (in the menus the main
    menu's back key quits, so the template itself carries none)."""
    dialog = remap(template("info_dialoge.json"), fields=("infoText", "infoDialogeMenu"), root_id=I["InfoDialoge"])
    for child in dialog["children"][0]["children"]:
        if child["name"] == "Close":
            back_key(child)
    return dialog


def camp_banner():
    banner = ids.take()
    return obj("CampBanner", oid=banner, comps=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.5, 3, 1.5]}, {"type": "AudioSource", "clip": "flag"},
        {"type": "Renderer", "model": "flag_taken"}, {"type": "LevelFlag", "audioSource": banner}])


def scene():
    levels = [level(i, build) for i, build in enumerate(LEVELS)]
    controller = {
        "type": "GameStateManager", "buttonAudioSource": I["ButtonAudio"], "bgMusicAudioSource": I["Music"],
        "gameData": "data/game_data.json", "objectiveScreen": I["ObjectiveScreen"], "skipButton": I["SkipButton"],
        "objectiveTextwithOutCutScene": I["ObjectiveText"], "hintText": I["HintText"], "pauseButton": I["PauseButton"],
        "timeBar": I["TimeBar"], "gameplayScreen": I["GameplayScreen"], "timeText": I["TimeText"],
        "winEffect": "win", "loseEffect": "lose", "alarm": "alarm", "gameplayInfo": I["GameplayInfo"],
        "gameplayInfoText": I["GameplayInfoText"], "gamePauseScreen": I["PauseScreen"],
        "ambientSound": I["SoundToggle"], "ambientMusic": I["MusicToggle"], "sensitivity": I["Sensitivity"],
        "levelCompletedScreen": I["LevelCompletedScreen"], "gameRateScreen": I["RateScreen"],
        "currentEarnedCash": I["CashEarnedText"], "nextButton": I["NextButton"],
        "levelCompleteText": I["LevelCompleteText"], "doubleRewardBtn": I["DoubleRewardButton"],
        "levelFailScreen": I["LevelFailScreen"], "timesUpText": I["TimesUpText"], "failReasonText": I["FailReasonText"], "miniMapObject": I["MiniMap"],
        "miniMap": I["MiniMap"], "skipLevel": I["SkipLevelPanel"], "doubleReward": I["DoubledRewardPanel"],
        "infoDialoge": I["InfoDialoge"], "canvasSceneName": "Menus", "loading": I["Loading"],
        "loadingRadial": I["LoadingRadial"], "loadingText": I["LoadingText"]}
    return {"objects": [
        obj("GameStateManager", oid=GSM, comps=[controller, {"type": "AudioSource"}]),
        obj("EnemyManager", oid=ROSTER, comps=[{"type": "EnemyManager", "source": ROSTER, "killClip": "kill"},
                                               {"type": "AudioSource"}]),
        obj("LevelProgress", comps=[{"type": "LevelProgress", "counterText": I["LevelCounter"]}]),
        obj("FrameTime", oid=I["FrameTime"], active=False, comps=[{"type": "FPSDisplay"}]),
        obj("PlayerActions", oid=PLAYER_LINK, comps=[
            {"type": "PlayerActions", "onPlayerDeath": [call(ROSTER, "EnemyManager", "PlayerKilled")]}]),
        obj("Audio", children=[
            # The world's own sounds (steps, hits, wind) go with the sound switch, as the clicks do.
            obj("ButtonAudio", oid=I["ButtonAudio"], comps=[{"type": "AudioSource", "clip": "click"}],
                children=[obj("WorldSounds", comps=[{"type": "AudioSource", "clip": "world"}])]),
            obj("BackgroundMusic", oid=I["Music"],
                comps=[{"type": "AudioSource", "clip": "music", "loop": True, "playOnAwake": True}]),
        ]),
        screens(),
        obj("Environment", children=[
            obj("Flags", comps=[{"type": "Flags", "flags": I["FlagSet"]}]),
            # The camp's banner behind every start: it only sounds, except where flags are the goal.
            obj("FlagSet", oid=I["FlagSet"], transform={"position": [-2.5, 0, -2]}, children=[camp_banner()]),
        ]),
        obj("LevelLoader", comps=[{"type": "LevelLoader", "levels": [l["id"] for l in levels]}], children=levels),
        # A desktop player's mouse hides and locks while it drags the view from the world.
        obj("CursorLock", comps=[{"type": "CursorLockHide"}]),
    ]}


if __name__ == "__main__":
    scene_tools.write_scene("StoryOne_Levels", scene())
