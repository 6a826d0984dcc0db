"""Furniture and details of the four guest rooms. The rooms share the furniture
(each picture is one texture, shown mirrored where a room needs the other hand)
and differ in wallpaper, placement and one detail each: a forest painting, a
child's drawings and the little door to the toy trains, a cracked mirror, a
portrait whose eyes have been scratched out.
"""

import math

from pics_common import BRASS, WOOD, WOOD_HI, wood_grad
from svgkit import Pic, Rng, arc_pts, f


# ---- beds ------------------------------------------------------------------
def bed_double():
    p = Pic(3.7, 1.9, comment="Double bed, side on: carved headboard, pillows, a quilt hanging over the edge")
    p.shadow(0.1, -0.86, 1.85, 0.1, 0.6)
    # headboard on the left, footboard on the right
    p.path("M-1.8,-0.85 L-1.8,0.7 Q-1.65,0.92 -1.45,0.78 Q-1.35,0.9 -1.25,0.78 L-1.25,-0.85 Z",
           p.lin(-1.8, 0, -1.25, 0, [(0, WOOD[2]), (0.4, WOOD[0]), (1, WOOD[1])]))
    p.line([(-1.78, 0.68), (-1.62, 0.86), (-1.45, 0.76), (-1.3, 0.86)], WOOD_HI, 0.025, 0.8)
    p.rect(-1.72, -0.1, 0.4, 0.6, None, "#140c08", 0.025, 0.6)
    # frame rail and legs
    p.rect(-1.3, -0.55, 3.0, 0.22, p.lin(0, -0.33, 0, -0.55, [(0, WOOD[0]), (1, WOOD[2])]))
    p.rect(1.45, -0.85, 0.12, 0.32, WOOD[2])
    p.rect(-1.2, -0.85, 0.12, 0.32, WOOD[2])
    # mattress and quilt
    p.rect(-1.28, -0.36, 2.95, 0.34, "#c8c0b0", rx=0.06)
    quilt = p.lin(0, 0.2, 0, -0.7, [(0, "#2f6f73"), (0.5, "#1f4d57"), (1, "#14323c")])
    p.path("M-0.7,0.14 Q0.3,0.26 1.62,0.12 L1.72,-0.62 Q1.2,-0.7 0.9,-0.6 Q0.6,-0.72 0.3,-0.6 Q0.0,-0.72 -0.3,-0.6 "
           "Q-0.55,-0.68 -0.75,-0.58 Z", quilt)
    for x in (-0.3, 0.3, 0.9, 1.4):
        p.line([(x, 0.18), (x + 0.02, -0.6)], "#0e2a30", 0.03, 0.6)
    for x in (0.0, 0.6, 1.15):
        p.line([(x, 0.2), (x + 0.03, -0.62)], "#3f8a8a", 0.015, 0.35)
    p.path("M-0.7,0.14 Q0.3,0.26 1.62,0.12", None, "#6ab0a8", 0.025, 0.5)
    # turned-down sheet and pillows
    p.path("M-1.25,0.0 Q-1.0,0.12 -0.7,0.14 L-0.75,-0.58 Q-1.0,-0.5 -1.26,-0.4 Z", "#d8d0c0")
    p.ellipse(-0.98, 0.18, 0.3, 0.17, p.rad(-1.05, 0.25, 0.35, [(0, "#f4efe2"), (1, "#a8a090")]))
    p.ellipse(-0.85, 0.1, 0.3, 0.15, p.rad(-0.9, 0.16, 0.35, [(0, "#ebe4d4"), (1, "#9a9282")]))
    # footboard
    p.path("M1.55,-0.85 L1.55,0.28 Q1.64,0.38 1.74,0.28 L1.74,-0.85 Z",
           p.lin(1.55, 0, 1.74, 0, [(0, WOOD[0]), (1, WOOD[2])]))
    return p


def bed_single():
    p = Pic(3.3, 1.8, comment="Single iron bed: curled bedstead, thin mattress, a blanket pushed aside")
    p.shadow(0, -0.82, 1.65, 0.1, 0.6)
    iron = "#2a2e36"
    iron_hi = "#6a7480"
    for x0, top in ((-1.55, 0.82), (1.45, 0.38)):
        p.line([(x0, -0.82), (x0, top)], iron, 0.06)
        p.line([(x0 + 0.1, -0.82), (x0 + 0.1, top)], iron, 0.06)
        p.line([(x0 - 0.01, top), (x0 + 0.11, top)], iron, 0.07)
        p.line([(x0 - 0.02, -0.82), (x0 - 0.02, top)], iron_hi, 0.012, 0.5)
        p.circle(x0 + 0.05, top + 0.05, 0.06, BRASS[1])
    for i in range(4):
        x = -1.5 + 0.05
        p.path(f"M{f(-1.45)},{f(-0.1 + i * 0.22)} q0.05,0.08 0,0.16", None, iron, 0.025)
    p.line([(-1.45, -0.35), (1.45, -0.35)], iron, 0.07)
    p.line([(-1.45, -0.38), (1.45, -0.38)], iron_hi, 0.012, 0.4)
    p.rect(-1.42, -0.3, 2.85, 0.26, "#b8b0a0", rx=0.05)
    p.line([(-1.42, -0.17), (1.43, -0.17)], "#8a8274", 0.015, 0.6)
    p.ellipse(-1.1, 0.0, 0.32, 0.13, p.rad(-1.15, 0.05, 0.34, [(0, "#ece6d6"), (1, "#a09888")]))
    blanket = p.lin(0, 0.1, 0, -0.7, [(0, "#7a3040"), (0.6, "#5a2030"), (1, "#3a1420")])
    p.path("M-0.2,0.02 C0.2,0.14 0.5,0.0 0.8,0.06 C1.1,0.12 1.3,0.0 1.42,-0.02 L1.38,-0.62 C1.0,-0.55 0.9,-0.7 0.5,-0.6 "
           "C0.2,-0.52 0.0,-0.66 -0.25,-0.55 Z", blanket)
    for x in (0.1, 0.55, 1.0):
        p.line([(x, 0.05), (x + 0.05, -0.58)], "#2a0a14", 0.025, 0.5)
    p.path("M-0.2,0.02 C0.2,0.14 0.5,0.0 0.8,0.06 C1.1,0.12 1.3,0.0 1.42,-0.02", None, "#b06070", 0.02, 0.5)
    return p


# ---- wardrobe -------------------------------------------------------------
def shkaf():
    p = Pic(1.9, 3.8, comment="Tall wardrobe with a carved crown; its right door stands ajar on darkness")
    p.shadow(0, -1.85, 1.0, 0.1, 0.6)
    body = p.lin(-0.85, 0, 0.85, 0, [(0, WOOD[1]), (0.35, WOOD[0]), (1, WOOD[2])])
    p.path("M-0.92,1.55 L-0.92,1.7 Q-0.5,1.72 -0.3,1.84 Q0,1.9 0.3,1.84 Q0.5,1.72 0.92,1.7 L0.92,1.55 Z", WOOD[0])
    p.line([(-0.9, 1.7), (-0.5, 1.72), (-0.3, 1.84), (0, 1.9), (0.3, 1.84), (0.5, 1.72), (0.9, 1.7)], WOOD_HI, 0.025, 0.8)
    p.rect(-0.85, -1.6, 1.7, 3.16, body)
    p.rect(-0.9, -1.66, 1.8, 0.12, WOOD[2])
    for x in (-0.82, 0.72):
        p.path(f"M{f(x)},{f(-1.66)} l0.1,0 l-0.02,-0.2 l-0.06,0 z", WOOD[2])
    # left door with its panels
    p.rect(-0.78, -1.48, 0.76, 2.94, p.lin(-0.78, 0, 0, 0, [(0, "#2e1d12"), (1, "#402a1a")]))
    for y0, h in ((0.25, 1.05), (-1.35, 1.45)):
        p.rect(-0.68, y0, 0.56, h, None, "#140c08", 0.03, 0.7)
        p.line([(-0.68, y0), (-0.12, y0), (-0.12, y0 + h)], WOOD_HI, 0.015, 0.5)
    # right door, ajar: a black gap, a sleeve and a hanger hook showing
    p.rect(0.02, -1.48, 0.76, 2.94, "#050302")
    p.path("M0.1,1.25 q0.08,0.1 0.15,0", None, "#8a8474", 0.018)
    p.path("M0.08,1.2 L0.26,0.4 L0.2,-0.4 L0.12,-0.38 L0.14,0.35 L0.05,0.9 Z", "#1a1f2a")
    p.poly([(0.16, -1.5), (0.9, -1.62), (0.9, 1.5), (0.16, 1.47)],
           p.lin(0.16, 0, 0.9, 0, [(0, "#4a3220"), (0.3, "#2e1e12"), (1, "#1a100a")]))
    p.line([(0.16, -1.5), (0.16, 1.47)], WOOD_HI, 0.02, 0.6)
    p.line([(0.3, 0.2), (0.3, -0.1)], BRASS[1], 0.035)
    # keyhole escutcheon on the left door
    p.ellipse(-0.1, 0.05, 0.04, 0.06, BRASS[1])
    p.rect(-0.11, -0.04, 0.02, 0.07, "#0a0604")
    return p


# ---- chairs and tables --------------------------------------------------------
def chair_wood():
    p = Pic(1.0, 1.85, comment="Ladder-back wooden chair with a rush seat, a towel thrown over its back")
    p.shadow(0.05, -0.88, 0.5, 0.06, 0.55)
    w = WOOD
    post = p.lin(-0.36, 0, -0.24, 0, [(0, w[2]), (0.5, "#5a3c24"), (1, w[1])])
    # back legs and posts (one piece each), front legs
    p.path("M-0.36,-0.9 L-0.3,-0.9 L-0.24,0.86 Q-0.27,0.92 -0.32,0.9 Z", post)
    p.path("M0.02,-0.8 L0.07,-0.8 L0.1,0.82 Q0.07,0.88 0.03,0.86 Z", w[1])
    p.line([(0.36, -0.88), (0.38, -0.08)], w[0], 0.06)
    p.line([(0.46, -0.82), (0.46, -0.1)], w[2], 0.05)
    p.line([(-0.2, -0.86), (-0.19, -0.12)], w[2], 0.05)
    # ladder slats between the posts
    for y in (0.72, 0.5, 0.28):
        p.path(f"M-0.27,{f(y)} Q-0.1,{f(y + 0.05)} 0.08,{f(y)} L0.08,{f(y - 0.07)} Q-0.1,{f(y - 0.02)} -0.27,{f(y - 0.07)} Z",
               p.lin(0, y, 0, y - 0.07, [(0, "#6a4a30"), (1, w[1])]))
    # rush seat in three-quarter view
    p.poly([(-0.34, -0.12), (0.3, -0.16), (0.52, -0.02), (-0.18, 0.03)], "#8a7444")
    for i in range(9):
        t = i / 8
        p.line([(-0.34 + 0.16 * t, -0.12 + 0.15 * t), (0.3 + 0.22 * t, -0.16 + 0.14 * t)], "#5a4a2a", 0.01, 0.8)
    p.poly([(-0.34, -0.12), (0.3, -0.16), (0.3, -0.22), (-0.34, -0.18)], w[0])
    p.poly([(0.3, -0.16), (0.52, -0.02), (0.52, -0.08), (0.3, -0.22)], w[2])
    # stretchers
    p.line([(-0.3, -0.6), (0.36, -0.64)], w[2], 0.035)
    p.line([(0.38, -0.55), (0.46, -0.5)], w[2], 0.03)
    # a towel thrown over the top rail
    p.path("M-0.36,0.9 Q-0.1,0.98 0.12,0.86 L0.14,0.55 Q0.1,0.45 0.06,0.5 L0.02,0.74 Q-0.12,0.8 -0.26,0.76 "
           "L-0.3,0.4 Q-0.36,0.32 -0.4,0.42 Z", p.lin(-0.4, 0, 0.14, 0, [(0, "#a8a090"), (1, "#d8d0c0")]))
    p.line([(-0.33, 0.5), (-0.3, 0.78)], "#8a8272", 0.015)
    return p


def armchair():
    p = Pic(1.6, 1.6, comment="Worn velvet armchair, a crocheted doily on its back")
    p.shadow(0, -0.74, 0.8, 0.07, 0.55)
    vel = p.lin(0, 0.8, 0, -0.7, [(0, "#3f8a8a"), (0.5, "#1f4d57"), (1, "#102a30")])
    p.path("M-0.55,-0.1 L-0.55,0.55 Q-0.5,0.76 -0.2,0.78 L0.25,0.78 Q0.55,0.76 0.58,0.5 L0.6,-0.1 Z", vel)
    p.path("M-0.75,-0.6 L-0.75,0.18 Q-0.75,0.32 -0.6,0.32 Q-0.45,0.32 -0.45,0.18 L-0.45,-0.6 Z", vel)
    p.path("M0.5,-0.6 L0.5,0.18 Q0.5,0.32 0.65,0.32 Q0.8,0.32 0.8,0.18 L0.8,-0.6 Z", vel)
    p.rect(-0.5, -0.35, 1.05, 0.32, p.lin(0, -0.03, 0, -0.35, [(0, "#2f6f73"), (1, "#14323c")]), rx=0.08)
    p.rect(-0.75, -0.65, 1.55, 0.32, "#14323c", rx=0.05)
    for x in (-0.68, 0.72):
        p.rect(x - 0.04, -0.78, 0.08, 0.14, WOOD[2])
    # doily and a worn patch
    pts = arc_pts(0.0, 0.72, 0.28, 0.14, 180, 360, 12)
    p.poly(pts, "#d8d0bc", op=0.85)
    for x, y in pts[1:-1:2]:
        p.circle(x, y, 0.025, "#e8e0cc")
    p.ellipse(0.1, 0.25, 0.18, 0.12, "#4a9a96", op=0.35)
    return p


def desk():
    p = Pic(1.8, 1.35, comment="Writing desk with a drawer and a blotter, a motel notepad and a pen on it")
    p.shadow(0, -0.62, 0.9, 0.07, 0.55)
    top_y = 0.42
    p.rect(-0.88, top_y, 1.76, 0.09, WOOD_HI)
    p.rect(-0.88, top_y - 0.02, 1.76, 0.03, WOOD[2])
    p.rect(-0.82, top_y - 0.3, 1.64, 0.28, wood_grad(p, -0.82, 0.82))
    p.rect(-0.4, top_y - 0.26, 0.8, 0.2, "#2a1a10", "#140c08", 0.02)
    p.circle(0, top_y - 0.16, 0.03, BRASS[1])
    for x in (-0.8, 0.72):
        p.rect(x, -0.66, 0.08, top_y - 0.3 + 0.66, p.lin(x, 0, x + 0.08, 0, [(0, WOOD[0]), (1, WOOD[2])]))
    p.line([(-0.72, -0.45), (0.72, -0.45)], WOOD[2], 0.035)
    # things on the desk
    p.rect(-0.55, top_y + 0.09, 0.55, 0.025, "#3a5a4a")
    p.rect(0.15, top_y + 0.09, 0.3, 0.035, "#e8e2d0")
    p.line([(0.2, top_y + 0.13), (0.5, top_y + 0.17)], "#1a1a1a", 0.015)
    return p


def table_round():
    p = Pic(1.4, 1.3, comment="Small round table under a lace cloth, an ashtray and a glass on it")
    p.shadow(0, -0.6, 0.6, 0.06, 0.55)
    top_y = 0.3
    p.line([(0, top_y - 0.1), (0, -0.5)], WOOD[0], 0.1)
    p.path("M-0.35,-0.62 Q0,-0.45 0.35,-0.62", None, WOOD[1], 0.06)
    p.ellipse(0, top_y, 0.6, 0.09, WOOD[0])
    cloth = p.lin(0, top_y + 0.1, 0, top_y - 0.45, [(0, "#e8e0cc"), (1, "#a8a090")])
    p.path(f"M-0.62,{f(top_y)} Q0,{f(top_y + 0.14)} 0.62,{f(top_y)} L0.55,{f(top_y - 0.42)} Q0.4,{f(top_y - 0.36)} "
           f"0.3,{f(top_y - 0.44)} Q0.15,{f(top_y - 0.38)} 0,{f(top_y - 0.46)} Q-0.15,{f(top_y - 0.38)} -0.3,"
           f"{f(top_y - 0.44)} Q-0.4,{f(top_y - 0.36)} -0.55,{f(top_y - 0.42)} Z", cloth)
    for i in range(9):
        x = -0.5 + i * 0.125
        p.circle(x, top_y - 0.38 + 0.03 * math.sin(i * 2), 0.02, "#f4efe2", op=0.6)
    p.ellipse(-0.2, top_y + 0.06, 0.13, 0.035, "#5a5a66")
    p.line([(-0.22, top_y + 0.08), (-0.05, top_y + 0.12)], "#d8d0c0", 0.015)
    p.rect(0.18, top_y + 0.04, 0.1, 0.2, "#c8d8ff", op=0.35)
    p.rect(0.18, top_y + 0.04, 0.1, 0.06, "#b08040", op=0.6)
    return p


# ---- details ------------------------------------------------------------------
def painting_forest():
    p = Pic(1.7, 1.3, comment="Framed painting of a cabin in a dark forest; something stands between the trees")
    p.rect(-0.85, -0.65, 1.7, 1.3, p.lin(-0.85, 0.65, 0.85, -0.65, [(0, BRASS[0]), (0.5, BRASS[1]), (1, BRASS[2])]))
    p.rect(-0.72, -0.52, 1.44, 1.04, p.lin(0, 0.52, 0, -0.52, [(0, "#1a2a4a"), (0.6, "#2c3552"), (1, "#14201a")]))
    p.circle(0.42, 0.3, 0.09, "#f4f1de", op=0.8)
    for i in range(11):
        x = -0.68 + i * 0.14
        h = 0.55 + 0.2 * math.sin(i * 2.3)
        p.poly([(x - 0.11, -0.4), (x, -0.4 + h), (x + 0.11, -0.4)], "#0e1a14")
    p.rect(-0.72, -0.52, 1.44, 0.14, "#0a120c")
    p.rect(-0.2, -0.42, 0.34, 0.22, "#2a1a10")
    p.poly([(-0.24, -0.2), (-0.03, -0.06), (0.18, -0.2)], "#1a100a")
    p.rect(-0.12, -0.36, 0.08, 0.08, "#ffb468")
    # a tall shape with two pale eyes among the trees
    p.path("M0.45,-0.42 L0.45,-0.05 Q0.5,0.05 0.55,-0.05 L0.55,-0.42 Z", "#050806")
    p.circle(0.48, -0.06, 0.012, "#ffe6a8")
    p.circle(0.52, -0.06, 0.012, "#ffe6a8")
    p.rect(-0.85, -0.65, 1.7, 1.3, None, "#3a2610", 0.03)
    return p


def kids_drawings():
    p = Pic(1.7, 1.0, comment="A child's crayon drawings taped to the wall: a house, a bear at a window, a train")
    rng = Rng(8)

    def sheet(cx, cy, ang, fn):
        def body():
            p.rect(-0.3, -0.22, 0.6, 0.44, "#e8e2cc")
            p.rect(-0.06, 0.19, 0.12, 0.06, "#c8c0a0", op=0.8)
            fn()
        p.group(body, transform=f"translate({f(cx)} {f(cy)}) rotate({f(ang)})")

    def house():
        p.rect(-0.15, -0.15, 0.3, 0.2, None, "#c03030", 0.025)
        p.line([(-0.19, 0.04), (0, 0.17), (0.19, 0.04)], "#c03030", 0.025)
        p.rect(-0.05, -0.15, 0.08, 0.12, None, "#2a5aa8", 0.02)
        p.circle(0.2, 0.14, 0.04, None, "#e0b020", 0.02)

    def bear():
        p.rect(-0.2, -0.15, 0.4, 0.3, None, "#2a5aa8", 0.02)
        p.line([(0, -0.15), (0, 0.15)], "#2a5aa8", 0.015)
        p.circle(0.0, 0.0, 0.09, "#5a3a1a")
        p.circle(-0.07, 0.08, 0.035, "#5a3a1a")
        p.circle(0.07, 0.08, 0.035, "#5a3a1a")
        p.circle(-0.03, 0.01, 0.015, "#c03030")
        p.circle(0.03, 0.01, 0.015, "#c03030")

    def train():
        p.rect(-0.22, -0.08, 0.18, 0.12, None, "#2a8a3a", 0.02)
        p.rect(-0.02, -0.08, 0.12, 0.1, None, "#c03030", 0.02)
        p.rect(0.12, -0.08, 0.12, 0.1, None, "#e0b020", 0.02)
        for x in (-0.17, -0.08, 0.02, 0.16):
            p.circle(x, -0.1, 0.025, None, "#1a1a1a", 0.015)
        p.line([(-0.25, -0.14), (0.26, -0.14)], "#1a1a1a", 0.012)
        p.path("M-0.18,0.06 q-0.03,0.08 0.03,0.12", None, "#8a8a8a", 0.015)

    sheet(-0.52, 0.12, 6, house)
    sheet(0.08, -0.12, -4, bear)
    sheet(0.58, 0.2, 9, train)
    return p


def mirror_cracked():
    p = Pic(1.1, 1.5, comment="An oval mirror in a gilt frame, cracked across; the dark room shows in it")
    p.ellipse(0, 0, 0.52, 0.72, p.lin(-0.5, 0.7, 0.5, -0.7, [(0, BRASS[0]), (0.5, BRASS[1]), (1, BRASS[2])]))
    p.ellipse(0, 0, 0.42, 0.62, p.lin(-0.4, 0.6, 0.4, -0.6, [(0, "#3a4a5a"), (0.5, "#1a2430"), (1, "#2a3644")]))
    p.path("M-0.2,0.45 L0.05,-0.1 L0.3,0.0 M0.05,-0.1 L-0.05,-0.55 M0.05,-0.1 L0.38,-0.35 M-0.05,0.15 L-0.38,0.1",
           None, "#c8d8ff", 0.015, 0.7)
    p.poly([(-0.3, 0.35), (-0.15, 0.55), (-0.05, 0.5), (-0.25, 0.2)], "#c8d8ff", op=0.12)
    for a in range(0, 360, 45):
        x, y = 0.52 * math.cos(math.radians(a)), 0.72 * math.sin(math.radians(a))
        p.circle(x, y, 0.04, BRASS[0])
    return p


def portrait():
    p = Pic(1.1, 1.4, comment="Portrait of the motel's old owner; someone has scratched out his eyes")
    p.rect(-0.55, -0.7, 1.1, 1.4, p.lin(-0.55, 0.7, 0.55, -0.7, [(0, "#4a3220"), (1, "#1a100a")]))
    p.rect(-0.44, -0.58, 0.88, 1.16, p.rad(0, 0.1, 0.7, [(0, "#4a4236"), (1, "#1e1a14")]))
    p.path("M-0.35,-0.58 Q-0.35,-0.15 0,-0.1 Q0.35,-0.15 0.35,-0.58 Z", "#1a1a22")
    p.path("M-0.06,-0.1 L0,-0.3 L0.06,-0.1 Z", "#8a2020")
    p.ellipse(0, 0.18, 0.2, 0.26, "#8a7058")
    p.path("M-0.2,0.3 Q0,0.5 0.2,0.3 Q0.18,0.44 0,0.46 Q-0.18,0.44 -0.2,0.3 Z", "#3a3028")
    p.path("M-0.1,0.04 Q0,0.0 0.1,0.04", None, "#3a2a20", 0.02)
    for cx in (-0.08, 0.08):
        p.ellipse(cx, 0.2, 0.06, 0.04, "#0a0808")
        for k in range(4):
            p.line([(cx - 0.07, 0.18 + k * 0.015), (cx + 0.07, 0.23 - k * 0.02)], "#d8d0c0", 0.01, 0.8)
    p.rect(-0.55, -0.7, 1.1, 1.4, None, BRASS[2], 0.05)
    return p


def door_toy_train():
    p = Pic(1.25, 1.55, comment="A small painted door at floor level, toy rails running in under it")
    base = -0.62
    p.path(f"M-0.45,{f(base)} L-0.45,0.3 A0.45,0.45 0 0 0 0.45,0.3 L0.45,{f(base)} Z",
           p.lin(0, 0.75, 0, base, [(0, "#5a4a68"), (1, "#2a2036")]))
    p.path(f"M-0.38,{f(base)} L-0.38,0.3 A0.38,0.38 0 0 0 0.38,0.3 L0.38,{f(base)} Z",
           p.lin(-0.38, 0, 0.38, 0, [(0, "#2a4a8a"), (0.5, "#3a62a8"), (1, "#1e3468")]))
    for x in (-0.13, 0.13):
        p.line([(x, base + 0.05), (x, 0.55)], "#1a2a58", 0.02)
    # a painted star and a tiny knob
    star = [(0.14 * math.sin(math.radians(a * 36)) * (1 if a % 2 == 0 else 0.45),
             0.3 + 0.14 * math.cos(math.radians(a * 36)) * (1 if a % 2 == 0 else 0.45)) for a in range(10)]
    p.poly(star, "#f0c040")
    p.circle(0.26, -0.15, 0.035, BRASS[0])
    # rails coming out from under the door towards the viewer
    p.poly([(-0.2, base), (0.2, base), (0.58, -0.775), (-0.58, -0.775)], "#1a120c", op=0.5)
    p.line([(-0.16, base), (-0.5, -0.775)], "#9a9aa4", 0.025)
    p.line([(0.16, base), (0.5, -0.775)], "#9a9aa4", 0.025)
    for t in (0.15, 0.45, 0.8):
        y = base + (-0.775 - base) * t
        hw = 0.2 + 0.38 * t
        p.line([(-hw, y), (hw, y)], "#3a2818", 0.03)
    return p
