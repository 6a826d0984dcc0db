"""A small kit for writing pictures in world units.

Every picture is drawn inside <g transform="matrix(s 0 0 -s W/2 H/2)">: x right, y up, origin at
the picture's centre, the same numbers as a scene file's positions. Gradients use
userSpaceOnUse, so their coordinates are world units too. Output is deterministic: ids are
numbered in drawing order and numbers are printed with a fixed number of decimals.
"""

import math
import random

PX_PER_UNIT = 150


def f(v):
    """A number as short, stable text."""
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (f(x), f(y)) for x, y in points)


class Svg:
    """One picture: `w` x `h` world units at `ppu` pixels a unit (150 = drawn size on 1920x1080)."""

    def __init__(self, w, h, comment, ppu=PX_PER_UNIT):
        self.w, self.h, self.ppu = w, h, ppu
        self.comment = comment
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    # --- paint servers -------------------------------------------------------------------------
    def lin(self, x1, y1, x2, y2, stops):
        gid = self.uid("l")
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s'
            "</linearGradient>" % (gid, f(x1), f(y1), f(x2), f(y2), _stops(stops)))
        return "url(#%s)" % gid

    def rad(self, cx, cy, r, stops, sx=1.0, sy=1.0):
        """A radial gradient, optionally squashed to an ellipse (sx, sy scale about the centre)."""
        gid = self.uid("r")
        tf = ""
        if sx != 1.0 or sy != 1.0:
            tf = ' gradientTransform="matrix(%s 0 0 %s %s %s)"' % (f(sx), f(sy), f(cx - sx * cx), f(cy - sy * cy))
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>%s'
            "</radialGradient>" % (gid, f(cx), f(cy), f(r), tf, _stops(stops)))
        return "url(#%s)" % gid

    def blur(self, sigma):
        fid = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sigma)))
        return "url(#%s)" % fid

    # --- shapes --------------------------------------------------------------------------------
    def add(self, s):
        self.body.append(s)

    def rect(self, x, y, w, h, fill, rx=0, **a):
        r = ' rx="%s"' % f(rx) if rx else ""
        self.add('<rect x="%s" y="%s" width="%s" height="%s"%s fill="%s"%s/>' % (
            f(x), f(y), f(w), f(h), r, fill, _attrs(a)))

    def box(self, x0, y0, x1, y1, fill, **a):
        self.rect(min(x0, x1), min(y0, y1), abs(x1 - x0), abs(y1 - y0), fill, **a)

    def poly(self, points, fill, **a):
        self.add('<polygon points="%s" fill="%s"%s/>' % (pts(points), fill, _attrs(a)))

    def line(self, points, stroke, width, **a):
        a.setdefault("stroke_linecap", "round")
        a.setdefault("stroke_linejoin", "round")
        self.add('<polyline points="%s" fill="none" stroke="%s" stroke-width="%s"%s/>' % (
            pts(points), stroke, f(width), _attrs(a)))

    def path(self, d, fill="none", **a):
        self.add('<path d="%s" fill="%s"%s/>' % (d, fill, _attrs(a)))

    def circle(self, cx, cy, r, fill, **a):
        self.add('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (f(cx), f(cy), f(r), fill, _attrs(a)))

    def ellipse(self, cx, cy, rx, ry, fill, **a):
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"%s/>' % (
            f(cx), f(cy), f(rx), f(ry), fill, _attrs(a)))

    def group(self, **a):
        self.add("<g%s>" % _attrs(a))

    def end(self):
        self.add("</g>")

    # --- effects -------------------------------------------------------------------------------
    def glow(self, cx, cy, r, color, opacity=1.0, sx=1.0, sy=1.0, core=0.0):
        """A soft light: a radial gradient from `color` at `opacity` to nothing."""
        stops = [(0, color, opacity)]
        if core:
            stops.append((core, color, opacity * 0.8))
        stops += [(0.45, color, opacity * 0.35), (1, color, 0)]
        fill = self.rad(cx, cy, r, stops, sx, sy)
        self.ellipse(cx, cy, r * sx, r * sy, fill)

    def cone(self, ax, ay, base_y, half_w, color, opacity, apex_w=0.2):
        """A beam of light from (ax, ay) down to base_y, soft at its edges: three nested
        beams of a third of the strength each, all fading out towards the ground."""
        for k in (1.0, 0.72, 0.45):
            fill = self.lin(0, ay, 0, base_y, [(0, color, opacity / 3), (0.55, color, opacity / 7), (1, color, 0)])
            self.poly([(ax - apex_w * k, ay), (ax + apex_w * k, ay), (ax + half_w * k, base_y),
                       (ax - half_w * k, base_y)], fill)

    def neon(self, d, color, core, width=0.045, halo=True):
        """A neon tube along path d: wide blurred stroke, tight halo, the tube, a white-hot core."""
        if halo:
            self.path(d, stroke=color, stroke_width=f(width * 4.5), stroke_opacity="0.55",
                      filter=self.blur(0.07), stroke_linecap="round", stroke_linejoin="round")
        self.path(d, stroke=color, stroke_width=f(width * 2.0), stroke_opacity="0.45",
                  stroke_linecap="round", stroke_linejoin="round")
        self.path(d, stroke=color, stroke_width=f(width), stroke_linecap="round", stroke_linejoin="round")
        self.path(d, stroke=core, stroke_width=f(width * 0.4), stroke_linecap="round",
                  stroke_linejoin="round")

    # --- output --------------------------------------------------------------------------------
    def text(self):
        wp, hp = int(round(self.w * self.ppu)), int(round(self.h * self.ppu))
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            wp, hp, wp, hp)]
        out.append("<!-- %s -->" % self.comment)
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.append('<g transform="matrix(%s 0 0 -%s %s %s)">' % (
            f(self.ppu), f(self.ppu), f(wp / 2), f(hp / 2)))
        out.extend(self.body)
        out.append("</g>")
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def write(self, path):
        with open(path, "w") as fh:
            fh.write(self.text())


def _stops(stops):
    out = []
    for s in stops:
        off, color = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        o = ' stop-opacity="%s"' % f(op) if op != 1 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (f(off), color, o))
    return "".join(out)


def _attrs(a):
    out = []
    for k, v in a.items():
        if v is None:
            continue
        out.append(' %s="%s"' % (k.replace("_", "-"), v if isinstance(v, str) else f(v)))
    return "".join(out)


# --- shared scenery --------------------------------------------------------------------------------

def pine(cx, base, h, w, jag=4):
    """A fir silhouette: `jag` tiers of branches narrowing to a tip, as one polygon."""
    left, right = [], []
    for i in range(jag):
        t0 = i / jag
        t1 = (i + 1) / jag
        wl = w * (1 - t0) * 0.5
        wn = max(w * (1 - t1) * 0.5 * 0.55, w * 0.035)
        y0 = base + h * t0 * 0.92
        y1 = base + h * t1 * 0.92
        left += [(cx - wl, y0 + h * 0.02), (cx - wn, y1 - h * 0.04)]
        right += [(cx + wl, y0 + h * 0.02), (cx + wn, y1 - h * 0.04)]
    tip = (cx, base + h * 0.97)
    trunk = [(cx - w * 0.06, base - h * 0.08), (cx + w * 0.06, base - h * 0.08)]
    return [trunk[0]] + left + [tip] + list(reversed(right)) + [trunk[1]]


def treeline(svg, x0, x1, base, hmin, hmax, fill, seed, spacing=0.55, rim=None):
    """A row of firs from x0 to x1 standing on `base`. With `rim`, moonlight catches the right
    edges of the row's outline: a lit copy of every tree is laid down first, offset a little,
    and the trees cover all of it but the outer edge."""
    rnd = random.Random(seed)
    trees = []
    x = x0
    while x < x1:
        h = rnd.uniform(hmin, hmax)
        w = h * rnd.uniform(0.36, 0.5)
        trees.append(pine(x, base + rnd.uniform(-0.1, 0.1), h, w, jag=rnd.choice((4, 5, 5, 6))))
        x += spacing * rnd.uniform(0.6, 1.3)
    if rim:
        for p in trees:
            svg.poly([(px + 0.025, py + 0.01) for px, py in p], rim, opacity="0.28")
    for p in trees:
        svg.poly(p, fill)


def stars(svg, x0, x1, y0, y1, n, seed, color="#c8d8ff"):
    rnd = random.Random(seed)
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        svg.circle(x, y, rnd.uniform(0.008, 0.022), color, opacity=f(rnd.uniform(0.3, 0.85)))


def clamp(v, a, b):
    return max(a, min(b, v))


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def arc_points(cx, cy, rx, ry, a0, a1, n=16):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
