"""The yard's sprites: doors, the passages' pulsing light, lamps, neon, the bin's lid, eyes in
the dark, the cloud layer that lightning lights, the mist overlay and the time-up stage.

Each function returns an Svg drawn about the sprite's centre (world units, y up), at the size
it is shown. Lights are drawn in their own colours: the game dims them by alpha only.
"""

import math
import random

from svgkit import Svg, arc_points, mix, pine

WARM, SODIUM, AMBER = "#ffc878", "#ffb468", "#ff9d3c"


# --- doors ---------------------------------------------------------------------------------------

def _door_frame(s, w, h, trim="#5e6276"):
    """Frame and threshold shared by the motel's doors; the leaf goes inside (x ±w/2-0.15)."""
    s.rect(-w / 2, -h / 2, w, h, s.lin(-w / 2, 0, w / 2, 0, [(0, mix(trim, "#000000", 0.25)), (0.5, trim),
                                                              (1, mix(trim, "#000000", 0.35))]), rx=0.02)
    s.rect(-w / 2, -h / 2, w, 0.05, "#20222c")


def _knob(s, x, y):
    s.rect(x - 0.06, y - 0.2, 0.12, 0.3, "#7a6a48", rx=0.03)
    s.circle(x, y, 0.065, s.rad(x - 0.02, y + 0.02, 0.07, [(0, "#fff0c0"), (0.5, "#d8b068"), (1, "#6a4a20")]))
    s.circle(x, y - 0.13, 0.018, "#20180c")


def door_guest():
    """A guest room's door: painted teal panels, peephole, brass knob and kick plate."""
    w, h = 1.5, 2.45
    s = Svg(w, h, "A guest room's door off the yard: teal panels, peephole, brass knob and kick plate.")
    _door_frame(s, w, h)
    lx0, lx1, ly0, ly1 = -0.6, 0.6, -h / 2, h / 2 - 0.13
    s.rect(lx0, ly0, lx1 - lx0, ly1 - ly0, s.lin(0.6, ly1, -0.6, ly0, [(0, "#2f6f73"), (0.45, "#1f4d57"),
                                                                      (1, "#14323c")]))
    for y0, y1 in ((0.1, 0.98), (-1.0, -0.12)):
        s.rect(-0.45, y0, 0.9, y1 - y0, "#1a434c", stroke="#0e262d", stroke_width="0.025")
        s.line([(-0.45, y0), (0.45, y0), (0.45, y1)], "#3f8a8a", 0.018, opacity="0.6")
    s.rect(-0.55, ly0 + 0.02, 1.1, 0.2, s.lin(0, ly0 + 0.22, 0, ly0, [(0, "#c8a060"), (1, "#6a4a20")]), opacity="0.85")
    s.circle(0, 0.58, 0.035, "#c8b070")
    s.circle(0, 0.58, 0.016, "#120c06")
    _knob(s, 0.44, -0.1)
    # rain-streaked paint, a long scratch near the knob
    s.line([(0.3, 0.05), (0.05, -0.55)], "#0c2026", 0.014, opacity="0.8")
    s.line([(0.26, 0.02), (0.0, -0.6)], "#0c2026", 0.01, opacity="0.6")
    s.rect(lx0, ly0, lx1 - lx0, ly1 - ly0, s.rad(0.5, 0.9, 1.4, [(0, "#ffc27a", 0.22), (1, "#ffc27a", 0)]))
    return s


def door_office():
    """The guard's office door: a half-glazed door with blinds lit from inside."""
    w, h = 1.5, 2.45
    s = Svg(w, h, "The guard's office door: half glazed, blinds lit from the desk lamp inside.")
    _door_frame(s, w, h, trim="#6a6a72")
    s.rect(-0.6, -h / 2, 1.2, h - 0.13, s.lin(0.6, 1.1, -0.6, -1.2, [(0, "#3a4a6a"), (1, "#1c2640")]))
    s.rect(-0.44, -0.05, 0.88, 1.0, s.lin(0, 0.95, 0, -0.05, [(0, "#ffd8a0"), (1, "#ff9d3c")]))
    for i in range(11):
        y = -0.05 + (i + 0.5) * 1.0 / 11
        s.box(-0.44, y - 0.028, 0.44, y + 0.028, "#a85a28", opacity="0.55")
    s.rect(-0.44, -0.05, 0.88, 1.0, "none", stroke="#10182a", stroke_width="0.04")
    s.rect(-0.45, -1.02, 0.9, 0.8, "#24304e", stroke="#10182a", stroke_width="0.025")
    s.rect(-0.2, -0.02, 0.4, 0.12, "#10182a", opacity="0.4")  # a mail slot's shadow over the sill
    _knob(s, 0.44, -0.18)
    return s


def door_storage():
    """The storeroom's steel door: riveted, a louvred vent, a hasp, a hazard stripe at its foot."""
    w, h = 1.5, 2.45
    s = Svg(w, h, "The storeroom's steel door: rivets, a louvred vent, a hasp and a worn hazard stripe.")
    _door_frame(s, w, h, trim="#54586a")
    s.rect(-0.6, -h / 2, 1.2, h - 0.13, s.lin(-0.6, 0, 0.6, 0, [(0, "#3a4258"), (0.5, "#4e5872"), (1, "#2e3548")]))
    for x in (-0.5, 0.5):
        for i in range(8):
            s.circle(x, -1.05 + i * 0.29, 0.022, "#7a86a2")
    for i in range(6):
        y = 0.45 + i * 0.09
        s.box(-0.32, y, 0.32, y + 0.045, "#1a1f2e")
        s.box(-0.32, y + 0.045, 0.32, y + 0.06, "#6a7490", opacity="0.6")
    for i in range(7):
        x0 = -0.6 + i * 0.2
        s.poly([(x0, -1.22), (x0 + 0.1, -1.22), (x0 + 0.2, -1.02), (x0 + 0.1, -1.02)], "#c8a030", opacity="0.55")
    s.rect(0.3, -0.22, 0.24, 0.1, "#8a8a90")
    s.rect(0.38, -0.36, 0.08, 0.16, "#6a6a70")
    s.path("M0.36,-0.36 Q0.42,-0.5 0.48,-0.36", stroke="#9a9aa0", stroke_width="0.02")
    # something tried this door: three claw scores across the steel
    for i in range(3):
        s.line([(-0.45 + i * 0.1, -0.05 - i * 0.04), (0.05 + i * 0.1, -0.55 - i * 0.04)], "#1a1f2e", 0.025)
        s.line([(-0.44 + i * 0.1, -0.03 - i * 0.04), (0.06 + i * 0.1, -0.53 - i * 0.04)], "#9aa6c0", 0.01,
               opacity="0.6")
    # rust runs down from the vent
    s.line([(-0.2, 0.42), (-0.22, 0.0)], "#8a4a20", 0.03, opacity="0.35")
    s.line([(0.15, 0.42), (0.16, 0.1)], "#8a4a20", 0.02, opacity="0.3")
    return s


def door_wc():
    """The restroom's door: narrow, pale blue, a frosted round window, a kick mark."""
    w, h = 1.3, 2.4
    s = Svg(w, h, "The restroom's door: narrow, pale blue, a frosted round window.")
    _door_frame(s, w, h, trim="#5a6272")
    s.rect(-0.5, -h / 2, 1.0, h - 0.12, s.lin(0.5, 1.1, -0.5, -1.2, [(0, "#5a7a96"), (1, "#2c4058")]))
    s.circle(0, 0.55, 0.24, "#2a3a50")
    s.circle(0, 0.55, 0.2, s.rad(0, 0.55, 0.2, [(0, "#f0f4ff"), (0.7, "#b8d0e8"), (1, "#6a8aa8")]))
    s.circle(0, 0.55, 0.24, "none", stroke="#8a96a8", stroke_width="0.03")
    s.rect(-0.36, -1.0, 0.72, 0.8, "none", stroke="#243448", stroke_width="0.025")
    s.ellipse(-0.1, -0.95, 0.14, 0.06, "#1a2636", opacity="0.6")
    _knob(s, 0.34, -0.15)
    return s


def door_club():
    """The club room's door: red quilted leather, brass studs, a round porthole glowing violet."""
    w, h = 1.5, 2.45
    s = Svg(w, h, "The club room's door: quilted red leather, brass studs, a violet porthole.")
    _door_frame(s, w, h, trim="#4a3a48")
    s.rect(-0.6, -h / 2, 1.2, h - 0.13, s.lin(0.6, 1.1, -0.6, -1.2, [(0, "#8a1e34"), (0.5, "#5a1024"),
                                                                      (1, "#360814")]))
    for iy in range(9):
        for ix in range(5):
            x = -0.48 + ix * 0.24 + (0.12 if iy % 2 else 0)
            y = -1.1 + iy * 0.26
            if x > 0.52:
                continue
            s.circle(x, y, 0.1, s.rad(x - 0.03, y + 0.03, 0.12, [(0, "#a8324a", 0.5), (1, "#2a0610", 0.5)]))
            s.circle(x, y, 0.02, "#e0b870")
    s.circle(0, 0.6, 0.27, "#1c1420")
    s.circle(0, 0.6, 0.22, s.rad(0, 0.6, 0.22, [(0, "#f0c8ff"), (0.6, "#b04fff"), (1, "#4a1a80")]))
    s.circle(0, 0.6, 0.27, "none", stroke="#d8b068", stroke_width="0.04")
    _knob(s, 0.44, -0.15)
    return s


def door_barn():
    """The barn's double door: red planks, white Z braces, strap hinges, a sagging latch bar."""
    w, h = 2.4, 2.7
    s = Svg(w, h, "The barn's double door: red planks with white braces and strap hinges.")
    s.rect(-w / 2, -h / 2, w, h, "#2a1610")
    for leaf in (-1, 1):
        x0, x1 = (leaf * 0.03, leaf * 1.12)
        lo, hi = min(x0, x1), max(x0, x1)
        s.box(lo, -h / 2 + 0.05, hi, h / 2 - 0.1, s.lin(lo, 0, hi, 0, [(0, "#6a2418"), (0.5, "#8a3020"),
                                                                       (1, "#5a1c12")]))
        x = lo + 0.18
        while x < hi - 0.05:
            s.line([(x, -h / 2 + 0.05), (x, h / 2 - 0.1)], "#3a140c", 0.015)
            x += 0.18
        # white frame and Z brace
        s.box(lo + 0.04, -h / 2 + 0.09, hi - 0.04, -h / 2 + 0.2, "#d8d0c0", opacity="0.85")
        s.box(lo + 0.04, h / 2 - 0.25, hi - 0.04, h / 2 - 0.14, "#d8d0c0", opacity="0.85")
        s.box(lo + 0.04, -h / 2 + 0.09, lo + 0.15, h / 2 - 0.14, "#d8d0c0", opacity="0.85")
        s.box(hi - 0.15, -h / 2 + 0.09, hi - 0.04, h / 2 - 0.14, "#d8d0c0", opacity="0.85")
        s.line([(lo + 0.12, -h / 2 + 0.18), (hi - 0.12, h / 2 - 0.22)], "#d8d0c0", 0.1, opacity="0.85")
        s.line([(lo + 0.12, h / 2 - 0.22), (hi - 0.12, -h / 2 + 0.18)], "#d8d0c0", 0.1, opacity="0.5")
        for hy in (0.8, -0.8):
            s.box(leaf * 1.12 - (0.5 if leaf > 0 else -0.5), hy - 0.04, leaf * 1.12, hy + 0.04, "#1a1a1e")
    s.box(-0.5, -0.05, 0.5, 0.07, "#2a2a30")
    s.rect(-w / 2, -h / 2, w, h, s.lin(0, h / 2, 0, -h / 2, [(0, "#000000", 0.35), (0.3, "#000000", 0),
                                                             (1, "#000000", 0.2)]))
    return s


def trail():
    """The way into the forest: a rustic arch of two posts and a crossbar, a skull of antlers on
    it, and the dark path beyond winding between roots into mist."""
    w, h = 2.8, 3.5
    s = Svg(w, h, "The forest path's entrance: a log arch with antlers over a dark path into the mist.")
    # the path, narrowing into darkness
    s.poly([(-1.05, -1.75), (1.05, -1.75), (0.25, -0.2), (-0.2, -0.2)], s.lin(0, -1.75, 0, -0.2, [
        (0, "#2a2a24"), (0.6, "#14140f"), (1, "#0a0a0a", 0.9)]))
    s.ellipse(0.02, -0.25, 0.9, 0.22, s.rad(0.02, -0.25, 0.9, [(0, "#8fb3c4", 0.22), (1, "#8fb3c4", 0)], 1, 0.25))
    for i, (x, y) in enumerate(((-0.6, -1.4), (0.5, -1.1), (-0.25, -0.8), (0.3, -0.55))):
        s.path("M%s,%s q%s,%s %s,%s" % (x - 0.3, y, 0.3, 0.12, 0.6, 0.02), stroke="#0a0806",
               stroke_width="0.05")
    # posts
    for px in (-1.05, 1.05):
        s.poly([(px - 0.14, -1.75), (px + 0.14, -1.75), (px + 0.11, 1.25), (px - 0.11, 1.25)],
               s.lin(px - 0.14, 0, px + 0.14, 0, [(0, "#1a120a"), (0.6, "#3a2818"), (1, "#120c06")]))
        for ky in (-0.9, 0.1, 0.8):
            s.ellipse(px, ky, 0.06, 0.04, "#0c0804")
    # crossbar, a little crooked
    s.poly([(-1.35, 1.12), (1.35, 1.2), (1.35, 1.42), (-1.35, 1.34)],
           s.lin(0, 1.42, 0, 1.12, [(0, "#4a3220"), (1, "#1a120a")]))
    s.line([(-1.25, 1.27), (1.25, 1.33)], "#0c0804", 0.015, opacity="0.7")
    # antlers nailed on top
    s.ellipse(0, 1.5, 0.14, 0.1, "#c8c0a8")
    for side in (-1, 1):
        d = "M%s,1.52 Q%s,1.75 %s,1.72 M%s,1.62 l%s,0.12 M%s,1.68 l%s,0.15" % (
            side * 0.1, side * 0.3, side * 0.55, side * 0.28, side * 0.05, side * 0.45, side * 0.02)
        s.path(d, stroke="#c8c0a8", stroke_width="0.04", stroke_linecap="round")
    s.circle(-0.05, 1.49, 0.02, "#1a1410")
    s.circle(0.05, 1.49, 0.02, "#1a1410")
    # rope and a rag fluttering from the crossbar
    s.path("M0.7,1.18 q0.02,-0.3 -0.05,-0.5", stroke="#6a5a40", stroke_width="0.02")
    s.poly([(0.62, 0.7), (0.78, 0.66), (0.72, 0.4), (0.6, 0.46)], "#7a2a20", opacity="0.85")
    return s


# --- lights --------------------------------------------------------------------------------------

def passage_light():
    """The pulsing light of a way between buildings: the lit far end, the wash on the alley's
    walls and floor, a lamp on a bracket and a neon arrow pointing through. Drawn over the dim
    alley of the backdrop, so when it dims the alley darkens."""
    w, h = 1.9, 3.5
    s = Svg(w, h, "A passage's light: the next yard glowing at the end of an alley, a bracket lamp, "
                  "a neon arrow pointing through.")
    g = -1.6  # the ground line
    s.rect(-0.42, -0.65, 0.84, 1.6, s.lin(0, 0.95, 0, -0.65, [(0, SODIUM, 0), (0.55, SODIUM, 0.35),
                                                              (1, "#fff1d0", 0.75)]))
    s.ellipse(0, -0.55, 0.9, 0.6, s.rad(0, -0.55, 0.9, [(0, "#fff1d0", 0.55), (0.4, SODIUM, 0.3),
                                                        (1, SODIUM, 0)], 1, 0.6))
    s.poly([(-0.9, g - 0.05), (0.9, g - 0.05), (0.42, -0.65), (-0.42, -0.65)],
           s.lin(0, -0.65, 0, g, [(0, WARM, 0.45), (1, WARM, 0.05)]))
    s.ellipse(0, g + 0.1, 0.8, 0.14, s.rad(0, g + 0.1, 0.8, [(0, WARM, 0.4), (1, WARM, 0)], 1, 0.18))
    # a lamp on a bracket high on the left wall, with its glow
    s.line([(-0.95, 1.05), (-0.68, 1.12), (-0.62, 1.02)], "#2a3040", 0.035)
    s.path("M-0.74,1.02 L-0.5,1.02 L-0.55,0.92 L-0.69,0.92 Z", fill="#2a3040")
    s.circle(-0.62, 0.9, 0.26, s.rad(-0.62, 0.9, 0.26, [(0, "#fff1d0", 0.9), (0.3, SODIUM, 0.45), (1, SODIUM, 0)]))
    s.ellipse(-0.62, 0.9, 0.05, 0.035, "#fff1d0")
    # the arrow: a neon chevron pointing on through
    d = "M-0.22,0.2 L0,0.44 L0.22,0.2 M0,0.42 V-0.1"
    s.neon(d, "#40e8ff", "#e8feff", width=0.04)
    return s


def lock_lamp():
    """A door's lock lamp: a small globe on a brass arm, lit while the room is open tonight."""
    s = Svg(0.5, 0.5, "A door's lock lamp: a milk-glass globe on a brass arm, warm when the room is open.")
    s.circle(0, 0, 0.25, s.rad(0, 0, 0.25, [(0, "#ffe6b0", 0.7), (0.35, WARM, 0.35), (1, WARM, 0)]))
    s.rect(-0.035, -0.16, 0.07, 0.07, "#8a6a38")
    s.circle(0, 0.01, 0.085, s.rad(-0.02, 0.03, 0.09, [(0, "#ffffff"), (0.5, "#fff1d0"), (1, "#ffc878")]))
    s.rect(-0.06, 0.07, 0.12, 0.04, "#8a6a38", rx=0.01)
    return s


def street_light():
    """A sodium street lamp's light: the hot lens, a cone of light down through the rain and the
    pool it leaves on the ground. The node sits at the lens (the sprite's pivot)."""
    w, h = 3.4, 6.0
    s = Svg(w, h, "A sodium street lamp's light: the lens, a cone through the rain, a pool on the ground.")
    top = 2.05  # lens, from the picture's centre: 0.95 below the top, room for its glow
    s.cone(0, top - 0.05, -2.95, 1.6, SODIUM, 0.3, apex_w=0.3)
    s.ellipse(0, -2.6, 1.6, 0.3, s.rad(0, -2.6, 1.6, [(0, WARM, 0.45), (0.6, SODIUM, 0.15), (1, SODIUM, 0)],
                                         1, 0.19))
    s.circle(0, top, 0.9, s.rad(0, top, 0.9, [(0, "#fff1d0", 0.6), (0.25, SODIUM, 0.3), (1, SODIUM, 0)]))
    s.ellipse(0, top, 0.3, 0.07, "#fff8e6")
    s.ellipse(0, top + 0.015, 0.22, 0.04, "#ffffff")
    return s


def wall_bulb():
    """A bare bulb in a cage on a gooseneck arm: its hot filament, glow and the wash it throws
    down the wall. The node sits at the bulb."""
    w, h = 2.2, 3.6
    s = Svg(w, h, "A bare caged bulb's light: the glow round the bulb and a wash down the wall.")
    by = 1.0
    s.cone(0, by, -1.8, 1.05, WARM, 0.42, apex_w=0.15)
    s.circle(0, by, 0.75, s.rad(0, by, 0.75, [(0, "#fff1d0", 0.75), (0.2, WARM, 0.4), (1, WARM, 0)]))
    s.ellipse(0, by - 0.02, 0.08, 0.1, "#fffbe8")
    for a in (-60, -20, 20, 60):
        x = 0.12 * math.sin(math.radians(a))
        s.line([(x, by + 0.1), (x * 1.2, by - 0.13)], "#3a3228", 0.014)
    s.line([(-0.13, by - 0.12), (0.13, by - 0.12)], "#3a3228", 0.016)
    return s


def lantern_light():
    """An oil lantern's flame and glow, hung out in the clearing."""
    s = Svg(1.9, 1.9, "An oil lantern's flame behind smoky glass and the warm glow round it.")
    s.circle(0, 0, 0.95, s.rad(0, 0, 0.95, [(0, "#fff1d0", 0.65), (0.18, AMBER, 0.4), (0.55, AMBER, 0.12),
                                            (1, AMBER, 0)]))
    s.rect(-0.11, -0.16, 0.22, 0.3, s.lin(0, 0.14, 0, -0.16, [(0, "#ffd8a0", 0.85), (1, "#ff9d3c", 0.85)]), rx=0.04)
    s.path("M0,-0.09 Q0.05,0.0 0,0.09 Q-0.05,0.0 0,-0.09 Z", fill="#ffffff")
    return s


def neon_title():
    """The motel's roadside title: a pink neon frame with a star burst, the word is a label."""
    w, h = 3.9, 1.5
    s = Svg(w, h, "The motel's title sign in pink neon: a frame and a star; the word is a text label.")
    s.ellipse(0, 0, 1.8, 0.75, s.rad(0, 0, 1.8, [(0, "#ff4f9a", 0.3), (1, "#ff4f9a", 0)], 1, 0.42))
    d = "M-1.42,-0.42 H1.42 Q1.54,-0.42 1.54,-0.3 V0.3 Q1.54,0.42 1.42,0.42 H-1.42 Q-1.54,0.42 -1.54,0.3 V-0.3 " \
        "Q-1.54,-0.42 -1.42,-0.42 Z"
    s.neon(d, "#ff4f9a", "#ffe0ee", width=0.045)
    star = []
    for i in range(10):
        a = math.radians(90 + i * 36)
        r = 0.2 if i % 2 == 0 else 0.08
        star.append((1.5 + r * math.cos(a), 0.4 + r * math.sin(a)))
    s.neon("M" + " L".join("%0.3f,%0.3f" % p for p in star) + " Z", "#ffb030", "#fff1d0", width=0.03)
    return s


def neon_club():
    """The club's neon: a violet frame and a cocktail glass in cyan; the word is a label."""
    w, h = 3.3, 1.0
    s = Svg(w, h, "The club's neon sign: a violet frame and a cyan cocktail glass; the word is a label.")
    s.ellipse(0, 0, 1.5, 0.55, s.rad(0, 0, 1.5, [(0, "#b04fff", 0.28), (1, "#b04fff", 0)], 1, 0.37))
    d = "M-1.0,-0.28 H1.0 Q1.1,-0.28 1.1,-0.18 V0.18 Q1.1,0.28 1.0,0.28 H-1.0 Q-1.1,0.28 -1.1,0.18 V-0.18 " \
        "Q-1.1,-0.28 -1.0,-0.28 Z"
    s.neon(d, "#c070ff", "#f4e4ff", width=0.04)
    glass = "M-1.38,0.22 L-1.18,0.22 L-1.28,0.06 Z M-1.28,0.06 V-0.18 M-1.36,-0.2 H-1.2"
    s.neon(glass, "#40e8ff", "#e8feff", width=0.03)
    s.circle(-1.24, 0.17, 0.03, "#78ff96")
    return s


def orange_lamp():
    """The barn's caged lamp, amber, with the cone it throws down over the doors."""
    s = Svg(2.6, 2.6, "The barn's caged lamp: an amber bulb in a wire guard and its light on the doors.")
    s.cone(0, 0.0, -1.3, 1.28, AMBER, 0.45, apex_w=0.18)
    s.circle(0, 0.05, 0.75, s.rad(0, 0.05, 0.75, [(0, "#fff1d0", 0.8), (0.25, AMBER, 0.4), (1, AMBER, 0)]))
    s.path("M-0.2,0.2 L0.2,0.2 L0.16,0.28 L-0.16,0.28 Z", fill="#2a2018")
    s.ellipse(0, 0.05, 0.13, 0.15, "#ffe0a0")
    for x in (-0.12, 0, 0.12):
        s.line([(x, 0.2), (x * 1.3, -0.1)], "#2a2018", 0.018)
    s.path("M-0.15,-0.02 Q0,-0.16 0.15,-0.02", stroke="#2a2018", stroke_width="0.018")
    return s


def club_window():
    """The club's window: blinds half open on a room lit magenta and cyan, a mirror ball's glints."""
    w, h = 1.6, 1.35
    s = Svg(w, h, "The club's window: blinds half open on a room lit magenta and cyan.")
    s.rect(-w / 2, -h / 2, w, h, "#3a4058")
    gx0, gy0, gw, gh = -0.7, -0.58, 1.4, 1.2
    s.rect(gx0, gy0, gw, gh, s.lin(gx0, gy0 + gh, gx0 + gw, gy0, [(0, "#ff4f9a"), (0.5, "#7a2aa8"), (1, "#40e8ff")]))
    rnd = random.Random(5)
    for _ in range(14):
        x, y = rnd.uniform(gx0, gx0 + gw), rnd.uniform(gy0, gy0 + gh)
        s.circle(x, y, rnd.uniform(0.02, 0.05), "#ffffff", opacity="0.8")
    for i in range(10):
        y = gy0 + gh * (i + 0.5) / 10
        s.box(gx0, y - 0.03, gx0 + gw, y + 0.03, "#2a0a30", opacity="0.65")
    s.line([(0, gy0), (0, gy0 + gh)], "#3a4058", 0.04)
    s.rect(-0.85, -0.72, 1.7, 0.09, "#4a5270")
    return s


def evil_eyes():
    """Two eyes in the dark: yellow-green, slit pupils, a faint glow."""
    s = Svg(0.6, 0.26, "Eyes in the dark: a pair of yellow-green eyes with slit pupils.")
    for x in (-0.14, 0.14):
        s.ellipse(x, 0, 0.13, 0.1, s.rad(x, 0, 0.13, [(0, "#e8ff90", 0.5), (1, "#a0e040", 0)]))
        s.path("M%s,0 Q%s,0.06 %s,0 Q%s,-0.05 %s,0 Z" % (x - 0.075, x, x + 0.075, x, x - 0.075),
               fill="#e8ff70")
        s.ellipse(x, 0, 0.012, 0.04, "#101808")
    return s


def bin_lid():
    """The yard bin's domed lid with its handle; it rattles now and then."""
    s = Svg(0.9, 0.3, "The yard bin's lid: a dented galvanised dome with a handle.")
    s.path("M-0.42,-0.1 Q-0.4,0.05 0,0.07 Q0.4,0.05 0.42,-0.1 Z",
           fill=s.lin(-0.4, 0, 0.4, 0, [(0, "#4a5468"), (0.4, "#8a96ae"), (1, "#3a4254")]))
    s.rect(-0.44, -0.13, 0.88, 0.05, "#5a647a", rx=0.02)
    s.path("M-0.1,0.06 Q0,0.15 0.1,0.06", stroke="#6a7490", stroke_width="0.03")
    s.line([(-0.2, -0.04), (-0.12, 0.01)], "#2a3040", 0.012)
    return s


# --- overlays ------------------------------------------------------------------------------------

def clouds():
    """Storm clouds in the upper sky, above every roof and treetop. The lightning draws this
    picture flat white for a moment, so its shape is the flash."""
    # Laid out on a 2.6 high band whose lower half stays clear; the picture keeps only the
    # upper 1.4 (drop moves it down), so no transparent rows are shaded.
    w, h, drop = 16.8, 1.4, 0.6
    s = Svg(w, h, "Storm clouds above the roofs; lightning flashes them white.", ppu=40)
    rnd = random.Random(11)
    for _ in range(26):
        cx = rnd.uniform(-8.6, 8.6)
        cy = rnd.uniform(0.35, 1.25) - drop
        rx = rnd.uniform(0.9, 2.3)
        ry = min(rx * rnd.uniform(0.22, 0.4), 0.6)
        s.ellipse(cx, cy, rx, ry, s.rad(cx, cy, rx, [(0, "#2a3658", 0.55), (0.6, "#1d2846", 0.35),
                                                     (1, "#1d2846", 0)], 1, ry / rx))
    for _ in range(10):
        cx = rnd.uniform(-8, 8)
        cy = rnd.uniform(0.1, 0.9) - drop
        rx = rnd.uniform(0.5, 1.2)
        s.ellipse(cx, cy + 0.08, rx, rx * 0.2, s.rad(cx, cy + 0.08, rx, [(0, "#6a7aa8", 0.25), (1, "#6a7aa8", 0)],
                                                      1, 0.2))
    return s


def mist():
    """The yards' air: rain haze low over the ground and a soft darkening at the edges. Never
    black: the scene's darkness test reads this overlay's colour."""
    w, h = 16.8, 9.6
    s = Svg(w, h, "Rain haze over the ground and a soft vignette.", ppu=25)
    s.rect(-w / 2, -h / 2, w, 3.2, s.lin(0, -h / 2 + 3.2, 0, -h / 2, [(0, "#8fb3c4", 0), (0.6, "#8fb3c4", 0.08),
                                                                      (1, "#8fb3c4", 0.12)]))
    s.ellipse(-3.5, -2.7, 5.0, 0.5, s.rad(-3.5, -2.7, 5.0, [(0, "#9ab4d8", 0.1), (1, "#9ab4d8", 0)], 1, 0.1))
    s.ellipse(4.0, -2.4, 4.5, 0.45, s.rad(4.0, -2.4, 4.5, [(0, "#9ab4d8", 0.08), (1, "#9ab4d8", 0)], 1, 0.1))
    s.rect(-w / 2, -h / 2, w, h, s.rad(0, 0, 9.6, [(0, "#05070d", 0), (0.6, "#05070d", 0), (1, "#05070d", 0.45)],
                                       1, 0.62))
    return s


def timeup_bg():
    """The time-up stage behind the bear: the yard under a sky gone the red of a dawn that will
    not come, a stopped clock face at six in it, and the far end of the yard sunk in black
    where the bear's eyes show first."""
    w, h = 16.8, 9.6
    s = Svg(w, h, "The time-up stage: a blood-red sky, a stopped clock at six, the yard's far end in black.",
            ppu=40)
    s.rect(-w / 2, -h / 2, w, h, s.lin(0, h / 2, 0, -h / 2, [(0, "#030102", 0.96), (0.35, "#1a0306", 0.9),
                                                             (0.55, "#4a060a", 0.82), (0.62, "#1a0306", 0.9),
                                                             (1, "#030102", 0.96)]))
    s.ellipse(0, 0.4, 6.5, 2.2, s.rad(0, 0.4, 6.5, [(0, "#9a1410", 0.55), (0.5, "#4a060a", 0.3),
                                                    (1, "#4a060a", 0)], 1, 0.34))
    # the clock: a pale ring with its hands at six
    cx, cy, r = 0.0, 2.1, 1.25
    s.circle(cx, cy, r + 0.6, s.rad(cx, cy, r + 0.6, [(0, "#e0401a", 0.3), (1, "#e0401a", 0)]))
    s.circle(cx, cy, r, "#1a0306", opacity="0.75", stroke="#ff7a2a", stroke_width="0.06", stroke_opacity="0.8")
    for i in range(12):
        a = math.radians(90 - i * 30)
        r0 = r * (0.78 if i % 3 == 0 else 0.86)
        s.line([(cx + r0 * math.cos(a), cy + r0 * math.sin(a)), (cx + r * 0.93 * math.cos(a),
                                                                  cy + r * 0.93 * math.sin(a))],
               "#ff7a2a", 0.05 if i % 3 == 0 else 0.025, opacity="0.85")
    s.line([(cx, cy), (cx, cy + r * 0.78)], "#ffd0a0", 0.06)
    s.line([(cx, cy), (cx, cy - r * 0.55)], "#ffd0a0", 0.09)
    s.circle(cx, cy, 0.07, "#ffd0a0")
    # the far end of the yard: black ground and a treeline against the red
    s.rect(-w / 2, -h / 2, w, h / 2 - 0.1, s.lin(0, -0.1, 0, -h / 2, [(0, "#030102", 0.85), (1, "#030102", 0.5)]))
    rnd = random.Random(7)
    x = -w / 2
    while x < w / 2:
        hh = rnd.uniform(0.9, 2.0)
        s.poly(pine(x, -0.2, hh, hh * 0.45), "#030102")
        x += rnd.uniform(0.25, 0.55)
    # red mist low over the yard, so the foreground's grass and fence stand out against it
    s.ellipse(0, -2.3, 8.5, 1.0, s.rad(0, -2.3, 8.5, [(0, "#9a1410", 0.45), (0.6, "#4a060a", 0.25),
                                                      (1, "#4a060a", 0)], 1, 0.12))
    return s


def timeup_fg():
    """The time-up stage in front of the bear: wet grass, a broken fence and barbed wire."""
    w, h = 16.8, 3.2
    s = Svg(w, h, "The time-up foreground: wet grass, a broken fence, barbed wire against the red.", ppu=60)
    rnd = random.Random(9)
    base = -h / 2
    for px in (-6.5, -4.2, -1.9, 2.6, 5.0, 7.2):
        lean = rnd.uniform(-0.15, 0.15)
        s.poly([(px - 0.09, base), (px + 0.09, base), (px + 0.07 + lean, 0.9), (px - 0.07 + lean, 0.85)], "#030102")
    s.path("M-8.4,0.45 Q-6.5,0.2 -4.2,0.5 T0,0.35 M1.2,0.3 Q3.5,0.55 5.0,0.3 T8.4,0.4", stroke="#2a0306",
           stroke_width="0.03")
    for x in [-7.6 + i * 0.7 for i in range(23)]:
        y = 0.42 + 0.06 * math.sin(x)
        s.path("M%s,%s l0.08,0.08 m-0.08,0 l0.08,-0.08" % (x, y), stroke="#3a0508", stroke_width="0.025")
    d = []
    for _ in range(520):
        x = rnd.uniform(-w / 2, w / 2)
        hh = rnd.uniform(0.35, 1.1)
        lean = rnd.uniform(-0.25, 0.25)
        d.append("M%.3f,%.3fq%.3f,%.3f %.3f,%.3f" % (x, base, lean * 0.3, hh * 0.6, lean, hh))
    s.path("".join(d), stroke="#030102", stroke_width="0.04", stroke_linecap="round")
    s.rect(-w / 2, base, w, 0.5, "#030102")
    return s


ALL = {
    "door_guest": door_guest, "door_office": door_office, "door_storage": door_storage, "door_wc": door_wc,
    "door_club": door_club, "door_barn": door_barn, "trail": trail, "passage_light": passage_light,
    "lock_lamp": lock_lamp, "street_light": street_light, "wall_bulb": wall_bulb, "lantern_light": lantern_light,
    "neon_title": neon_title, "neon_club": neon_club, "orange_lamp": orange_lamp, "club_window": club_window,
    "evil_eyes": evil_eyes, "bin_lid": bin_lid, "clouds": clouds, "mist": mist, "timeup_bg": timeup_bg,
    "timeup_fg": timeup_fg,
}
