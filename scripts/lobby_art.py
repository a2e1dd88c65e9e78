#!/usr/bin/env python3
"""Writes the lobby's drawings into content/art/ (run from the repository root).

They follow the chip art: a soft shadow, gradient bodies with a dark outline and a gloss. The
map's background is a candy land of hills and a winding road under a pink sky; the rows are
framed panels; the level balls are candies in their states (playable, cleared, the current
level's ring, the cover of a level not yet reached); the coin bar and the bottom bar are framed
strips that stretch by their 9-slice borders (the .json next to each drawing)."""
import json
import math
import os

OUT = os.path.join("content", "art")
# The background's tiles, rows from the top.
BG_ROWS, BG_COLS = 8, 4


def write(name, width, height, body, border=None, scale=1):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * scale}" height="{height * scale}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')
    # Without a .json the catalogue rasterises at 128 x 128; framed strips and the background name
    # their size (and the strips their 9-slice border).
    if border is not None or scale != 1:
        meta = {"size": [width * scale, height * scale]}
        if border is not None:
            meta["border"] = [border] * 4
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(meta, f)
            f.write("\n")


def linear(name, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(f'      <stop offset="{o}" stop-color="{c}"/>\n' for o, c in stops)
    return f'    <linearGradient id="{name}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">\n{s}    </linearGradient>\n'


def radial(name, light, mid, dark):
    return (f'    <radialGradient id="{name}" cx="38%" cy="30%" r="75%">\n'
            f'      <stop offset="0" stop-color="{light}"/>\n'
            f'      <stop offset="0.55" stop-color="{mid}"/>\n'
            f'      <stop offset="1" stop-color="{dark}"/>\n'
            '    </radialGradient>\n')


def defs(*parts):
    return "  <defs>\n" + "".join(parts) + "  </defs>\n"


def star(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def background():
    w, h = 360, 640
    body = defs(linear("sky", [(0, "#ffd6ec"), (0.45, "#f6c1e3"), (1, "#c9b6f2")]),
                linear("hillA", [(0, "#b9f0a8"), (1, "#6cc76a")]),
                linear("hillB", [(0, "#9fe3c8"), (1, "#4fae93")]),
                linear("road", [(0, "#fff3d6"), (1, "#f7d59a")]))
    body += f'  <rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>\n'
    # Clouds.
    for cx, cy, s in [(70, 70, 1.0), (270, 120, 0.8), (180, 40, 0.6)]:
        body += (f'  <g fill="#ffffff" fill-opacity="0.75">'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="{38 * s:.0f}" ry="{16 * s:.0f}"/>'
                 f'<ellipse cx="{cx - 18 * s:.0f}" cy="{cy - 8 * s:.0f}" rx="{20 * s:.0f}" ry="{14 * s:.0f}"/>'
                 f'<ellipse cx="{cx + 14 * s:.0f}" cy="{cy - 12 * s:.0f}" rx="{22 * s:.0f}" ry="{16 * s:.0f}"/></g>\n')
    # Far and near hills.
    body += ('  <path d="M0 300 Q60 240 130 280 T260 260 T360 250 L360 640 L0 640 Z" fill="url(#hillB)"/>\n'
             '  <path d="M0 380 Q90 320 180 370 T360 340 L360 640 L0 640 Z" fill="url(#hillA)"/>\n')
    # The winding candy road with its stripes.
    road = "M60 640 C 40 560, 300 540, 280 470 S 60 400, 120 330 S 300 270, 250 220"
    body += (f'  <path d="{road}" fill="none" stroke="#a86b3c" stroke-opacity="0.35" stroke-width="40"/>\n'
             f'  <path d="{road}" fill="none" stroke="url(#road)" stroke-width="32"/>\n'
             f'  <path d="{road}" fill="none" stroke="#ff7fb0" stroke-width="6" stroke-dasharray="14 18"/>\n')
    # Lollipops and candies dotted over the hills.
    for x, y, c1, c2 in [(40, 430, "#ff8a80", "#e53935"), (320, 410, "#90caf9", "#1e88e5"),
                         (300, 560, "#fff59d", "#fdd835"), (30, 560, "#ce93d8", "#8e24aa"),
                         (200, 300, "#a5d6a7", "#43a047")]:
        body += (f'  <rect x="{x - 2}" y="{y}" width="5" height="34" fill="#f5f0e6" stroke="#b9a88f" stroke-width="1"/>\n'
                 f'  <circle cx="{x}" cy="{y}" r="15" fill="{c2}" stroke="#5a2a44" stroke-width="2"/>\n'
                 f'  <path d="M{x - 9} {y - 4} Q{x} {y - 14} {x + 9} {y - 4}" fill="none" stroke="{c1}" stroke-width="4"/>\n'
                 f'  <ellipse cx="{x - 4}" cy="{y - 7}" rx="6" ry="3" fill="#ffffff" fill-opacity="0.7"/>\n')
    # Sprinkles in the sky.
    for i, (x, y) in enumerate([(30, 180), (120, 150), (330, 200), (250, 60), (150, 210), (95, 110)]):
        c = ["#ff80ab", "#ffd54f", "#80deea", "#b39ddb", "#a5d6a7", "#ffab91"][i]
        body += f'  <rect x="{x}" y="{y}" width="12" height="4" rx="2" fill="{c}" transform="rotate({20 * i - 40} {x} {y})"/>\n'
    # Drawn at twice its design size to fill a 720 x 1280 screen, in tiles of 180 x 160 pixels:
    # the software renderer reads a little past the end of a texture, which runs off a picture
    # large enough to have memory of its own.
    for row in range(BG_ROWS):
        for col in range(BG_COLS):
            tw, th = w // BG_COLS, h // BG_ROWS
            name = f"lobby_background_{row}_{col}"
            with open(os.path.join(OUT, name + ".svg"), "w") as f:
                f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{tw * 2}" height="{th * 2}" '
                        f'viewBox="{col * tw} {row * th} {tw} {th}">\n{body}</svg>\n')
            with open(os.path.join(OUT, name + ".json"), "w") as f:
                json.dump({"size": [tw * 2, th * 2]}, f)
                f.write("\n")


def row_frame():
    body = defs(linear("rim", [(0, "#ff9fc8"), (1, "#d9487f")]),
                linear("inner", [(0, "#fffaf3"), (1, "#ffe7cf")]))
    body += ('  <rect x="6" y="10" width="148" height="146" rx="34" fill="#5a1236" fill-opacity="0.3"/>\n'
             '  <rect x="4" y="4" width="152" height="148" rx="34" fill="url(#rim)" stroke="#8c1f4d" stroke-width="4"/>\n'
             '  <rect x="14" y="14" width="132" height="128" rx="26" fill="url(#inner)" stroke="#e07aa6" stroke-opacity="0.7" stroke-width="3"/>\n'
             '  <rect x="24" y="18" width="112" height="16" rx="8" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("lobby_row_frame", 160, 160, body, border=50)


def state_icons():
    lock = defs(linear("metal", [(0, "#fff1a8"), (0.55, "#f2b63c"), (1, "#b9770e")]))
    lock += ('  <path d="M20 30 L20 22 A12 12 0 0 1 44 22 L44 30" fill="none" stroke="#7b5a2e" stroke-width="7"/>\n'
             '  <path d="M20 30 L20 22 A12 12 0 0 1 44 22 L44 30" fill="none" stroke="#d9d2c4" stroke-width="4"/>\n'
             '  <rect x="12" y="30" width="40" height="28" rx="7" fill="url(#metal)" stroke="#6e4a10" stroke-width="3"/>\n'
             '  <circle cx="32" cy="42" r="4" fill="#6e4a10"/><rect x="30" y="43" width="4" height="9" rx="2" fill="#6e4a10"/>\n'
             '  <rect x="16" y="33" width="24" height="5" rx="2.5" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("lobby_state_lock", 64, 64, lock)
    arrow = defs(radial("body", "#a5e87a", "#43a047", "#1f6b23"))
    arrow += ('  <circle cx="32" cy="34" r="27" fill="#0d3310" fill-opacity="0.3"/>\n'
              '  <circle cx="32" cy="32" r="27" fill="url(#body)" stroke="#174d19" stroke-width="3"/>\n'
              '  <path d="M18 26 L32 40 L46 26" fill="none" stroke="#ffffff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>\n'
              '  <ellipse cx="28" cy="15" rx="13" ry="5" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("lobby_state_open", 64, 64, arrow)


def ball(name, light, mid, dark, outline, mark=None):
    body = defs(radial("body", light, mid, dark),
                linear("gloss", [(0, "#ffffff"), (1, "#ffffff")]))
    body += (f'  <circle cx="64" cy="69" r="54" fill="{outline}" fill-opacity="0.35"/>\n'
             f'  <circle cx="64" cy="64" r="54" fill="url(#body)" stroke="{outline}" stroke-width="5"/>\n'
             f'  <circle cx="64" cy="64" r="42" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="5"/>\n')
    if mark == "star":
        body += (f'  <polygon points="{star(98, 98, 22, 10)}" fill="#ffe066" stroke="#b8860b" stroke-width="3" stroke-linejoin="round"/>\n')
    body += '  <ellipse cx="58" cy="32" rx="32" ry="14" fill="#ffffff" fill-opacity="0.55"/>\n'
    write(name, 128, 128, body)


def balls():
    ball("lobby_ball", "#ffb3d1", "#ec407a", "#ad1457", "#6d0b3a")
    ball("lobby_ball_cleared", "#c5f7a1", "#5cc14a", "#23752a", "#0d3310", mark="star")
    ring = defs(linear("ring", [(0, "#fff59d"), (1, "#ffb300")]))
    ring += ('  <circle cx="80" cy="80" r="70" fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="14"/>\n'
             '  <circle cx="80" cy="80" r="70" fill="none" stroke="url(#ring)" stroke-width="8"/>\n')
    for i in range(8):
        a = math.radians(i * 45)
        ring += f'  <circle cx="{80 + 70 * math.cos(a):.1f}" cy="{80 + 70 * math.sin(a):.1f}" r="6" fill="#fffde7" stroke="#ff8f00" stroke-width="2"/>\n'
    write("lobby_ball_current", 160, 160, ring)
    cover = ('  <circle cx="64" cy="64" r="56" fill="#5b5470" fill-opacity="0.62"/>\n'
             '  <circle cx="64" cy="64" r="56" fill="none" stroke="#3b3450" stroke-width="4"/>\n'
             '  <ellipse cx="58" cy="32" rx="30" ry="12" fill="#ffffff" fill-opacity="0.18"/>\n')
    write("lobby_ball_disabled", 128, 128, cover)
    chest = defs(linear("wood", [(0, "#ffcc80"), (1, "#c26a1b")]), linear("lid", [(0, "#ffe0a3"), (1, "#e08a2e")]))
    chest += ('  <rect x="6" y="28" width="52" height="30" rx="5" fill="url(#wood)" stroke="#6e3600" stroke-width="3"/>\n'
              '  <path d="M6 30 Q6 10 32 10 Q58 10 58 30 Z" fill="url(#lid)" stroke="#6e3600" stroke-width="3"/>\n'
              '  <rect x="27" y="24" width="10" height="14" rx="2" fill="#ffe066" stroke="#8d5a00" stroke-width="2"/>\n'
              '  <path d="M10 40 L54 40" stroke="#8d4a12" stroke-width="2"/>\n'
              '  <ellipse cx="24" cy="16" rx="10" ry="3" fill="#ffffff" fill-opacity="0.5"/>\n')
    write("lobby_reward_box", 64, 64, chest)


def bars():
    coin_bar = defs(linear("bar", [(0, "#7b3fb0"), (1, "#3d1660")]))
    coin_bar += ('  <rect x="4" y="8" width="152" height="52" rx="26" fill="#1a0b2a" fill-opacity="0.35"/>\n'
                 '  <rect x="4" y="4" width="152" height="52" rx="26" fill="url(#bar)" stroke="#2a0a45" stroke-width="4"/>\n'
                 '  <rect x="18" y="10" width="124" height="10" rx="5" fill="#ffffff" fill-opacity="0.25"/>\n')
    write("coin_bar", 160, 64, coin_bar, border=30)
    coin = defs(radial("gold", "#fff59d", "#fbc02d", "#c17900"))
    coin += ('  <circle cx="32" cy="34" r="27" fill="#5a3a00" fill-opacity="0.3"/>\n'
             '  <circle cx="32" cy="32" r="27" fill="url(#gold)" stroke="#8d5a00" stroke-width="3"/>\n'
             '  <circle cx="32" cy="32" r="19" fill="none" stroke="#fff8e1" stroke-opacity="0.7" stroke-width="3"/>\n'
             f'  <polygon points="{star(32, 33, 11, 5)}" fill="#fff8e1" fill-opacity="0.9"/>\n'
             '  <ellipse cx="26" cy="14" rx="11" ry="4" fill="#ffffff" fill-opacity="0.55"/>\n')
    write("coin_icon", 64, 64, coin)
    add = defs(radial("body", "#a5e87a", "#43a047", "#1f6b23"))
    add += ('  <circle cx="32" cy="34" r="26" fill="#0d3310" fill-opacity="0.3"/>\n'
            '  <circle cx="32" cy="32" r="26" fill="url(#body)" stroke="#174d19" stroke-width="3"/>\n'
            '  <path d="M32 18 L32 46 M18 32 L46 32" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'
            '  <ellipse cx="28" cy="15" rx="12" ry="4" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("coin_add", 64, 64, add)
    bottom = defs(linear("bar", [(0, "#ff8ab3"), (0.5, "#ec407a"), (1, "#ad1457")]))
    bottom += ('  <rect x="0" y="0" width="160" height="96" rx="0" fill="url(#bar)"/>\n'
               '  <rect x="0" y="0" width="160" height="8" fill="#8c1f4d"/>\n'
               '  <rect x="0" y="8" width="160" height="10" fill="#ffffff" fill-opacity="0.3"/>\n')
    write("lobby_bottom_bar", 160, 96, bottom, border=20)
    marker = ('  <rect x="4" y="4" width="152" height="88" rx="30" fill="#ffffff" fill-opacity="0.35" stroke="#fff3f8" stroke-width="4"/>\n')
    write("lobby_tab_marker", 160, 96, marker, border=34)
    shop = defs(radial("gold", "#fff59d", "#fbc02d", "#c17900"))
    for i, y in enumerate([44, 34, 24]):
        shop += (f'  <ellipse cx="32" cy="{y + 4}" rx="22" ry="8" fill="#8d5a00"/>\n'
                 f'  <ellipse cx="32" cy="{y}" rx="22" ry="8" fill="url(#gold)" stroke="#8d5a00" stroke-width="2"/>\n')
    write("lobby_icon_shop", 64, 64, shop)
    pin = defs(radial("body", "#ff8a80", "#e53935", "#a31212"))
    pin += ('  <path d="M32 60 C20 42 12 34 12 24 A20 20 0 0 1 52 24 C52 34 44 42 32 60 Z" fill="url(#body)" stroke="#6d0b0b" stroke-width="3"/>\n'
            '  <circle cx="32" cy="24" r="8" fill="#fff3f3"/>\n'
            '  <ellipse cx="26" cy="12" rx="9" ry="3" fill="#ffffff" fill-opacity="0.5"/>\n')
    write("lobby_icon_map", 64, 64, pin)


def game_background():
    # Behind a level's board: a dusk over candy hills, soft and dark enough that chips stand out.
    w, h = 180, 320
    body = defs(linear("dusk", [(0, "#2b1d52"), (0.5, "#4a2a6e"), (1, "#7a3f78")]),
                '    <radialGradient id="glow" cx="50%" cy="50%" r="50%">\n'
                '      <stop offset="0" stop-color="#ffd6f3" stop-opacity="0.55"/>\n'
                '      <stop offset="1" stop-color="#ffd6f3" stop-opacity="0"/>\n'
                '    </radialGradient>\n')
    body += f'  <rect x="0" y="0" width="{w}" height="{h}" fill="url(#dusk)"/>\n'
    for cx, cy, r in [(30, 40, 26), (150, 70, 34), (95, 22, 18), (20, 170, 22), (165, 210, 28), (70, 120, 16)]:
        body += f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#glow)"/>\n'
    # Candy hills only as a soft glow low down: hard edges would show the picture's few pixels.
    body += (f'  <ellipse cx="50" cy="330" rx="110" ry="70" fill="url(#glow)"/>\n'
             f'  <ellipse cx="150" cy="340" rx="90" ry="60" fill="url(#glow)"/>\n')
    # Soft enough to be stretched over the screen from a small picture, which stays under the
    # size at which the software renderer's read past a texture's end runs off its memory.
    write("game_background", w, h, body)
    with open(os.path.join(OUT, "game_background.json"), "w") as f:
        json.dump({"size": [108, 192]}, f)
        f.write("\n")


def cross_promotion():
    # The banner row's frame: a golden rim around the promoted game's picture.
    frame = defs(linear("rim", [(0, "#ffe082"), (0.5, "#ffb300"), (1, "#c67c00")]))
    frame += ('  <rect x="6" y="10" width="148" height="146" rx="30" fill="#5a3a00" fill-opacity="0.3"/>\n'
              '  <rect x="4" y="4" width="152" height="148" rx="30" fill="url(#rim)" stroke="#8d5a00" stroke-width="4"/>\n'
              '  <rect x="16" y="16" width="128" height="124" rx="20" fill="#3d1660" stroke="#fff3c4" stroke-opacity="0.8" stroke-width="3"/>\n'
              '  <rect x="24" y="8" width="112" height="6" rx="3" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("lobby_cp_banner_frame", 160, 160, frame, border=40)
    # The promotion button: a round candy with room for the promoted game's icon.
    button = defs(radial("body", "#b388ff", "#7c4dff", "#4a148c"))
    button += ('  <circle cx="64" cy="68" r="56" fill="#1a0b2a" fill-opacity="0.3"/>\n'
               '  <circle cx="64" cy="64" r="56" fill="url(#body)" stroke="#2a0a45" stroke-width="5"/>\n'
               '  <circle cx="64" cy="64" r="42" fill="#fffaf3" stroke="#e1bee7" stroke-width="4"/>\n'
               '  <ellipse cx="52" cy="22" rx="24" ry="7" fill="#ffffff" fill-opacity="0.5"/>\n')
    write("lobby_cp_button", 128, 128, button)
    # The age gate's field: a cream box with a pink rim, as the rows' inner panel.
    field = defs(linear("rim", [(0, "#ff9fc8"), (1, "#d9487f")]),
                 linear("inner", [(0, "#ffffff"), (1, "#fff1e0")]))
    field += ('  <rect x="4" y="6" width="152" height="82" rx="22" fill="#5a1236" fill-opacity="0.25"/>\n'
              '  <rect x="4" y="4" width="152" height="80" rx="22" fill="url(#rim)" stroke="#8c1f4d" stroke-width="4"/>\n'
              '  <rect x="12" y="12" width="136" height="64" rx="16" fill="url(#inner)" stroke="#e07aa6" stroke-opacity="0.7" stroke-width="2"/>\n')
    write("age_gate_field", 160, 90, field, border=30)


if __name__ == "__main__":
    game_background()
    background()
    row_frame()
    state_icons()
    balls()
    bars()
    cross_promotion()
