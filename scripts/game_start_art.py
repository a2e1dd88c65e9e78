#!/usr/bin/env python3
"""Writes the game start popup's drawings into content/art/ (run from the repository root).

They follow the chip art as the popups' and the shop's drawings do (scripts/popup_art.py): a
soft shadow, gradient bodies with a dark outline and a gloss. The popup has its goal panel, the
hard level's red panel behind it, the reward box that comes every ten levels, the party mission
panel with its step marks (reached and not), and the pre-booster button's coin price tag and
video badge; the start banner's strip and the slot behind each of its goal icons."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from popup_art import defs, gloss, linear, radial, star, write  # noqa: E402


def panels():
    body = defs(linear("panel", [(0, "#fff3e0"), (1, "#ffd8a8")]))
    body += ('  <rect x="4" y="7" width="120" height="118" rx="22" fill="#000000" fill-opacity="0.18"/>\n'
             '  <rect x="4" y="4" width="120" height="118" rx="22" fill="url(#panel)" stroke="#b86b3a" stroke-width="4"/>\n'
             '  <rect x="14" y="12" width="100" height="14" rx="7" fill="#ffffff" fill-opacity="0.45"/>\n')
    write("game_start_goal_panel", 128, 128, body, border=30)
    body = defs(linear("hard", [(0, "#ff8a80"), (0.5, "#e53935"), (1, "#8e0000")]))
    body += ('  <rect x="4" y="7" width="120" height="118" rx="26" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="4" y="4" width="120" height="118" rx="26" fill="url(#hard)" stroke="#4a0000" stroke-width="5"/>\n'
             '  <rect x="16" y="12" width="96" height="16" rx="8" fill="#ffffff" fill-opacity="0.35"/>\n')
    write("game_start_hard_bg", 128, 128, body, border=34)
    body = defs(linear("party", [(0, "#e1bee7"), (1, "#8e24aa")]))
    body += ('  <rect x="4" y="7" width="120" height="118" rx="22" fill="#000000" fill-opacity="0.2"/>\n'
             '  <rect x="4" y="4" width="120" height="118" rx="22" fill="url(#party)" stroke="#4a148c" stroke-width="4"/>\n'
             '  <rect x="14" y="12" width="100" height="14" rx="7" fill="#ffffff" fill-opacity="0.4"/>\n')
    write("game_start_party_panel", 128, 128, body, border=30)


def reward_box():
    body = defs(linear("box", [(0, "#ff80ab"), (1, "#c2185b")]), linear("lid", [(0, "#ff99bb"), (1, "#d81b60")]),
                linear("ribbon", [(0, "#fff59d"), (1, "#f9a825")]))
    body += ('  <rect x="16" y="52" width="96" height="66" rx="8" fill="#000000" fill-opacity="0.25" transform="translate(0 5)"/>\n'
             '  <rect x="16" y="52" width="96" height="66" rx="8" fill="url(#box)" stroke="#5a0025" stroke-width="5"/>\n'
             '  <rect x="8" y="36" width="112" height="24" rx="7" fill="url(#lid)" stroke="#5a0025" stroke-width="5"/>\n'
             '  <rect x="54" y="36" width="20" height="82" fill="url(#ribbon)" stroke="#8d5a00" stroke-width="3"/>\n'
             '  <path d="M64 36 C40 4 18 22 40 34 Z M64 36 C88 4 110 22 88 34 Z" fill="url(#ribbon)" stroke="#8d5a00" stroke-width="3" stroke-linejoin="round"/>\n'
             + gloss(38, 44, 18, 4, 0.5))
    write("game_start_reward_box", 128, 128, body)


def party_steps():
    for name, light, mid, dark, outline in (("game_start_party_step_on", "#fff9c4", "#ffca28", "#e65100", "#8d4a00"),
                                            ("game_start_party_step_off", "#eeeeee", "#bdbdbd", "#757575", "#424242")):
        body = defs(radial("star", light, mid, dark))
        body += (f'  <polygon points="{star(32, 35, 28, 12)}" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <polygon points="{star(32, 32, 28, 12)}" fill="url(#star)" stroke="{outline}" stroke-width="3" stroke-linejoin="round"/>\n'
                 + gloss(28, 22, 8, 4, 0.6))
        write(name, 64, 64, body)


def pre_booster_badges():
    body = defs(linear("tag", [(0, "#fff8e1"), (1, "#ffd54f")]))
    body += ('  <rect x="3" y="5" width="90" height="38" rx="19" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="3" y="3" width="90" height="38" rx="19" fill="url(#tag)" stroke="#8d5a00" stroke-width="3"/>\n')
    write("game_start_price_tag", 96, 44, body, border=19)
    body = defs(radial("body", "#e1bee7", "#ab47bc", "#4a148c"))
    body += ('  <rect x="4" y="8" width="56" height="44" rx="12" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="4" y="6" width="56" height="44" rx="12" fill="url(#body)" stroke="#2a0a45" stroke-width="3"/>\n'
             '  <polygon points="25,16 25,40 44,28" fill="#ffffff"/>\n' + gloss(22, 14, 12, 3, 0.5))
    write("game_start_ad_badge", 64, 56, body)


def banner_strip():
    body = defs(linear("strip", [(0, "#7e57c2"), (0.5, "#5e35b1"), (1, "#311b92")]),
                linear("edge", [(0, "#ffe082"), (1, "#ffb300")]))
    body += ('  <rect x="0" y="10" width="128" height="116" rx="26" fill="#000000" fill-opacity="0.25"/>\n'
             '  <rect x="2" y="4" width="124" height="116" rx="26" fill="url(#edge)" stroke="#6d3a00" stroke-width="4"/>\n'
             '  <rect x="10" y="12" width="108" height="100" rx="20" fill="url(#strip)" stroke="#1a0a50" stroke-width="3"/>\n'
             '  <rect x="18" y="18" width="92" height="16" rx="8" fill="#ffffff" fill-opacity="0.3"/>\n')
    write("game_message_strip", 128, 128, body, border=40)
    body = defs(radial("slot", "#ffffff", "#ede7f6", "#b39ddb"))
    body += ('  <circle cx="64" cy="68" r="58" fill="#000000" fill-opacity="0.25"/>\n'
             '  <circle cx="64" cy="64" r="58" fill="url(#slot)" stroke="#4527a0" stroke-width="5"/>\n'
             + gloss(48, 34, 26, 10, 0.55))
    write("game_message_goal_slot", 128, 128, body)


if __name__ == "__main__":
    panels()
    reward_box()
    party_steps()
    pre_booster_badges()
    banner_strip()
