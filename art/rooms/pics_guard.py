"""The guard's office: a steel desk under a bank of camera monitors, the wall
clock, the kettle, a banker's lamp, a locker; on the back wall the fridge, a cot
and the telephone on a filing cabinet, a notice board of pinned-up warnings.
"""

import math

from pics_common import BRASS, WOOD, WOOD_HI
from svgkit import Pic, Rng, f

STEEL = ("#5a6470", "#3a424c", "#222830")


def desk_guard():
    p = Pic(3.1, 1.4, comment="The guard's steel desk with a drawer pedestal and a log book")
    p.shadow(0, -0.66, 1.5, 0.07, 0.55)
    top_y = 0.42
    p.rect(-1.52, top_y, 3.04, 0.1, p.lin(0, top_y + 0.1, 0, top_y, [(0, "#7a8490"), (1, "#4a525c")]))
    p.rect(-1.45, -0.68, 0.9, top_y + 0.68, p.lin(-1.45, 0, -0.55, 0, [(0, STEEL[1]), (0.5, STEEL[0]),
                                                                      (1, STEEL[2])]))
    for i in range(3):
        y = top_y - 0.1 - i * 0.36
        p.rect(-1.38, y - 0.3, 0.76, 0.3, None, STEEL[2], 0.02)
        p.rect(-1.1, y - 0.18, 0.2, 0.05, "#8a949e", rx=0.02)
    p.rect(1.35, -0.68, 0.1, top_y + 0.68, STEEL[2])
    p.rect(-0.55, top_y - 0.7, 1.9, 0.04, STEEL[2])
    p.rect(-0.4, top_y + 0.1, 0.7, 0.05, "#2a3a5a")
    p.rect(-0.36, top_y + 0.15, 0.62, 0.02, "#d8d2c0")
    return p


# The desk, the monitors on it and the lamp's body are one picture (they never move apart);
# the node sits at the desk's centre, so a bear sent to the desk stands at the desk.
DESK_TOP = 0.52  # the desk's top above the desk's centre
MON_ON_DESK = (0.0, DESK_TOP + 0.755)  # centre of the monitors relative to the desk's centre
LAMP_ON_DESK = (-1.2, DESK_TOP - 0.02 + 0.35)  # centre of the lamp's body relative to the desk's centre
DESK_FULL_W, DESK_FULL_H = 3.1, 2.76
DESK_FULL_DROP = 0.7  # from the desk's centre down to the picture's foot


def desk_full_pivot():
    return [0.5, DESK_FULL_DROP / DESK_FULL_H]


def desk_full():
    p = Pic(DESK_FULL_W, DESK_FULL_H, comment="The guard's desk with its bank of monitors and a banker's lamp")
    cy = -DESK_FULL_H / 2 + DESK_FULL_DROP  # the desk's centre in this picture
    p.embed(desk_guard(), 0, cy)
    p.embed(monitors(), MON_ON_DESK[0], cy + MON_ON_DESK[1])
    p.embed(lamp_desk(), LAMP_ON_DESK[0], cy + LAMP_ON_DESK[1])
    return p


MON_W, MON_H = 2.2, 1.55
# the three screens: centre x, y, width, height relative to the monitors' picture
MON_SCREENS = [(-0.56, 0.37, 0.8, 0.56), (0.56, 0.37, 0.8, 0.56), (0.0, -0.38, 0.92, 0.58)]


def monitors():
    p = Pic(MON_W, MON_H, comment="A stack of three security monitors, dark glass")
    for cx, cy, w, h in MON_SCREENS:
        p.rect(cx - w / 2 - 0.12, cy - h / 2 - 0.1, w + 0.24, h + 0.2,
               p.lin(0, cy + h / 2, 0, cy - h / 2, [(0, "#4a4c50"), (1, "#26282c")]), "#111214", 0.02, rx=0.05)
        p.rect(cx - w / 2, cy - h / 2, w, h, "#0c1210", rx=0.06)
        p.circle(cx + w / 2 + 0.06, cy - h / 2 - 0.04, 0.02, "#2a2a2a")
    p.path("M-0.9,-0.72 q0.3,-0.05 0.4,0.04 M0.9,-0.02 q0.2,-0.4 0.1,-0.7", None, "#111", 0.03)
    return p


def light_monitors():
    p = Pic(MON_W, MON_H, comment="The monitors' camera pictures: green, grainy, a rain-swept yard and a corridor")
    rng = Rng(12)
    for k, (cx, cy, w, h) in enumerate(MON_SCREENS):
        p.rect(cx - w / 2, cy - h / 2, w, h, p.rad(cx, cy, w * 0.7, [(0, "#4a8a5a"), (1, "#143020")]), rx=0.06)
        if k == 0:  # the yard: a lamp post, doors
            p.rect(cx - w / 2 + 0.05, cy - h / 2 + 0.05, w - 0.1, 0.12, "#1e4a2a")
            for i in range(3):
                p.rect(cx - 0.3 + i * 0.22, cy - 0.15, 0.12, 0.24, "#0e2414")
            p.line([(cx + 0.3, cy - 0.2), (cx + 0.3, cy + 0.2)], "#0e2414", 0.02)
            p.circle(cx + 0.3, cy + 0.2, 0.04, "#c8ffd0")
        elif k == 1:  # a corridor in perspective
            p.poly([(cx - 0.1, cy - 0.08), (cx + 0.1, cy - 0.08), (cx + 0.35, cy - h / 2 + 0.03),
                    (cx - 0.35, cy - h / 2 + 0.03)], "#2a5a38")
            p.rect(cx - 0.1, cy - 0.08, 0.2, 0.22, "#0e2414")
        else:  # the forest edge
            for i in range(7):
                x = cx - 0.38 + i * 0.125
                p.poly([(x - 0.07, cy - 0.2), (x, cy + 0.15 + 0.05 * math.sin(i * 3)), (x + 0.07, cy - 0.2)], "#0e2414")
            p.rect(cx - w / 2 + 0.04, cy - h / 2 + 0.04, w - 0.08, 0.12, "#1a3a22")
        for i in range(9):
            y = cy - h / 2 + (i + 0.5) * h / 9
            p.rect(cx - w / 2 + 0.02, y, w - 0.04, 0.012, "#000000", op=0.3)
        for _ in range(30):
            p.rect(rng.uni(cx - w / 2 + 0.03, cx + w / 2 - 0.05), rng.uni(cy - h / 2 + 0.03, cy + h / 2 - 0.03),
                   0.02, 0.012, "#c8ffd0", op=0.5)
        p.circle(cx - w / 2 + 0.09, cy + h / 2 - 0.08, 0.025, "#ff3a3a")
        p.ellipse(cx, cy, w * 0.75, h * 0.8, p.rad(cx, cy, w * 0.75, [(0.6, "#78ff96", 0.0), (0.8, "#78ff96", 0.12),
                                                                       (1, "#78ff96", 0)], 1, h * 0.8 / (w * 0.75)))
    return p


def chair_office():
    p = Pic(1.2, 1.8, comment="Office swivel chair on five castors, a cushion worn thin")
    p.shadow(0, -0.84, 0.55, 0.06, 0.55)
    p.rect(-0.42, 0.0, 0.84, 0.85, p.lin(-0.42, 0, 0.42, 0, [(0, "#1a1c22"), (0.5, "#34363e"), (1, "#14161a")]),
           rx=0.14)
    p.rect(-0.32, 0.1, 0.64, 0.62, None, "#0c0c10", 0.02, 0.6, rx=0.1)
    p.rect(-0.05, -0.2, 0.1, 0.25, "#222")
    p.rect(-0.5, -0.28, 1.0, 0.18, "#2a2c34", rx=0.07)
    p.line([(-0.45, -0.1), (-0.52, 0.25)], "#1a1a1a", 0.05)
    p.line([(0.45, -0.1), (0.52, 0.25)], "#1a1a1a", 0.05)
    p.rect(-0.035, -0.7, 0.07, 0.42, p.lin(-0.035, 0, 0.035, 0, [(0, "#444"), (0.5, "#999"), (1, "#333")]))
    for x in (-0.45, -0.2, 0.2, 0.45):
        p.line([(0, -0.7), (x, -0.8)], "#1a1a1a", 0.045)
        p.circle(x, -0.83, 0.045, "#0a0a0a")
    return p


CLOCK_R = 0.42


def clock_wall():
    p = Pic(1.0, 1.0, comment="Round wall clock of an institution; its two hands are sprites of their own")
    r = CLOCK_R
    p.circle(0, 0, r + 0.06, p.lin(0, r, 0, -r, [(0, "#4a4c52"), (1, "#1a1c20")]))
    p.circle(0, 0, r, p.rad(-0.1, 0.1, r, [(0, "#f4f1e4"), (1, "#b8b4a4")]), "#1a1a1a", 0.015)
    for i in range(60):
        a = math.radians(i * 6)
        r0 = r * (0.82 if i % 5 == 0 else 0.9)
        p.line([(r0 * math.sin(a), r0 * math.cos(a)), (r * 0.95 * math.sin(a), r * 0.95 * math.cos(a))], "#1a1a1a",
               0.025 if i % 5 == 0 else 0.008)
    p.circle(0, 0, 0.03, "#1a1a1a")
    p.path(f"M{-r * 0.8},{r * 0.25} A{r * 0.9},{r * 0.9} 0 0 1 {-r * 0.25},{r * 0.8}", None, "#ffffff", 0.03, 0.35)
    return p


def chaynik():
    p = Pic(0.7, 0.6, comment="Enamel kettle with a red lid knob, a wisp of steam at the spout")
    p.shadow(0, -0.27, 0.3, 0.03)
    p.path("M-0.24,-0.26 Q-0.3,0.02 -0.18,0.1 L0.18,0.1 Q0.3,0.02 0.24,-0.26 Z",
           p.lin(-0.3, 0, 0.3, 0, [(0, "#2a5a7a"), (0.4, "#5a8aaa"), (1, "#1a3a5a")]))
    p.path("M0.2,-0.12 Q0.32,-0.05 0.33,0.08 L0.27,0.06 Q0.26,-0.02 0.18,-0.04 Z", "#2a5a7a")
    p.ellipse(0, 0.11, 0.18, 0.04, "#1a3a5a")
    p.circle(0, 0.16, 0.035, "#b02020")
    p.path("M-0.16,0.12 Q0,0.34 0.16,0.12", None, "#1a1a1a", 0.03)
    p.ellipse(0, -0.26, 0.24, 0.025, "#10202a")
    p.path("M0.34,0.1 q0.05,0.08 0,0.14 q-0.05,0.06 0,0.12", None, "#c8d8ff", 0.02, 0.35)
    p.circle(-0.1, -0.05, 0.05, "#ffffff", op=0.15)
    return p


def lamp_desk():
    p = Pic(0.8, 0.7, comment="Banker's desk lamp with a green glass shade")
    p.shadow(0, -0.32, 0.3, 0.03)
    p.ellipse(0, -0.3, 0.22, 0.05, BRASS[2])
    p.rect(-0.2, -0.32, 0.4, 0.04, BRASS[1])
    p.rect(-0.02, -0.3, 0.04, 0.4, p.lin(-0.02, 0, 0.02, 0, [(0, BRASS[2]), (0.5, BRASS[0]), (1, BRASS[2])]))
    p.path("M-0.36,0.08 Q-0.3,0.24 0,0.26 Q0.3,0.24 0.36,0.08 Z",
           p.lin(0, 0.26, 0, 0.08, [(0, "#1a5a3a"), (1, "#0a3020")]))
    p.rect(-0.36, 0.06, 0.72, 0.03, BRASS[1])
    return p


LAMP_DESK_SHADE = (0, 0.16)


def light_lamp_desk():
    p = Pic(2.8, 2.2, ppu=90, comment="Banker's lamp, lit: the green shade glows and throws warm light on the desk")
    p.ellipse(0, -0.2, 1.4, 1.0, p.rad(0, -0.2, 1.4, [(0, "#ffc878", 0.38), (0.35, "#ffb468", 0.16),
                                                      (1, "#ff9d3c", 0)], 1, 0.71))
    p.poly([(-0.36, -0.09), (0.36, -0.09), (1.1, -1.0), (-1.1, -1.0)],
           p.lin(0, -0.09, 0, -1.0, [(0, "#fff1d0", 0.45), (1, "#fff1d0", 0)]))
    p.path("M-0.36,-0.08 Q-0.3,0.08 0,0.1 Q0.3,0.08 0.36,-0.08 Z",
           p.lin(0, 0.1, 0, -0.08, [(0, "#3aaa6a"), (1, "#78ff96")]))
    p.rect(-0.34, -0.11, 0.68, 0.03, "#fff1d0")
    return p


def locker():
    p = Pic(1.2, 2.7, comment="Tall steel locker, dented, a padlock hanging open on its latch")
    p.shadow(0, -1.3, 0.6, 0.06, 0.55)
    p.rect(-0.55, -1.3, 1.1, 2.55, p.lin(-0.55, 0, 0.55, 0, [(0, "#3a4a52"), (0.4, "#5a6a72"), (1, "#2a363c")]))
    p.rect(-0.48, -1.2, 0.96, 2.35, None, "#1e282c", 0.02)
    for i in range(5):
        y = 0.85 + i * 0.06
        p.rect(-0.3, y, 0.6, 0.025, "#1e282c")
    for i in range(5):
        y = -1.05 + i * 0.06
        p.rect(-0.3, y, 0.6, 0.025, "#1e282c")
    p.rect(0.32, -0.2, 0.08, 0.4, "#8a949e", rx=0.02)
    p.path("M0.36,-0.22 l0,-0.08 q0,-0.1 0.08,-0.1 q0.08,0 0.08,0.1 l0,0.04", None, "#b8b0a0", 0.025)
    p.rect(0.36, -0.48, 0.16, 0.16, BRASS[1], rx=0.03)
    p.ellipse(-0.15, 0.3, 0.12, 0.08, "#2a363c", op=0.6)
    p.rect(-0.3, 0.45, 0.36, 0.22, "#d8d2c0")
    p.line([(-0.26, 0.6), (0.02, 0.6)], "#6a6a6a", 0.015)
    p.line([(-0.26, 0.53), (-0.02, 0.53)], "#6a6a6a", 0.015)
    return p


def holodilnik():
    p = Pic(1.4, 2.6, comment="Rounded old fridge with a chrome handle, magnets and a photo on its door")
    p.shadow(0, -1.24, 0.7, 0.07, 0.55)
    body = p.lin(-0.6, 0, 0.6, 0, [(0, "#6a7272"), (0.35, "#a8aea8"), (1, "#545a5a")])
    p.path("M-0.6,-1.1 L-0.6,0.9 Q-0.6,1.2 -0.3,1.22 L0.3,1.22 Q0.6,1.2 0.6,0.9 L0.6,-1.1 Z", body)
    p.line([(-0.58, 0.55), (0.58, 0.55)], "#5a6060", 0.025)
    p.rect(-0.55, -1.22, 1.1, 0.14, "#3a3e40")
    for i in range(6):
        p.rect(-0.4 + i * 0.14, -1.2, 0.08, 0.1, "#1a1c1e")
    p.rect(0.42, -0.2, 0.07, 0.55, p.lin(0.42, 0, 0.49, 0, [(0, "#707878"), (0.5, "#f0f4f0"), (1, "#606868")]), rx=0.03)
    p.rect(0.42, 0.7, 0.07, 0.25, "#a0a8a8", rx=0.03)
    p.rect(-0.35, 0.05, 0.3, 0.38, "#e8e2d0")
    p.rect(-0.32, 0.12, 0.24, 0.27, "#4a5a6a")
    p.circle(-0.2, 0.3, 0.05, "#8a7058")
    p.circle(-0.2, 0.45, 0.04, "#c02020")
    p.circle(0.15, 0.2, 0.04, "#2a8a3a")
    p.circle(0.05, -0.3, 0.04, "#e0b020")
    p.path("M-0.5,0.9 Q-0.45,1.12 -0.25,1.14", None, "#ffffff", 0.03, 0.5)
    return p


def cot():
    p = Pic(3.0, 1.1, comment="A folding camp cot with a grey army blanket and a flat pillow")
    p.shadow(0, -0.5, 1.45, 0.06, 0.55)
    for x0, x1 in ((-1.3, -1.0), (1.0, 1.3)):
        p.line([(x0, -0.5), (x1, -0.05)], "#4a5040", 0.045)
        p.line([(x1, -0.5), (x0, -0.05)], "#4a5040", 0.045)
    p.rect(-1.42, -0.1, 2.84, 0.1, "#5a6048", rx=0.03)
    p.path("M-1.4,0.0 Q-0.5,0.12 0.6,0.06 Q1.1,0.04 1.4,0.0 L1.38,-0.32 Q0.8,-0.22 0.3,-0.34 Q-0.3,-0.24 -0.9,-0.34 "
           "L-0.95,0.0 Z", p.lin(0, 0.1, 0, -0.34, [(0, "#6a6e64"), (1, "#3a3e36")]))
    p.line([(-0.2, 0.08), (-0.22, -0.3)], "#2a2e28", 0.025, 0.6)
    p.line([(0.6, 0.06), (0.62, -0.26)], "#2a2e28", 0.025, 0.6)
    p.ellipse(-1.15, 0.06, 0.27, 0.08, "#c8c4b4")
    return p


def cabinet():
    p = Pic(1.0, 1.3, comment="A two-drawer filing cabinet")
    p.shadow(0, -0.62, 0.5, 0.05)
    p.rect(-0.45, -0.62, 0.9, 1.22, p.lin(-0.45, 0, 0.45, 0, [(0, STEEL[1]), (0.45, STEEL[0]), (1, STEEL[2])]))
    for y in (0.02, -0.58):
        p.rect(-0.4, y, 0.8, 0.52, None, STEEL[2], 0.02)
        p.rect(-0.12, y + 0.38, 0.24, 0.05, "#a0a8b0", rx=0.02)
        p.rect(-0.1, y + 0.26, 0.2, 0.07, "#d8d2c0")
    return p


def noticeboard():
    p = Pic(1.7, 1.15, comment="Cork board: a shift roster, a map of the grounds, a missing person, a bear sketch")
    p.rect(-0.85, -0.57, 1.7, 1.14, "#5a3a20")
    p.rect(-0.78, -0.5, 1.56, 1.0, "#a07a4a")
    rng = Rng(21)
    for _ in range(60):
        p.circle(rng.uni(-0.75, 0.75), rng.uni(-0.47, 0.47), 0.012, "#7a5a30", op=0.6)
    items = [(-0.5, 0.18, 0.42, 0.5, -4, "#e8e2d0"), (0.0, 0.2, 0.4, 0.34, 3, "#d8e0e8"),
             (0.5, 0.12, 0.38, 0.52, -6, "#e8e2d0"), (-0.12, -0.27, 0.5, 0.3, 2, "#f0e0a0")]
    for x, y, w, h, a, c in items:
        def it(w=w, h=h, c=c):
            p.rect(-w / 2, -h / 2, w, h, c)
            for k in range(4):
                p.line([(-w / 2 + 0.05, h / 2 - 0.08 - k * 0.07), (w / 2 - 0.08, h / 2 - 0.08 - k * 0.07)],
                       "#6a6a6a", 0.012)
        p.group(it, transform=f"translate({f(x)} {f(y)}) rotate({f(a)})")
        p.circle(x, y + h / 2 - 0.03, 0.025, "#c02020")
    # the missing person's photo and the bear sketch
    p.rect(0.4, 0.12, 0.18, 0.22, "#4a4a4a")
    p.circle(0.49, 0.25, 0.05, "#8a7a6a")
    p.circle(-0.22, -0.26, 0.07, None, "#1a1a1a", 0.015)
    p.circle(-0.27, -0.2, 0.025, None, "#1a1a1a", 0.012)
    p.circle(-0.17, -0.2, 0.025, None, "#1a1a1a", 0.012)
    p.line([(-0.05, -0.26), (0.12, -0.26)], "#c02020", 0.02)
    return p
