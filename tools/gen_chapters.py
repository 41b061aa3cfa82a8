#!/usr/bin/env python3
"""Writes the two play scenes, assets/scenes/game.json (the house) and game2.json (the village),
from the descriptions below. Run it after changing a description and commit both outputs:
the JSON files are what the game loads.

    tools/gen_chapters.py            write both scenes
    tools/gen_chapters.py --check    exit 1 when a committed scene differs from its description

Units are metres; y is up, +z north, +x east. Door gaps are DOOR_WIDTH wide and OPENING_HEIGHT high.
"""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (DOOR_WIDTH, OPENING_HEIGHT, Scene, box, comp, door, floor, item, lamp, mesh, moonlight, obj,
                       prop, stairs, trigger_volume, wall)

# The subsystems whose types this source tree registers: each registers its types in
# src/<subsystem>/<subsystem>.cpp. A subsystem that has not landed yet leaves its components out
# of the scenes (and the committed scenes go stale, which the test suite reports, once it lands).
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
AVAILABLE = {sub for sub in ("state", "items", "player", "sequences", "ui", "services", "world", "enemies")
             if os.path.isfile(os.path.join(SOURCE, sub, sub + ".cpp"))}

# The navmesh's agent is the player's capsule (resources/player/FPSController.json) with a little
# room to spare, so a path the autopilot follows keeps the capsule clear of the props it passes; a
# corner it cuts by its reach of a path corner is then slid round, not walked into.
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
with open(os.path.join(ASSETS, "resources", "player", "FPSController.json")) as f:
    CAPSULE_RADIUS = next(c["radius"] for c in json.load(f)["components"] if c["type"] == "CharacterController")
PATH_CLEARANCE = 0.1

NAV_HOUSE = {"agentRadius": round(CAPSULE_RADIUS + PATH_CLEARANCE, 3), "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
             "cellSize": 0.1, "cellHeight": 0.1, "avoidance": "low"}
NAV_VILLAGE = NAV_HOUSE

UPPER = 3.2          # the upper floor's walking height in the house
STOREY = 3.0         # ground-floor walls reach the underside of the upper slab
GAP = (DOOR_WIDTH, OPENING_HEIGHT)
# Doors swing almost flat against their wall, so an open one stands in nobody's way.
DOOR_SWING = 175

SPOT_ITEMS = [("GreenKey", "gm_KeyGreen", "KeyGreen"), ("RedKey", "gm_KeyRed", "KeyRed"),
              ("SpawnScrewdriver", "gm_screwdriver", "Screwdriver"), ("Kusachki", "gm_kusachki", "Kusachki"),
              ("SpawnWheel", "gm_wheel1", "wheel1")]


def gap(at, width=DOOR_WIDTH, height=OPENING_HEIGHT):
    return (at, width, height)


def game_manager(enemy_sets):
    return obj("GameManager", comps=[comp("VariblesGlobalText"), comp("GameLoad"), comp("SaveLoadG"),
                                     comp("enemymanager", enemyList=enemy_sets)])


def canvas(extra=()):
    full = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    skull = obj("IcoSkull", comps=[
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [110, -110],
         "sizeDelta": [120, 120]},
        {"type": "Image", "sprite": "ico_skull", "raycastTarget": False}],
        children=[obj("IcoSkullText", comps=[
            {"type": "RectTransform", "anchoredPosition": [110, 0], "sizeDelta": [120, 80]},
            {"type": "Text", "text": "0", "fontSize": 56, "color": [1, 1, 1, 1]}])])
    return obj("Canvas", comps=[{"type": "Canvas", "referenceResolution": [1920, 1080]}, full],
               children=[skull, obj(None, template="player/MoveControls"), obj(None, template="player/HandControls"),
                         obj(None, template="UI/IcoSetup")] + list(extra) + [panel_block(full)])


def panel_block(full):
    """The panel that blocks the controls during chapter 2's intro: the last child, so it lies above
    them and takes their touches, and clear, so the intro stays in view."""
    return obj("PanelBlock", comps=[dict(full), {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True}])


def spots(scene, places):
    """Candidate spots, three or so per tag; the play-scene start moves each item to one of them."""
    g = scene.group("Spots")
    for tag, _, _ in SPOT_ITEMS:
        for i, p in enumerate(places[tag], 1):
            g.add(obj("spot%s%d" % (tag, i), p, tag=tag))
    for _, name, pickup in SPOT_ITEMS:  # parked out of reach until placed
        scene.add(item(name, [0, -10, 0], pickup))


def landmarks(scene, marks):
    g = scene.group("Landmarks")
    for name, p in marks.items():
        g.add(obj(name, p))


def pursuer(name, template, pos, yaw, controller):
    return obj(name, pos, [0, yaw, 0], template=template, comps=[controller])


def cabinet(name, pos, yaw=0):
    """A wardrobe to hide in: its collider is the tap target and its camera the hidden view, which
    draws over the player's own."""
    return obj(name, pos, [0, yaw, 0], comps=[box([1.2, 2.0, 0.8], center=[0, 1.0, 0], nav=True), mesh("furniture"),
                                              {"type": "Camera", "depth": 1, "fieldOfView": 60},
                                              comp("CameraHide")])


def keypad(scene, x, y, z):
    """Ten keys on a wall facing -x, with the lamps above them."""
    g = scene.group("Keypad")
    layout = ["123", "456", "789", " 0 "]
    for row, keys in enumerate(layout):
        for col, k in enumerate(keys):
            if k != " ":
                g.add(prop("Key" + k, [x, y - 0.15 * row, z + 0.15 * col], [0.04, 0.12, 0.12],
                           comps=[comp("CODE", NameB=k)], colour="key"))
    g.add(obj("CodeColorRed", [x, y + 0.2, z], comps=[mesh("red")]))
    g.add(obj("CodeColorGreen", [x, y + 0.2, z + 0.3], comps=[mesh("green")]))


def bolts(scene, prefix, kind, centre, half_w, half_h, along_x=True):
    g = scene.group(prefix + "Bolts")
    cx, cy, cz = centre
    for i, (dx, dy) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)], 1):
        p = [cx + dx * half_w, cy + dy * half_h, cz] if along_x else [cx, cy + dy * half_h, cz + dx * half_w]
        g.add(prop("%sBolt%d" % (prefix, i), p, [0.08, 0.08, 0.08], comps=[comp(kind)], colour="metal"))


# ---------------------------------------------------------------------------------------------
# Chapter 1: the house. Ground floor: hall (spawn, stairs), kitchen with the pantry behind the weak
# wall, bedroom with the duct to the safe room, main room, workshop behind the red door. Upper
# floor: landing, attic with the safe behind the green door, storage behind the code door. North
# of the house the yard with the car, the shed and the watching camera.

def chapter1():
    s = Scene("game", NAV_HOUSE, AVAILABLE)
    s.add(game_manager(["EnemiesGranny", "EnemiesBoth"]))

    ground = s.group("GroundFloor")
    # One slab under the house and the yard; the garage's and the safe room's overlap it.
    floor(ground, "FloorGround", -12, -8, 14, 36)
    floor(ground, "FloorGarage", 11, 1, 17, 7)
    floor(ground, "FloorSafeSide", -23, -7.5, -11, -0.5)
    wall(ground, "WallSouth", (-12, -8), (12, -8), height=STOREY)
    wall(ground, "WallNorth", (-12, 8), (12, 8), height=STOREY, gaps=[gap(12)])
    wall(ground, "WallWest", (-12, -8), (-12, 8), height=STOREY, gaps=[gap(4, 1.0, 1.2)])  # the duct
    wall(ground, "WallEast", (12, -8), (12, 8), height=STOREY, gaps=[gap(12)])
    # The garage behind the code door, east of the main room.
    wall(ground, "GarageSouth", (12, 1), (17, 1), height=STOREY)
    wall(ground, "GarageNorth", (12, 7), (17, 7), height=STOREY)
    wall(ground, "GarageEast", (17, 1), (17, 7), height=STOREY)
    wall(ground, "WallHallWest", (-4, -8), (-4, 8), height=STOREY, gaps=[gap(4), gap(12)])
    wall(ground, "WallHallEast", (4, -8), (4, 8), height=STOREY, gaps=[gap(4), gap(12)])
    wall(ground, "WallKitchenBedroom", (-12, 0), (-4, 0), height=STOREY)
    wall(ground, "WallMainWorkshop", (4, 0), (12, 0), height=STOREY)
    # The pantry in the kitchen's north-west corner, shut by the weak wall.
    wall(ground, "WallPantry", (-12, 5.5), (-9.5, 5.5), height=STOREY, gaps=[gap(1.25)])
    wall(ground, "WallPantrySide", (-9.5, 5.5), (-9.5, 8), height=STOREY)
    # The stairs rise southwards up the middle of the hall, walled on both sides: the flight is
    # entered only from its foot, by the front door, and left only at its head.
    stairs(ground, "Stairs", -1, 1, 4.5, -4.9, 0, UPPER, 16)
    wall(ground, "WallStairsWest", (-1.1, -4.9), (-1.1, 4.5), height=STOREY)
    wall(ground, "WallStairsEast", (1.1, -4.9), (1.1, 4.5), height=STOREY)
    ground.add(prop("Bench", [-2.8, 0.25, -1], [1.6, 0.5, 0.5], nav=True, colour="wood"))
    ground.add(prop("KitchenTable", [-7, 0.4, 3], [1.6, 0.8, 1.0], nav=True, colour="wood"))
    ground.add(prop("Fridge", [-11.4, 0.9, 1], [0.8, 1.8, 0.8], nav=True, colour="metal"))
    ground.add(prop("Bed", [-9, 0.25, -6.8], [2.0, 0.5, 1.6], nav=True, colour="furniture"))
    ground.add(prop("MainTable", [8, 0.4, 4], [2.0, 0.8, 1.2], nav=True, colour="wood"))
    ground.add(prop("Chair", [6, 0.25, 2.5], [0.5, 0.5, 0.5], nav=True, colour="wood"))
    # A cubby in the main room behind the screwed cover, a cupboard in the kitchen behind the
    # bolted door, the workshop's niche behind the barrel.
    wall(ground, "CubbySideWest", (10, 6.6), (10, 8), height=1.2)
    wall(ground, "CubbySideEast", (11.6, 6.6), (11.6, 8), height=1.2)
    ground.add(prop("CubbyTop", [10.8, 1.3, 7.3], [1.8, 0.2, 1.4], nav=True, colour="furniture"))
    wall(ground, "CupboardSideWest", (-7, 7), (-7, 8), height=1.5)
    wall(ground, "CupboardSideEast", (-5.5, 7), (-5.5, 8), height=1.5)
    ground.add(prop("CupboardTop", [-6.25, 1.6, 7.5], [1.7, 0.2, 1.2], nav=True, colour="furniture"))
    wall(ground, "WallNiche", (9.5, -6.5), (12, -6.5), height=STOREY, gaps=[gap(1.25, 1.3, 1.2)])
    ground.add(prop("Workbench", [10.8, 0.45, -3], [1.0, 0.9, 2.4], comps=[comp("warbench")], nav=True,
                    colour="wood"))

    # The upper slab leaves the stairwell open.
    upper = s.group("UpperFloor")
    floor(upper, "FloorUpperWest", -12, -8, -1.1, 8, top=UPPER)
    floor(upper, "FloorUpperEast", 1.1, -8, 12, 8, top=UPPER)
    floor(upper, "FloorUpperSouth", -1.1, -8, 1.1, -4.9, top=UPPER)
    floor(upper, "FloorUpperNorth", -1.1, 4.5, 1.1, 8, top=UPPER)
    h = 2.8
    wall(upper, "WallUpperSouth", (-12, -8), (12, -8), y0=UPPER, height=h)
    wall(upper, "WallUpperNorth", (-12, 8), (12, 8), y0=UPPER, height=h)
    wall(upper, "WallUpperWest", (-12, -8), (-12, 8), y0=UPPER, height=h)
    wall(upper, "WallUpperEast", (12, -8), (12, 8), y0=UPPER, height=h)
    wall(upper, "WallAttic", (-4, -8), (-4, 8), y0=UPPER, height=h, gaps=[gap(12)])
    wall(upper, "WallUpperEastRooms", (4, -8), (4, 8), y0=UPPER, height=h, gaps=[gap(2.5)])
    # The rails round the stairwell run on past the head of the flight, so a path that turns
    # there turns on the flat.
    wall(upper, "StairRailWest", (-1.1, -6.1), (-1.1, 4.5), y0=UPPER, height=1.0, thick=0.1)
    wall(upper, "StairRailEast", (1.1, -6.1), (1.1, 4.5), y0=UPPER, height=1.0, thick=0.1)
    wall(upper, "StairRailNorth", (-1.1, 4.5), (1.1, 4.5), y0=UPPER, height=1.0, thick=0.1)
    # The safe: a steel box against the attic's north wall, its door slides aside.
    wall(upper, "SafeSideWest", (-11.6, 6.6), (-11.6, 8), y0=UPPER, height=1.3)
    wall(upper, "SafeSideEast", (-9.9, 6.6), (-9.9, 8), y0=UPPER, height=1.3)
    upper.add(prop("SafeTop", [-10.75, UPPER + 1.4, 7.3], [1.9, 0.2, 1.4], nav=True, colour="metal"))

    # Doors. Their hinge is the opening's west or south edge.
    doors = s.group("Doors")
    half = DOOR_WIDTH / 2
    doors.add(door("DoorFront", [-half, 0, 8], 0, comp("Door", Lock=False, Angle=-DOOR_SWING, typeGO="door")))
    doors.add(door("DoorRed", [4, 0, -4 + half], 90, comp("Door", Lock=True, LockNameKey="KeyRed", Angle=DOOR_SWING,
                                                          typeGO="door"), colour="red"))
    doors.add(door("DoorGreen", [-4, UPPER, 4 + half], 90, comp("Door", Lock=True, LockNameKey="KeyGreen",
                                                                Angle=-DOOR_SWING, typeGO="door"), colour="green"))
    doors.add(door("DoorCodeGarage", [12, 0, 4 - half], -90, comp("DoorCode", Angle=DOOR_SWING), colour="metal"))
    doors.add(door("DoorSafe", [-11.42, UPPER, 6.55], 0, comp("DoorSafe", Angle=0), width=1.34, height=1.3,
                   colour="metal"))
    doors.add(obj("Grate", [-11.85, 0, -4], comps=[box([0.05, 1.2, 1.0], center=[0, 0.6, 0], nav=True), mesh("metal"),
                                                     comp("DoorReshetka", Angle=-90)]))
    doors.add(obj("Dver", [8.5, 1.0, 28.95], comps=[box([DOOR_WIDTH, 2.0, 0.05]), mesh("wood")]))
    doors.add(obj("Dver2", [-6.25, 0.72, 6.95], comps=[box([1.5, 1.44, 0.05]), mesh("wood")]))
    doors.add(obj("Krishka", [10.8, 0.6, 6.55], comps=[box([1.6, 1.2, 0.05]), mesh("metal")]))
    bolts(s, "Shed", "screwObject3", [8.5, 1.0, 28.85], 0.55, 0.85)
    bolts(s, "Cupboard", "screwObject4", [-6.25, 0.72, 6.88], 0.65, 0.6)
    bolts(s, "Cover", "screwObject", [10.8, 0.6, 6.48], 0.7, 0.5)
    keypad(s, 11.88, 1.6, 5.0)
    s.add(obj("textcode", [-10.75, 1.5, 7.88], [0, 180, 0], comps=[{"type": "TextMesh", "text": "0000"}]))

    # Breakables: the pantry's weak wall, the barrel in front of the niche, the crate over the
    # second pistol part.
    s.add(prop("WallWeak", [-10.75, 1.05, 5.5], [DOOR_WIDTH, OPENING_HEIGHT, 0.2], comps=[comp("WallBreak")],
               colour="wood"))
    s.add(prop("Barrel", [10.75, 0.6, -6.5], [1.2, 1.2, 0.5], comps=[comp("ActionBochka")], colour="wood"))
    s.add(prop("Crate", [6, 0.5, -7.2], [1.0, 1.0, 1.0], comps=[comp("ActionBox")], colour="wood"))

    # The duct from the bedroom to the safe room: too low for the pursuers, so the navmesh never
    # reaches the room behind it.
    duct = s.group("Duct")
    wall(duct, "DuctSouth", (-17, -4.5), (-12, -4.5), height=1.2)
    wall(duct, "DuctNorth", (-17, -3.5), (-12, -3.5), height=1.2)
    duct.add(prop("DuctTop", [-14.5, 1.3, -4], [5.0, 0.2, 1.2], nav=True, colour="metal"))
    s.add(trigger_volume("Ventilyaciya", [-14.5, 0.6, -4], [4.0, 1.2, 0.9], comp("Ventilyaciya")))
    safe = s.group("SafeRoom")
    wall(safe, "SafeRoomWest", (-23, -7.5), (-23, -0.5), height=STOREY)
    wall(safe, "SafeRoomSouth", (-23, -7.5), (-17, -7.5), height=STOREY)
    wall(safe, "SafeRoomNorth", (-23, -0.5), (-17, -0.5), height=STOREY)
    wall(safe, "SafeRoomEast", (-17, -7.5), (-17, -0.5), height=STOREY, gaps=[gap(3.5, 1.0, 1.2)])
    s.add(trigger_volume("HelpSafeZona", [-18, 1, -4], [1.5, 2, 2], comp("HelpSafeZona")))
    s.add(trigger_volume("HelpSafeZona2", [-20, 1, -4], [2, 2, 4], comp("HelpSafeZona2")))

    # The yard.
    yard = s.group("Yard")
    wall(yard, "FenceWest", (-12, 8), (-12, 36), height=2.5)
    wall(yard, "FenceEast", (14, 8), (14, 36), height=2.5)
    wall(yard, "FenceNorth", (-14, 36), (14, 36), height=2.5)
    wall(yard, "ShedNorth", (6, 34), (11, 34), height=2.6)
    wall(yard, "ShedEast", (11, 29), (11, 34), height=2.6)
    wall(yard, "ShedWest", (6, 29), (6, 34), height=2.6)
    wall(yard, "ShedSouth", (6, 29), (11, 29), height=2.6, gaps=[gap(2.5)])
    yard.add(prop("GardenBench", [-9, 0.25, 31], [1.6, 0.5, 0.5], nav=True, colour="wood"))
    s.add(obj("Car", [0, 0.75, 24], comps=[box([2.0, 1.5, 4.4], nav=True), mesh("car"), comp("ActionCar")],
              children=[obj("NormalCar1_FrontLeftWheel", [-1.0, -0.4, 1.3], comps=[mesh("metal")]),
                        obj("NormalCar1_FrontRightWheel", [1.0, -0.4, 1.3], comps=[mesh("metal")])]))
    s.add(trigger_volume("HelpCar", [0, 1, 17.5], [6, 2, 3], comp("HelpCar")))
    s.add(obj("CameraWatch", [0, 2.8, 8.3], comps=[mesh("metal")]))
    s.add(prop("RedCable", [-3, 1.5, 8.15], [0.3, 1.0, 0.08], comps=[comp("RedCabel")], colour="red"))
    s.add(trigger_volume("Zone1", [0, 1, 24], [10, 2, 10], comp("Zone1")))
    s.add(trigger_volume("Zone2", [8.5, 1, 27], [5, 2, 2.5], comp("Zone2")))
    s.add(trigger_volume("HelpShkaff", [-5.2, 1, -4], [1.6, 2, 2], comp("HelpShkaff")))
    # The wardrobe that hint is about, against the bedroom's south wall, looking into the room.
    s.add(cabinet("Cabinet", [-6, 0, -7.4]))

    # The player, the views and the screen.
    s.add(obj(None, [0, 1, -6], template="player/FPSController"))
    s.add(obj("SpawnPoint", [0, 1, -6]))
    s.add(obj("CameraFPS", [0, 12, -16], [40, 0, 0], comps=[{"type": "Camera", "depth": -1}]))
    s.add(obj("PromoStart", [0, 1.0, -7], comps=[{"type": "NavMeshAgent", "speed": 1.2, "radius": 0.3},
                                                  {"type": "Camera", "depth": 3, "fieldOfView": 60},
                                                  comp("PromoStart")]))
    s.add(obj("benchCushion782q1", [-2.8, 0.55, -1.6]))
    s.add(canvas())
    s.add(obj("AdsController", comps=[comp("InterstitialAd")]))

    # Items that always lie in the same place.
    for name, p, kind in [("gm_molotok", [8, 0.08, -1], "Molotok"), ("gm_wrench01", [6, 0.08, -1], "wrench01"),
                          ("gm_axe", [-11, 0.08, 7], "Axe"), ("gm_tabcode", [-10, 0.05, 6.5], "tabcode"),
                          ("gm_crowbar", [10.75, 0.08, -7.1], "Crowbar"), ("gm_keycar", [-10.75, UPPER + 0.1, 7.3], "keycar"),
                          ("gm_wheel2", [15, 0.25, 4], "wheel2"), ("gm_jerrycan", [8.5, 0.25, 32], "jerrycan")]:
        s.add(item(name, p, kind))
    s.add(prop("gm_partPistol1", [-20, 0.1, -6], [0.3, 0.15, 0.3], comps=[comp("PartPistol")], colour="item"))
    s.add(prop("gm_partPistol2", [6, 0.1, -7.8], [0.3, 0.15, 0.3], comps=[comp("PartPistol")], colour="item"))
    s.add(prop("gm_Pistol", [10.8, 1.0, -3], [0.3, 0.15, 0.3], comps=[comp("Pistol")], colour="item"))
    s.add(prop("gm_battery", [10.8, 0.1, 7.3], [0.2, 0.15, 0.2], comps=[comp("Battery")], colour="item"))
    s.add(prop("gm_energy", [-6.25, 0.15, 7.5], [0.15, 0.25, 0.15], comps=[comp("BankaEnergy")], colour="item"))

    spots(s, {
        "GreenKey": [[-7, 0.85, 3], [6, 0.08, 7], [-2, UPPER + 0.08, 6]],
        "RedKey": [[-8, 0.08, -5], [-2, 0.08, 6], [-10, 0.08, 12]],
        "SpawnScrewdriver": [[-5, 0.08, 7], [7, 0.08, 1], [4, 0.08, 12]],
        "Kusachki": [[-6, 0.08, -1], [0, UPPER + 0.08, -7], [-3, 0.08, -7]],
        "SpawnWheel": [[10, 0.25, 14], [-11, 0.25, 33], [-10, 0.25, -1.5]],
    })
    landmarks(s, {"table45": [8, 0, 5.4], "ChairMainRoom": [6, 0, 1.5], "pumpkin371": [-8, 0, 18],
                  "kitchenFridge": [-10.5, 0, 1.5], "sideTable_4": [-2, UPPER, -6]})
    s.add(obj("PosGrandPA", [-9, 0, 29.5]))

    granny = lambda: pursuer("GrandMA", "enemies/GrandMA", [8, UPPER, -4], 270, comp("HumanMa", interstitialAds="AdsController"))
    grandpa = lambda: pursuer("GrandPA", "enemies/GrandPA", [-9, 0, 29.5], 180, comp("HumanPa", interstitialAds="AdsController"))
    s.add(obj("EnemiesGranny", active=False, children=[granny()]))
    s.add(obj("EnemiesBoth", active=False, children=[granny(), grandpa()]))
    chapter1_furnishings(s)
    chapter1_lights(s)
    return s


def chapter1_lights(s):
    """A house at night: a few bulbs, most rooms dark, moonlight in the yard and at two windows."""
    lights = s.group("Lights")
    ceiling = STOREY - 0.25
    # The hall lamp the intro pulses, over the bench the view walks to.
    lights.add(lamp("LampHall", [-2.5, ceiling, -2.5], intensity=2.2, range_=7, comps=[comp("LightChange")]))
    lights.add(lamp("LampHallNorth", [2.5, ceiling, 5], intensity=1.0, range_=6))
    lights.add(lamp("LampKitchen", [-8, ceiling, 4], intensity=1.1, range_=7))
    lights.add(lamp("LampMainRoom", [8, ceiling, 4], intensity=1.0, range_=7))
    lights.add(lamp("BulbWorkshop", [10.5, ceiling - 0.2, -3], colour="tube", intensity=0.9, range_=6))
    lights.add(lamp("LampAttic", [-8, UPPER + 2.4, 5.5], intensity=0.7, range_=6))
    lights.add(lamp("LampSafeRoom", [-20, ceiling, -4], colour="tube", intensity=1.0, range_=5))
    # The moon over the yard, and what it casts through the bedroom's and the upstairs' windows.
    lights.add(lamp("MoonYard", [0, 14, 26], colour="moon", intensity=0.8, range_=24, shade=False))
    lights.add(lamp("MoonYardWest", [-8, 10, 30], colour="moon", intensity=0.5, range_=14, shade=False))
    lights.add(lamp("MoonBedroom", [-11.2, 1.8, -6], colour="moon", intensity=0.35, range_=4, shade=False))
    lights.add(lamp("MoonUpstairs", [8, UPPER + 1.8, -7.2], colour="moon", intensity=0.3, range_=5, shade=False))




# ---------------------------------------------------------------------------------------------
# Chapter 2: the village. The grandpa's house with its loft up the ladder, the barn behind the
# powered door, two sheds behind the coloured-key doors, the campfire with the meat, the lake with
# the boat to the east and the river with the bridge to the north.

def chapter2():
    s = Scene("game2", NAV_VILLAGE, AVAILABLE)
    s.add(game_manager(["EnemiesGranny", "EnemiesBoth"]))

    land = s.group("Ground")
    floor(land, "FloorVillage", -130, -126, -62, -72)
    floor(land, "FloorFarBank", -112, -62, -78, -48)
    floor(land, "RiverBed", -130, -72, -62, -62, top=-6)
    floor(land, "LakeBed", -62, -126, -44, -48, top=-6)
    wall(land, "FenceWest", (-130, -126), (-130, -72), height=2.5)
    wall(land, "FenceSouth", (-130, -126), (-62, -126), height=2.5)
    wall(land, "FarFenceWest", (-112, -62), (-112, -48), height=2.5)
    wall(land, "FarFenceEast", (-78, -62), (-78, -48), height=2.5)
    wall(land, "FarFenceNorth", (-112, -48), (-78, -48), height=2.5)

    # The bridge, with a hole that wants a board.
    bridge = s.group("Bridge")
    floor(bridge, "BridgeSouth", -96, -72, -94, -68.5)
    floor(bridge, "BridgeNorth", -96, -66.5, -94, -62)
    wall(bridge, "RailWest", (-96, -72), (-96, -62), height=1.0, thick=0.1)
    wall(bridge, "RailEast", (-94, -72), (-94, -62), height=1.0, thick=0.1)
    # The hole's marker hangs in the gap under its near edge, where a player at the edge sees it.
    s.add(obj("FloorHole", [-95, -0.3, -68.6], comps=[box([1.9, 1.2, 0.05], center=[0, -0.6, 0.1]), mesh("wood"),
                                                      comp("ActionWood")]))
    s.add(obj("set_wood", [-95, -0.05, -67.5], comps=[box([1.9, 0.1, 2.6]), mesh("wood")]))
    s.add(trigger_volume("HelpDiraPol", [-95, 1, -70], [1.9, 2, 1.5], comp("HelpDiraPol")))
    s.add(trigger_volume("FallRiver", [-96, -3, -67], [68, 2, 10], comp("game2MostDeathTtrigger")))
    s.add(trigger_volume("FallLake", [-53, -3, -87], [18, 2, 78], comp("game2MostDeathTtrigger")))
    s.add(obj("BridgeFinish", [-95, 1, -55], comps=[box([8, 2, 4], trigger=True), comp("Game2FinishMost")]))

    # The grandpa's house: the dark-key door, the paddle inside; the loft above reached only by
    # the ladder on the north wall (the climb starts where the ladder stands).
    house = s.group("GrandpaHouse")
    wall(house, "HouseSouth", (-100, -102), (-80, -102), height=4.0)
    wall(house, "HouseNorth", (-100, -92), (-80, -92), height=4.0, gaps=[gap(5)])
    wall(house, "HouseWest", (-100, -102), (-100, -92), height=4.0)
    wall(house, "HouseEast", (-80, -102), (-80, -92), height=4.0)
    floor(house, "LoftFloor", -95, -97, -85, -92.1, top=4.2)
    wall(house, "LoftSouth", (-95, -97), (-85, -97), y0=4.2, height=1.5)
    wall(house, "LoftWest", (-95, -97), (-95, -92), y0=4.2, height=1.5)
    wall(house, "LoftEast", (-85, -97), (-85, -92), y0=4.2, height=1.5)
    s.add(door("doorKeyDark", [-95 - DOOR_WIDTH / 2, 0, -92], 0,
               comp("Door", Lock=True, LockNameKey="KeyDark", Angle=DOOR_SWING, typeGO="door")))
    s.add(prop("LadderBroken", [-89.54, 1.2, -91.5], [0.6, 2.4, 0.2], comps=[comp("ladderBroken")], colour="wood"))
    s.add(prop("ladderLong811u82", [-89.54, 2.2, -91.6], [0.6, 4.4, 0.2], comps=[comp("ladder")], colour="wood"))
    s.add(obj("tp_ladder", [-89.5, 5.2, -94]))
    s.add(item("gm_KeyDark", [-88, 4.28, -95.5], "KeyDark"))
    s.add(item("gm_canoe_paddle", [-97, 0.08, -99], "canoePaddle", size=(0.3, 0.1, 1.6)))

    # The barn behind the powered door, its cable on the wall beside it.
    barn = s.group("Barn")
    wall(barn, "BarnSouth", (-122, -112), (-108, -112), height=3.5)
    wall(barn, "BarnNorth", (-122, -100), (-108, -100), height=3.5, gaps=[gap(7)])
    wall(barn, "BarnWest", (-122, -112), (-122, -100), height=3.5)
    wall(barn, "BarnEast", (-108, -112), (-108, -100), height=3.5)
    s.add(door("DoorBarn", [-115 - DOOR_WIDTH / 2, 0, -100], 0, comp("DoorGame2", Angle=-DOOR_SWING, typeGO="door"),
               colour="metal"))
    s.add(prop("PowerCable", [-112.5, 1.5, -99.85], [0.3, 1.0, 0.08], comps=[comp("RedCabel")], colour="red"))
    s.add(obj("CodeDoorGreen", [-115, 2.4, -99.85], comps=[mesh("green")]))
    s.add(obj("textcode", [-121.9, 1.6, -106], [0, 90, 0], comps=[{"type": "TextMesh", "text": "0000"}]))
    s.add(item("gm_Saw", [-118, 0.08, -108], "Saw"))
    s.add(prop("Radio", [-110, 1.0, -110], [0.4, 0.3, 0.2], comps=[
        comp("RadioAchiv"), {"type": "AudioSource", "clip": "Sound/radio", "loop": True, "playOnAwake": True}],
        colour="metal"))

    # Two sheds behind the coloured-key doors: the hammer and the nails.
    sheds = s.group("Sheds")
    for name, x0, key, colour in [("ShedRed", -76, "KeyRed", "red"), ("ShedGreen", -126, "KeyGreen", "green")]:
        wall(sheds, name + "South", (x0, -90), (x0 + 6, -90), height=2.6, gaps=[gap(3)])
        wall(sheds, name + "North", (x0, -84), (x0 + 6, -84), height=2.6)
        wall(sheds, name + "West", (x0, -90), (x0, -84), height=2.6)
        wall(sheds, name + "East", (x0 + 6, -90), (x0 + 6, -84), height=2.6)
        s.add(door("Door" + name, [x0 + 3 - DOOR_WIDTH / 2, 0, -90], 0,
                   comp("Door", Lock=True, LockNameKey=key, Angle=-DOOR_SWING, typeGO="door"), colour=colour))
    s.add(item("gm_molotok", [-73, 0.08, -86], "Molotok"))
    s.add(item("gm_gvozdi", [-123, 0.08, -86], "Gvozi"))

    # The campfire with the big meat and the knife; the plank on the fence.
    s.add(prop("Campfire", [-75, 0.2, -104], [1.2, 0.4, 1.2], nav=True, colour="metal"))
    s.add(prop("MeatBig", [-72, 1.0, -108], [0.6, 0.6, 0.6], comps=[comp("meatbig")], colour="red"))
    s.add(item("gm_meat", [-72, 0.1, -107], "meat"))
    s.add(item("gm_knife", [-77, 0.08, -108], "Knife"))
    s.add(prop("Plank", [-66, 2.0, -124.6], [2.4, 0.3, 0.08], comps=[comp("Wood")], colour="wood"))
    s.add(obj("gm_wood", [-66, 0.08, -123.5], comps=[box([2.4, 0.1, 0.3]), comp("WoodGM"), mesh("wood")]))

    # The boat at the lake shore.
    s.add(prop("Canoe", [-61.5, -0.1, -104], [1.2, 0.6, 4.0], comps=[comp("canoe")], colour="wood"))
    s.add(trigger_volume("game2PaTrigger2", [-66, 1, -104], [4, 2, 8], comp("game2PaTrigger2")))

    # The player, the views and the screen.
    # The player starts behind the barn, out of the pursuers' sight from the grandpa's house.
    s.add(obj(None, [-126, 1, -118], template="player/FPSController"))
    s.add(obj("SpawnPoint", [-126, 1, -118]))
    s.add(obj("CameraFPS", [-96, 30, -130], [45, 0, 0], comps=[{"type": "Camera", "depth": -1}]))
    s.add(obj("PromoGame2", [-125, 2.5, -118], comps=[{"type": "Camera", "depth": 3, "fieldOfView": 60},
                                                      {"type": "AudioSource", "clip": "Sound/promo", "volume": 1},
                                                      comp("PromoGame2")]))
    s.add(obj("PromoSphere", [-90, 1, -100]))
    s.add(canvas())
    s.add(obj("AdsController", comps=[comp("InterstitialAd")]))

    spots(s, {
        "GreenKey": [[-104, 0.08, -80], [-70, 0.08, -95], [-86, 0.08, -118]],
        "RedKey": [[-120, 0.08, -92], [-100, 0.08, -88], [-82, 0.08, -110]],
        "SpawnScrewdriver": [[-110, 0.08, -120], [-68, 0.08, -80], [-90, 0.08, -84]],
        "Kusachki": [[-125, 0.08, -76], [-104, 0.08, -96], [-76, 0.08, -98]],
        "SpawnWheel": [[-127, 0.25, -120], [-66, 0.25, -116], [-105, 0.25, -74]],
    })
    landmarks(s, {"campfireStones": [-75, 0, -101.5], "treeStump1": [-115, 0, -82], "Stairs758": [-95, 0, -90],
                  "treeStump2": [-70, 0, -120]})
    # The grandpa's home by his own door: the barn stands between it and the spawn.
    s.add(obj("PosGrandPA", [-92, 0, -87]))
    s.add(trigger_volume("game2PaTrigger", [-92, 1, -87], [3, 2, 3], comp("game2PaTrigger")))
    posts = s.group("DogPosts")
    for i, p in enumerate([[-88, 0, -86], [-112, 0, -96], [-66, 0, -100], [-95, 0, -75]]):
        posts.add(obj("DogPos%d" % i, p))

    # The same choice as chapter 1: the granny alone or with the grandpa. The dog lives in the
    # village whichever set is chosen; without the grandpa it keeps to its posts.
    granny = lambda: pursuer("GrandMA", "enemies/GrandMA", [-75, 0, -98], 180,
                             comp("HumanMa", interstitialAds="AdsController"))
    grandpa = lambda: pursuer("GrandPA", "enemies/GrandPA", [-90, 0, -84], 180,
                              comp("HumanPa", interstitialAds="AdsController"))
    dog = lambda: pursuer("DogGrandPa", "enemies/DogPA", [-88, 0, -82], 180, comp("DogGrandpa"))
    s.add(obj("EnemiesGranny", active=False, children=[granny(), dog()]))
    s.add(obj("EnemiesBoth", active=False, children=[granny(), grandpa(), dog()]))
    chapter2_furnishings(s)
    chapter2_lights(s)
    return s


def chapter2_lights(s):
    """The village by moonlight: the campfire, a bulb in the grandpa's house and one in the barn."""
    lights = s.group("Lights")
    lights.add(moonlight("Moon", [55, 35, 0], intensity=0.22))
    lights.add(lamp("CampfireLight", [-75, 1.0, -104], colour="fire", intensity=1.6, range_=10, shade=False))
    lights.add(lamp("LampGrandpaHouse", [-90, 3.6, -97], intensity=1.2, range_=9))
    lights.add(lamp("LampBarn", [-115, 3.1, -106], colour="tube", intensity=0.8, range_=8))
    lights.add(lamp("LampBridge", [-95, 3.0, -73], intensity=0.7, range_=7))


# ---------------------------------------------------------------------------------------------
# What both chapters hold besides their escapes: hatches, the gun cabinet, more breakables and
# hiding cabinets, the energy drink, the signs and the map.

def hatch(name, hinge, width=1.0, height=0.8, swing=-80, yaw=0, lock=False):
    """A hatch hung from its upper edge: it swings up about the horizontal hinge."""
    return obj(name, hinge, [0, yaw, 0], comps=[box([width, height, 0.05], center=[0, -height / 2, 0]), mesh("wood"),
                                               comp("DoorV2", Lock=lock, Angle=swing)])


def gun_cabinet(name, pos, yaw):
    return obj(name, pos, [0, yaw, 0], comps=[box([0.6, 0.8, 0.05]), mesh("metal"), comp("DoorPistol")])


def sign(name, pos, yaw, number):
    """A caption in the world: the text slot its number chooses, written when the scene starts."""
    return obj(name, pos, [0, yaw, 0], comps=[{"type": "TextMesh", "text": ""}, comp("Pictures", Number=number)])


def breakable(name, kind, pos, size):
    return prop(name, pos, size, comps=[comp(kind)], colour="wood")


def energy_drink(pos):
    return prop("gm_energy", pos, [0.15, 0.25, 0.15], comps=[comp("BankaEnergy")], colour="item")


def chapter1_furnishings(s):
    g = s.group("Furnishings")
    # The upstairs wardrobe, against the east room's wall; the hint by the bedroom's stays.
    g.add(cabinet("Cabinet2", [11.4, UPPER, 6], -90))
    g.add(hatch("HatchUpper", [10, UPPER + 2.2, -7.85]))
    g.add(gun_cabinet("GunCabinet", [11.85, 1.6, -1.2], -90))
    # Out of every path: the garage's corner and the yard's.
    g.add(breakable("Barrel2", "ActionBochka", [16.3, 0.6, 1.7], [1.0, 1.2, 0.5]))
    g.add(breakable("Crate2", "ActionBox", [12.9, 0.5, 34.9], [1.0, 1.0, 1.0]))
    g.add(sign("SignQuote1", [-3.85, 1.9, 2], 90, 1))
    g.add(sign("SignQuote2", [-11.85, UPPER + 1.6, -2], 90, 2))
    g.add(sign("SignWorkbench", [11.85, 1.9, -3], -90, 3))


def chapter2_furnishings(s):
    g = s.group("Furnishings")
    g.add(cabinet("Cabinet", [-99.4, 0, -96.5], 90))
    g.add(trigger_volume("HelpShkaff", [-97.8, 1, -96.5], [1.6, 2, 2], comp("HelpShkaff")))
    g.add(hatch("HatchBarn", [-121.85, 2.6, -103], yaw=90))
    g.add(gun_cabinet("GunCabinet", [-108.15, 1.6, -103], -90))
    # A cubby in the barn behind a screwed cover, with the map; the wrench lies by the door.
    wall(g, "CubbySideWest", (-116.8, -112), (-116.8, -110.6), height=1.2)
    wall(g, "CubbySideEast", (-115.2, -112), (-115.2, -110.6), height=1.2)
    g.add(prop("CubbyTop", [-116, 1.3, -111.3], [1.8, 0.2, 1.4], nav=True, colour="furniture"))
    g.add(obj("Krishka", [-116, 0.6, -110.55], comps=[box([1.6, 1.2, 0.05]), mesh("metal")]))
    bolts(s, "Cubby", "screwObject2", [-116, 0.6, -110.48], 0.7, 0.5)
    g.add(item("gm_map", [-116, 0.05, -111.3], "map"))
    g.add(item("gm_wrench01", [-112, 0.08, -103], "wrench01"))
    # The outhouse by the south fence, boarded up; the axe by the campfire breaks what it holds.
    wall(g, "OuthouseWest", (-106, -126), (-106, -123), height=2.4)
    wall(g, "OuthouseEast", (-103, -126), (-103, -123), height=2.4)
    wall(g, "OuthouseNorth", (-106, -123), (-103, -123), height=2.4, gaps=[gap(1.5, DOOR_WIDTH, OPENING_HEIGHT)])
    g.add(prop("WallWeak", [-104.5, 1.05, -123], [DOOR_WIDTH, OPENING_HEIGHT, 0.2], comps=[comp("WallBreak")],
               colour="wood"))
    g.add(breakable("Barrel", "ActionBochka", [-128.8, 0.6, -125.2], [1.0, 1.2, 0.5]))
    g.add(breakable("Crate", "ActionBox", [-81, 0.5, -101], [1.0, 1.0, 1.0]))
    g.add(item("gm_axe", [-77, 0.08, -106], "Axe"))
    g.add(energy_drink([-84, 0.15, -99]))
    g.add(sign("SignFishing", [-63, 1.6, -99], -90, 4))
    g.add(sign("SignVillage", [-124, 2.0, -125.85], 0, 5))
    g.add(sign("SignNotWaiting", [-90, 2.5, -102.15], 180, 6))
    g.add(sign("SignMomAndDad", [-90, 5.2, -96.85], 0, 7))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed scenes instead of writing")
    parser.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "scenes"))
    args = parser.parse_args()
    stale = []
    for scene in (chapter1(), chapter2()):
        path = os.path.join(args.out, scene.name + ".json")
        text = scene.text()
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for path in stale:
        print("%s differs from its description: run tools/gen_chapters.py" % path, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
