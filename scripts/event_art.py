#!/usr/bin/env python3
"""Writes the live events' drawings into content/art/ (run from the repository root, after
scripts/popup_art.py, whose reward items the reel strips reuse).

They follow the chip art as the other drawings do (scripts/popup_art.py, whose helpers this
reuses): a soft shadow, gradient bodies with a dark outline and a gloss. The lobby has the
Halloween, Saint Patrick and party-time icons with their limited and unlimited ribbons, the
starter-pack, sale, piggy-bank (empty and full) and ad-free icons; party time has its step
badges (open, closed), their burst and the three buffs; the block-collect popup its cover; the
slot machines their two cabinets, the reel strip and its blurred twin, the reel's stop ring, the
win frame, the lucky banner, the gauge, the pay table and its highlight and the two spin buttons;
the sale packs their three pictures and the "% off" badge.

The reel strip is ten cells tall: from the top, symbols 8, 7, ..., 0 and then symbol 8 again, so
that a window one cell tall at offset (s + 1) x 0.1 from the bottom frames symbol s and the
strip repeats every 0.9."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from popup_art import OUT, coin_body, defs, gloss, glow, linear, radial, star, write  # noqa: E402

# Symbol s of the reels shows this reward item (the machine's symbol table, inverted).
SYMBOL_ITEMS = [16, 17, 20, 7, 8, 1, 18, 19, 21]
CELL = 160


def item_body(item, prefix):
    """A reward item's drawing (128 x 128) with its gradient ids made unique."""
    with open(os.path.join(OUT, f"reward_item_{item}.svg")) as f:
        text = f.read()
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    ids = set(re.findall(r'id="([^"]+)"', inner))
    for i in ids:
        inner = inner.replace(f'id="{i}"', f'id="{prefix}{i}"').replace(f"url(#{i})", f"url(#{prefix}{i})")
    return inner


def reel_strips():
    cells = [8, 7, 6, 5, 4, 3, 2, 1, 0, 8]
    for name, blur in (("slot_reel_strip", False), ("slot_reel_strip_blur", True)):
        body = defs(linear("cell", [(0, "#fffdf5"), (0.5, "#fff3d6"), (1, "#f3d9a8")]))
        for row, symbol in enumerate(cells):
            y = row * CELL
            body += f'  <rect x="0" y="{y}" width="{CELL}" height="{CELL}" fill="url(#cell)"/>\n'
            body += f'  <rect x="0" y="{y}" width="{CELL}" height="3" fill="#c9a46a" fill-opacity="0.6"/>\n'
            drawing = item_body(SYMBOL_ITEMS[symbol], f"s{row}_")
            if blur:
                # A motion smear: the symbol three times along the reel's travel, faint.
                for dy, opacity in ((-34, 0.3), (0, 0.45), (34, 0.3)):
                    body += (f'  <g transform="translate(16 {y + 16 + dy}) scale(1 1.18)" opacity="{opacity}">'
                             f'{drawing}</g>\n')
            else:
                body += f'  <g transform="translate(16 {y + 16})">{drawing}</g>\n'
        write(name, CELL, CELL * len(cells), body, size=(CELL, CELL * len(cells)))


def cabinet(name, light, mid, dark, outline, trim, decoration):
    w, h = 620, 400
    body = defs(linear("body", [(0, light), (0.5, mid), (1, dark)]), linear("trim", [(0, "#fff59d"), (1, trim)]),
                linear("window", [(0, "#3a2a1a"), (1, "#120a04")]))
    body += f'  <rect x="10" y="22" width="{w - 20}" height="{h - 28}" rx="40" fill="#000000" fill-opacity="0.3"/>\n'
    body += (f'  <rect x="10" y="10" width="{w - 20}" height="{h - 28}" rx="40" fill="url(#body)" '
             f'stroke="{outline}" stroke-width="7"/>\n')
    body += f'  <rect x="40" y="18" width="{w - 80}" height="26" rx="13" fill="#ffffff" fill-opacity="0.35"/>\n'
    # The reels' windows: the reels stand at x = 310 - 175, 310, 310 + 175, y = 210, 150 square.
    body += f'  <rect x="40" y="112" width="{w - 80}" height="196" rx="26" fill="url(#trim)" stroke="{outline}" stroke-width="5"/>\n'
    for cx in (135, 310, 485):
        body += (f'  <rect x="{cx - 82}" y="128" width="164" height="164" rx="14" fill="url(#window)" '
                 f'stroke="#5d3a12" stroke-width="4"/>\n')
    for i in range(9):
        x = 60 + i * 62.5
        body += f'  <circle cx="{x:.1f}" cy="330" r="9" fill="#fff59d" stroke="{outline}" stroke-width="3"/>\n'
    body += decoration
    write(name, w, h, body, size=(w, h))


def pumpkin(cx, cy, r):
    out = ""
    for dx, rx in ((-0.45, 0.55), (0.45, 0.55), (0, 0.6)):
        out += (f'  <ellipse cx="{cx + dx * r:.1f}" cy="{cy}" rx="{rx * r:.1f}" ry="{0.82 * r:.1f}" '
                'fill="url(#pumpkin)" stroke="#7a2e00" stroke-width="4"/>\n')
    out += f'  <rect x="{cx - 6}" y="{cy - r - 8:.1f}" width="12" height="18" rx="4" fill="#558b2f" stroke="#2e4d12" stroke-width="3"/>\n'
    out += (f'  <polygon points="{cx - 0.45 * r:.1f},{cy - 0.2 * r:.1f} {cx - 0.2 * r:.1f},{cy - 0.2 * r:.1f} '
            f'{cx - 0.32 * r:.1f},{cy - 0.45 * r:.1f}" fill="#3e1a00"/>\n')
    out += (f'  <polygon points="{cx + 0.2 * r:.1f},{cy - 0.2 * r:.1f} {cx + 0.45 * r:.1f},{cy - 0.2 * r:.1f} '
            f'{cx + 0.32 * r:.1f},{cy - 0.45 * r:.1f}" fill="#3e1a00"/>\n')
    out += (f'  <path d="M{cx - 0.5 * r:.1f} {cy + 0.15 * r:.1f} Q{cx} {cy + 0.6 * r:.1f} {cx + 0.5 * r:.1f} '
            f'{cy + 0.15 * r:.1f} L{cx + 0.25 * r:.1f} {cy + 0.28 * r:.1f} L{cx} {cy + 0.18 * r:.1f} '
            f'L{cx - 0.25 * r:.1f} {cy + 0.28 * r:.1f} Z" fill="#3e1a00"/>\n')
    return out + gloss(cx - 0.3 * r, cy - 0.5 * r, 0.25 * r, 0.1 * r, 0.45)


def clover(cx, cy, r):
    out = ""
    for a in (0, 90, 180, 270):
        rad = math.radians(a - 45)
        x, y = cx + 0.42 * r * math.cos(rad), cy + 0.42 * r * math.sin(rad)
        out += (f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{0.42 * r:.1f}" fill="url(#leaf)" '
                'stroke="#1b5e20" stroke-width="4"/>\n')
    out += (f'  <path d="M{cx} {cy} Q{cx + 0.15 * r:.1f} {cy + 0.7 * r:.1f} {cx + 0.4 * r:.1f} {cy + 1.0 * r:.1f}" '
            'fill="none" stroke="#1b5e20" stroke-width="7" stroke-linecap="round"/>\n')
    return out + gloss(cx - 0.35 * r, cy - 0.6 * r, 0.2 * r, 0.08 * r, 0.5)


def cabinets():
    grads = defs(radial("pumpkin", "#ffcc80", "#fb8c00", "#bf360c"), radial("leaf", "#c5e1a5", "#43a047", "#1b5e20"))
    # The decorations have their own gradients; they go into a second defs block.
    cabinet("slot_machine_halloween", "#b388ff", "#6a1b9a", "#311b92", "#1a0b3a", "#ff9800",
            grads + pumpkin(70, 62, 40) + pumpkin(550, 62, 40))
    cabinet("slot_machine_saint", "#b9f6ca", "#2e7d32", "#1b4d20", "#0b2e10", "#ffd54f",
            grads + clover(70, 58, 40) + clover(550, 58, 40))


def icon_frame(light, mid, dark, outline):
    return (defs(radial("face", light, mid, dark)) +
            '  <rect x="8" y="14" width="112" height="108" rx="30" fill="#000000" fill-opacity="0.25"/>\n'
            f'  <rect x="8" y="8" width="112" height="108" rx="30" fill="url(#face)" stroke="{outline}" stroke-width="5"/>\n'
            + gloss(52, 22, 34, 8, 0.45))


def lobby_icons():
    body = icon_frame("#d1c4e9", "#7e57c2", "#311b92", "#1a0b3a")
    body += defs(radial("pumpkin", "#ffcc80", "#fb8c00", "#bf360c")) + pumpkin(64, 62, 34)
    write("event_icon_halloween", 128, 128, body)
    body = icon_frame("#dcedc8", "#7cb342", "#33691e", "#1b3a0b")
    body += defs(radial("leaf", "#c5e1a5", "#43a047", "#1b5e20")) + clover(64, 52, 30)
    write("event_icon_saintpatrick", 128, 128, body)
    body = icon_frame("#f8bbd0", "#ec407a", "#880e4f", "#4a0526")
    body += defs(linear("hat", [(0, "#fff59d"), (1, "#ff9800")]))
    body += ('  <polygon points="64,18 96,96 32,96" fill="url(#hat)" stroke="#7a3500" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <path d="M44 70 L84 70 M40 82 L88 82" stroke="#e91e63" stroke-width="6"/>\n'
             '  <circle cx="64" cy="18" r="9" fill="#4fc3f7" stroke="#01579b" stroke-width="3"/>\n')
    for x, y, c in ((24, 34, "#ffeb3b"), (104, 40, "#4fc3f7"), (100, 100, "#ffffff"), (26, 98, "#ffeb3b")):
        body += f'  <polygon points="{star(x, y, 9, 4)}" fill="{c}"/>\n'
    write("event_icon_partytime", 128, 128, body)

    for name, light, mid, dark in (("event_icon_limit", "#ff8a80", "#e53935", "#8e1010"),
                                   ("event_icon_unlimit", "#80d8ff", "#039be5", "#01416b")):
        ribbon = defs(linear("r", [(0, light), (0.5, mid), (1, dark)]))
        ribbon += ('  <polygon points="0,6 14,16 0,26 20,26 20,6" fill="#5a0000" fill-opacity="0.5"/>\n'
                   '  <polygon points="128,6 114,16 128,26 108,26 108,6" fill="#5a0000" fill-opacity="0.5"/>\n'
                   f'  <rect x="12" y="2" width="104" height="26" rx="6" fill="url(#r)" stroke="{dark}" stroke-width="3"/>\n'
                   '  <rect x="20" y="6" width="88" height="6" rx="3" fill="#ffffff" fill-opacity="0.5"/>\n')
        if name == "event_icon_limit":
            ribbon += ('  <circle cx="64" cy="15" r="9" fill="#ffffff" stroke="#8e1010" stroke-width="2"/>\n'
                       '  <path d="M64 9 L64 15 L69 18" fill="none" stroke="#8e1010" stroke-width="2.5" stroke-linecap="round"/>\n')
        else:
            ribbon += ('  <path d="M52 15 C52 8 62 8 64 15 C66 22 76 22 76 15 C76 8 66 8 64 15 C62 22 52 22 52 15 Z" '
                       'fill="none" stroke="#ffffff" stroke-width="3"/>\n')
        write(name, 128, 30, ribbon, size=(128, 30))

    body = icon_frame("#ffe0b2", "#ffa726", "#e65100", "#6d2f00")
    body += defs(linear("box", [(0, "#ff8a80"), (1, "#c62828")]))
    body += ('  <rect x="30" y="52" width="68" height="50" rx="8" fill="url(#box)" stroke="#6d0b0b" stroke-width="5"/>\n'
             '  <rect x="24" y="38" width="80" height="20" rx="6" fill="url(#box)" stroke="#6d0b0b" stroke-width="5"/>\n'
             '  <rect x="58" y="38" width="12" height="64" fill="#ffeb3b" stroke="#8d6e00" stroke-width="3"/>\n'
             '  <path d="M64 38 C50 20 36 28 46 38 M64 38 C78 20 92 28 82 38" fill="none" stroke="#ffeb3b" stroke-width="6"/>\n')
    write("event_icon_starterpack", 128, 128, body)

    body = icon_frame("#ffcdd2", "#ef5350", "#b71c1c", "#5a0a0a")
    body += ('  <path d="M30 40 L70 24 L104 60 L64 100 L30 66 Z" fill="#fff3e0" stroke="#5d3a12" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <circle cx="46" cy="42" r="7" fill="#b71c1c"/>\n'
             '  <path d="M56 78 L82 52 M58 56 m-5 0 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0 M80 74 m-5 0 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0" '
             'fill="none" stroke="#d32f2f" stroke-width="5" stroke-linecap="round"/>\n')
    write("event_icon_sale", 128, 128, body)

    for state in (0, 1):
        body = defs(radial("pig", "#ffe4ec", "#f48fb1", "#c2185b"), radial("gold", "#fff59d", "#fbc02d", "#c17900"))
        body += '  <ellipse cx="64" cy="76" rx="50" ry="40" fill="#5a0f2e" fill-opacity="0.25"/>\n'
        body += '  <ellipse cx="64" cy="70" rx="50" ry="40" fill="url(#pig)" stroke="#7a0b3a" stroke-width="5"/>\n'
        body += '  <polygon points="34,38 44,16 56,34" fill="#f48fb1" stroke="#7a0b3a" stroke-width="4" stroke-linejoin="round"/>\n'
        body += '  <ellipse cx="104" cy="72" rx="14" ry="12" fill="#f8bbd0" stroke="#7a0b3a" stroke-width="4"/>\n'
        body += '  <circle cx="100" cy="72" r="3" fill="#7a0b3a"/><circle cx="108" cy="72" r="3" fill="#7a0b3a"/>\n'
        body += '  <circle cx="84" cy="56" r="5" fill="#3e0a1e"/>\n'
        body += '  <rect x="50" y="32" width="28" height="7" rx="3" fill="#7a0b3a"/>\n'
        for x in (36, 80):
            body += f'  <rect x="{x}" y="100" width="14" height="18" rx="5" fill="#f48fb1" stroke="#7a0b3a" stroke-width="4"/>\n'
        if state == 1:
            # Full: coins spill over the top and the pig shines.
            body += coin_body(52, 26, 16) + coin_body(74, 20, 16)
            body += f'  <polygon points="{star(18, 30, 12, 5)}" fill="#fff59d" stroke="#c17900" stroke-width="2"/>\n'
            body += f'  <polygon points="{star(112, 36, 10, 4)}" fill="#fff59d" stroke="#c17900" stroke-width="2"/>\n'
        body += gloss(50, 48, 22, 8, 0.5)
        write(f"event_icon_pig_{state}", 128, 128, body)

    body = icon_frame("#b3e5fc", "#29b6f6", "#01579b", "#012a4a")
    body += ('  <rect x="24" y="30" width="80" height="58" rx="10" fill="#ffffff" stroke="#01416b" stroke-width="5"/>\n'
             '  <rect x="52" y="88" width="24" height="10" fill="#01416b"/>\n'
             '  <rect x="40" y="96" width="48" height="7" rx="3" fill="#01416b"/>\n'
             '  <polygon points="54,46 54,72 76,59" fill="#29b6f6"/>\n'
             '  <circle cx="64" cy="59" r="30" fill="none" stroke="#e53935" stroke-width="8"/>\n'
             '  <path d="M43 38 L85 80" stroke="#e53935" stroke-width="8" stroke-linecap="round"/>\n')
    write("event_icon_adfree", 128, 128, body)


def bomb(cx, cy, r, colour):
    return (f'  <circle cx="{cx}" cy="{cy + 4}" r="{r}" fill="#000000" fill-opacity="0.3"/>\n'
            f'  <circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{colour})" stroke="#1a1a2a" stroke-width="4"/>\n'
            f'  <path d="M{cx + r * 0.5:.1f} {cy - r * 0.8:.1f} Q{cx + r:.1f} {cy - r * 1.5:.1f} {cx + r * 1.3:.1f} {cy - r * 1.2:.1f}" '
            'fill="none" stroke="#6d4c41" stroke-width="5"/>\n'
            f'  <polygon points="{star(cx + r * 1.3, cy - r * 1.2, 9, 4)}" fill="#ffeb3b" stroke="#e65100" stroke-width="2"/>\n'
            + gloss(cx - r * 0.3, cy - r * 0.45, r * 0.3, r * 0.12, 0.55))


def party():
    body = defs(radial("badge", "#fff59d", "#ffb300", "#e65100"), glow("halo", "#ffeb3b"))
    body += '  <circle cx="64" cy="64" r="62" fill="url(#halo)"/>\n'
    body += '  <circle cx="64" cy="68" r="44" fill="#5a2a00" fill-opacity="0.3"/>\n'
    body += '  <circle cx="64" cy="64" r="44" fill="url(#badge)" stroke="#7a3500" stroke-width="5"/>\n'
    body += f'  <polygon points="{star(64, 66, 28, 12)}" fill="#ffffff" stroke="#e65100" stroke-width="3"/>\n'
    write("party_step_open", 128, 128, body + gloss(54, 32, 22, 7, 0.5))
    body = defs(radial("badge", "#eceff1", "#90a4ae", "#455a64"))
    body += '  <circle cx="64" cy="68" r="44" fill="#1a2a30" fill-opacity="0.3"/>\n'
    body += '  <circle cx="64" cy="64" r="44" fill="url(#badge)" stroke="#263238" stroke-width="5"/>\n'
    body += ('  <rect x="46" y="60" width="36" height="28" rx="6" fill="#607d8b" stroke="#263238" stroke-width="4"/>\n'
             '  <path d="M52 60 L52 50 A12 12 0 0 1 76 50 L76 60" fill="none" stroke="#263238" stroke-width="5"/>\n')
    write("party_step_close", 128, 128, body + gloss(54, 32, 22, 7, 0.45))
    body = defs(glow("glow", "#ffca28"))
    body += '  <circle cx="64" cy="64" r="60" fill="url(#glow)"/>\n'
    body += f'  <polygon points="{star(64, 64, 60, 24, 10)}" fill="#fff176" fill-opacity="0.7"/>\n'
    write("party_step_burst", 128, 128, body)
    # The three buffs: a bomb, a line bomb and a rainbow bomb on the board.
    palettes = [("b1", "#ffab91", "#f4511e", "#7a1f00"), ("b2", "#90caf9", "#1e88e5", "#0d3c78"),
                ("b3", "#e1bee7", "#ab47bc", "#4a148c")]
    for i, (gid, light, mid, dark) in enumerate(palettes, start=1):
        body = defs(radial(gid, light, mid, dark)) + bomb(58, 70, 40, gid)
        if i == 2:
            body += '  <path d="M22 70 L94 70" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>\n'
        if i == 3:
            for j, c in enumerate(("#ef5350", "#ffee58", "#66bb6a", "#42a5f5")):
                body += f'  <circle cx="{40 + j * 12}" cy="74" r="5" fill="{c}"/>\n'
        write(f"party_step_buff_{i}", 128, 128, body)


def collect_cover():
    body = defs(linear("cover", [(0, "#4a3a6a"), (1, "#241a3a")]))
    body += ('  <rect x="2" y="2" width="156" height="156" rx="30" fill="url(#cover)" fill-opacity="0.92" '
             'stroke="#ffffff" stroke-opacity="0.5" stroke-width="4"/>\n'
             '  <circle cx="80" cy="96" r="26" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="6"/>\n'
             '  <path d="M80 80 L80 96 L92 104" fill="none" stroke="#ffffff" stroke-opacity="0.4" stroke-width="6" stroke-linecap="round"/>\n')
    write("block_collect_cover", 160, 160, body, border=40)


def icon_label():
    body = ('  <rect x="2" y="2" width="60" height="28" rx="14" fill="#2a1040" fill-opacity="0.82" '
            'stroke="#ffffff" stroke-opacity="0.7" stroke-width="2"/>\n')
    write("event_icon_label", 64, 32, body, border=14)


def bar(name, light, mid, dark, outline, w=160, h=48):
    body = defs(linear("b", [(0, light), (0.5, mid), (1, dark)]))
    body += (f'  <rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{(h - 4) // 2}" fill="url(#b)" '
             f'stroke="{outline}" stroke-width="4"/>\n'
             f'  <rect x="12" y="6" width="{w - 24}" height="{h // 5}" rx="{h // 10}" fill="#ffffff" fill-opacity="0.5"/>\n')
    write(name, w, h, body, border=22)


def slot_parts():
    bar("slot_gauge", "#5d4037", "#3e2723", "#1b0f0b", "#0f0804")
    bar("slot_gauge_fill", "#fff59d", "#ffca28", "#ff6f00", "#8d4a00")
    button("slot_button_spin", "#ff8a80", "#e53935", "#8e1010", "#4a0505")
    button("slot_button_free", "#b9f6ca", "#43a047", "#1b5e20", "#0b2e10")
    body = defs(linear("t", [(0, "#fff8e7"), (1, "#ffe0b5")]))
    body += ('  <rect x="4" y="10" width="152" height="146" rx="26" fill="#5a2a00" fill-opacity="0.2"/>\n'
             '  <rect x="4" y="4" width="152" height="146" rx="26" fill="url(#t)" stroke="#b07a3a" stroke-width="5"/>\n')
    write("slot_pay_table", 160, 160, body, border=40)
    body = defs(glow("g", "#ffeb3b"))
    body += ('  <rect x="4" y="4" width="152" height="152" rx="30" fill="#fff59d" fill-opacity="0.55" '
             'stroke="#ffb300" stroke-width="8"/>\n')
    write("slot_pay_highlight", 160, 160, body, border=40)
    body = ('  <rect x="6" y="6" width="148" height="148" rx="30" fill="none" stroke="#ffeb3b" stroke-width="12"/>\n'
            '  <rect x="14" y="14" width="132" height="132" rx="24" fill="none" stroke="#ffffff" stroke-opacity="0.8" stroke-width="4"/>\n')
    write("slot_win_effect", 160, 160, body, border=44)
    body = defs(glow("g", "#ffeb3b"))
    body += ('  <rect x="6" y="6" width="166" height="166" rx="22" fill="none" stroke="#fff176" stroke-width="10"/>\n'
             '  <rect x="12" y="12" width="154" height="154" rx="18" fill="none" stroke="#ffffff" stroke-opacity="0.7" stroke-width="3"/>\n')
    for x, y in ((10, 10), (168, 10), (10, 168), (168, 168)):
        body += f'  <polygon points="{star(x, y, 12, 5, 4)}" fill="#ffffff"/>\n'
    write("slot_reel_stop", 178, 178, body, size=(178, 178))
    body = defs(linear("gold", [(0, "#fff59d"), (0.5, "#ffca28"), (1, "#e65100")]))
    body += ('  <polygon points="0,14 30,35 0,56 40,56 40,14" fill="#8d4a00"/>\n'
             '  <polygon points="360,14 330,35 360,56 320,56 320,14" fill="#8d4a00"/>\n'
             '  <rect x="24" y="6" width="312" height="58" rx="14" fill="url(#gold)" stroke="#7a3500" stroke-width="5"/>\n')
    for i in range(7):
        body += f'  <polygon points="{star(60 + i * 40, 35, 14, 6)}" fill="#ffffff" stroke="#e65100" stroke-width="2"/>\n'
    write("slot_lucky_banner", 360, 70, body, size=(360, 70))


def button(name, light, mid, dark, outline):
    body = defs(linear("body", [(0, light), (0.55, mid), (1, dark)]))
    body += ('  <rect x="4" y="12" width="152" height="80" rx="36" fill="#000000" fill-opacity="0.25"/>\n'
             f'  <rect x="4" y="4" width="152" height="80" rx="36" fill="url(#body)" stroke="{outline}" stroke-width="5"/>\n'
             '  <rect x="24" y="12" width="112" height="24" rx="12" fill="#ffffff" fill-opacity="0.5"/>\n')
    write(name, 160, 96, body, border=46)


def sale_packs():
    w, h = 300, 250
    common = defs(linear("wood", [(0, "#ffcc80"), (1, "#a1662f")]), linear("band", [(0, "#fff59d"), (1, "#f9a825")]),
                  radial("gold", "#fff59d", "#fbc02d", "#c17900"), radial("pumpkin", "#ffcc80", "#fb8c00", "#bf360c"),
                  radial("leaf", "#c5e1a5", "#43a047", "#1b5e20"), glow("shine", "#fff59d"))

    def chest(lid, motif):
        out = common
        out += '  <ellipse cx="150" cy="130" rx="140" ry="110" fill="url(#shine)"/>\n'
        out += '  <rect x="50" y="120" width="200" height="110" rx="18" fill="#3e2410" fill-opacity="0.3" transform="translate(0 6)"/>\n'
        out += '  <rect x="50" y="120" width="200" height="110" rx="18" fill="url(#wood)" stroke="#5d3a12" stroke-width="6"/>\n'
        out += f'  <path d="M44 124 Q150 40 256 124 Z" fill="{lid}" stroke="#5d3a12" stroke-width="6" stroke-linejoin="round"/>\n'
        out += '  <rect x="134" y="110" width="32" height="120" fill="url(#band)" stroke="#8d6e00" stroke-width="4"/>\n'
        for x, y, r in ((92, 112, 22), (126, 98, 20), (176, 100, 22), (210, 114, 20), (150, 86, 22)):
            out += coin_body(x, y, r)
        return out + motif

    write("sale_pack_halloween", w, h, chest("#7e57c2", pumpkin(252, 70, 34)), size=(w, h))
    write("sale_pack_saint", w, h, chest("#43a047", clover(48, 60, 30)), size=(w, h))
    write("sale_pack_general", w, h,
          chest("#e53935", f'  <polygon points="{star(250, 60, 30, 13)}" fill="#fff59d" stroke="#e65100" stroke-width="4"/>\n'),
          size=(w, h))
    body = defs(radial("badge", "#ff8a80", "#e53935", "#8e1010"))
    body += f'  <polygon points="{star(85, 90, 82, 66, 16)}" fill="#000000" fill-opacity="0.25"/>\n'
    body += f'  <polygon points="{star(85, 85, 82, 66, 16)}" fill="url(#badge)" stroke="#5a0505" stroke-width="5"/>\n'
    body += '  <circle cx="85" cy="85" r="56" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="4"/>\n'
    write("sale_badge", 170, 170, body + gloss(70, 48, 34, 10, 0.4), size=(170, 170))


if __name__ == "__main__":
    reel_strips()
    cabinets()
    lobby_icons()
    icon_label()
    party()
    collect_cover()
    slot_parts()
    sale_packs()
