#!/usr/bin/env python3
"""Writes the map's location layer: the pictures art/map/*.svg and assets/Scenes/map_locations.json,
the nodes the map frame (assets/Scenes/effects/map.json) includes on top of its plan of the grounds.

Every location block of the plan (Pictures/overlay/map_plan: 9.2 x 5.5 units, centred at
(0, 0.05) below "Map") gets what the game looks for on the map:
  ind_<room>      the alarm indicator of a room that can get an alarm: a red frame over the block,
                  hidden until the alarm blinks it; it holds the room's alarm code
  camera_<scene>  a camera button for every watched location (rooms, the toy railway, the yards)
  label_<scene>   the location's name; the game greys a room's label on nights its door is shut
  light_nid_…     a green LED by each yard's camera, flickering as the map's own LED does

The plan, north up, as the yard's scenes show it (art/yard/make_yard.py): the main yard in the
middle with rooms 3 and 4 to the north (its back side), rooms 1 and 2 to the south (its front
side: facing south, room 2 is on the left) and the toy railway behind room 2; the path north to
the clearing and on west along the forest path to the hut; the west yard's column of rooms
(restroom, guard's office, storeroom from north to south) and the east yard's (club, barn).

Run it from anywhere: python3 art/map/make_map.py
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(REPO, "art", "yard"))

from svgkit import Svg  # noqa: E402

PLAN_PX = (1380, 825)  # the plan picture, 150 px a unit
PLAN_Y = 0.05          # the plan's centre below "Map"

# Sort orders on the map: the frame's background is 100, its screen glare 101, the plan 102,
# its legend and exit 104, its texts 105.
O_IND, O_CAM, O_LED, O_TEXT = 103, 104, 104, 105

ROOM_TEXT = [0.75, 0.95, 1.0, 1]   # room names, cold; the game turns a shut room's name grey
PLACE_TEXT = [1, 0.7843, 0.4706, 1]  # yards and the hut, warm


def block(x0, y0, x1, y1):
    """A block of the plan given in its picture's pixels (y down) as world units (x0, y0, x1, y1)."""
    w, h = PLAN_PX
    return ((x0 - w / 2) / 150, PLAN_Y + (h / 2 - y1) / 150, (x1 - w / 2) / 150, PLAN_Y + (h / 2 - y0) / 150)


# The rooms' blocks, as map_plan.svg draws them.
ROOMS = {
    "room_toilet": block(7.5, 217.5, 202.5, 367.5),
    "room_guard": block(7.5, 390.0, 202.5, 540.0),
    "room_storage": block(7.5, 562.5, 202.5, 712.5),
    "room_3": block(435.0, 187.5, 660.0, 322.5),
    "room_4": block(720.0, 187.5, 945.0, 322.5),
    "room_1": block(442.5, 592.5, 682.5, 727.5),
    "room_2": block(697.5, 592.5, 937.5, 727.5),
    "room_club": block(1177.5, 255.0, 1372.5, 420.0),
    "room_barn": block(1177.5, 465.0, 1372.5, 630.0),
}
TRAIN = block(735.0, 742.5, 900.0, 817.5)
HUT = block(22.5, 30.0, 187.5, 150.0)
# The yards: (label centre, label box, camera centre, LED centre).
YARDS = {
    "motel_center": ((-0.35, -0.3), (1.9, 0.33), (1.1, -0.3), (1.45, 0.05)),
    "motel_left": ((-2.5, -0.75), (1.05, 0.22), (-2.5, 0.45), (-2.2, 0.8)),
    "motel_right": ((2.5, -0.75), (1.05, 0.22), (2.5, 0.45), (2.8, 0.8)),
    "motel_polyana": ((-0.3, 2.0), (1.7, 0.33), (0.75, 2.0), (1.1, 2.25)),
}
CAM = 0.5  # a camera button's hit box: big enough for a finger
# A name's box is this high: short names stand 8 CSS pixels high on an
# 844 x 390 phone (tests/locations/label_size_test.cpp); long ones fit the width.
NAME_H = 0.33


def node(name, pos, components):
    return {"name": name, "pos": [round(pos[0], 3), round(pos[1], 3), 0.0], "components": components}


def label(name, pos, key, box, color):
    return node(name, pos, [
        {"type": "Text", "color": color, "order": O_TEXT},
        {"type": "ObjectController", "resource": key},
        {"type": "TextController"},
        {"type": "HitBox", "size": [round(box[0], 3), round(box[1], 3)], "trigger": True},
    ])


def camera(scene, pos):
    return node("camera_" + scene, pos, [
        {"type": "Sprite", "order": O_CAM},
        {"type": "ObjectController", "resource": "Pictures/map/camera_button"},
        {"type": "HitBox", "size": [CAM, CAM], "trigger": False},
    ])


def indicator(room, b):
    x0, y0, x1, y1 = b
    w, h = x1 - x0, y1 - y0
    return node("ind_" + room, ((x0 + x1) / 2, (y0 + y1) / 2), [
        {"type": "Sprite", "order": O_IND, "size": [round(w + 0.16, 3), round(h + 0.16, 3)]},
        {"type": "ObjectController", "resource": "Pictures/map/alarm_frame"},
        {"type": "HitBox", "size": [round(w, 3), round(h, 3)], "trigger": True},
    ])


def led(name, pos):
    return node(name, pos, [
        {"type": "Sprite", "order": O_LED, "size": [0.16, 0.16]},
        {"type": "ObjectController", "resource": "Pictures/overlay/map_led"},
        {"type": "HitBox", "size": [0.16, 0.16], "trigger": True},
    ])


def room_nodes(room, b):
    """A room's block: its indicator over the whole block, its name across the lower half and its
    camera in the upper right corner."""
    x0, y0, x1, y1 = b
    w, h = x1 - x0, y1 - y0
    return [
        indicator(room, b),
        label("label_" + room, ((x0 + x1) / 2, y0 + h * 0.27), room, (w - 0.2, NAME_H), ROOM_TEXT),
        camera(room, (x1 - CAM / 2 - 0.06, y1 - CAM / 2 - 0.06)),
    ]


def locations():
    children = []
    for room, b in ROOMS.items():
        children += room_nodes(room, b)
    x0, y0, x1, y1 = TRAIN
    # the railway's block is small: its camera sits just outside, to its east
    children.append(label("label_toy_train", ((x0 + x1) / 2, (y0 + y1) / 2), "toy_train", (x1 - x0 - 0.14, 0.2),
                          ROOM_TEXT))
    children.append(camera("toy_train", (x1 + CAM / 2 + 0.02, (y0 + y1) / 2)))
    x0, y0, x1, y1 = HUT
    children.append(label("label_room_izba", ((x0 + x1) / 2, (y0 + y1) / 2 - 0.05), "room_izba", (0.9, NAME_H),
                          PLACE_TEXT))
    for scene, (lpos, lbox, cpos, lpos2) in YARDS.items():
        children.append(label("label_" + scene, lpos, scene, lbox, PLACE_TEXT))
        children.append(camera(scene, cpos))
        children.append(led("light_nid_" + scene.replace("motel_", ""), lpos2))
    return {"name": "map_locations", "layer": "UI", "children": children}


def alarm_frame():
    """The red frame a room's block blinks with during its alarm: a glowing border, a red wash and
    the alarm mark of the map's legend in the corner. Stretched to each block."""
    w, h = 1.66, 1.16
    s = Svg(w, h, "A room's alarm on the map: a glowing red frame, a red wash and the legend's alarm mark.")
    bw, bh = w - 0.16, h - 0.16
    s.rect(-bw / 2, -bh / 2, bw, bh, "#ff3a3a", rx=0.08, opacity="0.22")
    s.rect(-bw / 2, -bh / 2, bw, bh, "none", rx=0.08, stroke="#ff3a3a", stroke_width="0.12", stroke_opacity="0.35",
           filter=s.blur(0.04))
    s.rect(-bw / 2, -bh / 2, bw, bh, "none", rx=0.08, stroke="#ff6a6a", stroke_width="0.045")
    s.rect(-bw / 2, -bh / 2, bw, bh, "none", rx=0.08, stroke="#ffd0c8", stroke_width="0.015")
    cx, cy, r = -bw / 2 + 0.2, bh / 2 - 0.2, 0.14
    s.circle(cx, cy, r, "#d8262e", stroke="#ffb0a8", stroke_width="0.02")
    k = r / 19.0  # the legend's bolt, from its 45-pixel picture
    bolt = [(25, 7), (13, 25), (21, 25), (18, 38), (32, 18), (24, 18)]
    s.poly([(cx + (x - 22.5) * k, cy - (y - 22.5) * k) for x, y in bolt], "#fff2c8")
    return s


def camera_button():
    """A camera button: a round dark plate with a cyan ring and a security camera on it."""
    s = Svg(0.5, 0.5, "A camera button on the map: a security camera on a round plate with a cyan ring.")
    s.circle(0, 0, 0.22, "#082830", stroke="#4fd8e6", stroke_width="0.025")
    s.circle(0, 0, 0.19, "none", stroke="#4fd8e6", stroke_width="0.008", stroke_opacity="0.4")
    k = 0.3 / 45.0  # the legend's camera, from its 45-pixel picture, a little larger
    k *= 1.05

    def p(x, y):
        return (x - 22.5) * k, -(y - 22.5) * k

    s.poly([p(5, 14), p(30, 10), p(33, 24), p(8, 28)], "#bff4f8", stroke="#062a32", stroke_width="0.012")
    lx, ly = p(12, 21)
    s.circle(lx, ly, 3.5 * k, "#062a32")
    s.poly([p(30, 17), p(40, 14), p(40, 30), p(32, 25)], "#4fd8e6", stroke="#062a32", stroke_width="0.012")
    s.line([p(20, 28), p(22, 38), p(14, 38)], "#bff4f8", 0.016)
    return s


def main():
    art = os.path.join(REPO, "art", "map")
    alarm_frame().write(os.path.join(art, "alarm_frame.svg"))
    camera_button().write(os.path.join(art, "camera_button.svg"))
    with open(os.path.join(REPO, "assets", "Scenes", "map_locations.json"), "w") as fh:
        data = locations()
        lines = ['{', '  "name": "map_locations",', '  "layer": "UI",', '  "children": [']
        items = []
        for c in data["children"]:
            comps = ",\n".join("        " + json.dumps(x, separators=(", ", ": ")) for x in c["components"])
            items.append('    {\n      "name": %s,\n      "pos": %s,\n      "components": [\n%s\n      ]\n    }' % (
                json.dumps(c["name"]), json.dumps(c["pos"]), comps))
        lines.append(",\n".join(items))
        lines += ["  ]", "}"]
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
