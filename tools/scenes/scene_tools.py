"""Shared pieces of the story-one scene script: object ids, objects, bindings and template copies."""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates")


class Ids:
    def __init__(self):
        self.next = 1

    def take(self):
        self.next += 1
        return self.next - 1


# The loading screens' tips, one list for every scene (the splash's own copy too), since the screens
# take turns through it: each load shows the next tip.
TIPS = ["Tip: walk up to an enemy and tap Attack; keep moving between blows.",
        "Tip: the bow reaches far; keep your distance from swordsmen.",
        "Tip: a horse outruns any enemy on foot. Mount where the road is long.",
        "Tip: banners are taken by walking through them.",
        "Tip: a finished level pays its coins even when you retry it.",
        "Tip: the great sword hits hard but swings slowly."]

ids = Ids()
GSM, ROSTER, PLAYER_LINK = ids.take(), ids.take(), ids.take()


def obj(name, rect=None, children=None, comps=None, active=True, oid=None, **extra):
    o = {"id": oid or ids.take(), "name": name}
    if not active:
        o["active"] = False
    if rect:
        o["rect"] = rect
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    o.update(extra)
    return o


def call(target, typ, method, arg=None):
    b = {"target": target, "type": typ, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


def gsm(method, arg=None):
    return call(GSM, "GameStateManager", method, arg)


def remap(tree, fields=(), root_id=None):
    """Copies a template's object tree with fresh ids, following bindings and the named reference fields
    (single ids or lists of ids)."""
    table = {}

    def collect(o):
        if "id" in o:
            table[o["id"]] = root_id if (o is tree and root_id) else ids.take()
        for c in o.get("children", []):
            collect(c)

    def rewrite(o):
        o = json.loads(json.dumps(o))
        o["id"] = table[o["id"]] if "id" in o else ids.take()
        for comp in o.get("components", []):
            for k, v in comp.items():
                if k in fields and isinstance(v, int):
                    comp[k] = table[v]
                elif k in fields and isinstance(v, list):
                    comp[k] = [table[x] for x in v]
                elif isinstance(v, list):
                    for b in v:
                        if isinstance(b, dict) and "target" in b:
                            b["target"] = table[b["target"]]
        o["children"] = [rewrite(c) for c in o.get("children", [])]
        if not o["children"]:
            del o["children"]
        return o

    collect(tree)
    return rewrite(tree)


def template(name):
    with open(os.path.join(TEMPLATES, name)) as f:
        return json.load(f)["object"]


def write_scene(name, scene):
    """Writes content/scenes/NAME.json as the scripts always have; with --check on the command line,
    only compares it with what is committed and exits 1 when they differ (a hand edit of the scene,
    or a change to its script that was never run)."""
    out = os.path.join(ROOT, "content", "scenes", name + ".json")
    text = json.dumps(scene, indent=1) + "\n"
    rel = os.path.relpath(out, ROOT)
    if "--check" in sys.argv[1:]:
        try:
            with open(out) as f:
                committed = f.read()
        except OSError as e:
            sys.exit(f"{rel} cannot be read: {e.strerror}")
        if committed != text:
            script = os.path.relpath(os.path.abspath(sys.argv[0]), ROOT)
            sys.exit(f"{rel} is not what {script} writes: change the script rather than the scene, "
                     f"run it, and commit the scene it writes")
        print(rel, "is what its script writes")
        return
    with open(out, "w") as f:
        f.write(text)
    print("wrote", rel)
