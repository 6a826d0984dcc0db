#!/usr/bin/env python3
"""Writes the pictures of the motel's rooms (art/rooms/**.svg) and their scenes
(assets/Scenes/<room>.json with <room>/front.json and <room>/back.json) from the
drawings in this folder and the layout tables below, so a sprite's size, its
hit box and the places of its parts always agree with its picture.

Run it from anywhere: python3 art/rooms/make_rooms.py
The rendered PNG/JPEG files come from the build (tools/art), not from here.

Sort orders inside a side, back to front:
  0 backdrop, 1 sky, 2 rain, 3 things on the wall, 4 hatch, 5 alarm light (and a
  bear looking in, one step behind the window), 6 window, 7 furniture standing
  at the wall, 8 things standing on it, 9 their parts, 10 chairs in front,
  11 lamps' light and switches, 12 digit labels, 13 garbage, 14 its marker,
  50 the room's haze. A bear sent to a hiding spot stands one step in front of it.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import backdrops as bd  # noqa: E402
import pics_common as pc  # noqa: E402
import pics_guard as pg  # noqa: E402
import pics_guest as pgu  # noqa: E402
import pics_storage as ps  # noqa: E402

# ---- pictures ----------------------------------------------------------------
# path under art/rooms (and Pictures/rooms) -> drawing
PICTURES = {
    "common/door_room": pc.door_room,
    "common/light_doorgap": pc.light_doorgap,
    "common/switch_on": lambda: pc.switch(True),
    "common/switch_off": lambda: pc.switch(False),
    "common/window_room": pc.window_room,
    "common/sky": pc.sky,
    "common/fusebox": pc.fusebox,
    "common/luk": pc.luk,
    "common/light_lua": pc.light_lua,
    "common/socket": pc.socket,
    "common/musor_paper": lambda: pc.musor(0),
    "common/musor_bag": lambda: pc.musor(1),
    "common/musor_cans": lambda: pc.musor(2),
    "common/lua": pc.lua,
    "common/ambience_room": pc.ambience_room,
    "common/phone": pc.phone,
    "common/trubka": pc.trubka,
    "guest/phone_stand": pc.phone_stand,
    "guest/nightstand": pc.nightstand,
    "guest/lamp_table": pc.lamp_table,
    "guest/light_lamp_table": pc.light_lamp_table,
    "guest/lamp_floor": pc.lamp_floor,
    "guest/light_lamp_floor": pc.light_lamp_floor,
    "guest/table_tv": pc.table_tv,
    "guest/light_shum": pc.light_shum,
    "guest/budilnik": pc.budilnik,
    "guest/hand_budilnik": pc.hand,
    "guest/bed_double": pgu.bed_double,
    "guest/bed_single": pgu.bed_single,
    "guest/shkaf": pgu.shkaf,
    "guest/chair_wood": pgu.chair_wood,
    "guest/armchair": pgu.armchair,
    "guest/desk": pgu.desk,
    "guest/table_round": pgu.table_round,
    "guest/painting_forest": pgu.painting_forest,
    "guest/kids_drawings": pgu.kids_drawings,
    "guest/mirror_cracked": pgu.mirror_cracked,
    "guest/portrait": pgu.portrait,
    "guest/door_toy_train": pgu.door_toy_train,
    "guard/desk_full": pg.desk_full,
    "guard/light_monitors": pg.light_monitors,
    "guard/chair_office": pg.chair_office,
    "guard/clock_wall": pg.clock_wall,
    "guard/hand_min": lambda: pc.hand(0.05, 0.4, "#141414", "Minute hand of the wall clock"),
    "guard/hand_hour": lambda: pc.hand(0.07, 0.28, "#141414", "Hour hand of the wall clock"),
    "guard/chaynik": pg.chaynik,
    "guard/light_lamp_desk": pg.light_lamp_desk,
    "guard/locker": pg.locker,
    "guard/holodilnik": pg.holodilnik,
    "guard/cot": pg.cot,
    "guard/cabinet": pg.cabinet,
    "storage/door_plank": ps.door_plank,
    "storage/shelves": ps.shelves,
    "storage/workbench": ps.workbench,
    "storage/stool": ps.stool,
    "storage/fbox": ps.fbox,
    "storage/fbox_open": ps.fbox_open,
    "storage/musicbox": ps.musicbox,
    "storage/mboxtop": ps.mboxtop,
    "storage/disk": ps.disk,
    "storage/lamp_bulb": ps.lamp_bulb,
    "storage/light_lamp_bulb": ps.light_lamp_bulb,
    "storage/toolcabinet": ps.toolcabinet,
    "storage/kosilka": ps.kosilka,
}
BACKDROPS = {
    "room_1": "guest/room_1", "room_2": "guest/room_2", "room_3": "guest/room_3", "room_4": "guest/room_4",
    "room_guard": "guard/room_guard", "room_storage": "storage/room_storage",
}

_drawn = {}


def pic(path):
    """The drawing of a picture (drawn once)."""
    if path not in _drawn:
        _drawn[path] = PICTURES[path]()
    return _drawn[path]


def size_of(path):
    p = pic(path)
    return [round(p.w, 3), round(p.h, 3)]


# ---- scene nodes -----------------------------------------------------------------
def r3(v):
    return [round(float(x), 3) for x in v]


def node(name, pos=(0, 0), components=(), children=(), rot=None):
    n = {"name": name, "pos": r3((pos[0], pos[1], 0))}
    if rot is not None:
        n["rot"] = r3(rot)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def sprite(path, order, flip=False, pivot=None, size=None):
    s = {"type": "Sprite", "order": order, "size": size or size_of(path)}
    if flip:
        s["flipX"] = True
    if pivot:
        s["pivot"] = r3(pivot)
    return s


def oc(resource):
    return {"type": "ObjectController", "resource": resource}


def hitbox(size, trigger, offset=None):
    h = {"type": "HitBox", "size": r3(size)}
    if offset:
        h["offset"] = r3(offset)
    h["trigger"] = trigger
    return h


def thing(name, path, pos, order, hit=None, trigger=True, flip=False, pivot=None, children=(), offset=None):
    """A tinted scene element showing a picture of this folder; hit is its hit box (None: none)."""
    comps = [sprite(path, order, flip, pivot), oc("Pictures/rooms/" + path)]
    if hit is not None:
        if offset and flip:
            offset = (-offset[0], offset[1])
        comps.append(hitbox(hit, trigger, offset))
    return node(name, pos, comps, children)


def label_num(name, pos, order=12):
    """A digit label: empty until an alarm code hides a digit here."""
    return node(name, pos, [
        {"type": "Text", "color": [1, 1, 1, 1], "order": order},
        oc("num"),
        {"type": "TextController"},
        hitbox((0.8, 1.0), True),
    ])


def backdrop(room, flip):
    return node("scenery", (0, 0), [
        {"type": "Sprite", "order": 0, "size": [16.8, 9.6], **({"flipX": True} if flip else {})},
        oc("Pictures/rooms/" + BACKDROPS[room]),
    ])


# ---- building blocks shared by the rooms -----------------------------------------
FOOT = -1.95  # where furniture standing at the back wall meets the floor


def on_floor(path, foot=FOOT):
    """y of a picture's centre so that its lowest pixel touches the floor at foot."""
    return foot + pic(path).h / 2


def door(name, path, x):
    """A door in the back wall with its leaf's hit box and, for the room door, the neon under it."""
    h = pic(path).h
    y = -1.75 + h / 2
    leaf_h = 2.78
    kids = []
    out = [thing(name, path, (x, y), 7, (1.36, leaf_h), False, offset=(0, -h / 2 + leaf_h / 2))]
    if path == "common/door_room":
        out.append(thing("light_neon", "common/light_doorgap", (x, y), 11))
    return out


def switches(x, y=0.05):
    hb = (0.62, 0.8)
    return [thing("switch_lamp", "common/switch_on", (x, y), 11, hb, False),
            thing("switch_off_lamp", "common/switch_off", (x, y), 11, hb, False)]


def garbage(name, kind, pos, digit):
    """Garbage hiding a digit label, with its blinking marker above it."""
    path = {"paper": "common/musor_paper", "bag": "common/musor_bag", "cans": "common/musor_cans"}[kind]
    w, h = size_of(path)
    marker = thing("lua", "common/lua", (0.05, h / 2 - 0.05), 14)
    return [label_num(digit, pos),
            thing(name, path, pos, 13, (w * 0.9, h * 0.85), False, children=[marker])]


def window_and_sky(x, y=0.9):
    gw, gh = pc.GLASS_W, pc.GLASS_H
    rain = node("rainfall", (x, y + gh / 2 - 0.05), [{
        "type": "Particles", "picture": "Pictures/overlay/rain_drop", "order": 2,
        "startColor": [0.75, 0.85, 1, 0.5], "rate": 70, "lifetime": [0.26, 0.33], "speed": [6, 6.5],
        "angle": [-96, -93], "size": [0.018, 0.028], "stretch": 0.05, "area": [gw - 0.15, 0.05], "max": 30}])
    return [
        thing("sky", "common/sky", (x, y), 1),
        rain,
        thing("window", "common/window_room", (x, y), 6, pivot=pc.window_pivot()),
    ]


def fuse_box(x, y):
    """The room's wires (the fuse box and its conduit) with the hatch and its alarm light."""
    light = thing("light_lua", "common/light_lua", pc.LUA_ON_LUK, 5)
    return [
        thing("prov", "common/fusebox", (x, y), 3, pivot=pc.fusebox_pivot()),
        thing("luk", "common/luk", (x + pc.LUK_OFFSET[0], y + pc.LUK_OFFSET[1]), 4, (pc.LUK_W, pc.LUK_H), False,
              children=[light]),
    ]


def telephone(x, top, path="common/phone", pivot=None):
    """Telephone base and handset standing on a surface at height top (the base's picture may bring its stand)."""
    y = top + 0.22
    return [thing("phone", path, (x, y), 8, (0.74, 0.36), False, offset=(0, -0.03), pivot=pivot),
            thing("trubka", "common/trubka", (x, y + 0.17), 9, (0.82, 0.24), False)]


def lamp(body_path, light_path, shade, x, foot, order=8, name="lamp"):
    """A lamp's body and, over its shade, its light (the room is lit while the light shows)."""
    y = foot + pic(body_path).h / 2
    return [thing(name, body_path, (x, y), order),
            thing("light_lamp1", light_path, (x + shade[0], y + shade[1]), 11)]


def spot(name, path, x, foot, order=7, flip=False, hit=None):
    """A hiding spot: the bear stands in front of it, placed by its hit box."""
    w, h = size_of(path)
    hb = hit or (w * 0.9, h * 0.9)
    return thing(name, path, (x, foot + h / 2), order, hb, True, flip)


# ---- the guest rooms --------------------------------------------------------------
def guest_front(room):
    n = []
    if room == "room_1":
        n += door("door_motel_center", "common/door_room", -4.5)
        n += switches(-3.35)
        n.append(thing("painting", "guest/painting_forest", (1.5, 1.35), 3))
        n.append(spot("shkaf", "guest/shkaf", -2.2, -1.9))
        n.append(spot("bed", "guest/bed_double", 1.5, -2.05))
        n.append(spot("table", "guest/desk", 4.3, -2.0))
        n.append(spot("chair", "guest/chair_wood", 3.85, -2.3, order=10))
        n.append(thing("nightstand", "guest/nightstand", (-0.72, on_floor("guest/nightstand")), 7))
        n += lamp("guest/lamp_table", "guest/light_lamp_table", pc.LAMP_TABLE_SHADE, -0.72,
                  on_floor("guest/nightstand") + 0.4)
        n += garbage("musor1", "paper", (2.1, -2.85), "label_num1")
    elif room == "room_2":
        n += door("door_motel_center", "common/door_room", 4.5)
        n += switches(3.35)
        n.append(thing("door_toy_train", "guest/door_toy_train", (-4.4, -1.775 + 0.775), 7, (0.95, 1.3), False,
                       offset=(0, 0.05)))
        n.append(thing("drawings", "guest/kids_drawings", (-4.3, 0.75), 3))
        n.append(spot("shkaf", "guest/shkaf", -2.7, -1.9))
        n.append(spot("bed", "guest/bed_single", 1.8, -2.05))
        n.append(spot("table", "guest/table_round", -0.95, -2.1))
        n.append(spot("chair", "guest/chair_wood", -0.25, -2.3, order=10, flip=True))
        n += lamp("guest/lamp_table", "guest/light_lamp_table", pc.LAMP_TABLE_SHADE, -1.05, -2.1 + 0.65 + 0.36)
        n += garbage("musor1", "bag", (1.0, -2.85), "label_num1")
    elif room == "room_3":
        n += door("door_motel_center", "common/door_room", -4.5)
        n += switches(-3.35)
        n.append(thing("mirror", "guest/mirror_cracked", (0.05, 1.0), 3))
        n.append(spot("shkaf", "guest/shkaf", -2.25, -1.9))
        n.append(spot("bed", "guest/bed_double", 2.75, -2.05, flip=True))
        n.append(spot("table", "guest/desk", 0.0, -2.0))
        n.append(spot("chair", "guest/chair_wood", -0.45, -2.3, order=10))
        n += lamp("guest/lamp_table", "guest/light_lamp_table", pc.LAMP_TABLE_SHADE, 0.55, -2.0 + 1.35 / 2 + 0.51)
        n += garbage("musor1", "cans", (-1.3, -2.9), "label_num1")
    else:
        n += door("door_motel_center", "common/door_room", 4.5)
        n += switches(3.35)
        n.append(thing("portrait", "guest/portrait", (0.1, 1.3), 3))
        n.append(spot("shkaf", "guest/shkaf", 2.55, -1.9))
        n.append(spot("bed", "guest/bed_single", 0.15, -2.05, flip=True))
        n.append(spot("table", "guest/table_round", -4.3, -2.05))
        n.append(spot("chair", "guest/armchair", -3.3, -2.35, order=10))
        n += lamp("guest/lamp_floor", "guest/light_lamp_floor", pc.LAMP_FLOOR_SHADE, -2.15, -2.0, order=6)
        n += garbage("musor1", "paper", (1.1, -2.85), "label_num1")
    return n


# The back walls: where the window, the television, the nightstand with the telephone and
# the fuse box stand, the side of the window the alarm clock takes on the sill, the socket
# beside the television, and the two heaps of garbage with their digits.
GUEST_BACKS = {
    "room_1": dict(window=-0.9, bud=-1, tv=2.75, stand=-4.0, fuse=-4.0, socket=1.3,
                   garbage=(("musor2", "cans", 0.9), ("musor3", "bag", -2.6))),
    "room_2": dict(window=0.9, bud=1, tv=-2.75, stand=4.0, fuse=4.0, socket=-1.3,
                   garbage=(("musor2", "paper", -0.9), ("musor3", "cans", 2.6))),
    "room_3": dict(window=1.1, bud=1, tv=-3.6, stand=-1.6, fuse=4.2, socket=1.25,
                   garbage=(("musor2", "paper", 2.2), ("musor3", "bag", -0.9))),
    "room_4": dict(window=-2.55, bud=1, tv=1.35, stand=3.9, fuse=3.9, socket=-1.3,
                   garbage=(("musor2", "cans", -1.0), ("musor3", "bag", 2.6))),
}


def guest_back(room):
    cfg = GUEST_BACKS[room]
    n = []
    wx = cfg["window"]
    n += window_and_sky(wx)
    sill_top = 0.9 - pc.GLASS_H / 2 - 0.03
    bud_y = sill_top + pc.BUD_H / 2 - 0.02
    hand_y = pc.BUD_FACE[1] + 0.45 * pc.HAND_H
    hand = thing("clock_min", "guest/hand_budilnik", (0, hand_y), 9, (pc.HAND_W, pc.HAND_H), True)
    n.append(thing("budilnik", "guest/budilnik", (wx + 0.62 * cfg["bud"], bud_y), 8, (0.62, 0.72), False,
                   children=[hand]))
    n += fuse_box(cfg["fuse"], 1.35)
    n += telephone(cfg["stand"], on_floor("guest/nightstand") + 0.4, "guest/phone_stand", pc.phone_stand_pivot())
    tvx = cfg["tv"]
    n.append(spot("table_tv", "guest/table_tv", tvx, FOOT, hit=(1.8, 2.2)))
    cx, cy, sw, sh = pc.TV_SCREEN
    tv_y = FOOT + pc.TV_H / 2
    n.append(thing("light_shum", "guest/light_shum", (tvx + cx, tv_y + cy), 9, (sw, sh), False))
    n.append(thing("prov2", "common/socket", (tvx + cfg["socket"], -1.3), 3))
    for k, (name, kind, x) in enumerate(cfg["garbage"]):
        n += garbage(name, kind, (x, -2.8 - 0.05 * k), "label_num" + name[-1])
    return n


# ---- the guard's office ---------------------------------------------------------------
def guard_front():
    n = []
    n += door("door_motel_left", "common/door_room", -4.5)
    n += switches(-3.35)
    r = pg.CLOCK_R
    hands = [thing("clock_hour", "guard/hand_hour", (0, 0.45 * 0.28), 4, (0.07, 0.28), True),
             thing("clock_min", "guard/hand_min", (0, 0.45 * 0.4), 4, (0.05, 0.4), True)]
    n.append(thing("clock", "guard/clock_wall", (-1.6, 2.15), 3, (2 * r, 2 * r), True, children=hands))
    n.append(spot("shkaf", "guard/locker", -2.3, -1.95))
    desk_x, desk_y = 0.75, -2.0 + pg.DESK_FULL_DROP
    n.append(thing("table", "guard/desk_full", (desk_x, desk_y), 7, (3.0, 1.2), True, pivot=pg.desk_full_pivot()))
    mon = (desk_x + pg.MON_ON_DESK[0], desk_y + pg.MON_ON_DESK[1])
    n.append(thing("light_monitors", "guard/light_monitors", mon, 9))
    desk_top = desk_y + pg.DESK_TOP
    n.append(thing("chaynik", "guard/chaynik", (2.0, desk_top + 0.27), 8, (0.56, 0.48), False))
    lamp_x, lamp_y = desk_x + pg.LAMP_ON_DESK[0], desk_y + pg.LAMP_ON_DESK[1]
    n.append(thing("light_lamp1", "guard/light_lamp_desk", (lamp_x + pg.LAMP_DESK_SHADE[0],
                                                            lamp_y + pg.LAMP_DESK_SHADE[1]), 11))
    n.append(spot("chair", "guard/chair_office", 0.35, -2.4, order=10))
    n += garbage("musor1", "cans", (2.7, -2.85), "label_num1")
    return n


def guard_back():
    n = []
    n += window_and_sky(0.3)
    n.append(thing("holodilnik", "guard/holodilnik", (-3.9, on_floor("guard/holodilnik")), 7, (1.25, 2.45), False))
    n.append(spot("bed", "guard/cot", 3.15, -2.1))
    n.append(spot("shkaf2", "guard/cabinet", -2.5, FOOT))
    n += telephone(-2.5, FOOT + 1.3 - 0.08)
    n += fuse_box(3.6, 1.4)
    n.append(thing("prov2", "common/socket", (-1.95, -1.3), 3))
    n += garbage("musor2", "paper", (0.3, -2.8), "label_num2")
    n += garbage("musor3", "bag", (-3.3, -2.85), "label_num3")
    return n


# ---- the storeroom --------------------------------------------------------------------
def storage_front():
    n = []
    n += door("door_motel_left", "storage/door_plank", -4.5)
    n += switches(-3.4)
    n.append(spot("shkaf", "storage/toolcabinet", 4.1, FOOT))
    n.append(spot("table", "storage/workbench", 1.1, -2.0, hit=(2.7, 1.3)))
    n.append(thing("shelves", "storage/shelves", (-2.2, on_floor("storage/shelves")), 7))
    bench_top = -2.0 + 0.75 + 0.49
    # the music box on the bench: its lid stands behind it, the disc turns in front of the lid
    top = thing("mboxtop", "storage/mboxtop", (0, ps.MBOX_H / 2 + ps.MBOXTOP_H / 2 - 0.1), 8,
                (ps.MBOXTOP_W * 0.9, ps.MBOXTOP_H * 0.9), False)
    dsk = thing("disk", "storage/disk", (0, ps.MBOX_H / 2 + 0.2), 10, (2 * ps.DISK_R, 2 * ps.DISK_R), True)
    n.append(thing("musicbox", "storage/musicbox", (0.25, bench_top + 0.17), 9, (0.74, 0.38), False,
                   children=[top, dsk]))
    # the jack-in-the-box: its open state springs up above the box, clear of the box's hit box
    opened = thing("fbox_open", "storage/fbox_open", (0, 0.28 + ps.FBOX_OPEN_H / 2 + 0.02), 9)
    n.append(thing("fbox", "storage/fbox", (1.75, bench_top + 0.3), 8, (0.6, 0.6), False, children=[opened]))
    n.append(spot("chair", "storage/stool", 2.65, -2.45, order=10))
    n.append(thing("lamp", "storage/lamp_bulb", (-0.6, 2.85), 8))
    n.append(thing("light_lamp1", "storage/light_lamp_bulb", (-0.6 + ps.LAMP_BULB_GLASS[0],
                                                                2.85 + ps.LAMP_BULB_GLASS[1]), 11))
    n += garbage("musor1", "bag", (-0.6, -2.85), "label_num1")
    return n


def storage_back():
    n = []
    n += window_and_sky(-0.6)
    n.append(thing("kosilka", "storage/kosilka", (2.5, on_floor("storage/kosilka", -2.3)), 8, (2.0, 1.6), False))
    n.append(thing("shelves", "storage/shelves", (-3.9, on_floor("storage/shelves")), 7))
    n += fuse_box(3.7, 1.4)
    n.append(thing("prov2", "common/socket", (-2.45, -1.3), 3))
    n += garbage("musor2", "cans", (0.4, -2.8), "label_num2")
    n += garbage("musor3", "paper", (-2.8, -2.85), "label_num3")
    return n


LAYOUTS = {
    "room_1": (lambda: guest_front("room_1"), lambda: guest_back("room_1")),
    "room_2": (lambda: guest_front("room_2"), lambda: guest_back("room_2")),
    "room_3": (lambda: guest_front("room_3"), lambda: guest_back("room_3")),
    "room_4": (lambda: guest_front("room_4"), lambda: guest_back("room_4")),
    "room_guard": (guard_front, guard_back),
    "room_storage": (storage_front, storage_back),
}


def scene(room):
    return {
        "name": room,
        "components": [{"type": "SceneController"}],
        "children": [
            {"include": f"Scenes/{room}/front"},
            {"include": f"Scenes/{room}/back"},
            node("ambience", (0, 0), [
                {"type": "Sprite", "order": 50, "size": [16.8, 9.6]},
                oc("Pictures/rooms/common/ambience_room"),
                hitbox((16.8, 9.6), True),
            ]),
        ],
    }


# ---- output ---------------------------------------------------------------------------
def dump(obj):
    """JSON with one node per block and short component lines, like the hand-written scenes."""
    def enc(o, ind):
        pad = "  " * ind
        if isinstance(o, dict) and ("children" in o or "components" in o) and "type" not in o:
            parts = []
            for k, v in o.items():
                if k in ("children", "components"):
                    inner = ",\n".join(enc(c, ind + 2) if k == "children" else "  " * (ind + 2) +
                                       json.dumps(c, separators=(", ", ": ")) for c in v)
                    parts.append(f'{pad}  "{k}": [\n{inner}\n{pad}  ]')
                else:
                    parts.append(f'{pad}  "{k}": {json.dumps(v, separators=(", ", ": "))}')
            return pad + "{\n" + ",\n".join(parts) + "\n" + pad + "}"
        return pad + json.dumps(o, separators=(", ", ": "))
    return enc(obj, 0) + "\n"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        with open(path, "w") as fh:
            fh.write(text)


def main():
    for path in PICTURES:
        write(os.path.join(HERE, path + ".svg"), pic(path).svg())
    for room, path in BACKDROPS.items():
        write(os.path.join(HERE, path + ".jpg.svg"), bd.backdrop(room).svg())
    scenes = os.path.join(REPO, "assets", "Scenes")
    for room, (front, back) in LAYOUTS.items():
        write(os.path.join(scenes, room + ".json"), dump(scene(room)))
        write(os.path.join(scenes, room, "front.json"),
              dump(node("front", (0, 0), children=[backdrop(room, False)] + front())))
        write(os.path.join(scenes, room, "back.json"),
              dump(node("back", (0, 0), children=[backdrop(room, True)] + back())))


if __name__ == "__main__":
    main()
