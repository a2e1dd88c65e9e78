#!/usr/bin/env python3
"""Writes the coin shop's drawings into content/art/ (run from the repository root).

They follow the chip art as the lobby's and the popups' drawings do (scripts/lobby_art.py,
scripts/popup_art.py, whose helpers this reuses): a soft shadow, gradient bodies with a dark
outline and a gloss. The shop has five coin piles that grow row by row, five bundle chests, the
20 % and 50 % coupon tickets (held and greyed), the coupon gauge with its fill, the point star,
the "x2" and "more %" badges, the free-coin video badge, its rows and buy button; the starter pack
has three pictures (one per level range); the seasonal packs a Christmas and a Valentine
picture; the lobby has its block-collect gauge."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from popup_art import coin_body, defs, gloss, glow, linear, radial, star, write  # noqa: E402


def coin(cx, cy, r):
    return coin_body(cx, cy, r)


# The few characters the drawings carry, as strokes (the rasteriser draws no SVG text): digits on
# seven segments, "%" and "x", in a cell of width w and height h.
SEGMENTS = {"0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc", "5": "afgcd", "6": "afgedc",
            "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def glyph(ch, x, y, w, h):
    pts = {"a": ((0, 0), (1, 0)), "b": ((1, 0), (1, 0.5)), "c": ((1, 0.5), (1, 1)), "d": ((0, 1), (1, 1)),
           "e": ((0, 0.5), (0, 1)), "f": ((0, 0), (0, 0.5)), "g": ((0, 0.5), (1, 0.5))}
    if ch in SEGMENTS:
        return " ".join(f"M{x + a[0] * w:.1f} {y + a[1] * h:.1f} L{x + b[0] * w:.1f} {y + b[1] * h:.1f}"
                        for a, b in (pts[seg] for seg in SEGMENTS[ch]))
    if ch == "x":
        return f"M{x} {y + h * 0.3} L{x + w} {y + h} M{x + w} {y + h * 0.3} L{x} {y + h}"
    if ch == "%":
        r = w * 0.18
        return (f"M{x + w} {y} L{x} {y + h} "
                f"M{x + r} {y + r * 1.2} m-{r} 0 a{r} {r} 0 1 0 {2 * r} 0 a{r} {r} 0 1 0 -{2 * r} 0 "
                f"M{x + w - r} {y + h - r * 1.2} m-{r} 0 a{r} {r} 0 1 0 {2 * r} 0 a{r} {r} 0 1 0 -{2 * r} 0")
    return ""


def strokes(text, x, y, w, h, colour, outline, width):
    d = " ".join(glyph(ch, x + i * (w * 1.45), y, w, h) for i, ch in enumerate(text))
    return (f'  <path d="{d}" fill="none" stroke="{outline}" stroke-width="{width + 5}" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'  <path d="{d}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>\n')


# Coins stacked in a pile: row k of the shop shows pile k + 1, each a little taller.
def coin_piles():
    layouts = [
        [(64, 70, 34)],
        [(46, 78, 28), (82, 78, 28), (64, 50, 28)],
        [(36, 86, 24), (64, 86, 24), (92, 86, 24), (50, 62, 24), (78, 62, 24), (64, 38, 24)],
        [(26, 92, 20), (50, 92, 20), (74, 92, 20), (98, 92, 20), (38, 72, 20), (62, 72, 20), (86, 72, 20),
         (50, 52, 20), (74, 52, 20), (62, 32, 20)],
        [(22, 96, 18), (44, 96, 18), (66, 96, 18), (88, 96, 18), (108, 96, 18), (33, 78, 18), (55, 78, 18),
         (77, 78, 18), (99, 78, 18), (44, 60, 18), (66, 60, 18), (88, 60, 18), (55, 42, 18), (77, 42, 18),
         (66, 24, 18)],
    ]
    for k, coins in enumerate(layouts):
        body = defs(radial("gold", "#fff59d", "#fbc02d", "#c17900"))
        if k >= 3:
            body += defs(glow("shine", "#ffe082"))
            body += '  <circle cx="64" cy="64" r="62" fill="url(#shine)" fill-opacity="0.6"/>\n'
        for cx, cy, r in coins:
            body += coin(cx, cy, r)
        write(f"shop_coin_pile_{k + 1}", 128, 128, body)


def chest(name, wood_light, wood_dark, band, gem, outline, sparkle):
    body = defs(linear("wood", [(0, wood_light), (1, wood_dark)]), linear("lid", [(0, wood_light), (0.6, wood_dark)]),
                radial("gold", "#fff59d", "#fbc02d", "#c17900"), radial("gem", "#ffffff", gem, outline))
    body += ('  <rect x="14" y="60" width="100" height="56" rx="10" fill="#000000" fill-opacity="0.25" transform="translate(0 6)"/>\n'
             f'  <rect x="14" y="60" width="100" height="56" rx="10" fill="url(#wood)" stroke="{outline}" stroke-width="5"/>\n')
    # Coins spilling over the rim.
    for cx, cy in [(40, 58), (64, 52), (88, 58), (52, 46), (76, 46)]:
        body += coin(cx, cy, 13)
    body += (f'  <path d="M10 62 Q64 20 118 62 L118 72 L10 72 Z" fill="url(#lid)" stroke="{outline}" stroke-width="5" '
             'stroke-linejoin="round" transform="translate(0 -34) rotate(-12 20 70)"/>\n'
             f'  <rect x="56" y="60" width="16" height="56" fill="{band}" stroke="{outline}" stroke-width="3"/>\n'
             f'  <rect x="14" y="78" width="100" height="10" fill="{band}" stroke="{outline}" stroke-width="3"/>\n'
             f'  <circle cx="64" cy="84" r="9" fill="url(#gem)" stroke="{outline}" stroke-width="3"/>\n')
    for i in range(sparkle):
        a = math.radians(-150 + i * 40)
        body += f'  <polygon points="{star(64 + 56 * math.cos(a), 50 + 44 * math.sin(a), 8, 3, 4)}" fill="#ffffff"/>\n'
    body += gloss(40, 66, 18, 4, 0.45)
    write(name, 128, 128, body)


def bundles():
    chest("shop_bundle_1", "#ffcc80", "#a1662f", "#ffd54f", "#ff80ab", "#5d3a12", 0)
    chest("shop_bundle_2", "#ffab91", "#bf360c", "#ffd54f", "#80deea", "#4e1a08", 1)
    chest("shop_bundle_3", "#b3e5fc", "#0277bd", "#ffd54f", "#ff5252", "#01416b", 2)
    chest("shop_bundle_4", "#e1bee7", "#6a1b9a", "#ffd54f", "#69f0ae", "#3c0a5a", 3)
    chest("shop_bundle_5", "#fff59d", "#f9a825", "#ffffff", "#40c4ff", "#6d4c00", 5)


def ticket(name, rate, light, mid, dark, outline, text):
    body = defs(linear("ticket", [(0, light), (0.5, mid), (1, dark)]))
    shape = "M10 12 L190 12 L190 48 A16 16 0 0 0 190 80 L190 116 L10 116 L10 80 A16 16 0 0 0 10 48 Z"
    body += (f'  <path d="{shape}" fill="#000000" fill-opacity="0.25" transform="translate(0 6)"/>\n'
             f'  <path d="{shape}" fill="url(#ticket)" stroke="{outline}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'  <path d="M58 20 L58 108" stroke="{outline}" stroke-width="3" stroke-dasharray="7 6"/>\n'
             f'  <polygon points="{star(34, 64, 16, 7)}" fill="#ffffff" fill-opacity="0.9" stroke="{outline}" stroke-width="2"/>\n'
             + strokes(f"{rate}%", 80, 38, 24, 50, text, outline, 7) +
             '  <rect x="22" y="18" width="160" height="10" rx="5" fill="#ffffff" fill-opacity="0.45"/>\n')
    write(name, 200, 128, body)


def coupons():
    ticket("shop_coupon_20", 20, "#fff59d", "#ffb300", "#e65100", "#7a3500", "#ffffff")
    ticket("shop_coupon_50", 50, "#ffb3d1", "#ec407a", "#ad1457", "#6d0b3a", "#ffffff")
    ticket("shop_coupon_20_off", 20, "#eeeeee", "#bdbdbd", "#8a8a8a", "#555555", "#f5f5f5")
    ticket("shop_coupon_50_off", 50, "#eeeeee", "#bdbdbd", "#8a8a8a", "#555555", "#f5f5f5")
    body = defs(glow("glow", "#ffd54f"))
    for i in range(16):
        a0, a1 = math.radians(i * 22.5 - 5), math.radians(i * 22.5 + 5)
        body += (f'  <polygon points="128,128 {128 + 128 * math.cos(a0):.1f},{128 + 128 * math.sin(a0):.1f} '
                 f'{128 + 128 * math.cos(a1):.1f},{128 + 128 * math.sin(a1):.1f}" fill="#ffe082" fill-opacity="0.5"/>\n')
    body += '  <circle cx="128" cy="128" r="110" fill="url(#glow)"/>\n'
    write("shop_coupon_glow", 256, 256, body)


def gauge():
    body = defs(linear("bar", [(0, "#6d3a5a"), (1, "#a05a86")]))
    body += ('  <rect x="3" y="5" width="154" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="3" y="3" width="154" height="38" rx="19" fill="url(#bar)" stroke="#3a0f2c" stroke-width="4"/>\n'
             '  <rect x="12" y="9" width="136" height="8" rx="4" fill="#000000" fill-opacity="0.2"/>\n')
    write("shop_gauge_bar", 160, 44, body, border=20)
    body = defs(linear("fill", [(0, "#fff59d"), (0.5, "#ffb300"), (1, "#ef6c00")]))
    body += ('  <rect x="2" y="2" width="60" height="28" rx="14" fill="url(#fill)" stroke="#8d4a00" stroke-width="3"/>\n'
             '  <rect x="10" y="6" width="44" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("shop_gauge_fill", 64, 32, body, border=15)
    body = defs(linear("bar", [(0, "#3a6d5a"), (1, "#5aa086")]))
    body += ('  <rect x="3" y="5" width="154" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="3" y="3" width="154" height="38" rx="19" fill="url(#bar)" stroke="#0f3a2c" stroke-width="4"/>\n')
    write("lobby_collect_gauge", 160, 44, body, border=20)
    body = defs(linear("fill", [(0, "#ccff90"), (0.5, "#64dd17"), (1, "#2e7d32")]))
    body += ('  <rect x="2" y="2" width="60" height="28" rx="14" fill="url(#fill)" stroke="#1b5e20" stroke-width="3"/>\n'
             '  <rect x="10" y="6" width="44" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("lobby_collect_gauge_fill", 64, 32, body, border=15)


def badges():
    body = defs(radial("star", "#fff9c4", "#ffca28", "#e65100"))
    body += (f'  <polygon points="{star(32, 35, 28, 12)}" fill="#5a2a00" fill-opacity="0.3"/>\n'
             f'  <polygon points="{star(32, 32, 28, 12)}" fill="url(#star)" stroke="#8d4a00" stroke-width="3" stroke-linejoin="round"/>\n'
             + gloss(28, 22, 8, 4, 0.6))
    write("shop_point_star", 64, 64, body)
    body = defs(linear("badge", [(0, "#ff8a80"), (1, "#d50000")]))
    body += ('  <rect x="3" y="5" width="134" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="3" y="3" width="134" height="38" rx="19" fill="url(#badge)" stroke="#7f0000" stroke-width="3"/>\n'
             + strokes("x2", 12, 13, 10, 18, "#ffffff", "#7f0000", 3))
    write("shop_badge_x2", 140, 44, body)
    body = defs(linear("badge", [(0, "#b9f6ca"), (1, "#00a152")]))
    body += ('  <path d="M4 8 L92 8 L84 24 L92 40 L4 40 L12 24 Z" fill="#000000" fill-opacity="0.25" transform="translate(0 3)"/>\n'
             '  <path d="M4 8 L92 8 L84 24 L92 40 L4 40 L12 24 Z" fill="url(#badge)" stroke="#004d25" stroke-width="3" stroke-linejoin="round"/>\n')
    write("shop_badge_more", 96, 48, body)
    body = defs(radial("red", "#ffcdd2", "#e53935", "#7f0000"))
    body += (f'  <polygon points="{star(75, 78, 70, 56, 16)}" fill="#000000" fill-opacity="0.25"/>\n'
             f'  <polygon points="{star(75, 75, 70, 56, 16)}" fill="url(#red)" stroke="#4a0000" stroke-width="4"/>\n'
             + gloss(62, 40, 26, 8, 0.4))
    write("shop_badge_discount", 150, 150, body)
    body = defs(radial("body", "#e1bee7", "#ab47bc", "#4a148c"))
    body += ('  <circle cx="32" cy="35" r="28" fill="#000000" fill-opacity="0.25"/>\n'
             '  <circle cx="32" cy="32" r="28" fill="url(#body)" stroke="#2a0a45" stroke-width="3"/>\n'
             '  <polygon points="24,18 24,46 48,32" fill="#ffffff"/>\n' + gloss(26, 16, 12, 4, 0.5))
    write("shop_free_coin_badge", 64, 64, body)
    write("shop_strike", 64, 8, '  <rect x="0" y="2" width="64" height="4" rx="2" fill="#b71c1c"/>\n', size=(64, 8))


def rows():
    for name, light, dark, rim in [("shop_row", "#fff8e7", "#ffe0b5", "#e08a2e"),
                                   ("shop_row_free", "#f3e5f5", "#e1bee7", "#8e24aa"),
                                   ("shop_bundle_row", "#fffde7", "#fff59d", "#f9a825")]:
        body = defs(linear("inner", [(0, light), (1, dark)]))
        body += (f'  <rect x="3" y="7" width="154" height="90" rx="24" fill="#5a2a00" fill-opacity="0.2"/>\n'
                 f'  <rect x="3" y="3" width="154" height="90" rx="24" fill="url(#inner)" stroke="{rim}" stroke-width="4"/>\n'
                 '  <rect x="20" y="9" width="120" height="10" rx="5" fill="#ffffff" fill-opacity="0.6"/>\n')
        write(name, 160, 100, body, border=30)
    body = defs(linear("body", [(0, "#b9f6ca"), (0.55, "#00c853"), (1, "#1b5e20")]))
    body += ('  <rect x="4" y="12" width="152" height="80" rx="30" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="4" y="4" width="152" height="80" rx="30" fill="url(#body)" stroke="#0b3d12" stroke-width="5"/>\n'
             '  <rect x="24" y="12" width="112" height="22" rx="11" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("shop_button_buy", 160, 96, body, border=40)
    body = defs(linear("body", [(0, "#e1bee7"), (0.55, "#ab47bc"), (1, "#6a1b9a")]))
    body += ('  <rect x="4" y="12" width="152" height="80" rx="30" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="4" y="4" width="152" height="80" rx="30" fill="url(#body)" stroke="#3c0a5a" stroke-width="5"/>\n'
             '  <rect x="24" y="12" width="112" height="22" rx="11" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("shop_button_video", 160, 96, body, border=40)


def booster_icons(x, y, s):
    """The four boosters small, side by side: hammer, candy bag, line bombs."""
    out = ""
    out += (f'  <g transform="translate({x} {y}) scale({s})">\n'
            '    <rect x="-6" y="-20" width="12" height="46" rx="5" fill="#a1662f" stroke="#5d3a12" stroke-width="3" transform="rotate(-30)"/>\n'
            '    <rect x="-26" y="-34" width="52" height="24" rx="8" fill="#ff7043" stroke="#6d1f05" stroke-width="4" transform="rotate(-30)"/>\n'
            '  </g>\n')
    out += (f'  <g transform="translate({x + 56 * s} {y}) scale({s})">\n'
            '    <path d="M-24 -6 L24 -6 L18 30 L-18 30 Z" fill="#ec407a" stroke="#7a0b3a" stroke-width="4" stroke-linejoin="round"/>\n'
            '    <circle cx="-10" cy="-14" r="10" fill="#e53935" stroke="#6d0b0b" stroke-width="3"/>\n'
            '    <circle cx="10" cy="-16" r="10" fill="#1e88e5" stroke="#0d2c5a" stroke-width="3"/>\n'
            '  </g>\n')
    for i, rot in enumerate([0, 90]):
        cx = x + (112 + 56 * i) * s
        out += (f'  <g transform="translate({cx} {y}) scale({s}) rotate({rot})">\n'
                '    <circle cx="0" cy="0" r="24" fill="#29b6f6" stroke="#0b3a66" stroke-width="4"/>\n'
                '    <rect x="-30" y="-6" width="60" height="12" rx="6" fill="#ffffff" stroke="#0b3a66" stroke-width="3"/>\n'
                '  </g>\n')
    return out


def starter_packs():
    themes = [("#ffd6ec", "#f48fb1", "#ad1457", "#6d0b3a"), ("#d1c4e9", "#7e57c2", "#4527a0", "#1a0b3a"),
              ("#fff59d", "#ffb300", "#e65100", "#5a2a00")]
    for v, (light, mid, dark, outline) in enumerate(themes):
        body = defs(radial("back", light, mid, dark), radial("gold", "#fff59d", "#fbc02d", "#c17900"),
                    linear("ribbon", [(0, "#ff8a80"), (1, "#c62828")]))
        body += (f'  <rect x="6" y="10" width="288" height="188" rx="28" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <rect x="6" y="6" width="288" height="188" rx="28" fill="url(#back)" stroke="{outline}" stroke-width="6"/>\n')
        for i in range(12):
            # Short enough to stay on the card.
            a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
            body += (f'  <polygon points="150,100 {150 + 88 * math.cos(a0):.1f},{100 + 88 * math.sin(a0):.1f} '
                     f'{150 + 88 * math.cos(a1):.1f},{100 + 88 * math.sin(a1):.1f}" fill="#ffffff" fill-opacity="0.12"/>\n')
        # A gift box with coins and the boosters in front.
        body += ('  <rect x="98" y="64" width="104" height="80" rx="10" fill="url(#ribbon)" stroke="#5a0000" stroke-width="5"/>\n'
                 '  <rect x="90" y="48" width="120" height="26" rx="8" fill="#ff5252" stroke="#5a0000" stroke-width="5"/>\n'
                 '  <rect x="141" y="48" width="18" height="96" fill="#ffd54f" stroke="#8d5a00" stroke-width="3"/>\n'
                 '  <path d="M150 48 C120 20 100 36 124 48 M150 48 C180 20 200 36 176 48" fill="#ffd54f" stroke="#8d5a00" stroke-width="4"/>\n')
        for cx, cy in [(64, 128), (46, 150), (82, 150), (236, 128), (218, 150), (254, 150)]:
            body += coin(cx, cy, 16)
        body += booster_icons(74, 176, 0.55 + 0.05 * v)
        for i in range(v + 1):
            body += f'  <polygon points="{star(40 + 28 * i, 36, 12, 5)}" fill="#fff59d" stroke="{outline}" stroke-width="2"/>\n'
        body += gloss(150, 22, 110, 8, 0.3)
        write(f"shop_starter_pack_{v + 1}", 300, 200, body, size=(420, 280))


def season_packs():
    # Christmas: a tree with baubles and gifts on snow.
    body = defs(linear("sky", [(0, "#0d47a1"), (1, "#5c6bc0")]), linear("tree", [(0, "#66bb6a"), (1, "#1b5e20")]),
                radial("gold", "#fff59d", "#fbc02d", "#c17900"))
    body += ('  <rect x="6" y="10" width="288" height="188" rx="28" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="6" y="6" width="288" height="188" rx="28" fill="url(#sky)" stroke="#0a1a4a" stroke-width="6"/>\n'
             '  <path d="M6 160 Q80 140 150 158 T294 150 L294 170 Q294 194 270 194 L30 194 Q6 194 6 170 Z" fill="#ffffff"/>\n')
    for x, y in [(30, 30), (70, 60), (250, 40), (220, 80), (120, 24), (270, 110), (40, 110)]:
        body += f'  <circle cx="{x}" cy="{y}" r="4" fill="#ffffff" fill-opacity="0.9"/>\n'
    body += ('  <polygon points="150,22 200,90 178,90 214,140 86,140 122,90 100,90" fill="url(#tree)" stroke="#0b3d12" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <rect x="138" y="140" width="24" height="22" fill="#795548" stroke="#3e2723" stroke-width="4"/>\n'
             f'  <polygon points="{star(150, 22, 16, 7)}" fill="#ffeb3b" stroke="#8d5a00" stroke-width="3"/>\n')
    for x, y, c in [(130, 80, "#e53935"), (168, 104, "#1e88e5"), (118, 124, "#fdd835"), (182, 128, "#e53935"), (150, 110, "#ab47bc")]:
        body += f'  <circle cx="{x}" cy="{y}" r="8" fill="{c}" stroke="#2a0a0a" stroke-width="2"/>\n'
    for x, w, c in [(40, 54, "#e53935"), (222, 50, "#43a047")]:
        body += (f'  <rect x="{x}" y="134" width="{w}" height="40" rx="6" fill="{c}" stroke="#2a0a0a" stroke-width="4"/>\n'
                 f'  <rect x="{x + w / 2 - 5}" y="134" width="10" height="40" fill="#ffd54f"/>\n')
    for cx, cy in [(110, 172), (192, 172)]:
        body += coin(cx, cy, 14)
    write("shop_pack_christmas", 300, 200, body, size=(440, 300))
    # Valentine: a heart box of chocolates with roses and coins.
    body = defs(linear("sky", [(0, "#f8bbd0"), (1, "#f06292")]), radial("heart", "#ff8a80", "#e53935", "#7f0000"),
                radial("gold", "#fff59d", "#fbc02d", "#c17900"))
    body += ('  <rect x="6" y="10" width="288" height="188" rx="28" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="6" y="6" width="288" height="188" rx="28" fill="url(#sky)" stroke="#6d0b3a" stroke-width="6"/>\n')
    for x, y, s in [(40, 40, 10), (260, 50, 12), (60, 150, 8), (250, 160, 9), (100, 30, 7)]:
        body += (f'  <path d="M{x} {y + s} C{x - 2 * s} {y - s / 2} {x - s / 2} {y - 2 * s} {x} {y - s / 2} '
                 f'C{x + s / 2} {y - 2 * s} {x + 2 * s} {y - s / 2} {x} {y + s} Z" fill="#ffffff" fill-opacity="0.6"/>\n')
    heart = "M150 176 C 60 120, 70 40, 150 78 C 230 40, 240 120, 150 176 Z"
    body += (f'  <path d="{heart}" fill="#4a0000" fill-opacity="0.3" transform="translate(0 6)"/>\n'
             f'  <path d="{heart}" fill="url(#heart)" stroke="#5a0000" stroke-width="6" stroke-linejoin="round"/>\n')
    for x, y in [(120, 100), (150, 96), (180, 100), (134, 126), (166, 126), (150, 150)]:
        body += (f'  <circle cx="{x}" cy="{y}" r="11" fill="#6d4c41" stroke="#3e2723" stroke-width="3"/>\n'
                 f'  <circle cx="{x - 3}" cy="{y - 4}" r="3" fill="#ffffff" fill-opacity="0.5"/>\n')
    for cx, cy in [(60, 170), (240, 170), (80, 150)]:
        body += coin(cx, cy, 14)
    body += gloss(120, 80, 22, 8, 0.4)
    write("shop_pack_valentine", 300, 200, body, size=(440, 300))


if __name__ == "__main__":
    coin_piles()
    bundles()
    coupons()
    gauge()
    badges()
    rows()
    starter_packs()
    season_packs()
