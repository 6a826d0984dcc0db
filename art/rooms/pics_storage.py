"""The storeroom: a plank door, shelves of boxes and paint tins, a workbench
with a vice, a stool, a jack-in-the-box and a music box left by some child, a
bare bulb on its cord, a tool cabinet; on the back wall a pegboard of tools and
the lawn mower.
"""

import math

from pics_common import BRASS, WOOD, WOOD_HI
from svgkit import Pic, Rng, f


def door_plank():
    p = Pic(1.6, 2.9, comment="Storeroom door of rough planks on black strap hinges")
    hw, hh = 0.8, 1.45
    p.rect(-hw, -hh, 1.6, 2.9, "#1a140e")
    p.rect(-0.68, -hh, 1.36, 2.78, "#3a2a1a")
    for i in range(6):
        x = -0.68 + i * 0.227
        p.rect(x, -hh, 0.215, 2.78, p.lin(x, 0, x + 0.215, 0, [(0, "#2e2014"), (0.5, "#46321e"), (1, "#2a1c12")]))
    for y in (-1.0, 0.95):
        p.rect(-0.68, y, 1.36, 0.2, "#3e2c1a", "#1a120a", 0.02)
    p.line([(-0.6, -0.8), (0.6, 0.85)], "#3e2c1a", 0.18)
    for y in (-0.9, 1.05):
        p.rect(-0.72, y - 0.04, 0.7, 0.08, "#121212")
        p.circle(-0.1, y, 0.05, "#121212")
    p.rect(0.42, -0.1, 0.14, 0.2, "#121212")
    p.circle(0.5, -0.02, 0.035, "#6a6a6a")
    return p


def shelves():
    p = Pic(2.2, 3.5, comment="Storeroom shelves: cardboard boxes, paint tins, jars, a coil of rope, a doll's head")
    p.shadow(0, -1.7, 1.1, 0.07, 0.55)
    for x in (-1.02, 0.96):
        p.rect(x, -1.72, 0.07, 3.4, "#4a4e54")
    levels = [-1.55, -0.7, 0.15, 1.0, 1.62]
    for y in levels:
        p.rect(-1.05, y, 2.1, 0.06, "#5a5e64")
        p.rect(-1.05, y - 0.03, 2.1, 0.03, "#2a2c30")
    rng = Rng(33)
    # boxes, tins, jars on each level
    for li, y in enumerate(levels[:-1]):
        x = -0.98
        while x < 0.85:
            kind = int(rng.uni(0, 3.99))
            if kind == 0:
                w, h = rng.uni(0.4, 0.6), rng.uni(0.35, 0.6)
                p.rect(x, y + 0.06, w, h, p.lin(x, 0, x + w, 0, [(0, "#8a6a40"), (1, "#5a4428")]))
                p.rect(x + w * 0.35, y + 0.06 + h - 0.06, w * 0.3, 0.06, "#c8b890", op=0.7)
                p.line([(x, y + 0.06 + h * 0.6), (x + w, y + 0.06 + h * 0.6)], "#4a3620", 0.012, 0.6)
            elif kind == 1:
                w, h = 0.24, 0.3
                c = ["#3a6a8a", "#8a3a3a", "#d8d0b8"][int(rng.uni(0, 2.99))]
                p.rect(x, y + 0.06, w, h, p.lin(x, 0, x + w, 0, [(0, "#6a6e74"), (0.5, "#b8bcc2"), (1, "#4a4e54")]))
                p.rect(x, y + 0.12, w, 0.13, c)
                p.path(f"M{f(x + 0.02)},{f(y + 0.36)} q{f(w / 2 - 0.02)},0.1 {f(w - 0.04)},0", None, "#3a3a3a", 0.012)
            elif kind == 2:
                w, h = 0.18, 0.24
                p.rect(x, y + 0.06, w, h, "#8aa0a0", op=0.55, rx=0.03)
                p.rect(x + 0.02, y + 0.08, w - 0.04, h * 0.6, "#6a4a2a", op=0.8)
                p.rect(x - 0.01, y + 0.06 + h, w + 0.02, 0.04, "#6a6a6a")
            else:
                w = 0.4
                p.ellipse(x + 0.2, y + 0.2, 0.2, 0.14, None, "#a08a5a", 0.04)
                p.ellipse(x + 0.2, y + 0.2, 0.12, 0.08, None, "#8a7448", 0.04)
            x += w + 0.06
    # a doll's head staring from the top shelf
    p.circle(0.5, levels[-2] + 0.26, 0.15, "#d8c0b0")
    p.circle(0.45, levels[-2] + 0.28, 0.025, "#1a1a1a")
    p.circle(0.55, levels[-2] + 0.28, 0.025, "#1a1a1a")
    p.path(f"M0.36,{f(levels[-2] + 0.36)} q0.14,0.12 0.28,0", None, "#c8a040", 0.05)
    return p


def workbench():
    p = Pic(2.8, 1.5, comment="A heavy workbench with a vice, a hammer and scattered screws")
    p.shadow(0, -0.7, 1.4, 0.07, 0.55)
    top_y = 0.35
    p.rect(-1.35, top_y, 2.7, 0.14, p.lin(0, top_y + 0.14, 0, top_y, [(0, "#6a4c30"), (1, "#3a2818")]))
    for x in (-1.25, 1.12):
        p.rect(x, -0.72, 0.13, top_y + 0.72, p.lin(x, 0, x + 0.13, 0, [(0, WOOD[0]), (1, WOOD[2])]))
    p.rect(-1.2, -0.45, 2.4, 0.08, WOOD[1])
    p.rect(-1.1, -0.37, 2.2, 0.04, "#1a120a")
    # vice
    p.rect(0.7, top_y + 0.14, 0.4, 0.2, "#2a4a6a")
    p.rect(0.62, top_y + 0.14, 0.1, 0.28, "#2a4a6a")
    p.line([(0.55, top_y + 0.24), (0.3, top_y + 0.24)], "#8a8a8a", 0.03)
    p.circle(0.3, top_y + 0.24, 0.04, "#8a8a8a")
    # hammer and screws
    p.line([(-0.8, top_y + 0.17), (-0.3, top_y + 0.19)], "#8a6a40", 0.04)
    p.rect(-0.32, top_y + 0.14, 0.08, 0.14, "#3a3a3a")
    rng = Rng(4)
    for _ in range(6):
        x = rng.uni(-0.2, 0.5)
        p.line([(x, top_y + 0.15), (x + 0.05, top_y + 0.16)], "#b8b0a0", 0.018)
    # a can of nails under the bench
    p.rect(-0.8, -0.72, 0.3, 0.3, p.lin(-0.8, 0, -0.5, 0, [(0, "#5a5e64"), (1, "#2a2c30")]))
    return p


def stool():
    p = Pic(0.9, 1.1, comment="Three-legged wooden stool, paint-spattered")
    p.shadow(0, -0.52, 0.4, 0.05)
    p.ellipse(0, 0.3, 0.38, 0.08, WOOD_HI)
    p.rect(-0.38, 0.2, 0.76, 0.1, WOOD[0])
    p.line([(-0.28, 0.2), (-0.38, -0.52)], WOOD[1], 0.07)
    p.line([(0.28, 0.2), (0.38, -0.52)], WOOD[1], 0.07)
    p.line([(0, 0.2), (0.02, -0.48)], WOOD[2], 0.06)
    p.line([(-0.33, -0.2), (0.33, -0.2)], WOOD[2], 0.04)
    for x, c in ((-0.2, "#d8d0b8"), (0.1, "#3a6a8a"), (0.25, "#d8d0b8")):
        p.circle(x, 0.27, 0.025, c)
    return p


FBOX_W, FBOX_H = 0.66, 0.66
FBOX_OPEN_W, FBOX_OPEN_H = 0.9, 1.0  # the clown and the open lid, drawn above the box


def fbox():
    p = Pic(FBOX_W, FBOX_H, comment="A jack-in-the-box: a tin cube with harlequin diamonds and a crank")
    s = 0.28
    p.rect(-s, -s, 2 * s, 2 * s, "#7a2a3a", "#2a0a14", 0.015)
    for i in range(3):
        for j in range(3):
            cx = -s + (i + 0.5) * (2 * s / 3)
            cy = -s + (j + 0.5) * (2 * s / 3)
            if (i + j) % 2 == 0:
                d = s / 3
                p.poly([(cx, cy - d), (cx + d, cy), (cx, cy + d), (cx - d, cy)], "#e0b030")
    p.rect(-s - 0.02, s - 0.04, 2 * s + 0.04, 0.06, "#4a1a24")
    p.rect(-s - 0.02, -s - 0.03, 2 * s + 0.04, 0.05, "#4a1a24")
    p.line([(s, 0), (s + 0.04, 0), (s + 0.04, -0.14)], "#b8b0a0", 0.025)
    p.circle(s + 0.04, -0.15, 0.025, "#c02020")
    return p


def fbox_open():
    p = Pic(FBOX_OPEN_W, FBOX_OPEN_H, comment="The jack-in-the-box sprung open: a grinning clown on a coiled spring")
    base = -FBOX_OPEN_H / 2
    # the open lid, hinged at the back edge, stands up behind the clown
    def lid():
        p.rect(-0.28, 0, 0.56, 0.34, "#6a2232", "#2a0a14", 0.015)
        for cx in (-0.14, 0.14):
            p.poly([(cx, 0.05), (cx + 0.08, 0.17), (cx, 0.29), (cx - 0.08, 0.17)], "#c89828")
    p.group(lid, transform=f"translate(-0.04 {f(base + 0.02)}) rotate(-18)")
    # spring
    pts = []
    for i in range(41):
        t = i / 40
        pts.append((0.09 * math.sin(t * math.pi * 10), base + 0.02 + t * 0.45))
    p.line(pts, "#c8c8c8", 0.02)
    # collar, head, hat
    hy = base + 0.62
    p.poly([(-0.22, hy - 0.16), (0.22, hy - 0.16), (0.12, hy - 0.08), (-0.12, hy - 0.08)], "#e0b030")
    p.circle(0, hy, 0.15, "#f4efe6")
    p.circle(-0.05, hy + 0.03, 0.02, "#1a1a1a")
    p.circle(0.05, hy + 0.03, 0.02, "#1a1a1a")
    p.circle(0, hy - 0.01, 0.03, "#d02020")
    p.path(f"M-0.08,{f(hy - 0.06)} Q0,{f(hy - 0.12)} 0.08,{f(hy - 0.06)}", None, "#a01010", 0.02)
    p.poly([(-0.14, hy + 0.1), (0.14, hy + 0.1), (0.05, hy + 0.34)], "#2a5aa8")
    p.circle(0.05, hy + 0.35, 0.035, "#e0b030")
    return p


MBOX_W, MBOX_H = 0.8, 0.42
MBOXTOP_W, MBOXTOP_H = 0.8, 0.5  # the open lid stands up behind the box
DISK_R = 0.17


def musicbox():
    p = Pic(MBOX_W, MBOX_H, comment="A wooden music box with brass corners and a little crank")
    hw, hh = 0.36, 0.18
    p.rect(-hw, -hh, 2 * hw, 2 * hh, p.lin(-hw, 0, hw, 0, [(0, "#5a2a1a"), (0.5, "#8a4a2a"), (1, "#4a2012")]),
           "#2a0e06", 0.015, rx=0.02)
    p.rect(-hw + 0.05, -hh + 0.05, 2 * hw - 0.1, 2 * hh - 0.1, None, "#c8a050", 0.012, 0.8)
    for x in (-hw, hw - 0.06):
        for y in (-hh, hh - 0.06):
            p.rect(x, y, 0.06, 0.06, BRASS[1])
    p.circle(0, 0, 0.04, BRASS[1])
    p.line([(hw, -0.02), (hw + 0.03, -0.02), (hw + 0.03, -0.1)], "#b8b0a0", 0.02)
    return p


def mboxtop():
    p = Pic(MBOXTOP_W, MBOXTOP_H, comment="The music box's lid, standing open, a small mirror inside it")
    hw = 0.36
    p.poly([(-hw, -0.24), (hw, -0.24), (hw - 0.02, 0.22), (-hw + 0.02, 0.22)],
           p.lin(-hw, 0, hw, 0, [(0, "#4a2012"), (0.5, "#7a3a20"), (1, "#3a180c")]), "#2a0e06", 0.015)
    p.rect(-0.27, -0.15, 0.54, 0.3, p.lin(-0.27, 0.15, 0.27, -0.15, [(0, "#8aa0b8"), (1, "#3a4a5a")]), "#c8a050", 0.015)
    return p


def disk():
    p = Pic(2 * DISK_R + 0.04, 2 * DISK_R + 0.04, ppu=200,
            comment="The music box's brass disc with its punched tune; it turns while the box plays")
    r = DISK_R
    p.circle(0, 0, r, p.rad(-0.04, 0.04, r, [(0, BRASS[0]), (0.7, BRASS[1]), (1, BRASS[2])]), "#3a2410", 0.01)
    rng = Rng(9)
    for ring in (0.07, 0.1, 0.13):
        for k in range(10):
            a = rng.uni(0, 2 * math.pi)
            p.circle(ring * math.cos(a), ring * math.sin(a), 0.01, "#3a2410")
    p.line([(0, 0), (r * 0.9, 0)], "#5a3a14", 0.012)
    p.circle(0, 0, 0.025, "#3a2410")
    return p


def lamp_bulb():
    p = Pic(0.5, 1.5, comment="A bare bulb hanging from the ceiling on its cord")
    p.line([(0, 0.75), (0, -0.35)], "#1a1a1a", 0.02)
    p.rect(-0.06, -0.48, 0.12, 0.14, "#3a3a3a")
    p.ellipse(0, -0.6, 0.1, 0.13, "#6a6458", op=0.9)
    return p


LAMP_BULB_GLASS = (0, -0.6)


def light_lamp_bulb():
    p = Pic(4.6, 4.6, ppu=90, comment="The bare bulb, lit: a hot filament and a hard yellow halo")
    p.circle(0, 0, 2.3, p.rad(0, 0, 2.3, [(0, "#ffe6a8", 0.8), (0.08, "#ffc878", 0.5), (0.3, "#ffb468", 0.2),
                                          (0.6, "#ffb468", 0.06), (1, "#ffb468", 0)]))
    p.ellipse(0, 0, 0.1, 0.13, p.rad(0, 0.02, 0.13, [(0, "#ffffff"), (0.6, "#fff1d0"), (1, "#ffc878")]))
    p.path("M-0.03,-0.03 q0.03,0.06 0.06,0", None, "#ff9d3c", 0.01)
    return p


def toolcabinet():
    p = Pic(1.4, 2.3, comment="A tall green tool cabinet, one door off its hinge, a saw hanging inside")
    p.shadow(0, -1.1, 0.7, 0.06, 0.55)
    p.rect(-0.62, -1.1, 1.24, 2.15, p.lin(-0.62, 0, 0.62, 0, [(0, "#1e3a2a"), (0.5, "#2e5a3e"), (1, "#14281c")]))
    p.rect(-0.56, -1.02, 0.54, 2.0, None, "#0c1a12", 0.02)
    p.rect(0.02, -1.02, 0.54, 2.0, "#060806")
    p.path("M0.1,0.6 L0.45,0.6 L0.45,0.45 L0.15,-0.3 L0.1,-0.3 Z", "#8a8e94")
    p.rect(0.3, 0.55, 0.12, 0.2, "#6a4a2a")
    p.poly([(0.6, -1.05), (0.72, -1.0), (0.66, 1.0), (0.56, 0.98)], "#2e5a3e")
    p.rect(-0.1, -0.1, 0.05, 0.2, "#8a949e")
    p.rect(-0.62, 1.02, 1.24, 0.06, "#14281c")
    return p


def kosilka():
    p = Pic(2.3, 1.95, comment="A push lawn mower with a grass box, its blades caked with dried grass")
    p.group(lambda: _kosilka_body(p), transform="scale(1.2)")
    return p


def _kosilka_body(p):
    p.shadow(0.1, -0.74, 0.9, 0.06, 0.55)
    # handle
    p.line([(-0.1, -0.35), (-0.75, 0.7)], "#2a2a2a", 0.05)
    p.line([(-0.75, 0.7), (-0.9, 0.72)], "#1a1a1a", 0.07)
    p.line([(-0.4, 0.15), (-0.2, 0.2)], "#2a2a2a", 0.03)
    # deck and engine
    p.path("M-0.3,-0.55 L0.85,-0.55 Q0.9,-0.2 0.7,-0.1 L-0.2,-0.1 Q-0.35,-0.2 -0.3,-0.55 Z",
           p.lin(0, -0.1, 0, -0.55, [(0, "#c83a2a"), (1, "#6a1a10")]))
    p.rect(0.05, -0.1, 0.45, 0.3, p.lin(0.05, 0, 0.5, 0, [(0, "#2a2a2a"), (0.5, "#5a5a5a"), (1, "#1a1a1a")]), rx=0.04)
    p.circle(0.28, 0.26, 0.09, "#1a1a1a")
    p.line([(0.28, 0.26), (0.55, 0.45)], "#1a1a1a", 0.015)
    p.circle(0.56, 0.46, 0.03, "#c02020")
    # grass box
    p.path("M-0.3,-0.5 L-0.65,-0.45 L-0.7,-0.1 L-0.25,-0.15 Z", "#2a3a2a")
    for x in (-0.6, -0.5, -0.4):
        p.line([(x, -0.45), (x - 0.02, -0.15)], "#1a241a", 0.012)
    # wheels
    for x in (-0.15, 0.72):
        p.circle(x, -0.58, 0.17, "#111")
        p.circle(x, -0.58, 0.07, "#6a6a6a")
    p.path("M-0.28,-0.62 q0.05,-0.08 0.1,-0.02 M0.6,-0.68 q0.06,-0.06 0.12,0", None, "#5a7a3a", 0.02)


def pegboard():
    p = Pic(2.0, 1.3, comment="Pegboard of tools: a saw, a hammer, wrenches, a hank of cable, shears")
    p.rect(-1.0, -0.65, 2.0, 1.3, "#6a5a40")
    for i in range(19):
        for j in range(12):
            p.circle(-0.9 + i * 0.1, -0.55 + j * 0.1, 0.01, "#2a2218")
    p.path("M-0.85,0.4 L-0.3,0.4 L-0.3,0.25 L-0.8,0.05 Z", "#8a8e94")
    p.rect(-0.98, 0.32, 0.15, 0.18, "#6a4a2a")
    p.line([(-0.1, 0.45), (-0.1, -0.2)], "#6a4a2a", 0.05)
    p.rect(-0.2, 0.35, 0.2, 0.1, "#2a2a2a")
    for k, x in enumerate((0.15, 0.27, 0.39)):
        p.line([(x, 0.45), (x, 0.0 - k * 0.08)], "#9a9ea4", 0.035)
        p.circle(x, 0.45, 0.05, None, "#9a9ea4", 0.025)
    p.ellipse(0.72, 0.2, 0.18, 0.22, None, "#1a1a1a", 0.04)
    p.line([(0.3, -0.3), (0.6, -0.45)], "#c02020", 0.04)
    p.line([(0.3, -0.45), (0.6, -0.3)], "#c02020", 0.04)
    p.line([(-0.8, -0.4), (-0.3, -0.4)], "#3a6a8a", 0.06)
    return p
