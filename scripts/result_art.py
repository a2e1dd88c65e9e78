#!/usr/bin/env python3
"""Writes the level result popups' drawings into content/art/ (run from the repository root).

They follow the chip art as the popups' drawings do (scripts/popup_art.py): a soft shadow,
gradient bodies with a dark outline and a gloss. The clear popup has its empty and earned star
slots, the burst shown while a star is revealed and the idle glow behind an earned star, the
reward-box gauge (bar and fill) with its gift box, and the badge of a hard level. The game-over
popup has its warning strip and mark, the party-streak step markers and the sale badge."""
import importlib.util
import math
import os

_spec = importlib.util.spec_from_file_location("popup_art", os.path.join(os.path.dirname(__file__), "popup_art.py"))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)
write, defs, linear, radial, glow, star, gloss, rays = (art.write, art.defs, art.linear, art.radial, art.glow,
                                                        art.star, art.gloss, art.rays)


def star_slots():
    empty = defs(linear("hole", [(0, "#8a5a4a"), (1, "#b98a74")]))
    empty += (f'  <polygon points="{star(80, 86, 70, 32)}" fill="#3a1a10" fill-opacity="0.25"/>\n'
              f'  <polygon points="{star(80, 80, 70, 32)}" fill="url(#hole)" stroke="#5c3428" stroke-width="6" '
              'stroke-linejoin="round"/>\n'
              f'  <polygon points="{star(80, 84, 52, 24)}" fill="#000000" fill-opacity="0.15"/>\n')
    write("result_star_slot", 160, 160, empty)
    full = defs(radial("gold", "#fff9c4", "#ffca28", "#f57f17"))
    full += (f'  <polygon points="{star(80, 86, 70, 32)}" fill="#5a3a00" fill-opacity="0.3"/>\n'
             f'  <polygon points="{star(80, 80, 70, 32)}" fill="url(#gold)" stroke="#a15c00" stroke-width="6" '
             'stroke-linejoin="round"/>\n'
             f'  <polygon points="{star(80, 82, 44, 20)}" fill="#fff59d" fill-opacity="0.45"/>\n'
             + gloss(66, 52, 20, 9, 0.7))
    write("result_star", 160, 160, full)
    burst = defs(glow("glow", "#ffd54f"))
    burst += rays(100, 100, 100, 16, "#ffe082", 0.5)
    burst += '  <circle cx="100" cy="100" r="80" fill="url(#glow)"/>\n'
    burst += f'  <polygon points="{star(100, 100, 70, 32)}" fill="#fffde7" fill-opacity="0.85"/>\n'
    for i in range(10):
        a = math.radians(i * 36 + 18)
        burst += (f'  <polygon points="{star(100 + 84 * math.cos(a), 100 + 84 * math.sin(a), 9, 4)}" '
                  'fill="#ffffff" fill-opacity="0.95"/>\n')
    write("result_star_burst", 200, 200, burst)
    idle = defs(glow("glow", "#ffe57f"))
    idle += '  <circle cx="100" cy="100" r="96" fill="url(#glow)" fill-opacity="0.7"/>\n'
    idle += rays(100, 100, 96, 8, "#fff59d", 0.3)
    write("result_star_glow", 200, 200, idle)


def box_gauge():
    bar = defs(linear("bar", [(0, "#5c3428"), (1, "#8a5a4a")]))
    bar += ('  <rect x="3" y="5" width="154" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
            '  <rect x="3" y="3" width="154" height="38" rx="19" fill="url(#bar)" stroke="#3a1a10" stroke-width="4"/>\n'
            '  <rect x="12" y="9" width="136" height="8" rx="4" fill="#000000" fill-opacity="0.2"/>\n')
    write("result_box_gauge_bar", 160, 44, bar, border=20)
    fill = defs(linear("fill", [(0, "#b9f6ca"), (0.5, "#43c95a"), (1, "#1b8a2e")]))
    fill += ('  <rect x="2" y="2" width="156" height="28" rx="14" fill="url(#fill)" stroke="#0f5a1c" stroke-width="3"/>\n'
             '  <rect x="12" y="6" width="136" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.55"/>\n')
    write("result_box_gauge_fill", 160, 32, fill, border=14)
    box = defs(linear("body", [(0, "#ff8a80"), (0.55, "#e53935"), (1, "#a31515")]),
               linear("lid", [(0, "#ffab91"), (1, "#e53935")]),
               linear("ribbon", [(0, "#fff59d"), (1, "#f9a825")]))
    box += ('  <ellipse cx="80" cy="150" rx="60" ry="8" fill="#000000" fill-opacity="0.25"/>\n'
            '  <rect x="26" y="68" width="108" height="80" rx="10" fill="url(#body)" stroke="#6d0b0b" stroke-width="5"/>\n'
            '  <rect x="70" y="68" width="20" height="80" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
            '  <rect x="16" y="46" width="128" height="30" rx="8" fill="url(#lid)" stroke="#6d0b0b" stroke-width="5"/>\n'
            '  <rect x="68" y="46" width="24" height="30" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
            '  <path d="M80 46 C60 14 34 22 44 40 C50 48 66 46 80 46 Z" fill="url(#ribbon)" stroke="#a86a00" stroke-width="4"/>\n'
            '  <path d="M80 46 C100 14 126 22 116 40 C110 48 94 46 80 46 Z" fill="url(#ribbon)" stroke="#a86a00" stroke-width="4"/>\n'
            + gloss(50, 54, 24, 5, 0.55) + gloss(48, 84, 12, 6, 0.35))
    write("result_box", 160, 160, box)


def hard_badge():
    flame = defs(linear("flame", [(0, "#ffeb3b"), (0.5, "#ff7043"), (1, "#c62828")]))
    flame += ('  <path d="M60 114 C26 110 18 80 30 60 C36 72 42 74 46 70 C40 46 52 24 70 8 C68 30 84 40 92 56 '
              'C96 48 98 42 96 34 C108 50 108 96 60 114 Z" fill="url(#flame)" stroke="#7a1010" stroke-width="5" '
              'stroke-linejoin="round"/>\n'
              '  <path d="M60 104 C44 100 42 86 50 76 C54 84 60 84 62 78 C62 70 66 62 72 58 C74 72 84 82 78 94 '
              'C74 100 68 104 60 104 Z" fill="#fff59d" fill-opacity="0.85"/>\n')
    write("result_hard_badge", 120, 120, flame)


def game_over():
    strip = defs(linear("strip", [(0, "#ff8a65"), (0.5, "#e64a19"), (1, "#a8300c")]))
    strip += ('  <rect x="4" y="8" width="152" height="84" rx="24" fill="#000000" fill-opacity="0.25"/>\n'
              '  <rect x="4" y="4" width="152" height="84" rx="24" fill="url(#strip)" stroke="#5a1500" stroke-width="5"/>\n'
              '  <rect x="18" y="10" width="124" height="16" rx="8" fill="#ffffff" fill-opacity="0.4"/>\n')
    write("result_warning", 160, 96, strip, border=30)
    mark = defs(radial("sign", "#fff59d", "#ffca28", "#f57f17"))
    mark += ('  <polygon points="60,10 112,104 8,104" fill="#5a3a00" fill-opacity="0.3" transform="translate(0 6)"/>\n'
             '  <polygon points="60,10 112,104 8,104" fill="url(#sign)" stroke="#8d4a00" stroke-width="7" '
             'stroke-linejoin="round"/>\n'
             '  <rect x="53" y="40" width="14" height="38" rx="7" fill="#5a2a00"/>\n'
             '  <circle cx="60" cy="90" r="8" fill="#5a2a00"/>\n')
    write("result_warning_mark", 120, 120, mark)
    for name, light, mid, dark, outline in (("result_step_marker", "#b9f6ca", "#43c95a", "#1b8a2e", "#0f5a1c"),
                                            ("result_step_marker_block", "#ffcdd2", "#e53935", "#a31515", "#5a0b0b")):
        body = defs(radial("ball", light, mid, dark))
        body += ('  <circle cx="32" cy="35" r="26" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <circle cx="32" cy="32" r="26" fill="url(#ball)" stroke="{outline}" stroke-width="4"/>\n'
                 f'  <polygon points="{star(32, 33, 14, 6)}" fill="#ffffff" fill-opacity="0.9"/>\n' + gloss(26, 18, 10, 4, 0.6))
        write(name, 64, 64, body)
    badge = defs(radial("red", "#ff8a80", "#e53935", "#8e0000"))
    badge += (f'  <polygon points="{star(50, 53, 46, 36, 12)}" fill="#000000" fill-opacity="0.25"/>\n'
              f'  <polygon points="{star(50, 50, 46, 36, 12)}" fill="url(#red)" stroke="#5a0000" stroke-width="4"/>\n'
              '  <circle cx="37" cy="37" r="8" fill="none" stroke="#ffffff" stroke-width="6"/>\n'
              '  <circle cx="63" cy="63" r="8" fill="none" stroke="#ffffff" stroke-width="6"/>\n'
              '  <line x1="66" y1="30" x2="34" y2="70" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>\n')
    write("result_sale_badge", 100, 100, badge)


def hard_back():
    back = defs(linear("back", [(0, "#ffd6c9"), (1, "#ff9e80")]))
    back += ('  <rect x="2" y="2" width="156" height="156" rx="26" fill="url(#back)" stroke="#e64a19" stroke-width="4"/>\n'
             '  <rect x="14" y="8" width="132" height="14" rx="7" fill="#ffffff" fill-opacity="0.35"/>\n')
    write("result_hard_back", 160, 160, back, border=40)


def pig_body(full):
    """A round pink pig seen from the side with a coin slot on its back; the full one is gold."""
    if full:
        body = defs(radial("skin", "#fff8c4", "#ffca28", "#e08a00"), linear("ear", [(0, "#ffe082"), (1, "#f9a825")]))
        outline, snout, dark = "#8d4a00", "#ffe082", "#7a3e00"
    else:
        body = defs(radial("skin", "#ffe4ec", "#f8a5c2", "#d96f9b"), linear("ear", [(0, "#ffc1d6"), (1, "#e0789f")]))
        outline, snout, dark = "#8a2e52", "#ffc1d6", "#6a1f3e"
    body += ('  <ellipse cx="130" cy="212" rx="92" ry="12" fill="#000000" fill-opacity="0.25"/>\n'
             f'  <rect x="62" y="168" width="30" height="40" rx="12" fill="url(#ear)" stroke="{outline}" stroke-width="5"/>\n'
             f'  <rect x="164" y="168" width="30" height="40" rx="12" fill="url(#ear)" stroke="{outline}" stroke-width="5"/>\n'
             f'  <path d="M226 120 C248 110 250 136 236 136" fill="none" stroke="{outline}" stroke-width="6" stroke-linecap="round"/>\n'
             f'  <ellipse cx="128" cy="122" rx="100" ry="80" fill="url(#skin)" stroke="{outline}" stroke-width="6"/>\n'
             f'  <path d="M70 58 L58 18 L100 46 Z" fill="url(#ear)" stroke="{outline}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'  <path d="M150 46 L178 14 L182 60 Z" fill="url(#ear)" stroke="{outline}" stroke-width="5" stroke-linejoin="round"/>\n'
             f'  <rect x="100" y="50" width="56" height="12" rx="6" fill="{dark}"/>\n'
             f'  <ellipse cx="42" cy="132" rx="26" ry="22" fill="{snout}" stroke="{outline}" stroke-width="5"/>\n'
             f'  <ellipse cx="34" cy="132" rx="5" ry="7" fill="{dark}"/>\n'
             f'  <ellipse cx="50" cy="132" rx="5" ry="7" fill="{dark}"/>\n'
             f'  <circle cx="78" cy="100" r="9" fill="{dark}"/>\n'
             '  <circle cx="75" cy="97" r="3" fill="#ffffff"/>\n'
             + gloss(120, 78, 46, 16, 0.6))
    if full:
        body += (f'  <polygon points="{star(206, 40, 18, 8)}" fill="#ffffff" fill-opacity="0.95"/>\n'
                 f'  <polygon points="{star(28, 70, 12, 5)}" fill="#ffffff" fill-opacity="0.9"/>\n')
    return body


def piggy():
    write("piggy_pig", 256, 228, pig_body(False))
    write("piggy_pig_full", 256, 228, pig_body(True))
    drop = defs(glow("glow", "#fff59d"), radial("coin", "#fff9c4", "#ffca28", "#f57f17"))
    drop += '  <circle cx="150" cy="150" r="140" fill="url(#glow)" fill-opacity="0.8"/>\n'
    drop += rays(150, 150, 140, 12, "#ffe082", 0.35)
    for x, y, r in ((70, 60, 20), (150, 34, 24), (232, 64, 18), (40, 150, 14), (262, 160, 16)):
        drop += (f'  <circle cx="{x}" cy="{y + 3}" r="{r}" fill="#5a3a00" fill-opacity="0.3"/>\n'
                 f'  <circle cx="{x}" cy="{y}" r="{r}" fill="url(#coin)" stroke="#a15c00" stroke-width="4"/>\n'
                 f'  <circle cx="{x}" cy="{y}" r="{r * 0.6:.1f}" fill="none" stroke="#f57f17" stroke-width="3"/>\n')
    write("piggy_effect_coins", 300, 300, drop)
    full = defs(glow("glow", "#ffd54f"))
    full += rays(150, 150, 150, 18, "#ffca28", 0.5)
    full += '  <circle cx="150" cy="150" r="120" fill="url(#glow)"/>\n'
    for i in range(8):
        a = math.radians(i * 45 + 20)
        full += (f'  <polygon points="{star(150 + 128 * math.cos(a), 150 + 128 * math.sin(a), 12, 5)}" '
                 'fill="#ffffff" fill-opacity="0.95"/>\n')
    write("piggy_effect_full", 300, 300, full)
    bar = defs(linear("bar", [(0, "#6a1f3e"), (1, "#a84a72")]))
    bar += ('  <rect x="3" y="5" width="154" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
            '  <rect x="3" y="3" width="154" height="38" rx="19" fill="url(#bar)" stroke="#3e0f22" stroke-width="4"/>\n'
            '  <rect x="12" y="9" width="136" height="8" rx="4" fill="#000000" fill-opacity="0.2"/>\n')
    write("piggy_bar", 160, 44, bar, border=20)
    fill = defs(linear("fill", [(0, "#fff59d"), (0.5, "#ffca28"), (1, "#e08a00")]))
    fill += ('  <rect x="2" y="2" width="156" height="28" rx="14" fill="url(#fill)" stroke="#8d4a00" stroke-width="3"/>\n'
             '  <rect x="12" y="6" width="136" height="7" rx="3.5" fill="#ffffff" fill-opacity="0.6"/>\n')
    write("piggy_bar_fill", 160, 32, fill, border=14)


def reward_boxes():
    """The bonus level's three boxes: closed, opening (the lid thrown up in a burst of light) and
    the coin price button under a closed box."""
    parts = (linear("body", [(0, "#b39ddb"), (0.55, "#7e57c2"), (1, "#4527a0")]),
             linear("lid", [(0, "#d1c4e9"), (1, "#7e57c2")]),
             linear("ribbon", [(0, "#fff59d"), (1, "#f9a825")]))
    closed = defs(*parts)
    closed += ('  <ellipse cx="100" cy="186" rx="76" ry="10" fill="#000000" fill-opacity="0.25"/>\n'
               '  <rect x="32" y="84" width="136" height="100" rx="12" fill="url(#body)" stroke="#2a1470" stroke-width="6"/>\n'
               '  <rect x="88" y="84" width="24" height="100" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
               '  <rect x="20" y="56" width="160" height="38" rx="10" fill="url(#lid)" stroke="#2a1470" stroke-width="6"/>\n'
               '  <rect x="86" y="56" width="28" height="38" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
               '  <path d="M100 56 C74 14 40 26 54 48 C62 60 82 58 100 56 Z" fill="url(#ribbon)" stroke="#a86a00" stroke-width="5"/>\n'
               '  <path d="M100 56 C126 14 160 26 146 48 C138 60 118 58 100 56 Z" fill="url(#ribbon)" stroke="#a86a00" stroke-width="5"/>\n'
               '  <text x="100" y="150" font-family="DejaVu Sans" font-weight="bold" font-size="52" text-anchor="middle" '
               'fill="#ffffff" stroke="#2a1470" stroke-width="3">?</text>\n'
               + gloss(60, 66, 30, 6, 0.55) + gloss(58, 104, 14, 8, 0.35))
    write("result_reward_box", 200, 200, closed)
    opening = defs(*parts, glow("glow", "#fff59d"))
    opening += rays(100, 90, 96, 14, "#fff59d", 0.55)
    opening += '  <circle cx="100" cy="90" r="80" fill="url(#glow)"/>\n'
    opening += ('  <ellipse cx="100" cy="186" rx="76" ry="10" fill="#000000" fill-opacity="0.25"/>\n'
                '  <rect x="32" y="96" width="136" height="88" rx="12" fill="url(#body)" stroke="#2a1470" stroke-width="6"/>\n'
                '  <rect x="88" y="96" width="24" height="88" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
                '  <g transform="rotate(-24 40 40)">\n'
                '    <rect x="14" y="18" width="160" height="36" rx="10" fill="url(#lid)" stroke="#2a1470" stroke-width="6"/>\n'
                '    <rect x="80" y="18" width="28" height="36" fill="url(#ribbon)" stroke="#a86a00" stroke-width="3"/>\n'
                '  </g>\n')
    for x, y in ((70, 70), (130, 60), (100, 40)):
        opening += f'  <polygon points="{star(x, y, 12, 5)}" fill="#ffffff" fill-opacity="0.95"/>\n'
    write("result_reward_box_open", 200, 200, opening)
    price = defs(linear("price", [(0, "#b9f6ca"), (0.5, "#43c95a"), (1, "#1b8a2e")]))
    price += ('  <rect x="4" y="8" width="152" height="60" rx="22" fill="#000000" fill-opacity="0.25"/>\n'
              '  <rect x="4" y="4" width="152" height="60" rx="22" fill="url(#price)" stroke="#0f5a1c" stroke-width="5"/>\n'
              '  <rect x="18" y="10" width="124" height="14" rx="7" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("result_box_price", 160, 72, price, border=26)
    shine = defs(glow("glow", "#ffe57f"))
    shine += '  <circle cx="120" cy="120" r="116" fill="url(#glow)" fill-opacity="0.8"/>\n'
    shine += rays(120, 120, 116, 10, "#fff59d", 0.35)
    write("result_reward_box_shine", 240, 240, shine)


if __name__ == "__main__":
    hard_back()
    game_over()
    star_slots()
    box_gauge()
    hard_badge()
    piggy()
    reward_boxes()
