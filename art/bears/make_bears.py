#!/usr/bin/env python3
"""Writes the bear pictures (art/bears/<kind>/<part>.svg) and the bear templates
(assets/Scenes/bears/<kind>.json, assets/Scenes/bears.json) from one table of part
geometry, so a part's picture, its sprite size and the hit box that frames its
pivots always agree.

Every part is drawn in the bear's own units (y up, origin at the chest, feet at
-2.5, ear tips at +3). A part's SVG shows the window of that shared drawing that
its sprite covers, so the pictures line up when the parts sit at their rest
positions. Run it from anywhere: python3 art/bears/make_bears.py [--preview DIR]
(--preview also writes one composed SVG per bear for a quick look).
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
PX_PER_UNIT = 180  # bears are shown up to scale 2 in an attack; 180 keeps them crisp enough

# name, parent, centre (bear units), hit box (w, h), sprite (w, h), sort order.
# The hit box is centred on the node; the animation turns a part about fractions
# of it: a hand about (0.9, 0.9) / (0.1, 0.9) = the shoulder, head and body about
# (0.5, 0.1) = neck and hips, legs about their centre.
PARTS = [
    ("legs", None, (0.0, -1.85), (2.2, 1.3), (2.3, 1.4), 2),
    ("body", None, (0.0, -0.8), (2.6, 2.4), (2.8, 2.6), 3),
    ("left_hand", "body", (-1.4, -0.75), (1.0, 2.0), (1.6, 2.6), 4),
    ("right_hand", "body", (1.4, -0.75), (1.0, 2.0), (1.6, 2.6), 4),
    ("head", "body", (0.0, 1.24), (3.0, 2.6), (3.0, 2.6), 5),
    ("ears", "head", (0.0, 2.35), (3.2, 1.3), (3.2, 1.3), 1),
    ("face", "head", (0.0, 1.12), (2.4, 1.96), (2.4, 1.96), 6),
    ("patch", "head", (0.0, 0.72), (1.5, 1.1), (1.5, 1.1), 7),
    ("nose", "head", (0.0, 1.0), (0.62, 0.44), (0.62, 0.44), 8),
    ("mask", "head", (0.0, 1.35), (2.6, 1.5), (2.6, 1.5), 9),
    ("left_eye", "head", (-0.62, 1.6), (0.8, 0.9), (0.8, 0.9), 10),
    ("right_eye", "head", (0.62, 1.6), (0.8, 0.9), (0.8, 0.9), 10),
]
# Props that some kinds wear: part of the bear for tint and hiding, moved by their parent.
PROPS = {
    "bow": ("head", (0.95, 2.3), (1.2, 0.9), 11),
    "headmirror": ("head", (0.0, 2.08), (0.8, 0.8), 11),
    "cap": ("head", (0.0, 2.25), (3.0, 1.2), 11),
    "beanie": ("head", (0.0, 2.3), (2.8, 1.2), 11),
}

KINDS = ["bear", "bearsister", "beardoctor", "bearmask", "bearuncle", "bearlumber", "bearskeleton", "bearshadow"]


def fmt(v):
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def P(*pts):
    """A path from bear units (y up): items are command letters or (x, y) points."""
    out = []
    for p in pts:
        if isinstance(p, str):
            out.append(p)
        else:
            out.append(f"{fmt(p[0])},{fmt(-p[1])}")
    return " ".join(out)


def mirror_path(pts):
    return [p if isinstance(p, str) else (-p[0], p[1]) for p in pts]


class Svg:
    """Collects defs and shapes; coordinates in bear units, y up."""

    def __init__(self, prefix="g"):
        self.defs = []
        self.body = []
        self.ids = 0
        self.prefix = prefix

    def uid(self, stem):
        self.ids += 1
        return f"{self.prefix}_{stem}{self.ids}"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("r")
        extra = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}"{extra}>{st}</radialGradient>')
        return f"url(#{gid})"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("l")
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(
            f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def blur(self, sd):
        fid = self.uid("b")
        self.defs.append(
            f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
        return f"url(#{fid})"

    def pattern(self, content, w, h):
        pid = self.uid("p")
        self.defs.append(
            f'<pattern id="{pid}" patternUnits="userSpaceOnUse" width="{w}" height="{h}">{content}</pattern>')
        return f"url(#{pid})"

    def clip(self, d):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}"><path d="{d}"/></clipPath>')
        return f"url(#{cid})"

    def add(self, s):
        self.body.append(s)

    def path(self, d, fill="none", stroke=None, sw=0.0, extra=""):
        st = f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"' \
            if stroke else ""
        self.add(f'<path d="{d}" fill="{fill}"{st} {extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0.0, extra=""):
        st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(-cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{fill}"{st} {extra}/>')

    def circle(self, cx, cy, r, fill, stroke=None, sw=0.0, extra=""):
        self.ellipse(cx, cy, r, r, fill, stroke, sw, extra)

    def rect(self, x, y, w, h, fill, rx=0.0, stroke=None, sw=0.0, extra=""):
        """x, y: lower left corner in bear units."""
        st = f' stroke="{stroke}" stroke-width="{fmt(sw)}"' if stroke else ""
        self.add(f'<rect x="{fmt(x)}" y="{fmt(-(y + h))}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
                 f'fill="{fill}"{st} {extra}/>')

    def group(self, inner, extra):
        self.add(f"<g {extra}>{''.join(inner)}</g>")

    def render(self, cx, cy, w, h):
        pw, ph = round(w * PX_PER_UNIT), round(h * PX_PER_UNIT)
        vb = f"{fmt(cx - w / 2)} {fmt(-(cy + h / 2))} {fmt(w)} {fmt(h)}"
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" viewBox="{vb}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


# ---------------------------------------------------------------- styles

BASE = dict(
    fur="#6b4226", shade="#43281a", light="#9a6a42", line="#24150c", muzzle="#d2a679", muzzle_shade="#a97d55",
    nose="#1e120c", inner_ear="#c48a6a", belly="#a9784c", pad="#c9a07a", claw="#efe3cf",
    eye="#ffc44d", eye_core="#fff6d8", bead="#140c08", brows="angry", stitch="#e9d9b0",
)

STYLES = {
    "bear": dict(BASE, seams=True, belly_patch=True),
    "bearsister": dict(BASE, fur="#c08564", shade="#8e5a40", light="#e0ac86", line="#4a2418", muzzle="#f1d3b4",
                       muzzle_shade="#d3a98a", nose="#7a2c3c", inner_ear="#f1a3b2", belly="#e0ac86",
                       eye="#ff6fd8", eye_core="#ffe6fa", brows="sweet", lashes=True, blush=True,
                       dress="#d9507a", dress_dark="#9e2f55", collar="#fbf1f4", props=["bow"]),
    "beardoctor": dict(BASE, fur="#7c6b5c", shade="#554739", light="#a89584", line="#231b14", muzzle="#cdbba6",
                       muzzle_shade="#a8937c", inner_ear="#b89a88", eye="#8ff4ff", eye_core="#f0ffff",
                       brows="stern", coat="#e9eef0", coat_shade="#b9c6cc", shirt="#4b6f9e",
                       trousers="#2f3440", headband=True, props=["headmirror"]),
    "bearmask": dict(BASE, fur="#2e2420", shade="#1a1412", light="#4c3c33", line="#0c0807", muzzle="#5e4a3c",
                     muzzle_shade="#443428", inner_ear="#5a3d36", belly="#3c2f29", pad="#5e4a3c",
                     eye="#ff2a2a", eye_core="#ffd0c0", brows="angry", mask=True, chain=True),
    "bearuncle": dict(BASE, fur="#5b3b24", shade="#3a2414", light="#85603f", line="#1c0f07", muzzle="#b8a690",
                      muzzle_shade="#938268", nose="#6b2a22", inner_ear="#9c7058", belly="#7a5638",
                      eye="#d8ff4a", eye_core="#f8ffe0", brows="bushy", brow_color="#5e544a",
                      moustache="#dcd3c6",
                      undershirt="#e6e1d2", braces="#8c2f24", trousers="#4a4036", props=["cap"]),
    "bearlumber": dict(BASE, fur="#7b4a28", shade="#4e2d16", light="#a7703f", muzzle="#c99a6a",
                       eye="#ff8c1a", eye_core="#fff0d0", brows="angry", beard="#4a2a14",
                       plaid="#b8262b", plaid_dark="#1a1012", jeans="#34507e", boots="#5a3a22",
                       props=["beanie"]),
    "bearskeleton": dict(BASE, fur="#ece4d0", shade="#b6aa90", light="#fffaf0", line="#3a342c", muzzle="#e2d8c0",
                         muzzle_shade="#b6aa90", nose="#17120e", inner_ear="#3a342c", bead="#0b0907",
                         eye="#9fd8ff", eye_core="#ffffff", skeleton=True),
    "bearshadow": dict(BASE, fur="#150b1f", shade="#0a0510", light="#5b36a0", line="#07030b", muzzle="#21122f",
                       muzzle_shade="#150b1f", nose="#07030b", inner_ear="#2c1846", eye="#f2e4ff",
                       eye_core="#ffffff", eye_halo="#a070ff", shadow=True),
}

# ---------------------------------------------------------------- shared shapes

HEAD_OUTLINE = [
    "M", (0, 2.44), "C", (0.86, 2.44), (1.38, 1.96), (1.38, 1.26), "C", (1.38, 0.62), (0.84, 0.18), (0, 0.18),
    "C", (-0.84, 0.18), (-1.38, 0.62), (-1.38, 1.26), "C", (-1.38, 1.96), (-0.86, 2.44), (0, 2.44), "Z"]

BODY_OUTLINE = [
    "M", (0, 0.38), "C", (0.62, 0.38), (0.98, 0.2), (1.08, -0.2), "C", (1.24, -0.72), (1.3, -1.28), (1.08, -1.64),
    "C", (0.86, -1.96), (0.4, -2.0), (0, -2.0), "C", (-0.4, -2.0), (-0.86, -1.96), (-1.08, -1.64),
    "C", (-1.3, -1.28), (-1.24, -0.72), (-1.08, -0.2), "C", (-0.98, 0.2), (-0.62, 0.38), (0, 0.38), "Z"]


def arm_outline(shoulder, paw, r1, r2):
    """A capsule from the shoulder circle to the paw circle (left arm, screen left)."""
    (sx, sy), (px, py) = shoulder, paw
    dx, dy = px - sx, py - sy
    d = math.hypot(dx, dy)
    ux, uy = dx / d, dy / d
    nx, ny = -uy, ux
    a = (sx + nx * r1, sy + ny * r1)
    b = (px + nx * r2, py + ny * r2)
    c = (px - nx * r2, py - ny * r2)
    e = (sx - nx * r1, sy - ny * r1)
    # Arcs in SVG space (y flipped): draw with arc commands through the far sides.
    return (f"M {fmt(a[0])},{fmt(-a[1])} L {fmt(b[0])},{fmt(-b[1])} "
            f"A {fmt(r2)} {fmt(r2)} 0 0 1 {fmt(c[0])},{fmt(-c[1])} "
            f"L {fmt(e[0])},{fmt(-e[1])} A {fmt(r1)} {fmt(r1)} 0 0 1 {fmt(a[0])},{fmt(-a[1])} Z")


SHOULDER = (-1.0, 0.05)
PAW = (-1.5, -1.42)


def stitches(svg, pts, color, sw=0.03, cross=0.07):
    """A seam: a dashed line with short cross stitches at each point."""
    d = P("M", pts[0], *[q for p in pts[1:] for q in ("L", p)])
    svg.path(d, stroke=color, sw=sw * 0.8, extra='stroke-dasharray="0.06 0.05"')
    for i in range(len(pts) - 1):
        (x0, y0), (x1, y1) = pts[i], pts[i + 1]
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / 0.16))
        for k in range(n):
            t = (k + 0.5) / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            dx, dy = x1 - x0, y1 - y0
            L = math.hypot(dx, dy)
            nx, ny = -dy / L * cross, dx / L * cross
            svg.path(P("M", (x - nx, y - ny), "L", (x + nx, y + ny)), stroke=color, sw=sw)


def fur_fill(svg, s, cx=0.4, cy=0.32):
    return svg.radial([(0, s["light"], 1), (0.55, s["fur"], 1), (1, s["shade"], 1)], cx=cx, cy=cy, r=0.75)


def smoke_group(svg, s, inner_svg_parts, sd=0.05):
    """Soft-edged smoke: the shapes blurred, with a violet rim glow behind."""
    f = svg.blur(sd)
    svg.add(f'<g filter="{f}">{"".join(inner_svg_parts)}</g>')


# ---------------------------------------------------------------- parts

def draw_ears(svg, s):
    if s.get("skeleton"):
        for sx in (-1, 1):
            svg.circle(sx * 1.02, 2.26, 0.42, s["fur"], s["line"], 0.05)
            svg.circle(sx * 0.98, 2.22, 0.2, s["line"])
            svg.path(P("M", (sx * 1.3, 2.5), "L", (sx * 1.16, 2.38), "L", (sx * 1.24, 2.3)),
                     stroke=s["line"], sw=0.025)
        return
    if s.get("shadow"):
        parts = []
        for sx in (-1, 1):
            d = P("M", (sx * 0.62, 1.9), "C", (sx * 0.7, 2.5), (sx * 1.1, 2.9), (sx * 1.42, 2.86),
                  "C", (sx * 1.3, 2.6), (sx * 1.5, 2.3), (sx * 1.35, 2.0), "Z")
            parts.append(f'<path d="{d}" fill="{s["fur"]}" stroke="{s["light"]}" stroke-width="0.05"/>')
        smoke_group(svg, s, parts, 0.035)
        return
    for sx in (-1, 1):
        svg.circle(sx * 1.02, 2.28, 0.46, fur_fill(svg, s, 0.5, 0.4), s["line"], 0.05)
        svg.ellipse(sx * 0.98, 2.22, 0.25, 0.23, s["inner_ear"], s["shade"], 0.025)
    if s.get("seams"):
        # an old repair on the left ear
        stitches(svg, [(-1.34, 2.46), (-0.9, 2.62)], s["stitch"], 0.025, 0.05)


def draw_head(svg, s):
    d = P(*HEAD_OUTLINE)
    if s.get("shadow"):
        parts = [f'<path d="{d}" fill="{s["fur"]}" stroke="{s["light"]}" stroke-width="0.07"/>']
        # wisps rising off the crown
        for x, h in ((-0.5, 0.35), (0.15, 0.5), (0.7, 0.3)):
            w = P("M", (x - 0.16, 2.36), "C", (x - 0.1, 2.36 + h), (x + 0.2, 2.3 + h), (x + 0.1, 2.45 + h),
                  "C", (x + 0.22, 2.35 + h * 0.6), (x + 0.2, 2.4), (x + 0.18, 2.32), "Z")
            parts.append(f'<path d="{w}" fill="{s["fur"]}"/>')
        smoke_group(svg, s, parts, 0.04)
        return
    svg.path(d, fill=fur_fill(svg, s), stroke=s["line"], sw=0.06)
    if s.get("skeleton"):
        # cheekbone hollows, temples and a crack across the crown
        for sx in (-1, 1):
            svg.path(P("M", (sx * 1.3, 1.0), "C", (sx * 1.1, 0.86), (sx * 0.98, 0.7), (sx * 1.02, 0.5)),
                     stroke=s["shade"], sw=0.05)
            svg.ellipse(sx * 1.08, 1.62, 0.16, 0.26, s["shade"], extra='opacity="0.6"')
            svg.path(P("M", (sx * 0.26, 1.86), "C", (sx * 0.5, 2.02), (sx * 0.86, 2.02), (sx * 1.02, 1.8)),
                     stroke=s["shade"], sw=0.09)
        svg.path(P("M", (0.1, 2.44), "L", (0.02, 2.2), "L", (0.2, 2.04), "L", (0.12, 1.86)), stroke=s["line"],
                 sw=0.035)
        return
    if s.get("blush"):
        for sx in (-1, 1):
            svg.ellipse(sx * 0.86, 1.02, 0.26, 0.15, svg.radial([(0, "#ff6f9a", 0.7), (1, "#ff6f9a", 0)]))
    if s.get("headband"):
        band = P("M", (-1.3, 1.8), "C", (-0.8, 2.2), (0.8, 2.2), (1.3, 1.8))
        svg.path(band, stroke="#1e2226", sw=0.14)
        svg.path(band, stroke="#3e454c", sw=0.07)
    # fur tufts at the cheeks
    for sx in (-1, 1):
        svg.path(P("M", (sx * 1.36, 1.05), "L", (sx * 1.48, 0.92), "L", (sx * 1.32, 0.88), "L", (sx * 1.42, 0.74),
                   "L", (sx * 1.22, 0.72)), fill=s["fur"], stroke=s["line"], sw=0.04)
    if s.get("seams"):
        stitches(svg, [(0, 2.44), (0.05, 2.16), (0, 1.9)], s["stitch"], 0.03, 0.07)


def draw_face(svg, s):
    """The face slides furthest when the head turns, so it carries only soft light:
    a sheen over brow and cheeks that fades out well inside the head's outline."""
    if s.get("shadow"):
        svg.ellipse(0, 1.4, 0.8, 0.5, svg.radial([(0, s["eye_halo"], 0.25), (1, s["eye_halo"], 0)]))
        return
    glow = "#fffaf0" if s.get("skeleton") else s["light"]
    svg.ellipse(0, 1.62, 0.62, 0.42, svg.radial([(0, glow, 0.4), (0.6, glow, 0.15), (1, glow, 0)]))
    svg.ellipse(0, 0.92, 0.5, 0.3, svg.radial([(0, glow, 0.22), (1, glow, 0)]))


def draw_brow(svg, s, side):
    sx, kind = side, s.get("brows")
    if kind == "angry":
        svg.path(P("M", (sx * 0.3, 1.78), "Q", (sx * 0.58, 1.85), (sx * 0.86, 1.98)), stroke=s["line"], sw=0.11)
    elif kind == "sweet":
        svg.path(P("M", (sx * 0.36, 1.86), "Q", (sx * 0.62, 2.0), (sx * 0.88, 1.9)), stroke=s["line"], sw=0.06)
    elif kind == "stern":
        svg.path(P("M", (sx * 0.32, 1.84), "L", (sx * 0.86, 1.9)), stroke=s["line"], sw=0.1)
    elif kind == "bushy":
        d = P("M", (sx * 0.28, 1.8), "C", (sx * 0.5, 2.02), (sx * 0.78, 2.02), (sx * 0.92, 1.86),
              "C", (sx * 0.74, 1.92), (sx * 0.5, 1.88), (sx * 0.28, 1.8), "Z")
        svg.path(d, fill=s["brow_color"], stroke=s["line"], sw=0.03)


def draw_patch(svg, s):
    if s.get("skeleton"):
        # the snout bone with two rows of teeth
        svg.path(P("M", (-0.58, 0.86), "C", (-0.6, 0.5), (-0.32, 0.26), (0, 0.26), "C", (0.32, 0.26), (0.6, 0.5),
                   (0.58, 0.86), "C", (0.4, 1.12), (-0.4, 1.12), (-0.58, 0.86), "Z"),
                 fill=s["muzzle"], stroke=s["line"], sw=0.05)
        svg.path(P("M", (-0.5, 0.6), "C", (-0.2, 0.52), (0.2, 0.52), (0.5, 0.6)), stroke=s["line"], sw=0.04)
        for i in range(-3, 4):
            x = i * 0.13
            svg.path(P("M", (x, 0.74), "L", (x, 0.44)), stroke=s["line"], sw=0.025)
        return
    if s.get("shadow"):
        # a faint jagged grin
        pts = [(-0.55, 0.78)]
        for i in range(9):
            x = -0.5 + i * 0.125
            pts.append((x, 0.62 if i % 2 == 0 else 0.5))
        pts.append((0.55, 0.78))
        d = P("M", pts[0], *[q for p in pts[1:] for q in ("L", p)], "Q", (0, 0.46), pts[0], "Z")
        svg.path(d, fill=svg.radial([(0, s["eye_halo"], 0.9), (1, s["light"], 0.7)]), stroke=s["eye_halo"], sw=0.02)
        return
    if s.get("beard"):
        d = P("M", (-0.72, 0.92), "C", (-0.8, 0.5), (-0.5, 0.2), (0, 0.18), "C", (0.5, 0.2), (0.8, 0.5), (0.72, 0.92),
              "C", (0.4, 0.7), (-0.4, 0.7), (-0.72, 0.92), "Z")
        svg.path(d, fill=s["beard"], stroke=s["line"], sw=0.03)
    svg.ellipse(0, 0.74, 0.66, 0.46, svg.radial([(0, s["muzzle"], 1), (0.8, s["muzzle"], 1),
                                                 (1, s["muzzle_shade"], 1)], cy=0.4), s["line"], 0.045)
    # the mouth: a line from the nose down into a wide, stitched grin
    svg.path(P("M", (0, 0.88), "L", (0, 0.62)), stroke=s["line"], sw=0.05)
    grin = P("M", (-0.42, 0.7), "Q", (-0.2, 0.46), (0, 0.6), "Q", (0.2, 0.46), (0.42, 0.7))
    svg.path(grin, stroke=s["line"], sw=0.05)
    for x in (-0.32, -0.18, 0.18, 0.32):
        y = 0.6 if abs(x) > 0.25 else 0.54
        svg.path(P("M", (x, y + 0.07), "L", (x, y - 0.07)), stroke=s["line"], sw=0.03)
    if s.get("moustache"):
        m = s["moustache"]
        for sx in (-1, 1):
            d = P("M", (0, 0.86), "C", (sx * 0.18, 0.98), (sx * 0.5, 0.92), (sx * 0.62, 0.72),
                  "C", (sx * 0.7, 0.6), (sx * 0.84, 0.64), (sx * 0.86, 0.76),
                  "C", (sx * 0.9, 0.56), (sx * 0.7, 0.44), (sx * 0.52, 0.56),
                  "C", (sx * 0.36, 0.66), (sx * 0.16, 0.68), (0, 0.74), "Z")
            svg.path(d, fill=m, stroke=s["line"], sw=0.035)


def draw_nose(svg, s):
    if s.get("skeleton"):
        d = P("M", (0, 0.84), "C", (-0.12, 0.9), (-0.22, 1.06), (-0.14, 1.16), "C", (-0.07, 1.2), (0, 1.14), (0, 1.1),
              "C", (0, 1.14), (0.07, 1.2), (0.14, 1.16), "C", (0.22, 1.06), (0.12, 0.9), (0, 0.84), "Z")
        svg.path(d, fill=s["nose"])
        return
    if s.get("shadow"):
        svg.ellipse(0, 1.0, 0.18, 0.1, s["shade"])
        return
    d = P("M", (-0.26, 1.12), "C", (-0.3, 1.2), (0.3, 1.2), (0.26, 1.12), "C", (0.2, 0.98), (0.08, 0.84), (0, 0.84),
          "C", (-0.08, 0.84), (-0.2, 0.98), (-0.26, 1.12), "Z")
    svg.path(d, fill=s["nose"], stroke=s["line"], sw=0.03)
    svg.ellipse(-0.08, 1.1, 0.08, 0.035, "#ffffff", extra='opacity="0.45"')


def draw_eye(svg, s, side):
    cx, cy = 0.62 * side, 1.5
    halo = s.get("eye_halo", s["eye"])
    if not (s.get("mask") or s.get("skeleton") or s.get("shadow")):
        draw_brow(svg, s, side)
    svg.circle(cx, cy, 0.31, svg.radial([(0, halo, 0.75), (0.45, halo, 0.35), (1, halo, 0)]))
    if s.get("shadow"):
        # slanted glowing slits, brighter than anything else on the bear
        d = P("M", (cx - side * 0.2, cy + 0.06), "Q", (cx, cy + 0.14), (cx + side * 0.2, cy - 0.02),
              "Q", (cx, cy - 0.1), (cx - side * 0.2, cy + 0.06), "Z")
        svg.path(d, fill=s["eye"])
        svg.ellipse(cx, cy + 0.03, 0.07, 0.045, s["eye_core"])
        return
    bead_r = 0.22 if s.get("skeleton") else 0.17
    svg.circle(cx, cy, bead_r, s["bead"], s["line"] if not s.get("skeleton") else None, 0.02)
    svg.circle(cx, cy, 0.09, svg.radial([(0, s["eye_core"], 1), (0.45, s["eye"], 1), (1, s["eye"], 0.2)]))
    if not s.get("skeleton"):
        svg.circle(cx - 0.06, cy + 0.07, 0.035, "#ffffff", extra='opacity="0.8"')
    if s.get("lashes"):
        for k in range(3):
            a = math.radians(60 + k * 30)
            x0, y0 = cx + math.cos(a) * 0.17 * side, cy + math.sin(a) * 0.17
            x1, y1 = cx + math.cos(a) * 0.28 * side, cy + math.sin(a) * 0.28
            svg.path(P("M", (x0, y0), "L", (x1, y1)), stroke=s["line"], sw=0.035)


def draw_mask(svg, s):
    # a cracked porcelain theatre mask with a painted smile over the whole face
    outline = P("M", (0, 2.06), "C", (0.84, 2.06), (1.22, 1.72), (1.2, 1.3), "C", (1.18, 0.86), (0.7, 0.62), (0, 0.62),
                "C", (-0.7, 0.62), (-1.18, 0.86), (-1.2, 1.3), "C", (-1.22, 1.72), (-0.84, 2.06), (0, 2.06), "Z")
    fill = svg.radial([(0, "#fbf7ee", 1), (0.7, "#e6dcc8", 1), (1, "#bfb29a", 1)], cx=0.45, cy=0.35)
    svg.path(outline, fill=fill, stroke="#2a2420", sw=0.05)
    for sx in (-1, 1):
        hole = P("M", (sx * 0.34, 1.56), "C", (sx * 0.4, 1.74), (sx * 0.84, 1.76), (sx * 0.9, 1.56),
                 "C", (sx * 0.84, 1.36), (sx * 0.42, 1.32), (sx * 0.34, 1.56), "Z")
        svg.path(hole, fill="#050303", stroke="#2a2420", sw=0.03)
        svg.path(P("M", (sx * 0.62, 1.3), "L", (sx * 0.6, 1.0)), stroke="#a31818", sw=0.06)  # painted tears
    svg.path(P("M", (-0.62, 0.98), "Q", (0, 0.6), (0.62, 0.98), "Q", (0, 0.82), (-0.62, 0.98), "Z"),
             fill="#a31818", stroke="#2a2420", sw=0.025)
    for i in range(-3, 4):
        svg.circle(i * 0.14, 1.2 if abs(i) < 3 else 1.24, 0.025, "#2a2420")
    svg.path(P("M", (0.3, 2.04), "L", (0.22, 1.86), "L", (0.34, 1.76), "L", (0.28, 1.62)), stroke="#3a302a",
             sw=0.025)


def draw_body(svg, s):
    d = P(*BODY_OUTLINE)
    if s.get("shadow"):
        parts = [f'<path d="{d}" fill="{s["fur"]}" stroke="{s["light"]}" stroke-width="0.07"/>']
        # smoke trailing off the sides
        for sx in (-1, 1):
            w = P("M", (sx * 1.1, -1.2), "C", (sx * 1.3, -1.5), (sx * 1.36, -1.8), (sx * 1.3, -2.1),
                  "C", (sx * 1.1, -1.9), (sx * 1.0, -1.7), (sx * 0.9, -1.5), "Z")
            parts.append(f'<path d="{w}" fill="{s["fur"]}"/>')
        smoke_group(svg, s, parts, 0.05)
        return
    if s.get("skeleton"):
        bone, line = s["fur"], s["line"]
        svg.rect(-0.1, -1.6, 0.2, 1.96, bone, 0.08, line, 0.04)  # spine
        for k in range(5):
            y = 0.0 - k * 0.3
            w = 0.95 - abs(k - 1.5) * 0.08
            for sx in (-1, 1):
                rib = P("M", (sx * 0.1, y), "C", (sx * w * 0.7, y + 0.12), (sx * w, y - 0.05), (sx * w * 0.9, y - 0.28))
                svg.path(rib, stroke=line, sw=0.13)
                svg.path(rib, stroke=bone, sw=0.08)
        pelvis = P("M", (-0.8, -1.5), "C", (-0.9, -1.8), (-0.4, -2.0), (0, -1.9), "C", (0.4, -2.0), (0.9, -1.8),
                   (0.8, -1.5), "C", (0.4, -1.6), (-0.4, -1.6), (-0.8, -1.5), "Z")
        svg.path(pelvis, fill=bone, stroke=line, sw=0.04)
        svg.ellipse(-0.36, -1.74, 0.13, 0.08, line)
        svg.ellipse(0.36, -1.74, 0.13, 0.08, line)
        svg.path(P("M", (-0.9, 0.3), "Q", (0, 0.5), (0.9, 0.3)), stroke=line, sw=0.14)  # collarbones
        svg.path(P("M", (-0.9, 0.3), "Q", (0, 0.5), (0.9, 0.3)), stroke=bone, sw=0.08)
        return
    if s.get("dress"):
        svg.path(d, fill=fur_fill(svg, s), stroke=s["line"], sw=0.06)
        dress = P("M", (-0.7, 0.3), "C", (-0.3, 0.4), (0.3, 0.4), (0.7, 0.3), "C", (0.9, -0.4), (1.2, -1.3), (1.26, -1.7),
                  "C", (0.6, -1.9), (-0.6, -1.9), (-1.26, -1.7), "C", (-1.2, -1.3), (-0.9, -0.4), (-0.7, 0.3), "Z")
        dots = svg.pattern(f'<rect width="0.3" height="0.3" fill="{s["dress"]}"/>'
                           f'<circle cx="0.08" cy="0.08" r="0.035" fill="#ffd6e4"/>'
                           f'<circle cx="0.23" cy="0.23" r="0.035" fill="#ffd6e4"/>', 0.3, 0.3)
        svg.path(dress, fill=dots, stroke=s["dress_dark"], sw=0.05)
        # frilled hem and a white collar
        hem = ["M", (-1.26, -1.7)]
        for i in range(12):
            x0 = -1.26 + i * 0.21
            hem += ["Q", (x0 + 0.105, -1.98), (x0 + 0.21, -1.7)]
        svg.path(P(*hem), fill=s["collar"], stroke=s["dress_dark"], sw=0.03)
        for sx in (-1, 1):
            svg.path(P("M", (0, 0.32), "C", (sx * 0.3, 0.36), (sx * 0.62, 0.26), (sx * 0.66, 0.08), "C", (sx * 0.4, -0.04),
                       (sx * 0.12, 0.06), (0, 0.32), "Z"), fill=s["collar"], stroke=s["dress_dark"], sw=0.03)
        return
    if s.get("coat"):
        svg.path(d, fill=s["coat"], stroke=s["line"], sw=0.06)
        svg.path(P("M", (-0.46, 0.36), "L", (0, -0.5), "L", (0.46, 0.36), "Z"), fill=s["shirt"])
        svg.path(P("M", (-0.14, 0.3), "L", (0, -0.2), "L", (0.14, 0.3), "Z"), fill="#8c2430")  # tie
        for sx in (-1, 1):
            lapel = P("M", (sx * 0.5, 0.38), "L", (sx * 0.02, -0.52), "L", (sx * 0.3, -0.1), "L", (sx * 0.62, -0.06), "Z")
            svg.path(lapel, fill=s["coat_shade"], stroke=s["line"], sw=0.03)
        svg.path(P("M", (0, -0.52), "L", (0, -1.98)), stroke=s["coat_shade"], sw=0.04)
        for y in (-0.8, -1.2, -1.6):
            svg.circle(0.1, y, 0.05, s["coat_shade"], s["line"], 0.015)
        svg.rect(-0.9, -0.62, 0.5, 0.42, s["coat_shade"], 0.04, s["line"], 0.025)  # pocket with pens
        svg.rect(-0.84, -0.28, 0.06, 0.26, "#3a64b0")
        svg.rect(-0.74, -0.26, 0.06, 0.22, "#2a2a2a")
        svg.rect(0.5, -0.9, 0.34, 0.1, "#c81e2a")  # red cross badge
        svg.rect(0.62, -1.02, 0.1, 0.34, "#c81e2a")
        # stethoscope: tubes round the neck down to a chest piece
        svg.path(P("M", (-0.52, 0.32), "C", (-0.6, -0.3), (-0.3, -0.7), (0.0, -0.78), "C", (0.2, -0.82), (0.26, -0.9),
                   (0.28, -1.05)), stroke="#202428", sw=0.07)
        svg.path(P("M", (0.52, 0.32), "C", (0.6, -0.1), (0.5, -0.4), (0.36, -0.5)), stroke="#202428", sw=0.07)
        svg.circle(0.28, -1.14, 0.11, "#c8d0d6", "#202428", 0.03)
        return
    if s.get("plaid"):
        svg.path(d, fill=fur_fill(svg, s), stroke=s["line"], sw=0.06)
        plaid = svg.pattern(
            f'<rect width="0.5" height="0.5" fill="{s["plaid"]}"/>'
            f'<rect width="0.25" height="0.5" fill="{s["plaid_dark"]}" opacity="0.55"/>'
            f'<rect width="0.5" height="0.25" fill="{s["plaid_dark"]}" opacity="0.55"/>'
            f'<rect x="0.36" width="0.03" height="0.5" fill="#e8c9a0" opacity="0.5"/>', 0.5, 0.5)
        shirt = P("M", (-0.78, 0.34), "L", (-0.16, 0.36), "L", (0, -0.2), "L", (0.16, 0.36), "L", (0.78, 0.34),
                  "C", (1.0, 0.1), (1.24, -0.8), (1.14, -1.56), "C", (0.6, -1.8), (-0.6, -1.8), (-1.14, -1.56),
                  "C", (-1.24, -0.8), (-1.0, 0.1), (-0.78, 0.34), "Z")
        svg.path(shirt, fill=plaid, stroke=s["plaid_dark"], sw=0.05)
        for sx in (-1, 1):
            svg.path(P("M", (sx * 0.16, 0.36), "L", (sx * 0.5, 0.34), "L", (sx * 0.3, 0.0), "Z"), fill=s["plaid"],
                     stroke=s["plaid_dark"], sw=0.03)
        for y in (-0.4, -0.8, -1.2):
            svg.circle(0.04, y, 0.045, "#e8dcc8", s["plaid_dark"], 0.015)
        svg.rect(-1.14, -1.86, 2.28, 0.28, "#3a2414", 0.06)  # belt
        svg.rect(-0.16, -1.84, 0.32, 0.24, "#c8a040", 0.03, "#3a2414", 0.03)
        return
    # plain fur torso with a lighter belly
    svg.path(d, fill=fur_fill(svg, s), stroke=s["line"], sw=0.06)
    if s.get("undershirt"):
        svg.path(P("M", (-0.7, 0.3), "C", (-0.3, 0.0), (0.3, 0.0), (0.7, 0.3), "C", (1.0, -0.4), (1.1, -1.2), (0.96, -1.62),
                   "C", (0.5, -1.86), (-0.5, -1.86), (-0.96, -1.62), "C", (-1.1, -1.2), (-1.0, -0.4), (-0.7, 0.3), "Z"),
                 fill=s["undershirt"], stroke=s["line"], sw=0.04)
        for sx in (-1, 1):
            svg.path(P("M", (sx * 0.62, 0.36), "C", (sx * 0.5, -0.4), (sx * 0.46, -1.0), (sx * 0.5, -1.66)),
                     stroke=s["braces"], sw=0.13)
            svg.circle(sx * 0.5, -1.56, 0.06, "#c8a040")
        svg.rect(-1.02, -1.98, 2.04, 0.4, s["trousers"], 0.1, s["line"], 0.04)
        svg.path(P("M", (0.2, -0.7), "Q", (0.6, -0.9), (0.78, -0.74)), stroke="#c8a040", sw=0.03)  # watch chain
        return
    svg.ellipse(0, -1.02, 0.72, 0.78, svg.radial([(0, s["belly"], 1), (0.8, s["belly"], 0.9), (1, s["belly"], 0)]))
    if s.get("seams"):
        stitches(svg, [(0, 0.2), (0.04, -0.5), (-0.02, -1.2), (0.02, -1.7)], s["stitch"], 0.03, 0.08)
        # a square cloth patch sewn over a tear
        svg.rect(0.36, -0.86, 0.42, 0.4, "#6a7f5a", 0.03, s["line"], 0.02, 'transform="rotate(-8 0.57 0.66)"')
        stitches(svg, [(0.36, -0.46), (0.78, -0.46), (0.78, -0.86), (0.36, -0.86), (0.36, -0.46)], s["stitch"],
                 0.02, 0.035)
    if s.get("chain"):
        for i in range(9):
            t = i / 8
            x = -0.9 + 1.8 * t
            y = 0.12 - 0.5 * math.sin(math.pi * t)
            svg.ellipse(x, y, 0.09, 0.055, "none", "#8a8f96", 0.035)
        svg.rect(-0.16, -0.62, 0.32, 0.34, "#8a8f96", 0.06, "#3a3d42", 0.03)  # padlock
        svg.path(P("M", (-0.1, -0.28), "C", (-0.1, -0.12), (0.1, -0.12), (0.1, -0.28)), stroke="#8a8f96", sw=0.05)


def draw_hand(svg, s, side):
    """side -1: left_hand (screen left), +1: right_hand. Drawn for the left and mirrored."""
    inner = Svg(svg.prefix + "_arm")
    sh, pw = SHOULDER, PAW
    if s.get("skeleton"):
        bone, line = s["fur"], s["line"]
        elbow = (-1.32, -0.64)
        for a, b in ((sh, elbow), (elbow, (pw[0], pw[1] + 0.16))):
            inner.path(P("M", a, "L", b), stroke=line, sw=0.2)
            inner.path(P("M", a, "L", b), stroke=bone, sw=0.13)
        inner.circle(*elbow, 0.1, bone, line, 0.035)
        inner.circle(*sh, 0.16, bone, line, 0.04)
        for k in range(4):
            a = math.radians(-120 + k * 22)
            x1, y1 = pw[0] + math.cos(a) * 0.42, pw[1] + 0.14 + math.sin(a) * 0.42
            inner.path(P("M", (pw[0], pw[1] + 0.14), "L", (x1, y1)), stroke=line, sw=0.09)
            inner.path(P("M", (pw[0], pw[1] + 0.14), "L", (x1, y1)), stroke=bone, sw=0.05)
        inner.circle(pw[0], pw[1] + 0.14, 0.12, bone, line, 0.03)
    elif s.get("shadow"):
        d = arm_outline(sh, pw, 0.3, 0.26)
        inner.add(f'<g filter="{inner.blur(0.045)}"><path d="{d}" fill="{s["fur"]}" stroke="{s["light"]}" '
                  f'stroke-width="0.06"/></g>')
        for k in range(3):
            a = math.radians(-125 + k * 25)
            x0, y0 = pw[0] + math.cos(a) * 0.2, pw[1] + math.sin(a) * 0.2
            x1, y1 = pw[0] + math.cos(a) * 0.5, pw[1] + math.sin(a) * 0.5
            inner.path(P("M", (x0, y0), "Q", (x1 + 0.06, y0 - 0.05), (x1, y1)), stroke=s["fur"], sw=0.06)
    else:
        d = arm_outline(sh, pw, 0.33, 0.34)
        sleeve = s.get("coat") or s.get("plaid")
        inner.path(d, fill=fur_fill(inner, s, 0.6, 0.2), stroke=s["line"], sw=0.055)
        if sleeve:
            # sleeve from the shoulder to above the paw (rolled up for the lumberjack)
            cut = 0.55 if s.get("plaid") else 0.8
            ex = (sh[0] + (pw[0] - sh[0]) * cut, sh[1] + (pw[1] - sh[1]) * cut)
            sd = arm_outline(sh, ex, 0.36, 0.36)
            if s.get("plaid"):
                fill = inner.pattern(
                    f'<rect width="0.5" height="0.5" fill="{s["plaid"]}"/>'
                    f'<rect width="0.25" height="0.5" fill="{s["plaid_dark"]}" opacity="0.55"/>'
                    f'<rect width="0.5" height="0.25" fill="{s["plaid_dark"]}" opacity="0.55"/>', 0.5, 0.5)
                inner.path(sd, fill=fill, stroke=s["plaid_dark"], sw=0.05)
            else:
                inner.path(sd, fill=s["coat"], stroke=s["line"], sw=0.05)
        if s.get("dress"):
            sd = arm_outline(sh, (sh[0] - 0.12, sh[1] - 0.42), 0.38, 0.36)
            inner.path(sd, fill=s["dress"], stroke=s["dress_dark"], sw=0.04)
        # paw pad and claws
        inner.ellipse(pw[0] + 0.02, pw[1] - 0.04, 0.2, 0.16, s["pad"], s["shade"], 0.02)
        for k in range(3):
            a = math.radians(-115 + k * 25)
            x0, y0 = pw[0] + math.cos(a) * 0.3, pw[1] + math.sin(a) * 0.3
            x1, y1 = pw[0] + math.cos(a) * 0.46, pw[1] + math.sin(a) * 0.46
            inner.path(P("M", (x0, y0), "L", (x1, y1)), stroke=s["claw"], sw=0.05)
    svg.defs += inner.defs
    body = "".join(inner.body)
    svg.add(f'<g transform="scale(-1 1)">{body}</g>' if side > 0 else body)


def draw_legs(svg, s):
    if s.get("skeleton"):
        bone, line = s["fur"], s["line"]
        for sx in (-1, 1):
            a, b = (sx * 0.5, -1.3), (sx * 0.6, -2.2)
            svg.path(P("M", a, "L", b), stroke=line, sw=0.22)
            svg.path(P("M", a, "L", b), stroke=bone, sw=0.15)
            svg.circle(sx * 0.6, -2.2, 0.11, bone, line, 0.035)
            for k in range(3):
                x1 = sx * (0.6 + 0.12 * (k - 1)) + sx * 0.18
                svg.path(P("M", (sx * 0.6, -2.24), "L", (x1, -2.44)), stroke=line, sw=0.1)
                svg.path(P("M", (sx * 0.6, -2.24), "L", (x1, -2.44)), stroke=bone, sw=0.06)
        return
    if s.get("shadow"):
        parts = []
        for sx in (-1, 1):
            d = P("M", (sx * 0.2, -1.2), "L", (sx * 0.92, -1.2), "C", (sx * 0.98, -1.8), (sx * 1.0, -2.1), (sx * 0.8, -2.42),
                  "C", (sx * 0.6, -2.3), (sx * 0.4, -2.46), (sx * 0.2, -2.3), "Z")
            parts.append(f'<path d="{d}" fill="{s["fur"]}" stroke="{s["light"]}" stroke-width="0.05"/>')
        smoke_group(svg, s, parts, 0.05)
        return
    cloth = s.get("jeans") or s.get("trousers")
    for sx in (-1, 1):
        leg = P("M", (sx * 0.2, -1.2), "L", (sx * 0.94, -1.2), "L", (sx * 0.96, -2.1), "L", (sx * 0.24, -2.1), "Z")
        svg.path(leg, fill=cloth or fur_fill(svg, s, 0.5, 0.2), stroke=s["line"], sw=0.05)
        if s.get("boots"):
            svg.path(P("M", (sx * 0.18, -1.92), "L", (sx * 0.98, -1.92), "C", (sx * 1.1, -2.2), (sx * 1.06, -2.46),
                       (sx * 0.7, -2.46), "L", (sx * 0.18, -2.46), "Z"), fill=s["boots"], stroke=s["line"], sw=0.05)
            svg.rect(sx * 0.58 - 0.4, -2.5, 0.8, 0.08, "#241408", 0.03)
        else:
            svg.ellipse(sx * 0.6, -2.24, 0.48, 0.25, fur_fill(svg, s, 0.5, 0.3), s["line"], 0.05)
            svg.ellipse(sx * 0.6, -2.26, 0.26, 0.14, s["pad"], s["shade"], 0.02)


def draw_bow(svg, s):
    cx, cy = 0.95, 2.3
    for sx in (-1, 1):
        wing = P("M", (cx, cy), "C", (cx + sx * 0.2, cy + 0.4), (cx + sx * 0.55, cy + 0.42), (cx + sx * 0.52, cy + 0.05),
                 "C", (cx + sx * 0.55, cy - 0.34), (cx + sx * 0.2, cy - 0.3), (cx, cy), "Z")
        svg.path(wing, fill="#ff3f7f", stroke="#8a1440", sw=0.04)
        svg.path(P("M", (cx + sx * 0.12, cy + 0.06), "Q", (cx + sx * 0.3, cy + 0.16), (cx + sx * 0.42, cy + 0.1)),
                 stroke="#ffd0e0", sw=0.03)
    for sx in (-1, 1):
        svg.path(P("M", (cx, cy - 0.05), "L", (cx + sx * 0.16, cy - 0.4), "L", (cx + sx * 0.06, cy - 0.38), "Z"),
                 fill="#d42a66", stroke="#8a1440", sw=0.03)
    svg.circle(cx, cy, 0.1, "#d42a66", "#8a1440", 0.03)


def draw_headmirror(svg, s):
    svg.circle(0, 2.08, 0.34, svg.radial([(0, "#ffffff", 1), (0.5, "#c8d6de", 1), (1, "#6e7c86", 1)], cx=0.35, cy=0.3),
               "#1e2226", 0.05)
    svg.circle(0, 2.08, 0.07, "#1e2226")
    svg.path(P("M", (-0.18, 2.22), "Q", (-0.1, 2.3), (0.02, 2.3)), stroke="#ffffff", sw=0.04)


def draw_cap(svg, s):
    crown = P("M", (-1.22, 2.0), "C", (-1.2, 2.56), (-0.5, 2.76), (0.2, 2.74), "C", (0.9, 2.72), (1.3, 2.5), (1.3, 2.12),
              "C", (0.8, 2.2), (-0.6, 2.2), (-1.22, 2.0), "Z")
    tweed = svg.pattern('<rect width="0.16" height="0.16" fill="#6b6456"/>'
                        '<path d="M0,0 L0.16,0.16" stroke="#4a443a" stroke-width="0.03"/>'
                        '<path d="M0.16,0 L0,0.16" stroke="#857d6c" stroke-width="0.02"/>', 0.16, 0.16)
    svg.path(crown, fill=tweed, stroke="#221c14", sw=0.05)
    brim = P("M", (-1.3, 2.06), "C", (-0.6, 2.24), (0.8, 2.26), (1.42, 2.12), "C", (1.36, 1.92), (0.6, 1.86),
             (-1.26, 1.92), "Z")
    svg.path(brim, fill="#4e483c", stroke="#221c14", sw=0.05)
    svg.circle(0.16, 2.7, 0.06, "#4e483c", "#221c14", 0.02)


def draw_beanie(svg, s):
    dome = P("M", (-1.24, 2.02), "C", (-1.2, 2.66), (-0.6, 2.92), (0, 2.92), "C", (0.6, 2.92), (1.2, 2.66), (1.24, 2.02), "Z")
    knit = svg.pattern('<rect width="0.12" height="0.2" fill="#c8501c"/>'
                       '<path d="M0.06,0 L0.06,0.2" stroke="#9e3a12" stroke-width="0.03"/>', 0.12, 0.2)
    svg.path(dome, fill=knit, stroke="#3a1406", sw=0.05)
    svg.rect(-1.3, 1.84, 2.6, 0.34, "#a8401a", 0.1, "#3a1406", 0.05)
    for i in range(13):
        x = -1.2 + i * 0.2
        svg.path(P("M", (x, 1.88), "L", (x, 2.14)), stroke="#7e2c0e", sw=0.03)


PROP_DRAW = {"bow": draw_bow, "headmirror": draw_headmirror, "cap": draw_cap, "beanie": draw_beanie}


def draw_part(name, s):
    svg = Svg(name)
    if name == "ears":
        draw_ears(svg, s)
    elif name == "head":
        draw_head(svg, s)
    elif name == "face":
        draw_face(svg, s)
    elif name == "patch":
        draw_patch(svg, s)
    elif name == "nose":
        draw_nose(svg, s)
    elif name == "left_eye":
        draw_eye(svg, s, -1)
    elif name == "right_eye":
        draw_eye(svg, s, 1)
    elif name == "mask":
        draw_mask(svg, s)
    elif name == "body":
        draw_body(svg, s)
    elif name == "left_hand":
        draw_hand(svg, s, -1)
    elif name == "right_hand":
        draw_hand(svg, s, 1)
    elif name == "legs":
        draw_legs(svg, s)
    else:
        PROP_DRAW[name](svg, s)
    return svg


# ---------------------------------------------------------------- templates

def r3(v):
    return [round(x, 4) + 0.0 for x in v]


def part_node(kind, name, centre, parent_centre, hit, sprite, order):
    local = (centre[0] - parent_centre[0], centre[1] - parent_centre[1], 0.0)
    return {
        "name": name,
        "pos": r3(local),
        "components": [
            {"type": "Sprite", "order": order, "size": r3(sprite)},
            {"type": "HitBox", "size": r3(hit), "trigger": True},
            {"type": "ObjectController", "resource": f"Pictures/bears/{kind}/{name}"},
        ],
        "children": [],
    }


def kind_parts(kind):
    s = STYLES[kind]
    rows = [p for p in PARTS if p[0] != "mask" or s.get("mask")]
    for prop in s.get("props", []):
        parent, centre, size, order = PROPS[prop]
        rows.append((prop, parent, centre, size, size, order))
    return rows


def template(kind):
    rows = kind_parts(kind)
    centres = {r[0]: r[2] for r in rows}
    nodes = {}
    root = {
        "name": kind,
        "components": [
            {"type": "BearController", "mspeed": 1, "eat": False, "notoc": False, "ate": 0,
             "eyes": ["left_eye", "right_eye"], "infollow": False, "hided": False, "tri": 0, "boom": False},
            {"type": "SortGroup", "order": 0},
        ],
        "children": [],
    }
    for name, parent, centre, hit, sprite, order in rows:
        pc = centres[parent] if parent else (0.0, 0.0)
        nodes[name] = part_node(kind, name, centre, pc, hit, sprite, order)
        (nodes[parent]["children"] if parent else root["children"]).append(nodes[name])
    for n in nodes.values():
        if not n["children"]:
            del n["children"]
    return root


def dump(node, indent=0):
    """JSON with one line per component, so templates stay readable in a diff."""
    pad = "  " * indent
    lines = [pad + "{"]
    items = []
    for key in ("name", "include", "active", "layer", "pos", "rot", "scale"):
        if key in node:
            items.append(f'{pad}  "{key}": {json.dumps(node[key])}')
    if "components" in node:
        comps = ",\n".join(f"{pad}    {json.dumps(c)}" for c in node["components"])
        items.append(f'{pad}  "components": [\n{comps}\n{pad}  ]')
    if node.get("children"):
        kids = ",\n".join(dump(c, indent + 2) for c in node["children"])
        items.append(f'{pad}  "children": [\n{kids}\n{pad}  ]')
    lines.append(",\n".join(items))
    lines.append(pad + "}")
    return "\n".join(lines)


def main():
    preview = None
    if "--preview" in sys.argv:
        preview = sys.argv[sys.argv.index("--preview") + 1]
        os.makedirs(preview, exist_ok=True)
    scenes = os.path.join(REPO, "assets", "Scenes")
    os.makedirs(os.path.join(scenes, "bears"), exist_ok=True)
    for kind in KINDS:
        s = STYLES[kind]
        out = os.path.join(HERE, kind)
        os.makedirs(out, exist_ok=True)
        layers = []
        for name, parent, centre, hit, sprite, order in kind_parts(kind):
            svg = draw_part(name, s)
            with open(os.path.join(out, name + ".svg"), "w") as f:
                f.write(svg.render(centre[0], centre[1], sprite[0], sprite[1]))
            layers.append((order, name, centre, sprite, svg))
        with open(os.path.join(scenes, "bears", kind + ".json"), "w") as f:
            f.write(dump(template(kind)) + "\n")
        if preview:
            layers.sort(key=lambda t: t[0])
            body, defs = [], []
            for _, name, centre, sprite, svg in layers:
                defs += svg.defs
                body.append(f'<g id="{name}">{"".join(svg.body)}</g>')
            w, h = 4.4, 5.8
            doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{round(w * 100)}" height="{round(h * 100)}" '
                   f'viewBox="{-w / 2} {-3.1} {w} {h}"><rect x="-3" y="-4" width="6" height="8" fill="#2b3b4a"/>'
                   f'<defs>{"".join(defs)}</defs>{"".join(body)}</svg>')
            with open(os.path.join(preview, kind + ".svg"), "w") as f:
                f.write(doc)
    root = {"name": "Bears", "children": [{"include": f"Scenes/bears/{k}"} for k in KINDS]}
    with open(os.path.join(scenes, "bears.json"), "w") as f:
        f.write(dump(root) + "\n")


if __name__ == "__main__":
    main()
