#!/usr/bin/env python3
"""Writes the level display's drawings into content/art/ (run from the repository root).

They follow the chip and lobby art: a soft drop shadow, gradient bodies in candy purples and pinks
with a dark outline and a white gloss. Panels and bars are framed strips that stretch by their
9-slice borders (the .json next to each drawing). The goal icons under UI/CollectIcon/ are the
pictures of the pieces they count, taken from the pieces' own drawings, one per collect code of
the level records."""
import json
import math
import os
import shutil

OUT = os.path.join("content", "art")
COLOURS = [  # light, mid, dark, outline: red, orange, yellow, green, blue, purple
    ("#ff8a80", "#e53935", "#a31212", "#6d0b0b"),
    ("#ffcc80", "#fb8c00", "#b85c00", "#7a3b00"),
    ("#fff59d", "#fdd835", "#c7a500", "#7c6500"),
    ("#b9f6ca", "#43a047", "#1b6e20", "#0d3d11"),
    ("#90caf9", "#1e88e5", "#0d47a1", "#072a5e"),
    ("#e1bee7", "#8e24aa", "#5b1270", "#360a44"),
]


def write(name, width, height, body, border=None, size=None):
    path = os.path.join(OUT, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')
    if border is not None or size is not None:
        meta = {"size": list(size or (width, height))}
        if border is not None:
            meta["border"] = [border] * 4
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(meta, f)
            f.write("\n")


def linear(name, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(f'      <stop offset="{o}" stop-color="{c}"/>\n' for o, c in stops)
    return f'    <linearGradient id="{name}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">\n{s}    </linearGradient>\n'


def radial(name, light, mid, dark, cx="38%", cy="30%"):
    return (f'    <radialGradient id="{name}" cx="{cx}" cy="{cy}" r="75%">\n'
            f'      <stop offset="0" stop-color="{light}"/>\n'
            f'      <stop offset="0.55" stop-color="{mid}"/>\n'
            f'      <stop offset="1" stop-color="{dark}"/>\n'
            '    </radialGradient>\n')


def defs(*parts):
    return "  <defs>\n" + "".join(parts) + "  </defs>\n"


def star_points(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def frame(name, w, h, r, top, bottom, outline, border, gloss=True, inner=None):
    body = defs(linear("body", [(0, top), (1, bottom)]))
    body += f'  <rect x="4" y="8" width="{w - 8}" height="{h - 10}" rx="{r}" fill="#1a0b2a" fill-opacity="0.35"/>\n'
    body += (f'  <rect x="4" y="4" width="{w - 8}" height="{h - 10}" rx="{r}" fill="url(#body)" '
             f'stroke="{outline}" stroke-width="4"/>\n')
    if inner:
        body += (f'  <rect x="12" y="12" width="{w - 24}" height="{h - 26}" rx="{max(4, r - 8)}" fill="none" '
                 f'stroke="{inner}" stroke-opacity="0.55" stroke-width="3"/>\n')
    if gloss:
        body += f'  <rect x="{r}" y="10" width="{w - 2 * r}" height="{min(14, h // 6)}" rx="6" fill="#ffffff" fill-opacity="0.22"/>\n'
    write(name, w, h, body, border=border)


def panels():
    frame("hud_panel", 120, 120, 26, "#8a44c4", "#43166a", "#2a0a45", 34, inner="#f8bbd0")
    frame("hud_panel_hard", 120, 120, 26, "#d84343", "#6b0f2a", "#3d0614", 34, inner="#ffd180")
    frame("hud_main_panel", 140, 140, 30, "#8a44c4", "#3b1260", "#2a0a45", 40, inner="#f8bbd0")
    frame("hud_level_tag", 120, 64, 28, "#ff7fb0", "#c2185b", "#6a0f35", 30)
    frame("hud_booster_bar", 160, 100, 40, "#f6c1e3", "#b86ad8", "#5a2a82", 44, inner="#ffffff")
    frame("hud_booster_bar_v", 100, 160, 40, "#f6c1e3", "#b86ad8", "#5a2a82", 44, inner="#ffffff")
    frame("hud_guide_band", 160, 100, 36, "#5a2a82", "#2a0a45", "#ffd6ec", 40, inner="#ff7fb0")
    frame("hud_gauge_bg", 60, 24, 11, "#2a0a45", "#4a1f6e", "#1a0530", 11, gloss=False)
    body = defs(linear("fill", [(0, "#fff59d"), (0.5, "#ffb300"), (1, "#ff6f00")]))
    body += '  <rect x="0" y="0" width="40" height="16" rx="7" fill="url(#fill)"/>\n'
    body += '  <rect x="5" y="2" width="30" height="4" rx="2" fill="#ffffff" fill-opacity="0.6"/>\n'
    write("hud_gauge_fill", 40, 16, body, border=7)


def moves():
    for name, light, mid, dark, ring in (("hud_moves", "#c77dff", "#7b2cbf", "#3c096c", "#ffd6ec"),
                                          ("hud_moves_hard", "#ff8a80", "#c62828", "#5d0a0a", "#ffd180")):
        body = defs(radial("body", light, mid, dark, cy="25%"))
        body += '  <circle cx="96" cy="102" r="86" fill="#1a0b2a" fill-opacity="0.35"/>\n'
        body += f'  <circle cx="96" cy="96" r="86" fill="url(#body)" stroke="#240046" stroke-width="6"/>\n'
        body += f'  <circle cx="96" cy="96" r="74" fill="none" stroke="{ring}" stroke-opacity="0.6" stroke-width="4" stroke-dasharray="10 8"/>\n'
        body += '  <ellipse cx="90" cy="40" rx="52" ry="18" fill="#ffffff" fill-opacity="0.25"/>\n'
        write(name, 192, 192, body)


def stars():
    pts = star_points(64, 66, 56, 24)
    body = f'  <polygon points="{star_points(64, 70, 56, 24)}" fill="#1a0b2a" fill-opacity="0.35"/>\n'
    body += f'  <polygon points="{pts}" fill="#6a5a7a" stroke="#2a1a3a" stroke-width="6" stroke-linejoin="round"/>\n'
    body += f'  <polygon points="{star_points(64, 66, 36, 16)}" fill="#8c7aa0"/>\n'
    write("hud_star_off", 128, 128, body)
    body = defs(radial("gold", "#fffde7", "#ffd54f", "#ff8f00"),
                '    <radialGradient id="glow" cx="50%" cy="50%" r="50%">\n'
                '      <stop offset="0" stop-color="#fff59d" stop-opacity="0.9"/>\n'
                '      <stop offset="1" stop-color="#fff59d" stop-opacity="0"/>\n'
                '    </radialGradient>\n')
    body += '  <circle cx="64" cy="64" r="62" fill="url(#glow)"/>\n'
    body += f'  <polygon points="{star_points(64, 66, 44, 19)}" fill="url(#gold)" stroke="#8d4a00" stroke-width="5" stroke-linejoin="round"/>\n'
    body += '  <ellipse cx="56" cy="50" rx="14" ry="7" fill="#ffffff" fill-opacity="0.7"/>\n'
    write("hud_star_on", 128, 128, body)


def check():
    body = defs(radial("g", "#b9f6ca", "#43a047", "#1b5e20"))
    body += '  <circle cx="64" cy="68" r="54" fill="#0d3d11" fill-opacity="0.3"/>\n'
    body += '  <circle cx="64" cy="64" r="54" fill="url(#g)" stroke="#0d3d11" stroke-width="6"/>\n'
    body += ('  <path d="M36 66 L56 86 L94 44" fill="none" stroke="#ffffff" stroke-width="14" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n')
    write("hud_check", 128, 128, body)


def booster_button():
    body = defs(radial("b", "#fff0f8", "#f8bbd0", "#c2185b", cy="25%"))
    body += '  <rect x="8" y="14" width="112" height="108" rx="30" fill="#3a0a25" fill-opacity="0.35"/>\n'
    body += '  <rect x="8" y="8" width="112" height="108" rx="30" fill="url(#b)" stroke="#6a0f35" stroke-width="5"/>\n'
    body += '  <rect x="22" y="16" width="84" height="16" rx="8" fill="#ffffff" fill-opacity="0.55"/>\n'
    write("hud_booster_button", 128, 128, body)
    for name, light, mid, dark, outline in (("hud_booster_badge", "#b388ff", "#6a1b9a", "#38006b", "#1a0030"),
                                             ("hud_booster_badge_yellow", "#fff59d", "#ffb300", "#e65100", "#7a2e00")):
        body = defs(radial("c", light, mid, dark))
        body += f'  <circle cx="32" cy="32" r="27" fill="url(#c)" stroke="{outline}" stroke-width="5"/>\n'
        body += '  <ellipse cx="28" cy="18" rx="14" ry="6" fill="#ffffff" fill-opacity="0.45"/>\n'
        write(name, 64, 64, body)
    body = defs(radial("c", "#b9f6ca", "#43a047", "#1b5e20"))
    body += '  <circle cx="32" cy="32" r="27" fill="url(#c)" stroke="#0d3d11" stroke-width="5"/>\n'
    body += '  <path d="M32 17 V47 M17 32 H47" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>\n'
    write("hud_booster_buy", 64, 64, body)
    body = '  <rect x="6" y="6" width="116" height="116" rx="34" fill="none" stroke="#fff59d" stroke-width="10"/>\n'
    body += '  <rect x="6" y="6" width="116" height="116" rx="34" fill="none" stroke="#ff8f00" stroke-width="4" stroke-dasharray="18 10"/>\n'
    write("hud_booster_ring", 128, 128, body)
    body = defs(radial("r", "#ff8a80", "#e53935", "#8e0000"))
    body += '  <circle cx="64" cy="64" r="50" fill="url(#r)" fill-opacity="0.9" stroke="#4a0000" stroke-width="6"/>\n'
    body += '  <path d="M42 42 L86 86 M86 42 L42 86" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>\n'
    write("hud_booster_refused", 128, 128, body)


def guide():
    body = '  <circle cx="75" cy="75" r="66" fill="none" stroke="#ffffff" stroke-opacity="0.9" stroke-width="8"/>\n'
    body += '  <circle cx="75" cy="75" r="56" fill="none" stroke="#ff7fb0" stroke-width="5" stroke-dasharray="14 9"/>\n'
    write("hud_guide_circle", 150, 150, body)


def bomb(name, c, vertical):
    light, mid, dark, outline = c
    body = defs(radial("body", light, mid, dark))
    body += '  <circle cx="64" cy="68" r="50" fill="#1a0505" fill-opacity="0.3"/>\n'
    body += f'  <circle cx="64" cy="64" r="50" fill="url(#body)" stroke="{outline}" stroke-width="5"/>\n'
    if vertical:
        body += '  <rect x="52" y="16" width="24" height="96" rx="10" fill="#ffffff" fill-opacity="0.8"/>\n'
        body += '  <path d="M64 8 L52 24 H76 Z M64 120 L52 104 H76 Z" fill="#ffffff"/>\n'
    else:
        body += '  <rect x="16" y="52" width="96" height="24" rx="10" fill="#ffffff" fill-opacity="0.8"/>\n'
        body += '  <path d="M8 64 L24 52 V76 Z M120 64 L104 52 V76 Z" fill="#ffffff"/>\n'
    body += '  <ellipse cx="56" cy="32" rx="26" ry="11" fill="#ffffff" fill-opacity="0.5"/>\n'
    write(name, 128, 128, body)


def ad_bomb():
    for i, c in enumerate(COLOURS):
        bomb(f"hud_ad_bomb_h_{i}", c, False)
        bomb(f"hud_ad_bomb_v_{i}", c, True)
    body = defs(radial("b", "#fff59d", "#ffb300", "#e65100", cy="25%"))
    body += '  <circle cx="64" cy="70" r="58" fill="#3a1a00" fill-opacity="0.35"/>\n'
    body += '  <circle cx="64" cy="64" r="58" fill="url(#b)" stroke="#7a2e00" stroke-width="6"/>\n'
    body += '  <circle cx="64" cy="64" r="46" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>\n'
    # The play mark of a video, at the button's corner.
    body += '  <circle cx="102" cy="26" r="20" fill="#e53935" stroke="#6d0b0b" stroke-width="4"/>\n'
    body += '  <path d="M96 16 L112 26 L96 36 Z" fill="#ffffff"/>\n'
    write("hud_ad_bomb_button", 128, 128, body)


def touch_to_skip():
    frame("hud_touch_to_skip", 160, 90, 40, "#ff7fb0", "#ad1457", "#560027", 44, inner="#ffffff")


def backgrounds():
    def scene(name, w, h, sky, hills, sparkle):
        body = defs(linear("sky", sky), linear("hillA", hills[0]), linear("hillB", hills[1]))
        body += f'  <rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>\n'
        for i in range(28):
            x = (i * 137) % w
            y = (i * 89) % int(h * 0.6)
            r = 1.5 + (i % 3)
            body += f'  <circle cx="{x}" cy="{y}" r="{r}" fill="{sparkle}" fill-opacity="0.6"/>\n'
        body += (f'  <path d="M0 {h * 0.62:.0f} Q{w * 0.2:.0f} {h * 0.52:.0f} {w * 0.42:.0f} {h * 0.6:.0f} '
                 f'T{w * 0.8:.0f} {h * 0.57:.0f} T{w} {h * 0.55:.0f} L{w} {h} L0 {h} Z" fill="url(#hillB)"/>\n')
        body += (f'  <path d="M0 {h * 0.74:.0f} Q{w * 0.25:.0f} {h * 0.66:.0f} {w * 0.5:.0f} {h * 0.73:.0f} '
                 f'T{w} {h * 0.7:.0f} L{w} {h} L0 {h} Z" fill="url(#hillA)"/>\n')
        # Small like the old background: drawn soft when stretched, so the board stands out sharp.
        write(name, w, h, body, size=(w // 2, h // 2))
    calm = [(0, "#ffd6ec"), (0.5, "#e8b5e8"), (1, "#b49ae6")]
    hard = [(0, "#ffb3a7"), (0.5, "#d9679a"), (1, "#6a2c8a")]
    scene("hud_background_portrait", 360, 640, calm, ([(0, "#b9f0a8"), (1, "#6cc76a")], [(0, "#9fe3c8"), (1, "#4fae93")]), "#ffffff")
    scene("hud_background_landscape", 640, 360, calm, ([(0, "#b9f0a8"), (1, "#6cc76a")], [(0, "#9fe3c8"), (1, "#4fae93")]), "#ffffff")
    scene("hud_background_portrait_hard", 360, 640, hard, ([(0, "#c88cd8"), (1, "#7a3a9a")], [(0, "#e0a0c0"), (1, "#a04080")]), "#fff59d")
    scene("hud_background_landscape_hard", 640, 360, hard, ([(0, "#c88cd8"), (1, "#7a3a9a")], [(0, "#e0a0c0"), (1, "#a04080")]), "#fff59d")


def chip(cx, cy, r, c, stripe=None):
    light, mid, dark, outline = c
    out = f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="{mid}" stroke="{outline}" stroke-width="3"/>\n'
    out += f'  <ellipse cx="{cx - r * 0.15:.1f}" cy="{cy - r * 0.45:.1f}" rx="{r * 0.55:.1f}" ry="{r * 0.25:.1f}" fill="#ffffff" fill-opacity="0.55"/>\n'
    if stripe == "h":
        out += f'  <rect x="{cx - r * 0.8:.1f}" y="{cy - r * 0.18:.1f}" width="{r * 1.6:.1f}" height="{r * 0.36:.1f}" fill="#ffffff" fill-opacity="0.85"/>\n'
    if stripe == "v":
        out += f'  <rect x="{cx - r * 0.18:.1f}" y="{cy - r * 0.8:.1f}" width="{r * 0.36:.1f}" height="{r * 1.6:.1f}" fill="#ffffff" fill-opacity="0.85"/>\n'
    return out


def tutorial_pages():
    """Eight lesson pictures: a little board with the move or piece each lesson teaches."""
    def board(lesson):
        w, h = 520, 420
        body = defs(linear("bg", [(0, "#fff3fb"), (1, "#f3d9f0")]))
        body += f'  <rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="28" fill="url(#bg)" stroke="#b86ad8" stroke-width="6"/>\n'
        cell = 60
        x0, y0 = (w - 5 * cell) / 2, 40
        for gy in range(5):
            for gx in range(5):
                shade = "#e9c9ef" if (gx + gy) % 2 == 0 else "#dcb6e6"
                body += f'  <rect x="{x0 + gx * cell}" y="{y0 + gy * cell}" width="{cell}" height="{cell}" fill="{shade}"/>\n'
        pattern = [[(gx * 2 + gy * 3 + lesson) % 6 for gx in range(5)] for gy in range(5)]
        stripes = {}
        highlight = []
        if lesson == 0:  # a match of three
            pattern[2][1] = pattern[2][2] = pattern[2][3] = 0
            highlight = [(1, 2), (2, 2), (3, 2)]
        elif lesson == 1:  # four in a row make a line bomb
            for gx in range(4):
                pattern[1][gx] = 4
            stripes[(3, 1)] = "h"
            highlight = [(gx, 1) for gx in range(4)]
        elif lesson == 2:  # an L makes a bomb
            for k in range(3):
                pattern[1 + k][1] = 2
                pattern[3][1 + k] = 2
            highlight = [(1, 1), (1, 2), (1, 3), (2, 3), (3, 3)]
        elif lesson == 3:  # five make a rainbow
            for gx in range(5):
                pattern[2][gx] = 5
            highlight = [(gx, 2) for gx in range(5)]
        elif lesson == 4:  # a square of four
            for gy in (1, 2):
                for gx in (1, 2):
                    pattern[gy][gx] = 3
            highlight = [(1, 1), (2, 1), (1, 2), (2, 2)]
        elif lesson == 5:  # two specials swapped
            stripes[(2, 2)] = "h"
            stripes[(3, 2)] = "v"
            highlight = [(2, 2), (3, 2)]
        elif lesson == 6:  # digging down: crumbly blocks
            highlight = [(gx, 4) for gx in range(5)]
        else:  # goals: collect the shown pieces
            highlight = [(0, 0), (4, 0), (2, 4)]
        for gy in range(5):
            for gx in range(5):
                cx = x0 + gx * cell + cell / 2
                cy = y0 + gy * cell + cell / 2
                if lesson == 6 and gy == 4:
                    body += (f'  <rect x="{cx - 26}" y="{cy - 26}" width="52" height="52" rx="10" fill="#a1662f" '
                             f'stroke="#5d3a12" stroke-width="3"/>\n'
                             f'  <path d="M{cx - 14} {cy - 8} L{cx} {cy + 2} L{cx + 12} {cy - 10}" stroke="#5d3a12" '
                             f'stroke-width="3" fill="none"/>\n')
                    continue
                body += chip(cx, cy, 24, COLOURS[pattern[gy][gx]], stripes.get((gx, gy)))
        for gx, gy in highlight:
            body += (f'  <rect x="{x0 + gx * cell + 3}" y="{y0 + gy * cell + 3}" width="{cell - 6}" height="{cell - 6}" '
                     f'rx="12" fill="none" stroke="#ffb300" stroke-width="5"/>\n')
        # The hand that shows the move.
        hx, hy = (highlight[-1][0] * cell + x0 + cell * 0.8, highlight[-1][1] * cell + y0 + cell * 0.9) if highlight else (w / 2, h / 2)
        body += (f'  <path d="M{hx} {hy} l18 44 l10 -14 l18 18 l10 -10 l-18 -18 l14 -10 Z" fill="#ffffff" '
                 f'stroke="#5a2a82" stroke-width="4" stroke-linejoin="round"/>\n')
        write(f"lite_tutorial_{lesson + 1}", w, h, body, size=(w, h))
    for lesson in range(8):
        board(lesson)


COLLECT_ICONS = {
    "N1": "chip_red", "N2": "chip_orange", "N3": "chip_yellow", "N4": "chip_green", "N5": "chip_blue",
    "N6": "chip_purple", "RB": "Obstacle_gingerman_idle", "N0D": "BringDownObjectBag", "B": "Obstacle_RockCandy_lv1",
    "B1": "Obstacle_RockCandy_lv1", "B2": "Obstacle_RockCandy_lv2", "O4": "Eff_Crow_idle",
    "O5": "Eff_RescueFriend_collect", "O2": "Obstacle_Crunky_lv1", "O2.1": "Obstacle_Crunky_lv1",
    "O2.2": "Obstacle_Crunky_lv2", "O2.3": "Obstacle_Crunky_lv3", "O1": "ChocolateJail", "J": "JellyLayer",
    "N0R": "Eff_chameleon_idle", "O6": "Obstacle_pastrybag_idle", "O7": "Eff_MC_idle", "N0B": "chip_bomb",
    "N0H": "chip_line_h", "N0V": "chip_line_v", "N0L": "collect_make_candy_block", "N0W": "chip_rainbow",
    "O8": "Obstacle_D_normal_Candy_lv1", "O8.3": "Obstacle_D_normal_Treasure_G3_lv1",
    "O8.2": "Obstacle_D_normal_Treasure_G2_lv1", "O8.1": "Obstacle_D_normal_Treasure_G1_lv1", "N0O": "OreoCracker",
    "O11": "Obstacle_Sprite_Drink_B", "O11.1": "Obstacle_Sprite_Drink_R", "O11.2": "Obstacle_Sprite_Drink_O",
    "O11.3": "Obstacle_Sprite_Drink_Y", "O11.4": "Obstacle_Sprite_Drink_G", "O11.5": "Obstacle_Sprite_Drink_B",
    "O11.6": "Obstacle_Sprite_Drink_P", "N0P": "Obstacle_Pocket", "O13": "Obstacle_Number_Chocolate",
}
for n in range(7):
    COLLECT_ICONS[f"O13.{n}"] = "Obstacle_Number_Chocolate" + (f"_{n}" if n else "")


def collect_icons():
    folder = os.path.join(OUT, "UI", "CollectIcon")
    os.makedirs(folder, exist_ok=True)
    for code, art in COLLECT_ICONS.items():
        shutil.copyfile(os.path.join(OUT, art + ".svg"), os.path.join(folder, code + ".svg"))
        with open(os.path.join(folder, code + ".json"), "w") as f:
            json.dump({"size": [84, 84]}, f)
            f.write("\n")


if __name__ == "__main__":
    panels()
    moves()
    stars()
    check()
    booster_button()
    guide()
    ad_bomb()
    touch_to_skip()
    backgrounds()
    tutorial_pages()
    collect_icons()
