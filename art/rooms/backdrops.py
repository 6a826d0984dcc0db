"""The rooms' backdrops: one wall-and-floor picture per room, shared by its two
sides (the back side shows it mirrored). Doors, windows, furniture and every
light are sprites of their own, so the backdrop only holds what never changes:
wallpaper, the dado and skirting, the floor, the corners of the side walls and
the darkness that gathers under the ceiling. The outermost unit fades to the
world camera's clear colour, so a 21:9 screen ends on dark navy, not on an edge.
"""

import math

import pics_guard
import pics_storage
from svgkit import Pic, Rng, f

W, H = 16.8, 9.6
FLOOR = -1.7  # where the back wall meets the floor
CEIL = 3.5  # where the back wall meets the ceiling
CORNER = 6.75  # where the back wall meets the side walls
CLEAR = "#05070e"  # the world camera's clear colour


def _floor_lines(p, vp_y, color, op, n_rays=15, n_rows=7, sw=0.02):
    """Perspective lines of a floor: rays from a vanishing point and rows that widen towards the viewer."""
    for i in range(-n_rays, n_rays + 1):
        x_bottom = i * 1.25
        t = (FLOOR - vp_y) / (-4.8 - vp_y)
        x_top = x_bottom * t
        p.line([(x_top, FLOOR), (x_bottom, -4.8)], color, sw, op)
    y, step = FLOOR, 0.22
    for _ in range(n_rows):
        y -= step
        step *= 1.45
        p.line([(-8.4, y), (8.4, y)], color, sw, op)


def _board_floor(p, base_a, base_b, seam, vp_y=1.6):
    """Wooden boards running away from the viewer."""
    p.rect(-8.4, -4.8, 16.8, FLOOR + 4.8, p.lin(0, FLOOR, 0, -4.8, [(0, base_a), (1, base_b)]))
    rng = Rng(77)
    for i in range(-22, 23):
        x_bottom = i * 0.78
        t = (FLOOR - vp_y) / (-4.8 - vp_y)
        x_top = x_bottom * t
        p.line([(x_top, FLOOR), (x_bottom, -4.8)], seam, 0.025, 0.85)
        # staggered butt joints of the boards
        for _ in range(2):
            s = rng.uni(0.1, 0.9)
            y = FLOOR + (-4.8 - FLOOR) * s
            xa = x_top + (x_bottom - x_top) * s
            xb = (i + 1) * 0.78 * t + ((i + 1) * 0.78 - (i + 1) * 0.78 * t) * s
            p.line([(xa, y), (xb, y)], seam, 0.02, 0.7)
    # worn sheen down the middle where guests walk
    p.ellipse(0, -3.3, 3.2, 1.2, p.rad(0, -3.3, 3.2, [(0, "#6a5040", 0.22), (1, "#6a5040", 0)], 1, 0.37))


def _carpet_floor(p, base_a, base_b, fleck, rng_seed):
    p.rect(-8.4, -4.8, 16.8, FLOOR + 4.8, p.lin(0, FLOOR, 0, -4.8, [(0, base_a), (1, base_b)]))
    rng = Rng(rng_seed)
    # a woven border and a faint worn path
    for _ in range(240):
        x = rng.uni(-8.4, 8.4)
        y = rng.uni(-4.8, FLOOR - 0.05)
        depth = (FLOOR - y) / 3.1
        p.ellipse(x, y, 0.03 + 0.05 * depth, 0.012 + 0.02 * depth, fleck, op=0.35)
    p.ellipse(0.4, -3.2, 3.6, 1.1, p.rad(0.4, -3.2, 3.6, [(0, "#000000", 0.0), (0.7, "#000000", 0.0),
                                                          (1, "#000000", 0)], 1, 0.3))


def _tile_floor(p, a, b, vp_y=1.6):
    """A perspective checker of linoleum tiles."""
    p.rect(-8.4, -4.8, 16.8, FLOOR + 4.8, a)
    cols = [i * 1.1 for i in range(-16, 17)]
    rows = [FLOOR]
    step = 0.2
    while rows[-1] > -4.8:
        rows.append(rows[-1] - step)
        step *= 1.38

    def x_at(xb, y):
        t = (y - vp_y) / (-4.8 - vp_y)
        return xb * t

    for r in range(len(rows) - 1):
        for c in range(len(cols) - 1):
            if (r + c) % 2:
                continue
            y0, y1 = rows[r], rows[r + 1]
            p.poly([(x_at(cols[c], y0), y0), (x_at(cols[c + 1], y0), y0),
                    (x_at(cols[c + 1], y1), y1), (x_at(cols[c], y1), y1)], b)


def _concrete_floor(p):
    p.rect(-8.4, -4.8, 16.8, FLOOR + 4.8, p.lin(0, FLOOR, 0, -4.8, [(0, "#2a2d33"), (1, "#1a1c21")]))
    rng = Rng(5)
    for _ in range(9):
        x, y = rng.uni(-6, 6), rng.uni(-4.2, -2.0)
        r = rng.uni(0.4, 1.1)
        p.ellipse(x, y, r, r * 0.3, p.rad(x, y, r, [(0, "#0f1013", 0.45), (1, "#0f1013", 0)], 1, 0.3))
    # expansion joints
    for xb in (-7.5, -2.5, 2.5, 7.5):
        t = (FLOOR - 1.6) / (-4.8 - 1.6)
        p.line([(xb * t, FLOOR), (xb, -4.8)], "#15171b", 0.03, 0.8)
    for y in (-2.35, -3.55):
        p.line([(-8.4, y), (8.4, y)], "#15171b", 0.03, 0.8)


# ---- wallpapers ---------------------------------------------------------

def _stripes(p):
    pat = (f'<rect width="0.6" height="1" fill="#1b3d48"/>'
           f'<rect x="0.08" width="0.2" height="1" fill="#21495a"/>'
           f'<rect x="0.36" width="0.018" height="1" fill="#6f8f7a" opacity="0.55"/>'
           f'<rect x="0.44" width="0.018" height="1" fill="#6f8f7a" opacity="0.35"/>')
    return p.pattern(0, 0, 0.6, 1, pat)


def _floral(p):
    petals = ""
    for cx, cy in ((0.2, 0.2), (0.55, 0.58)):
        for a in range(0, 360, 72):
            x = cx + 0.06 * math.cos(math.radians(a))
            y = cy + 0.06 * math.sin(math.radians(a))
            petals += f'<circle cx="{f(x)}" cy="{f(y)}" r="0.045" fill="#5e4466"/>'
        petals += f'<circle cx="{f(cx)}" cy="{f(cy)}" r="0.03" fill="#7a5a6a"/>'
        petals += (f'<path d="M{f(cx + 0.05)},{f(cy - 0.08)} q0.1,-0.06 0.16,0.02 q-0.1,0.03 -0.16,-0.02z" '
                   f'fill="#3d4a4c"/>')
    pat = f'<rect width="0.7" height="0.76" fill="#3b2d44"/>' + petals
    return p.pattern(0, 0, 0.7, 0.76, pat)


def _damask(p):
    d = ("M0.35,0.05 C0.55,0.2 0.6,0.45 0.35,0.7 C0.1,0.45 0.15,0.2 0.35,0.05z "
         "M0.35,0.18 C0.45,0.3 0.45,0.45 0.35,0.56 C0.25,0.45 0.25,0.3 0.35,0.18z")
    pat = (f'<rect width="0.7" height="0.75" fill="#243127"/>'
           f'<path d="{d}" fill="#2d3d31" fill-rule="evenodd"/>'
           f'<circle cx="0" cy="0.72" r="0.07" fill="#2d3d31"/><circle cx="0.7" cy="0.72" r="0.07" fill="#2d3d31"/>'
           f'<circle cx="0.35" cy="0.62" r="0.025" fill="#3b4d3a"/>')
    return p.pattern(0, 0, 0.7, 0.75, pat)


def _circles70(p):
    pat = (f'<rect width="0.9" height="0.9" fill="#3a2c1f"/>'
           f'<circle cx="0.45" cy="0.45" r="0.36" fill="#4a3824"/>'
           f'<circle cx="0.45" cy="0.45" r="0.25" fill="#3a2c1f"/>'
           f'<circle cx="0.45" cy="0.45" r="0.14" fill="#574226"/>'
           f'<circle cx="0" cy="0" r="0.1" fill="#2f2419"/><circle cx="0.9" cy="0" r="0.1" fill="#2f2419"/>'
           f'<circle cx="0" cy="0.9" r="0.1" fill="#2f2419"/><circle cx="0.9" cy="0.9" r="0.1" fill="#2f2419"/>')
    return p.pattern(0, 0, 0.9, 0.9, pat)


def _blocks(p):
    pat = (f'<rect width="1.2" height="0.6" fill="#283244"/>'
           f'<rect x="0.02" y="0.02" width="1.16" height="0.26" fill="#2e3a4e"/>'
           f'<rect x="-0.58" y="0.32" width="1.16" height="0.26" fill="#2c374a"/>'
           f'<rect x="0.62" y="0.32" width="1.16" height="0.26" fill="#2c374a"/>')
    return p.pattern(0, 0, 1.2, 0.6, pat)


def _planks(p):
    pat = (f'<rect width="0.55" height="4" fill="#2b2119"/>'
           f'<rect x="0.02" width="0.5" height="4" fill="#33271d"/>'
           f'<rect x="0.1" y="1.3" width="0.03" height="0.03" fill="#15100b"/>'
           f'<rect x="0.4" y="3.1" width="0.03" height="0.03" fill="#15100b"/>'
           f'<path d="M0.2,0.5 q0.06,0.3 0,0.7 M0.33,2.1 q-0.05,0.4 0,0.9" stroke="#281e16" '
           f'stroke-width="0.02" fill="none"/>')
    return p.pattern(0, 0, 0.55, 4, pat)


ROOMS = {
    "room_1": dict(paper=_stripes, dado=-0.35, wainscot=("#2c1d14", "#3b2719"), floor="carpet",
                   floor_cols=("#15202c", "#0b111b", "#2a3b4c"), ceil="#0d1420", skirting="#2a1c13",
                   stains=0, rug=("rect", "#3a1a22", "#6a4a30", "#2a1218"),
                   claws=(2.9, 2.6, "#6f8f7a")),
    "room_2": dict(paper=_floral, dado=None, frieze=True, wainscot=None, floor="boards",
                   floor_cols=("#2c1f17", "#130d09", "#0e0906"), ceil="#150f1a", skirting="#3a2a30",
                   stains=1, rug=("oval", "#2a3a5a", "#8a6a8a", "#4a5a7a")),
    "room_3": dict(paper=_damask, dado=-0.55, wainscot=("#1a2019", "#232b22"), floor="carpet",
                   floor_cols=("#1f281f", "#0d120d", "#33402f"), ceil="#0f140f", skirting="#1c2219",
                   stains=4, rug=("rect", "#2a2418", "#5a4a2a", "#1e1a10")),
    "room_4": dict(paper=_circles70, dado=None, wainscot=None, floor="carpet",
                   floor_cols=("#2b2118", "#110c08", "#45362a"), ceil="#150f0a", skirting="#2a1f16",
                   stains=2, rug=("oval", "#4a2a14", "#8a5a24", "#2a1a0c"),
                   claws=(-3.3, 2.7, "#6a5236")),
    "room_guard": dict(paper=_blocks, dado=-0.25, wainscot=("#1f3a3a", "#244444"), floor="tiles",
                       floor_cols=("#1f2430", "#2b3242", ""), ceil="#0c1018", skirting="#141a20", stains=1,
                       decor=((pics_guard.noticeboard, 3.7, 0.95),)),
    "room_storage": dict(paper=_planks, dado=None, wainscot=None, floor="concrete",
                         floor_cols=("", "", ""), ceil="#0e0b08", skirting="#1a140e", stains=0,
                         decor=((pics_storage.pegboard, 1.3, 0.95),)),
}


def _frieze(p, y0, y1):
    """A nursery border of little trains at shoulder height."""
    p.rect(-8.4, y0, 16.8, y1 - y0, "#2c2233")
    p.rect(-8.4, y0, 16.8, 0.035, "#5a4a5e")
    p.rect(-8.4, y1 - 0.035, 16.8, 0.035, "#5a4a5e")
    h = y1 - y0
    x = -8.4
    while x < 8.4:
        base = y0 + h * 0.22
        # engine
        p.rect(x + 0.05, base, 0.5, h * 0.34, "#4d3b58")
        p.rect(x + 0.35, base + h * 0.3, 0.2, h * 0.28, "#4d3b58")
        p.rect(x + 0.1, base + h * 0.34, 0.08, h * 0.18, "#4d3b58")
        for wx in (x + 0.15, x + 0.43):
            p.circle(wx, base, h * 0.1, "#3a2c44")
        # wagons
        for k in range(2):
            wx0 = x + 0.65 + k * 0.5
            p.rect(wx0, base, 0.42, h * 0.3, "#44344f")
            for wx in (wx0 + 0.1, wx0 + 0.32):
                p.circle(wx, base, h * 0.09, "#3a2c44")
        p.line([(x, base - h * 0.1), (x + 1.7, base - h * 0.1)], "#3a2c44", 0.02)
        x += 1.9


def _stain(p, rng):
    """A water stain: a few overlapping blotches with a darker tide line, and a drip below."""
    x = rng.uni(-5.5, 5.5)
    y = rng.uni(2.2, 3.2)
    for k in range(4):
        bx, by = x + rng.uni(-0.35, 0.35), y + rng.uni(-0.2, 0.2)
        r = rng.uni(0.3, 0.6)
        p.ellipse(bx, by, r, r * rng.uni(0.55, 0.8), p.rad(bx, by, r, [(0, "#2a2414", 0.12), (0.8, "#2a2414", 0.16),
                                                                    (0.93, "#3a2e16", 0.3), (1, "#3a2e16", 0)]))
    p.path(f"M{f(x + 0.05)},{f(y - 0.4)} q0.04,-0.5 -0.02,-1.1 q-0.01,-0.2 0.02,-0.3", None, "#2a2414", 0.05, 0.3)


def _claws(p, x, y, paper_hi):
    """Four claw marks dragged down the wallpaper: torn edges over the darker plaster."""
    for k in range(4):
        x0 = x + k * 0.16
        d = f"M{f(x0)},{f(y)} C{f(x0 + 0.03)},{f(y - 0.4)} {f(x0 + 0.1)},{f(y - 0.8)} {f(x0 + 0.16)},{f(y - 1.15 + k * 0.06)}"
        p.path(d, None, "#0e0a08", 0.06 - k * 0.006, 0.85)
        p.path(d, None, paper_hi, 0.012, 0.5, extra='transform="translate(0.035 0.01)"')


def _rug(p, kind, a, b, c):
    """A rug on the floor in front of the wall, drawn in the floor's perspective."""
    y0, y1 = -2.25, -3.7
    if kind == "oval":
        p.ellipse(0, (y0 + y1) / 2, 3.6, 0.62, a)
        p.ellipse(0, (y0 + y1) / 2, 3.3, 0.52, None, b, 0.06)
        p.ellipse(0, (y0 + y1) / 2, 2.6, 0.36, None, c, 0.04)
        p.ellipse(0, (y0 + y1) / 2, 1.2, 0.16, b)
    else:
        p.poly([(-3.2, y0), (3.2, y0), (3.8, y1), (-3.8, y1)], a)
        p.poly([(-2.95, y0 - 0.1), (2.95, y0 - 0.1), (3.45, y1 + 0.15), (-3.45, y1 + 0.15)], None, b, 0.06)
        p.poly([(-2.6, y0 - 0.25), (2.6, y0 - 0.25), (3.0, y1 + 0.35), (-3.0, y1 + 0.35)], c, op=0.6)
        for i in range(-3, 4):
            p.poly([(i * 0.7, y0 - 0.35), (i * 0.7 + 0.3, (y0 + y1) / 2), (i * 0.8, y1 + 0.45),
                    (i * 0.7 - 0.3, (y0 + y1) / 2)], b, op=0.5)
        for x in range(-19, 20):
            xx = x * 0.2
            p.line([(xx * 1.19, y1), (xx * 1.19, y1 - 0.08)], b, 0.02, 0.7)
    p.ellipse(0, (y0 + y1) / 2 + 0.2, 3.4, 0.5, p.rad(0, (y0 + y1) / 2 + 0.2, 3.4, [(0, "#000000", 0),
                                                                                  (1, "#000000", 0)], 1, 0.15))


def backdrop(room):
    cfg = ROOMS[room]
    p = Pic(W, H, comment=f"{room}: back wall, floor and ceiling; every object is a sprite of its own")
    # wall
    p.rect(-8.4, FLOOR, 16.8, CEIL - FLOOR + 0.1, cfg["paper"](p))
    if cfg.get("frieze"):
        _frieze(p, 0.75, 1.15)
    rng = Rng(sum(map(ord, room)) * 97)
    for _ in range(cfg["stains"]):
        _stain(p, rng)
    if cfg.get("claws"):
        _claws(p, *cfg["claws"])
    if room == "room_3":
        # paper peeling from the wall near the ceiling
        p.path("M-5.2,3.5 L-4.4,3.5 L-4.55,2.7 Q-4.9,2.45 -5.0,2.9 Z", "#1a1a14", op=0.85)
        p.path("M-4.55,2.7 Q-4.9,2.45 -5.0,2.9 Q-4.7,2.5 -4.35,2.55 Z", "#3e4d3a")
    if cfg["wainscot"]:
        top = cfg["dado"]
        a, b = cfg["wainscot"]
        p.rect(-8.4, FLOOR, 16.8, top - FLOOR, p.lin(0, top, 0, FLOOR, [(0, b), (1, a)]))
        x = -8.4
        while x < 8.4:
            p.rect(x + 0.12, FLOOR + 0.32, 0.96, top - FLOOR - 0.55, None, "#000000", 0.03, 0.35)
            p.line([(x + 0.12, top - 0.23), (x + 1.08, top - 0.23)], "#ffffff", 0.015, 0.06)
            x += 1.2
        p.rect(-8.4, top - 0.03, 16.8, 0.1, "#4a3526" if room != "room_guard" else "#2f5252")
        p.rect(-8.4, top + 0.05, 16.8, 0.02, "#c8a070" if room != "room_guard" else "#5a8080", op=0.35)
    # Things hung on the wall that never change. The back side shows the backdrop mirrored, so each
    # also hangs at the mirrored place there: its layout keeps that place free or hides it.
    for draw, x, y in cfg.get("decor", ()):
        p.embed(draw(), x, y)
    # ceiling and cornice
    p.rect(-8.4, CEIL, 16.8, 4.8 - CEIL, p.lin(0, CEIL, 0, 4.8, [(0, cfg["ceil"]), (1, "#04060b")]))
    p.rect(-8.4, CEIL - 0.12, 16.8, 0.14, "#141c2a", op=0.9)
    p.rect(-8.4, CEIL - 0.14, 16.8, 0.025, "#8fb3c4", op=0.12)
    # floor
    fa, fb, fc = cfg["floor_cols"]
    if cfg["floor"] == "carpet":
        _carpet_floor(p, fa, fb, fc, sum(map(ord, room)))
    elif cfg["floor"] == "boards":
        _board_floor(p, fa, fb, fc)
    elif cfg["floor"] == "tiles":
        _tile_floor(p, fa, fb)
    else:
        _concrete_floor(p)
    if cfg.get("rug"):
        _rug(p, *cfg["rug"])
    # skirting board
    p.rect(-8.4, FLOOR - 0.02, 16.8, 0.2, cfg["skirting"])
    p.rect(-8.4, FLOOR + 0.16, 16.8, 0.025, "#ffffff", op=0.07)
    p.rect(-8.4, FLOOR - 0.08, 16.8, 0.06, "#000000", op=0.45)
    # side walls: the room's corners at the far left and right
    for s in (-1, 1):
        xc = s * CORNER
        xe = s * 8.4
        p.poly([(xc, FLOOR), (xc, CEIL), (xe, CEIL + 0.9), (xe, FLOOR - 1.4)],
               p.lin(xc, 0, xe, 0, [(0, "#000000", 0.35), (1, "#000000", 0.7)]))
        p.line([(xc, FLOOR), (xc, CEIL)], "#000000", 0.04, 0.5)
        p.poly([(xc, FLOOR), (xe, FLOOR - 1.4), (xe, -4.8), (xc, -4.8)], "#000000", op=0.25)
    # the night gathers under the ceiling and in the corners; the middle of the wall holds the lamp's light
    p.rect(-8.4, -4.8, 16.8, 9.6, p.lin(0, 4.8, 0, -4.8, [(0, "#02040a", 0.65), (0.3, "#02040a", 0.15),
                                                           (0.55, "#02040a", 0.0), (0.75, "#02040a", 0.15),
                                                           (1, "#02040a", 0.55)]))
    p.rect(-8.4, -4.8, 16.8, 9.6, p.rad(0, 0.2, 8.0, [(0, "#ffd8a0", 0.06), (0.55, "#02040a", 0.05),
                                                       (1, "#02040a", 0.55)], 1, 0.62))
    # the outermost unit fades to the clear colour
    p.rect(-8.4, -4.8, 1.2, 9.6, p.lin(-8.4, 0, -7.2, 0, [(0, CLEAR, 1), (1, CLEAR, 0)]))
    p.rect(7.2, -4.8, 1.2, 9.6, p.lin(8.4, 0, 7.2, 0, [(0, CLEAR, 1), (1, CLEAR, 0)]))
    p.rect(-8.4, 3.9, 16.8, 0.9, p.lin(0, 4.8, 0, 3.9, [(0, CLEAR, 1), (1, CLEAR, 0)]))
    p.rect(-8.4, -4.8, 16.8, 0.9, p.lin(0, -4.8, 0, -3.9, [(0, CLEAR, 1), (1, CLEAR, 0)]))
    return p
