"""Pieces the yard backdrops share: the night sky, the motel's walls under a walkway canopy,
windows, wet asphalt that mirrors every light, grass, fences and the forest.

All numbers are world units (x right, y up) on a side whose core is 12.8 x 7.2 and whose
backdrop bleeds to 16.8 x 9.6. The wall stands on GROUND; the canopy's fascia runs from
FASCIA to ROOF.
"""

import math
import random

from svgkit import arc_points, mix, pine, stars, treeline

GROUND = -2.35  # foot of the walls, top of the walkway
WALK = -2.62    # front edge of the walkway (the curb)
FASCIA = 1.28   # underside of the canopy's fascia
ROOF = 1.72     # top of the fascia
HALF_W, HALF_H = 8.4, 4.8

NIGHT = ["#05070d", "#0a1020", "#111a33", "#1a2a4a", "#2c3552"]
SODIUM = "#ffb468"
WARM = "#ffc878"
AMBER = "#ff9d3c"


def edge_fade(svg, color="#05070e"):
    """The backdrop's outermost unit fades to the world camera's clear colour, so the widest
    screens show no bright edge where the picture ends."""
    for x0, x1 in ((-HALF_W, -HALF_W + 1.0), (HALF_W, HALF_W - 1.0)):
        svg.box(x0, -HALF_H, x1, HALF_H, svg.lin(x0, 0, x1, 0, [(0, color, 0.95), (0.5, color, 0.5), (1, color, 0)]))
    for y0, y1 in ((-HALF_H, -HALF_H + 0.8), (HALF_H, HALF_H - 0.8)):
        svg.box(-HALF_W, y0, HALF_W, y1, svg.lin(0, y0, 0, y1, [(0, color, 0.8), (1, color, 0)]))


def sky(svg, horizon=0.6, glow=SODIUM, glow_x=0.0, glow_strength=0.22, seed=1, moon=None):
    """The night sky over the whole backdrop, a town's sodium haze low down, stars, a moon."""
    svg.rect(-HALF_W, -HALF_H, 2 * HALF_W, 2 * HALF_H, svg.lin(0, HALF_H, 0, horizon, [
        (0, NIGHT[0]), (0.45, NIGHT[1]), (0.8, NIGHT[2]), (1, "#1d2846")]))
    svg.glow(glow_x, horizon, 7.5, glow, glow_strength, sx=1.4, sy=0.45)
    stars(svg, -HALF_W, HALF_W, 2.2, HALF_H, 70, seed)
    if moon:
        mx, my, mr = moon
        svg.glow(mx, my, mr * 4.5, "#9ab4d8", 0.28)
        svg.circle(mx, my, mr, "#f4f1de")
        svg.circle(mx + mr * 0.32, my + mr * 0.18, mr * 0.22, "#d8d4c0", opacity="0.6")
        svg.circle(mx - mr * 0.35, my - mr * 0.3, mr * 0.16, "#d8d4c0", opacity="0.5")
        svg.circle(mx - mr * 0.05, my + mr * 0.45, mr * 0.1, "#d8d4c0", opacity="0.45")


def forest(svg, x0, x1, base, hmin, hmax, seed, far=True, floor=None, fill="#070b16"):
    """Two rows of firs: a paler far row and a near row in deep silhouette. With `floor`, the
    undergrowth is solid dark from the trees' feet down to that height, so no sky shows under
    the trees."""
    if far:
        treeline(svg, x0, x1, base + 0.25, hmin * 0.7, hmax * 0.75, "#0f1a30", seed, spacing=0.42)
        if floor is not None:
            svg.box(x0, floor, x1, base + 0.45, "#0f1a30")
    treeline(svg, x0, x1, base, hmin, hmax, fill, seed + 1, spacing=0.5, rim="#3f8a8a")
    if floor is not None:
        svg.box(x0, floor, x1, base + 0.2, fill)


def asphalt(svg, top=WALK, bottom=-HALF_H):
    """The wet car park: dark, a little lighter near the walkway where the lamps fall."""
    svg.box(-HALF_W, bottom, HALF_W, top, svg.lin(0, top, 0, bottom, [
        (0, "#151c30"), (0.35, "#0c1120"), (1, "#06080f")]))


def parking_lines(svg, xs, top=-2.78, bottom=-HALF_H, spread=1.35, vp_y=3.0):
    """Painted stall lines that widen towards the viewer."""
    for x in xs:
        t = (top - bottom) / (vp_y - bottom)
        xb = x * spread
        svg.poly([(x - 0.025, top), (x + 0.025, top), (xb + 0.05, bottom), (xb - 0.05, bottom)],
                 "#c8d0dc", opacity="0.16")


def reflection(svg, x, w, color, strength=0.35, top=-2.72, length=1.9):
    """A light mirrored in wet ground: a soft column broken into ripples, fading downwards."""
    cy = top - length * 0.45
    svg.ellipse(x, cy, w * 0.55, length * 0.55, svg.rad(x, cy, w * 0.55, [
        (0, color, strength * 0.55), (0.6, color, strength * 0.2), (1, color, 0)], 1, length / w))
    rnd = random.Random(int(x * 100) + int(top * 10))
    d = []
    n = 8
    for i in range(n):
        y = top - 0.08 - length * 0.8 * (i / n) ** 1.3 - rnd.uniform(0, 0.05)
        half = w * 0.42 * (1 - 0.5 * i / n) * rnd.uniform(0.4, 1.0)
        off = rnd.uniform(-0.12, 0.12) * w
        d.append("M%.3f,%.3fH%.3f" % (x + off - half, y, x + off + half))
    svg.path("".join(d), stroke=color, stroke_width="0.022", stroke_opacity=strength * 0.45,
             stroke_linecap="round")


def puddle(svg, cx, cy, rx, ry, tint="#2f4a70"):
    svg.ellipse(cx, cy, rx, ry, svg.rad(cx, cy + ry * 0.5, rx, [(0, tint, 0.55), (1, "#070a12", 0.25)], 1, ry / rx))
    svg.path("M%s,%s Q%s,%s %s,%s" % (cx - rx * 0.7, cy + ry * 0.2, cx, cy + ry * 0.9, cx + rx * 0.7, cy + ry * 0.2),
             stroke="#9ab4d8", stroke_width="0.012", stroke_opacity="0.35")


def walkway(svg, x0, x1, lit=0.0):
    """The concrete walk along the rooms, with its curb."""
    svg.box(x0, WALK, x1, GROUND, svg.lin(0, GROUND, 0, WALK, [(0, "#2a3146"), (1, "#20273a")]))
    svg.box(x0, WALK - 0.09, x1, WALK, "#333b52")
    svg.box(x0, WALK - 0.012, x1, WALK + 0.01, "#5a6480", opacity="0.7")
    # expansion joints
    x = x0 + 0.9
    while x < x1 - 0.2:
        svg.line([(x, GROUND), (x - 0.05, WALK)], "#161b2a", 0.012)
        x += 1.35


def wall(svg, x0, x1, top=FASCIA, base=GROUND, color="#2c3552", board=0.3, shade=True):
    """Clapboard siding: vertical boards, darker up under the canopy."""
    svg.box(x0, base, x1, top, svg.lin(0, top, 0, base, [(0, mix(color, "#05070d", 0.55)), (0.35, color),
                                                         (1, mix(color, "#8fb3c4", 0.08))]))
    d = []
    x = x0 + board
    while x < x1 - 0.02:
        d.append("M%.3f,%.3fV%.3f" % (x, base, top))
        x += board
    svg.path("".join(d), stroke="#151b2e", stroke_width="0.014", stroke_opacity="0.7")
    if shade:
        svg.box(x0, top - 0.45, x1, top, svg.lin(0, top, 0, top - 0.45, [(0, "#05070d", 0.6), (1, "#05070d", 0)]))


def canopy(svg, x0, x1, lights=(), posts=()):
    """The walkway roof: the fascia band, its lit lip, downlights and the posts holding it."""
    svg.box(x0 - 0.1, FASCIA, x1 + 0.1, ROOF, svg.lin(0, ROOF, 0, FASCIA, [(0, "#1d2744"), (1, "#121a2e")]))
    svg.box(x0 - 0.1, ROOF - 0.03, x1 + 0.1, ROOF, "#4a5878", opacity="0.8")
    svg.box(x0 - 0.1, FASCIA, x1 + 0.1, FASCIA + 0.035, "#0a0f1c")
    for px in posts:
        svg.box(px - 0.06, WALK + 0.04, px + 0.06, FASCIA, svg.lin(px - 0.06, 0, px + 0.06, 0, [
            (0, "#1a2036"), (0.5, "#3a4462"), (1, "#151a2c")]))
    for lx in lights:
        # a warm downlight under the fascia and the pool it leaves on wall and walk
        svg.glow(lx, FASCIA - 0.6, 1.1, SODIUM, 0.16, sx=0.8, sy=1.4)
        svg.ellipse(lx, GROUND - 0.12, 0.8, 0.12, svg.rad(lx, GROUND - 0.12, 0.8, [(0, WARM, 0.28), (1, WARM, 0)],
                                                          1, 0.15))
        svg.rect(lx - 0.1, FASCIA - 0.04, 0.2, 0.05, "#fff1d0")


def roofline(svg, x0, x1, top=ROOF, height=0.28, units=()):
    """The flat roof's parapet behind the fascia, with boxes of air-conditioning on it."""
    svg.box(x0, top, x1, top + height, "#0c1222")
    svg.box(x0, top + height - 0.03, x1, top + height, "#28324e")
    for ux, uw, uh in units:
        svg.box(ux - uw / 2, top + height, ux + uw / 2, top + height + uh, "#0e1426")
        svg.box(ux - uw / 2, top + height + uh - 0.02, ux + uw / 2, top + height + uh, "#34406a", opacity="0.7")


def window(svg, cx, cy, w, h, kind="warm", seed=0):
    """A motel window: frame, sill and what shows through the glass.

    kind: "warm" (curtains lit from inside), "tv" (dark room, a television's blue flicker),
    "dark" (closed blinds), "shadow" (warm, with a figure standing behind the curtain).
    """
    rnd = random.Random(seed)
    x0, y0 = cx - w / 2, cy - h / 2
    svg.rect(x0 - 0.07, y0 - 0.07, w + 0.14, h + 0.14, "#3a4058")
    svg.rect(x0 - 0.1, y0 - 0.13, w + 0.2, 0.08, "#4a5270")
    if kind in ("warm", "shadow"):
        svg.rect(x0, y0, w, h, svg.lin(0, y0 + h, 0, y0, [(0, "#ff9d3c"), (0.6, "#ffb468"), (1, "#ffd29a")]))
        if kind == "shadow":
            # someone stands behind the curtain, too still
            sx = cx + w * 0.12
            svg.ellipse(sx, y0 + h * 0.72, w * 0.09, h * 0.11, "#5a2a14", opacity="0.8")
            svg.path("M%s,%s Q%s,%s %s,%s L%s,%s L%s,%s Q%s,%s %s,%s Z" % (
                sx - w * 0.16, y0, sx - w * 0.15, y0 + h * 0.5, sx - w * 0.05, y0 + h * 0.6,
                sx + w * 0.05, y0 + h * 0.6, sx + w * 0.15, y0 + h * 0.5, sx + w * 0.16, y0, sx - w * 0.16, y0),
                fill="#5a2a14", opacity="0.7")
        # curtains: two panels with folds, drawn a little apart
        for side in (-1, 1):
            px0 = cx + side * w * 0.08
            px1 = cx + side * w * 0.5
            svg.box(px0, y0, px1, y0 + h, "#c8642c", opacity="0.55")
            for i in range(1, 5):
                fx = px0 + (px1 - px0) * i / 5
                svg.line([(fx, y0), (fx + side * 0.02, y0 + h)], "#8a3a18", 0.025, opacity="0.45")
    elif kind == "tv":
        svg.rect(x0, y0, w, h, svg.lin(0, y0 + h, 0, y0, [(0, "#0c1a30"), (1, "#1a3a5a")]))
        svg.ellipse(cx - w * 0.15, y0 + h * 0.3, w * 0.4, h * 0.45,
                    svg.rad(cx - w * 0.15, y0 + h * 0.3, w * 0.4, [(0, "#8fd8ff", 0.55), (1, "#40a8ff", 0)]))
        for i in range(9):
            yy = y0 + h * (i + 0.5) / 9
            svg.box(x0, yy - 0.018, x0 + w, yy + 0.018, "#07101e", opacity="0.6")
    else:
        svg.rect(x0, y0, w, h, "#0b1424")
        for i in range(10):
            yy = y0 + h * (i + 0.5) / 10
            svg.box(x0, yy - 0.035, x0 + w, yy + 0.035, "#1c2840", opacity="0.9")
        if rnd.random() < 0.6:
            # one bent slat lets a sliver of light out
            yy = y0 + h * rnd.uniform(0.3, 0.7)
            svg.box(x0 + w * 0.3, yy - 0.02, x0 + w * 0.7, yy + 0.02, "#ffb468", opacity="0.6")
    svg.rect(x0, y0, w, h, svg.lin(x0, y0 + h, x0 + w, y0, [(0, "#ffffff", 0.09), (0.4, "#ffffff", 0),
                                                             (1, "#ffffff", 0.04)]))
    svg.line([(cx, y0), (cx, y0 + h)], "#3a4058", 0.035)


def door_niche(svg, cx, w=1.6, h=2.55):
    """The shadow round a door's frame, so the door sprite sits in the wall."""
    svg.rect(cx - w / 2, GROUND, w, h, "#0a0e1a", opacity="0.55")


def plate(svg, cx, cy, w=1.0, h=0.3, color="#c8a060"):
    """A brass room plate; the room's name is a text label on it."""
    svg.rect(cx - w / 2, cy - h / 2, w, h, svg.lin(0, cy + h / 2, 0, cy - h / 2, [(0, "#f0d090"), (1, "#8a6428")]),
             rx=0.04)
    svg.rect(cx - w / 2 + 0.03, cy - h / 2 + 0.03, w - 0.06, h - 0.06, "none", rx=0.03, stroke="#5a3a14",
             stroke_width="0.015")


def board(svg, cx, cy, w, h, frame="#40e8ff", core="#e8feff", neon=True, fill="#070b18"):
    """A sign board: a dark panel framed by a neon tube (or a painted rim); words are labels."""
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    if neon:
        svg.glow(cx, cy, w * 0.7, frame, 0.22, sx=1, sy=(h + 0.6) / (w * 1.0))
    svg.rect(x0, y0, w, h, fill, rx=0.08, stroke="#1a2238", stroke_width="0.03")
    d = "M%s,%s H%s Q%s,%s %s,%s V%s Q%s,%s %s,%s H%s Q%s,%s %s,%s V%s Q%s,%s %s,%s Z" % (
        x0 + 0.14, y0 + 0.07, x1 - 0.14, x1 - 0.07, y0 + 0.07, x1 - 0.07, y0 + 0.14, y1 - 0.14, x1 - 0.07, y1 - 0.07,
        x1 - 0.14, y1 - 0.07, x0 + 0.14, x0 + 0.07, y1 - 0.07, x0 + 0.07, y1 - 0.14, y0 + 0.14, x0 + 0.07, y0 + 0.07,
        x0 + 0.14, y0 + 0.07)
    if neon:
        svg.neon(d, frame, core, width=0.035)
    else:
        svg.path(d, stroke=frame, stroke_width="0.03", stroke_opacity="0.8")


def wood_sign(svg, cx, cy, w, h, posts=False, ground=None):
    """A weathered plank sign for paths and passages."""
    if posts and ground is not None:
        for px in (cx - w * 0.38, cx + w * 0.38):
            svg.box(px - 0.05, ground, px + 0.05, cy, "#1a120c")
    svg.rect(cx - w / 2, cy - h / 2, w, h, svg.lin(0, cy + h / 2, 0, cy - h / 2, [(0, "#5a3e26"), (1, "#2a1c10")]),
             rx=0.03)
    svg.line([(cx - w / 2 + 0.05, cy), (cx + w / 2 - 0.05, cy + 0.01)], "#1a120a", 0.012, opacity="0.6")
    for nx in (cx - w / 2 + 0.08, cx + w / 2 - 0.08):
        svg.circle(nx, cy, 0.022, "#a08a6a")


def grass(svg, x0, x1, top, bottom=-HALF_H, seed=3, color="#0c1f1e", tuft="#15302c"):
    """A wet meadow: dark ground with tufts catching a little light."""
    svg.box(x0, bottom, x1, top, svg.lin(0, top, 0, bottom, [(0, "#132a28"), (0.4, color), (1, "#040a0a")]))
    rnd = random.Random(seed)
    d = []
    for _ in range(int((x1 - x0) * 9)):
        x = rnd.uniform(x0, x1)
        y = rnd.uniform(bottom, top)
        depth = (top - y) / (top - bottom)
        hgt = 0.06 + 0.22 * depth
        d.append("M%.3f,%.3fl%.3f,%.3fM%.3f,%.3fl%.3f,%.3fM%.3f,%.3fl%.3f,%.3f" % (
            x, y, -hgt * 0.3, hgt, x, y, hgt * 0.05, hgt * 1.2, x, y, hgt * 0.35, hgt * 0.9))
    svg.path("".join(d), stroke=tuft, stroke_width="0.018", stroke_linecap="round")


def fence(svg, x0, x1, base, top, color="#1a1410", gap=None):
    """A plank fence, some boards missing; `gap` is (x, w) of a hole in it."""
    rnd = random.Random(int(x0 * 10))
    svg.box(x0, base + (top - base) * 0.25, x1, base + (top - base) * 0.3, mix(color, "#000000", 0.3))
    svg.box(x0, base + (top - base) * 0.72, x1, base + (top - base) * 0.77, mix(color, "#000000", 0.3))
    x = x0
    while x < x1:
        w = 0.16
        if gap and gap[0] - gap[1] / 2 < x < gap[0] + gap[1] / 2:
            x += w + 0.03
            continue
        if rnd.random() < 0.08:
            x += w + 0.03
            continue
        t = top - rnd.uniform(0, 0.12)
        svg.poly([(x, base), (x + w, base), (x + w, t - 0.05), (x + w / 2, t), (x, t - 0.05)], color)
        svg.line([(x + w, base), (x + w, t - 0.05)], "#3a2e24", 0.012, opacity="0.5")
        x += w + 0.03


def chain_fence(svg, x0, x1, base, top, gate=None):
    """Chain-link on steel posts; `gate` is (x, w) of a gate left hanging open."""
    d = []
    step = 0.14
    x = x0
    while x < x1:
        if gate and gate[0] - gate[1] / 2 < x < gate[0] + gate[1] / 2:
            x += step
            continue
        d.append("M%.3f,%.3fL%.3f,%.3fM%.3f,%.3fL%.3f,%.3f" % (x, base, x + (top - base) * 0.5, top,
                                                          x + (top - base) * 0.5, base, x, top))
        x += step
    svg.group(clip_path=None)
    svg.path("".join(d), stroke="#4a5878", stroke_width="0.01", stroke_opacity="0.45")
    svg.end()
    svg.box(x0, top - 0.03, x1, top, "#4a5878", opacity="0.8")
    px = x0
    while px <= x1 + 0.01:
        svg.box(px - 0.035, base, px + 0.035, top + 0.06, "#2a3248")
        px += 1.6
    if gate:
        gx, gw = gate
        # the gate swung in towards the viewer, hanging from one hinge
        svg.poly([(gx - gw / 2, base + 0.05), (gx - gw / 2 - 0.6, base - 0.25), (gx - gw / 2 - 0.6, top - 0.5),
                  (gx - gw / 2, top - 0.1)], "none", stroke="#5a6a8a", stroke_width="0.03", stroke_opacity="0.7")
        svg.line([(gx - gw / 2, base + 0.05), (gx - gw / 2 - 0.6, top - 0.5)], "#5a6a8a", 0.02, opacity="0.5")


def big_trunk(svg, cx, base, top, w, color="#070a10", rim="#2f6f73", roots=True):
    """An old fir trunk filling the frame, lit along one edge."""
    svg.poly([(cx - w * 0.5, base), (cx - w * 0.32, top), (cx + w * 0.32, top), (cx + w * 0.5, base)], color)
    if roots:
        svg.path("M%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s Z" % (
            cx - w * 0.5, base + 0.4, cx - w * 0.8, base + 0.05, cx - w * 1.2, base - 0.1, cx + w * 1.1, base - 0.1,
            cx + w * 0.75, base + 0.05, cx + w * 0.5, base + 0.4), fill=color)
    svg.line([(cx + w * 0.46, base + 0.2), (cx + w * 0.31, top)], rim, 0.03, opacity="0.5")
    # bark furrows
    for i in range(4):
        fx = cx - w * 0.3 + i * w * 0.18
        svg.line([(fx, base + 0.3), (fx * 0.98 + cx * 0.02, top)], "#0c1220", 0.02, opacity="0.6")


def bough(svg, x0, y0, length, droop, side, color="#060910"):
    """A fir bough hanging into the picture from a trunk."""
    pts_ = []
    for i in range(7):
        t = i / 6
        x = x0 + side * length * t
        y = y0 - droop * t * t
        pts_.append((x, y))
    upper = [(x, y + 0.12 * (1 - i / 6) + 0.04) for i, (x, y) in enumerate(pts_)]
    lower = []
    for i, (x, y) in enumerate(pts_):
        lower.append((x, y - 0.35 * (1 - i / 8) - 0.1))
    svg.poly(upper + list(reversed(lower)), color)
    d = []
    for i, (x, y) in enumerate(pts_[1:], 1):
        hang = 0.5 * (1 - i / 8)
        d.append("M%.3f,%.3fl%.3f,%.3f" % (x, y, side * 0.08, -hang))
    svg.path("".join(d), stroke=color, stroke_width="0.05", stroke_linecap="round")


def lamp_post(svg, x, base, top, head_x, arm=True):
    """A street lamp's pole and hood; its light is a sprite of its own."""
    svg.box(x - 0.05, base, x + 0.05, top, svg.lin(x - 0.05, 0, x + 0.05, 0, [(0, "#141a2a"), (0.5, "#3a4460"),
                                                                           (1, "#10141f")]))
    svg.box(x - 0.1, base, x + 0.1, base + 0.3, "#1a2034")
    if arm:
        svg.path("M%s,%s Q%s,%s %s,%s" % (x, top - 0.05, x, top + 0.22, head_x, top + 0.12), stroke="#2a3248",
                 stroke_width="0.06")
    svg.path("M%s,%s L%s,%s L%s,%s L%s,%s Z" % (head_x - 0.34, top + 0.02, head_x + 0.34, top + 0.02,
                                                head_x + 0.22, top + 0.2, head_x - 0.22, top + 0.2), fill="#1c2236")


def passage_gap(svg, x0, x1, base=GROUND, glow_color=SODIUM, far_y=-0.9):
    """An alley between two buildings, the dim version of what the passage sprite lights up."""
    cx = (x0 + x1) / 2
    w = x1 - x0
    top = ROOF + 0.28
    svg.box(x0, base - 0.27, x1, top, "#070a14")
    # far end: the next yard, seen down the alley
    svg.rect(cx - w * 0.22, far_y - 0.5, w * 0.44, 1.7, svg.lin(0, far_y + 1.2, 0, far_y - 0.5, [
        (0, "#0a1020"), (1, mix(glow_color, "#070a14", 0.78))]))
    # alley walls in perspective
    svg.poly([(x0, base - 0.27), (cx - w * 0.22, far_y - 0.5), (cx - w * 0.22, far_y + 1.2), (x0, top)],
             "#0c1120")
    svg.poly([(x1, base - 0.27), (cx + w * 0.22, far_y - 0.5), (cx + w * 0.22, far_y + 1.2), (x1, top)],
             "#0a0e1a")
    svg.box(cx - w * 0.22, far_y + 1.2, cx + w * 0.22, top, "#0a1020")
    svg.poly([(x0, base - 0.27), (x1, base - 0.27), (cx + w * 0.22, far_y - 0.5), (cx - w * 0.22, far_y - 0.5)],
             "#10151f")


def paw_prints(svg, points, size=0.2, color="#3a2616", opacity=0.8):
    """A bear's muddy prints, one per (x, y, heading in degrees), squashed for the ground's slant."""
    for x, y, heading in points:
        a = math.radians(heading)
        ux, uy = math.cos(a), math.sin(a) * 0.45
        svg.ellipse(x, y, size * 0.55, size * 0.3, color, opacity=opacity)
        for k in (-1.5, -0.5, 0.5, 1.5):
            tx = x + ux * size * 0.62 - uy * k * size * 0.3
            ty = y + uy * size * 0.62 + ux * k * size * 0.14
            svg.ellipse(tx, ty, size * 0.12, size * 0.08, color, opacity=opacity)
