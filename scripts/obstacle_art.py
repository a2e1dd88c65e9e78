#!/usr/bin/env python3
"""Writes the obstacle drawings into content/art/ (run from the repository root).

The drawings follow the chip art: 128 x 128, a soft shadow, a gradient body with a dark outline
and a gloss. Layered families tell their layers apart by count marks and fill level, numbered
ones carry the number as strokes (the rasteriser draws no text)."""
import os

OUT = os.path.join("content", "art")
COLOURS = [  # light, mid, dark, outline per chip colour id
    ("R", "#ff8a80", "#e53935", "#a31212", "#6d0b0b"),
    ("O", "#ffcc80", "#fb8c00", "#b85c00", "#6e3600"),
    ("Y", "#fff59d", "#fdd835", "#c7a400", "#6e5a00"),
    ("G", "#a5d6a7", "#43a047", "#1b5e20", "#0d3310"),
    ("B", "#90caf9", "#1e88e5", "#0d47a1", "#06275a"),
    ("P", "#ce93d8", "#8e24aa", "#4a148c", "#2a0a50"),
]

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
GLOSS = ('    <linearGradient id="gloss" x1="0%" y1="0%" x2="0%" y2="100%">\n'
         '      <stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>\n'
         '      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>\n'
         '    </linearGradient>\n')


def radial(name, light, mid, dark, cx="38%", cy="30%"):
    return (f'    <radialGradient id="{name}" cx="{cx}" cy="{cy}" r="75%">\n'
            f'      <stop offset="0" stop-color="{light}"/>\n'
            f'      <stop offset="0.55" stop-color="{mid}"/>\n'
            f'      <stop offset="1" stop-color="{dark}"/>\n'
            '    </radialGradient>\n')


def svg(defs, body):
    return HEAD + "  <defs>\n" + defs + GLOSS + "  </defs>\n" + body + "</svg>\n"


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


# Seven-segment strokes of the digits 1-9 in a 0..1 box.
SEG = {
    "a": [(0, 0), (1, 0)], "b": [(1, 0), (1, 0.5)], "c": [(1, 0.5), (1, 1)], "d": [(0, 1), (1, 1)],
    "e": [(0, 0.5), (0, 1)], "f": [(0, 0), (0, 0.5)], "g": [(0, 0.5), (1, 0.5)],
}
DIGITS = {1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg", 9: "abcdfg"}


def digit(n, x, y, w, h, colour, width):
    out = []
    for s in DIGITS[n]:
        (x1, y1), (x2, y2) = SEG[s]
        out.append(f'  <line x1="{x + x1 * w:.1f}" y1="{y + y1 * h:.1f}" x2="{x + x2 * w:.1f}" y2="{y + y2 * h:.1f}" '
                   f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>\n')
    return "".join(out)


def pips(count, cx, y, colour, r=6, gap=16):
    start = cx - gap * (count - 1) / 2
    return "".join(f'  <circle cx="{start + i * gap:.1f}" cy="{y}" r="{r}" fill="{colour}" stroke="#ffffff" '
                   'stroke-width="2.5"/>\n' for i in range(count))


def crow(name, body, eye, magic):
    defs = radial("body", *body)
    extra = ""
    if magic:
        extra = ('  <polygon points="64,6 70,20 85,20 73,29 78,44 64,35 50,44 55,29 43,20 58,20" fill="#ffd54f" '
                 'stroke="#8d6e00" stroke-width="3" stroke-linejoin="round"/>\n')
    b = ('  <ellipse cx="64" cy="112" rx="40" ry="9" fill="#000000" fill-opacity="0.3"/>\n'
         '  <path d="M30 100 L22 118 L44 106 Z" fill="#2b2b36" stroke="#0b0b10" stroke-width="3" stroke-linejoin="round"/>\n'
         '  <ellipse cx="66" cy="76" rx="40" ry="32" fill="url(#body)" stroke="#0b0b10" stroke-width="5"/>\n'
         '  <circle cx="86" cy="46" r="22" fill="url(#body)" stroke="#0b0b10" stroke-width="5"/>\n'
         '  <path d="M104 44 L124 52 L104 58 Z" fill="#ffb300" stroke="#6e4b00" stroke-width="3" stroke-linejoin="round"/>\n'
         f'  <circle cx="92" cy="42" r="7" fill="{eye}" stroke="#0b0b10" stroke-width="2"/>\n'
         '  <circle cx="94" cy="41" r="3" fill="#0b0b10"/>\n'
         '  <path d="M44 70 Q62 96 88 80" fill="none" stroke="#ffffff" stroke-opacity="0.25" stroke-width="6" stroke-linecap="round"/>\n'
         '  <ellipse cx="70" cy="56" rx="22" ry="9" fill="url(#gloss)"/>\n'
         '  <path d="M56 106 L52 122 M74 106 L76 122" stroke="#ffb300" stroke-width="5" stroke-linecap="round"/>\n'
         + extra)
    write(name, svg(defs, b))


def main():
    os.makedirs(OUT, exist_ok=True)
    crow("Eff_Crow_idle", ("#6b7080", "#2e3240", "#0e1016"), "#ffffff", False)
    crow("Eff_Crow_move", ("#6b7080", "#2e3240", "#0e1016"), "#ffffff", False)
    crow("Eff_MC_idle", ("#b388ff", "#5e35b1", "#1f0a4d"), "#ffeb3b", True)
    crow("Eff_MC_move", ("#b388ff", "#5e35b1", "#1f0a4d"), "#ffeb3b", True)

    # Drinks: a glass bottle of the colour; the soda level and the count of bands tell the layers.
    for letter, light, mid, dark, line in COLOURS:
        for lv in range(1, 4):
            top = 100 - 22 * lv
            defs = radial("body", light, mid, dark)
            b = ('  <ellipse cx="64" cy="116" rx="34" ry="8" fill="#000000" fill-opacity="0.3"/>\n'
                 f'  <rect x="52" y="6" width="24" height="18" rx="5" fill="{dark}" stroke="{line}" stroke-width="4"/>\n'
                 '  <path d="M50 24 L78 24 L78 34 Q98 44 98 64 L98 108 Q98 116 90 116 L38 116 Q30 116 30 108 L30 64 '
                 'Q30 44 50 34 Z" fill="#e8f4fb" fill-opacity="0.55" stroke="#37474f" stroke-width="5" stroke-linejoin="round"/>\n'
                 f'  <path d="M33 {top} L95 {top} L95 108 Q95 113 90 113 L38 113 Q33 113 33 108 Z" fill="url(#body)"/>\n'
                 f'  <circle cx="48" cy="{top + 14}" r="4" fill="#ffffff" fill-opacity="0.7"/>\n'
                 f'  <circle cx="74" cy="{top + 24}" r="3" fill="#ffffff" fill-opacity="0.6"/>\n'
                 '  <ellipse cx="46" cy="60" rx="8" ry="22" fill="url(#gloss)"/>\n'
                 + pips(lv, 64, 92, line, 7, 18))
            write(f"Obstacle_Sprite_Drink_{letter}_lv{lv}", svg(defs, b))

    # Number chocolate: the dormant block shows its number pressed into a dark bar; the chip a
    # coloured wrapper with the number on it.
    for n in range(1, 10):
        defs = radial("body", "#a1887f", "#6d4c41", "#3e2723")
        b = ('  <rect x="12" y="16" width="108" height="108" rx="16" fill="#000000" fill-opacity="0.3"/>\n'
             '  <rect x="8" y="8" width="112" height="112" rx="16" fill="url(#body)" stroke="#2a1a12" stroke-width="5"/>\n'
             '  <rect x="24" y="24" width="80" height="80" rx="10" fill="#4e342e" stroke="#2a1a12" stroke-width="3"/>\n'
             + digit(n, 48, 36, 32, 56, "#d7ccc8", 9)
             + '  <ellipse cx="50" cy="20" rx="30" ry="7" fill="url(#gloss)"/>\n')
        write(f"Obstacle_Number_Chocolate_{n}", svg(defs, b))
        for letter, light, mid, dark, line in COLOURS:
            defs = radial("body", light, mid, dark)
            b = ('  <rect x="12" y="16" width="108" height="108" rx="20" fill="#000000" fill-opacity="0.3"/>\n'
                 f'  <rect x="8" y="8" width="112" height="112" rx="20" fill="url(#body)" stroke="{line}" stroke-width="5"/>\n'
                 '  <rect x="26" y="26" width="76" height="76" rx="12" fill="#5d4037" stroke="#2a1a12" stroke-width="4"/>\n'
                 + digit(n, 48, 38, 32, 52, "#ffffff", 9)
                 + '  <ellipse cx="50" cy="20" rx="30" ry="7" fill="url(#gloss)"/>\n')
            write(f"NumberChocolate_{letter}{n}", svg(defs, b))

    # Jam bottles of each colour.
    for letter, light, mid, dark, line in COLOURS:
        defs = radial("body", light, mid, dark)
        b = ('  <ellipse cx="64" cy="118" rx="40" ry="7" fill="#000000" fill-opacity="0.3"/>\n'
             '  <rect x="30" y="8" width="68" height="20" rx="6" fill="#eceff1" stroke="#455a64" stroke-width="4"/>\n'
             '  <path d="M36 28 L92 28 L102 44 L102 110 Q102 118 94 118 L34 118 Q26 118 26 110 L26 44 Z" '
             f'fill="url(#body)" stroke="{line}" stroke-width="5" stroke-linejoin="round"/>\n'
             '  <rect x="38" y="62" width="52" height="30" rx="8" fill="#fff8e1" stroke="#8d6e63" stroke-width="3"/>\n'
             f'  <circle cx="64" cy="77" r="9" fill="{mid}" stroke="{line}" stroke-width="3"/>\n'
             '  <ellipse cx="44" cy="48" rx="8" ry="14" fill="url(#gloss)"/>\n')
        write(f"Eff_jam_{letter}", svg(defs, b))

    defs = radial("body", "#f5e6d3", "#e0c4a8", "#a1887f")
    write("Obstacle_pastrybag_idle", svg(defs,
        '  <ellipse cx="64" cy="118" rx="36" ry="7" fill="#000000" fill-opacity="0.3"/>\n'
        '  <path d="M20 20 Q64 0 108 20 L74 108 Q64 124 54 108 Z" fill="url(#body)" stroke="#5d4037" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <path d="M20 20 Q64 36 108 20" fill="none" stroke="#5d4037" stroke-width="4"/>\n'
        '  <path d="M40 44 L60 96 M64 40 L64 100 M88 44 L68 96" stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"/>\n'
        '  <path d="M56 108 L64 124 L72 108 Z" fill="#6d4c41" stroke="#3e2723" stroke-width="3" stroke-linejoin="round"/>\n'
        '  <ellipse cx="50" cy="22" rx="20" ry="5" fill="url(#gloss)"/>\n'))

    slime = radial("body", "#ccff90", "#64dd17", "#1b5e20")
    write("Obstacle_Slime_body_idle", svg(slime,
        '  <ellipse cx="64" cy="116" rx="48" ry="8" fill="#000000" fill-opacity="0.3"/>\n'
        '  <path d="M12 112 Q8 60 30 36 Q64 4 98 36 Q120 60 116 112 Q100 104 88 114 Q76 104 64 114 Q52 104 40 114 Q28 104 12 112 Z" '
        'fill="url(#body)" stroke="#0d3310" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="48" cy="58" r="11" fill="#ffffff" stroke="#0d3310" stroke-width="3"/>\n'
        '  <circle cx="80" cy="58" r="11" fill="#ffffff" stroke="#0d3310" stroke-width="3"/>\n'
        '  <circle cx="51" cy="60" r="5" fill="#0d3310"/>\n  <circle cx="83" cy="60" r="5" fill="#0d3310"/>\n'
        '  <path d="M50 82 Q64 94 78 82" fill="none" stroke="#0d3310" stroke-width="4" stroke-linecap="round"/>\n'
        '  <ellipse cx="58" cy="30" rx="24" ry="9" fill="url(#gloss)"/>\n'))
    write("Obstacle_Slime_idle", svg(slime,
        '  <path d="M6 120 Q2 64 20 30 Q64 -2 108 30 Q126 64 122 120 Q100 110 86 122 Q64 108 42 122 Q28 110 6 120 Z" '
        'fill="url(#body)" fill-opacity="0.42" stroke="#1b5e20" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="38" cy="44" r="8" fill="#ffffff" fill-opacity="0.55"/>\n'
        '  <circle cx="92" cy="86" r="6" fill="#ffffff" fill-opacity="0.45"/>\n'
        '  <ellipse cx="58" cy="26" rx="26" ry="8" fill="url(#gloss)"/>\n'))

    write("Obstacle_gingerman_idle", svg(radial("body", "#ffcc80", "#d08b45", "#8d5524"),
        '  <ellipse cx="64" cy="120" rx="38" ry="6" fill="#000000" fill-opacity="0.3"/>\n'
        '  <path d="M64 6 A20 20 0 0 1 78 40 L112 50 Q120 60 110 68 L86 64 L96 112 Q94 122 82 118 L64 92 L46 118 '
        'Q34 122 32 112 L42 64 L18 68 Q8 60 16 50 L50 40 A20 20 0 0 1 64 6 Z" fill="url(#body)" stroke="#5d3a17" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <circle cx="57" cy="24" r="4" fill="#3e2723"/>\n  <circle cx="71" cy="24" r="4" fill="#3e2723"/>\n'
        '  <path d="M56 33 Q64 39 72 33" fill="none" stroke="#3e2723" stroke-width="3" stroke-linecap="round"/>\n'
        '  <path d="M20 58 L30 58 M98 58 L108 58 M42 108 L50 100 M86 108 L78 100" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n'
        '  <circle cx="64" cy="56" r="5" fill="#e53935"/>\n  <circle cx="64" cy="72" r="5" fill="#43a047"/>\n'))

    write("Obstacle_Pocket", svg(radial("body", "#6d4c41", "#3e2723", "#120805", "50%", "40%"),
        '  <rect x="4" y="4" width="120" height="120" rx="18" fill="#1b5e20" stroke="#0d3310" stroke-width="5"/>\n'
        '  <circle cx="64" cy="64" r="40" fill="url(#body)" stroke="#bfa27a" stroke-width="7"/>\n'
        '  <circle cx="64" cy="70" r="28" fill="#000000" fill-opacity="0.6"/>\n'
        '  <path d="M30 40 Q64 18 98 40" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="5" stroke-linecap="round"/>\n'))
    write("Obstacle_Pocket_collect_02", svg(radial("body", "#ffffff", "#ec407a", "#880e4f"),
        '  <circle cx="64" cy="64" r="40" fill="url(#body)" stroke="#560027" stroke-width="5"/>\n'
        '  <ellipse cx="56" cy="44" rx="18" ry="8" fill="url(#gloss)"/>\n'))

    for name, colour, dark, shape in (("BringDownObjectHat", "#5c6bc0", "#1a237e", "hat"),
                                      ("BringDownObjectBag", "#8d6e63", "#3e2723", "bag"),
                                      ("BringDownObjectShoes", "#ef5350", "#7f0000", "shoes")):
        defs = radial("body", "#ffffff", colour, dark)
        if shape == "hat":
            b = ('  <ellipse cx="64" cy="104" rx="54" ry="14" fill="url(#body)" stroke="#0b0d2a" stroke-width="5"/>\n'
                 '  <path d="M32 100 L38 30 Q64 16 90 30 L96 100 Z" fill="url(#body)" stroke="#0b0d2a" stroke-width="5" stroke-linejoin="round"/>\n'
                 '  <rect x="35" y="76" width="58" height="14" fill="#fdd835" stroke="#0b0d2a" stroke-width="3"/>\n')
        elif shape == "bag":
            b = ('  <path d="M44 40 Q44 12 64 12 Q84 12 84 40" fill="none" stroke="#3e2723" stroke-width="7"/>\n'
                 '  <path d="M20 40 L108 40 L100 116 L28 116 Z" fill="url(#body)" stroke="#2a1a12" stroke-width="5" stroke-linejoin="round"/>\n'
                 '  <rect x="54" y="60" width="20" height="16" rx="3" fill="#fdd835" stroke="#2a1a12" stroke-width="3"/>\n')
        else:
            b = ('  <path d="M14 100 L14 60 Q14 50 26 50 L40 50 Q46 74 74 80 L108 86 Q118 90 116 104 L116 110 L14 110 Z" '
                 'fill="url(#body)" stroke="#3a0000" stroke-width="5" stroke-linejoin="round"/>\n'
                 '  <rect x="12" y="106" width="106" height="10" rx="4" fill="#eeeeee" stroke="#3a0000" stroke-width="3"/>\n'
                 '  <path d="M44 64 L56 60 M50 72 L62 68" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>\n')
        write(name, svg(defs, '  <ellipse cx="64" cy="120" rx="44" ry="6" fill="#000000" fill-opacity="0.3"/>\n' + b
                        + '  <ellipse cx="56" cy="34" rx="18" ry="6" fill="url(#gloss)"/>\n'))

    write("OreoCracker", svg(radial("body", "#6d5a55", "#2b1d1a", "#0c0706"),
        '  <circle cx="64" cy="70" r="54" fill="#000000" fill-opacity="0.3"/>\n'
        '  <circle cx="64" cy="64" r="54" fill="url(#body)" stroke="#050302" stroke-width="5"/>\n'
        '  <circle cx="64" cy="64" r="40" fill="none" stroke="#f5f5f5" stroke-opacity="0.5" stroke-width="4" stroke-dasharray="8 6"/>\n'
        '  <circle cx="64" cy="64" r="14" fill="none" stroke="#f5f5f5" stroke-opacity="0.5" stroke-width="4"/>\n'
        '  <ellipse cx="56" cy="30" rx="26" ry="9" fill="url(#gloss)"/>\n'))

    # Yarn: a wound ball on the thread cell, the thread picture, and cloth buttons whose holes tell
    # their levels apart (one, two or four holes).
    write("Yarn", svg(radial("body", "#f8bbd0", "#ec407a", "#880e4f"),
        '  <circle cx="64" cy="64" r="20" fill="url(#body)" stroke="#560027" stroke-width="4"/>\n'
        '  <path d="M48 56 Q64 44 80 56 M46 68 Q64 56 82 68" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="3"/>\n'))
    write("YarnImg", svg(radial("body", "#f8bbd0", "#ec407a", "#880e4f"),
        '  <rect x="0" y="56" width="128" height="16" rx="8" fill="url(#body)" stroke="#560027" stroke-width="4"/>\n'
        '  <path d="M10 64 L118 64" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-dasharray="10 8"/>\n'))
    holes = {1: [(64, 64)], 2: [(52, 64), (76, 64)], 3: [(52, 52), (76, 52), (52, 76), (76, 76)]}
    tint = {1: ("#fff9c4", "#fbc02d", "#8d6e00"), 2: ("#b3e5fc", "#039be5", "#01579b"), 3: ("#e1bee7", "#8e24aa", "#4a148c")}
    for lv in (1, 2, 3):
        b = ('  <circle cx="64" cy="70" r="44" fill="#000000" fill-opacity="0.3"/>\n'
             f'  <circle cx="64" cy="64" r="44" fill="url(#body)" stroke="{tint[lv][2]}" stroke-width="5"/>\n'
             f'  <circle cx="64" cy="64" r="32" fill="none" stroke="{tint[lv][2]}" stroke-opacity="0.5" stroke-width="3"/>\n'
             + "".join(f'  <circle cx="{x}" cy="{y}" r="6" fill="{tint[lv][2]}"/>\n' for x, y in holes[lv])
             + '  <ellipse cx="56" cy="34" rx="20" ry="7" fill="url(#gloss)"/>\n')
        write(f"ribbon_0{lv}_before", svg(radial("body", *tint[lv]), b))
        # Ribbon knots: one, two or three loops.
        loops = "".join(f'  <ellipse cx="{64 + dx}" cy="64" rx="14" ry="24" transform="rotate({ang} {64 + dx} 64)" '
                        'fill="url(#body)" stroke="#7f0000" stroke-width="4"/>\n'
                        for dx, ang in [(-22, -30), (22, 30), (0, 0)][:lv])
        write(f"Obstacle_Knot_{lv}", svg(radial("body", "#ffcdd2", "#e53935", "#7f0000"),
            loops + '  <circle cx="64" cy="64" r="12" fill="#c62828" stroke="#7f0000" stroke-width="4"/>\n'))
    write("Obstacle_Ribbon", svg(radial("body", "#ffcdd2", "#e53935", "#7f0000"),
        '  <rect x="0" y="48" width="128" height="32" fill="url(#body)" stroke="#7f0000" stroke-width="4"/>\n'
        '  <path d="M0 58 L128 58" stroke="#ffffff" stroke-opacity="0.4" stroke-width="3"/>\n'))
    write("Obstacle_FruitsBox", svg(radial("body", "#ffe0b2", "#c68642", "#6d4c2a"),
        '  <rect x="12" y="16" width="108" height="108" rx="10" fill="#000000" fill-opacity="0.3"/>\n'
        '  <rect x="8" y="8" width="112" height="112" rx="10" fill="url(#body)" stroke="#3e2a14" stroke-width="5"/>\n'
        '  <path d="M8 44 L120 44 M8 84 L120 84" stroke="#3e2a14" stroke-width="4"/>\n'
        '  <circle cx="44" cy="30" r="11" fill="#e53935" stroke="#6d0b0b" stroke-width="3"/>\n'
        '  <circle cx="82" cy="28" r="11" fill="#fb8c00" stroke="#6e3600" stroke-width="3"/>\n'
        '  <circle cx="64" cy="30" r="10" fill="#43a047" stroke="#0d3310" stroke-width="3"/>\n'))


if __name__ == "__main__":
    main()
