#!/usr/bin/env python3
"""Writes the yard's pictures (art/yard/*.svg) and its scenes (assets/Scenes/motel_center.json,
motel_left.json, motel_right.json, motel_polyana.json and their front/back sides) from one
layout per side, so every door, lamp and sign stands where its backdrop leaves room for it.

The grounds, as the map draws them (north up): the main yard (motel_center) lies between a
south wing (rooms 1 and 2; the toy railway behind room 2) and a north wing (rooms 3 and 4) with
a path between them up to the clearing (motel_polyana) at the forest's edge. The west yard
(motel_left) runs along the guard's office, the storeroom and the restroom; the east yard
(motel_right) along the club and the barn. Each side is a view:

  motel_center front  facing south: the east passage, room 2, room 1, the west passage
  motel_center back   facing north: room 3, the path to the clearing, room 4
  motel_left front    the west range: the way back, storage, the office; the motel's title sign
  motel_left back     the yard's north end: the restroom, the fence, the way back
  motel_right front   the east range: the way back, the club, the barn
  motel_right back    the yard's end: fence, forest, an old truck, the way back
  motel_polyana front facing the forest: the path in, two lanterns, eyes between the trees
  motel_polyana back  facing the motel's back wall: the path back to the main yard

Run it from anywhere: python3 art/yard/make_yard.py
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True  # the helpers are imported from here; leave no caches in the tree
sys.path.insert(0, HERE)

import props  # noqa: E402
import scenery as sc  # noqa: E402
import sprites  # noqa: E402
from scenery import FASCIA, GROUND, HALF_H, HALF_W, ROOF, SODIUM, WALK, WARM  # noqa: E402
from svgkit import Svg, treeline  # noqa: E402

PIC = "Pictures/yard/"

# Sort orders on a side. The bear of the time-up stage is placed one above timeupbg.
O_SCENERY, O_SKY, O_RAIN, O_DOOR, O_PASSAGE, O_LIGHT, O_LOCK, O_EYES, O_LID = 0, 1, 2, 3, 4, 5, 6, 7, 8
O_AMBIENCE, O_LABEL, O_TIMEUP_BG, O_TIMEUP_FG = 20, 21, 30, 32

# Colours of the labels.
TEXT_WARM = [1, 0.7843, 0.4706, 1]
TEXT_BRASS = [0.2, 0.12, 0.04, 1]
TEXT_PINK = [1, 0.74, 0.9, 1]
TEXT_RED = [1, 0.45, 0.45, 1]
TEXT_VIOLET = [0.95, 0.85, 1, 1]
TEXT_CHALK = [0.92, 0.88, 0.8, 1]

DOOR_Y = GROUND + 1.225        # centre of a 2.45-high door standing on the walk
PASSAGE_Y = GROUND + 1.6       # centre of a passage's light (its ground line is 1.6 below)
PLATE_Y = 0.45                 # room plates above the doors
# Signs a player reads are sized so that their words stand at least 8 CSS
# pixels high on an 844 x 390 phone (tests/locations/label_size_test.cpp).
PLATE_W, PLATE_H = 1.5, 0.46   # a room plate, and its label's box
PLATE_BOX = [1.3, 0.34]
SIGN_W, SIGN_H = 2.45, 0.94    # a plank sign to another part of the yard, and its label's box:
SIGN_BOX = [2.2, 0.78]         # the yards' names in two lines (the way_ keys break them)
SHORT_SIGN_H = 0.58            # a plank sign with a one-word name, and its label's box
SHORT_SIGN_BOX = [2.15, 0.38]
LOCK_Y = 0.2                   # lock lamps on the canopy posts beside the doors


# --- scene data ----------------------------------------------------------------------------------

def node(name, pos, components, children=None, **extra):
    n = {"name": name, "pos": [round(pos[0], 3), round(pos[1], 3), 0.0]}
    n.update(extra)
    n["components"] = components
    if children:
        n["children"] = children
    return n


def picture(name, pos, pic, order, size=None, box=None, tappable=False, flip=False, pivot=None,
            hidden=False, offset=None):
    sprite = {"type": "Sprite", "order": order}
    if size:
        sprite["size"] = size
    if flip:
        sprite["flipX"] = True
    if pivot:
        sprite["pivot"] = pivot
    if hidden:
        sprite["enabled"] = False
    comps = [sprite, {"type": "ObjectController", "resource": PIC + pic}]
    if box:
        hb = {"type": "HitBox", "size": box, "trigger": not tappable}
        if offset:
            hb["offset"] = offset
        if hidden:
            hb["enabled"] = False
        comps.append(hb)
    return node(name, pos, comps)


def label(name, pos, key, box, color, order=O_LABEL):
    return node(name, pos, [
        {"type": "Text", "color": color, "order": order},
        {"type": "ObjectController", "resource": key},
        {"type": "TextController"},
        {"type": "HitBox", "size": box, "trigger": True},
    ])


def door(name, x, pic="door_guest", y=DOOR_Y, box=(1.2, 2.3)):
    return picture(name, (x, y), pic, O_DOOR, box=list(box), tappable=True)


def passage(name, x, flip=False):
    """A way to another yard: its pulsing light is the door's own picture."""
    return picture(name, (x, PASSAGE_Y), "passage_light", O_PASSAGE, box=[1.5, 2.9], tappable=True, flip=flip)


def lock_lamp(room, x, y=LOCK_Y):
    return picture("light_lock_" + room, (x, y), "lock_lamp", O_LOCK)


def eyes(name, x, y, scale=1.0):
    n = picture(name, (x, y), "evil_eyes", O_EYES)
    if scale != 1.0:
        n["scale"] = [scale, scale, 1.0]
    return n


def common(backdrop):
    """What every yard side has: its backdrop, the cloud layer lightning flashes, far rain."""
    return [
        picture("scenery", (0, 0), backdrop, O_SCENERY, size=[16.8, 9.6]),
        picture("sky", (0, 3.95), "clouds", O_SKY, size=[16.8, 1.4]),
        node("rain_far", (0, 4.9), [{
            "type": "Particles", "picture": "Pictures/overlay/rain_drop", "order": O_RAIN,
            "startColor": [0.62, 0.72, 0.92, 0.3], "rate": 110, "lifetime": [0.25, 0.38], "speed": [7, 8.5],
            "angle": [-100, -96], "size": [0.015, 0.025], "stretch": 0.05, "area": [17, 0.2], "max": 50}]),
    ]


def side(name, children):
    return {"name": name, "children": children}


def scene(name):
    return {
        "name": name,
        "components": [{"type": "SceneController"}],
        "children": [
            {"include": "Scenes/%s/front" % name},
            {"include": "Scenes/%s/back" % name},
            picture("ambience", (0, 0), "mist", O_AMBIENCE, size=[16.8, 9.6], box=[16.8, 9.6]),
        ],
    }


# --- the main yard -------------------------------------------------------------------------------

def motel_block_end(svg, x0, x1, window_x=None):
    """The end of a neighbouring range seen past a passage."""
    sc.roofline(svg, x0, x1)
    sc.wall(svg, x0, x1, top=FASCIA + 0.44, color="#262e48")
    svg.box(x0, FASCIA, x1, ROOF, "#141c30")
    if window_x is not None:
        sc.window(svg, window_x, -0.3, 0.9, 1.1, "warm", seed=int(window_x * 7))
    sc.walkway(svg, x0, x1)


def center_front():
    svg = Svg(16.8, 9.6, "The main yard, facing south: the east passage, rooms 2 and 1 under the walkway "
                         "canopy, the west passage. Doors, lamps and lights are sprites of their own.")
    sc.sky(svg, horizon=1.4, glow_x=0.5, seed=21, moon=(-6.2, 3.7, 0.42))
    sc.forest(svg, -HALF_W, HALF_W, 1.95, 0.7, 1.35, seed=22)
    motel_block_end(svg, -HALF_W, -6.75, window_x=-7.7)
    motel_block_end(svg, 6.75, HALF_W, window_x=7.7)
    sc.passage_gap(svg, -6.75, -4.95)
    sc.passage_gap(svg, 4.95, 6.75)
    sc.roofline(svg, -4.95, 4.95, units=((-1.4, 0.9, 0.35), (2.1, 0.7, 0.28)))
    # roof signs on their frames; the words are labels
    for x, w in ((-3.0, 2.7), (3.0, 2.4)):
        for lx in (-w * 0.35, w * 0.35):
            svg.box(x + lx - 0.03, ROOF + 0.28, x + lx + 0.03, 2.2, "#0c1222")
    sc.board(svg, -3.0, 2.5, 2.7, 0.72, frame="#ff4f9a", core="#ffe0ee")
    sc.board(svg, 3.0, 2.38, 2.6, 0.56, frame="#ff3a3a", core="#ffe0e0")
    sc.wall(svg, -4.95, 4.95)
    for x in (-3.85, 3.85):
        sc.door_niche(svg, x)
        sc.plate(svg, x, PLATE_Y, w=PLATE_W, h=PLATE_H)
    sc.window(svg, -1.95, -0.3, 1.4, 1.2, "tv", seed=2)
    sc.window(svg, 1.95, -0.3, 1.4, 1.2, "shadow", seed=1)
    props.bin_body(svg, -0.6, GROUND)
    props.ice_machine(svg, 0.62, GROUND)
    sc.canopy(svg, -4.95, 4.95, lights=(-3.85, -1.95, 1.95, 3.85), posts=(-4.85, -2.88, 2.88, 4.85))
    sc.walkway(svg, -4.95, 4.95)
    sc.asphalt(svg)
    sc.parking_lines(svg, [-4.9, -2.9, -0.9, 1.1, 3.1, 5.1])
    for x, w, c, k in ((-1.95, 1.2, "#40a8ff", 0.3), (1.95, 1.2, "#ffb468", 0.35), (0.0, 1.3, SODIUM, 0.45),
                       (0.62, 0.7, "#40a8ff", 0.25), (-5.85, 1.2, WARM, 0.3), (5.85, 1.2, WARM, 0.3),
                       (-3.0, 1.8, "#ff4f9a", 0.16), (3.0, 1.6, "#ff3a3a", 0.14)):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, -2.4, -3.75, 1.25, 0.17)
    sc.puddle(svg, 3.4, -4.15, 1.7, 0.24)
    # something came out of the east passage and walked up to room 2's door
    sc.paw_prints(svg, [(-5.6, -3.1, 5), (-5.15, -2.9, 10), (-4.75, -3.15, 15), (-4.3, -2.92, 30),
                        (-4.1, -2.52, 60), (-3.7, -2.44, 85)])
    sc.lamp_post(svg, 0.0, -3.25, 2.27, 0.0, arm=False)
    props.car(svg, -6.9, -4.35, w=3.8, facing=1)
    nodes = common("center_front") + [
        passage("door_motel_right", -5.85),
        passage("door_motel_left", 5.85, flip=True),
        door("door_room_2", -3.85),
        door("door_room_1", 3.85),
        lock_lamp("room_2", -2.88),
        lock_lamp("room_1", 2.88),
        picture("kryshka", (-0.6, GROUND + 0.99), "bin_lid", O_LID, box=[0.86, 0.26]),
        picture("light_extra2", (0.0, 2.3), "street_light", O_LIGHT, pivot=[0.5, 0.8417]),
        eyes("evileyes", 6.1, 2.25, 0.8),
        label("label_plate_2", (-3.85, PLATE_Y), "room_2", PLATE_BOX, TEXT_BRASS),
        label("label_plate_1", (3.85, PLATE_Y), "room_1", PLATE_BOX, TEXT_BRASS),
        label("label_roofsign", (-3.0, 2.5), "motelsign", [2.1, 0.44], TEXT_PINK),
        label("label_vacancy", (3.0, 2.38), "vacancy", [2.1, 0.35], TEXT_RED),
        label("label_way_east", (-5.85, 1.45), "way_motel_right", SIGN_BOX, TEXT_WARM),
        label("label_way_west", (5.85, 1.45), "way_motel_left", SIGN_BOX, TEXT_WARM),
    ]
    for x in (-5.85, 5.85):
        sc.wood_sign(svg, x, 1.45, SIGN_W, SIGN_H)
    return svg, nodes


def center_back():
    svg = Svg(16.8, 9.6, "The main yard, facing north: rooms 3 and 4 and between them the path up to the "
                         "clearing. Doors, lamps and lights are sprites of their own.")
    sc.sky(svg, horizon=1.3, glow_x=-0.5, glow_strength=0.18, seed=31)
    sc.forest(svg, -HALF_W, HALF_W, 1.9, 0.8, 1.45, seed=32)
    sc.passage_gap(svg, -1.0, 1.0, glow_color="#ff9d3c")
    for x0, x1, units in ((-HALF_W, -1.0, ((-5.0, 0.8, 0.3),)), (1.0, HALF_W, ((3.6, 1.0, 0.4),))):
        sc.roofline(svg, x0, x1, units=units)
        sc.wall(svg, x0, x1)
    sc.door_niche(svg, -2.5)
    sc.door_niche(svg, 2.5)
    sc.plate(svg, -2.5, PLATE_Y, w=PLATE_W, h=PLATE_H)
    sc.plate(svg, 2.5, PLATE_Y, w=PLATE_W, h=PLATE_H)
    sc.window(svg, -4.3, -0.3, 1.4, 1.2, "dark", seed=4)
    sc.window(svg, 4.3, -0.3, 1.4, 1.2, "warm", seed=5)
    sc.window(svg, -7.7, -0.3, 1.0, 1.2, "dark", seed=6)
    sc.window(svg, 7.7, -0.3, 1.0, 1.2, "tv", seed=7)
    props.vending(svg, -5.9, GROUND)
    props.payphone(svg, 5.95, GROUND)
    for x0, x1, lights, posts in ((-HALF_W, -1.0, (-7.2, -4.3, -2.5), (-6.75, -1.55)),
                                  (1.0, HALF_W, (2.5, 4.3, 7.2), (1.55, 6.75))):
        sc.canopy(svg, x0, x1, lights=lights, posts=posts)
        sc.walkway(svg, x0, x1)
    sc.asphalt(svg)
    sc.parking_lines(svg, [-6.0, -4.0, -2.0, 2.0, 4.0, 6.0])
    for x, w, c, k in ((4.3, 1.2, "#ffb468", 0.35), (-5.9, 0.9, "#40e8ff", 0.35), (0.0, 1.3, WARM, 0.35),
                       (5.95, 0.6, "#fff1d0", 0.2), (7.7, 0.8, "#40a8ff", 0.2)):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, -1.6, -3.4, 1.0, 0.14)
    sc.puddle(svg, 2.9, -4.0, 1.5, 0.22)
    sc.wood_sign(svg, 0.0, 1.45, SIGN_W, SHORT_SIGN_H)
    nodes = common("center_back") + [
        door("door_room_3", -2.5),
        door("door_room_4", 2.5),
        lock_lamp("room_3", -1.55),
        lock_lamp("room_4", 1.55),
        passage("door_motel_polyana", 0.0),
        eyes("evileyes", 0.15, 2.15, 0.75),
        label("label_plate_3", (-2.5, PLATE_Y), "room_3", PLATE_BOX, TEXT_BRASS),
        label("label_plate_4", (2.5, PLATE_Y), "room_4", PLATE_BOX, TEXT_BRASS),
        label("label_way_clearing", (0.0, 1.45), "motel_polyana", SHORT_SIGN_BOX, TEXT_WARM),
    ]
    return svg, nodes


# --- the west yard ---------------------------------------------------------------------------------

def office_window(svg, cx, cy, w, h):
    """The guard's office window: blinds lit by a desk lamp, a monitor's glow, a chair's back."""
    x0, y0 = cx - w / 2, cy - h / 2
    svg.rect(x0 - 0.07, y0 - 0.07, w + 0.14, h + 0.14, "#3a4058")
    svg.rect(x0, y0, w, h, svg.lin(x0, 0, x0 + w, 0, [(0, "#ffb468"), (0.55, "#ff9d3c"), (1, "#6a4a6a")]))
    svg.glow(x0 + w * 0.28, y0 + h * 0.35, 0.7, "#fff1d0", 0.6)
    svg.rect(x0 + w * 0.62, y0 + h * 0.2, w * 0.22, h * 0.3, "#9fe8ff", opacity="0.55")
    svg.path("M%s,%s q0.05,0.4 0.2,0.42 q0.15,-0.02 0.2,-0.42 Z" % (x0 + w * 0.42, y0), fill="#3a1a10",
             opacity="0.75")
    for i in range(12):
        y = y0 + h * (i + 0.5) / 12
        svg.box(x0, y - 0.03, x0 + w, y + 0.03, "#5a2a14", opacity="0.5")
    svg.rect(x0 - 0.1, y0 - 0.13, w + 0.2, 0.08, "#4a5270")


def left_front():
    svg = Svg(16.8, 9.6, "The west yard: the way back to the main yard, the storeroom, the guard's office "
                         "and the motel's title sign on its poles. Doors, lamps and neon are sprites.")
    sc.sky(svg, horizon=1.2, glow_x=-3.0, glow_strength=0.2, seed=41, moon=(1.8, 3.9, 0.36))
    sc.forest(svg, -HALF_W, HALF_W, 1.9, 0.8, 1.5, seed=42)
    # the south end of the yard, beyond the office: a fence and the forest coming up to it
    sc.forest(svg, 3.5, HALF_W, -1.0, 1.6, 2.6, seed=43, far=False, floor=GROUND, fill="#04060c")
    sc.fence(svg, 3.5, HALF_W, GROUND - 0.15, -0.85, color="#1a1410")
    motel_block_end(svg, -HALF_W, -6.75, window_x=-7.7)
    sc.passage_gap(svg, -6.75, -4.95)
    sc.roofline(svg, -4.95, 3.6, units=((-2.6, 0.8, 0.3),))
    sc.wall(svg, -4.95, 3.6, color="#2a3450")
    sc.door_niche(svg, -3.5)
    sc.door_niche(svg, 0.3)
    sc.plate(svg, -3.5, PLATE_Y, w=1.7, h=PLATE_H)
    sc.plate(svg, 0.3, PLATE_Y, w=1.7, h=PLATE_H)
    office_window(svg, 2.2, -0.4, 2.0, 1.3)
    # the bulb's bracket; its light is a sprite
    svg.rect(-1.84, 0.86, 0.18, 0.12, "#2a3040")
    svg.line([(-1.75, 0.88), (-1.75, 0.68)], "#2a3040", 0.035)
    sc.canopy(svg, -4.95, 3.6, lights=(-3.5, 2.2), posts=(-4.85, -2.55, -0.65, 3.5))
    sc.walkway(svg, -4.95, 3.6)
    # the title sign's poles stand in the car park; the sign's neon is a sprite, its word a label
    for px in (3.55, 5.35):
        svg.box(px - 0.07, -3.0, px + 0.07, 2.0, svg.lin(px - 0.07, 0, px + 0.07, 0, [
            (0, "#121826"), (0.5, "#343e5a"), (1, "#0e121c")]))
    svg.rect(2.75, 1.95, 3.4, 1.25, "#0a0e1c", rx=0.1, stroke="#1c2440", stroke_width="0.04")
    sc.asphalt(svg)
    sc.parking_lines(svg, [-3.8, -1.8, 0.2, 2.2])
    for x, w, c, k in ((2.2, 1.8, "#ffb468", 0.4), (-1.75, 1.0, WARM, 0.3), (-5.85, 1.2, WARM, 0.3),
                       (4.45, 2.4, "#ff4f9a", 0.2)):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, -0.8, -3.6, 1.3, 0.18)
    sc.puddle(svg, 4.3, -4.2, 1.5, 0.2, tint="#5a2a4a")
    sc.wood_sign(svg, -5.85, 1.45, SIGN_W, SIGN_H)
    nodes = common("left_front") + [
        passage("door_motel_center", -5.85),
        door("door_room_storage", -3.5, "door_storage"),
        door("door_room_guard", 0.3, "door_office"),
        lock_lamp("room_storage", -2.55),
        lock_lamp("room_guard", -0.65),
        picture("light_extra4", (-1.75, 0.6), "wall_bulb", O_LIGHT, pivot=[0.5, 0.7778]),
        picture("light_title", (4.45, 2.57), "neon_title", O_LIGHT),
        eyes("evileyes", 5.6, -0.55, 0.9),
        label("label_title", (4.45, 2.57), "motelsign", [2.5, 0.6], TEXT_PINK),
        label("label_sign_storage", (-3.5, PLATE_Y), "signstorage", [1.5, 0.35], TEXT_BRASS),
        label("label_sign_office", (0.3, PLATE_Y), "signoffice", [1.5, 0.35], TEXT_BRASS),
        label("label_way_main", (-5.85, 1.45), "way_motel_center", SIGN_BOX, TEXT_WARM),
    ]
    return svg, nodes


def left_back():
    svg = Svg(16.8, 9.6, "The west yard's north end: the restroom under the canopy, a boiler, washing on a "
                         "line, a fence before the forest with a water tower, the way back.")
    sc.sky(svg, horizon=1.0, glow_x=5.0, glow_strength=0.18, seed=51)
    sc.forest(svg, -HALF_W, HALF_W, 1.9, 0.8, 1.4, seed=52)
    props.water_tower(svg, 2.3, -1.2, 1.3)
    sc.forest(svg, -0.4, 5.2, -1.2, 1.4, 2.5, seed=53, far=False, floor=GROUND, fill="#04060c")
    sc.fence(svg, -0.4, 4.95, GROUND - 0.15, -0.95)
    sc.passage_gap(svg, 4.95, 6.75)
    motel_block_end(svg, 6.75, HALF_W, window_x=7.7)
    sc.roofline(svg, -HALF_W, -0.4, units=((-5.6, 0.9, 0.3),))
    sc.wall(svg, -HALF_W, -0.4, color="#28324c")
    sc.door_niche(svg, -2.6, w=1.4, h=2.5)
    sc.plate(svg, -2.6, 0.42, w=1.25, h=PLATE_H)
    sc.window(svg, -7.4, -0.2, 1.2, 1.1, "dark", seed=8)
    # the restroom's small frosted window, lit
    svg.rect(-1.55, -0.35, 0.55, 0.55, "#3a4058")
    svg.rect(-1.5, -0.3, 0.45, 0.45, svg.lin(0, 0.15, 0, -0.3, [(0, "#f0f4ff"), (1, "#b8d0e8")]))
    svg.glow(-1.27, -0.07, 0.6, "#c8d8ff", 0.35)
    props.boiler(svg, -5.0, GROUND)
    sc.canopy(svg, -HALF_W, -0.4, lights=(-6.2, -2.6), posts=(-6.75, -3.55, -0.5))
    sc.walkway(svg, -HALF_W, -0.4)
    props.clothesline(svg, -0.45, 3.9, 0.75)
    svg.box(3.86, -2.8, 3.94, 0.8, "#1a1410")
    # gravel in front of the fence
    svg.box(-0.4, WALK, 4.95, GROUND - 0.15, "#161a24")
    sc.asphalt(svg)
    for x, w, c, k in ((-1.27, 0.6, "#c8d8ff", 0.25), (5.85, 1.2, WARM, 0.3), (-6.2, 1.0, WARM, 0.2)):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, 1.6, -3.3, 1.4, 0.2)
    sc.puddle(svg, -4.2, -4.1, 1.2, 0.16)
    sc.wood_sign(svg, 5.85, 1.45, SIGN_W, SIGN_H)
    nodes = common("left_back") + [
        door("door_room_toilet", -2.6, "door_wc", y=GROUND + 1.2, box=(1.05, 2.25)),
        lock_lamp("room_toilet", -3.55),
        passage("door_motel_center", 5.85, flip=True),
        eyes("evileyes_1", 1.5, -0.55, 0.9),
        eyes("evileyes_2", 3.4, -0.2, 0.7),
        label("label_sign_wc", (-2.6, 0.42), "signwc", [1.05, 0.35], TEXT_BRASS),
        label("label_way_main", (5.85, 1.45), "way_motel_center", SIGN_BOX, TEXT_WARM),
    ]
    return svg, nodes


# --- the east yard ---------------------------------------------------------------------------------

def barn(svg, x0, x1, peak, front=True):
    """A plank barn with a gable roof, standing next to the club."""
    cx = (x0 + x1) / 2
    eave = FASCIA + 0.2
    svg.poly([(x0 - 0.15, eave), (cx, peak + 0.15), (x1 + 0.15, eave)], "#1a0e0a")
    svg.poly([(x0, GROUND), (x1, GROUND), (x1, eave), (cx, peak), (x0, eave)],
             svg.lin(0, peak, 0, GROUND, [(0, "#3a1610"), (0.5, "#5a2418"), (1, "#4a1c12")]))
    d = []
    x = x0 + 0.2
    while x < x1:
        top = eave + (peak - eave) * (1 - abs(x - cx) / (cx - x0))
        d.append("M%.3f,%.3fV%.3f" % (x, GROUND, top))
        x += 0.2
    svg.path("".join(d), stroke="#2a0e08", stroke_width="0.016")
    svg.line([(x0 - 0.15, eave), (cx, peak + 0.15), (x1 + 0.15, eave)], "#6a7490", 0.03, opacity="0.5")
    if not front:
        # the back: a small boarded window and a lean-to of loose boards
        svg.rect(x1 - 1.6, 0.2, 0.7, 0.6, "#0c0604", stroke="#3a1a10", stroke_width="0.05")
        svg.line([(x1 - 1.65, 0.3), (x1 - 0.85, 0.7)], "#4a2a18", 0.07)
        svg.poly([(x1 - 2.6, GROUND), (x1 - 0.1, GROUND), (x1 - 0.1, -1.2), (x1 - 2.6, -0.8)], "#2a140c")
        for i in range(6):
            bx = x1 - 2.5 + i * 0.42
            svg.line([(bx, GROUND), (bx + 0.05, -0.8 - 0.07 * i)], "#1a0a06", 0.03)
        svg.box(x0, GROUND, x1, GROUND + 0.12, "#1a0c08")
        return
    # hay loft hatch and the painted board for the barn's name (a label)
    svg.rect(cx - 0.8, 1.3, 1.6, 0.42, "#e8e0d0", rx=0.04, opacity="0.85")
    svg.rect(cx - 0.74, 1.34, 1.48, 0.34, "#3a1610")
    svg.rect(cx - 0.3, eave + 0.55, 0.6, 0.45, "#1a0c08", stroke="#d8d0c0", stroke_width="0.04")
    svg.box(x0, GROUND, x1, GROUND + 0.12, "#1a0c08")


def right_front():
    svg = Svg(16.8, 9.6, "The east yard: the way back, the club room with its neon and lit window, the barn "
                         "with its caged lamp, hay and the forest beyond. Doors, lamps and neon are sprites.")
    sc.sky(svg, horizon=1.2, glow_x=-2.0, glow="#ff4f9a", glow_strength=0.12, seed=61, moon=(6.3, 3.75, 0.4))
    sc.forest(svg, -HALF_W, HALF_W, 1.9, 0.8, 1.5, seed=62)
    sc.forest(svg, 5.0, HALF_W, -1.0, 1.6, 2.6, seed=63, far=False, floor=GROUND, fill="#04060c")
    sc.fence(svg, 5.2, HALF_W, GROUND - 0.15, -0.9)
    motel_block_end(svg, -HALF_W, -6.75, window_x=-7.7)
    sc.passage_gap(svg, -6.75, -4.95)
    sc.roofline(svg, -4.95, 0.5, units=((-1.2, 0.8, 0.3),))
    sc.wall(svg, -4.95, 0.5, color="#2e2c4c")
    sc.door_niche(svg, -3.3)
    # the club window's frame, dark; its lit glass is a sprite that flickers with the music
    svg.rect(-2.35, -0.975, 1.6, 1.35, "#141a2c")
    sc.canopy(svg, -4.95, 0.5, lights=(-3.3,), posts=(-4.3, 0.4))
    sc.walkway(svg, -4.95, 0.5)
    barn(svg, 0.8, 5.4, 2.55)
    props.hay(svg, 6.0, GROUND - 0.1, 0.55)
    props.hay(svg, 6.9, GROUND - 0.2, 0.5)
    props.hay(svg, 6.45, GROUND + 0.85, 0.45)
    svg.box(0.5, WALK, 5.4, GROUND, "#1c1612")
    sc.asphalt(svg)
    for x, w, c, k in ((-1.55, 1.3, "#ff4f9a", 0.3), (-2.3, 2.0, "#b04fff", 0.15), (3.1, 1.6, "#ff9d3c", 0.35),
                       (-5.85, 1.2, WARM, 0.3)):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, 1.0, -3.5, 1.5, 0.2, tint="#4a2a5a")
    sc.puddle(svg, -3.6, -4.2, 1.2, 0.16)
    sc.wood_sign(svg, -5.85, 1.45, SIGN_W, SIGN_H)
    nodes = common("right_front") + [
        passage("door_motel_center", -5.85),
        door("door_room_club", -3.3, "door_club"),
        door("door_room_barn", 3.1, "door_barn", y=GROUND + 1.35, box=(2.2, 2.5)),
        lock_lamp("room_club", -4.3),
        lock_lamp("room_barn", 1.3),
        picture("window55", (-1.55, -0.3), "club_window", O_DOOR),
        picture("light_clu", (-2.35, 0.78), "neon_club", O_LIGHT),
        picture("light_or6", (3.1, 0.72), "orange_lamp", O_LIGHT),
        eyes("evileyes", 6.2, -0.5, 0.9),
        label("label_sign_club", (-2.35, 0.78), "signclub", [1.7, 0.34], TEXT_VIOLET),
        label("label_sign_barn", (3.1, 1.51), "signbarn", [1.6, 0.35], TEXT_CHALK),
        label("label_way_main", (-5.85, 1.45), "way_motel_center", SIGN_BOX, TEXT_WARM),
        # The time-up stage, shown only when a night is lost at six: the bear is set one above
        # timeupbg, at its position less a quarter of its box's height, and runs left from there.
        picture("timeupbg", (0.1, 0.0), "timeup_bg", O_TIMEUP_BG, size=[16.8, 9.6], box=[2.0, 2.0],
                hidden=True),
        picture("timeupfg", (0.0, -3.2), "timeup_fg", O_TIMEUP_FG, size=[16.8, 3.2], hidden=True),
    ]
    return svg, nodes


def right_back():
    svg = Svg(16.8, 9.6, "The east yard's end: the barn's back, a dumpster, a chain-link fence with its gate "
                         "hanging open on the forest, an abandoned pickup, the way back.")
    sc.sky(svg, horizon=1.0, glow_x=5.5, glow_strength=0.16, seed=71)
    sc.forest(svg, -HALF_W, HALF_W, 1.7, 0.9, 1.6, seed=72)
    sc.forest(svg, -4.6, 5.2, -0.6, 1.5, 2.8, seed=73, far=False, floor=GROUND, fill="#04060c")
    sc.chain_fence(svg, -4.6, 4.95, GROUND - 0.2, -0.25, gate=(-0.8, 1.3))
    sc.passage_gap(svg, 4.95, 6.75)
    motel_block_end(svg, 6.75, HALF_W, window_x=7.7)
    barn(svg, -HALF_W - 1.0, -4.6, 2.1, front=False)
    svg.box(-4.6, -HALF_H, 4.95, GROUND - 0.2, svg.lin(0, GROUND - 0.2, 0, -HALF_H, [(0, "#1a1c24"),
                                                                                   (1, "#07080c")]))
    props.dumpster(svg, -3.1, GROUND - 0.3)
    props.car(svg, 2.1, -3.3, w=3.6, facing=-1, color="#2a2226")
    sc.asphalt(svg, top=-3.4)
    for x, w, c, k in ((5.85, 1.2, WARM, 0.3),):
        sc.reflection(svg, x, w, c, k)
    sc.puddle(svg, -1.0, -3.0, 1.2, 0.16)
    sc.puddle(svg, -5.6, -4.0, 1.4, 0.2)
    sc.wood_sign(svg, 5.85, 1.45, SIGN_W, SIGN_H)
    nodes = common("right_back") + [
        passage("door_motel_center", 5.85, flip=True),
        eyes("evileyes_1", -0.75, -1.05),
        eyes("evileyes_2", 2.9, -0.5, 0.7),
        eyes("evileyes_3", -2.6, 0.2, 0.6),
        label("label_way_main", (5.85, 1.45), "way_motel_center", SIGN_BOX, TEXT_WARM),
    ]
    return svg, nodes


# --- the clearing ----------------------------------------------------------------------------------

def polyana_front():
    svg = Svg(16.8, 9.6, "The clearing at the forest's edge: old firs, the path in under its arch, a "
                         "signpost, lanterns, a cold campfire and eyes between the trees.")
    sc.sky(svg, horizon=0.5, glow="#8fb3c4", glow_x=4.0, glow_strength=0.15, seed=81, moon=(4.6, 3.35, 0.46))
    treeline(svg, -HALF_W, HALF_W, 0.4, 1.4, 2.2, "#111d36", 82, spacing=0.42)
    svg.box(-HALF_W, -1.3, HALF_W, 0.7, "#111d36")
    treeline(svg, -HALF_W, HALF_W, -0.5, 1.8, 3.0, "#0a1222", 83, spacing=0.5, rim="#3f8a8a")
    svg.box(-HALF_W, -1.3, HALF_W, -0.25, "#0a1222")
    svg.box(-HALF_W, -1.6, HALF_W, -0.6, svg.lin(0, -0.6, 0, -1.6, [(0, "#05070d", 0), (1, "#05070d", 0.9)]))
    sc.grass(svg, -HALF_W, HALF_W, -1.3, seed=84)
    for x, w, top in ((-6.9, 1.1, 4.9), (-3.9, 0.8, 4.9), (0.55, 0.7, 4.9), (6.7, 1.2, 4.9)):
        sc.big_trunk(svg, x, -1.5, top, w)
    # a dead branch reaching out from the trunk, the second lantern hung from its end
    svg.poly([(0.85, 1.86), (2.2, 2.0), (3.45, 2.12), (3.5, 2.05), (2.2, 1.9), (0.85, 2.12)], "#07090f")
    svg.line([(2.6, 2.02), (2.95, 2.35)], "#07090f", 0.035)
    # the lantern pole and the lanterns' tin bodies; their flames are sprites
    svg.box(-5.05, -2.4, -4.95, 1.35, "#1a120a")
    svg.line([(-5.0, 1.3), (-4.7, 1.3)], "#1a120a", 0.05)
    props.lantern_frame(svg, -4.72, 1.0, hang=(-4.72, 1.3))
    props.lantern_frame(svg, 3.3, 1.45, hang=(3.3, 2.03))
    # the signpost for the path
    svg.box(-0.35, -2.5, -0.25, 0.45, "#2a1c12")
    svg.line([(-0.3, 0.45), (-0.3, 0.55)], "#2a1c12", 0.04)
    sc.wood_sign(svg, -0.3, -0.35, 2.2, 0.5)
    # prints come out of the forest by the path and go round the fire
    sc.paw_prints(svg, [(-1.5, -2.6, -60), (-1.1, -2.95, -40), (-0.6, -3.05, -20), (-0.1, -3.4, -15),
                        (0.4, -3.3, 0), (0.8, -3.7, 10)], color="#1a120a")
    props.campfire(svg, 1.6, -3.05)
    props.log_bench(svg, 3.9, -2.95)
    props.stump_with_axe(svg, 5.6, -2.75)
    svg.ellipse(-2.2, -2.8, 1.4, 0.3, "#1a1a14", opacity="0.6")  # the trodden earth before the path
    nodes = common("polyana_front") + [
        picture("door_room_prohod", (-2.2, -0.9), "trail", O_DOOR, box=[2.1, 3.0], tappable=True),
        lock_lamp("room_prohod", -0.3, 0.62),
        picture("light_extra2", (-4.72, 1.0), "lantern_light", O_LIGHT),
        picture("light_extra23", (3.3, 1.45), "lantern_light", O_LIGHT),
        eyes("evileyes_1", -4.4, -0.75),
        eyes("evileyes_2", 1.8, -0.4, 0.8),
        eyes("evileyes_3", 5.5, 0.1, 0.65),
        eyes("evileyes_4", -1.6, -0.2, 0.5),
        label("label_way_forest", (-0.3, -0.35), "room_prohod", [1.95, 0.36], TEXT_WARM),
    ]
    return svg, nodes


def polyana_back():
    svg = Svg(16.8, 9.6, "The clearing, facing the motel's back wall: small lit windows, air conditioners, a "
                         "floodlight, a rusty swing, and the path back between the two wings.")
    sc.sky(svg, horizon=1.2, glow_x=0.0, glow_strength=0.3, seed=91)
    sc.forest(svg, -HALF_W, HALF_W, 1.8, 0.6, 1.2, seed=92)
    sc.passage_gap(svg, -1.0, 1.0)
    for x0, x1 in ((-7.6, -1.0), (1.0, 7.6)):
        svg.box(x0, 1.15, x1, 1.55, "#0c1222")
        svg.box(x0, 1.52, x1, 1.58, "#2a3450")
        sc.wall(svg, x0, x1, top=1.15, color="#242c44", board=0.35, shade=False)
        svg.box(x0, GROUND, x1, GROUND + 0.25, "#141a28")
    for x, kind in ((-5.6, "warm"), (-3.2, "dark"), (3.2, "tv"), (5.6, "warm")):
        sc.window(svg, x, 0.45, 0.9, 0.55, kind, seed=int(x * 10))
    # a boarded back door, pipes and units
    svg.rect(-4.55, GROUND, 0.9, 2.0, "#1a1e2c")
    for y in (-1.7, -1.0):
        svg.line([(-4.6, y - 0.1), (-3.6, y + 0.12)], "#4a3420", 0.09)
    props.ac_unit(svg, -2.0, -0.7)
    # a crawlspace hatch torn off below the wall; something watches from under the motel
    svg.path("M-2.55,-2.35 L-2.5,-1.9 Q-2.05,-1.78 -1.6,-1.9 L-1.55,-2.35 Z", fill="#020306")
    svg.line([(-1.45, -2.3), (-0.95, -2.05)], "#2a3040", 0.05)
    props.ac_unit(svg, 4.4, -0.6)
    svg.path("M1.4,1.1 V-2.3 M6.9,1.1 V-1.2 H7.6", stroke="#3a4258", stroke_width="0.05")
    svg.rect(-6.7, 0.8, 0.35, 0.2, "#3a4258")
    svg.glow(-6.5, 0.6, 1.8, "#e8f0ff", 0.3, sx=1, sy=1.3)
    sc.grass(svg, -HALF_W, HALF_W, GROUND, seed=93)
    svg.poly([(-0.9, GROUND), (0.9, GROUND), (2.0, -HALF_H), (-2.0, -HALF_H)],
             svg.lin(0, GROUND, 0, -HALF_H, [(0, "#2a2a24"), (1, "#10100c")]))
    props.swing(svg, -5.6, -3.9)
    props.bench(svg, 4.5, -3.3)
    sc.wood_sign(svg, 0.0, 1.45, SIGN_W, SIGN_H)
    nodes = common("polyana_back") + [
        passage("door_motel_center", 0.0),
        eyes("evileyes", -2.05, -2.08, 0.7),
        label("label_way_main", (0.0, 1.45), "way_motel_center", SIGN_BOX, TEXT_WARM),
    ]
    return svg, nodes


SIDES = {
    ("motel_center", "front"): center_front, ("motel_center", "back"): center_back,
    ("motel_left", "front"): left_front, ("motel_left", "back"): left_back,
    ("motel_right", "front"): right_front, ("motel_right", "back"): right_back,
    ("motel_polyana", "front"): polyana_front, ("motel_polyana", "back"): polyana_back,
}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as fh:
        fh.write(_dump(data, 0) + "\n")


def _dump(v, ind):
    """JSON with one component per line, like the other scene files."""
    pad = "  " * ind
    if isinstance(v, dict):
        if "type" in v:  # a component: one line
            return json.dumps(v, separators=(", ", ": "))
        items = ['%s  "%s": %s' % (pad, k, _dump(x, ind + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return json.dumps(v)
        items = ["%s  %s" % (pad, _dump(x, ind + 1)) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(v)


def main():
    art = os.path.join(REPO, "art", "yard")
    scenes = os.path.join(REPO, "assets", "Scenes")
    for name, make in sprites.ALL.items():
        make().write(os.path.join(art, name + ".svg"))
    for (scene_name, side_name), make in SIDES.items():
        svg, nodes = make()
        sc.edge_fade(svg)
        pic = scene_name.replace("motel_", "") + "_" + side_name
        svg.write(os.path.join(art, pic + ".jpg.svg"))
        write_json(os.path.join(scenes, scene_name, side_name + ".json"), side(side_name, nodes))
    for scene_name in ("motel_center", "motel_left", "motel_right", "motel_polyana"):
        write_json(os.path.join(scenes, scene_name + ".json"), scene(scene_name))


if __name__ == "__main__":
    main()
