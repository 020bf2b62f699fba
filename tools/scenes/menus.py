#!/usr/bin/env python3
"""Writes content/scenes/Menus.json, the menu scene.

Every screen of the front end sits on one canvas: main menu, top bar, name panel, rate dialog,
privacy panel, level selection, sniper screen, settings, tutorials and the message box. The level
buttons, sniper models and skin buttons are generated. Run it after changing this file, and commit
both.
"""

import scene_tools
from scene_tools import TIPS, ids, obj, remap, template

LEVELS, PER_PAGE = 20, 5
SNIPERS = ["Falcon", "Viper", "Hawk", "Ghost", "Titan"]
SKINS = [("Desert", (0.76, 0.6, 0.38, 1)), ("Forest", (0.25, 0.45, 0.22, 1)), ("Night", (0.2, 0.22, 0.35, 1))]
ORANGE, BLUE, GREY, DARK = (0.85, 0.55, 0.1, 1), (0.2, 0.45, 0.8, 1), (0.3, 0.32, 0.38, 1), (0.06, 0.07, 0.1, 1)
# Tints of the art's wooden button: plain for the main actions, cooler or warmer for the others.
PLAIN, COOL, MUTED, WARM = (1, 1, 1, 1), (0.7, 0.85, 1, 1), (0.78, 0.78, 0.8, 1), (1, 0.72, 0.65, 1)
TINTS = {ORANGE: PLAIN, BLUE: COOL, GREY: MUTED}
INK, GOLD = (0.98, 0.94, 0.84, 1), (1, 0.85, 0.35, 1)
NEWS = "New: twenty missions across three stories. Ride well!"
SELECTED = "Sniper selected: it goes with you on the next mission."
AGREEMENT = ("We store your progress, name and settings on this device only. Rewarded videos come from "
             "advertising partners, who may use a device identifier to choose and count them. Nothing "
             "else leaves the device.")


NAMES = ["ButtonAudio", "Music", "Switch", "QuietSwitch", "MainMenu", "ExitButton", "TopBar", "NameText",
         "CashText", "Settings", "SoundToggle", "MusicToggle", "ColourToggle", "LowToggle", "MidToggle",
         "HighToggle", "QualityOverlay", "Sensitivity", "NamePanel", "Prompt", "NameInput",
         "Placeholder", "OkButton", "Required", "RateDialog", "LikePage", "RatePage", "PrivacyPanel",
         "PrivacyText", "LevelSelection", "SelectButton", "MapText", "Objective", "MissionText",
         "ObjectiveText", "ExpText", "RewardText", "Loading", "LoadingRadial", "LoadingText", "SniperScreen",
         "PreviewPoint", "Gesture", "SelectSniper", "Damage", "Accuracy", "Range", "Ammo", "NeedCash",
         "InfoDialoge"]
I = {n: ids.take() for n in NAMES}


def call(target, typ, method, arg=None):
    """A binding to the object named in I (or an id)."""
    return scene_tools.call(I[target] if isinstance(target, str) else target, typ, method, arg)


def ref(name):
    return {"object": I[name]}


# What a button does, as bindings. Handlers that play no click of their own get the click first.
def click():
    return call("ButtonAudio", "AudioSource", "Play")


def show(name):
    return call("Switch", "OnOffManager", "SetActive", ref(name))


def hide(name):
    return call("Switch", "OnOffManager", "SetFasle", ref(name))


def quietly_show(name):
    return call("QuietSwitch", "OnOffManager", "SetActive", ref(name))


def quietly_hide(name):
    return call("QuietSwitch", "OnOffManager", "SetFasle", ref(name))


def switch_to(shown, hidden):
    return [show(shown), quietly_hide(hidden)]


def text(name, rect, value="", size=28, active=True, oid=None, left=False, color=None):
    t = {"type": "Text", "text": value, "fontSize": size}
    if left:
        t["alignCenter"] = False
    if color:
        t["color"] = list(color)
    return obj(name, rect, comps=[t], active=active, oid=oid)


def button(name, rect, label, bindings, color=ORANGE, oid=None, active=True, size=26, children=()):
    """A wooden button of the art (pressed, hover and disabled pictures beside it), its label inside."""
    return obj(name, rect, active=active, oid=oid,
               comps=[{"type": "Image", "sprite": "button", "color": list(TINTS.get(color, color))},
                      {"type": "Button", "onClick": list(bindings)}],
               children=[text("Label", [0, 0, rect[2], rect[3]], label, size, color=INK)] + list(children))


def panel(name, rect, children, active=False, oid=None, color=DARK, comps=(), sprite="dialog", stretch=False):
    """An opaque framed dialog, or with a background sprite a whole screen over a picture."""
    o = obj(name, rect, children, comps=[{"type": "Image", "sprite": sprite, "color": list(color)}] + list(comps),
            active=active, oid=oid)
    if stretch:
        o["stretch"] = True
    return o


def dialog(name, rect, children, active=False, oid=None, comps=()):
    return panel(name, rect, children, active, oid, color=PLAIN, comps=comps)


def modal(name, rect, children, oid=None, comps=()):
    """A dialog over a dimmed, stretched backdrop that keeps the screen below (and its hints) from
    showing beside it or taking a press; its children keep their places in the dialog's frame."""
    x, y = rect[0], rect[1]

    def shifted(c):
        c = dict(c)
        c["rect"] = [c["rect"][0] + x, c["rect"][1] + y] + c["rect"][2:]
        return c
    frame = obj("Frame", rect, comps=[{"type": "Image", "sprite": "dialog", "color": list(PLAIN)}])
    o = panel(name, [0, 0, 1280, 720], [frame] + [shifted(c) for c in children], oid=oid, color=(0, 0, 0, 0.6),
              comps=comps, sprite="", stretch=True)
    return o


def screen(name, rect, children, background, active=False, oid=None, comps=()):
    """A whole screen over a background picture, which fills a window of any shape."""
    return panel(name, rect, children, active, oid, color=(0.75, 0.75, 0.8, 1), comps=comps, sprite=background,
                 stretch=True)


def toggle(name, rect, label, bindings, oid):
    """A check box at the left, its label beside it (never under it)."""
    return obj(name, rect, oid=oid, comps=[{"type": "Toggle", "isOn": False, "onValueChanged": bindings}],
               children=[text("Label", [48, 0, rect[2] - 48, rect[3]], label, 24, left=True, color=INK)])


def main_menu():
    mm = {"type": "MainMenu", "buttonAudioSource": I["ButtonAudio"], "mainMenuScreen": I["MainMenu"],
          "levelSelection": I["LevelSelection"], "topBar": I["TopBar"], "settings": I["Settings"],
          "exitButton": I["ExitButton"], "infoDialoge": I["InfoDialoge"], "storeScheme": "https",
          "storeHost": "apps.example.com", "developerName": "Warrior Games",
          "socialPage": "https://social.example.com/warriorgame"}
    def at(row, x=490, w=300):
        return [x, 150 + row * 76, w, 64]

    # A tall window spreads the column over its height, the title at the top and the links at the
    # bottom; at 16:9 there is no growth and nothing moves.
    def spread(row, o):
        o["anchor"] = [0.5, 0.5 + (row - 2) * 0.07]
        return o

    def at_bottom(o):
        o["anchor"] = [0.5, 1]
        return o
    return screen("MainMenu", [0, 0, 1280, 720], active=True, oid=I["MainMenu"], background="background_badlands",
                  comps=[mm], children=[
        obj("Title", [340, 56, 600, 90], anchor=[0.5, 0], comps=[
            {"type": "Text", "text": "WARRIOR", "fontSize": 72, "color": list(GOLD)},
            {"type": "FontFix", "theFont": "title"}]),
        spread(0, button("PlayButton", at(0), "Play", switch_to("LevelSelection", "MainMenu"), size=32)),
        spread(1, button("SnipersButton", at(1), "Snipers", [
            call("SniperScreen", "CharacterSelection", "TakeMyReference", ref("MainMenu")),
            show("SniperScreen"), call("MainMenu", "MainMenu", "CharacterSelection")])),
        spread(2, button("SettingsButton", at(2), "Settings", [show("Settings")])),
        spread(3, button("FreeCoinsButton", at(3), "Free coins", [call("MainMenu", "MainMenu", "GetFreeCoins")],
                         color=BLUE, children=[obj("Badge", [230, 6, 60, 24], comps=[
                             {"type": "Text", "text": "FREE", "fontSize": 18, "color": [1, 0.9, 0.2, 1]},
                             {"type": "Blink"}])])),
        spread(4, button("QuitButton", at(4), "Quit", [call("MainMenu", "MainMenu", "Exit")],
                         color=(0.6, 0.15, 0.12, 1), oid=I["ExitButton"])),
        at_bottom(button("RateButton", [40, 620, 180, 60], "Rate us", [show("RateDialog")], color=GREY, size=22)),
        at_bottom(button("MoreGamesButton", [240, 620, 180, 60], "More games",
                         [call("MainMenu", "MainMenu", "MoreGames")], color=GREY, size=22)),
        at_bottom(button("SocialButton", [440, 620, 180, 60], "Follow us",
                         [call("MainMenu", "MainMenu", "OpenSocialPage")], color=GREY, size=22)),
        at_bottom(button("PrivacyButton", [1060, 620, 180, 60], "Privacy", [show("PrivacyPanel")], color=GREY,
                         size=22)),
        at_bottom(news_banner()),
        # Each hint beside its button, wherever the column spreads to.
        tutorial("MainMenuTutorial", 0, [
            ("Tap Play to choose a mission", [800, 160, 420, 50]),
            ("Snipers: pick your gear and skin", [800, 236, 420, 50]),
            ("A video pays 100 free coins", [800, 388, 420, 50])], rows=[0, 1, 3], spread=spread),
    ])


def news_banner():
    """A banner of news on the main menu that the player closes with its cross (it hides itself)."""
    banner = ids.take()
    return obj("NewsBanner", [650, 610, 390, 80], oid=banner, comps=[
        {"type": "Image", "sprite": "panel", "color": [1, 1, 1, 1]}, {"type": "HideGameobject"}], children=[
        text("Text", [14, 0, 330, 80], NEWS, 20, left=True, color=GOLD),
        obj("Close", [350, 26, 28, 28], comps=[
            {"type": "Image", "sprite": "close", "color": [1, 1, 1, 1]},
            {"type": "Button", "onClick": [click(), call(banner, "HideGameobject", "HideThis")]}])])


def tutorial(name, kind, pages, rows=None, spread=None):
    """Hint pages over a screen; with rows, page i follows row rows[i] of a spread column."""
    children = [obj(f"Page{i + 1}", rect, comps=[
        {"type": "Image", "sprite": "panel", "color": [1, 1, 1, 0.92]},
        {"type": "Text", "text": "<  " + msg, "fontSize": 22, "color": [1, 0.9, 0.3, 1]}])
        for i, (msg, rect) in enumerate(pages)]
    o = obj(name, [0, 0, 1280, 720], comps=[
        {"type": "Tutorial", "tutorials": [], "waitForNextTut": 2.5, "tutorialType": kind}], children=children)
    if rows:
        o["stretch"] = True
        for row, page in zip(rows, children):
            spread(row, page)
    return o


def link_tutorial(t):
    t["components"][0]["tutorials"] = [c["id"] for c in t["children"]]
    return t


def top_bar():
    return obj("TopBar", [0, 0, 1280, 56], oid=I["TopBar"], anchor=[0.5, 0], comps=[
        {"type": "Image", "sprite": "panel", "color": [1, 1, 1, 1]},
        {"type": "TopBarScript", "nameText": I["NameText"], "cashText": I["CashText"]}], children=[
        text("NameLabel", [20, 8, 90, 40], "Name:", 22, left=True),
        text("NameText", [110, 8, 400, 40], "", 24, left=True, oid=I["NameText"]),
        text("CashLabel", [1000, 8, 90, 40], "Coins:", 22, left=True),
        text("CashText", [1090, 8, 170, 40], "0", 26, left=True, oid=I["CashText"], color=(1, 0.85, 0.2, 1)),
    ])


def level_button(i):
    page_i = i % PER_PAGE
    return obj(f"Level{i + 1}", [40 + page_i * 140, 0, 120, 120], comps=[
        # White, so that the window's colour for the sprite (default or selected) shows as it is.
        {"type": "Image", "sprite": "level_default", "color": [1, 1, 1, 1]},
        {"type": "Button", "onClick": [call("LevelSelection", "LevelSelect", "LoadLevel", i)]}],
        children=[text("Number", [0, 0, 120, 120], str(i + 1), 40),
                  panel("Lock", [0, 0, 120, 120], [text("Label", [0, 40, 120, 40], "locked", 20)],
                        color=(0.45, 0.45, 0.45, 0.92))])


def level_selection():
    buttons = [level_button(i) for i in range(LEVELS)]
    pages = [obj(f"Page{p + 1}", [70, 170, 740, 120], active=p == 0,
                 children=buttons[p * PER_PAGE:(p + 1) * PER_PAGE]) for p in range(LEVELS // PER_PAGE)]
    ls = {"type": "LevelSelect", "levelSelectionScreen": I["LevelSelection"], "selectButton": I["SelectButton"],
          "gearSelection": I["SniperScreen"], "lvlObjective": I["Objective"], "levelsPage": [p["id"] for p in pages],
          "levelsOfStoryOne": [b["id"] for b in buttons], "selectedImg": "level_selected",
          "defaultImg": "level_default", "mapText": I["MapText"], "topBar": I["TopBar"],
          "buttonAudioSource": I["ButtonAudio"], "Loading": I["Loading"], "loadingRadial": I["LoadingRadial"],
          "loadingText": I["LoadingText"], "infoDialoge": I["InfoDialoge"]}
    stories = [button(f"Story{n}", [70 + (n - 1) * 190, 80, 170, 56], f"Story {n}",
                      [click(), call("LevelSelection", "LevelSelect", "SetMap", n)], color=BLUE, size=24)
               for n in (1, 2, 3)]
    preview = panel("Preview", [70, 330, 740, 250], active=True, oid=I["Objective"], color=PLAIN, sprite="panel",
                    comps=[{"type": "LevelObjective", "missionCounterText": I["MissionText"],
                            "objectiveText": I["ObjectiveText"], "expText": I["ExpText"],
                            "levelCashText": I["RewardText"], "gameData": "data/game_data.json"}], children=[
        text("MissionText", [20, 10, 700, 40], "Choose a level", 28, left=True, oid=I["MissionText"]),
        obj("ObjectiveText", [20, 60, 700, 120], oid=I["ObjectiveText"],
            comps=[{"type": "Text", "text": "", "fontSize": 24, "alignCenter": False}, {"type": "TypeText"}]),
        text("ExpText", [20, 196, 300, 40], "", 24, left=True, oid=I["ExpText"]),
        text("RewardText", [420, 196, 300, 40], "", 24, left=True, oid=I["RewardText"], color=(1, 0.85, 0.2, 1)),
    ])
    loading = panel("Loading", [0, 56, 1280, 664], oid=I["Loading"], color=(0.6, 0.6, 0.65, 1),
                    sprite="background_ice", stretch=True, children=[
        text("Title", [440, 164, 400, 60], "Loading...", 40, color=INK),
        obj("LoadingRadial", [590, 300, 100, 100], oid=I["LoadingRadial"],
            comps=[{"type": "Image", "color": list(ORANGE), "fillMethod": 2, "fillAmount": 0}]),
        text("LoadingText", [540, 420, 200, 50], oid=I["LoadingText"]),
        obj("Tip", [240, 520, 800, 80], comps=[
            {"type": "Text", "text": "", "fontSize": 24, "color": list(INK)}, {"type": "Tips", "tips": TIPS}]),
    ])
    back = [show("MainMenu"), quietly_hide("LevelSelection")]
    return screen("LevelSelection", [0, 56, 1280, 664], oid=I["LevelSelection"], background="background_fire",
                  comps=[ls, {"type": "LevelReseter", "levelSel": I["LevelSelection"]}], children=stories + [
        text("MapText", [660, 80, 200, 56], "Story 1", 30, oid=I["MapText"], color=GOLD),
        button("PreviousButton", [10, 200, 50, 60], "<", [call("LevelSelection", "LevelSelect", "PreviousButton")],
               color=GREY, size=32),
        button("NextButton", [820, 200, 50, 60], ">", [call("LevelSelection", "LevelSelect", "NextButton")],
               color=GREY, size=32),
    ] + pages + [
        preview,
        button("PlayButton", [900, 330, 320, 80], "Play", [click(), call("LevelSelection", "LevelSelect", "PlayLevel")],
               oid=I["SelectButton"], active=False, size=34),
        button("SnipersButton", [900, 430, 320, 64], "Snipers",
               [click(), call("LevelSelection", "LevelSelect", "CharacterSelection")]),
        button("FreeCoinsButton", [900, 510, 320, 64], "Free coins",
               [call("LevelSelection", "LevelSelect", "GetFreeCoins")], color=BLUE),
        button("BackButton", [900, 590, 320, 56], "Back", back, color=GREY),
        tutorial("LevelSelectionTutorial", 2, [
            # Beside the levels: the Play button shows only once a level is picked.
            ("Pick a level, then Play", [880, 204, 370, 50]),
            ("Arrows turn the page", [880, 270, 370, 50])]),
        loading,
    ])


def sniper_model(n, name):
    """The sniper's rifle, drawn by the window, in each skin's colour; the drag turns it."""
    variants = [obj(f"{skin}", [0, 40, 450, 170], active=k == 0,
                    comps=[{"type": "Image", "sprite": "rifle_" + name.lower(), "color": list(colour)}],
                    children=[text("Label", [0, 170, 450, 26], f"{name} - {skin}", 22, color=INK)])
                for k, (skin, colour) in enumerate(SKINS)]
    model = obj(f"Sniper{n + 1}", [0, 0, 450, 230], active=False, comps=[{"type": "GunSkins"}],
                children=[text("Name", [0, 0, 450, 40], name, 36, color=GOLD)] + variants)
    model["components"][0]["guns"] = [v["id"] for v in variants]
    # The name draws over the skin: put it last.
    model["children"] = variants + model["children"][:1]
    return model


def skin_buttons(n):
    return obj(f"Skins{n + 1}", [0, 0, 360, 56], active=False, children=[
        button(skin, [k * 124, 0, 112, 56], skin, [click(), call("SniperScreen", "CharacterSelection", "SelectSkin", k)],
               color=colour, size=22)
        for k, (skin, colour) in enumerate(SKINS)])


def sniper_screen():
    models = [sniper_model(n, s) for n, s in enumerate(SNIPERS)]
    skins = [skin_buttons(n) for n in range(len(SNIPERS))]
    cs = {"type": "CharacterSelection", "gunCamera": "templates/sniper_camera.json", "gunCameraIns": I["PreviewPoint"],
          "guns": [m["id"] for m in models], "gunSkinsButtons": [s["id"] for s in skins], "gesture": I["Gesture"],
          "selectCharacterButton": I["SelectSniper"], "damageImg": I["Damage"], "accuracyImg": I["Accuracy"],
          "rangeImg": I["Range"], "ammoImg": I["Ammo"], "topBar": I["TopBar"], "buttonAudioSource": I["ButtonAudio"],
          "previousScreen": I["MainMenu"], "characterSelectionScreen": I["SniperScreen"],
          "needCashDialoge": I["NeedCash"], "infoDialoge": I["InfoDialoge"]}
    stats = []
    for row, (label, key) in enumerate([("Damage", "Damage"), ("Accuracy", "Accuracy"), ("Range", "Range"),
                                        ("Ammo", "Ammo")]):
        stats += [text(f"{label}Label", [880, 130 + row * 60, 180, 50], label, 26, left=True),
                  text(f"{label}Value", [1070, 130 + row * 60, 150, 50], "", 28, left=True, oid=I[key],
                       color=(1, 0.85, 0.2, 1))]
    return screen("SniperScreen", [0, 56, 1280, 664], oid=I["SniperScreen"], background="background_ice",
                  comps=[cs], children=[
        text("Title", [340, 10, 600, 60], "Snipers", 44, color=GOLD),
        panel("Stage", [200, 80, 560, 380], [], active=True, color=(1, 1, 1, 1)),
        panel("StatsPanel", [860, 110, 380, 260], [], active=True, color=(1, 1, 1, 0.9), sprite="panel"),
        obj("Preview", [255, 90, 450, 230], children=models),
        obj("SkinButtons", [300, 340, 360, 56], children=skins),
        button("PreviousButton", [205, 180, 50, 70], "<", [call("SniperScreen", "CharacterSelection", "PreviousCharacter")],
               color=GREY, size=34),
        button("NextButton", [705, 180, 50, 70], ">", [call("SniperScreen", "CharacterSelection", "NextCharacter")],
               color=GREY, size=34),
        text("Gesture", [300, 404, 360, 40], "Drag to turn the sniper around", 22, oid=I["Gesture"], active=False,
             color=(1, 0.9, 0.3, 1)),
    ] + stats + [
        # The message box says that the choice took.
        button("SelectButton", [880, 400, 340, 70], "Select", [call("SniperScreen", "CharacterSelection", "SelectCharacter"),
                                                            call("InfoDialoge", "InfoDialoge", "ShowInformation", SELECTED)],
               oid=I["SelectSniper"], size=32),
        button("FreeCoinsButton", [880, 490, 340, 64], "Free coins",
               [call("SniperScreen", "CharacterSelection", "GetFreeCoins")], color=BLUE),
        button("BackButton", [880, 574, 340, 60], "Back",
               [click(), call("SniperScreen", "CharacterSelection", "GoToPreviousScreen")], color=GREY),
        dialog("NeedCash", [340, 200, 600, 260], oid=I["NeedCash"], children=[
            text("Message", [20, 40, 560, 80], "Not enough coins", 30)]),
    ])


def settings():
    s = {"type": "Settings", "AmbientSound": I["SoundToggle"], "AmbientMusic": I["MusicToggle"],
         "amplifyColor": I["ColourToggle"], "lowQualityToggle": I["LowToggle"], "midQualityToggle": I["MidToggle"],
         "highQualityToggle": I["HighToggle"], "loadingQuality": I["QualityOverlay"],
         "buttonAudioSource": I["ButtonAudio"], "bgMusicAudioSource": I["Music"]}

    def setting(method, arg=None):
        return [call("Settings", "Settings", method, arg)]
    return modal("Settings", [290, 90, 700, 560], oid=I["Settings"], comps=[s], children=[
        text("Title", [150, 16, 400, 60], "Settings", 40, color=GOLD),
        toggle("SoundToggle", [60, 100, 260, 50], "Sound", setting("Set_AmbientSound"), I["SoundToggle"]),
        toggle("MusicToggle", [380, 100, 260, 50], "Music", setting("Set_AmbientMusic"), I["MusicToggle"]),
        toggle("ColourToggle", [60, 170, 260, 50], "Colour effect", setting("Set_AmplifyColor"), I["ColourToggle"]),
        text("QualityLabel", [60, 236, 580, 44], "Quality", 26, left=True, color=INK),
        toggle("LowToggle", [60, 290, 180, 50], "Low", setting("SetQualityLevel", 0), I["LowToggle"]),
        toggle("MidToggle", [260, 290, 180, 50], "Medium", setting("SetQualityLevel", 3), I["MidToggle"]),
        toggle("HighToggle", [460, 290, 180, 50], "High", setting("SetQualityLevel", 5), I["HighToggle"]),
        text("SensitivityLabel", [60, 350, 580, 44], "Aim sensitivity", 26, left=True, color=INK),
        obj("Sensitivity", [60, 408, 580, 40], oid=I["Sensitivity"], comps=[
            {"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": True, "value": 5,
             "onValueChanged": [call("Sensitivity", "SenstivitySettings", "Test")]},
            {"type": "SenstivitySettings", "slider": I["Sensitivity"], "source": I["ButtonAudio"]}]),
        button("CloseButton", [250, 480, 200, 60], "Close", [hide("Settings")]),
        panel("QualityOverlay", [0, 0, 700, 560], oid=I["QualityOverlay"], color=PLAIN, children=[
            text("Label", [100, 250, 500, 60], "Applying quality...", 32)]),
    ])


def name_panel():
    nm = {"type": "NameManager", "namePanel": I["NamePanel"], "nameText": I["Prompt"], "nameInput": I["NameInput"],
          "okButton": I["OkButton"], "placeholderText": I["Placeholder"], "required": I["Required"],
          "buttonAudioSource": I["ButtonAudio"]}
    return screen("NamePanel", [0, 0, 1280, 720], active=True, oid=I["NamePanel"], background="background_badlands",
                  comps=[nm], children=[dialog("Box", [340, 170, 600, 380], active=True, children=[
        obj("Prompt", [20, 30, 560, 60], oid=I["Prompt"],
            comps=[{"type": "Text", "text": "", "fontSize": 32}, {"type": "TypeText", "letterInterval": 0.04}]),
        obj("NameInput", [100, 130, 400, 60], oid=I["NameInput"], active=False, comps=[
            {"type": "InputField", "characterLimit": 16, "placeholder": I["Placeholder"]}], children=[
            # A hint, not a name: faint and slanted, so that an empty box does not look filled in.
            obj("Placeholder", [16, 0, 368, 60], oid=I["Placeholder"], comps=[
                {"type": "Text", "text": "", "fontSize": 24, "alignCenter": False, "color": [0.75, 0.72, 0.65, 0.55],
                 "font": "hint"}])]),
        text("Required", [60, 200, 480, 40], "A name is required", 24, oid=I["Required"], active=False,
             color=(1, 0.35, 0.3, 1)),
        button("OkButton", [200, 270, 200, 70], "OK", [call("NamePanel", "NameManager", "SetName")], oid=I["OkButton"],
               active=False),
    ])])


def rate_dialog():
    return panel("RateDialog", [0, 0, 1280, 720], oid=I["RateDialog"], color=(0, 0, 0, 0.7), sprite="", stretch=True, comps=[
        {"type": "RateUs", "likeScreen": I["LikePage"], "rateScreen": I["RatePage"], "storeScheme": "https",
         "storeHost": "apps.example.com"}], children=[
        dialog("LikePage", [340, 200, 600, 300], oid=I["LikePage"], children=[
            text("Question", [20, 40, 560, 80], "Do you enjoy the game?", 32),
            button("YesButton", [80, 180, 200, 70], "Yes", [click(), quietly_show("RatePage"), quietly_hide("LikePage")]),
            button("NoButton", [320, 180, 200, 70], "No",
                   [click(), call("RateDialog", "RateUs", "SetRatePref"), quietly_hide("RateDialog")], color=GREY)]),
        dialog("RatePage", [340, 200, 600, 300], oid=I["RatePage"], children=[
            text("Question", [20, 40, 560, 80], "Rate us in the store!", 32),
            button("RateButton", [80, 180, 200, 70], "Rate", [click(), call("RateDialog", "RateUs", "RateUsButton")]),
            button("LaterButton", [320, 180, 200, 70], "Later", [hide("RateDialog")], color=GREY)]),
    ])


def privacy_panel():
    return modal("PrivacyPanel", [240, 100, 800, 520], oid=I["PrivacyPanel"], comps=[
        {"type": "PrivacyPolicy", "m_Text_privacyPolicy": I["PrivacyText"], "AgrementText": AGREEMENT}], children=[
        text("Title", [200, 16, 400, 60], "Privacy", 40, color=GOLD),
        text("PrivacyText", [40, 90, 720, 300], "", 24, left=True, oid=I["PrivacyText"]),
        button("CloseButton", [300, 430, 200, 64], "Close", [hide("PrivacyPanel")]),
    ])


def info_dialoge():
    tree = remap(template("info_dialoge.json"), fields=("infoText", "infoDialogeMenu"), root_id=I["InfoDialoge"])
    # The dialog makes no sound of its own; on the menu its close control clicks like every button.
    close = next(c for c in tree["children"][0]["children"] if c["name"] == "Close")
    button_comp = next(c for c in close["components"] if c["type"] == "Button")
    button_comp["onClick"].insert(0, click())
    return tree


def scene():
    mm = main_menu()
    link_tutorial(mm["children"][-1])
    ls = level_selection()
    link_tutorial(next(c for c in ls["children"] if c["name"] == "LevelSelectionTutorial"))
    return {"objects": [
        obj("Audio", children=[
            obj("ButtonAudio", oid=I["ButtonAudio"], comps=[{"type": "AudioSource", "clip": "click"}]),
            obj("BackgroundMusic", oid=I["Music"],
                comps=[{"type": "AudioSource", "clip": "title", "loop": True, "playOnAwake": True}]),
        ]),
        # Show and hide targets for the buttons: one clicks, the other stays quiet for the second
        # half of a screen change.
        obj("Switch", oid=I["Switch"], comps=[{"type": "OnOffManager", "buttonAudioSource": I["ButtonAudio"]}]),
        obj("QuietSwitch", oid=I["QuietSwitch"], comps=[{"type": "OnOffManager"}]),
        obj("PreviewPoint", oid=I["PreviewPoint"], transform={"position": [0, 1, -3], "rotation": [0, 0, 0]}),
        obj("Canvas", [0, 0, 1280, 720], stretch=True, children=[
            mm, ls, sniper_screen(), top_bar(), settings(), rate_dialog(), privacy_panel(), name_panel(),
            info_dialoge(),
        ]),
    ]}


if __name__ == "__main__":
    scene_tools.write_scene("Menus", scene())
