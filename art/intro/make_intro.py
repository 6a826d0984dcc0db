#!/usr/bin/env python3
"""Writes the intro's pictures (art/intro/*.svg): the sky behind the run
through the forest, the fog, a pine and a tuft of grass (the forest is made
of copies), the lonely house with its lights, and the outro's change to it.
Run it after editing; the SVGs are checked in and rendered by the build.
Coordinates are world units (x right, y up) around each picture's centre."""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(name, w, h, ppu, body, defs="", comment=""):
    """One picture w x h pixels, ppu pixels per unit, body in units."""
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'<!-- {comment} -->\n<defs>{defs}</defs>\n'
            f'<g transform="matrix({ppu} 0 0 -{ppu} {w / 2:g} {h / 2:g})">\n{body}</g>\n</svg>\n')
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def f(v):
    return f"{v:.3f}".rstrip("0").rstrip(".")


def poly(points, fill, extra=""):
    return f'<polygon points="{" ".join(f"{f(x)},{f(y)}" for x, y in points)}" fill="{fill}"{extra}/>\n'


def sky():
    # 6.4 x 4 units at 100 px: the lbg sprite is 1.2 x 1.2, stretched to the
    # screen's shape, so this only has to read as sky, treeline and ground.
    rng = random.Random(11)
    defs = ('<linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="2" x2="0" y2="0">'
            '<stop offset="0" stop-color="#05070d"/><stop offset="0.55" stop-color="#0a1020"/>'
            '<stop offset="1" stop-color="#1a2a4a"/></linearGradient>'
            '<linearGradient id="ground" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="-2">'
            '<stop offset="0" stop-color="#111a33"/><stop offset="1" stop-color="#05070d"/></linearGradient>'
            '<radialGradient id="moon" gradientUnits="userSpaceOnUse" cx="1.6" cy="1.25" r="1.4">'
            '<stop offset="0" stop-color="#c8d8ff" stop-opacity="0.35"/>'
            '<stop offset="0.4" stop-color="#9ab4d8" stop-opacity="0.12"/>'
            '<stop offset="1" stop-color="#9ab4d8" stop-opacity="0"/></radialGradient>')
    body = '<rect x="-3.2" y="-2" width="6.4" height="4" fill="url(#sky)"/>\n'
    body += '<ellipse cx="1.6" cy="1.25" rx="1.8" ry="1.2" fill="url(#moon)"/>\n'
    # Rain clouds: heavy dark banks with a moonlit rim.
    for i in range(9):
        cx, cy = rng.uniform(-3.3, 3.3), rng.uniform(0.8, 1.9)
        rx, ry = rng.uniform(0.6, 1.3), rng.uniform(0.15, 0.3)
        body += f'<ellipse cx="{f(cx)}" cy="{f(cy + 0.03)}" rx="{f(rx)}" ry="{f(ry)}" fill="#2c3552" opacity="0.55"/>\n'
        body += f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx * 0.97)}" ry="{f(ry * 0.9)}" fill="#111a33"/>\n'
    # The far treeline on the horizon, then the ground.
    pts = [(-3.2, -0.05)]
    x = -3.2
    while x < 3.2:
        h = rng.uniform(0.12, 0.42)
        pts += [(x + 0.05, 0.02), (x + 0.09, h), (x + 0.13, 0.02)]
        x += rng.uniform(0.1, 0.2)
    pts += [(3.2, -0.05)]
    body += poly(pts, "#0a1020")
    body += '<rect x="-3.2" y="-2" width="6.4" height="2" fill="url(#ground)"/>\n'
    svg("sky.jpg.svg", 640, 400, 100, body, defs,
        "Behind the run: a rainy night sky, the moon behind the clouds, the far treeline on the horizon and the dark ground.")


def fog():
    defs = ('<radialGradient id="m" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1" '
            'gradientTransform="matrix(5 0 0 1 0 0)">'
            '<stop offset="0" stop-color="#c8d8ff" stop-opacity="0.55"/>'
            '<stop offset="0.5" stop-color="#9ab4d8" stop-opacity="0.22"/>'
            '<stop offset="1" stop-color="#8fb3c4" stop-opacity="0"/></radialGradient>')
    body = '<rect x="-5" y="-1" width="10" height="2" fill="url(#m)"/>\n'
    svg("fog.svg", 250, 50, 25, body, defs, "A band of ground mist, drawn small and stretched by its sprite.")


def tree():
    # A pine 1.2 wide and 3.6 tall standing on its foot at the bottom.
    rng = random.Random(5)
    body = poly([(-0.06, -1.8), (0.06, -1.8), (0.045, -0.9), (-0.045, -0.9)], "#05070d")
    tiers = 7
    for i in range(tiers):
        t = i / (tiers - 1)
        y0 = -1.45 + t * 2.7
        half = 0.58 * (1 - t) + 0.08
        top = y0 + 0.75 - 0.25 * t
        jag = [(-half, y0), (-half * 0.55, y0 + 0.08), (0, top), (half * 0.55, y0 + 0.08), (half, y0)]
        body += poly([(-half - 0.01, y0 - 0.02), (0, top + 0.02), (half + 0.01, y0 - 0.02)], "#2c3552")
        body += poly(jag, "#0a1020")
        # Needles hanging from each tier's edge.
        for k in range(6):
            x = rng.uniform(-half * 0.9, half * 0.9)
            body += poly([(x - 0.04, y0 + 0.02), (x, y0 - 0.09), (x + 0.04, y0 + 0.02)], "#0a1020")
    svg("tree.svg", 180, 540, 150, body, "",
        "A pine of the forest the intro runs through: a silhouette with a faint moonlit rim, its foot at the bottom.")


def grass():
    rng = random.Random(3)
    body = ""
    for i in range(22):
        x = rng.uniform(-0.32, 0.32)
        h = rng.uniform(0.12, 0.36)
        lean = rng.uniform(-0.12, 0.12)
        w = rng.uniform(0.015, 0.03)
        col = rng.choice(["#111a33", "#1a2a4a", "#0a1020"])
        body += poly([(x - w, -0.2), (x + lean, -0.2 + h), (x + w, -0.2)], col)
    svg("grass.svg", 120, 60, 150, body, "", "A tuft of wet grass by the path, its foot at the bottom.")


def house():
    # 6 x 6 units at 100 px, the foot at the bottom edge (y = -3).
    edge = "#2c3552"
    body = ""
    # Walls, roof and chimney, with a moonlit rim along the roof.
    body += poly([(-2.3, -3), (-2.3, -0.6), (2.3, -0.6), (2.3, -3)], "#0a1020")
    body += poly([(-2.75, -0.5), (0, 1.85), (2.75, -0.5)], edge)
    body += poly([(-2.6, -0.62), (0, 1.7), (2.6, -0.62)], "#05070d")
    body += poly([(1.25, 0.55), (1.25, 1.65), (1.65, 1.65), (1.65, 0.2)], "#0a1020")
    body += poly([(1.2, 1.62), (1.7, 1.62), (1.7, 1.75), (1.2, 1.75)], edge)
    # Boards on the walls.
    for i in range(10):
        y = -2.95 + i * 0.24
        body += f'<rect x="-2.3" y="{f(y)}" width="4.6" height="0.02" fill="#111a33"/>\n'
    # Porch: steps, posts and its little roof.
    body += poly([(-0.9, -3), (-0.9, -2.85), (0.9, -2.85), (0.9, -3)], "#111a33")
    body += poly([(-1.1, -1.05), (0, -0.75), (1.1, -1.05)], edge)
    for x in (-0.95, 0.95):
        body += f'<rect x="{f(x - 0.04)}" y="-2.85" width="0.08" height="1.8" fill="#111a33"/>\n'
    # Door and window frames; the panes are dark, their light is a sprite of its own.
    body += '<rect x="-0.42" y="-2.85" width="0.84" height="1.45" fill="#111a33"/>\n'
    body += '<rect x="-0.34" y="-2.85" width="0.68" height="1.37" fill="#05070d"/>\n'
    for cx, cy, w, h in ((-1.6, -1.75, 0.8, 0.95), (1.6, -1.75, 0.8, 0.95), (0, 0.3, 0.6, 0.7)):
        body += f'<rect x="{f(cx - w / 2 - 0.06)}" y="{f(cy - h / 2 - 0.06)}" width="{f(w + 0.12)}" height="{f(h + 0.12)}" fill="#1a2a4a"/>\n'
        body += f'<rect x="{f(cx - w / 2)}" y="{f(cy - h / 2)}" width="{f(w)}" height="{f(h)}" fill="#05070d"/>\n'
    svg("house.svg", 600, 600, 100, body, "",
        "The lonely house at the end of the run: a dark timber house with a porch, its windows dark; the lights are sprites of their own.")


def house_light():
    # The lit windows with their glow, over the house (same size and centre).
    defs = ('<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="1">'
            '<stop offset="0" stop-color="#ffc878" stop-opacity="0.5"/>'
            '<stop offset="1" stop-color="#ffb468" stop-opacity="0"/></radialGradient>')
    body = ""
    for cx, cy, w, h, lit in ((-1.6, -1.75, 0.8, 0.95, 1), (1.6, -1.75, 0.8, 0.95, 0.6), (0, 0.3, 0.6, 0.7, 0.8)):
        body += (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(w * 1.3)}" ry="{f(h * 1.1)}" '
                 f'fill="url(#g)" opacity="{lit}"/>\n')
        body += f'<rect x="{f(cx - w / 2)}" y="{f(cy - h / 2)}" width="{f(w)}" height="{f(h)}" fill="#ffc878" opacity="{lit}"/>\n'
        body += f'<rect x="{f(cx - 0.02)}" y="{f(cy - h / 2)}" width="0.04" height="{f(h)}" fill="#3a2618"/>\n'
        body += f'<rect x="{f(cx - w / 2)}" y="{f(cy - 0.02)}" width="{f(w)}" height="0.04" fill="#3a2618"/>\n'
    svg("light_house.svg", 480, 520, 100, body, defs,
        "The house's lit windows: warm light behind the cross bars, with a soft glow around each pane.")


def titlelight():
    defs = ('<radialGradient id="g" gradientUnits="userSpaceOnUse" cx="0" cy="0" r="0.6">'
            '<stop offset="0" stop-color="#fff1d0" stop-opacity="1"/>'
            '<stop offset="0.12" stop-color="#ffb468" stop-opacity="0.9"/>'
            '<stop offset="0.4" stop-color="#ff9d3c" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#ff9d3c" stop-opacity="0"/></radialGradient>')
    body = '<circle cx="0" cy="0" r="0.6" fill="url(#g)"/>\n'
    body += '<rect x="-0.05" y="-0.04" width="0.1" height="0.09" fill="#fff1d0"/>\n'
    svg("light_porch.svg", 180, 180, 150, body, defs,
        "The porch lamp over the door: a sodium bulb and its glow, flickering as a faulty lamp does.")


def haha():
    # In the outro the door stands open and a bear waits in it.
    defs = ('<radialGradient id="d" gradientUnits="userSpaceOnUse" cx="0" cy="-0.2" r="0.9">'
            '<stop offset="0" stop-color="#ffb468" stop-opacity="0.9"/>'
            '<stop offset="1" stop-color="#ff9d3c" stop-opacity="0.5"/></radialGradient>')
    body = '<rect x="-0.34" y="-0.685" width="0.68" height="1.37" fill="url(#d)"/>\n'
    # The bear: a broad shadow filling the doorway, ears, glowing eyes.
    body += ('<path d="M -0.3 -0.685 L -0.3 0.1 Q -0.3 0.38 -0.16 0.42 Q -0.2 0.6 -0.1 0.62 '
             'Q 0 0.66 0.1 0.62 Q 0.2 0.6 0.16 0.42 Q 0.3 0.38 0.3 0.1 L 0.3 -0.685 Z" fill="#05070d"/>\n')
    body += '<circle cx="-0.15" cy="0.64" r="0.06" fill="#05070d"/><circle cx="0.15" cy="0.64" r="0.06" fill="#05070d"/>\n'
    for x in (-0.06, 0.06):
        body += f'<circle cx="{x}" cy="0.5" r="0.035" fill="#ff3a3a" opacity="0.5"/>\n'
        body += f'<circle cx="{x}" cy="0.5" r="0.016" fill="#ffe0ee"/>\n'
    svg("haha.svg", 120, 220, 150, body, defs,
        "The outro's change to the house: the door stands open on a warm light, and a bear fills the doorway, its eyes shining.")


if __name__ == "__main__":
    sky()
    fog()
    tree()
    grass()
    house()
    house_light()
    titlelight()
    haha()
