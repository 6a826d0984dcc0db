#!/usr/bin/env python3
"""Writes the map: its plan of the grounds (art/overlay/map_plan.svg), the pictures art/map/*.svg and
assets/Scenes/map_locations.json, the nodes the map frame (assets/Scenes/effects/map.json) includes
on top of the plan. The plan and the nodes come from the same blocks, so they always line up.

Every location block of the plan (Pictures/overlay/map_plan: 11.0 x 5.5 units, centred at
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

PLAN_PX = (1650, 825)  # the plan picture, 150 px a unit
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


# The blocks in the plan's pixels (x0, y0, x1, y1; y down). The west and east ranges of rooms and
# the two side yards are wide enough for their names in both languages.
ROOMS_PX = {
    "room_toilet": (7.5, 170.0, 262.5, 355.0),
    "room_guard": (7.5, 377.5, 262.5, 562.5),
    "room_storage": (7.5, 585.0, 262.5, 770.0),
    "room_3": (570.0, 187.5, 795.0, 322.5),
    "room_4": (855.0, 187.5, 1080.0, 322.5),
    "room_1": (577.5, 592.5, 817.5, 727.5),
    "room_2": (832.5, 592.5, 1072.5, 727.5),
    "room_club": (1387.5, 235.0, 1642.5, 455.0),
    "room_barn": (1387.5, 475.0, 1642.5, 695.0),
}
# Where each room's door opens onto its yard: the side of its block.
DOOR_SIDE = {"room_toilet": "right", "room_guard": "right", "room_storage": "right", "room_3": "bottom",
             "room_4": "bottom", "room_1": "top", "room_2": "top", "room_club": "left", "room_barn": "left"}
TRAIN_PX = (652.5, 742.5, 1072.5, 817.5)  # the toy railway, long and narrow behind room 2
TRAIN_DOOR_X = 928.5                      # its door, from room 2
HUT_PX = (67.5, 30.0, 292.5, 150.0)
YARD_W_PX = (285.0, 225.0, 540.0, 705.0)  # the west yard
YARD_E_PX = (1110.0, 225.0, 1365.0, 705.0)
YARD_C_PX = (570.0, 337.5, 1080.0, 577.5)  # the main yard
CLEARING_PX = (825.0, 120.0, 195.0, 60.0)  # centre and radii
ROOMS = {room: block(*b) for room, b in ROOMS_PX.items()}
TRAIN = block(*TRAIN_PX)
HUT = block(*HUT_PX)
# The yards: (label centre, label box, camera centre, LED centre). The side yards' names are in
# two lines (the way_ keys, as on the yard's plank signs).
YARDS = {
    "motel_center": ((-0.35, -0.3), (1.9, 0.33), (1.1, -0.3), (1.45, 0.05)),
    "motel_left": ((-2.75, -0.75), (1.62, 0.7), (-2.75, 0.45), (-2.45, 0.8)),
    "motel_right": ((2.75, -0.75), (1.62, 0.7), (2.75, 0.45), (3.05, 0.8)),
    "motel_polyana": ((-0.3, 2.0), (1.7, 0.33), (0.75, 2.0), (1.1, 2.25)),
}
YARD_KEYS = {"motel_left": "way_motel_left", "motel_right": "way_motel_right"}
# Rooms whose names the map writes in two lines, in both languages.
ROOM_KEYS = {"room_guard": "map_room_guard"}
CAM = 0.5  # a camera button's hit box: big enough for a finger
# A name's box is this high: names stand 8 CSS pixels high on an 844 x 390
# phone (tests/locations/label_size_test.cpp); a block is wide enough for its
# name on one line, or the name has two lines in a box twice as high.
NAME_H = 0.33
NAME_H2 = 0.68

# The trees north of the motel, round the clearing and the forest path (x, y, r in pixels).
TREES = [
    (1388.3, 16.1, 19.2), (1062.4, 16.1, 22.4), (804.5, 16.6, 22.5), (1327.8, 17.4, 22.7), (544.4, 17.4, 16.3),
    (482.7, 18.1, 16.1), (412.5, 20.4, 17.8), (356.7, 23.6, 16.9), (910.6, 26.5, 17.4), (1244.7, 28.8, 19.0),
    (959.5, 30.1, 18.8), (597.0, 33.2, 23.6), (1146.5, 34.4, 23.5), (865.7, 34.7, 21.6), (649.0, 35.3, 15.7),
    (754.3, 40.2, 23.5), (445.3, 42.0, 16.5), (703.2, 42.3, 16.1), (1443.9, 43.5, 22.8), (516.0, 44.0, 16.6),
    (1202.4, 44.6, 16.3), (1365.7, 45.8, 22.4), (1486.5, 49.3, 21.8), (287.6, 50.9, 19.8), (1096.6, 52.1, 20.2),
    (1305.6, 54.6, 19.5), (1014.9, 66.0, 15.5), (1158.7, 72.3, 18.6), (378.3, 73.7, 23.5), (553.0, 74.2, 19.6),
    (1265.3, 76.9, 18.0), (1445.0, 81.4, 17.9), (509.3, 83.1, 15.1), (436.9, 84.4, 23.5), (1066.7, 89.6, 23.4),
    (263.3, 95.5, 15.4), (1200.0, 101.5, 21.8), (1344.8, 104.4, 15.4), (1106.5, 106.3, 17.3), (477.3, 111.7, 21.0),
    (533.7, 115.5, 22.0), (1486.8, 116.8, 19.1), (305.1, 117.8, 15.2), (1275.4, 120.6, 17.0), (1431.0, 123.1, 21.3),
    (1528.1, 133.2, 17.4), (1146.2, 134.1, 20.2), (392.3, 135.7, 19.4), (1212.2, 136.8, 19.7), (1351.4, 139.3, 17.3),
    (335.5, 140.3, 20.6), (540.7, 148.7, 20.9), (485.5, 149.8, 16.1), (1083.6, 150.0, 22.9), (1257.9, 152.1, 17.2),
    (289.2, 154.1, 15.5), (1308.7, 159.1, 20.9), (608.2, 163.4, 19.6), (1593.7, 165.2, 22.7), (1183.5, 169.4, 20.0),
    (422.2, 170.1, 21.6), (1374.2, 172.2, 21.8), (1345.1, 187.5, 22.5), (269.0, 202.5, 22.5), (1398.9, 210.0, 22.5),
    (1605.2, 217.5, 22.5), (1488.6, 712.5, 22.5), (1614.1, 727.5, 22.5), (1363.1, 750.0, 22.5), (286.9, 765.0, 22.5),
    (39.4, 772.5, 22.5),
]
# Lamps of the yards and the clearing (pixels).
LAMPS = [(412.5, 255.0), (412.5, 675.0), (600.0, 360.0), (1050.0, 360.0), (600.0, 562.5), (1050.0, 562.5),
         (1237.5, 255.0), (1237.5, 675.0), (825.0, 150.0)]
# The forest path from the clearing to the hut's door, and its false turns (pixels).
PATH = [(645.0, 112.5), (570.0, 67.5), (480.0, 97.5), (405.0, 52.5), (292.5, 82.5)]
FALSE_TURNS = [((570.0, 67.5), (540.0, 22.5)), ((480.0, 97.5), (450.0, 150.0)), ((405.0, 52.5), (420.0, 12.0))]
COMPASS = (1540.0, 67.5)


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
        label("label_" + room, ((x0 + x1) / 2, y0 + (0.38 if room in ROOM_KEYS else h * 0.27)), ROOM_KEYS.get(room, room),
              (w - 0.2, NAME_H2 if room in ROOM_KEYS else NAME_H), ROOM_TEXT),
        # the camera in the corner towards the main yard, clear of the phone at the map's right
        camera(room, ((x0 + CAM / 2 + 0.05) if DOOR_SIDE[room] == "left" else (x1 - CAM / 2 - 0.05),
                      y1 - CAM / 2 - 0.04)),
    ]


def locations():
    children = []
    for room, b in ROOMS.items():
        children += room_nodes(room, b)
    x0, y0, x1, y1 = TRAIN
    # the railway's block is low: its camera sits just outside, to its west, clear of room 1's
    # camera above and of the lowered phone at the map's bottom right
    children.append(label("label_toy_train", ((x0 + x1) / 2, (y0 + y1) / 2), "toy_train", (x1 - x0 - 0.14, NAME_H),
                          ROOM_TEXT))
    children.append(camera("toy_train", (x0 - CAM / 2 - 0.05, (y0 + y1) / 2)))
    x0, y0, x1, y1 = HUT
    children.append(label("label_room_izba", ((x0 + x1) / 2, (y0 + y1) / 2 - 0.05), "room_izba", (x1 - x0 - 0.2, NAME_H),
                          PLACE_TEXT))
    for scene, (lpos, lbox, cpos, lpos2) in YARDS.items():
        children.append(label("label_" + scene, lpos, YARD_KEYS.get(scene, scene), lbox, PLACE_TEXT))
        children.append(camera(scene, cpos))
        children.append(led("light_nid_" + scene.replace("motel_", ""), lpos2))
    return {"name": "map_locations", "layer": "UI", "children": children}


def plan():
    """The plan of the grounds, drawn over the map's paper: the three yards, the rooms round them,
    the toy railway behind room 2, the clearing to the north and the forest path to the hut."""
    w, h = PLAN_PX
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h),
           '  <!-- The plan of the grounds, %.1f x %.1f units, drawn over the map\'s paper. Written by' % (w / 150, h / 150),
           '       art/map/make_map.py with the map\'s scene data, whose indicators, camera buttons and room',
           '       labels sit on these blocks. -->',
           '  <defs>',
           '    <pattern id="pave" width="18" height="18" patternUnits="userSpaceOnUse">',
           '      <rect width="18" height="18" fill="#0b2b33"/><path d="M0,0 H18 M0,0 V18" stroke="#1a5560" '
           'stroke-width="1"/>',
           '    </pattern>',
           '    <linearGradient id="room" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#0f3644"/>'
           '<stop offset="1" stop-color="#0a2532"/></linearGradient>',
           '    <radialGradient id="lamp" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffc878" '
           'stop-opacity="0.7"/><stop offset="1" stop-color="#ffc878" stop-opacity="0"/></radialGradient>',
           '    <radialGradient id="tree" cx="0.4" cy="0.35" r="0.65"><stop offset="0" stop-color="#1f5a4c"/>'
           '<stop offset="1" stop-color="#0a2620"/></radialGradient>',
           '    <radialGradient id="clear" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#1a4a3a"/>'
           '<stop offset="1" stop-color="#0f3029"/></radialGradient>',
           '  </defs>']

    def rect(b, fill, extra="", rx=None):
        x0, y0, x1, y1 = b
        r = ' rx="%g"' % rx if rx is not None else ""
        out.append('  <rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="%s"%s%s/>' % (
            x0, y0, x1 - x0, y1 - y0, fill, extra, r))

    for x, y, r in TREES:
        out.append('  <circle cx="%.1f" cy="%.1f" r="%.1f" fill="url(#tree)" stroke="#2f8a6e" stroke-opacity="0.6" '
                   'stroke-width="2"/>' % (x, y, r))
    cx, cy, rx, ry = CLEARING_PX
    out.append('  <ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="url(#clear)" stroke="#3fae8a" '
               'stroke-opacity="0.6" stroke-width="2" stroke-dasharray="8 6"/>' % (cx, cy, rx, ry))
    out.append('  <path d="M%s" fill="none" stroke="#ffc878" stroke-opacity="0.85" stroke-width="5" '
               'stroke-dasharray="12 9" stroke-linecap="round" stroke-linejoin="round"/>' % " L".join(
                   "%.1f,%.1f" % p for p in PATH))
    for (ax, ay), (bx, by) in FALSE_TURNS:
        out.append('  <path d="M%.1f,%.1f L%.1f,%.1f" stroke="#ffc878" stroke-opacity="0.3" stroke-width="4" '
                   'stroke-dasharray="8 8"/>' % (ax, ay, bx, by))
    yard = ' stroke="#3fb6c4" stroke-opacity="0.55" stroke-width="2" stroke-dasharray="10 6"'
    for b in (YARD_W_PX, YARD_C_PX, YARD_E_PX):
        rect(b, "url(#pave)", yard, rx=10)
    # the path north to the clearing, and the ways from the side yards into the main yard
    mid = (YARD_C_PX[0] + YARD_C_PX[2]) / 2
    rect((mid - 25.5, 177.0, mid + 25.5, 327.0), "url(#pave)",
         ' stroke="#3fb6c4" stroke-opacity="0.4" stroke-width="2" stroke-dasharray="10 6"')
    rect((YARD_W_PX[2] - 3, 427.5, YARD_C_PX[0] + 3, 502.5), "url(#pave)")
    rect((YARD_C_PX[2] - 3, 427.5, YARD_E_PX[0] + 3, 502.5), "url(#pave)")

    def room(b, door):
        x0, y0, x1, y1 = b
        rect(b, "url(#room)", ' stroke="#4fd8e6" stroke-width="4"', rx=8)
        rect((x0 + 9, y0 + 9, x1 - 9, y1 - 9), "none", ' stroke="#4fd8e6" stroke-opacity="0.25" stroke-width="1.5"',
             rx=5)
        side, at = door
        if side in ("left", "right"):
            x = x1 - 5 if side == "right" else x0 - 5
            rect((x, at - 24, x + 10, at + 24), "#ffc878")
        else:
            y = y1 - 5 if side == "bottom" else y0 - 5
            rect((at - 24, y, at + 24, y + 10), "#ffc878")

    for name, b in ROOMS_PX.items():
        side = DOOR_SIDE[name]
        room(b, (side, (b[1] + b[3]) / 2 if side in ("left", "right") else (b[0] + b[2]) / 2))
    room(TRAIN_PX, ("top", TRAIN_DOOR_X))
    room(HUT_PX, ("right", (HUT_PX[1] + HUT_PX[3]) / 2))
    x0, y0, x1, y1 = HUT_PX
    out.append('  <path d="M%.1f,%.1f L%.1f,%.1f" stroke="#4fd8e6" stroke-opacity="0.4" stroke-width="2"/>' % (
        x0, (y0 + y1) / 2, x1, (y0 + y1) / 2))
    # the railway's two rails
    x0, y0, x1, y1 = TRAIN_PX
    out.append('  <path d="M%.1f,%.1f H%.1f M%.1f,%.1f H%.1f" stroke="#4fd8e6" stroke-opacity="0.3" '
               'stroke-width="2"/>' % (x0 + 15, y1 - 22.5, x1 - 15, x0 + 15, y0 + 37.5, x1 - 15))
    for x, y in LAMPS:
        out.append('  <circle cx="%.1f" cy="%.1f" r="16" fill="url(#lamp)"/><circle cx="%.1f" cy="%.1f" r="3.5" '
                   'fill="#ffe0a8"/>' % (x, y, x, y))
    out.append('  <g transform="translate(%.1f,%.1f)" stroke="#4fd8e6" stroke-opacity="0.7" fill="none" '
               'stroke-width="2"><circle r="26"/><path d="M0,-36 L7,0 L0,36 L-7,0 Z" fill="#4fd8e6" '
               'fill-opacity="0.25"/><path d="M0,-36 L7,0 L-7,0 Z" fill="#ffc878" stroke="none"/></g>' % COMPASS)
    out.append('</svg>')
    return "\n".join(out) + "\n"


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
    with open(os.path.join(REPO, "art", "overlay", "map_plan.svg"), "w") as fh:
        fh.write(plan())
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
