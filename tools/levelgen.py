#!/usr/bin/env python3
"""Writes the campaign's level templates, the level manager's lists and the bonus wall tables from one plain
plan, content/levels.plan, so that forty levels stay editable as a few lines each.

    tools/levelgen.py            write the files
    tools/levelgen.py --check    write nothing; exit 1 and name every file that differs from what the plan makes

The plan, line by line (a '#' starts a comment; indentation is only for the eye):

    tutorials N                  the first N ordered levels are tutorials (the drag hint shows on them)
    previous N                   how many recently played levels the level manager remembers
    walls NAME                   a bonus wall table (content/assets/levelend/NAME.json); the tables serve in
      H/R H/R ...                the order written, one more table for each time a player reaches the podium;
                                 each H/R is one wall: the number on its columns and the money each column pays
    level NAME                   an ordered level, in campaign order (content/templates/levels/NAME.json)
    random NAME                  a level of the random pool, played in order once the campaign is done
      length L                   the road's length (10 world units a road piece; the bonus section follows)
      note TEXT                  what the level is for; written at the top of its file
      KIND X Z [key=value ...]   one piece at lane x X, distance z Z along the road (see KINDS below)

Numbers in the plan are world units (the figure runs 10 a second at base speed). A piece's options are
listed with its kind in KINDS; `name=` names any piece.
"""
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PLAN = ROOT / "content" / "levels.plan"
LEVELS_DIR = ROOT / "content" / "templates" / "levels"
LEVEL_MANAGER = ROOT / "content" / "templates" / "managers" / "LevelManager.json"
WALLS_DIR = ROOT / "content" / "assets" / "levelend"
SECTION = ROOT / "content" / "templates" / "levelend" / "LevelEndSection.json"

PIECE_LENGTH = 10          # a road piece is 10 long, centred on its z
GAP_BEYOND_ROAD = 272      # the empty road that fails a run lies just beyond the bonus section's podium


class PlanError(Exception):
    pass


# An option: (path inside the template, component, field, kind of value).
def opt(path, component, field, kind=float):
    return (path, component, field, kind)


UPGRADE_TYPES = {"FireRate", "BulletDamage", "BulletRange", "BulletSpeed", "Spread", "Bounce", "GunCount"}
HIT_TYPES = {"HitCount", "BulletDamage"}


def upgrade_type(v):
    if v not in UPGRADE_TYPES:
        raise ValueError(f"an upgrade type, one of {', '.join(sorted(UPGRADE_TYPES))}")
    return v


def hit_type(v):
    if v not in HIT_TYPES:
        raise ValueError(f"a hit type, one of {', '.join(sorted(HIT_TYPES))}")
    return v


def boolean(v):
    if v not in ("true", "false"):
        raise ValueError("true or false")
    return v == "true"


def door_options(path):
    return {"value": opt(path, "UpgradeDoor", "doorStartValue"),
            "type": opt(path, "UpgradeDoor", "upgradeType", upgrade_type),
            "hit": opt(path, "UpgradeDoor", "bulletHitType", hit_type),
            "shield": opt(path, "UpgradeDoor", "obstacleHitCount", int)}


def stat_door_options(component):
    return {"start": opt("", component, "startValue"), "max": opt("", component, "maxValue")}


# Every kind a plan may place: its template and the options it takes. `passfx` kinds get the gold sparks
# (and, with coins=N, N money a point of value) that a door's pass sends up, as a sibling object that outlives
# the door; `coins=0` keeps the sparks and pays nothing.
KINDS = {
    "obstacle":    ("road/DefaultObstacle", {}),
    "bump":        ("road/BumpObstacle", {}),
    "wall":        ("road/WallObstacle", {}),
    "speed":       ("road/SpeedZone", {"power": opt("", "SpeedZoneInteractable", "power"),
                                       "duration": opt("", "SpeedZoneInteractable", "duration")}),
    "slowpad":     ("road/SpeedOverrideZone", {"speed": opt("", "SpeedOverrideZoneInteractable", "speedValue")}),
    "wood":        ("targets/PlaneWood", {}),
    "glass":       ("targets/PlaneGlass", {}),
    "stone":       ("targets/PlaneStone", {}),
    "hand1":       ("targets/HandObstacle1", {"hits": opt("", "HandObstacle", "hitCount", int)}),
    "hand3":       ("targets/HandObstacle3", {"hits": opt("", "HandObstacle", "hitCount", int)}),
    "spinner":     ("targets/HandObstacleSpinner", {"hits": opt("", "HandObstacle", "hitCount", int)}),
    "coingate":    ("doors/CoinGate", door_options("Door")),
    "upgrade":     ("doors/UpgradeDoor", door_options("")),
    "shielded":    ("doors/UpgradeDoorShielded", door_options("")),
    "dual":        ("doors/DualUpgradeDoor", {"left": opt("Left", "UpgradeDoor", "doorStartValue"),
                                              "right": opt("Right", "UpgradeDoor", "doorStartValue")}),
    "star3":       ("doors/StarDoor3", {}),
    "star5":       ("doors/StarDoor5", {}),
    "firerate":    ("doors/FireRateDoor", stat_door_options("FireRateDoor")),
    "range":       ("doors/RangeDoor", stat_door_options("RangeDoor")),
    "rangemoving": ("doors/RangeDoorMoving", stat_door_options("RangeDoor")),
    "handdoor":    ("doors/HandDoor", {}),
    "counted":     ("collectables/CountedCollectable", {"count": opt("", "DefaultCollectable", "count", int),
                                                        "bullet": opt("", "DefaultCollectable", "interactBullet", boolean)}),
    "money":       ("collectables/MoneyGroup", {"value": opt("", "CollectableMoney", "valuePerMoney", int)}),
}
PASS_EFFECT = {"upgrade": [""], "shielded": [""], "dual": ["Left", "Right"], "star3": [""], "star5": [""]}
# Kinds built here rather than from one template: a slow stretch of any length, and a capacity block with
# the side lane its pieces slide along into the capacity door (on the block's side of the road) and a slow
# stretch beside it, so that the pieces reach the door before the figure does.
SPECIAL = {"slow": {"length": float, "speed": float}, "capacity": {"value": float}}


def number(v):
    f = float(v)
    return int(f) if f == int(f) else f


def parse_value(raw, kind):
    if kind is float:
        return number(raw)
    if kind is int:
        return int(raw)
    return kind(raw)


def parse_plan(text, source="content/levels.plan"):
    plan = {"tutorials": 0, "previous": 0, "walls": [], "levels": [], "random": []}
    level = None
    walls = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = f"{source}:{lineno}"
        words = line.split()
        head = words[0]
        try:
            if head in ("tutorials", "previous"):
                plan[head] = int(words[1])
                walls = level = None
            elif head == "walls":
                walls = {"name": words[1], "data": []}
                plan["walls"].append(walls)
                level = None
            elif head in ("level", "random"):
                level = {"name": words[1], "length": None, "note": "", "pieces": [], "where": where}
                plan["levels" if head == "level" else "random"].append(level)
                walls = None
            elif walls is not None and "/" in head:
                for w in words:
                    h, r = w.split("/")
                    walls["data"].append({"hardness": int(h), "reward": int(r)})
            elif level is None:
                raise PlanError(f"'{head}' outside a level")
            elif head == "length":
                level["length"] = number(words[1])
            elif head == "note":
                level["note"] = line[len("note"):].strip()
            else:
                level["pieces"].append(parse_piece(words, where))
        except PlanError as e:
            raise PlanError(f"{where}: {e}") from None
        except (IndexError, ValueError, OverflowError) as e:
            raise PlanError(f"{where}: cannot read '{line}' ({e})") from None
    for lv in plan["levels"] + plan["random"]:
        if lv["length"] is None or lv["length"] <= 0 or lv["length"] % PIECE_LENGTH:
            raise PlanError(f"{lv['where']}: level {lv['name']} needs a length, a positive multiple of {PIECE_LENGTH}")
        for p in lv["pieces"]:
            if not 0 < p["z"] < lv["length"]:
                raise PlanError(f"{p['where']}: z {p['z']} lies outside the road (0..{lv['length']})")
    for item in plan["levels"] + plan["random"] + plan["walls"]:
        # Names become file names: letters and digits only, so that none writes outside its folder.
        if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", item["name"]):
            raise PlanError(f"{source}: '{item['name']}' is not a name (letters, digits and _)")
    names = [lv["name"] for lv in plan["levels"] + plan["random"]]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        raise PlanError(f"{source}: levels named twice: {', '.join(sorted(dup))}")
    if not plan["levels"]:
        raise PlanError(f"{source}: no ordered level")
    if not plan["walls"]:
        raise PlanError(f"{source}: no wall table")
    return plan


def parse_piece(words, where):
    kind = words[0]
    if kind not in KINDS and kind not in SPECIAL:
        raise PlanError(f"unknown kind '{kind}' (kinds: {', '.join(sorted(list(KINDS) + list(SPECIAL)))})")
    if len(words) < 3:
        raise PlanError(f"{kind} needs a lane x and a distance z")
    piece = {"kind": kind, "x": number(words[1]), "z": number(words[2]), "opts": {}, "name": None,
             "coins": 1, "where": where}
    known = SPECIAL.get(kind) or KINDS[kind][1]
    for w in words[3:]:
        if "=" not in w:
            raise PlanError(f"'{w}' is not key=value")
        key, value = w.split("=", 1)
        if key == "name":
            piece["name"] = value
        elif key == "coins" and kind in PASS_EFFECT:
            piece["coins"] = int(value)
        elif key in known:
            kind_of = known[key] if kind in SPECIAL else known[key][3]
            try:
                piece["opts"][key] = parse_value(value, kind_of)
            except ValueError as e:
                raise PlanError(f"{kind} {key}={value}: expected {e if str(e) else kind_of.__name__}") from None
        else:
            extra = ["name"] + (["coins"] if kind in PASS_EFFECT else [])
            raise PlanError(f"{kind} has no option '{key}' (options: {', '.join(sorted(list(known) + extra))})")
    return piece


def at(x, y, z):
    return {"position": [number(x), number(y), number(z)]}


def flat_box(name, pos, scale, color, tiling, sorting, lit):
    renderer = {"type": "MeshRenderer", "primitive": "Box",
                "materials": [{"color": color, "tiling": tiling, "floats": {"_Checker": 0.25}}]}
    if not lit:
        renderer["lit"] = False
    renderer["sortingOrder"] = sorting
    return {"name": name, "transform": {"position": pos, "scale": scale}, "components": [renderer]}


def sparks_effect(name, door_path, component_field, component, coins):
    return {"name": name,
            "components": [{"type": "DoorPassEffect",
                            component_field: {"path": door_path, "component": component},
                            "particle": {"path": f"{name}/Sparks", "component": "ParticleSystem"},
                            "sfxData": {"asset": "sfx/Coin"},
                            "coinValuePerPoint": coins}],
            "children": [{"name": "Sparks", "components": [{
                "type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.1,
                "emissionRate": 0, "burstCount": 0, "maxParticles": 60, "lifetime": 1.0, "startSpeed": 6.0,
                "direction": [0, 1, 0], "spreadAngle": 45, "radius": 0.4, "gravity": 9.0, "startSize": 0.3,
                "endSize": 0.05, "startColor": "#FFD23F", "endColor": "#FFB30000"}]}]}


def build_piece(p, name):
    """The level children one plan line makes."""
    kind, x, z, o = p["kind"], p["x"], p["z"], p["opts"]
    if kind == "slow":
        length = o.get("length", 20)
        return [{"name": name, "transform": at(x, 0, z),
                 "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                                 "size": [4, 3, number(length)]},
                                {"type": "PlayerDetector"},
                                {"type": "SpeedOverrideZoneInteractable",
                                 "playerDetector": {"path": name, "component": "PlayerDetector"},
                                 "speedValue": o.get("speed", 5)}],
                 "children": [flat_box("Pad", [0, 0.015, 0], [4, 0.02, number(length)], "#7A5CFF60",
                                       [2, number(length)], -1, lit=False)]}]
    if kind == "capacity":
        # The block on the road; its pieces fly out to the lane beside the road on the block's side and
        # slide forward along it into the door at the lane's far end.
        side = -1 if x <= 0 else 1
        holder = {"template": "doors/CapacityHolder", "name": name, "transform": at(x, 0, z)}
        if "value" in o:
            holder["overrides"] = [{"path": "", "component": "CapacityCollectableHolder",
                                    "fields": {"targetValue": o["value"]}}]
        lane = flat_box(f"{name}Lane", [number(5.5 * side), 0.05, number(z + 8)], [1.4, 0.1, 22], "#1B2233",
                        [1, 11], -2, lit=True)
        door = {"template": "doors/CapacityDoor", "name": f"{name}Door", "transform": at(5.5 * side, 0, z + 17)}
        # The road slows past the block, so that the pieces reach the door before the figure does.
        slow = build_piece({"kind": "slow", "x": 0, "z": z + 7.5, "opts": {"length": 29, "speed": 3}}, f"{name}Slow")
        return [holder, lane, door] + slow
    template, known = KINDS[kind]
    child = {"template": template, "name": name, "transform": at(x, 0, z)}
    overrides = {}
    for key, value in o.items():
        path, component, field, _ = known[key]
        overrides.setdefault((path, component), {})[field] = value
    if overrides:
        child["overrides"] = [{"path": path, "component": component, "fields": fields}
                              for (path, component), fields in overrides.items()]
    out = [child]
    for sub in PASS_EFFECT.get(kind, []):
        door_path = f"{name}/{sub}" if sub else name
        star = kind.startswith("star")
        out.append(sparks_effect(f"{name}{sub}PassSparks", door_path, "starDoor" if star else "upgradeDoor",
                                 "StarUpgradeDoor" if star else "UpgradeDoor", p["coins"]))
    return out


def default_name(kind):
    return {"obstacle": "Block", "bump": "Bump", "wall": "Wall", "speed": "SpeedZone", "slowpad": "SlowPad",
            "slow": "SlowStretch", "wood": "WoodPlane", "glass": "GlassPlane", "stone": "StonePlane",
            "hand1": "HandObstacle", "hand3": "HandObstacle", "spinner": "Spinner", "coingate": "CoinGate",
            "upgrade": "UpgradeDoor", "shielded": "ShieldedDoor", "dual": "DualDoor", "star3": "StarDoor",
            "star5": "StarDoor", "firerate": "FireRateDoor", "range": "RangeDoor", "rangemoving": "MovingRangeDoor",
            "handdoor": "HandDoor", "counted": "Count", "money": "Money", "capacity": "Capacity"}[kind]


def build_level(lv):
    length = lv["length"]
    road = [{"template": "road/RoadPiece", "name": f"Piece{i + 1}", "transform": at(0, 0, PIECE_LENGTH * i + 5)}
            for i in range(int(length // PIECE_LENGTH))]
    road.append({"name": "StartLine", "transform": {"position": [0, 0.01, 1.6], "scale": [4, 0.02, 0.45]},
                 "components": [{"type": "MeshRenderer", "primitive": "Box", "materials": [{"color": "#FFFFFF"}],
                                 "lit": False, "sortingOrder": -1}]})
    road.append({"name": "FinishLine", "transform": {"position": [0, 0.01, number(length - 0.5)], "scale": [4, 0.02, 1.0]},
                 "components": [{"type": "MeshRenderer", "primitive": "Box",
                                 "materials": [{"color": "#FFFFFF", "tiling": [8, 2], "floats": {"_Checker": 0.9}}],
                                 "lit": False, "sortingOrder": -1}]})
    children = [{"name": "Road", "transform": at(0, 0, 0), "children": road},
                {"name": "PlayerHolder", "transform": at(0, 0, 0),
                 "components": [{"type": "PlayerHolder", "playerParent": {"template": "player/Player"}}]}]
    counts = {}
    used = set()
    for p in sorted(lv["pieces"], key=lambda p: p["z"]):
        if p["name"]:
            name = p["name"]
        else:
            base = default_name(p["kind"])
            counts[base] = counts.get(base, 0) + 1
            name = f"{base}{counts[base]}"
        if name in used:
            raise PlanError(f"{p['where']}: a second piece named {name} in {lv['name']}")
        used.add(name)
        children += build_piece(p, name)
    children.append({"template": "levelend/LevelEnd", "name": "LevelEnd", "transform": at(0, 0, length)})
    children.append({"template": "road/EmptyRoad", "transform": at(0, 0, length + GAP_BEYOND_ROAD)})
    return {"name": lv["name"], "components": [{"type": "Level"}], "children": children}


HEADER = "// Written by tools/levelgen.py from content/levels.plan; edit the plan, not this file.\n"


def level_text(lv):
    note = f"// {lv['name']}: {lv['note']}\n" if lv["note"] else ""
    return HEADER + note + json.dumps(build_level(lv), indent=2) + "\n"


def level_manager_text(plan):
    doc = {"name": "LevelManager", "components": [{
        "type": "LevelManager",
        "levelList": [{"template": f"levels/{lv['name']}"} for lv in plan["levels"]],
        "randomLevelList": [{"template": f"levels/{lv['name']}"} for lv in plan["random"]],
        "tutorialLevelCount": plan["tutorials"],
        "previousLevelCount": plan["previous"]}]}
    return HEADER + json.dumps(doc, indent=2) + "\n"


def walls_text(table, index):
    rows = ",\n".join(f'    {{"hardness": {d["hardness"]}, "reward": {d["reward"]}}}' for d in table["data"])
    return (HEADER + f"// The bonus section's walls after {index} completed sections: the number on each wall's columns\n"
            "// and the money each column pays; the last wall repeats for any further walls.\n"
            '{\n  "type": "BonusWallValues",\n  "dataList": [\n' + rows + "\n  ]\n}\n")


def section_text(plan, current):
    """The section template with its list of wall tables set to the plan's, the rest of it untouched."""
    items = ",\n".join(f'        {{\n          "asset": "levelend/{t["name"]}"\n        }}' for t in plan["walls"])
    new, n = re.subn(r'("bonusWallValuesList":\s*\[)(.*?)(\n\s*\])', lambda m: m.group(1) + "\n" + items + m.group(3),
                     current, count=1, flags=re.S)
    if n != 1:
        raise PlanError(f"{SECTION.relative_to(ROOT)}: no bonusWallValuesList to set")
    return new


def outputs(plan):
    files = {}
    for lv in plan["levels"] + plan["random"]:
        files[LEVELS_DIR / f"{lv['name']}.json"] = level_text(lv)
    files[LEVEL_MANAGER] = level_manager_text(plan)
    for i, t in enumerate(plan["walls"]):
        files[WALLS_DIR / f"{t['name']}.json"] = walls_text(t, i)
    files[SECTION] = section_text(plan, SECTION.read_text(encoding="utf-8"))
    return files


def stale(plan):
    """Generated files the plan no longer makes: level templates and wall tables it does not name."""
    keep = {LEVELS_DIR / f"{lv['name']}.json" for lv in plan["levels"] + plan["random"]}
    keep |= {WALLS_DIR / f"{t['name']}.json" for t in plan["walls"]}
    old = [p for p in LEVELS_DIR.glob("*.json")] + [p for p in WALLS_DIR.glob("BonusWalls*.json")]
    return [p for p in old if p not in keep and p.read_text(encoding="utf-8").startswith(HEADER)]


def main(argv):
    check = "--check" in argv[1:]
    try:
        plan = parse_plan(PLAN.read_text(encoding="utf-8"))
        files = outputs(plan)
    except (PlanError, OSError) as e:
        print(f"levelgen: {e}", file=sys.stderr)
        return 2
    differ = [p for p, text in files.items() if not p.exists() or p.read_text(encoding="utf-8") != text]
    old = stale(plan)
    if check:
        for p in differ:
            print(f"levelgen: {p.relative_to(ROOT)} differs from what content/levels.plan makes", file=sys.stderr)
        for p in old:
            print(f"levelgen: {p.relative_to(ROOT)} is no longer in content/levels.plan", file=sys.stderr)
        if differ or old:
            print("levelgen: run tools/levelgen.py and commit what it writes", file=sys.stderr)
        return 1 if differ or old else 0
    for p in differ:
        p.write_text(files[p], encoding="utf-8")
    for p in old:
        p.unlink()
    print(f"levelgen: {len(plan['levels'])} levels, {len(plan['random'])} random, {len(plan['walls'])} wall tables; "
          f"{len(differ)} files written, {len(old)} removed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
