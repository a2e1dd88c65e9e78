#!/usr/bin/env python3
"""Writes the popups' and reward effects' drawings into content/art/ (run from the repository root).

They follow the chip art as the lobby's drawings do (scripts/lobby_art.py): a soft shadow,
gradient bodies with a dark outline and a gloss. The reward items are the coin, the boosters and
pre-boosters and the coupon; the reward popup has its slot and its claim and video buttons; the
fly effects have a light at the start, a flying sprite and a burst at the end for coins, coupons
and items (and the full variant); the ribbon fireworks are confetti; the settings have the gear,
the two states of a switch, their buttons and the lobby switch; the update banner is a framed
strip; the new-lobby message shows the two lobby layouts."""
import json
import math
import os

OUT = os.path.join("content", "art")


def write(name, width, height, body, border=None, size=None):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}">\n{body}</svg>\n')
    if border is not None or size is not None:
        meta = {"size": list(size or (width, height))}
        if border is not None:
            meta["border"] = [border] * 4
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(meta, f)
            f.write("\n")


def linear(name, stops):
    s = "".join(f'      <stop offset="{o}" stop-color="{c}"/>\n' for o, c in stops)
    return f'    <linearGradient id="{name}" x1="0%" y1="0%" x2="0%" y2="100%">\n{s}    </linearGradient>\n'


def radial(name, light, mid, dark, opacity=None):
    op = "" if opacity is None else f' stop-opacity="{opacity}"'
    return (f'    <radialGradient id="{name}" cx="38%" cy="30%" r="75%">\n'
            f'      <stop offset="0" stop-color="{light}"/>\n'
            f'      <stop offset="0.55" stop-color="{mid}"/>\n'
            f'      <stop offset="1" stop-color="{dark}"{op}/>\n'
            '    </radialGradient>\n')


def glow(name, colour):
    return (f'    <radialGradient id="{name}" cx="50%" cy="50%" r="50%">\n'
            f'      <stop offset="0" stop-color="#ffffff" stop-opacity="0.95"/>\n'
            f'      <stop offset="0.35" stop-color="{colour}" stop-opacity="0.75"/>\n'
            f'      <stop offset="1" stop-color="{colour}" stop-opacity="0"/>\n'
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


def gloss(cx, cy, rx, ry, opacity=0.5):
    return f'  <ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" fill-opacity="{opacity}"/>\n'


# The reward items, 128 x 128 each.

def coin_body(cx=64, cy=64, r=50):
    return (f'  <circle cx="{cx}" cy="{cy + 5}" r="{r}" fill="#5a3a00" fill-opacity="0.3"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#gold)" stroke="#8d5a00" stroke-width="5"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r * 0.7:.0f}" fill="none" stroke="#fff8e1" stroke-opacity="0.7" stroke-width="5"/>\n'
            f'  <polygon points="{star(cx, cy + 2, r * 0.4, r * 0.18)}" fill="#fff8e1" fill-opacity="0.9"/>\n'
            + gloss(cx - 10, cy - r * 0.65, r * 0.45, r * 0.15, 0.55))


def reward_coin():
    write("reward_item_1", 128, 128, defs(radial("gold", "#fff59d", "#fbc02d", "#c17900")) + coin_body())


def reward_hammer():
    body = defs(linear("head", [(0, "#ffccbc"), (0.5, "#ff7043"), (1, "#bf360c")]),
                linear("handle", [(0, "#ffe0b2"), (1, "#a1662f")]))
    body += ('  <g transform="rotate(-35 64 64)">\n'
             '    <rect x="56" y="44" width="16" height="76" rx="7" fill="url(#handle)" stroke="#5d3a12" stroke-width="4"/>\n'
             '    <rect x="22" y="18" width="84" height="40" rx="12" fill="#4e1a08" fill-opacity="0.3" transform="translate(0 5)"/>\n'
             '    <rect x="22" y="18" width="84" height="40" rx="12" fill="url(#head)" stroke="#6d1f05" stroke-width="5"/>\n'
             '    <rect x="32" y="24" width="60" height="10" rx="5" fill="#ffffff" fill-opacity="0.5"/>\n'
             '  </g>\n')
    write("reward_item_7", 128, 128, body)


def candy(cx, cy, r, c1, c2, c3, outline):
    return (f'  <circle cx="{cx}" cy="{cy + 4}" r="{r}" fill="{outline}" fill-opacity="0.3"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{c1})" stroke="{outline}" stroke-width="4"/>\n'
            + gloss(cx - r * 0.25, cy - r * 0.5, r * 0.45, r * 0.18, 0.55))


def reward_candy_pack():
    body = defs(radial("red", "#ffb3b3", "#e53935", "#8e1010"), radial("blue", "#bbdefb", "#1e88e5", "#0d3c78"),
                radial("yellow", "#fff9c4", "#fdd835", "#b28704"), linear("bag", [(0, "#f8bbd0"), (1, "#c2185b")]))
    body += ('  <path d="M22 56 L106 56 L98 118 L30 118 Z" fill="#5a0f2e" fill-opacity="0.3" transform="translate(0 5)"/>\n'
             '  <path d="M22 56 L106 56 L98 118 L30 118 Z" fill="url(#bag)" stroke="#7a0b3a" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <rect x="30" y="64" width="68" height="8" rx="4" fill="#ffffff" fill-opacity="0.45"/>\n')
    body += candy(44, 44, 18, "red", "", "", "#6d0b0b") + candy(84, 42, 18, "blue", "", "", "#0d2c5a")
    body += candy(64, 30, 18, "yellow", "", "", "#7a5a00")
    write("reward_item_8", 128, 128, body)


def reward_shuffle():
    body = defs(radial("body", "#d1c4e9", "#7e57c2", "#3f1d7a"))
    body += ('  <circle cx="64" cy="69" r="54" fill="#1a0b3a" fill-opacity="0.3"/>\n'
             '  <circle cx="64" cy="64" r="54" fill="url(#body)" stroke="#2a1060" stroke-width="5"/>\n'
             '  <path d="M38 52 A28 28 0 0 1 88 44" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
             '  <polygon points="96,30 98,58 74,48" fill="#ffffff"/>\n'
             '  <path d="M90 76 A28 28 0 0 1 40 84" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>\n'
             '  <polygon points="32,98 30,70 54,80" fill="#ffffff"/>\n'
             + gloss(56, 24, 30, 9, 0.45))
    write("reward_item_16", 128, 128, body)


def line_bomb(name, vertical):
    body = defs(radial("body", "#b3e5fc", "#29b6f6", "#01579b"))
    rot = ' transform="rotate(90 64 64)"' if vertical else ""
    body += ('  <circle cx="64" cy="69" r="46" fill="#01253f" fill-opacity="0.3"/>\n'
             '  <circle cx="64" cy="64" r="46" fill="url(#body)" stroke="#0b3a66" stroke-width="5"/>\n'
             f'  <g{rot}>\n'
             '    <rect x="8" y="56" width="112" height="16" rx="8" fill="#ffffff" stroke="#0b3a66" stroke-width="4"/>\n'
             '    <polygon points="4,64 22,48 22,80" fill="#ffeb3b" stroke="#8d6e00" stroke-width="3"/>\n'
             '    <polygon points="124,64 106,48 106,80" fill="#ffeb3b" stroke="#8d6e00" stroke-width="3"/>\n'
             '  </g>\n' + gloss(54, 30, 24, 8, 0.5))
    write(name, 128, 128, body)


def plus_move():
    body = defs(radial("body", "#c8e6c9", "#43a047", "#1b5e20"))
    body += ('  <rect x="16" y="22" width="96" height="96" rx="28" fill="#0d3310" fill-opacity="0.3"/>\n'
             '  <rect x="16" y="16" width="96" height="96" rx="28" fill="url(#body)" stroke="#174d19" stroke-width="5"/>\n'
             '  <path d="M64 38 L64 90 M38 64 L90 64" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/>\n'
             f'  <polygon points="{star(100, 100, 18, 8)}" fill="#ffeb3b" stroke="#5d4037" stroke-width="3"/>\n'
             + gloss(54, 28, 30, 8, 0.5))
    write("reward_item_19", 128, 128, body)


def pre_bomb(name, light, mid, dark, outline, mark):
    body = defs(radial("body", light, mid, dark))
    body += (f'  <circle cx="60" cy="74" r="44" fill="{outline}" fill-opacity="0.3"/>\n'
             f'  <circle cx="60" cy="70" r="44" fill="url(#body)" stroke="{outline}" stroke-width="5"/>\n'
             f'  <path d="M86 36 Q98 18 112 20" fill="none" stroke="#6d4c41" stroke-width="7" stroke-linecap="round"/>\n'
             f'  <polygon points="{star(114, 18, 12, 5, 8)}" fill="#ffeb3b" stroke="#ff6f00" stroke-width="2"/>\n')
    if mark == "line":
        body += '  <rect x="26" y="63" width="68" height="14" rx="7" fill="#ffffff" fill-opacity="0.9"/>\n'
    else:
        body += f'  <polygon points="{star(60, 72, 20, 9)}" fill="#ffffff" fill-opacity="0.9"/>\n'
    body += gloss(48, 42, 20, 8, 0.5)
    write(name, 128, 128, body)


def coupon():
    body = defs(linear("ticket", [(0, "#ffe082"), (0.5, "#ffb300"), (1, "#e65100")]))
    shape = "M14 34 L114 34 L114 52 A12 12 0 0 0 114 76 L114 94 L14 94 L14 76 A12 12 0 0 0 14 52 Z"
    body += (f'  <path d="{shape}" fill="#4e2600" fill-opacity="0.3" transform="translate(0 5)"/>\n'
             f'  <path d="{shape}" fill="url(#ticket)" stroke="#7a3500" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <path d="M44 40 L44 88" stroke="#7a3500" stroke-width="3" stroke-dasharray="6 5"/>\n'
             f'  <polygon points="{star(80, 64, 20, 9)}" fill="#fff8e1" stroke="#7a3500" stroke-width="2"/>\n'
             '  <rect x="22" y="40" width="84" height="8" rx="4" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("reward_item_30", 128, 128, body)


def rewards():
    reward_coin()
    reward_hammer()
    reward_candy_pack()
    reward_shuffle()
    line_bomb("reward_item_17", False)
    line_bomb("reward_item_18", True)
    plus_move()
    pre_bomb("reward_item_20", "#ffcdd2", "#e53935", "#7f0000", "#4a0000", "line")
    pre_bomb("reward_item_21", "#cfd8dc", "#546e7a", "#1c262b", "#0e1417", "star")
    coupon()


# The reward popup's parts.

def button(name, light, mid, dark, outline, icon=""):
    body = defs(linear("body", [(0, light), (0.55, mid), (1, dark)]))
    body += ('  <rect x="4" y="12" width="152" height="80" rx="36" fill="#000000" fill-opacity="0.25"/>\n'
             f'  <rect x="4" y="4" width="152" height="80" rx="36" fill="url(#body)" stroke="{outline}" stroke-width="5"/>\n'
             '  <rect x="24" y="12" width="112" height="24" rx="12" fill="#ffffff" fill-opacity="0.5"/>\n' + icon)
    write(name, 160, 96, body, border=46)


def reward_parts():
    slot = defs(linear("inner", [(0, "#fff8e7"), (1, "#ffe0b5")]), linear("rim", [(0, "#ffd180"), (1, "#e08a2e")]))
    slot += ('  <rect x="6" y="12" width="148" height="144" rx="30" fill="#5a2a00" fill-opacity="0.25"/>\n'
             '  <rect x="6" y="6" width="148" height="144" rx="30" fill="url(#rim)" stroke="#8d4a12" stroke-width="5"/>\n'
             '  <rect x="18" y="18" width="124" height="120" rx="22" fill="url(#inner)" stroke="#f0b070" stroke-width="3"/>\n'
             '  <rect x="30" y="22" width="100" height="14" rx="7" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("popup_reward_slot", 160, 160, slot)
    button("popup_button_claim", "#ffe082", "#ffb300", "#e65100", "#7a3500")
    play = ('  <circle cx="30" cy="44" r="20" fill="#ffffff" fill-opacity="0.9"/>\n'
            '  <polygon points="24,32 24,56 42,44" fill="#7b1fa2"/>\n')
    button("popup_button_video", "#e1bee7", "#ab47bc", "#6a1b9a", "#3c0a5a", play)
    button("button_setting", "#b3e5fc", "#29b6f6", "#0277bd", "#01416b")
    swap = ('  <path d="M24 36 L44 36 M36 28 L44 36 L36 44" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n'
            '  <path d="M44 56 L24 56 M32 48 L24 56 L32 64" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>\n')
    button("button_lobby_switch", "#ffb3d1", "#ec407a", "#ad1457", "#6d0b3a", swap)


# The fly effects.

def rays(cx, cy, r, n, colour, opacity):
    out = ""
    for i in range(n):
        a0 = math.radians(i * 360 / n - 6)
        a1 = math.radians(i * 360 / n + 6)
        out += (f'  <polygon points="{cx},{cy} {cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f} '
                f'{cx + r * math.cos(a1):.1f},{cy + r * math.sin(a1):.1f}" fill="{colour}" fill-opacity="{opacity}"/>\n')
    return out


def light(name, colour):
    body = defs(glow("glow", colour))
    body += rays(64, 64, 64, 12, colour, 0.45)
    body += '  <circle cx="64" cy="64" r="56" fill="url(#glow)"/>\n'
    write(name, 128, 128, body)


def burst(name, colour, full=False):
    body = defs(glow("glow", colour))
    body += '  <circle cx="64" cy="64" r="60" fill="url(#glow)"/>\n'
    body += f'  <polygon points="{star(64, 64, 58, 22, 8)}" fill="{colour}" fill-opacity="0.55"/>\n'
    for i in range(8):
        a = math.radians(i * 45 + 22)
        body += f'  <circle cx="{64 + 48 * math.cos(a):.1f}" cy="{64 + 48 * math.sin(a):.1f}" r="6" fill="#ffffff" fill-opacity="0.9"/>\n'
    if full:
        body += f'  <circle cx="64" cy="64" r="54" fill="none" stroke="#ffeb3b" stroke-width="8"/>\n'
        body += f'  <polygon points="{star(64, 64, 30, 13)}" fill="#ffeb3b" stroke="#ff6f00" stroke-width="3"/>\n'
    write(name, 128, 128, body)


def effects():
    light("effect_coin_light", "#ffd54f")
    light("effect_coupon_light", "#ffab40")
    light("effect_item_light", "#80deea")
    write("effect_coin_fly", 64, 64, defs(radial("gold", "#fff59d", "#fbc02d", "#c17900")) + coin_body(32, 30, 26))
    coupon_fly = defs(linear("ticket", [(0, "#ffe082"), (1, "#e65100")]))
    coupon_fly += ('  <path d="M6 18 L58 18 L58 26 A6 6 0 0 0 58 38 L58 46 L6 46 L6 38 A6 6 0 0 0 6 26 Z" '
                   'fill="url(#ticket)" stroke="#7a3500" stroke-width="3"/>\n'
                   f'  <polygon points="{star(38, 32, 9, 4)}" fill="#fff8e1"/>\n')
    write("effect_coupon_fly", 64, 64, coupon_fly)
    item_fly = defs(glow("glow", "#80deea"))
    item_fly += '  <circle cx="32" cy="32" r="30" fill="url(#glow)"/>\n'
    write("effect_item_fly", 64, 64, item_fly)
    burst("effect_coin_end", "#ffd54f")
    burst("effect_coupon_end", "#ffab40")
    burst("effect_item_end", "#80deea")
    burst("effect_item_full_end", "#69f0ae", full=True)
    confetti = ""
    colours = ["#ff80ab", "#ffd54f", "#80deea", "#b39ddb", "#a5d6a7", "#ffab91", "#ff5252", "#40c4ff"]
    for i in range(28):
        a = math.radians(i * 137.5)
        r = 12 + (i * 37 % 90)
        x, y = 110 + r * math.cos(a), 110 + r * math.sin(a)
        c = colours[i % len(colours)]
        if i % 3 == 0:
            confetti += f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{c}" stroke="#5a2a44" stroke-width="1"/>\n'
        else:
            confetti += (f'  <rect x="{x - 9:.1f}" y="{y - 4:.1f}" width="18" height="8" rx="3" fill="{c}" stroke="#5a2a44" '
                         f'stroke-width="1" transform="rotate({i * 47 % 180} {x:.1f} {y:.1f})"/>\n')
    confetti += ('  <path d="M20 30 Q60 10 90 40 T160 40" fill="none" stroke="#ff4081" stroke-width="6" stroke-linecap="round"/>\n'
                 '  <path d="M40 190 Q90 160 130 190 T200 180" fill="none" stroke="#ffd740" stroke-width="6" stroke-linecap="round"/>\n')
    write("effect_ribbon_confetti", 220, 220, confetti)


# The settings.

def settings():
    gear = defs(radial("metal", "#e1f5fe", "#4fc3f7", "#01579b"))
    teeth = ""
    for i in range(8):
        teeth += f'    <rect x="56" y="8" width="16" height="24" rx="4" transform="rotate({i * 45} 64 64)"/>\n'
    gear += ('  <g fill="#01253f" fill-opacity="0.3" transform="translate(0 5)">\n' + teeth +
             '    <circle cx="64" cy="64" r="40"/>\n  </g>\n'
             '  <g fill="url(#metal)" stroke="#013a63" stroke-width="4">\n' + teeth +
             '    <circle cx="64" cy="64" r="40"/>\n  </g>\n'
             '  <circle cx="64" cy="64" r="16" fill="#fff3e0" stroke="#013a63" stroke-width="4"/>\n'
             + gloss(56, 36, 20, 7, 0.5))
    write("button_option", 128, 128, gear)
    for name, light_c, mid, dark, outline, knob_x, mark in [
            ("toggle_on", "#c5f7a1", "#5cc14a", "#23752a", "#0d3310", 108, "on"),
            ("toggle_off", "#e0e0e0", "#9e9e9e", "#5f5f5f", "#303030", 52, "off")]:
        body = defs(linear("track", [(0, light_c), (0.5, mid), (1, dark)]),
                    radial("knob", "#ffffff", "#f5f5f5", "#bdbdbd"))
        body += ('  <rect x="6" y="14" width="148" height="72" rx="36" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <rect x="6" y="8" width="148" height="72" rx="36" fill="url(#track)" stroke="{outline}" stroke-width="5"/>\n')
        if mark == "on":
            body += '  <path d="M32 44 L44 56 L64 32" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>\n'
        else:
            body += '  <path d="M94 32 L118 56 M118 32 L94 56" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'
        body += (f'  <circle cx="{knob_x}" cy="44" r="28" fill="url(#knob)" stroke="{outline}" stroke-width="4"/>\n'
                 + gloss(knob_x - 6, 30, 12, 5, 0.7))
        write(name, 160, 96, body)


def banner():
    body = defs(linear("strip", [(0, "#7b3fb0"), (1, "#3d1660")]), radial("gold", "#fff59d", "#fbc02d", "#c17900"))
    body += ('  <rect x="4" y="10" width="312" height="92" rx="30" fill="#1a0b2a" fill-opacity="0.35"/>\n'
             '  <rect x="4" y="4" width="312" height="92" rx="30" fill="url(#strip)" stroke="#f6c1e3" stroke-width="5"/>\n'
             '  <rect x="24" y="12" width="272" height="14" rx="7" fill="#ffffff" fill-opacity="0.25"/>\n'
             '  <circle cx="32" cy="50" r="20" fill="url(#gold)" stroke="#8d5a00" stroke-width="4"/>\n'
             '  <path d="M32 38 L32 60 M23 51 L32 60 L41 51" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>\n')
    # The arrow stays in the left border, which the 9-slice never stretches.
    write("banner_update", 320, 100, body, border=56, size=(320, 100))


def lobby_layouts():
    for name, bar_y, shop_x in [("lobby_layout_a", 200, 30), ("lobby_layout_b", 18, 110)]:
        body = defs(linear("sky", [(0, "#ffd6ec"), (1, "#c9b6f2")]), linear("hill", [(0, "#b9f0a8"), (1, "#6cc76a")]),
                    radial("ball", "#ffb3d1", "#ec407a", "#ad1457"))
        body += ('  <rect x="4" y="4" width="152" height="232" rx="18" fill="url(#sky)" stroke="#6d0b3a" stroke-width="5"/>\n'
                 '  <path d="M8 150 Q50 120 80 140 T152 130 L152 220 Q152 232 140 232 L20 232 Q8 232 8 220 Z" fill="url(#hill)"/>\n')
        for i, (x, y) in enumerate([(40, 70), (80, 95), (120, 70), (60, 130), (100, 160)]):
            body += f'  <circle cx="{x}" cy="{y}" r="13" fill="url(#ball)" stroke="#6d0b3a" stroke-width="3"/>\n'
        body += (f'  <rect x="8" y="{bar_y}" width="144" height="28" fill="#ec407a" stroke="#8c1f4d" stroke-width="3"/>\n'
                 f'  <rect x="{shop_x}" y="{bar_y + 5}" width="20" height="18" rx="4" fill="#ffd54f" stroke="#8d5a00" stroke-width="2"/>\n'
                 '  <rect x="100" y="40" width="48" height="16" rx="8" fill="#7b3fb0" stroke="#2a0a45" stroke-width="2"/>\n')
        write(name, 160, 240, body, size=(320, 480))


if __name__ == "__main__":
    rewards()
    reward_parts()
    effects()
    settings()
    banner()
    lobby_layouts()
