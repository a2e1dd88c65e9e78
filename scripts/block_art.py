#!/usr/bin/env python3
"""Writes the dig cells, the path gate and the first block families (cracker, chocolate jail, rock
candy, milk carton, cow bell) into content/art/ (run from the repository root).

Same look as the obstacle drawings (scripts/obstacle_art.py). Layered blocks tell their layers apart
by shade and count marks; a dig cell shows what it releases inside it."""
from obstacle_art import pips, radial, svg, write

SOIL = [  # light, mid, dark, outline by layers left (1 to 3)
    ("#e0b98a", "#b07a45", "#7a4f26", "#3e2711"),
    ("#c89a68", "#94602f", "#63401d", "#33200c"),
    ("#a9825a", "#7a4d24", "#4d3015", "#261708"),
]
CRACKS = ['  <path d="M8 34 L28 40 L24 58 L40 66" stroke="{c}" stroke-width="4" fill="none" stroke-linejoin="round"/>\n',
          '  <path d="M120 28 L98 38 L104 54 L88 62" stroke="{c}" stroke-width="4" fill="none" stroke-linejoin="round"/>\n',
          '  <path d="M62 120 L70 100 L56 90 L66 78" stroke="{c}" stroke-width="4" fill="none" stroke-linejoin="round"/>\n']
GEMS = {"G1": ("#b3e5fc", "#29b6f6", "#01579b"), "G2": ("#f8bbd0", "#ec407a", "#880e4f"),
        "G3": ("#fff9c4", "#ffd600", "#8d6e00")}


def block(level, inner=""):
    light, mid, dark, outline = SOIL[level - 1]
    # Fewer layers left, more cracks: a player sees how close the cell is to opening.
    cracks = "".join(c.format(c=outline) for c in CRACKS[:4 - level])
    return svg(radial("soil", light, mid, dark),
               '  <rect x="10" y="14" width="112" height="110" rx="14" fill="#000000" fill-opacity="0.3"/>\n'
               f'  <rect x="6" y="6" width="116" height="116" rx="14" fill="url(#soil)" stroke="{outline}" '
               'stroke-width="5"/>\n'
               '  <rect x="14" y="12" width="100" height="26" rx="10" fill="url(#gloss)" opacity="0.45"/>\n'
               + cracks + inner + pips(level, 64, 112, "#fff3e0", r=5, gap=14))


def candy():
    return ('  <circle cx="64" cy="62" r="20" fill="#e53935" stroke="#6d0b0b" stroke-width="4"/>\n'
            '  <path d="M44 62 L28 50 L30 74 Z M84 62 L100 50 L98 74 Z" fill="#ff8a80" stroke="#6d0b0b" '
            'stroke-width="3"/>\n'
            '  <path d="M54 54 Q64 48 74 54" stroke="#ffffff" stroke-opacity="0.7" stroke-width="4" fill="none"/>\n')


def gem(kind):
    light, mid, dark = GEMS[kind]
    return (f'  <path d="M64 36 L88 56 L64 92 L40 56 Z" fill="{mid}" stroke="{dark}" stroke-width="4" '
            'stroke-linejoin="round"/>\n'
            f'  <path d="M64 36 L72 56 L64 92 L56 56 Z M40 56 L88 56" fill="{light}" fill-opacity="0.6" '
            f'stroke="{dark}" stroke-width="2"/>\n')


def question(box):
    light, mid, dark = list(GEMS.values())[box - 1]
    # The rasteriser draws no text, so the mark is strokes.
    return (f'  <rect x="36" y="34" width="56" height="56" rx="10" fill="{mid}" stroke="{dark}" stroke-width="4"/>\n'
            '  <path d="M54 52 Q54 42 64 42 Q76 42 76 52 Q76 60 64 64 L64 72" stroke="#ffffff" stroke-width="7" '
            'fill="none" stroke-linecap="round"/>\n'
            '  <circle cx="64" cy="82" r="4.5" fill="#ffffff"/>\n')


def gate():
    return svg(radial("stone", "#eceff1", "#90a4ae", "#455a64"),
               '  <path d="M18 122 L18 56 Q18 12 64 12 Q110 12 110 56 L110 122 L86 122 L86 60 Q86 36 64 36 '
               'Q42 36 42 60 L42 122 Z" fill="url(#stone)" stroke="#263238" stroke-width="5" stroke-linejoin="round"/>\n'
               '  <path d="M42 122 L42 60 Q42 36 64 36 Q86 36 86 60 L86 122 Z" fill="#4fc3f7" fill-opacity="0.55"/>\n'
               '  <path d="M30 40 Q40 22 64 20" stroke="#ffffff" stroke-opacity="0.6" stroke-width="5" fill="none" '
               'stroke-linecap="round"/>\n')


def cracker(level):
    # A square biscuit over the whole cell, so it never reads as an empty slot: one biscuit, then a
    # cream-filled sandwich, then a double sandwich; each layer left also darkens the bake.
    light, mid, dark = [("#ffe0b2", "#e0a45a", "#9c6424"), ("#f5cf9a", "#d08e3e", "#8a5418"),
                        ("#e8bd80", "#bf7a2c", "#774610")][level - 1]
    edge = "".join(f'  <circle cx="{x}" cy="{y}" r="7" fill="url(#biscuit)" stroke="#5d3a12" stroke-width="3"/>\n'
                   for i in range(5) for x, y in ((24 + 20 * i, 12), (24 + 20 * i, 116), (12, 24 + 20 * i),
                                                  (116, 24 + 20 * i)))
    cream = "".join(f'  <rect x="12" y="{y}" width="104" height="9" rx="4" fill="#fff8e1" stroke="#c8a27a" '
                    'stroke-width="2"/>\n' for y in (46, 74)[:level - 1])
    holes = "".join(f'  <circle cx="{x}" cy="{y}" r="4" fill="#5d3a12"/>\n'
                    for x in (40, 64, 88) for y in (36, 64, 92))
    return svg(radial("biscuit", light, mid, dark),
               '  <rect x="10" y="14" width="112" height="110" rx="14" fill="#000000" fill-opacity="0.3"/>\n'
               + edge + '  <rect x="10" y="10" width="108" height="108" rx="12" fill="url(#biscuit)" '
               'stroke="#5d3a12" stroke-width="5"/>\n' + cream + holes
               + '  <rect x="18" y="16" width="92" height="14" rx="7" fill="url(#gloss)" opacity="0.5"/>\n'
               + pips(level, 64, 110, "#fff3e0", r=5, gap=14))


def jail():
    # Bars over the chip, which shows through.
    bars = "".join(f'  <rect x="{x}" y="10" width="12" height="108" rx="6" fill="url(#bar)" stroke="#3e2109" '
                   'stroke-width="3"/>\n' for x in (22, 46, 70, 94))
    return svg(radial("bar", "#d7a86e", "#8d5a2b", "#4e2c0e"),
               '  <rect x="8" y="8" width="112" height="112" rx="14" fill="none" stroke="#4e2c0e" stroke-width="8"/>\n'
               '  <rect x="8" y="52" width="112" height="14" rx="6" fill="url(#bar)" stroke="#3e2109" '
               'stroke-width="3"/>\n' + bars)


def rock_candy(level):
    # Sugar crystals round the cell, clear of the chip in its middle: two corners, then four, then
    # the edges too; a crystal rim frames every layer count.
    shards = [(22, 22), (106, 106), (106, 22), (22, 106), (64, 14), (64, 114), (14, 64), (114, 64)]
    body = "".join(f'  <path d="M{x} {y - 16} L{x + 12} {y} L{x} {y + 16} L{x - 12} {y} Z" fill="url(#crystal)" '
                   'stroke="#4a148c" stroke-width="3" stroke-linejoin="round"/>\n'
                   for x, y in shards[:(2, 4, 8)[level - 1]])
    return svg(radial("crystal", "#f3e5f5", "#ce93d8", "#7b1fa2"),
               '  <rect x="6" y="6" width="116" height="116" rx="16" fill="#e1bee7" fill-opacity="0.4" '
               'stroke="#7b1fa2" stroke-width="7"/>\n'
               '  <rect x="12" y="12" width="104" height="104" rx="12" fill="none" stroke="#f3e5f5" '
               'stroke-opacity="0.8" stroke-width="3"/>\n' + body + pips(level, 64, 100, "#4a148c", r=5, gap=14))


def milk_carton():
    return svg(radial("card", "#ffffff", "#e3f2fd", "#90caf9"),
               '  <rect x="30" y="22" width="72" height="100" rx="6" fill="#000000" fill-opacity="0.25"/>\n'
               '  <path d="M26 40 L44 14 L84 14 L102 40 L102 118 L26 118 Z" fill="url(#card)" stroke="#0d47a1" '
               'stroke-width="4" stroke-linejoin="round"/>\n'
               '  <path d="M26 40 L102 40" stroke="#0d47a1" stroke-width="4"/>\n'
               '  <rect x="36" y="60" width="56" height="40" rx="8" fill="#1e88e5"/>\n'
               '  <circle cx="64" cy="80" r="10" fill="#ffffff"/>\n')


def cow_bell():
    return svg(radial("bell", "#fff59d", "#fbc02d", "#8d6e00"),
               '  <path d="M64 18 Q96 22 100 96 L28 96 Q32 22 64 18 Z" fill="url(#bell)" stroke="#5d4300" '
               'stroke-width="5" stroke-linejoin="round"/>\n'
               '  <rect x="20" y="92" width="88" height="14" rx="7" fill="#f9a825" stroke="#5d4300" stroke-width="4"/>\n'
               '  <circle cx="64" cy="112" r="9" fill="#8d6e00" stroke="#5d4300" stroke-width="3"/>\n'
               '  <path d="M46 40 Q52 28 64 26" stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" fill="none" '
               'stroke-linecap="round"/>\n')


def main():
    for lv in (1, 2, 3):
        write(f"Obstacle_D_normal_lv{lv}", block(lv))
        write(f"Obstacle_D_normal_Candy_lv{lv}", block(lv, candy()))
        for kind in GEMS:
            write(f"Obstacle_D_normal_Treasure_{kind}_lv{lv}", block(lv, gem(kind)))
        for box in (1, 2, 3):
            write(f"Obstacle_D_Question_b{box}_lv{lv}", block(lv, question(box)))
    write("Obstacle_D_Blank", svg(radial("stone", "#cfd8dc", "#78909c", "#37474f"),
        '  <rect x="6" y="6" width="116" height="116" rx="14" fill="url(#stone)" stroke="#263238" stroke-width="5"/>\n'
        '  <rect x="14" y="12" width="100" height="26" rx="10" fill="url(#gloss)" opacity="0.4"/>\n'))
    write("LurivanGate", gate())
    for lv in (1, 2, 3):
        write(f"Obstacle_Crunky_lv{lv}", cracker(lv))
        write(f"Obstacle_RockCandy_lv{lv}", rock_candy(lv))
    write("ChocolateJail", jail())
    write("Obstacle_MilkCarton", milk_carton())
    write("CowBell", cow_bell())


if __name__ == "__main__":
    main()
