"""Things standing about the yards, painted into the backdrops (none of them is tapped):
cars, machines, bins, a water tower, a swing, hay, a cold campfire. Each is drawn standing on
`base` at x = `cx`, in world units."""

import math

from svgkit import mix


def car(svg, cx, base, w=3.6, facing=1, color="#1c2438"):
    """A parked sedan seen from the side, rain on its roof, one tail light still red."""
    h = w * 0.3
    x0, x1 = cx - w / 2, cx + w / 2
    svg.path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (
        x0, base + h * 0.25, x0, base + h * 0.55, x0 + w * 0.02, base + h * 0.62, x0 + w * 0.22, base + h * 0.62,
        x0 + w * 0.35, base + h, x0 + w * 0.45, base + h * 1.02, x0 + w * 0.7, base + h * 1.0,
        x0 + w * 0.82, base + h * 0.62, x1, base + h * 0.55, x1 + w * 0.01, base + h * 0.3, x1, base + h * 0.25),
        fill=color)
    svg.box(x0, base + h * 0.12, x1, base + h * 0.3, mix(color, "#000000", 0.3))
    # windows catching the sodium light
    svg.poly([(x0 + w * 0.25, base + h * 0.62), (x0 + w * 0.37, base + h * 0.95), (x0 + w * 0.52, base + h * 0.96),
              (x0 + w * 0.52, base + h * 0.62)], "#2c3a5a")
    svg.poly([(x0 + w * 0.55, base + h * 0.62), (x0 + w * 0.55, base + h * 0.96), (x0 + w * 0.68, base + h * 0.95),
              (x0 + w * 0.78, base + h * 0.62)], "#34466a")
    svg.line([(x0 + w * 0.36, base + h * 1.0), (x0 + w * 0.7, base + h * 1.0)], "#8fb3c4", 0.02, opacity="0.5")
    for wx in (x0 + w * 0.2, x1 - w * 0.2):
        svg.circle(wx, base + h * 0.12, h * 0.32, "#05070d")
        svg.circle(wx, base + h * 0.12, h * 0.15, "#2a3248")
    tail = x0 + 0.04 if facing > 0 else x1 - 0.12
    svg.rect(tail, base + h * 0.38, 0.08, 0.1, "#ff3a3a")
    svg.glow(tail + 0.04, base + h * 0.43, 0.4, "#ff3a3a", 0.35)


def pickup(svg, cx, base, w=3.8, color="#2a2024"):
    """An abandoned pickup, one wheel flat, its bed full of leaves."""
    h = w * 0.32
    x0, x1 = cx - w / 2, cx + w / 2
    svg.path("M%s,%s L%s,%s L%s,%s L%s,%s Q%s,%s %s,%s L%s,%s L%s,%s L%s,%s Z" % (
        x0, base + h * 0.2, x0, base + h * 0.6, x0 + w * 0.55, base + h * 0.6, x0 + w * 0.6, base + h * 1.0,
        x0 + w * 0.8, base + h * 1.02, x0 + w * 0.86, base + h * 0.62, x1, base + h * 0.55, x1, base + h * 0.2,
        x0, base + h * 0.15), fill=color)
    svg.poly([(x0 + w * 0.62, base + h * 0.62), (x0 + w * 0.65, base + h * 0.94), (x0 + w * 0.78, base + h * 0.95),
              (x0 + w * 0.83, base + h * 0.62)], "#1a2438")
    svg.line([(x0 + w * 0.66, base + h * 0.9), (x0 + w * 0.76, base + h * 0.7)], "#8fb3c4", 0.015, opacity="0.5")
    svg.circle(x0 + w * 0.2, base + h * 0.08, h * 0.3, "#05070d")
    svg.ellipse(x1 - w * 0.2, base + h * 0.02, h * 0.34, h * 0.22, "#05070d")
    svg.path("M%s,%s q0.3,0.15 0.6,0.02 q0.3,0.12 0.7,0" % (x0 + 0.15, base + h * 0.62), stroke="#3a2a14",
             stroke_width="0.06")


def dumpster(svg, cx, base, w=1.8, h=1.1):
    x0 = cx - w / 2
    svg.poly([(x0, base), (x0 + w, base), (x0 + w + 0.08, base + h), (x0 - 0.08, base + h)], "#1f3a30")
    svg.box(x0 - 0.1, base + h, x0 + w + 0.1, base + h + 0.08, "#2a4a3e")
    svg.poly([(x0 - 0.1, base + h + 0.08), (x0 + w * 0.5, base + h + 0.08), (x0 + w * 0.45, base + h + 0.45),
              (x0 - 0.12, base + h + 0.3)], "#244236")
    for i in range(4):
        x = x0 + 0.2 + i * (w - 0.4) / 3
        svg.line([(x, base + 0.1), (x, base + h - 0.1)], "#152a22", 0.03)
    svg.box(x0, base, x0 + w, base + 0.1, "#0c1812")
    # a bag spilling out under the lid
    svg.ellipse(x0 + w * 0.3, base + h + 0.12, 0.28, 0.14, "#0a0a0e")


def vending(svg, cx, base, w=0.95, h=1.95, panel="#40e8ff"):
    """A soda machine, its lit front the brightest thing in the row."""
    x0 = cx - w / 2
    svg.rect(x0, base, w, h, "#30384e", rx=0.03)
    svg.rect(x0 + 0.08, base + 0.55, w * 0.62, h - 0.7, svg.lin(0, base + h, 0, base + 0.55, [
        (0, "#e8feff"), (0.5, mix(panel, "#ffffff", 0.35)), (1, panel)]))
    for i in range(5):
        y = base + 0.68 + i * 0.22
        for j in range(3):
            svg.rect(x0 + 0.12 + j * 0.18, y, 0.12, 0.15, ["#ff4f9a", "#ffb030", "#78ff96"][(i + j) % 3], rx=0.02,
                     opacity="0.85")
    svg.rect(x0 + w * 0.74, base + 0.9, w * 0.18, 0.5, "#1a2030")
    svg.rect(x0 + 0.1, base + 0.15, w * 0.6, 0.25, "#0a0e18")
    svg.glow(cx, base + h * 0.55, 1.4, panel, 0.2)


def ice_machine(svg, cx, base, w=0.9, h=1.45):
    x0 = cx - w / 2
    svg.rect(x0, base, w, h, svg.lin(x0, 0, x0 + w, 0, [(0, "#3e4660"), (0.5, "#5e6884"), (1, "#30384c")]), rx=0.03)
    svg.rect(x0 + 0.1, base + h - 0.45, w - 0.2, 0.3, "#2a8ad8", rx=0.03)
    svg.glow(cx, base + h - 0.3, 0.6, "#40a8ff", 0.3)
    # a snowflake on the lit panel
    cy = base + h - 0.3
    for a in (0, 60, 120):
        dx, dy = 0.1 * math.cos(math.radians(a)), 0.1 * math.sin(math.radians(a))
        svg.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], "#e8feff", 0.02)
    svg.rect(x0 + 0.12, base + 0.15, w - 0.24, 0.7, "none", stroke="#3a4258", stroke_width="0.02")
    svg.rect(x0 + w / 2 - 0.15, base + 0.5, 0.3, 0.05, "#2a3040")
    svg.ellipse(cx, base - 0.02, 0.5, 0.05, "#40a8ff", opacity="0.25")


def payphone(svg, cx, base):
    """A payphone on a post under its little hood, receiver left dangling."""
    svg.box(cx - 0.04, base, cx + 0.04, base + 1.1, "#2a3248")
    svg.rect(cx - 0.35, base + 1.0, 0.7, 0.95, "#2a3a5a", rx=0.04)
    svg.rect(cx - 0.42, base + 1.9, 0.84, 0.12, "#3a4c70", rx=0.03)
    svg.rect(cx - 0.38, base + 1.82, 0.76, 0.06, "#fff1d0", opacity="0.6")
    svg.rect(cx - 0.25, base + 1.2, 0.5, 0.6, "#4a5a7a", rx=0.03)
    for i in range(3):
        for j in range(3):
            svg.rect(cx - 0.16 + j * 0.11, base + 1.28 + i * 0.13, 0.07, 0.07, "#a8b4c8")
    svg.path("M%s,%s q-0.05,-0.5 0.05,-0.75" % (cx - 0.3, base + 1.55), stroke="#10141e", stroke_width="0.02")
    svg.rect(cx - 0.3, base + 0.7, 0.1, 0.22, "#141a28", rx=0.03)
    svg.glow(cx, base + 1.85, 0.7, "#fff1d0", 0.2, sx=1, sy=0.8)


def bin_body(svg, cx, base, w=0.74, h=0.95):
    """The yard's galvanised bin; its lid is a sprite of its own."""
    x0 = cx - w / 2
    svg.poly([(x0 + 0.04, base), (x0 + w - 0.04, base), (x0 + w, base + h), (x0, base + h)],
             svg.lin(x0, 0, x0 + w, 0, [(0, "#3a4254"), (0.45, "#6a7490"), (1, "#2e3444")]))
    for y in (base + h * 0.3, base + h * 0.65):
        svg.line([(x0 + 0.02, y), (x0 + w - 0.02, y)], "#22283a", 0.03)
    svg.ellipse(cx - 0.45, base + 0.05, 0.16, 0.07, "#141a24")  # a paper cup, blown over
    svg.ellipse(cx, base - 0.02, w * 0.65, 0.05, "#05070d", opacity="0.6")


def boiler(svg, cx, base):
    """A rusty water heater on legs, pipes running into the wall."""
    svg.rect(cx - 0.42, base + 0.25, 0.84, 1.6, svg.lin(cx - 0.42, 0, cx + 0.42, 0, [
        (0, "#3a3028"), (0.5, "#6a5440"), (1, "#2a2018")]), rx=0.3)
    for lx in (-0.3, 0.3):
        svg.box(cx + lx - 0.03, base, cx + lx + 0.03, base + 0.3, "#1a1410")
    svg.path("M%s,%s h0.4 v0.9 h0.3" % (cx + 0.4, base + 1.6), stroke="#4a4038", stroke_width="0.07")
    svg.path("M%s,%s h-0.6 v-1.0" % (cx - 0.4, base + 1.5), stroke="#4a4038", stroke_width="0.06")
    svg.circle(cx, base + 1.2, 0.09, "#1a1410", stroke="#8a7050", stroke_width="0.02")
    svg.line([(cx - 0.1, base + 0.9), (cx - 0.15, base + 0.4)], "#8a4a20", 0.04, opacity="0.5")


def water_tower(svg, cx, base, top):
    """A wooden water tower on stilts, dark against the sky."""
    tw = 1.5
    for lx in (-0.55, -0.18, 0.18, 0.55):
        svg.line([(cx + lx * 1.3, base), (cx + lx, top)], "#0a0e18", 0.07)
    svg.line([(cx - 0.7, base + (top - base) * 0.35), (cx + 0.68, base + (top - base) * 0.7)], "#0a0e18", 0.04)
    svg.line([(cx + 0.7, base + (top - base) * 0.35), (cx - 0.68, base + (top - base) * 0.7)], "#0a0e18", 0.04)
    svg.rect(cx - tw / 2, top, tw, 1.0, "#0c1220")
    svg.poly([(cx - tw / 2 - 0.08, top + 1.0), (cx + tw / 2 + 0.08, top + 1.0), (cx, top + 1.45)], "#0c1220")
    for y in (top + 0.25, top + 0.7):
        svg.line([(cx - tw / 2, y), (cx + tw / 2, y)], "#1f2a44", 0.03)
    svg.line([(cx + tw / 2, top), (cx + tw / 2, top + 1.0)], "#3f8a8a", 0.02, opacity="0.4")


def swing(svg, cx, base):
    """A rusty swing set, one seat hanging from a single chain."""
    svg.line([(cx - 1.0, base), (cx - 0.8, base + 1.9), (cx - 0.6, base)], "#1a1c26", 0.06)
    svg.line([(cx + 0.6, base), (cx + 0.8, base + 1.9), (cx + 1.0, base)], "#1a1c26", 0.06)
    svg.line([(cx - 0.8, base + 1.9), (cx + 0.8, base + 1.9)], "#1a1c26", 0.07)
    svg.line([(cx - 0.35, base + 1.88), (cx - 0.35, base + 0.55)], "#3a3a44", 0.015)
    svg.line([(cx + 0.05, base + 1.88), (cx + 0.05, base + 0.55)], "#3a3a44", 0.015)
    svg.rect(cx - 0.42, base + 0.5, 0.54, 0.07, "#2a1a10")
    svg.line([(cx + 0.4, base + 1.88), (cx + 0.52, base + 0.7)], "#3a3a44", 0.015)
    svg.poly([(cx + 0.5, base + 0.72), (cx + 0.62, base + 0.62), (cx + 0.38, base + 0.52), (cx + 0.28, base + 0.6)],
             "#2a1a10")


def bench(svg, cx, base, w=1.6):
    """A picnic bench of grey planks."""
    svg.box(cx - w / 2, base + 0.55, cx + w / 2, base + 0.65, "#2a2a30")
    svg.box(cx - w / 2 - 0.2, base + 0.3, cx + w / 2 + 0.2, base + 0.38, "#232329")
    for lx in (-w * 0.35, w * 0.35):
        svg.line([(cx + lx - 0.2, base), (cx + lx + 0.1, base + 0.6)], "#18181e", 0.05)
        svg.line([(cx + lx + 0.2, base), (cx + lx - 0.1, base + 0.6)], "#18181e", 0.05)


def hay(svg, cx, base, r=0.55):
    svg.circle(cx, base + r, r, svg.rad(cx - 0.15, base + r + 0.15, r, [(0, "#6a5a30"), (1, "#2a2010")]))
    for k in (0.35, 0.7):
        svg.circle(cx, base + r, r * k, "none", stroke="#3a3018", stroke_width="0.02")
    svg.path("M%s,%s q0.1,0.15 0.25,0.1 M%s,%s q0.05,0.2 -0.12,0.25" % (cx + r * 0.5, base + r * 1.6,
                                                                        cx - r * 0.3, base + r * 1.8),
             stroke="#6a5a30", stroke_width="0.015")


def log_bench(svg, cx, base, w=1.8):
    svg.ellipse(cx, base + 0.32, w / 2, 0.16, "#2a1c12")
    svg.rect(cx - w / 2, base + 0.18, w, 0.16, "#3a2818")
    svg.ellipse(cx + w / 2, base + 0.26, 0.1, 0.14, "#5a4028")
    for lx in (-w * 0.3, w * 0.3):
        svg.rect(cx + lx - 0.12, base, 0.24, 0.2, "#1a120a")


def stump_with_axe(svg, cx, base):
    svg.rect(cx - 0.38, base, 0.76, 0.55, svg.lin(cx - 0.38, 0, cx + 0.38, 0, [(0, "#1a120a"), (0.5, "#3a2818"),
                                                                               (1, "#140c06")]))
    svg.ellipse(cx, base + 0.55, 0.38, 0.09, "#6a5038")
    svg.ellipse(cx, base + 0.55, 0.22, 0.05, "none", stroke="#3a2818", stroke_width="0.015")
    svg.line([(cx + 0.05, base + 0.58), (cx + 0.55, base + 1.25)], "#4a3420", 0.05)
    svg.poly([(cx - 0.08, base + 0.52), (cx + 0.14, base + 0.5), (cx + 0.18, base + 0.7), (cx - 0.02, base + 0.72)],
             "#8a96ae")


def campfire(svg, cx, base):
    """A ring of stones round a dead fire, the ash still warm."""
    svg.ellipse(cx, base, 0.8, 0.2, "#0a0a0c")
    svg.ellipse(cx, base + 0.02, 0.45, 0.1, svg.rad(cx, base + 0.02, 0.45, [(0, "#ff5a2a", 0.6), (1, "#3a0a04", 0)],
                                                    1, 0.22))
    for i in range(11):
        a = math.radians(i * 360 / 11)
        svg.ellipse(cx + 0.72 * math.cos(a), base + 0.18 * math.sin(a) + 0.03, 0.14, 0.08, "#3a3a44")
    svg.line([(cx - 0.35, base + 0.05), (cx + 0.3, base + 0.12)], "#140a06", 0.07)
    svg.line([(cx - 0.2, base + 0.14), (cx + 0.35, base + 0.0)], "#140a06", 0.06)


def ac_unit(svg, cx, cy, w=0.7, h=0.45):
    svg.rect(cx - w / 2, cy - h / 2, w, h, "#3a4258")
    for i in range(5):
        y = cy - h / 2 + 0.06 + i * (h - 0.12) / 4
        svg.line([(cx - w / 2 + 0.06, y), (cx + w / 2 - 0.06, y)], "#1c2232", 0.02)
    svg.line([(cx + w * 0.2, cy - h / 2), (cx + w * 0.25, cy - h / 2 - 0.5)], "#8a4a20", 0.015, opacity="0.4")


def clothesline(svg, x0, x1, y):
    """A line strung across with a sheet and a small shirt hung out in the rain."""
    svg.path("M%s,%s Q%s,%s %s,%s" % (x0, y, (x0 + x1) / 2, y - 0.25, x1, y), stroke="#4a4a54",
             stroke_width="0.015")
    mx = x0 + (x1 - x0) * 0.35
    svg.path("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (mx - 0.4, y - 0.13, mx + 0.45, y - 0.2, mx + 0.5, y - 1.0,
                                                      mx + 0.4, y - 1.25, mx - 0.42, y - 1.15),
             fill="#6a7690", opacity="0.55")
    sx = x0 + (x1 - x0) * 0.72
    svg.poly([(sx - 0.2, y - 0.22), (sx + 0.2, y - 0.21), (sx + 0.3, y - 0.4), (sx + 0.15, y - 0.42),
              (sx + 0.15, y - 0.75), (sx - 0.15, y - 0.75), (sx - 0.15, y - 0.42), (sx - 0.3, y - 0.4)],
             "#6a2a2a", opacity="0.8")


def lantern_frame(svg, cx, cy, hang=None):
    """An oil lantern's tin body; its flame is a sprite. `hang` is the point it hangs from."""
    if hang:
        svg.line([hang, (cx, cy + 0.28)], "#2a2420", 0.015)
    svg.path("M%s,%s q0.06,0.1 0.12,0" % (cx - 0.06, cy + 0.25), stroke="#3a3430", stroke_width="0.02")
    svg.poly([(cx - 0.16, cy + 0.18), (cx + 0.16, cy + 0.18), (cx + 0.1, cy + 0.26), (cx - 0.1, cy + 0.26)], "#2a2420")
    svg.rect(cx - 0.15, cy - 0.2, 0.3, 0.04, "#2a2420")
    for x in (cx - 0.14, cx + 0.12):
        svg.rect(x, cy - 0.18, 0.02, 0.36, "#2a2420")
