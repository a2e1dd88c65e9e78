#!/usr/bin/env python3
"""Writes the in-level booster shops' and the packs' drawings into content/art/ (run from the
repository root).

They follow the chip art as the popups' and the shop's drawings do (scripts/popup_art.py): the
item store's two row badges, the x3 pictures (three of a booster, the middle one in front), a
picture per booster pack (the booster on a gift box with its coins) and the ad-free pack's
crossed-out video screen."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from popup_art import OUT, defs, gloss, linear, radial, write  # noqa: E402

# The booster kinds' reward-item pictures, in the x3 pictures' order.
BOOSTERS = ["reward_item_7", "reward_item_8", "reward_item_17", "reward_item_18"]


def inner(name, prefix):
    """The body of a drawing, its ids made unique with `prefix` so copies can share a file."""
    with open(os.path.join(OUT, name + ".svg")) as f:
        text = f.read()
    body = text[text.index(">") + 1:text.rindex("</svg>")]
    ids = re.findall(r'id="([^"]+)"', body)
    for i in ids:
        body = body.replace(f'id="{i}"', f'id="{prefix}{i}"').replace(f"url(#{i})", f"url(#{prefix}{i})")
    return body


def marks():
    for name, light, dark, outline in (("item_store_mark_best", "#ffd54f", "#ff8f00", "#7a3e00"),
                                       ("item_store_mark_hot", "#ff8a80", "#d50000", "#5a0000")):
        body = defs(linear("mark", [(0, light), (1, dark)]))
        body += ('  <rect x="3" y="6" width="98" height="36" rx="18" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <rect x="3" y="3" width="98" height="36" rx="18" fill="url(#mark)" stroke="{outline}" stroke-width="3"/>\n'
                 '  <rect x="14" y="7" width="76" height="9" rx="4.5" fill="#ffffff" fill-opacity="0.4"/>\n')
        write(name, 104, 44, body)


def x3_pictures():
    for i, art in enumerate(BOOSTERS):
        body = (f'  <g transform="translate(10 60) scale(1.05)">{inner(art, "l")}</g>\n'
                f'  <g transform="translate(160 60) scale(1.05)">{inner(art, "r")}</g>\n'
                f'  <g transform="translate(70 20) scale(1.3)">{inner(art, "m")}</g>\n')
        write(f"booster_x3_{i}", 300, 260, body)


def gift_box(prefix):
    return (defs(linear(prefix + "box", [(0, "#81d4fa"), (1, "#0277bd")]),
                 linear(prefix + "lid", [(0, "#b3e5fc"), (1, "#0288d1")]),
                 linear(prefix + "rib", [(0, "#fff59d"), (1, "#f9a825")]))
            + '  <rect x="70" y="150" width="180" height="110" rx="12" fill="#000000" fill-opacity="0.25" transform="translate(0 6)"/>\n'
            f'  <rect x="70" y="150" width="180" height="110" rx="12" fill="url(#{prefix}box)" stroke="#01385e" stroke-width="5"/>\n'
            f'  <rect x="58" y="126" width="204" height="34" rx="10" fill="url(#{prefix}lid)" stroke="#01385e" stroke-width="5"/>\n'
            f'  <rect x="146" y="126" width="28" height="134" fill="url(#{prefix}rib)" stroke="#8d5a00" stroke-width="3"/>\n')


def packs():
    for i, (art, name) in enumerate(zip(BOOSTERS, ["hammer", "candy_pack", "h_bomb", "v_bomb"])):
        body = gift_box("g")
        body += f'  <g transform="translate(96 6) scale(1.0)">{inner(art, "b")}</g>\n'
        body += f'  <g transform="translate(212 182) scale(0.8)">{inner("coin_icon", "c")}</g>\n'
        write(f"booster_pack_{name}", 320, 280, body)


def ad_free():
    body = defs(linear("screen", [(0, "#9575cd"), (1, "#4527a0")]), radial("no", "#ff8a80", "#e53935", "#8e0000"))
    body += ('  <rect x="40" y="50" width="240" height="160" rx="20" fill="#000000" fill-opacity="0.25" transform="translate(0 6)"/>\n'
             '  <rect x="40" y="50" width="240" height="160" rx="20" fill="url(#screen)" stroke="#1a0a50" stroke-width="6"/>\n'
             '  <polygon points="135,95 135,165 195,130" fill="#ffffff"/>\n'
             + gloss(110, 72, 60, 10, 0.35) +
             '  <circle cx="160" cy="130" r="96" fill="none" stroke="url(#no)" stroke-width="22"/>\n'
             '  <line x1="92" y1="62" x2="228" y2="198" stroke="url(#no)" stroke-width="22" stroke-linecap="round"/>\n'
             f'  <g transform="translate(228 176) scale(0.75)">{inner("coin_icon", "c")}</g>\n')
    write("ad_free_pack", 320, 280, body)


if __name__ == "__main__":
    marks()
    x3_pictures()
    packs()
    ad_free()
