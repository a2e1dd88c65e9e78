#!/usr/bin/env python3
"""Writes the art of what happens on a board into content/art/ (run from the repository root, after
scripts/obstacle_art.py and scripts/block_art.py, whose drawings some action states are made from):
crush bursts, combination pieces, collect flights, text effects, the cell and its layers, the
obstacles' action states, the portals, the score digits and the bought-item flights; and the level
editor's cell and rotation marks, which show the same board.

Same look as the chips: gradient bodies, dark outlines and a gloss. A burst is one particle of the
engine's spray (the particle system moves, turns and fades it), so it is a single shard; an effect
that its spawner moves is one frame. The rasteriser draws no text: lettering is a stroke alphabet
drawn three times (outline, body, shine)."""
import math
import os
import re

from obstacle_art import COLOURS, GLOSS, HEAD, radial, svg, write

OUT = os.path.join("content", "art")
LETTERS = "ROYGBP"
COLOUR_NAMES = ["Red", "Orange", "Yellow", "Green", "Blue", "Purple"]
RAINBOW = ["#e53935", "#fb8c00", "#fdd835", "#43a047", "#1e88e5", "#8e24aa"]


def sized(width, height, defs, body):
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n')
    return head + "  <defs>\n" + defs + GLOSS + "  </defs>\n" + body + "</svg>\n"


def linear(name, top, bottom, vertical=True, opacity=(1, 1)):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    return (f'    <linearGradient id="{name}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">\n'
            f'      <stop offset="0" stop-color="{top}" stop-opacity="{opacity[0]}"/>\n'
            f'      <stop offset="1" stop-color="{bottom}" stop-opacity="{opacity[1]}"/>\n'
            '    </linearGradient>\n')


def glow(name, colour, inner="#ffffff"):
    return (f'    <radialGradient id="{name}" cx="50%" cy="50%" r="50%">\n'
            f'      <stop offset="0" stop-color="{inner}" stop-opacity="1"/>\n'
            f'      <stop offset="0.35" stop-color="{colour}" stop-opacity="0.9"/>\n'
            f'      <stop offset="1" stop-color="{colour}" stop-opacity="0"/>\n'
            '    </radialGradient>\n')


def star_points(cx, cy, outer, inner, n, turn=-90.0):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(cx, cy, outer, inner, n, fill, stroke="none", width=0, extra=""):
    return (f'  <polygon points="{star_points(cx, cy, outer, inner, n)}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{width}" stroke-linejoin="round"{extra}/>\n')


def sparkle(cx, cy, r, opacity=1.0):
    return star(cx, cy, r, r * 0.22, 4, "#ffffff", extra=f' fill-opacity="{opacity}"')


def colour(i):
    return COLOURS[i][1:]  # light, mid, dark, outline


# Existing drawings reused for action states: their defs and body, wrapped in a transform.
def parts(name):
    with open(os.path.join(OUT, name + ".svg")) as f:
        text = f.read()
    defs = re.search(r"<defs>\n(.*?)  </defs>\n", text, re.S).group(1)
    defs = re.sub(r'    <linearGradient id="gloss".*?</linearGradient>\n', "", defs, flags=re.S)
    body = text[text.index("</defs>\n") + len("</defs>\n"):text.rindex("</svg>")]
    return defs, body


def wrap(name, transform="", opacity=1.0, defs_extra="", before="", after=""):
    defs, body = parts(name)
    group = f'  <g transform="{transform}" opacity="{opacity}">\n{body}  </g>\n'
    return svg(defs + defs_extra, before + group + after)


# --- lettering -------------------------------------------------------------------------------------

def _ellipse(cx, cy, rx, ry, steps=18):
    return [(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
            for i in range(steps + 1)]


_P = [(0, 1), (0, 0), (0.65, 0), (0.95, 0.14), (0.95, 0.36), (0.65, 0.5), (0, 0.5)]
_SIX = [(0.85, 0.05), (0.5, 0), (0.15, 0.2), (0, 0.6), (0.1, 0.9), (0.5, 1), (0.9, 0.9), (1, 0.68),
        (0.85, 0.48), (0.5, 0.42), (0.15, 0.5), (0.02, 0.65)]
GLYPHS = {  # strokes in a box of width w (second item) and height 1
    "A": ([[(0, 1), (0.5, 0), (1, 1)], [(0.2, 0.64), (0.8, 0.64)]], 0.9),
    "D": ([[(0, 0), (0, 1), (0.5, 1), (0.9, 0.8), (1, 0.5), (0.9, 0.2), (0.5, 0), (0, 0)]], 0.85),
    "E": ([[(0.9, 0), (0, 0), (0, 1), (0.9, 1)], [(0, 0.5), (0.7, 0.5)]], 0.75),
    "F": ([[(0.9, 0), (0, 0), (0, 1)], [(0, 0.5), (0.7, 0.5)]], 0.75),
    "H": ([[(0, 0), (0, 1)], [(1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]], 0.85),
    "I": ([[(0.5, 0), (0.5, 1)]], 0.3),
    "L": ([[(0, 0), (0, 1), (0.85, 1)]], 0.7),
    "M": ([[(0, 1), (0, 0), (0.5, 0.6), (1, 0), (1, 1)]], 1.0),
    "O": ([_ellipse(0.5, 0.5, 0.5, 0.5)], 0.95),
    "P": ([_P], 0.8),
    "R": ([_P, [(0.5, 0.5), (1, 1)]], 0.85),
    "S": ([[(0.95, 0.14), (0.72, 0.01), (0.3, 0.01), (0.05, 0.18), (0.08, 0.38), (0.5, 0.5), (0.92, 0.62),
            (0.95, 0.84), (0.7, 0.99), (0.26, 0.99), (0.03, 0.85)]], 0.8),
    "T": ([[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]], 0.85),
    "U": ([[(0, 0), (0, 0.68), (0.18, 0.97), (0.82, 0.97), (1, 0.68), (1, 0)]], 0.85),
    "V": ([[(0, 0), (0.5, 1), (1, 0)]], 0.9),
    "W": ([[(0, 0), (0.25, 1), (0.5, 0.35), (0.75, 1), (1, 0)]], 1.15),
    "X": ([[(0, 0), (1, 1)], [(1, 0), (0, 1)]], 0.85),
    "Y": ([[(0, 0), (0.5, 0.5), (1, 0)], [(0.5, 0.5), (0.5, 1)]], 0.9),
    "!": ([[(0.5, 0), (0.5, 0.62)], [(0.5, 0.97), (0.5, 0.975)]], 0.3),
    "+": ([[(0.5, 0.18), (0.5, 0.82)], [(0.12, 0.5), (0.88, 0.5)]], 0.8),
    " ": ([], 0.45),
    "0": ([_ellipse(0.5, 0.5, 0.48, 0.5)], 0.8),
    "1": ([[(0.15, 0.22), (0.6, 0), (0.6, 1)]], 0.6),
    "2": ([[(0.05, 0.2), (0.3, 0.02), (0.75, 0.02), (0.95, 0.25), (0.85, 0.5), (0.05, 1), (1, 1)]], 0.8),
    "3": ([[(0.05, 0.12), (0.35, 0), (0.8, 0.03), (0.95, 0.22), (0.8, 0.45), (0.4, 0.5), (0.85, 0.55),
            (1, 0.78), (0.8, 0.97), (0.35, 1), (0.03, 0.88)]], 0.8),
    "4": ([[(0.75, 1), (0.75, 0), (0, 0.7), (1, 0.7)]], 0.8),
    "5": ([[(0.95, 0), (0.1, 0), (0.05, 0.45), (0.5, 0.38), (0.9, 0.5), (1, 0.75), (0.8, 0.97), (0.35, 1),
            (0.03, 0.88)]], 0.8),
    "6": ([_SIX], 0.8),
    "7": ([[(0, 0), (1, 0), (0.4, 1)]], 0.8),
    "8": ([[(0.5, 0.48), (0.15, 0.35), (0.1, 0.15), (0.5, 0), (0.9, 0.15), (0.85, 0.35), (0.5, 0.48),
            (0.1, 0.62), (0.05, 0.85), (0.5, 1), (0.95, 0.85), (0.9, 0.62), (0.5, 0.48)]], 0.8),
    "9": ([[(1 - x, 1 - y) for x, y in _SIX]], 0.8),
}


def lettering(text, cx, cy, height, fill, outline, width):
    """Strokes of `text` centred on (cx, cy): a dark outline, the body in `fill`, then a shine."""
    gap = 0.28 * height
    total = sum(GLYPHS[c][1] * height for c in text) + gap * (len(text) - 1)
    x = cx - total / 2
    lines = []
    for c in text:
        strokes, w = GLYPHS[c]
        for stroke in strokes:
            pts = " ".join(f"{x + px * w * height:.1f},{cy - height / 2 + py * height:.1f}" for px, py in stroke)
            lines.append(pts)
        x += w * height + gap
    out = []
    for paint, sw, extra in ((outline, width + 10, ""), (fill, width, ""),
                             ("#ffffff", width * 0.28, ' stroke-opacity="0.55" transform="translate(-1.5 -2.5)"')):
        for pts in lines:
            out.append(f'  <polyline points="{pts}" fill="none" stroke="{paint}" stroke-width="{sw:.1f}" '
                       f'stroke-linecap="round" stroke-linejoin="round"{extra}/>\n')
    return "".join(out)


def text_effect(name, rows, top, bottom, outline, burst):
    defs = (f'    <linearGradient id="ink" x1="0" y1="0" x2="0" y2="256" gradientUnits="userSpaceOnUse">\n'
            f'      <stop offset="0" stop-color="{top}"/>\n      <stop offset="1" stop-color="{bottom}"/>\n'
            '    </linearGradient>\n' + glow("halo", burst))
    body = '  <ellipse cx="128" cy="128" rx="126" ry="96" fill="url(#halo)" fill-opacity="0.55"/>\n'
    body += "".join(sparkle(x, y, r) for x, y, r in ((30, 52, 14), (226, 70, 11), (214, 206, 15), (44, 196, 9)))
    n = len(rows)
    h = 62 if n == 1 else 52
    for i, row in enumerate(rows):
        cy = 128 + (i - (n - 1) / 2) * (h + 26)
        longest = sum(GLYPHS[c][1] for c in row) + 0.28 * (len(row) - 1)
        size = min(h, 216 / longest)
        body += lettering(row, 128, cy, size, "url(#ink)", outline, max(9, size * 0.24))
    write(name, sized(256, 256, defs, body))


# --- bursts: one particle each --------------------------------------------------------------------

def shard(i):
    light, mid, dark, line = colour(i)
    return svg(radial("body", light, mid, dark),
               '  <path d="M64 8 L104 36 L116 82 L74 120 L26 104 L12 52 Z" fill="url(#body)" '
               f'stroke="{line}" stroke-width="6" stroke-linejoin="round"/>\n'
               '  <path d="M40 40 L64 24 L84 38" fill="none" stroke="#ffffff" stroke-opacity="0.75" '
               'stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>\n'
               + sparkle(88, 86, 16, 0.9))


def bomb_spark(i):
    light, mid, dark, line = colour(i)
    return svg(glow("hot", mid, light),
               '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
               + star(64, 64, 54, 22, 8, mid, line, 4)
               + star(64, 64, 30, 12, 8, "#fff8e1")
               + '  <circle cx="64" cy="64" r="9" fill="#ffffff"/>\n')


def streak(i, vertical):
    light, mid, dark, line = colour(i)
    shape = ('  <path d="M2 64 Q40 46 64 44 Q100 46 126 64 Q100 82 64 84 Q40 82 2 64 Z" fill="url(#body)" '
             f'stroke="{line}" stroke-width="4"/>\n'
             '  <path d="M14 64 Q60 56 114 64 Q60 72 14 64 Z" fill="#ffffff" fill-opacity="0.9"/>\n')
    group = f'  <g transform="rotate(90 64 64)">\n{shape}  </g>\n' if vertical else shape
    return svg(linear("body", light, dark), group)


def square_shard(i):
    light, mid, dark, line = colour(i)
    return svg(radial("body", light, mid, dark),
               '  <rect x="18" y="18" width="92" height="92" rx="18" transform="rotate(18 64 64)" fill="url(#body)" '
               f'stroke="{line}" stroke-width="6"/>\n'
               '  <path d="M36 44 Q50 30 70 30" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="8" '
               'stroke-linecap="round"/>\n' + sparkle(86, 84, 18))


def twinkle(i):
    light, mid, dark, line = colour(i)
    return svg(glow("hot", mid, light), '  <circle cx="64" cy="64" r="60" fill="url(#hot)"/>\n'
               + star(64, 64, 58, 12, 4, light, line, 3) + star(64, 64, 30, 8, 4, "#ffffff"))


def flare(name, core, rim, shape):
    body = f'  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
    if shape == "star":
        body += star(64, 64, 60, 24, 10, rim, "#bf360c", 3) + star(64, 64, 34, 14, 10, core)
    elif shape in ("h", "v", "hv"):
        bar = ('  <rect x="0" y="46" width="128" height="36" rx="18" fill="url(#beam)"/>\n'
               '  <rect x="4" y="58" width="120" height="12" rx="6" fill="#ffffff"/>\n')
        if shape in ("h", "hv"):
            body += bar
        if shape in ("v", "hv"):
            body += f'  <g transform="rotate(90 64 64)">\n{bar}  </g>\n'
    else:  # rainbow
        body += "".join(star(64, 64, 60 - 8 * k, 26 - 3 * k, 6, RAINBOW[k], extra=f' transform="rotate({k * 10} 64 64)"')
                        for k in range(6))
    body += '  <circle cx="64" cy="64" r="10" fill="#ffffff"/>\n'
    write(name, svg(glow("hot", rim, core) + linear("beam", rim, core), body))


def droplet(name, light, mid, dark, line, spots=True):
    body = ('  <path d="M64 8 Q100 60 100 82 A36 36 0 0 1 28 82 Q28 60 64 8 Z" fill="url(#body)" '
            f'stroke="{line}" stroke-width="6" stroke-linejoin="round"/>\n'
            '  <ellipse cx="50" cy="74" rx="8" ry="16" fill="url(#gloss)"/>\n')
    if spots:
        body += f'  <circle cx="78" cy="96" r="6" fill="{light}" fill-opacity="0.8"/>\n'
    write(name, svg(radial("body", light, mid, dark), body))


def splat(name, light, mid, dark, line):
    pts = []
    for k in range(16):
        r = 54 if k % 2 == 0 else 34 + (k * 7) % 12
        a = math.radians(k * 22.5)
        pts.append(f"{64 + r * math.cos(a):.1f},{64 + r * math.sin(a):.1f}")
    write(name, svg(radial("body", light, mid, dark),
                    f'  <polygon points="{" ".join(pts)}" fill="url(#body)" stroke="{line}" stroke-width="5" '
                    'stroke-linejoin="round"/>\n'
                    '  <ellipse cx="52" cy="46" rx="18" ry="9" fill="url(#gloss)"/>\n'))


def fragment(name, light, mid, dark, line, kind):
    if kind == "ribbon":
        shape = ('  <path d="M10 48 Q40 30 64 50 Q88 70 118 52 L118 80 Q88 98 64 78 Q40 58 10 76 Z" fill="url(#body)" '
                 f'stroke="{line}" stroke-width="5" stroke-linejoin="round"/>\n'
                 '  <path d="M16 58 Q40 42 64 60 Q88 78 112 62" fill="none" stroke="#ffffff" stroke-opacity="0.5" '
                 'stroke-width="4"/>\n')
    elif kind == "button":
        shape = ('  <path d="M64 14 A50 50 0 0 1 114 64 L64 64 Z" fill="url(#body)" '
                 f'stroke="{line}" stroke-width="5" stroke-linejoin="round"/>\n'
                 '  <path d="M20 80 A46 46 0 0 0 56 116 L62 74 Z" fill="url(#body)" '
                 f'stroke="{line}" stroke-width="5" stroke-linejoin="round"/>\n'
                 f'  <circle cx="82" cy="44" r="6" fill="{line}"/>\n')
    elif kind == "thread":
        shape = ('  <path d="M14 96 Q30 20 64 60 Q98 100 114 30" fill="none" '
                 f'stroke="{line}" stroke-width="16" stroke-linecap="round"/>\n'
                 '  <path d="M14 96 Q30 20 64 60 Q98 100 114 30" fill="none" stroke="url(#body)" stroke-width="10" '
                 'stroke-linecap="round"/>\n')
    else:  # crumb
        shape = ('  <path d="M22 40 L60 18 L104 36 L110 82 L70 112 L24 92 Z" fill="url(#body)" '
                 f'stroke="{line}" stroke-width="5" stroke-linejoin="round"/>\n'
                 f'  <circle cx="50" cy="56" r="5" fill="{line}"/>\n  <circle cx="78" cy="78" r="5" fill="{line}"/>\n')
    write(name, svg(radial("body", light, mid, dark), shape + sparkle(100, 100, 14, 0.9)))


# --- flights and glows ----------------------------------------------------------------------------

def comet(name, light, mid, square=False):
    head = (f'  <rect x="58" y="40" width="48" height="48" rx="10" transform="rotate(45 82 64)" fill="{mid}" '
            'stroke="#ffffff" stroke-width="5"/>\n' if square else
            f'  <circle cx="82" cy="64" r="26" fill="{mid}" stroke="#ffffff" stroke-width="5"/>\n')
    write(name, svg(glow("hot", mid, light) + linear("tail", mid, "#ffffff", vertical=False, opacity=(0, 0.9)),
                    '  <path d="M4 64 L72 36 L72 92 Z" fill="url(#tail)"/>\n'
                    '  <circle cx="82" cy="64" r="44" fill="url(#hot)"/>\n' + head
                    + '  <circle cx="74" cy="56" r="8" fill="#ffffff" fill-opacity="0.85"/>\n'))


def orb_glow(name, colour_hex, inner="#ffffff", ring=True):
    body = '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
    if ring:
        body += f'  <circle cx="64" cy="64" r="40" fill="none" stroke="{colour_hex}" stroke-width="6" stroke-opacity="0.8"/>\n'
    body += sparkle(64, 64, 30) + sparkle(30, 34, 10, 0.8) + sparkle(98, 92, 12, 0.8)
    write(name, svg(glow("hot", colour_hex, inner), body))


def portal(i):
    light, mid, dark, line = colour(i)
    # A swirl: rings that shrink and turn toward the bright centre.
    rings = "".join(f'  <ellipse cx="64" cy="{64 + 3 * k}" rx="{58 - 12 * k}" ry="{50 - 11 * k}" fill="none" '
                    f'stroke="{c}" stroke-width="{9 - k}" transform="rotate({k * 14 - 20} 64 64)"/>\n'
                    for k, c in enumerate((line, mid, light, "#ffffff")))
    write(f"EffPotal{LETTERS[i]}", svg(glow("hot", mid, "#ffffff"),
                                       '  <circle cx="64" cy="64" r="60" fill="url(#hot)" fill-opacity="0.7"/>\n'
                                       + rings + '  <circle cx="64" cy="68" r="10" fill="#ffffff"/>\n'))


def rainbow_ball(cx, cy, r):
    out = ""
    for k in range(6):
        a0, a1 = math.radians(k * 60 - 90), math.radians(k * 60 - 30)
        out += (f'  <path d="M{cx} {cy} L{cx + r * math.cos(a0):.1f} {cy + r * math.sin(a0):.1f} '
                f'A{r} {r} 0 0 1 {cx + r * math.cos(a1):.1f} {cy + r * math.sin(a1):.1f} Z" fill="{RAINBOW[k]}"/>\n')
    return (out + f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="#3a1450" stroke-width="5"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.42:.1f}" fill="#ffffff" fill-opacity="0.85"/>\n'
            f'  <ellipse cx="{cx - r * 0.2:.1f}" cy="{cy - r * 0.55:.1f}" rx="{r * 0.5:.1f}" ry="{r * 0.22:.1f}" '
            'fill="url(#gloss)"/>\n')


def bolt(x1, y1, x2, y2, colour_hex, width=7):
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2
    nx, ny = -(y2 - y1) * 0.18, (x2 - x1) * 0.18
    pts = f"{x1},{y1} {mx + nx:.1f},{my + ny:.1f} {mx - nx:.1f},{my - ny:.1f} {x2},{y2}"
    return (f'  <polyline points="{pts}" fill="none" stroke="{colour_hex}" stroke-width="{width + 5}" '
            'stroke-opacity="0.5" stroke-linejoin="round" stroke-linecap="round"/>\n'
            f'  <polyline points="{pts}" fill="none" stroke="#ffffff" stroke-width="{width * 0.5}" '
            'stroke-linejoin="round" stroke-linecap="round"/>\n')


def sweep(vertical, colour_hex="#ffe082"):
    band = (f'  <rect x="0" y="40" width="128" height="48" rx="24" fill="url(#beam)"/>\n'
            '  <rect x="0" y="58" width="128" height="12" rx="6" fill="#ffffff"/>\n'
            '  <path d="M8 64 L24 50 L24 78 Z M120 64 L104 50 L104 78 Z" fill="#ffffff"/>\n')
    return f'  <g transform="rotate(90 64 64)">\n{band}  </g>\n' if vertical else band


def mix_piece(name, kind):
    defs = glow("hot", "#ffb300", "#ffffff") + linear("beam", "#fff59d", "#ff6f00", opacity=(0.95, 0.6)) + \
        radial("bomb", "#8c96a8", "#3a4150", "#12151b")
    body = '  <circle cx="64" cy="64" r="62" fill="url(#hot)" fill-opacity="0.8"/>\n'
    bomb = ('  <circle cx="64" cy="66" r="26" fill="url(#bomb)" stroke="#0b0d12" stroke-width="4"/>\n'
            '  <ellipse cx="56" cy="54" rx="10" ry="6" fill="url(#gloss)"/>\n')
    if kind == "ring":
        body += ('  <circle cx="64" cy="64" r="52" fill="none" stroke="#ff6f00" stroke-width="10" stroke-opacity="0.85"/>\n'
                 '  <circle cx="64" cy="64" r="40" fill="none" stroke="#fff59d" stroke-width="6"/>\n' + bomb
                 + "".join(star(64 + 52 * math.cos(math.radians(a)), 64 + 52 * math.sin(math.radians(a)), 10, 4, 4, "#ffffff")
                           for a in range(0, 360, 60)))
    elif kind in ("h", "v"):
        body += sweep(kind == "v") + sweep(kind == "v").replace('rx="24"', 'rx="24" opacity="0.5"') + bomb
    elif kind == "cross":
        body += sweep(False) + sweep(True) + star(64, 64, 22, 9, 8, "#ffffff", "#ff6f00", 3)
    elif kind.startswith("rainbow"):
        tail = kind[len("rainbow"):]
        if tail in ("h", "v"):
            body += sweep(tail == "v")
        targets = [(14, 20), (116, 24), (10, 104), (118, 108), (64, 4), (64, 124)]
        body += "".join(bolt(64, 64, x, y, RAINBOW[k]) for k, (x, y) in enumerate(targets))
        if tail == "rainbow":
            body += rainbow_ball(44, 64, 24) + rainbow_ball(84, 64, 24)
        else:
            body += rainbow_ball(64, 64, 28)
            if tail == "chip":
                body += sparkle(64, 64, 14)
    elif kind.startswith("2x2"):
        tail = kind[3:]
        body += (f'  <rect x="30" y="30" width="68" height="68" rx="16" fill="#f6b800" stroke="#6e4b00" stroke-width="5"/>\n'
                 '  <path d="M48 48 L80 80 M80 48 L48 80" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n'
                 '  <ellipse cx="64" cy="22" rx="36" ry="7" fill="#ffffff" fill-opacity="0.85" stroke="#6e4b00" stroke-width="3"/>\n'
                 '  <rect x="60" y="22" width="8" height="10" fill="#6e4b00"/>\n')
        if tail in ("h", "v"):
            body = body.replace('fill-opacity="0.8"/>\n', 'fill-opacity="0.8"/>\n' + sweep(tail == "v"), 1)
        elif tail == "bomb":
            body += ('  <circle cx="96" cy="96" r="20" fill="url(#bomb)" stroke="#0b0d12" stroke-width="4"/>\n')
        elif tail == "rainbow":
            body += rainbow_ball(98, 98, 20)
        elif tail == "2x2":
            body += ('  <rect x="76" y="76" width="40" height="40" rx="10" fill="#f6b800" stroke="#6e4b00" stroke-width="4"/>\n')
    write(name, svg(defs, body))


# --- layers, cells and markers ----------------------------------------------------------------------

def cell(name, top, bottom, rail=False):
    body = ('  <rect x="3" y="3" width="122" height="122" rx="16" fill="url(#cell)" stroke="#0f1430" '
            'stroke-opacity="0.55" stroke-width="3"/>\n'
            '  <rect x="10" y="8" width="108" height="14" rx="7" fill="#ffffff" fill-opacity="0.07"/>\n')
    if rail:
        body += ('  <rect x="3" y="40" width="122" height="12" fill="#8d6e63" stroke="#3e2723" stroke-width="3"/>\n'
                 '  <rect x="3" y="76" width="122" height="12" fill="#8d6e63" stroke="#3e2723" stroke-width="3"/>\n'
                 + "".join(f'  <rect x="{x}" y="32" width="12" height="64" rx="3" fill="#6d4c41" stroke="#3e2723" '
                           'stroke-width="3"/>\n' for x in (18, 58, 98)))
    write(name, svg(linear("cell", top, bottom, opacity=(0.92, 0.92)), body))


def editor():
    # The editor tints its cells, so the cell is a light neutral panel; the rotation marks are
    # turning arrows, one each way.
    write("MapToolCell", svg(linear("cell", "#ffffff", "#dfe3ea"),
        '  <rect x="3" y="3" width="122" height="122" rx="14" fill="url(#cell)" stroke="#8c93a8" stroke-width="4"/>\n'))
    arrow = ('  <path d="M64 20 A44 44 0 1 1 22 76" fill="none" stroke="#263238" stroke-width="18" stroke-linecap="round"/>\n'
             '  <path d="M64 20 A44 44 0 1 1 22 76" fill="none" stroke="#ffb300" stroke-width="10" stroke-linecap="round"/>\n'
             '  <polygon points="64,2 90,20 64,40" fill="#ffb300" stroke="#263238" stroke-width="4" stroke-linejoin="round"/>\n')
    write("MapTool_RotationClockwise", svg("", arrow))
    write("MapTool_RotationCounterClockwise", svg("", f'  <g transform="translate(128 0) scale(-1 1)">\n{arrow}  </g>\n'))


def layers():
    # Jelly sits under the chip: a strong pink slab with a bright rim, so the chip on it still reads.
    write("JellyLayer", svg(linear("jelly", "#ff80c8", "#d81b7a", opacity=(0.85, 0.85)),
        '  <rect x="4" y="4" width="120" height="120" rx="18" fill="url(#jelly)" stroke="#880e4f" stroke-width="6"/>\n'
        '  <rect x="12" y="12" width="104" height="104" rx="13" fill="none" stroke="#ffd6ec" stroke-width="4" '
        'stroke-opacity="0.8"/>\n'
        '  <path d="M18 40 Q20 18 44 16" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" '
        'stroke-opacity="0.9"/>\n'
        '  <circle cx="104" cy="104" r="6" fill="#ffffff" fill-opacity="0.7"/>\n'
        '  <circle cx="92" cy="110" r="3.5" fill="#ffffff" fill-opacity="0.6"/>\n'))
    milk_defs = linear("milk", "#ffffff", "#f3e9d6", opacity=(0.8, 0.8))
    # Filled cells lie side by side, so the fill is flat to the edges and the cells run together.
    write("MilkLayer", svg(milk_defs,
        '  <rect x="0" y="0" width="128" height="128" fill="url(#milk)"/>\n'
        '  <path d="M14 22 Q34 12 54 22" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
        '  <circle cx="98" cy="96" r="6" fill="none" stroke="#ffffff" stroke-width="3"/>\n'
        '  <circle cx="30" cy="100" r="3.5" fill="none" stroke="#ffffff" stroke-width="2.5"/>\n'))
    write("MilkLayer_Bubble", svg("",
        '  <circle cx="64" cy="64" r="48" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" stroke-width="7"/>\n'
        '  <path d="M36 50 Q44 30 64 28" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'))
    for name, diagonal in (("Eff_milk_filling", False), ("Eff_milk_filling_diagonal", True)):
        wave = ('  <path d="M-10 60 Q12 40 34 60 Q56 80 78 60 Q100 40 122 60 Q132 68 140 60 L140 140 L-10 140 Z" '
                'fill="url(#milk)" stroke="#d7c4a0" stroke-width="3"/>\n'
                '  <circle cx="30" cy="44" r="7" fill="#ffffff" stroke="#d7c4a0" stroke-width="2"/>\n'
                '  <circle cx="90" cy="36" r="5" fill="#ffffff" stroke="#d7c4a0" stroke-width="2"/>\n'
                '  <circle cx="62" cy="28" r="4" fill="#ffffff" stroke="#d7c4a0" stroke-width="2"/>\n')
        if diagonal:
            wave = f'  <g transform="rotate(-45 64 64)">\n{wave}  </g>\n'
        # Drawn over the chips while the cell fills, so the chip stays in sight through it.
        write(name, svg(milk_defs, f'  <g opacity="0.6">\n{wave}  </g>\n'))
    write("Eff_QZmode_fillmilk", svg(milk_defs,
        '  <path d="M64 12 Q84 40 104 36 Q96 62 120 78 Q92 86 96 116 Q72 100 64 124 Q56 100 32 116 Q36 86 8 78 '
        'Q32 62 24 36 Q44 40 64 12 Z" fill="url(#milk)" stroke="#d7c4a0" stroke-width="4" stroke-linejoin="round"/>\n'
        '  <circle cx="64" cy="66" r="20" fill="#ffffff"/>\n' + sparkle(96, 30, 10)))
    splat("Eff_Jam_make", "#ffb3de", "#ec407a", "#ad1457", "#880e4f")


def markers():
    arrow = ('  <path d="M14 10 L64 56 L114 10 L114 38 L64 84 L14 38 Z" fill="url(#body)" stroke="{line}" '
             'stroke-width="5" stroke-linejoin="round"/>\n'
             '  <path d="M22 20 L64 58" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>\n')
    write("BringDownStartInfo", sized(128, 90, radial("body", "#fff3c4", "#ffb300", "#b26a00"), arrow.format(line="#6e4000")))
    write("BringDownEndInfo", sized(128, 90, radial("body", "#c8f7c5", "#43c04f", "#1b6e20"), arrow.format(line="#0d3310")))
    write("Wall", sized(16, 128, linear("wood", "#ffcc80", "#8d5524", vertical=False),
        '  <rect x="1.5" y="1.5" width="13" height="125" rx="6" fill="url(#wood)" stroke="#3e2109" stroke-width="3"/>\n'
        + "".join(f'  <path d="M3 {y} L13 {y + 8}" stroke="#e53935" stroke-width="4" stroke-linecap="round"/>\n'
                  for y in range(10, 118, 18))))
    write("DragLine", sized(26, 128, "",
        '  <rect x="6" y="0" width="14" height="128" rx="7" fill="#ffe082" stroke="#8d6e00" stroke-width="3"/>\n'
        + "".join(f'  <circle cx="13" cy="{y}" r="4" fill="#ffffff"/>\n' for y in range(12, 128, 26))))
    write("TutorialOutlineEffect", sized(16, 128, linear("edge", "#fffde7", "#ffd54f", vertical=False),
        '  <rect x="2" y="0" width="12" height="128" rx="6" fill="url(#edge)" stroke="#ff8f00" stroke-width="2.5"/>\n'))
    write("TutorialGuideCursor", svg(radial("glove", "#ffffff", "#f5f5f5", "#bdbdbd"),
        '  <circle cx="46" cy="30" r="22" fill="#fff59d" fill-opacity="0.55"/>\n'
        '  <path d="M40 30 L40 76 L30 68 Q20 62 16 72 Q30 92 44 114 L96 114 Q108 92 104 70 L104 56 Q104 46 94 46 '
        'Q92 38 82 40 Q78 32 68 36 L56 36 L56 30 Q56 20 48 20 Q40 20 40 30 Z" fill="url(#glove)" '
        'stroke="#37474f" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <path d="M56 58 L56 40 M70 60 L70 42 M84 62 L84 48" stroke="#90a4ae" stroke-width="3" stroke-linecap="round"/>\n'
        '  <rect x="42" y="104" width="56" height="14" rx="4" fill="#42a5f5" stroke="#37474f" stroke-width="4"/>\n'))
    write("Eff_straw_arrow2", svg(radial("body", "#ffcdd2", "#e53935", "#7f0000"),
        '  <path d="M64 8 L112 64 L84 64 L84 118 L44 118 L44 64 L16 64 Z" fill="url(#body)" stroke="#5a0000" '
        'stroke-width="6" stroke-linejoin="round"/>\n'
        '  <path d="M56 104 L56 60" stroke="#ffffff" stroke-width="6" stroke-opacity="0.8" stroke-linecap="round"/>\n'))
    write("Eff_board_light_04", svg(glow("hot", "#fff59d"),
        '  <rect x="6" y="6" width="116" height="116" rx="18" fill="none" stroke="#fff59d" stroke-width="10" '
        'stroke-opacity="0.8"/>\n'
        '  <rect x="14" y="14" width="100" height="100" rx="14" fill="none" stroke="#ffffff" stroke-width="4" '
        'stroke-opacity="0.9"/>\n' + sparkle(20, 20, 12) + sparkle(108, 108, 12)))


# --- the obstacles' action states -----------------------------------------------------------------

def stun_stars(count, opacity=1.0):
    return "".join(star(64 + 40 * math.cos(math.radians(a)), 26 + 10 * math.sin(math.radians(a)), 11, 4.5, 5,
                        "#ffeb3b", "#8d6e00", 2.5, f' opacity="{opacity}"')
                   for a in (200, 270, 340)[:count])


def obstacles():
    bag = "Obstacle_pastrybag_idle"
    write("Obstacle_pastrybag_action", wrap(bag, "translate(-6 6) scale(1.1 0.9)", after=
        '  <path d="M64 112 Q70 124 60 126 Q52 124 58 114" fill="#6d4c41" stroke="#3e2723" stroke-width="3"/>\n'
        + sparkle(96, 108, 12)))
    write("Obstacle_pastrybag_damaged", wrap(bag, "rotate(-10 64 64)", after=
        '  <path d="M46 30 L58 52 L50 62 L62 84" fill="none" stroke="#3e2723" stroke-width="4" stroke-linejoin="round"/>\n'
        '  <path d="M86 34 L76 52 L84 60" fill="none" stroke="#3e2723" stroke-width="4" stroke-linejoin="round"/>\n'))
    for name, count, opacity in (("start", 1, 1.0), ("loop", 3, 1.0), ("end", 3, 0.45)):
        write(f"Obstacle_pastrybag_stun_{name}", wrap(bag, "translate(6 12) scale(0.9)", after=stun_stars(count, opacity)))
    # The bag's cell under it: a cake plate.
    write("Obstacle_pastrybag_tray", svg(radial("plate", "#ffffff", "#e0e6ea", "#90a4ae", "50%", "40%"),
        '  <ellipse cx="64" cy="70" rx="58" ry="50" fill="#000000" fill-opacity="0.25"/>\n'
        '  <ellipse cx="64" cy="64" rx="58" ry="50" fill="url(#plate)" stroke="#546e7a" stroke-width="4"/>\n'
        '  <ellipse cx="64" cy="64" rx="42" ry="34" fill="none" stroke="#b0bec5" stroke-width="4" '
        'stroke-dasharray="6 5"/>\n'))
    splat("Obstacle_pastrybag_crushed", "#fff8e1", "#e0c4a8", "#a1887f", "#5d4037")
    droplet("Obstacle_chocolate_drop", "#a1887f", "#6d4c41", "#3e2723", "#2a1a12")
    write("Obstacle_chocolatejail_make", wrap("ChocolateJail", "translate(10 10) scale(0.84)", 0.75, after=
        "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#6d4c41" stroke="#2a1a12" stroke-width="3"/>\n'
                for x, y, r in ((20, 24, 9), (108, 30, 7), (18, 104, 6), (104, 100, 10)))))

    slime = "Obstacle_Slime_body_idle"
    goo = radial("goo", "#ccff90", "#64dd17", "#1b5e20")
    for side, angle in (("t", 0), ("r", 90), ("b", 180), ("l", 270)):
        start = ('  <path d="M40 100 Q44 40 64 6 Q84 40 88 100 Z" fill="url(#goo)" stroke="#0d3310" stroke-width="5" '
                 'stroke-linejoin="round"/>\n  <ellipse cx="58" cy="40" rx="6" ry="14" fill="url(#gloss)"/>\n')
        end = ('  <path d="M14 34 Q14 2 64 2 Q114 2 114 34 Q96 44 86 34 Q76 48 64 36 Q52 48 42 34 Q32 44 14 34 Z" '
               'fill="url(#goo)" stroke="#0d3310" stroke-width="5" stroke-linejoin="round"/>\n'
               '  <ellipse cx="48" cy="14" rx="16" ry="5" fill="url(#gloss)"/>\n')
        for phase, shape in (("start", start), ("end", end)):
            write(f"Obstacle_slime_breeding_{phase}_{side}", svg(goo, f'  <g transform="rotate({angle} 64 64)">\n{shape}  </g>\n'))
    write("Obstacle_slime_parent_breed", wrap(slime, "translate(-6 -8) scale(1.1)", after=
        "".join(f'  <circle cx="{x}" cy="{y}" r="{r}" fill="#76ff03" stroke="#0d3310" stroke-width="3"/>\n'
                for x, y, r in ((12, 20, 8), (116, 24, 7), (118, 100, 6)))))
    write("Obstacle_slime_parent_death_start", wrap(slime, "translate(0 16) scale(1 0.86)", after=
        '  <path d="M40 52 L56 66 M56 52 L40 66 M72 52 L88 66 M88 52 L72 66" stroke="#0d3310" stroke-width="5" '
        'stroke-linecap="round"/>\n'))
    write("Obstacle_slime_parent_death_loop", svg(goo,
        '  <path d="M6 110 Q10 80 40 84 Q64 70 88 84 Q118 80 122 110 Q100 122 64 120 Q28 122 6 110 Z" fill="url(#goo)" '
        'stroke="#0d3310" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="40" cy="70" r="5" fill="#76ff03"/>\n  <circle cx="92" cy="64" r="4" fill="#76ff03"/>\n'))
    for name, count, opacity in (("start", 1, 1.0), ("loop", 3, 1.0), ("end", 3, 0.45)):
        write(f"Obstacle_slime_parent_stun_{name}", wrap(slime, "translate(6 12) scale(0.9)", after=stun_stars(count, opacity)))
    droplet("Obstacle_slime_pop", "#ccff90", "#64dd17", "#1b5e20", "#0d3310")

    for prefix, idle, tint in (("Crow", "Eff_Crow_idle", "#ffffff"), ("MC", "Eff_MC_idle", "#e1bee7")):
        write(f"Eff_{prefix}_attack", wrap(idle, "rotate(-14 64 80)", before=star(64, 64, 62, 26, 9, tint, extra=' fill-opacity="0.7"')))
        feathers = radial("f", "#6b7080" if prefix == "Crow" else "#b388ff", "#2e3240" if prefix == "Crow" else "#5e35b1", "#0e1016")
        write(f"Eff_{prefix}_remove", svg(feathers, "".join(
            f'  <path d="M{x} {y} Q{x + 16} {y - 30} {x + 6} {y - 52} Q{x - 10} {y - 26} {x} {y} Z" fill="url(#f)" '
            f'stroke="#0b0b10" stroke-width="3" transform="rotate({a} {x} {y})"/>\n'
            for x, y, a in ((30, 100, -30), (64, 86, 0), (96, 104, 35), (52, 120, -70))) + sparkle(84, 36, 14)))
    write("Eff_MC_hit", svg(glow("hot", "#b388ff"),
        '  <circle cx="64" cy="64" r="60" fill="url(#hot)"/>\n' + star(64, 64, 56, 20, 7, "#7c4dff", "#311b92", 4)
        + star(64, 64, 26, 10, 7, "#ffffff")))
    write("Eff_MC_magic", svg(glow("hot", "#7c4dff"),
        '  <circle cx="64" cy="64" r="60" fill="url(#hot)" fill-opacity="0.6"/>\n'
        '  <path d="M64 64 m-40 0 a40 40 0 1 1 80 0 a30 30 0 1 1 -60 0 a20 20 0 1 1 40 0" fill="none" '
        'stroke="#e1bee7" stroke-width="6" stroke-linecap="round"/>\n'
        + sparkle(24, 28, 12) + sparkle(104, 34, 10) + sparkle(96, 104, 14)))
    write("Eff_witch_hit", svg(glow("hot", "#aa00ff"),
        '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n' + star(64, 64, 58, 24, 12, "#d500f9", "#4a148c", 3)
        + star(64, 64, 28, 12, 12, "#ffffff")))
    stick = ('  <path d="M24 110 L92 34" stroke="#4a148c" stroke-width="14" stroke-linecap="round"/>\n'
             '  <path d="M24 110 L92 34" stroke="#ab47bc" stroke-width="8" stroke-linecap="round"/>\n'
             + star(98, 28, 24, 10, 5, "#ffeb3b", "#8d6e00", 3))
    write("Eff_Boss_stick", svg("", stick))
    write("Eff_Boss_stick_appear", svg(glow("hot", "#e040fb"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
                                       + f'  <g opacity="0.6">\n{stick}  </g>\n' + sparkle(40, 40, 12)))

    for i, name in enumerate(COLOUR_NAMES):
        light, mid, dark, line = colour(i)
        droplet(f"Eff_jam_{name.lower()}_attack", light, mid, dark, line)
        splat(f"Eff_jam_{name.lower()}_damage", light, mid, dark, line)

    # The dormant-number picture without its number, for the moment before a number is set.
    write("Obstacle_Number_Chocolate", svg(radial("body", "#a1887f", "#6d4c41", "#3e2723"),
        '  <rect x="12" y="16" width="108" height="108" rx="16" fill="#000000" fill-opacity="0.3"/>\n'
        '  <rect x="8" y="8" width="112" height="112" rx="16" fill="url(#body)" stroke="#2a1a12" stroke-width="5"/>\n'
        '  <path d="M45 8 L45 120 M83 8 L83 120 M8 45 L120 45 M8 83 L120 83" stroke="#2a1a12" stroke-width="4"/>\n'
        '  <ellipse cx="50" cy="20" rx="30" ry="7" fill="url(#gloss)"/>\n'))
    write("NumberChocolate", wrap("Obstacle_Number_Chocolate"))
    for letter in LETTERS:
        write(f"Obstacle_Sprite_Drink_{letter}", wrap(f"Obstacle_Sprite_Drink_{letter}_lv3"))
    for item, name in (("Hat", "cap"), ("Bag", "bag"), ("Shoes", "shoes")):
        write(f"Obstacle_bd_{name}", wrap(f"BringDownObject{item}", "rotate(20 64 64) translate(22 22) scale(0.66)",
                                          before='  <ellipse cx="64" cy="100" rx="48" ry="16" fill="#1a1030" '
                                                 'fill-opacity="0.55"/>\n'))
    write("Eff_bd_light", svg(glow("hot", "#fff59d"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
                              + sparkle(64, 64, 36)))
    write("Eff_bd_taillight", svg(linear("tail", "#fff59d", "#ffffff", opacity=(0, 0.95)),
        '  <path d="M52 0 L76 0 L72 112 Q64 126 56 112 Z" fill="url(#tail)"/>\n'))

    pocket = "Obstacle_Pocket"
    write("Obstacle_Pocket_collect_finish", wrap(pocket, after=
        '  <circle cx="64" cy="64" r="52" fill="none" stroke="#fff59d" stroke-width="8" stroke-opacity="0.9"/>\n'
        + sparkle(24, 24, 14) + sparkle(104, 28, 10) + sparkle(100, 104, 14)))
    ball = ('  <path d="M44 0 L84 0 L76 52 L52 52 Z" fill="url(#trail)"/>\n'
            '  <circle cx="64" cy="72" r="22" fill="url(#ball)" stroke="#560027" stroke-width="4"/>\n'
            '  <ellipse cx="58" cy="62" rx="9" ry="5" fill="url(#gloss)"/>\n')
    for side, angle in (("top", 0), ("right", 90), ("bottom", 180), ("left", 270)):
        write(f"Obstacle_Pocket_goal_in_{side}", svg(
            radial("ball", "#ffffff", "#ec407a", "#880e4f") + linear("trail", "#ffffff", "#ec407a", opacity=(0, 0.8)),
            f'  <g transform="rotate({angle} 64 64)">\n{ball}  </g>\n'))

    write("Eff_chameleon_idle", svg("", "".join(
        f'  <circle cx="{64 + 44 * math.cos(math.radians(60 * k)):.1f}" cy="{64 + 44 * math.sin(math.radians(60 * k)):.1f}" '
        f'r="10" fill="{RAINBOW[k]}" fill-opacity="0.8" stroke="#ffffff" stroke-width="3"/>\n' for k in range(6))))
    write("Eff_chameleon_action", svg(glow("hot", "#ffffff"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
        + "".join(f'  <path d="M64 64 L{64 + 60 * math.cos(math.radians(60 * k - 90)):.1f} '
                  f'{64 + 60 * math.sin(math.radians(60 * k - 90)):.1f} A60 60 0 0 1 '
                  f'{64 + 60 * math.cos(math.radians(60 * k - 50)):.1f} {64 + 60 * math.sin(math.radians(60 * k - 50)):.1f} Z" '
                  f'fill="{RAINBOW[k]}" fill-opacity="0.75"/>\n' for k in range(6))
        + sparkle(64, 64, 24)))

    write("Eff_RescueFriend_collect", wrap("Obstacle_gingerman_idle", "translate(16 10) scale(0.75)",
                                           before='  <circle cx="64" cy="64" r="60" fill="#fff59d" fill-opacity="0.4"/>\n',
                                           after=sparkle(20, 24, 12) + sparkle(108, 100, 12)))
    fragment("Eff_RescueFriend_crush", "#ffcc80", "#d08b45", "#8d5524", "#5d3a17", "crumb")
    ginger_defs, ginger_body = parts("Obstacle_gingerman_idle")
    for unit in range(1, 5):
        # Lying under the tiles: the figure upright in a cell column twice as tall as wide.
        write(f"Eff_Saveginger_{2 * unit}{unit}", sized(128, 256, ginger_defs,
            '  <rect x="4" y="4" width="120" height="248" rx="20" fill="#5d3a17" fill-opacity="0.35"/>\n'
            f'  <g transform="translate(-64 0) scale(2)">\n{ginger_body}  </g>\n'))

    write("Effect_Digging_Collect", svg(radial("soil", "#e0b98a", "#b07a45", "#7a4f26"), "".join(
        f'  <path d="M{x} {y} l14 -6 l8 12 l-10 10 l-14 -4 Z" fill="url(#soil)" stroke="#3e2711" stroke-width="3"/>\n'
        for x, y in ((20, 30), (86, 22), (96, 88), (24, 90), (58, 56))) + sparkle(64, 64, 20)))
    gems = {"G1": ("#b3e5fc", "#29b6f6", "#01579b"), "G2": ("#f8bbd0", "#ec407a", "#880e4f"),
            "G3": ("#fff9c4", "#ffd600", "#8d6e00")}
    for kind, (light, mid, dark) in gems.items():
        write(f"Effect_Digging_Collect_Treasure_{kind}", svg(glow("hot", mid),
            '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
            f'  <path d="M64 26 L96 54 L64 104 L32 54 Z" fill="{mid}" stroke="{dark}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'  <path d="M64 26 L74 54 L64 104 L54 54 Z M32 54 L96 54" fill="{light}" fill-opacity="0.6" '
            f'stroke="{dark}" stroke-width="2.5"/>\n' + sparkle(96, 30, 12)))

    for kind, (tint, dark) in {"hp1": ("#fbc02d", "#8d6e00"), "hp2": ("#039be5", "#01579b"),
                               "hp3": ("#8e24aa", "#4a148c")}.items():
        fragment(f"Eff_clothbutton_remove_{kind}", "#ffffff", tint, dark, dark, "button")
        if kind != "hp1":
            write(f"Eff_clothbutton_remove_{kind}_finish", svg(glow("hot", tint),
                '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n' + star(64, 64, 50, 20, 8, tint, dark, 4)
                + sparkle(64, 64, 20)))
    for k in (1, 2, 3):
        fragment(f"Eff_knot_remove_hp{k}", "#ffcdd2", "#e53935", "#7f0000", "#7f0000", "ribbon")
    for part in ("remove_corner", "remove_corner_reverse", "remove_edge", "remove_start", "rolling_end"):
        fragment(f"Eff_ribbon_{part}", "#ffcdd2", "#e53935", "#7f0000", "#7f0000", "ribbon")
    write("Eff_ribbon_rolling", svg(radial("body", "#ffcdd2", "#e53935", "#7f0000"),
        '  <circle cx="64" cy="64" r="40" fill="url(#body)" stroke="#7f0000" stroke-width="5"/>\n'
        '  <path d="M64 64 m-28 0 a28 28 0 1 1 56 0 a20 20 0 1 1 -40 0 a12 12 0 1 1 24 0" fill="none" '
        'stroke="#7f0000" stroke-width="4"/>\n'
        '  <path d="M64 104 L124 104 L124 120 L64 120 Z" fill="url(#body)" stroke="#7f0000" stroke-width="4"/>\n'))
    fragment("Eff_yarn_remove", "#f8bbd0", "#ec407a", "#880e4f", "#560027", "thread")


def purchases():
    write("Eff_Success_Buy_Move", svg(radial("body", "#b9f6ca", "#00c853", "#1b5e20"),
        '  <circle cx="64" cy="64" r="56" fill="url(#body)" stroke="#0d3310" stroke-width="6"/>\n'
        + lettering("+5", 64, 66, 46, "#ffffff", "#0d3310", 12)
        + '  <ellipse cx="58" cy="28" rx="28" ry="9" fill="url(#gloss)"/>\n'))
    write("Eff_move_booster", wrap("Eff_Success_Buy_Move", "translate(14 14) scale(0.78)", before=
        '  <circle cx="64" cy="64" r="62" fill="#b9f6ca" fill-opacity="0.45"/>\n'))
    write("Eff_Success_Buy_magic_hammer", svg(radial("head", "#ffe0b2", "#ff7043", "#bf360c"),
        '  <path d="M56 56 L104 112" stroke="#5d4037" stroke-width="16" stroke-linecap="round"/>\n'
        '  <path d="M56 56 L104 112" stroke="#a1887f" stroke-width="8" stroke-linecap="round"/>\n'
        '  <rect x="14" y="20" width="76" height="44" rx="12" transform="rotate(40 52 42)" fill="url(#head)" '
        'stroke="#4e1500" stroke-width="5"/>\n' + sparkle(100, 24, 16) + sparkle(22, 100, 10)))
    write("Eff_Success_Buy_candy_pack", svg(radial("pack", "#e1f5fe", "#4fc3f7", "#01579b"),
        '  <path d="M22 40 L106 40 L98 118 L30 118 Z" fill="url(#pack)" stroke="#01304f" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <path d="M22 40 L36 22 L92 22 L106 40" fill="#b3e5fc" stroke="#01304f" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="50" cy="72" r="14" fill="#e53935" stroke="#6d0b0b" stroke-width="3"/>\n'
        '  <circle cx="78" cy="76" r="14" fill="#fdd835" stroke="#6e5a00" stroke-width="3"/>\n'
        '  <circle cx="64" cy="98" r="12" fill="#43a047" stroke="#0d3310" stroke-width="3"/>\n'))
    for name, turn in (("Eff_Success_Buy_H_Bomb", ""), ("Eff_Success_Buy_V_Bomb", ' transform="rotate(90 64 64)"')):
        write(name, svg(linear("base", "#5c7cfa", "#1a2a6b") + linear("arrow", "#ffffff", "#ffe082"),
            f'  <g{turn}>\n'
            '  <rect x="6" y="24" width="116" height="80" rx="40" fill="url(#base)" stroke="#0b1533" stroke-width="5"/>\n'
            '  <polygon points="12,64 36,42 36,54 92,54 92,42 116,64 92,86 92,74 36,74 36,86" fill="url(#arrow)" '
            'stroke="#0b1533" stroke-width="4" stroke-linejoin="round"/>\n  </g>\n'))
    write("Eff_Success_Buy_candy_crane", svg(radial("claw", "#eceff1", "#90a4ae", "#37474f"),
        '  <rect x="58" y="0" width="12" height="50" fill="#546e7a"/>\n'
        '  <path d="M34 96 L40 56 L88 56 L94 96 L80 80 L64 92 L48 80 Z" fill="url(#claw)" stroke="#263238" stroke-width="5" '
        'stroke-linejoin="round"/>\n  <circle cx="64" cy="104" r="14" fill="#e53935" stroke="#6d0b0b" stroke-width="3"/>\n'))
    write("Eff_Success_Buy_life", svg(radial("heart", "#ff8a80", "#e53935", "#8e0000"),
        '  <path d="M64 112 Q14 76 14 46 Q14 18 40 18 Q56 18 64 36 Q72 18 88 18 Q114 18 114 46 Q114 76 64 112 Z" '
        'fill="url(#heart)" stroke="#5a0000" stroke-width="6" stroke-linejoin="round"/>\n'
        '  <ellipse cx="42" cy="38" rx="14" ry="8" fill="url(#gloss)"/>\n'))
    write("Eff_gauge_item", svg(radial("box", "#fff59d", "#ffb300", "#e65100"),
        '  <rect x="18" y="46" width="92" height="70" rx="8" fill="url(#box)" stroke="#6e2c00" stroke-width="5"/>\n'
        '  <rect x="12" y="34" width="104" height="22" rx="6" fill="#ff7043" stroke="#6e2c00" stroke-width="5"/>\n'
        '  <rect x="56" y="34" width="16" height="82" fill="#e53935" stroke="#6e2c00" stroke-width="3"/>\n'
        '  <path d="M64 34 Q40 6 34 26 Q40 38 64 34 Q88 6 94 26 Q88 38 64 34 Z" fill="#e53935" stroke="#6e2c00" stroke-width="4"/>\n'))


def main():
    for i, letter in enumerate(LETTERS):
        write(f"EffSimpleRemove{letter}", shard(i))
        write(f"EffBombRemove{letter}", bomb_spark(i))
        write(f"EffHBombRemove{letter}", streak(i, False))
        write(f"EffVBombRemove{letter}", streak(i, True))
        write(f"Eff2x2Remove{letter}", square_shard(i))
        write(f"EffSmallCandyBombMixRemove{letter}", twinkle(i))
        light, mid, dark, line = colour(i)
        comet(f"Eff2x2Hovering{letter}", light, mid, square=True)
        comet(f"Eff_Collect_{COLOUR_NAMES[i]}", light, mid)
        comet(f"Eff_Collect_block_{COLOUR_NAMES[i]}", light, mid, square=True)
        portal(i)
        for d in range(10):
            write(f"score_font_{COLOUR_NAMES[i]}_{d}",
                  sized(96, 128, "", lettering(str(d), 48, 64, 92, mid, line, 20)))
    comet("Eff_Collect_Obastacle", "#fffde7", "#ffca28", square=True)
    flare("EffBombBombMix", "#fff8e1", "#ff6f00", "star")
    flare("EffHBombBombMix", "#ffffff", "#ffb300", "h")
    flare("EffVBombBombMix", "#ffffff", "#ffb300", "v")
    flare("EffHVBombMix", "#ffffff", "#ffb300", "hv")
    flare("EffRainbowRainbowMixRemove", "#ffffff", "#e1bee7", "rainbow")
    flare("FX_2x2_Hit", "#ffffff", "#f6b800", "star")
    orb_glow("FX_Get_Block", "#ffd54f")
    orb_glow("collect_make_candy_block", "#ff9100")
    orb_glow("collect_make_rainbow_block", "#d500f9")
    orb_glow("Eff_Rainbow_idle", "#e1bee7", ring=False)
    orb_glow("ScoreEffect", "#fff59d", ring=False)
    write("piece_spark", svg("", sparkle(64, 64, 60)))
    # The fruit box breaking: its slats flying apart.
    write("BlockCrush", svg(radial("wood", "#ffe0b2", "#c68642", "#6d4c2a"), "".join(
        f'  <rect x="{x - 22}" y="{y - 7}" width="44" height="14" rx="4" fill="url(#wood)" stroke="#3e2a14" '
        f'stroke-width="4" transform="rotate({a} {x} {y})"/>\n'
        for x, y, a in ((34, 30, -30), (96, 36, 25), (30, 96, 40), (98, 98, -20), (64, 64, 80)))
        + sparkle(64, 20, 10) + sparkle(110, 70, 9)))
    # A booster set on the board: a golden flash in the cell.
    write("Eff_DB_booster", svg(glow("hot", "#ffd54f"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
                                + star(64, 64, 52, 18, 8, "#ffe082", "#ff8f00", 3, ' fill-opacity="0.85"')
                                + sparkle(64, 64, 30)))
    # The board's last move: a wide burst of rays.
    rays = "".join(f'  <polygon points="64,64 {64 + 64 * math.cos(math.radians(a - 6)):.1f},'
                   f'{64 + 64 * math.sin(math.radians(a - 6)):.1f} {64 + 64 * math.cos(math.radians(a + 6)):.1f},'
                   f'{64 + 64 * math.sin(math.radians(a + 6)):.1f}" fill="{RAINBOW[(a // 30) % 6]}" fill-opacity="0.55"/>\n'
                   for a in range(0, 360, 30))
    write("Eff_Finale", svg(glow("hot", "#fff59d"), rays + '  <circle cx="64" cy="64" r="40" fill="url(#hot)"/>\n'
                            + star(64, 64, 34, 14, 5, "#ffeb3b", "#8d6e00", 3) + sparkle(24, 28, 10)
                            + sparkle(104, 100, 12)))
    # Drawn small and many at once: a bright bolt on a strong glow, so each reads in flight.
    write("EffRainbowThrow", svg(glow("hot", "#ffca28"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
                                 + bolt(10, 118, 118, 10, "#ff6f00", 22) + bolt(10, 118, 118, 10, "#fff59d", 12)
                                 + sparkle(64, 64, 34)))
    write("EffRainbowRainbowMixMake", svg(glow("hot", "#e1bee7"), '  <circle cx="64" cy="64" r="62" fill="url(#hot)"/>\n'
                                          + rainbow_ball(42, 64, 30) + rainbow_ball(86, 64, 30)))
    for name, kind in (("SimpleSimpleMixEffect", "ring"), ("HVBombMixEffect", "cross"), ("SimpleHBombMixEffect", "h"),
                       ("SimpleVBombMixEffect", "v"), ("RainbowChipMixEffect", "rainbowchip"),
                       ("RainbowSimpleMixEffect", "rainbowbomb"), ("RainbowRainbowMixEffect", "rainbowrainbow"),
                       ("RainbowHBombMixEffect", "rainbowh"), ("RainbowVBombMixEffect", "rainbowv"),
                       ("Chip2x2Chip2x2MixEffect", "2x22x2"), ("Chip2x2RainbowMixEffect", "2x2rainbow"),
                       ("Chip2x2HBombMixEffect", "2x2h"), ("Chip2x2VBombMixEffect", "2x2v"),
                       ("Chip2x2SimpleBombMixEffect", "2x2bomb")):
        mix_piece(name, kind)
    write("chip_badge_plus_move", svg(radial("body", "#b9f6ca", "#00c853", "#1b5e20"),
        '  <circle cx="64" cy="64" r="50" fill="url(#body)" stroke="#0d3310" stroke-width="6"/>\n'
        + lettering("+5", 64, 66, 42, "#ffffff", "#0d3310", 11)))
    text_effect("Eff_txt_5move", ["+5", "MOVES"], "#fff59d", "#ff8f00", "#5d2a00", "#ffca28")
    text_effect("Eff_txt_shuffle", ["SHUFFLE!"], "#e1f5fe", "#29b6f6", "#0b2a5a", "#81d4fa")
    text_effect("Eff_txt_sweet_party", ["SWEET", "PARTY!"], "#fce4ec", "#ec407a", "#560027", "#f48fb1")
    text_effect("Eff_text_add_stuffs", ["EXTRA!"], "#f1f8e9", "#7cb342", "#1b3a0a", "#c5e1a5")
    cell("board_slot_0", "#2f3a6e", "#232b56")
    cell("board_slot_1", "#3a4884", "#2c3768")
    cell("board_slot_rail", "#2f3a6e", "#232b56", rail=True)
    layers()
    markers()
    editor()
    obstacles()
    purchases()


if __name__ == "__main__":
    main()
