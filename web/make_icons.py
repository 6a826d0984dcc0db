#!/usr/bin/env python3
"""Makes the installed app's icons from the game's own pictures.

Each icon is one SVG laid out here from pictures of art/ (the night sky of
the opening, the lonely house with its lit windows and porch lamp, and a
pair of eyes in the dark in front of it), each picture placed
whole as a symbol, and rendered by tools/art/render_picture.sh as the
game's pictures are.

  icon-192.png, icon-512.png   the launcher's icon (purpose "any")
  icon-maskable-512.png        the same picture with its content inside the
                               middle 80% circle that Android's masks keep

  make_icons.py --art ART --render RENDER_PICTURE_SH --tools RSVG PNGQUANT CONVERT ADVPNG --out DIR
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# The pieces, in drawing order: picture, then its box in a 100 x 100 square
# (x, y from the top left, width; the height follows the picture's shape).
PIECES = (
    ("intro/sky.jpg.svg", None),  # the whole square, cut to fill it
    ("intro/house.svg", (8, 14, 84)),
    ("intro/light_house.svg", (16.4, 22.6, 67.2)),
    ("intro/light_porch.svg", (39.5, 55.5, 21)),
    ("yard/evil_eyes.svg", (24, 77, 52)),
)

ROOT = re.compile(r"<svg\b[^>]*>", re.S)
SIZE = re.compile(r'\b(width|height)="(\d+(?:\.\d+)?)(?:px)?"')
IDS = re.compile(r'\bid="([^"]+)"')


def picture(path, tag):
    """The picture's SVG text without its root's own size, its ids made
    distinct by tag, and its width and height in pixels."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = ROOT.search(text)
    if not root:
        sys.exit("make_icons: %s has no <svg> element" % path)
    size = dict((k, float(v)) for k, v in SIZE.findall(root.group(0)))
    if "width" not in size or "height" not in size:
        sys.exit("make_icons: the <svg> of %s needs a width and height" % path)
    for name in set(IDS.findall(text)):
        new = "%s-%s" % (tag, name)
        text = text.replace('id="%s"' % name, 'id="%s"' % new)
        text = text.replace("url(#%s)" % name, "url(#%s)" % new)
        text = text.replace('href="#%s"' % name, 'href="#%s"' % new)
    inner = text[root.end():text.rindex("</svg>")]
    return inner, size["width"], size["height"]


def icon_svg(art, side, inset):
    """The icon as SVG text, side pixels square; the pieces other than the
    sky sit in the middle (1 - 2 * inset) of it."""
    symbols, uses = [], []
    for i, (name, box) in enumerate(PIECES):
        tag = "p%d" % i
        inner, w, h = picture(os.path.join(art, name), tag)
        if box is None:
            x, y, bw, bh, fit = 0, 0, 100, 100, "xMidYMid slice"
        else:
            x, y, bw = box
            bh = bw * h / w
            fit = "xMidYMid meet"
            scale = 1 - 2 * inset
            x, y, bw, bh = 50 + (x - 50) * scale, 50 + (y - 50) * scale, bw * scale, bh * scale
        # Symbols, not nested <svg> elements: render_picture.sh reads the
        # picture's size from the one <svg> element.
        symbols.append('<symbol id="%s" viewBox="0 0 %g %g" preserveAspectRatio="%s" overflow="hidden">%s</symbol>'
                       % (tag, w, h, fit, inner))
        uses.append('<use href="#%s" xlink:href="#%s" x="%.3f" y="%.3f" width="%.3f" height="%.3f"/>'
                    % (tag, tag, x, y, bw, bh))
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 100 100">\n<defs>%s</defs>\n%s\n</svg>\n'
            % (side, side, "\n".join(symbols), "\n".join(uses)))


ICONS = (("icon-192.png", 192, 0.0), ("icon-512.png", 512, 0.0), ("icon-maskable-512.png", 512, 0.1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--art", required=True, help="the repository's art/ folder")
    parser.add_argument("--render", required=True, help="tools/art/render_picture.sh")
    parser.add_argument("--tools", nargs=4, required=True, metavar=("RSVG", "PNGQUANT", "CONVERT", "ADVPNG"))
    parser.add_argument("--out", required=True, help="the folder the icons go to")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="nw-icons-") as scratch:
        for name, side, inset in ICONS:
            source = os.path.join(scratch, name[:-4] + ".svg")
            with open(source, "w", encoding="utf-8") as f:
                f.write(icon_svg(args.art, side, inset))
            run = subprocess.run(["sh", args.render, *args.tools, source, os.path.join(args.out, name)],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, check=False)
            if run.returncode != 0:
                sys.exit("make_icons: %s did not render: %s" % (name, run.stderr.strip()))


if __name__ == "__main__":
    main()
