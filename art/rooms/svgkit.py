"""Small SVG toolkit for the room pictures: everything is drawn in world units
(x right, y up, origin at the picture's centre, 150 px per unit unless a picture
asks for fewer), so the numbers in a drawing are the numbers of the scene file.
"""

import math

PX_PER_UNIT = 150


def f(v):
    """A number as short SVG text."""
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "", "-") else s


def pts(points):
    return " ".join(f"{f(x)},{f(y)}" for x, y in points)


class Pic:
    """One picture: its size in units, gradient definitions and body elements."""

    def __init__(self, w, h, ppu=PX_PER_UNIT, comment=""):
        self.w, self.h, self.ppu = w, h, ppu
        self.px_w, self.px_h = int(round(w * ppu)), int(round(h * ppu))
        self.defs = []
        self.body = []
        self.comment = comment
        self._ids = 0

    # ---- definitions -------------------------------------------------
    def _id(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1
            extra = "" if op == 1 else f' stop-opacity="{f(op)}"'
            out.append(f'<stop offset="{f(off)}" stop-color="{col}"{extra}/>')
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        i = self._id("l")
        self.defs.append(
            f'<linearGradient id="{i}" gradientUnits="userSpaceOnUse" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{self._stops(stops)}</linearGradient>')
        return f"url(#{i})"

    def rad(self, cx, cy, r, stops, sx=1.0, sy=1.0, fx=None, fy=None):
        """A radial gradient, stretched by (sx, sy) about its centre."""
        i = self._id("r")
        tr = ""
        if sx != 1 or sy != 1:
            tr = f' gradientTransform="matrix({f(sx)} 0 0 {f(sy)} {f(cx - sx * cx)} {f(cy - sy * cy)})"'
        foc = ""
        if fx is not None:
            foc = f' fx="{f(fx)}" fy="{f(fy)}"'
        self.defs.append(
            f'<radialGradient id="{i}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{foc}{tr}>'
            f'{self._stops(stops)}</radialGradient>')
        return f"url(#{i})"

    def blur(self, sigma):
        i = self._id("b")
        self.defs.append(
            f'<filter id="{i}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{f(sigma)}"/></filter>')
        return f"url(#{i})"

    def pattern(self, x, y, w, h, content):
        i = self._id("p")
        self.defs.append(
            f'<pattern id="{i}" patternUnits="userSpaceOnUse" x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}">'
            f'{content}</pattern>')
        return f"url(#{i})"

    def clip(self, content):
        i = self._id("c")
        self.defs.append(f'<clipPath id="{i}">{content}</clipPath>')
        return f"url(#{i})"

    # ---- elements ----------------------------------------------------
    def add(self, s):
        self.body.append(s)

    @staticmethod
    def attrs(fill=None, stroke=None, sw=None, op=None, extra=""):
        a = []
        a.append(f'fill="{fill}"' if fill is not None else 'fill="none"')
        if stroke:
            a.append(f'stroke="{stroke}"')
            a.append(f'stroke-width="{f(sw if sw is not None else 0.02)}"')
        if op is not None and op != 1:
            a.append(f'opacity="{f(op)}"')
        if extra:
            a.append(extra)
        return " ".join(a)

    def rect(self, x, y, w, h, fill=None, stroke=None, sw=None, op=None, rx=0, extra=""):
        r = f' rx="{f(rx)}"' if rx else ""
        self.add(f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} '
                 f'{self.attrs(fill, stroke, sw, op, extra)}/>')

    def crect(self, cx, cy, w, h, fill=None, **kw):
        self.rect(cx - w / 2, cy - h / 2, w, h, fill, **kw)

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=None, op=None, extra=""):
        self.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {self.attrs(fill, stroke, sw, op, extra)}/>')

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=None, op=None, extra=""):
        self.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" '
                 f'{self.attrs(fill, stroke, sw, op, extra)}/>')

    def poly(self, points, fill=None, stroke=None, sw=None, op=None, extra=""):
        self.add(f'<polygon points="{pts(points)}" {self.attrs(fill, stroke, sw, op, extra)}/>')

    def line(self, points, stroke, sw=0.02, op=None, cap="round", extra=""):
        e = f'stroke-linecap="{cap}" stroke-linejoin="round" {extra}'.strip()
        self.add(f'<polyline points="{pts(points)}" {self.attrs(None, stroke, sw, op, e)}/>')

    def path(self, d, fill=None, stroke=None, sw=None, op=None, extra=""):
        self.add(f'<path d="{d}" {self.attrs(fill, stroke, sw, op, extra)}/>')

    def group(self, content_fn, transform="", op=None, extra=""):
        """Runs content_fn() with its elements collected into one <g>."""
        saved, self.body = self.body, []
        content_fn()
        inner, self.body = self.body, saved
        a = []
        if transform:
            a.append(f'transform="{transform}"')
        if op is not None:
            a.append(f'opacity="{f(op)}"')
        if extra:
            a.append(extra)
        self.add(f'<g {" ".join(a)}>' + "".join(inner) + "</g>")

    def glow(self, cx, cy, r, color, op=1.0, sx=1.0, sy=1.0, core=None):
        """A soft round glow (a radial gradient), optionally with a bright core colour."""
        stops = [(0, core or color, op), (0.35, color, op * 0.55), (0.7, color, op * 0.18), (1, color, 0)]
        fill = self.rad(cx, cy, r, stops, sx, sy)
        self.ellipse(cx, cy, r * sx, r * sy, fill)

    def shadow(self, cx, cy, rx, ry, op=0.55, color="#03050a"):
        fill = self.rad(cx, cy, rx, [(0, color, op), (0.6, color, op * 0.6), (1, color, 0)], 1, ry / rx)
        self.ellipse(cx, cy, rx, ry, fill)

    def embed(self, other, dx=0.0, dy=0.0):
        """Draws another picture into this one with its centre at (dx, dy), keeping its gradients apart."""
        import re
        self._ids += 1
        tag = f"e{self._ids}_"

        def rename(text):
            text = re.sub(r'id="([a-z])(\d+)"', lambda m: f'id="{tag}{m.group(1)}{m.group(2)}"', text)
            return re.sub(r'url\(#([a-z])(\d+)\)', lambda m: f'url(#{tag}{m.group(1)}{m.group(2)})', text)

        self.defs.extend(rename(d) for d in other.defs)
        self.add(f'<g transform="translate({f(dx)} {f(dy)})">' + "".join(rename(b) for b in other.body) + "</g>")

    def svg(self):
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.px_w}" height="{self.px_h}" '
                f'viewBox="0 0 {self.px_w} {self.px_h}">')
        c = f"\n<!-- {self.comment} -->" if self.comment else ""
        sx = self.px_w / self.w
        sy = self.px_h / self.h
        g = f'<g transform="matrix({f(sx)} 0 0 {f(-sy)} {f(self.px_w / 2)} {f(self.px_h / 2)})">'
        defs = "<defs>" + "".join(self.defs) + "</defs>" if self.defs else ""
        return head + c + "\n" + defs + "\n" + g + "\n" + "\n".join(self.body) + "\n</g>\n</svg>\n"


class Rng:
    """A small deterministic generator, so every run writes the same pictures."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return s / 4294967296.0

    def uni(self, a, b):
        return a + (b - a) * self.next()


def arc_pts(cx, cy, rx, ry, a0, a1, n=16):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]
