"""The twenty places of story one: ground, walls and props, the enemies, and each level's goal.

Every level is laid out around the player's spawn point at the origin, facing +z. Walls, rocks,
houses and closed gates are solid box colliders; goals and hazards are trigger boxes. The `Path`
children are plain points that mark the way around the obstacles (they hold no component).
"""
import math

from scene_tools import GSM, ROSTER, call, ids, obj, remap, template

ACTION_CAMERA = ids.take()  # the eagle eye of the cliff level; the HUD's action button toggles it
ON_OK = []  # bindings the objective screen's OK runs as any level's play begins (a level's patches)
ENEMIES = {"sword": "enemy_swordsman.json", "archer": "enemy_archer.json"}
COMPANIONS = {"fighters": ["templates/companion_knight.json", "templates/companion_squire.json"],
              "merchant": ["templates/companion_merchant.json"]}


TILE = 1.5  # metres of one ground tile of the window's art
# What each place's walls and props look like: a level names its place, and the generic models its
# builder uses ("fence", "tree", ...) are drawn as that place's own.
THEMES = {
    "grassland": {},
    "village": {},
    "snow": {"fence": "snow_fence", "stone_wall": "snow_wall", "house": "snow_house", "tree": "snow_tree",
             "pine": "snow_tree"},
    "cave": {"fence": "cave_wall", "stone_wall": "cave_rock", "house": "cave_column", "tree": "stalagmite",
             "pine": "stalagmite"},
    "fortress": {"fence": "fort_wall", "stone_wall": "fort_wall", "house": "fort_pillar", "tree": "fort_pillar",
                 "pine": "fort_pillar"},
}
# Models drawn as one tile, laid in rows along long walls.
ROWS = {"fence", "stone_wall", "snow_fence", "snow_wall", "cave_wall", "cave_rock", "fort_wall"}
VILLAGERS = ("villager_man", "villager_woman", "villager_man2", "villager_woman2", "trader")


def at(pos, rot=0):
    return {"position": [pos[0], 0, pos[1]] if len(pos) == 2 else list(pos), "rotation": [0, rot, 0]}


def box(size, trigger=False, y=None):
    return {"type": "BoxCollider", "isTrigger": trigger, "size": list(size),
            "center": [0, size[1] / 2 if y is None else y, 0]}


def under_pitched(parent, pitch, spot):
    """The local position, under a parent at `parent` pitched down by `pitch` degrees, of a child
    whose world position is `spot`."""
    c, s = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    x, y, z = (spot[k] - parent[k] for k in range(3))
    return [round(x, 4), round(y * c + z * s, 4), round(-y * s + z * c, 4)]


def look(model):
    return {"type": "Renderer", "model": model}


class Place:
    """One level object under construction."""

    def __init__(self, index):
        self.index = index
        self.children = []
        self.enemies = 0
        self.theme = "grassland"
        self.villagers = 0
        self.lm = {"type": "LevelManager", "useTime": False, "useMinimap": False, "levelType": 0}
        spawn = self.add(obj("PlayerSpawn", transform=at((0, 0))))
        self.lm["playerInsPosition"] = spawn["id"]
        self.lm["horseInsPositions"] = []

    def add(self, o):
        self.children.append(o)
        return o

    def model(self, generic):
        return THEMES[self.theme].get(generic, generic)

    # The place ----------------------------------------------------------------------------------
    def place(self, theme, patches=None):
        """The level's place: the ground, music and ambient sound the window shows and plays. With
        `patches`, the place is switched between variants (day, night) by an EnvPatchLoader; the
        first variant shows at first."""
        self.theme = theme
        if not patches:
            self.add(obj("Place", comps=[look(f"place_{theme}")]))
            return None
        variants = [obj(f"Place{name.capitalize()}", active=k == 0, comps=[look(f"place_{name}")])
                    for k, name in enumerate(patches)]
        env = self.add(obj("Environment", children=variants))
        env["components"] = [{"type": "EnvPatchLoader", "patches": [v["id"] for v in variants]}]
        # Play begins in the last variant; a level not played keeps its own switched as it is.
        ON_OK.append(call(env["id"], "EnvPatchLoader", "LoadPatch", len(variants) - 1))
        return env

    def decor(self, model, *points, rot=0):
        """Props that only show (no collider), set off the routes."""
        for k, p in enumerate(points, 1):
            self.add(obj(f"{model.title().replace('_', '')}{k}", transform=at(p, rot), comps=[look(self.model(model))]))

    def villager(self, pos, model=None):
        """A villager who turns to watch the warrior as he passes (the level hands him over)."""
        self.villagers += 1
        model = model or VILLAGERS[(self.villagers - 1) % len(VILLAGERS)]
        self.add(obj(f"Villager{self.villagers}", transform=at(pos, 180),
                     comps=[look(model), {"type": "LookAt", "startLooking": True}]))

    def cart(self, name, pos):
        """A farm cart whose wheels turn (as a cart stood on a slope would roll them)."""
        wheels = [obj(f"Wheel{side}", transform=at((dx, 0.1, 0.0)),
                      comps=[look("wheel"), {"type": "TyreRotation", "rotationVector": [1, 0, 0], "speed": 2}])
                  for side, dx in (("Near", 0.5), ("Far", -0.5))]
        self.add(obj(name, transform=at(pos), comps=[look("cart")], children=wheels))

    # Level definition -------------------------------------------------------------------------
    def timed(self, minutes, seconds):
        self.lm.update(useTime=True, minutes=minutes, seconds=seconds)

    def minimap(self):
        self.lm["useMinimap"] = True

    def horses(self, *points):
        self.lm["levelType"] = 1
        for k, p in enumerate(points):
            self.lm["horseInsPositions"].append(self.add(obj(f"HorseSpawn{k}", transform=at(p, 90)))["id"])

    def companion(self, pos, kind="fighters"):
        c = self.add(obj("CompanionSpawn", transform=at(pos), comps=[{"type": "CompanionIns", "companions": COMPANIONS[kind]}]))
        self.lm["companionInsPosition"] = c["id"]

    # Ground, walls and props ------------------------------------------------------------------
    def solid(self, name, pos, size, model="stone_wall", rot=0):
        """A solid prop; a long wall is laid as a row of stones (or fence posts) one tile apart, so
        that the window draws it whole."""
        model = self.model(model)
        length, along_x = max(size[0], size[2]), size[0] >= size[2]
        n = max(1, round(length / TILE)) if model in ROWS else 1
        if n == 1:
            return self.add(obj(name, transform=at(pos, rot), comps=[box(size), look(model)]))
        step = length / n
        piece = (step, size[1], size[2]) if along_x else (size[0], size[1], step)
        offsets = [(k + 0.5) * step - length / 2 for k in range(n)]
        return self.add(obj(name, transform=at(pos, rot), children=[
            obj(f"S{k}", transform=at((d, 0) if along_x else (0, d)), comps=[box(piece), look(model)])
            for k, d in enumerate(offsets, 1)]))

    def walls(self, x0, x1, z0, z1, model="stone_wall", gap=None):
        """A closed yard; `gap` = (x, width) leaves an opening in the far wall."""
        self.solid("WallLeft", (x0 - 0.5, (z0 + z1) / 2), (1, 3, z1 - z0 + 2), model)
        self.solid("WallRight", (x1 + 0.5, (z0 + z1) / 2), (1, 3, z1 - z0 + 2), model)
        self.solid("WallBack", ((x0 + x1) / 2, z0 - 0.5), (x1 - x0, 3, 1), model)
        if gap is None:
            self.solid("WallFar", ((x0 + x1) / 2, z1 + 0.5), (x1 - x0, 3, 1), model)
            return
        gx, gw = gap
        left, right = gx - gw / 2, gx + gw / 2
        self.solid("WallFarLeft", ((x0 + left) / 2, z1 + 0.5), (left - x0, 3, 1), model)
        self.solid("WallFarRight", ((right + x1) / 2, z1 + 0.5), (x1 - right, 3, 1), model)

    def props(self, model, size, *points):
        for k, p in enumerate(points, 1):
            self.solid(f"{model.capitalize()}{k}", p, size, model)

    def path(self, *points):
        self.add(obj("Path", children=[obj(f"P{k}", transform=at(p)) for k, p in enumerate(points, 1)]))

    # Characters -------------------------------------------------------------------------------
    def enemy(self, kind, pos, **ai):
        self.enemies += 1
        o = remap(template(ENEMIES[kind]))
        o["name"] = f"{o['name']}{self.enemies}"
        o["transform"] = at(pos, 180)
        for comp in o["components"]:
            if comp["type"] == "Health":
                comp["onDeath"] = [call(ROSTER, "EnemyManager", "EnemyKilled", {"object": o["id"]})]
            if comp["type"] == "CharacterAI":
                comp.update(ai)
        o["components"].append({"type": "MiniMapActivator", "npcType": 1})
        return self.add(o)

    # Goals and hazards ------------------------------------------------------------------------
    def finish(self, pos):
        self.add(obj("FinishPoint", transform=at(pos), comps=[box((4, 3, 4), True), look("finish"), {"type": "FinishPoint"}]))

    def info(self, name, pos, msg, seconds=4, size=(1, 2, 1)):
        self.add(obj(name, transform=at(pos), comps=[box(size), look("notice_board"),
                                                     {"type": "HorseShowInfo", "msg": msg, "timeDelay": seconds}]))

    def forbidden(self, name, pos, reason, size=(2, 2, 2), model="keg"):
        """A keg or a fire not to be touched: the thing itself, its flames, and the zone it guards;
        touched, it blasts and the failed screen gives `reason`."""
        parts = [obj("Zone", comps=[look("forbidden")])]
        if model == "fire":
            # Flames side by side across the view, rising from the fire (the sprite is drawn well
            # above its point, as a flying fireball is).
            parts += [obj(f"Flame{k}", transform=at((d, -0.85, d)), comps=[look("flame")])
                      for k, d in enumerate((0, -0.45, 0.45), 1)]
        self.add(obj(name, transform=at(pos), children=parts,
                     comps=[box(size, True), look(model), {"type": "DontTouchThisObject", "reason": reason}]))

    def waypoints(self, *points):
        """A chain ridden on horseback: the first is shown, each passed one shows the next."""
        chain = [obj(f"Waypoint{k}", active=k == 1, transform=at(p)) for k, p in enumerate(points, 1)]
        for k, w in enumerate(chain):
            nxt = chain[k + 1]["id"] if k + 1 < len(chain) else None
            wp = {"type": "Waypoint", "clip": "waypoint", "isLast": nxt is None}
            if nxt:
                wp["nextWapoint"] = nxt
            w["components"] = [box((4, 3, 4), True), {"type": "AudioSource"}, look("waypoint"), wp]
        self.add(obj("Waypoints", children=chain))

    def task(self, pos, hidden):
        t = self.add(obj("FinalTask", active=not hidden, transform=at(pos)))
        t["components"] = [box((2, 2, 2), True), {"type": "AudioSource"}, look("chest"),
                           {"type": "LevelTask", "source": t["id"], "chestClip": "chest"}]
        self.lm["lastTask"] = t["id"]

    def gate(self, pos, width, slide):
        """A closed gate that the "OpenDoor" tween slides aside."""
        x, z = pos
        self.add(obj("Gate", transform=at(pos), comps=[
            box((width, 3, 1)), look("gate"),
            {"type": "Tween", "id": "OpenDoor", "kind": 0, "to": [x + slide, 0, z], "duration": 3}]))

    def door(self, name, pos, width, component):
        """A door across a passage: touching its handle side opens it; the leaf goes with the handle."""
        leaf_id = ids.take()
        d = self.add(obj(name, transform=at(pos), comps=[box((width, 3, 2.4), True), {"type": component, "door": leaf_id}]))
        d["children"] = [obj("Leaf", oid=leaf_id, comps=[box((width, 3, 0.6)), look("door"), {"type": "Animator"}])]
        return d

    def flags(self, points, first, second):
        for k, p in enumerate(points, 1):
            f = self.add(obj(f"Flag{k}", tag="Flag", transform=at(p)))
            f["components"] = [box((2, 3, 2), True), {"type": "AudioSource", "clip": "flag"},
                               {"type": "LevelFlag", "audioSource": f["id"]}]
            f["children"] = [obj("Look0", comps=[look(first)]), obj("Look1", comps=[look(second)])]

    def volume(self, name, kind, pos, size, model):
        return self.add(obj(name, transform=at(pos), comps=[box(size, True), look(model), {"type": kind}]))

    def stealth(self, sentry, pos, size=(6, 3, 6)):
        """Torchlight round a sentry: stepping in wakes it (its detection widens)."""
        asleep = obj("Unaware")
        sentry.setdefault("children", []).append(asleep)
        self.add(obj(f"Torchlight{sentry['name']}", transform=at(pos), comps=[
            box(size, True), {"type": "vActiveEnemyFromStealth", "stealthTrigger": asleep["id"],
                              "characterAI": sentry["id"]}]))

    def build(self):
        return obj(f"Level{self.index + 1}", children=self.children, comps=[self.lm], active=False)


# One builder per level index. -------------------------------------------------------------------

def first_steps(p):
    p.place("village")
    p.walls(-6, 6, -3, 28, "fence")
    p.props("house", (4, 3, 4), (-3.5, 8), (3.5, 16))
    p.info("NoticeBoard", (3.5, 3), "The elder waits at the old well, at the end of the lane.")
    p.solid("Well", (0, 26.5), (1.6, 1, 1.6), "well")
    p.villager((-4.5, 3))
    p.villager((-4.5, 13))
    p.villager((4.5, 21))
    p.villager((-2.5, 26.5))
    p.decor("log_pile", (-5, 18))
    p.finish((0, 23.5))
    p.path((1.5, 8), (-1.5, 16))


def sword_practice(p):
    p.place("grassland")
    p.walls(-8, 8, -3, 18, "fence")
    p.decor("crate", (-7, -1.5), (7, 16.5))
    p.props("marker", (0.8, 2, 0.8), (-5, 6), (5, 6))
    p.enemy("sword", (-3, 12))
    p.enemy("sword", (3, 12))


def watchtower(p):
    p.place("snow")
    p.timed(1, 30)
    # The tower's parapet round the archer, low enough to shoot over; raiders come up the slope.
    p.solid("ParapetFront", (0, 2), (6, 0.8, 1), "fence")
    p.solid("ParapetLeft", (-3, 0), (1, 0.8, 5), "fence")
    p.solid("ParapetRight", (3, 0), (1, 0.8, 5), "fence")
    p.solid("ParapetBack", (0, -2), (6, 0.8, 1), "fence")
    p.props("pine", (1.5, 3, 1.5), (-9, 12), (9, 14), (-4, 22))
    p.enemy("archer", (-6, 14))
    p.enemy("archer", (0, 16))
    p.enemy("archer", (6, 14))


def ford_road(p):
    p.place("grassland")
    p.horses((2, 1), (-2, 1))
    p.info("StableSign", (-3.5, -1), "Ride through every glowing marker. The last one waits at the fort gate.")
    p.walls(-14, 14, -3, 58, "fence")
    p.props("tree", (2, 3, 2), (-6, 18), (6, 34), (-2, 46))
    p.waypoints((0, 12), (9, 26), (0, 40), (-8, 54))


def bandit_camp(p):
    p.place("grassland")
    p.timed(2, 0)
    p.decor("campfire", (0, 21.5))
    p.decor("crate", (-10.5, 22.5), (10.5, 22.5))
    p.walls(-12, 12, -3, 24, "fence")
    p.props("house", (3, 2.5, 3), (-8, 18), (8, 18))
    p.props("tree", (2, 3, 2), (-9, 6), (9, 8))
    p.enemy("sword", (-4, 12))
    p.enemy("archer", (0, 18))
    p.enemy("sword", (4, 12))


def merchant_escort(p):
    p.place("snow")
    p.companion((2, -1), "merchant")
    p.walls(-6, 6, -3, 34, "stone_wall")
    p.props("stone_wall", (3, 3, 2), (-4.5, 10), (4.5, 20))
    # The bandits are after the merchant's goods but go for whoever they meet first, so a warrior
    # walking ahead draws them off him (bandits that ignored the warrior left him unprotectable).
    p.enemy("sword", (-2, 16))
    p.enemy("sword", (2, 16))
    p.enemy("archer", (0, 28))


def hidden_chest(p):
    p.place("cave")
    p.walls(-9, 9, -3, 22, "fence")
    p.props("house", (4, 3, 3), (-6, 19), (6, 19))
    p.enemy("sword", (-3, 12))
    p.enemy("sword", (3, 12))
    p.task((0, 18), hidden=True)


def night_watch(p):
    # Dusk in the fortress; night falls as the watch begins (the objective's OK loads the patch).
    p.place("fortress", patches=("fortress", "night"))
    p.decor("brazier", (-7, 15), (7, 15), (-7, 35), (7, 35))
    p.walls(-8, 8, -3, 40, "stone_wall")
    # The inner wall with its door, then the postern gate out of the fortress.
    p.solid("InnerWallLeft", (-5, 16), (6, 3, 1))
    p.solid("InnerWallRight", (5, 16), (6, 3, 1))
    p.door("InnerDoor", (0, 16), 4, "DoorHandle")
    p.solid("PosternWallLeft", (-5, 36), (6, 3, 1))
    p.solid("PosternWallRight", (5, 36), (6, 3, 1))
    p.door("PosternGate", (0, 36), 4, "DoorOpen")
    # A courier's horse left saddled in the yard, off the sentries' beat.
    p.horses((-2, 1))
    for sentry, torch in ((p.enemy("sword", (-5, 8), fieldOfView=60, maxDetectDistance=3, minDetectDistance=1.2,
                                   distanceToLostTarget=6), (-5, 8)),
                          (p.enemy("sword", (5, 26), fieldOfView=60, maxDetectDistance=3, minDetectDistance=1.2,
                                   distanceToLostTarget=6), (5, 26))):
        p.stealth(sentry, torch)


def bridge_riders(p):
    p.place("grassland")
    p.horses((2, 1), (-2, 1), (0, 3))
    # The bridge's planks between its rails, across the river.
    p.decor("bridge", *[(x, z) for x in (-0.75, 0.75) for z in (14.75, 16.25, 17.75, 19.25, 20.75, 22.25)])
    p.walls(-10, 10, -3, 40, "fence")
    p.volume("RiverLeft", "SwimVolume", (-6, 18), (8, 2, 8), "water")
    p.volume("RiverRight", "SwimVolume", (6, 18), (8, 2, 8), "water")
    p.solid("BridgeRailLeft", (-2.5, 18), (1, 1.2, 8), "fence")
    p.solid("BridgeRailRight", (2.5, 18), (1, 1.2, 8), "fence")
    p.enemy("sword", (-3, 28))
    p.enemy("sword", (3, 28))
    p.path((0, 11), (0, 24))


def gatekeepers(p):
    p.place("fortress")
    p.walls(-10, 10, -3, 34, "fence")
    p.decor("brazier", (-3.5, 22.5), (3.5, 22.5))
    p.solid("FortWallLeft", (-6.5, 24), (7, 4, 1))
    p.solid("FortWallRight", (6.5, 24), (7, 4, 1))
    p.gate((0, 24), 6, 6)
    # The gate's guards came out on horseback: one horse waits riderless inside the outer fence.
    p.horses((-2, 1))
    p.enemy("sword", (-3, 12))
    p.enemy("sword", (3, 12))
    p.task((0, 30), hidden=False)


def river_crossing(p):
    p.place("snow")
    p.timed(2, 30)
    p.walls(-12, 12, -3, 30, "fence")
    p.volume("River", "SwimVolume", (0, 10), (24, 2, 6), "water")
    p.props("tree", (2, 3, 2), (-8, 3), (8, 20))
    p.enemy("sword", (-4, 18))
    p.enemy("sword", (4, 18))
    p.enemy("archer", (0, 24))


def cliff_archer(p):
    p.place("snow")
    p.solid("CliffEdge", (0, 2.5), (10, 0.8, 1), "fence")
    p.solid("CliffLeft", (-5, 0), (1, 0.8, 6), "fence")
    p.solid("CliffRight", (5, 0), (1, 0.8, 6), "fence")
    # Standing at the lookout offers the eagle eye: the action button slows time for an aimed shot.
    p.volume("Lookout", "GenericActionTrigger", (0, 0.5), (4, 2, 3), "marker")
    # The eagle eye leaves its dummy bow where it holds it: held so that it then lies on the ground
    # at the lookout, flat, rather than hanging in the air where the camera is.
    eye, pitch = [0, 4, -3], 25
    dummy = obj("DummyBow", transform={"position": under_pitched(eye, pitch, (0.6, 0.02, 0.5)), "rotation": [-pitch, 0, 0]},
                comps=[look("arrow")])
    p.add(obj("ActionCamera", oid=ACTION_CAMERA, active=False, transform={"position": eye, "rotation": [pitch, 0, 0]},
              comps=[{"type": "CustomActionCamera", "dummyGun": dummy["id"]}], children=[dummy]))
    p.props("pine", (1.5, 3, 1.5), (-10, 10), (10, 12))
    p.enemy("archer", (-6, 15))
    p.enemy("archer", (-2, 17))
    p.enemy("archer", (2, 17))
    p.enemy("archer", (6, 15))


def smugglers_trail(p):
    p.place("cave")
    p.minimap()
    p.horses((2, 1), (-2, 1))
    p.walls(-10, 10, -3, 44, "fence")
    p.props("pine", (1.5, 3, 1.5), (-6, 8), (6, 12), (-5, 22), (5, 28), (-6, 36))
    keg = "You touched a powder keg, and it blew up."
    p.forbidden("PowderKeg1", (-5.5, 12), keg, (1.5, 1.5, 1.5))
    p.forbidden("PowderKeg2", (4.5, 30), keg, (1.5, 1.5, 1.5))
    p.enemy("sword", (-3, 18))
    p.enemy("sword", (3, 18))
    p.enemy("sword", (0, 38))


def farm_raiders(p):
    p.place("village")
    p.timed(3, 0)
    p.walls(-14, 14, -3, 28, "fence")
    p.cart("Cart1", (-11.5, 2))
    p.cart("Cart2", (11.5, 14))
    # The farm's horse, loose in the yard since the raiders came.
    p.horses((-2, 1))
    p.villager((-12, 24))
    p.villager((12, 25))
    p.props("fence", (6, 1.2, 1), (-7, 9), (7, 9))
    p.props("house", (4, 3, 4), (-10, 22), (10, 22))
    p.enemy("sword", (-5, 12))
    p.enemy("sword", (5, 12))
    p.enemy("archer", (-2, 18))
    p.enemy("archer", (2, 18))


def burning_village(p):
    p.place("village")
    p.companion((2, -1))
    p.walls(-10, 10, -3, 28, "fence")
    p.props("house", (4, 3, 4), (-6, 8), (6, 16), (-6, 22))
    fire = "You walked into the fire."
    p.forbidden("Fire1", (-6, 11.5), fire, (3, 2, 2), "fire")
    p.forbidden("Fire2", (6, 12.5), fire, (3, 2, 2), "fire")
    p.villager((-8.5, 1))
    p.villager((8.5, 3))
    p.enemy("sword", (-4, 14))
    p.enemy("sword", (4, 20))
    p.enemy("archer", (0, 24))


def hill_fort(p):
    p.place("fortress")
    p.timed(2, 0)
    p.walls(-10, 10, -3, 34, "fence")
    # The fort has no gate on this side: its wall is climbed where the stones are rough.
    p.solid("FortWallLeft", (-6, 14), (8, 4, 1))
    p.solid("FortWallRight", (6, 14), (8, 4, 1))
    p.solid("RoughStones", (0, 14), (4, 4, 1), "climb_wall")
    p.volume("ClimbingWall", "ClimbVolume", (0, 14), (4.6, 6, 3), "climb_wall")
    p.enemy("sword", (-4, 22))
    p.enemy("sword", (4, 22))
    p.enemy("archer", (0, 28))


def war_chest(p):
    p.place("snow")
    p.horses((2, 1), (-2, 1))
    p.walls(-12, 12, -3, 44, "fence")
    p.props("house", (4, 3, 3), (-7, 10), (7, 24))
    p.enemy("sword", (-3, 14))
    p.enemy("sword", (3, 14))
    p.task((0, 40), hidden=True)


def banners_field(p):
    p.place("grassland")
    p.walls(-14, 14, -3, 30, "fence")
    p.props("tree", (2, 3, 2), (-10, 14), (10, 6))
    p.flags([(-8, 10), (8, 18), (0, 26)], "flag", "marker")
    p.enemy("sword", (-4, 14))
    p.enemy("sword", (4, 14))
    p.enemy("archer", (0, 20))


def citadel_gate(p):
    p.place("fortress")
    p.walls(-10, 10, -3, 36, "fence")
    p.decor("brazier", (-3.5, 22.5), (3.5, 22.5))
    p.solid("CitadelWallLeft", (-6.5, 24), (7, 4, 1))
    p.solid("CitadelWallRight", (6.5, 24), (7, 4, 1))
    p.gate((0, 24), 6, 6)
    p.enemy("sword", (-3, 12))
    p.enemy("sword", (3, 12))
    p.enemy("archer", (-5, 18))
    p.enemy("archer", (5, 18))
    p.task((0, 31), hidden=False)


def last_stand(p):
    p.place("snow")
    p.walls(-14, 14, -3, 32, "fence")
    ring = [(-12, 4), (12, 4), (-12, 12), (12, 12), (-12, 20), (12, 20), (-12, 28), (12, 28), (-6, 30), (6, 30), (0, 30)]
    p.flags(ring, "flag_taken", "flag")
    p.enemy("sword", (-4, 14))
    p.enemy("sword", (4, 14))
    p.enemy("archer", (-2, 22))
    p.enemy("archer", (2, 22))


LEVELS = [first_steps, sword_practice, watchtower, ford_road, bandit_camp, merchant_escort, hidden_chest,
          night_watch, bridge_riders, gatekeepers, river_crossing, cliff_archer, smugglers_trail, farm_raiders,
          burning_village, hill_fort, war_chest, banners_field, citadel_gate, last_stand]


def level(i, build):
    p = Place(i)
    build(p)
    return p.build()
