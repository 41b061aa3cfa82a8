"""Building blocks for the play scenes: floors, walls with door gaps, ramps, doors, trigger volumes,
item spots and landmarks, written as the scene JSON the game loads (docs/scenes.md).

Only standard-library Python. Every solid piece of building is a box collider marked `navigation`,
so the navmesh, the pursuers' sight rays and the player's capsule all meet the same walls.
"""

import json
import math

# Which subsystem registers each game type and each template root. A scene built before a
# subsystem has landed leaves that subsystem's components and templates out (the objects stay,
# so names and positions are already in place), because an unknown type fails the load.
SUBSYSTEM_OF_TYPE = {}
for _sub, _types in {
    "world": "Door DoorGame2 DoorSafe DoorReshetka DoorV2 DoorPistol DoorCode CODE WallBreak ActionBochka "
             "ActionBox screwObject screwObject2 screwObject3 screwObject4 RedCabel ActionWood ladderBroken "
             "ladder Wood meatbig RadioAchiv ActionCar canoe bmwx5 HelpShkaff HelpCar HelpDiraPol HelpSafeZona "
             "HelpSafeZona2 Zone1 Zone2 game2PaTrigger game2PaTrigger2 game2MostDeathTtrigger Ventilyaciya",
    "enemies": "HumanMa HumanPa DogGrandpa DogMost CameraHide ShowMe IcoCamera PartPistol Battery warbench "
               "Pistol IcoShoot InterstitialAd",
    "ui": "IcoSetup PanelSetup",
}.items():
    for _t in _types.split():
        SUBSYSTEM_OF_TYPE[_t] = _sub

SUBSYSTEM_OF_TEMPLATE = {"enemies/": "enemies", "UI/IcoSetup": "ui"}

DOOR_HEIGHT = 2.1      # the panel
OPENING_HEIGHT = 2.2   # above the player's 1.8 m capsule lifted by its 0.3 m step while it walks through
DOOR_WIDTH = 1.4       # the navmesh keeps 0.5 m from each side, so paths pass a 0.4 m capsule clear
WALL_THICKNESS = 0.2


def r3(v):
    return [round(float(x), 3) for x in v]


def box(size, center=None, nav=False, trigger=False, layer=None):
    c = {"type": "BoxCollider", "size": r3(size)}
    if center is not None:
        c["center"] = r3(center)
    if trigger:
        c["isTrigger"] = True
    if nav:
        c["navigation"] = True
    if layer is not None:
        c["layer"] = layer
    return c


def comp(type_name, **fields):
    return dict(type=type_name, **fields)


COLOURS = {
    "door": [0.55, 0.35, 0.2], "metal": [0.5, 0.55, 0.6], "wood": [0.6, 0.45, 0.25], "volume": [0.2, 0.8, 0.3, 0.3],
    "item": [0.95, 0.8, 0.2], "red": [0.9, 0.1, 0.1], "green": [0.1, 0.8, 0.2], "car": [0.3, 0.35, 0.5],
    "furniture": [0.45, 0.3, 0.2], "key": [0.8, 0.8, 0.75], "water": [0.2, 0.4, 0.8],
}


def mesh(colour):
    return {"type": "MeshRenderer", "color": COLOURS.get(colour, COLOURS["furniture"]) if isinstance(colour, str) else colour}


def obj(name, pos=None, rot=None, comps=(), children=(), tag=None, active=True, template=None):
    o = {}
    if template:
        o["template"] = template
    if name:
        o["name"] = name
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = r3(pos)
    if rot is not None:
        o["rotation"] = r3(rot)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


class Group:
    """A named parent object; pieces added to it keep world coordinates (the group sits at the origin)."""

    def __init__(self, name):
        self.name = name
        self.children = []

    def add(self, o):
        self.children.append(o)
        return o

    def to_json(self):
        return obj(self.name, children=self.children)


def floor(g, name, x0, z0, x1, z1, top=0.0, thick=0.2):
    """A slab whose upper face is at `top`."""
    g.add(obj(name, [(x0 + x1) / 2, top - thick / 2, (z0 + z1) / 2],
              comps=[box([abs(x1 - x0), thick, abs(z1 - z0)], nav=True)]))


def wall(g, name, a, b, y0=0.0, height=3.0, gaps=(), thick=WALL_THICKNESS):
    """An axis-aligned wall from a=(x, z) to b=(x, z). Each gap is (centre along the wall from a,
    width, opening height); a lintel fills the gap above the opening."""
    (ax, az), (bx, bz) = a, b
    along_x = abs(bx - ax) >= abs(bz - az)
    length = abs(bx - ax) if along_x else abs(bz - az)
    sign = 1 if (bx - ax if along_x else bz - az) >= 0 else -1

    def piece(suffix, s0, s1, lo, hi):
        if s1 - s0 < 0.01 or hi - lo < 0.01:
            return
        mid = (s0 + s1) / 2 * sign
        pos = [ax + mid, y0 + (lo + hi) / 2, az] if along_x else [ax, y0 + (lo + hi) / 2, az + mid]
        size = [s1 - s0, hi - lo, thick] if along_x else [thick, hi - lo, s1 - s0]
        g.add(obj(name + suffix, pos, comps=[box(size, nav=True)]))

    cursor = 0.0
    for i, (centre, width, opening) in enumerate(sorted(gaps)):
        piece("_%d" % i if gaps else "", cursor, centre - width / 2, 0, height)
        piece("_lintel%d" % i, centre - width / 2, centre + width / 2, opening, height)
        cursor = centre + width / 2
    piece("_%d" % len(gaps) if gaps else "", cursor, length, 0, height)


def ramp(g, name, x0, x1, z0, z1, y0, y1, thick=0.2):
    """A straight flight from z0 (height y0) to z1 (height y1), either way along z, as one tilted slab."""
    run, rise = z1 - z0, y1 - y0
    length = math.hypot(run, rise)
    sign = 1 if run >= 0 else -1
    pitch = -math.degrees(math.atan2(rise * sign, abs(run)))  # a negative pitch lifts the +z end
    # The slab's upper face passes through both ends: its centre sits half its thickness below,
    # along the face's upward normal.
    nz, ny = -rise * sign / length, abs(run) / length
    cz = (z0 + z1) / 2 - nz * thick / 2
    cy = (y0 + y1) / 2 - ny * thick / 2
    g.add(obj(name, [(x0 + x1) / 2, cy, cz], [pitch, 0, 0], comps=[box([abs(x1 - x0), thick, length], nav=True)]))


def stairs(g, name, x0, x1, z0, z1, y0, y1, steps):
    """A solid flight of `steps` equal steps from z0 (height y0) up to z1 (height y1), either way
    along z. Each step is a block standing on the floor below, so nothing hangs over the treads."""
    tread, rise = (z1 - z0) / steps, (y1 - y0) / steps
    for i in range(steps):
        za, zb = z0 + tread * i, z0 + tread * (i + 1)
        top = y0 + rise * (i + 1)
        g.add(obj("%s_%d" % (name, i + 1), [(x0 + x1) / 2, (y0 + top) / 2, (za + zb) / 2],
                  comps=[box([abs(x1 - x0), top - y0, abs(zb - za)], nav=True)]))


# Doors the pursuers bump open stay out of the navmesh, so the agents' paths run through the
# openings; the ones they never open are part of it, so paths go round them. The code door is the
# exception: once the player has opened it, a pursuer chasing him follows him through, so the mesh
# joins the room behind it.
DOORS_OUT_OF_MESH = {"Door", "DoorGame2", "DoorV2", "DoorCode"}


def door(name, hinge, yaw, component, width=DOOR_WIDTH, height=DOOR_HEIGHT, colour="door"):
    """A door panel hinged at its origin: the collider sits off-centre so turning the object swings it."""
    nav = component["type"] not in DOORS_OUT_OF_MESH
    return obj(name, hinge, [0, yaw, 0],
               comps=[box([width, height, 0.08], center=[width / 2, height / 2, 0], nav=nav), mesh(colour), component])


def trigger_volume(name, pos, size, component, tag=None):
    return obj(name, pos, comps=[box(size, center=[0, 0, 0], trigger=True), mesh("volume"), component], tag=tag)


def prop(name, pos, size, comps=(), rot=None, nav=False, colour=None):
    """A tappable or solid thing with a box collider on its origin."""
    cs = [box(size, nav=nav)]
    if colour:
        cs.append(mesh(colour))
    return obj(name, pos, rot, comps=cs + list(comps))


def item(name, pos, pickup_type, size=(0.3, 0.15, 0.3), rot=None):
    return obj(name, pos, rot, comps=[box(size), comp(pickup_type), mesh("item")])


class Scene:
    def __init__(self, name, navigation, available):
        self.name = name
        self.navigation = navigation
        self.available = set(available)
        self.objects = []

    def add(self, o):
        self.objects.append(o)
        return o

    def group(self, name):
        return self.add(Group(name))

    def _wanted(self, c):
        sub = SUBSYSTEM_OF_TYPE.get(c["type"])
        return sub is None or sub in self.available

    def _filter(self, o):
        if isinstance(o, Group):
            o = o.to_json()
        o = dict(o)
        t = o.get("template")
        if t:
            for prefix, sub in SUBSYSTEM_OF_TEMPLATE.items():
                if t.startswith(prefix) and sub not in self.available:
                    del o["template"]  # keep the named object where the template would stand
                    o.pop("components", None)
        if "components" in o:
            o["components"] = [c for c in o["components"] if self._wanted(c)]
            if not o["components"]:
                del o["components"]
        if "children" in o:
            o["children"] = [self._filter(c) for c in o["children"]]
        return o

    def to_json(self):
        return {
            "name": self.name,
            "settings": {"fixedDeltaTime": 0.02, "navigation": self.navigation},
            "objects": [self._filter(o) for o in self.objects],
        }

    def text(self):
        return json.dumps(self.to_json(), indent=1) + "\n"


# Lights. The window lights the world by these alone: a room without one is dark. Their ranges
# stay about the size of their room, since light goes through walls (there are no shadows).
LIGHT_COLOURS = {"bulb": [1.0, 0.78, 0.5], "tube": [0.85, 0.92, 1.0], "moon": [0.55, 0.62, 0.85],
                 "fire": [1.0, 0.55, 0.2]}


def lamp(name, pos, colour="bulb", intensity=1.0, range_=7.0, comps=(), shade=True):
    """A lamp: a point light with a small glowing shade where it hangs (none for moonlight)."""
    rgb = LIGHT_COLOURS.get(colour, colour) if isinstance(colour, str) else colour
    cs = [dict(type="Light", color=rgb, intensity=intensity, range=range_)]
    if shade:
        cs.append({"type": "MeshRenderer", "color": rgb})
    o = obj(name, pos, comps=cs + list(comps))
    if shade:
        o["scale"] = [0.3, 0.15, 0.3]
    return o


def moonlight(name, rot, intensity=0.3, colour="moon"):
    """The moon: a directional light shining along its object's forward axis."""
    rgb = LIGHT_COLOURS.get(colour, colour) if isinstance(colour, str) else colour
    return obj(name, rot=rot, comps=[{"type": "Light", "kind": "Directional", "color": rgb, "intensity": intensity}])
