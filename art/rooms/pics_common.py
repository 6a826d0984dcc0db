"""Pictures every room shares: the door and its light gap, the switch pair, the
window with its sky, the television, the telephone, the alarm clock, the fuse
box with its hatch and alarm light, the wall socket, garbage and its marker,
the lamps and the room's haze. Geometry that a scene needs (where the screen of
the television is, where a hatch hangs on its fuse box) is kept here beside the
drawing, and the layouts read it from here.
"""

import math

from svgkit import Pic, Rng, arc_pts, f

WOOD = ("#3a2618", "#24170e", "#140c08")
WOOD_HI = "#6a4a30"
BRASS = ("#f0d090", "#b08848", "#5a3a14")


def wood_grad(p, x0, x1):
    return p.lin(x0, 0, x1, 0, [(0, WOOD[1]), (0.4, WOOD[0]), (1, WOOD[2])])


# ---- door --------------------------------------------------------------
DOOR_W, DOOR_H = 1.7, 2.95  # picture size; the leaf is 1.36 x 2.78 with its foot at the picture's foot


def door_room():
    p = Pic(DOOR_W, DOOR_H, comment="The motel room's door, seen from inside: chain, peephole, evacuation card")
    hw, hh = DOOR_W / 2, DOOR_H / 2
    trim = p.lin(-hw, 0, hw, 0, [(0, "#4c4650"), (0.5, "#6e6672"), (1, "#3e3844")])
    p.rect(-hw, -hh, DOOR_W, DOOR_H, trim, rx=0.02)
    p.rect(-hw + 0.03, hh - 0.05, DOOR_W - 0.06, 0.03, "#a59aa4", op=0.5)
    lx, lw = -0.68, 1.36
    ly, lh = -hh, 2.78
    leaf = p.lin(0.6, ly + lh, -0.6, ly, [(0, "#2f6f73"), (0.5, "#1f4d57"), (1, "#12303a")])
    p.rect(lx, ly, lw, lh, leaf)
    # panels
    for y0, h in ((ly + 1.55, 1.0), (ly + 0.2, 1.15)):
        p.rect(lx + 0.17, y0, lw - 0.34, h, "#1a434c", "#0c232a", 0.03)
        p.line([(lx + 0.17, y0), (lx + lw - 0.17, y0), (lx + lw - 0.17, y0 + h)], "#3f8a8a", 0.018, 0.6)
    # evacuation card on the upper panel: a plan with a red arrow
    p.rect(-0.28, ly + 1.82, 0.56, 0.42, "#d8d2c0", "#7a7468", 0.012)
    p.rect(-0.24, ly + 1.86, 0.48, 0.3, None, "#5a5a62", 0.012)
    p.line([(-0.2, ly + 1.92), (-0.2, ly + 2.1), (0.05, ly + 2.1), (0.05, ly + 1.95)], "#5a5a62", 0.012)
    p.line([(0.12, ly + 2.0), (0.2, ly + 2.0)], "#c02020", 0.025)
    p.poly([(0.2, ly + 2.04), (0.2, ly + 1.96), (0.24, ly + 2.0)], "#c02020")
    # peephole
    p.circle(0, ly + 2.45, 0.045, BRASS[1])
    p.circle(0, ly + 2.45, 0.022, "#0a0a0a")
    # chain lock and deadbolt
    p.rect(lx + lw - 0.42, ly + 1.62, 0.2, 0.06, BRASS[2])
    p.rect(lx + lw + 0.0, ly + 1.6, 0.12, 0.1, BRASS[1])
    chain = arc_pts(lx + lw - 0.12, ly + 1.58, 0.2, 0.13, 200, 340, 10)
    for (x, y) in chain[::2]:
        p.ellipse(x, y, 0.028, 0.018, None, BRASS[0], 0.012)
    p.rect(lx + lw - 0.26, ly + 1.32, 0.16, 0.12, BRASS[2], rx=0.02)
    p.circle(lx + lw - 0.18, ly + 1.38, 0.035, BRASS[0])
    # lever handle with a hanger on it
    p.rect(lx + lw - 0.22, ly + 1.0, 0.1, 0.24, BRASS[2], rx=0.03)
    p.rect(lx + lw - 0.5, ly + 1.12, 0.36, 0.06, p.lin(0, ly + 1.18, 0, ly + 1.12, [(0, BRASS[0]), (1, BRASS[2])]),
           rx=0.03)
    p.path(f"M{f(lx + lw - 0.38)},{f(ly + 1.12)} l-0.05,-0.12 l-0.1,0 l0,-0.5 l0.26,0 l0,0.5 l-0.08,0 z",
           "#8a2430", "#4a1018", 0.012)
    p.circle(lx + lw - 0.35, ly + 0.95, 0.045, "#2a0a10")
    # kick plate and the shadow at the sill
    p.rect(lx + 0.05, ly + 0.02, lw - 0.1, 0.16, p.lin(0, ly + 0.18, 0, ly, [(0, "#7a7480"), (1, "#3a3440")]))
    p.rect(lx, ly, 0.035, lh, "#081418", op=0.7)
    p.rect(lx + lw - 0.035, ly, 0.035, lh, "#081418", op=0.5)
    return p


def light_doorgap():
    """The yard's neon leaking in under the door and through the peephole; lit even in a dark room."""
    p = Pic(1.7, 2.95, comment="Neon light under the door and through its peephole")
    hh = 2.95 / 2
    p.ellipse(0, -hh + 0.03, 0.85, 0.16, p.rad(0, -hh + 0.03, 0.85, [(0, "#ff8fc0", 0.75), (0.4, "#ff4f9a", 0.35),
                                                                     (1, "#ff4f9a", 0)], 1, 0.19))
    p.rect(-0.66, -hh, 1.32, 0.025, "#ffe0ee", op=0.9)
    p.glow(0, -hh + 2.45, 0.09, "#ff4f9a", 0.8, core="#ffe0ee")
    return p


# ---- switch pair ----------------------------------------------------------
SWITCH_W, SWITCH_H = 0.32, 0.46


def switch(on):
    p = Pic(SWITCH_W, SWITCH_H, comment=f"Wall light switch, toggle {'up: lamps on' if on else 'down: lamps off'}")
    # The switch is never tinted, so it is drawn as it looks in low light, with a glowing locator.
    p.rect(-0.14, -0.21, 0.28, 0.42, p.lin(-0.14, 0.21, 0.14, -0.21, [(0, "#b8b2a4"), (1, "#6c6860")]),
           "#3a3832", 0.012, rx=0.03)
    p.rect(-0.055, -0.11, 0.11, 0.22, "#2a2824", rx=0.015)
    ty = 0.05 if on else -0.05
    p.rect(-0.045, ty - 0.06, 0.09, 0.12,
           p.lin(0, ty + 0.06, 0, ty - 0.06, [(0, "#f4efe2" if on else "#8a857a"), (1, "#a8a294" if on else "#d8d2c4")]),
           rx=0.015)
    p.circle(0, -0.165, 0.022, "#ffb030" if on else "#5a3a10")
    if on:
        p.glow(0, -0.165, 0.05, "#ffb030", 0.6, core="#fff1d0")
    p.circle(0, 0.165, 0.012, "#55524a")
    return p


# ---- lamps -----------------------------------------------------------------
def lamp_table():
    p = Pic(0.7, 1.0, comment="Bedside lamp: a ceramic base and a pleated shade")
    p.path("M-0.12,-0.46 C-0.2,-0.3 -0.16,-0.12 -0.05,-0.04 L0.05,-0.04 C0.16,-0.12 0.2,-0.3 0.12,-0.46 Z",
           p.lin(-0.2, 0, 0.2, 0, [(0, "#1f4d57"), (0.4, "#3f8a8a"), (1, "#14323c")]))
    p.rect(-0.17, -0.5, 0.34, 0.05, "#2a2018", rx=0.02)
    p.rect(-0.012, -0.05, 0.024, 0.16, BRASS[1])
    p.poly([(-0.3, 0.08), (0.3, 0.08), (0.2, 0.45), (-0.2, 0.45)],
           p.lin(-0.3, 0, 0.3, 0, [(0, "#5a4a3a"), (0.5, "#8a7458"), (1, "#4a3a2c")]))
    for i in range(7):
        x = -0.24 + i * 0.08
        p.line([(x, 0.09), (x * 0.7, 0.44)], "#3a2c20", 0.01, 0.5)
    return p


LAMP_TABLE_SHADE = (0, 0.265)  # centre of the shade relative to the lamp picture


def light_lamp_table():
    p = Pic(3.8, 3.2, ppu=90, comment="Bedside lamp, lit: glowing shade, warm pool of light")
    p.ellipse(0, 0, 1.9, 1.6, p.rad(0, 0, 1.9, [(0, "#ffc878", 0.5), (0.25, "#ffb468", 0.26), (0.6, "#ff9d3c", 0.08),
                                                (1, "#ff9d3c", 0)], 1, 0.84))
    # light spilling up and down from the open ends of the shade
    p.poly([(-0.2, 0.185), (0.2, 0.185), (0.5, 1.2), (-0.5, 1.2)],
           p.lin(0, 0.185, 0, 1.2, [(0, "#ffd8a0", 0.35), (1, "#ffd8a0", 0)]))
    p.poly([(-0.3, -0.185), (0.3, -0.185), (0.75, -1.3), (-0.75, -1.3)],
           p.lin(0, -0.185, 0, -1.3, [(0, "#ffd8a0", 0.4), (1, "#ffd8a0", 0)]))
    p.poly([(-0.3, -0.185), (0.3, -0.185), (0.2, 0.185), (-0.2, 0.185)],
           p.lin(-0.3, 0, 0.3, 0, [(0, "#ffb468"), (0.5, "#fff1d0"), (1, "#ffb468")]))
    for i in range(7):
        x = -0.24 + i * 0.08
        p.line([(x, -0.175), (x * 0.7, 0.175)], "#e8a050", 0.01, 0.55)
    return p


def lamp_floor():
    p = Pic(0.9, 2.9, comment="Floor lamp: a brass pole on a round foot under a drum shade")
    p.ellipse(0, -1.38, 0.3, 0.06, BRASS[2])
    p.ellipse(0, -1.4, 0.3, 0.05, "#3a2810")
    p.rect(-0.025, -1.38, 0.05, 2.3, p.lin(-0.025, 0, 0.025, 0, [(0, BRASS[2]), (0.5, BRASS[0]), (1, BRASS[2])]))
    p.circle(0, -0.2, 0.04, BRASS[1])
    p.poly([(-0.4, 0.9), (0.4, 0.9), (0.3, 1.42), (-0.3, 1.42)],
           p.lin(-0.4, 0, 0.4, 0, [(0, "#4a3030"), (0.5, "#7a5048"), (1, "#3a2424")]))
    p.rect(-0.4, 0.88, 0.8, 0.04, "#2a1a18")
    p.line([(0.1, 0.9), (0.1, 0.72)], "#c8b070", 0.01)
    p.circle(0.1, 0.7, 0.018, BRASS[0])
    return p


LAMP_FLOOR_SHADE = (0, 1.16)


def light_lamp_floor():
    p = Pic(3.2, 3.4, ppu=90, comment="Floor lamp, lit: the drum shade glows and throws light up the wall and down")
    p.ellipse(0, 0, 1.6, 1.7, p.rad(0, 0, 1.6, [(0, "#ffc878", 0.38), (0.3, "#ffb468", 0.18), (0.7, "#ff9d3c", 0.05),
                                                (1, "#ff9d3c", 0)], 1, 1.06))
    p.poly([(-0.3, 0.26), (0.3, 0.26), (0.9, 1.7), (-0.9, 1.7)],
           p.lin(0, 0.26, 0, 1.7, [(0, "#ffe0b0", 0.4), (1, "#ffe0b0", 0)]))
    p.poly([(-0.4, -0.26), (0.4, -0.26), (1.0, -1.7), (-1.0, -1.7)],
           p.lin(0, -0.26, 0, -1.7, [(0, "#ffd8a0", 0.3), (1, "#ffd8a0", 0)]))
    p.poly([(-0.4, -0.26), (0.4, -0.26), (0.3, 0.26), (-0.3, 0.26)],
           p.lin(-0.4, 0, 0.4, 0, [(0, "#ff9d3c"), (0.5, "#ffe8c0"), (1, "#ff9d3c")]))
    return p


# ---- nightstand ----------------------------------------------------------------
def nightstand():
    p = Pic(0.95, 1.0, comment="Nightstand with one drawer and an open shelf")
    p.shadow(0, -0.46, 0.5, 0.06)
    body = p.lin(-0.45, 0, 0.45, 0, [(0, WOOD[1]), (0.4, WOOD[0]), (1, WOOD[2])])
    p.rect(-0.45, 0.33, 0.9, 0.07, WOOD_HI)
    p.rect(-0.42, -0.38, 0.84, 0.72, body)
    p.rect(-0.36, 0.06, 0.72, 0.22, "#2e1e12", "#140c08", 0.02)
    p.circle(0, 0.17, 0.03, BRASS[1])
    p.rect(-0.36, -0.3, 0.72, 0.3, "#0e0805")
    p.rect(-0.3, -0.3, 0.22, 0.12, "#3a3a48")  # a bible in the shelf
    p.rect(-0.05, -0.3, 0.18, 0.2, "#4a2a22")
    for x in (-0.38, 0.32):
        p.rect(x, -0.5, 0.06, 0.13, WOOD[2])
    return p


# ---- window --------------------------------------------------------------
WIN_W, WIN_H = 4.0, 4.6
GLASS_W, GLASS_H = 2.4, 2.3
GLASS_Y = 0.75  # glass centre above the picture's centre: the node sits at the glass, see window_pivot
SILL_DROP = 2.85  # from the glass centre down to the floor


def window_pivot():
    """Sprite pivot that puts the node's origin at the centre of the glass."""
    return [0.5, (WIN_H / 2 + GLASS_Y) / WIN_H]


def window_room():
    p = Pic(WIN_W, WIN_H, comment="Window onto the yard: curtains, radiator; the glass is open for the sky and a bear")
    gx0, gy0 = -GLASS_W / 2, GLASS_Y - GLASS_H / 2
    gx1, gy1 = GLASS_W / 2, GLASS_Y + GLASS_H / 2
    floor = GLASS_Y - SILL_DROP
    # wall section under the sill, panelled, with a radiator
    p.rect(gx0 - 0.1, floor, GLASS_W + 0.2, gy0 - floor, p.lin(0, gy0, 0, floor, [(0, "#262c38"), (1, "#161a22")]))
    p.rect(gx0 + 0.1, floor + 0.15, GLASS_W - 0.2, gy0 - floor - 0.45, None, "#000000", 0.03, 0.4)
    rad_y0, rad_y1 = floor + 0.35, gy0 - 0.35
    p.rect(gx0 + 0.25, rad_y0, GLASS_W - 0.5, rad_y1 - rad_y0, "#3c424c", rx=0.05)
    n = 11
    for i in range(n):
        x = gx0 + 0.32 + i * (GLASS_W - 0.64) / (n - 1)
        p.rect(x - 0.045, rad_y0 + 0.04, 0.09, rad_y1 - rad_y0 - 0.08, p.lin(x - 0.045, 0, x + 0.045, 0,
               [(0, "#2a2e36"), (0.5, "#5c6470"), (1, "#2a2e36")]), rx=0.04)
    p.rect(gx0 + 0.25, rad_y0 - 0.06, 0.08, 0.08, "#2a2e36")
    p.rect(gx1 - 0.33, rad_y0 - 0.06, 0.08, 0.08, "#2a2e36")
    # frame and mullions around the glass (the glass itself is left clear)
    frame = "#3b3630"
    fw = 0.12
    p.rect(gx0 - fw, gy1, GLASS_W + 2 * fw, fw, frame)
    p.rect(gx0 - fw, gy0 - fw, fw, GLASS_H + 2 * fw, frame)
    p.rect(gx1, gy0 - fw, fw, GLASS_H + 2 * fw, frame)
    p.rect(gx0 - fw, gy0 - 0.03, GLASS_W + 2 * fw, 0.03, frame)
    p.rect(-0.04, gy0, 0.08, GLASS_H, frame)
    p.rect(gx0, GLASS_Y - 0.04 + 0.2, GLASS_W, 0.08, frame)
    # glass: a cold sheen and a few raindrops running down, mostly clear
    p.poly([(gx0, gy0), (gx0 + 0.5, gy0), (gx0 + 1.1, gy1), (gx0 + 0.6, gy1)], "#c8d8ff", op=0.06)
    p.poly([(0.2, gy0), (0.45, gy0), (1.0, gy1), (0.75, gy1)], "#c8d8ff", op=0.05)
    rng = Rng(11)
    for _ in range(34):
        x = rng.uni(gx0 + 0.05, gx1 - 0.05)
        y = rng.uni(gy0 + 0.1, gy1 - 0.1)
        if rng.next() < 0.35:
            ln = rng.uni(0.15, 0.45)
            p.line([(x, y), (x + rng.uni(-0.03, 0.03), y - ln)], "#c8d8ff", 0.01, 0.16)
        else:
            p.circle(x, y, rng.uni(0.008, 0.018), "#e8f0ff", op=0.3)
    # sill
    p.rect(gx0 - 0.25, gy0 - 0.17, GLASS_W + 0.5, 0.14, p.lin(0, gy0 - 0.03, 0, gy0 - 0.17,
           [(0, "#6a6258"), (1, "#3a342e")]))
    p.rect(gx0 - 0.25, gy0 - 0.2, GLASS_W + 0.5, 0.04, "#1a1612")
    # curtains, full length, pulled aside
    def curtain(side):
        x_in = gx0 + 0.12 if side < 0 else gx1 - 0.12
        x_out = -WIN_W / 2 if side < 0 else WIN_W / 2
        top = gy1 + 0.22
        bottom = floor + 0.02
        waist = GLASS_Y - 0.55
        x_waist = x_in - side * 0.16
        d = (f"M{f(x_out)},{f(top)} L{f(x_in)},{f(top)} "
             f"C{f(x_in - side * 0.05)},{f(waist + 0.8)} {f(x_waist)},{f(waist + 0.3)} {f(x_waist)},{f(waist)} "
             f"C{f(x_waist + side * 0.05)},{f(waist - 0.6)} {f(x_in + side * 0.1)},{f(bottom + 0.5)} "
             f"{f(x_in + side * 0.05)},{f(bottom)} L{f(x_out)},{f(bottom)} Z")
        p.path(d, p.lin(x_out, 0, x_in, 0, [(0, "#3a1e2a"), (0.45, "#5a2c3c"), (0.8, "#4a2432"), (1, "#6a3646")]))
        for k in range(4):
            xk = x_out + (x_in - x_out) * (0.15 + 0.22 * k)
            p.line([(xk, top), (xk - side * 0.06 * k, waist), (xk + side * 0.05, bottom)], "#1e0c14", 0.035, 0.45)
            p.line([(xk + side * 0.07, top), (xk - side * 0.06 * k + side * 0.07, waist),
                    (xk + side * 0.12, bottom)], "#8a4a5a", 0.02, 0.25)
        p.ellipse(x_waist + side * 0.12, waist, 0.16, 0.06, BRASS[1])

    curtain(-1)
    curtain(1)
    # pelmet and rod
    p.rect(-WIN_W / 2, gy1 + 0.2, WIN_W, 0.3, p.lin(0, gy1 + 0.5, 0, gy1 + 0.2, [(0, "#4a2432"), (1, "#2a1018")]))
    p.rect(-WIN_W / 2, gy1 + 0.2, WIN_W, 0.04, "#1a0a10")
    for i in range(12):
        x = -WIN_W / 2 + 0.17 + i * (WIN_W - 0.34) / 11
        p.path(f"M{f(x - 0.16)},{f(gy1 + 0.22)} q0.16,-0.1 0.32,0", "#4a2432")
    p.shadow(0, floor + 0.02, WIN_W / 2, 0.08, 0.5)
    return p


def sky():
    """The yard seen through the window: rain clouds, the motel's far wing, a neon glow. Never tinted."""
    w, h = GLASS_W + 0.16, GLASS_H + 0.16
    p = Pic(w, h, comment="Night sky and the yard seen through a room's window")
    p.rect(-w / 2, -h / 2, w, h, p.lin(0, h / 2, 0, -h / 2, [(0, "#0a1020"), (0.55, "#1a2a4a"), (1, "#2c3552")]))
    p.ellipse(0.5, -0.1, 1.6, 0.7, p.rad(0.5, -0.1, 1.6, [(0, "#ff4f9a", 0.28), (1, "#ff4f9a", 0)], 1, 0.45))
    rng = Rng(3)
    for _ in range(7):
        x, y = rng.uni(-1.2, 1.2), rng.uni(0.5, 1.2)
        r = rng.uni(0.4, 0.8)
        p.ellipse(x, y, r, r * 0.35, "#2c3552", op=0.5)
    p.circle(-0.75, 0.85, 0.16, "#f4f1de", op=0.55)
    p.circle(-0.75, 0.85, 0.3, "#c8d8ff", op=0.08)
    # pines and the far wing of the motel
    for i in range(14):
        x = -1.3 + i * 0.2
        top = -0.15 + 0.25 * math.sin(i * 1.7) + 0.2
        p.poly([(x - 0.16, -0.55), (x, top), (x + 0.16, -0.55)], "#0a101c")
    p.rect(-1.3, -1.25, 2.6, 0.75, "#121a2a")
    p.rect(-1.3, -0.55, 2.6, 0.08, "#1c2436")
    for x in (-0.9, -0.2, 0.5):
        p.rect(x, -1.0, 0.32, 0.3, "#ffb468", op=0.55 if x != -0.2 else 0.12)
    p.rect(0.15, -0.45, 0.9, 0.14, "#ff4f9a", op=0.85)
    p.rect(0.2, -0.42, 0.8, 0.06, "#ffe0ee", op=0.9)
    p.ellipse(0.6, -0.38, 0.7, 0.25, p.rad(0.6, -0.38, 0.7, [(0, "#ff4f9a", 0.4), (1, "#ff4f9a", 0)], 1, 0.36))
    p.rect(-w / 2, -h / 2, w, 0.2, "#0e1422")
    return p


# ---- television -----------------------------------------------------------------
TV_W, TV_H = 2.0, 2.5
TV_SCREEN = (-0.1, 0.62, 1.02, 0.8)  # centre x, y and size of the screen, relative to the picture


def table_tv():
    p = Pic(TV_W, TV_H, comment="A CRT television with rabbit ears on a low TV table with a VCR")
    p.shadow(0, -1.2, 1.0, 0.08)
    # table
    top_y = -0.28
    p.rect(-0.95, top_y - 0.07, 1.9, 0.08, WOOD_HI)
    p.rect(-0.9, -1.1, 1.8, top_y - 0.07 + 1.1, p.lin(-0.9, 0, 0.9, 0, [(0, WOOD[1]), (0.5, WOOD[0]), (1, WOOD[2])]))
    p.rect(-0.82, -0.72, 1.64, 0.33, "#0d0805")
    p.rect(-0.7, -0.66, 1.0, 0.18, "#1c1c22", "#34343c", 0.012)  # the VCR
    p.rect(-0.6, -0.6, 0.5, 0.04, "#050505")
    p.circle(0.18, -0.57, 0.015, "#40e8ff", op=0.6)
    p.rect(-0.82, -1.02, 1.64, 0.26, "#24170e", "#140c08", 0.02)
    p.circle(0, -0.89, 0.025, BRASS[1])
    for x in (-0.86, 0.8):
        p.rect(x, -1.2, 0.06, 0.12, WOOD[2])
    # television
    cx, cy, sw, sh = TV_SCREEN
    p.rect(-0.72, top_y, 1.44, 1.2, p.lin(0, top_y + 1.2, 0, top_y, [(0, "#3a3630"), (1, "#1e1c18")]), rx=0.08)
    p.rect(-0.68, top_y + 0.04, 1.36, 1.12, p.lin(-0.68, 0, 0.68, 0, [(0, "#2a2822"), (0.5, "#46423a"), (1, "#201e1a")]),
           rx=0.06)
    p.rect(cx - sw / 2 - 0.05, cy - sh / 2 - 0.05, sw + 0.1, sh + 0.1, "#0e0e0e", rx=0.1)
    p.rect(cx - sw / 2, cy - sh / 2, sw, sh, p.rad(cx - 0.2, cy + 0.15, 0.8, [(0, "#3a4a52"), (1, "#10161a")]), rx=0.09)
    p.path(f"M{f(cx - sw / 2 + 0.08)},{f(cy + sh / 2 - 0.1)} q0.25,0.05 0.45,0", None, "#c8d8ff", 0.02, 0.25)
    # control strip
    for i, y in enumerate((top_y + 0.95, top_y + 0.75)):
        p.circle(0.5, y, 0.06, "#15140f")
        p.circle(0.5, y, 0.045, "#5a5448")
        p.line([(0.5, y), (0.5 + 0.04 * math.cos(i + 1), y + 0.04 * math.sin(i + 1))], "#15140f", 0.012)
    for i in range(5):
        p.rect(0.42, top_y + 0.2 + i * 0.07, 0.16, 0.03, "#15140f")
    # rabbit ears
    base = (0.05, top_y + 1.2)
    p.ellipse(base[0], base[1] + 0.03, 0.14, 0.06, "#1a1a1a")
    p.line([base, (-0.45, TV_H / 2 - 0.02)], "#8a8a8a", 0.016)
    p.line([base, (0.62, TV_H / 2 - 0.08)], "#8a8a8a", 0.016)
    return p


def light_shum():
    """The television's static; turned by half-turns while it flickers, so it looks the same upside down."""
    cx, cy, sw, sh = TV_SCREEN
    p = Pic(sw, sh, comment="Television static: grey snow with a cold glow")
    p.rect(-sw / 2, -sh / 2, sw, sh, "#9aa4b0", rx=0.09)
    rng = Rng(29)
    for row in range(26):
        y = -sh / 2 + (row + 0.5) * sh / 26
        x = -sw / 2
        while x < sw / 2:
            ln = rng.uni(0.01, 0.06)
            v = int(rng.uni(40, 255))
            p.rect(x, y - 0.014, min(ln, sw / 2 - x), 0.028, f"#{v:02x}{v:02x}{min(255, v + 12):02x}")
            x += ln
    p.rect(-sw / 2, -0.07, sw, 0.14, "#ffffff", op=0.3)
    p.rect(-sw / 2, -sh / 2, sw, sh, p.rad(0, 0, sw * 0.7, [(0, "#e8feff", 0.15), (1, "#0a1020", 0.45)]), rx=0.09)
    return p


# ---- telephone --------------------------------------------------------------------
def phone():
    p = Pic(0.8, 0.5, comment="Telephone base with a rotary dial; the handset rests on its cradle")
    p.shadow(0, -0.22, 0.42, 0.04)
    p.path("M-0.36,-0.2 L0.36,-0.2 L0.28,0.12 Q0,0.18 -0.28,0.12 Z",
           p.lin(0, 0.18, 0, -0.2, [(0, "#4f8a86"), (1, "#1f4d57")]))
    p.rect(-0.36, -0.22, 0.72, 0.04, "#0e2228")
    p.ellipse(0, -0.04, 0.15, 0.1, "#e8e2d0", "#2a3a3a", 0.012)
    for a in range(0, 300, 30):
        x = 0.11 * math.cos(math.radians(a + 120))
        y = -0.04 + 0.07 * math.sin(math.radians(a + 120))
        p.circle(x, y, 0.016, "#2a3a3a")
    p.circle(0, -0.04, 0.035, "#c8c0a8")
    # cradle prongs
    for x in (-0.26, 0.26):
        p.rect(x - 0.04, 0.1, 0.08, 0.1, "#1f4d57", rx=0.02)
    return p


# A nightstand with the telephone on it, one picture: the node sits at the telephone's base.
PHONE_ON_STAND = 0.62  # the base's centre above the nightstand's centre
STAND_W, STAND_H = 0.95, 1.37


def phone_stand_pivot():
    return [0.5, (0.5 + PHONE_ON_STAND) / STAND_H]


def phone_stand():
    p = Pic(STAND_W, STAND_H, comment="A nightstand with the telephone base on it")
    cy = -STAND_H / 2 + 0.5
    p.embed(nightstand(), 0, cy)
    p.embed(phone(), 0, cy + PHONE_ON_STAND)
    return p


def trubka():
    p = Pic(0.86, 0.3, comment="Telephone handset lying in its cradle, its cord curling down")
    grad = p.lin(0, 0.14, 0, -0.1, [(0, "#6aa8a2"), (0.5, "#2f6f73"), (1, "#14323c")])
    p.path("M-0.4,-0.02 Q-0.42,0.1 -0.3,0.12 L0.3,0.12 Q0.42,0.1 0.4,-0.02 L0.3,-0.1 Q0.22,-0.02 0.18,0.02 "
           "L-0.18,0.02 Q-0.22,-0.02 -0.3,-0.1 Z", grad)
    p.line([(-0.28, 0.09), (0.28, 0.09)], "#c8f0ea", 0.015, 0.35)
    return p


# ---- alarm clock ---------------------------------------------------------------
BUD_W, BUD_H = 0.7, 0.8
BUD_FACE = (0, -0.04, 0.22)  # centre and radius of the dial
HAND_W, HAND_H = 0.04, 0.22


def budilnik():
    p = Pic(BUD_W, BUD_H, comment="Twin-bell alarm clock; the minute hand is a sprite of its own")
    cx, cy, r = BUD_FACE
    p.shadow(0, -0.38, 0.3, 0.03)
    for s in (-1, 1):
        p.line([(cx + s * 0.16, cy - 0.2), (cx + s * 0.24, -0.38)], "#5a2020", 0.04)
        p.circle(cx + s * 0.2, cy + 0.28, 0.11, p.rad(cx + s * 0.2 - 0.03, cy + 0.31, 0.12,
                 [(0, "#ffd0c0"), (0.4, "#c83a3a"), (1, "#5a1010")]))
    p.line([(cx - 0.2, cy + 0.38), (cx, cy + 0.32), (cx + 0.2, cy + 0.38)], "#8a8a8a", 0.025)
    p.rect(-0.03, cy + 0.28, 0.06, 0.08, "#8a8a8a")
    p.circle(cx, cy, r + 0.05, p.rad(cx - 0.05, cy + 0.06, r + 0.06, [(0, "#ff6a5a"), (0.6, "#b02828"), (1, "#4a0a0a")]))
    p.circle(cx, cy, r, "#f4efe0", "#2a1a14", 0.012)
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r * (0.78 if i % 3 else 0.68)
        p.line([(cx + r0 * math.sin(a), cy + r0 * math.cos(a)), (cx + r * 0.9 * math.sin(a), cy + r * 0.9 * math.cos(a))],
               "#2a1a14", 0.015 if i % 3 else 0.025)
    # hour hand painted at about three
    p.line([(cx, cy), (cx + 0.11, cy - 0.02)], "#1a1410", 0.03)
    p.circle(cx, cy, 0.025, "#1a1410")
    return p


def hand(w=HAND_W, h=HAND_H, color="#1a1410", comment="Minute hand of the alarm clock"):
    """A hand drawn upright from its pivot, which sits at 5% of its height (it turns about (0.5, 0.05))."""
    p = Pic(w, h, ppu=300, comment=comment)
    y0 = -h / 2
    piv = y0 + 0.05 * h
    p.path(f"M{f(-w * 0.3)},{f(piv)} L{f(-w * 0.12)},{f(h / 2 - 0.004)} L{f(w * 0.12)},{f(h / 2 - 0.004)} "
           f"L{f(w * 0.3)},{f(piv)} Z", color)
    p.circle(0, piv, w * 0.45, color)
    return p


# ---- fuse box, hatch, alarm light, socket -------------------------------------
BOX_W, BOX_H = 1.0, 1.2  # the fuse box housing
CONDUIT = 1.5  # length of the conduit from the box's top to the ceiling
LUK_W, LUK_H = 0.84, 1.02  # the hatch: the box's door
LUK_OFFSET = (0.0, -0.02)  # the hatch's centre relative to the box's centre
LUA_ON_LUK = (0.0, 0.36)  # the alarm light's place on the hatch


def fusebox_pivot():
    """The picture holds the box at its foot and the conduit above; the node sits at the box's centre."""
    h = BOX_H + CONDUIT
    return [0.5, (BOX_H / 2) / h]


def fusebox():
    h = BOX_H + CONDUIT
    p = Pic(BOX_W + 0.1, h, comment="Fuse box with its breakers and the conduit up to the ceiling: the room's wires")
    by = -h / 2 + BOX_H / 2  # centre of the box in this picture
    top = by + BOX_H / 2
    # conduit and cables to the ceiling
    p.rect(-0.09, top - 0.02, 0.1, CONDUIT + 0.02, p.lin(-0.09, 0, 0.01, 0, [(0, "#3a3e46"), (0.5, "#6a707a"),
                                                                           (1, "#2a2e36")]))
    for y in (top + 0.4, top + 1.1):
        p.rect(-0.13, y, 0.18, 0.06, "#4a4e56")
    p.path(f"M0.12,{f(top)} C0.14,{f(top + 0.4)} 0.3,{f(top + 0.6)} 0.22,{f(top + CONDUIT)}", None, "#1a1a1a", 0.035)
    p.path(f"M0.2,{f(top)} C0.24,{f(top + 0.3)} 0.42,{f(top + 0.8)} 0.34,{f(top + CONDUIT)}", None, "#4a1a14", 0.03)
    # housing
    p.rect(-BOX_W / 2, by - BOX_H / 2, BOX_W, BOX_H, p.lin(-0.5, 0, 0.5, 0, [(0, "#4a5450"), (0.5, "#6a7470"),
                                                                             (1, "#3a4440")]), "#1e2422", 0.02, rx=0.03)
    # inside: what shows when the hatch is open
    ix, iy, iw, ih = -0.42, by - 0.5, 0.84, 1.0
    p.rect(ix, iy, iw, ih, "#101414")
    for row in range(3):
        for col in range(5):
            x = ix + 0.1 + col * 0.15
            y = iy + 0.15 + row * 0.28
            p.rect(x, y, 0.11, 0.2, "#2a2e2c", "#0a0a0a", 0.01)
            p.rect(x + 0.03, y + (0.1 if (row + col) % 3 else 0.04), 0.05, 0.06, "#d8d0b8" if (row + col) % 4 else "#c83030")
    p.line([(ix + 0.06, iy + 0.08), (ix + iw - 0.06, iy + 0.08)], "#b8862a", 0.03)
    return p


def luk():
    p = Pic(LUK_W, LUK_H, comment="The fuse box's hatch: a steel door with a high-voltage sign and a latch")
    hw, hh = LUK_W / 2, LUK_H / 2
    p.rect(-hw, -hh, LUK_W, LUK_H, p.lin(-hw, hh, hw, -hh, [(0, "#7a8682"), (0.5, "#56605c"), (1, "#3a4240")]),
           "#1e2422", 0.02, rx=0.02)
    p.rect(-hw + 0.05, -hh + 0.05, LUK_W - 0.1, LUK_H - 0.1, None, "#2a3230", 0.015, 0.6)
    # high-voltage triangle with a bolt (a symbol, no words)
    ty = 0.02
    p.poly([(-0.22, ty - 0.17), (0.22, ty - 0.17), (0, ty + 0.22)], "#ffc830", "#1a1a1a", 0.025)
    p.poly([(0.02, ty + 0.12), (-0.07, ty - 0.02), (0.0, ty - 0.02), (-0.04, ty - 0.13), (0.07, ty + 0.02),
            (0.0, ty + 0.02)], "#1a1a1a")
    # louvres and latch
    for i in range(4):
        y = -hh + 0.12 + i * 0.06
        p.rect(-0.25, y, 0.5, 0.025, "#2a3230")
    p.rect(hw - 0.12, -0.08, 0.06, 0.2, "#2a2a2a", rx=0.02)
    for y in (-hh + 0.12, hh - 0.12):
        p.rect(-hw - 0.02, y - 0.06, 0.05, 0.12, "#2a3230")
    return p


def light_lua():
    p = Pic(0.8, 0.8, comment="The alarm light: a red warning lamp that blinks while the room's alarm runs")
    p.circle(0, 0, 0.4, p.rad(0, 0, 0.4, [(0, "#ff3a3a", 0.7), (0.35, "#ff3a3a", 0.35), (1, "#ff3a3a", 0)]))
    p.path("M-0.1,-0.06 A0.1,0.12 0 0 1 0.1,-0.06 Z", p.rad(0, -0.02, 0.12, [(0, "#ffe0e0"), (1, "#ff3a3a")]))
    p.rect(-0.12, -0.09, 0.24, 0.04, "#3a1010")
    return p


def socket():
    p = Pic(0.7, 0.75, comment="A scorched wall socket with a plug and a frayed cord: a wire that sparks in an alarm")
    p.rect(-0.14, -0.18, 0.28, 0.36, "#c8c0ae", "#5a564c", 0.012, rx=0.03)
    p.ellipse(0.06, 0.16, 0.16, 0.1, "#1a1410", op=0.6)  # scorch
    for y in (0.08, -0.08):
        p.circle(0, y, 0.05, "#8a8474")
        p.circle(-0.017, y, 0.01, "#1a1a1a")
        p.circle(0.017, y, 0.01, "#1a1a1a")
    p.rect(-0.05, -0.14, 0.1, 0.13, "#2a2a2a", rx=0.02)
    p.path("M0,-0.14 C0,-0.25 0.1,-0.28 0.18,-0.3 C0.26,-0.32 0.3,-0.36 0.34,-0.37", None, "#2a2a2a", 0.03)
    p.line([(0.02, -0.22), (0.08, -0.24)], "#b8862a", 0.015)  # bare copper
    return p


# ---- garbage -----------------------------------------------------------------
def musor(kind):
    rng = Rng(40 + kind)
    if kind == 0:
        p = Pic(1.4, 0.9, comment="Garbage: crumpled newspapers and a greasy takeaway box")
        p.shadow(0, -0.36, 0.68, 0.08, 0.6)
        p.poly([(-0.55, -0.35), (0.05, -0.4), (0.15, -0.05), (-0.45, 0.02)], "#8a6a40")
        p.poly([(-0.45, 0.02), (0.15, -0.05), (0.05, 0.25), (-0.5, 0.3)], "#a07a48")
        p.line([(-0.3, -0.2), (-0.1, -0.22)], "#5a3a1a", 0.05, 0.6)
        for _ in range(5):
            x, y = rng.uni(-0.1, 0.5), rng.uni(-0.3, 0.05)
            r = rng.uni(0.14, 0.22)
            d = " ".join(f"{'M' if i == 0 else 'L'}{f(x + r * (0.7 + 0.3 * rng.next()) * math.cos(i * 0.9))},"
                         f"{f(y + r * (0.7 + 0.3 * rng.next()) * math.sin(i * 0.9))}" for i in range(7)) + " Z"
            p.path(d, "#b8b4a4", "#5a5850", 0.012)
            p.line([(x - r * 0.5, y), (x + r * 0.4, y + 0.05)], "#6a6a66", 0.012)
    elif kind == 1:
        p = Pic(1.4, 1.0, comment="Garbage: a torn bin bag spilling cans and peel")
        p.shadow(0, -0.4, 0.68, 0.08, 0.6)
        p.path("M-0.5,-0.4 C-0.65,-0.1 -0.45,0.3 -0.15,0.32 L-0.05,0.45 L0.05,0.3 C0.35,0.25 0.45,-0.1 0.3,-0.4 Z",
               p.rad(-0.15, 0.1, 0.7, [(0, "#3a3e48"), (1, "#0e1014")]))
        p.path("M-0.15,0.32 L-0.05,0.45 L0.05,0.3", None, "#5a5e68", 0.02)
        p.path("M0.1,-0.05 L0.3,-0.1 L0.2,0.1 Z", "#050607")
        for x, y, c in ((0.35, -0.32, "#a83030"), (0.55, -0.35, "#c8c8c8"), (0.45, -0.22, "#3a7a3a")):
            p.rect(x - 0.06, y - 0.04, 0.12, 0.08, c, "#1a1a1a", 0.01, rx=0.02)
        p.path("M0.2,-0.38 q0.1,0.08 0.25,0.02", None, "#d8c048", 0.04)
    else:
        p = Pic(1.3, 0.8, comment="Garbage: beer cans, a bottle and a chip bag")
        p.shadow(0, -0.3, 0.62, 0.07, 0.6)
        p.path("M-0.5,-0.3 L-0.1,-0.32 L-0.05,0.05 L-0.2,0.12 L-0.45,0.02 Z", "#c85a28", "#5a2010", 0.015)
        p.rect(-0.38, -0.16, 0.2, 0.12, "#f0d060", op=0.8)
        for i in range(4):
            x = -0.05 + i * 0.14
            y = -0.26 + (0.06 if i % 2 else 0)
            p.rect(x, y, 0.12, 0.2 if i != 2 else 0.1, "#8a9aa4", "#2a3238", 0.012, rx=0.01)
            p.rect(x, y + 0.06, 0.12, 0.05, "#2a5aa8" if i % 2 else "#a82a2a")
        p.poly([(0.28, -0.32), (0.62, -0.28), (0.64, -0.2), (0.3, -0.22)], "#2a5a30")
        p.poly([(0.62, -0.28), (0.72, -0.26), (0.72, -0.22), (0.64, -0.2)], "#2a5a30")
    return p


def lua():
    p = Pic(0.5, 0.5, comment="Garbage marker: a bright glint that blinks over garbage hiding a code digit")
    p.circle(0, 0, 0.24, p.rad(0, 0, 0.24, [(0, "#fff1d0", 0.9), (0.3, "#ffc878", 0.45), (1, "#ffc878", 0)]))
    p.poly([(0, 0.22), (0.04, 0.04), (0.22, 0), (0.04, -0.04), (0, -0.22), (-0.04, -0.04), (-0.22, 0), (-0.04, 0.04)],
           "#fff8e8")
    return p


def ambience_room():
    """The room's haze: a dark vignette. Its tint is the scene's darkness indicator."""
    p = Pic(16.8, 9.6, ppu=16, comment="Indoor haze over a room: a vignette gathering in the corners")
    p.rect(-8.4, -4.8, 16.8, 9.6, p.rad(0, 0, 9.0, [(0, "#0a1020", 0), (0.55, "#0a1020", 0.04), (0.8, "#05070e", 0.3),
                                                     (1, "#05070e", 0.6)], 1, 0.62))
    p.rect(-8.4, -4.8, 16.8, 9.6, p.lin(0, 4.8, 0, -4.8, [(0, "#05070e", 0.25), (0.3, "#05070e", 0), (1, "#05070e", 0.2)]))
    return p
