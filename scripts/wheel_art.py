#!/usr/bin/env python3
"""Writes the reward wheels' and special offers' drawings into content/art/ (run from the repository root).

They follow the chip art as the popups' drawings do (scripts/popup_art.py): a soft shadow, gradient
bodies with a dark outline and a gloss. The wheel has eight segments (their labels are texts laid over
it, segment k at k x 45 degrees clockwise from the top), rim lights and a hub; the pointer hangs over
its top. The season wheels have a header and a backdrop for each season (Black Friday, Christmas,
Valentine), a discount panel and ticket; the daily wheel two boards (free and coin spins); the spin
buttons are free, coin and video. The offers have three packs and a "% off" badge. The lobby gets
its daily-spin button and the level balls' season pictures (BlackFriday, Christmas, Valentine)."""
import importlib.util
import math
import os

_spec = importlib.util.spec_from_file_location("popup_art", os.path.join(os.path.dirname(__file__), "popup_art.py"))
art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(art)
_write = art.write
defs, linear, radial, glow, star, gloss, rays = (art.defs, art.linear, art.radial, art.glow, art.star, art.gloss,
                                                 art.rays)


def write(name, width, height, body, border=None, size=None):
    """Every picture here is drawn at its own size (the default raster would blur the big ones)."""
    _write(name, width, height, body, border=border, size=size or (width, height))


def button(name, light, mid, dark, outline, icon=""):
    saved = art.write
    art.write = write
    try:
        art.button(name, light, mid, dark, outline, icon)
    finally:
        art.write = saved

SEGMENT_COLOURS = [("#ff8a80", "#e53935", "#8e1b1b"), ("#fff59d", "#fbc02d", "#a36f00"),
                   ("#b9f6ca", "#43a047", "#1b5e20"), ("#82b1ff", "#1e88e5", "#0d3c8c"),
                   ("#ff8a80", "#e53935", "#8e1b1b"), ("#fff59d", "#fbc02d", "#a36f00"),
                   ("#b9f6ca", "#43a047", "#1b5e20"), ("#ea80fc", "#8e24aa", "#4a0f63")]


def point(cx, cy, r, degrees):
    """A point r from the centre, `degrees` clockwise from the top (SVG's y runs down)."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


def wedge(cx, cy, r, start, end):
    x1, y1 = point(cx, cy, r, start)
    x2, y2 = point(cx, cy, r, end)
    return f"M{cx:.1f} {cy:.1f} L{x1:.1f} {y1:.1f} A{r} {r} 0 0 1 {x2:.1f} {y2:.1f} Z"


def wheel_disc(size, colours, rim_light, rim_dark, bulbs="#fff9c4"):
    c = size / 2
    r_rim, r_face = c - 6, c - 34
    body = defs(*(radial(f"s{k}", *colours[k]) for k in range(8)),
                linear("rim", [(0, rim_light), (1, rim_dark)]))
    body += f'  <circle cx="{c}" cy="{c + 6}" r="{r_rim}" fill="#000000" fill-opacity="0.25"/>\n'
    body += f'  <circle cx="{c}" cy="{c}" r="{r_rim}" fill="url(#rim)" stroke="#3a1a10" stroke-width="6"/>\n'
    for k in range(8):
        body += (f'  <path d="{wedge(c, c, r_face, k * 45 - 22.5, k * 45 + 22.5)}" fill="url(#s{k})" '
                 'stroke="#fffaf0" stroke-width="4" stroke-linejoin="round"/>\n')
    body += f'  <circle cx="{c}" cy="{c}" r="{r_face}" fill="none" stroke="#3a1a10" stroke-width="5"/>\n'
    for i in range(24):
        x, y = point(c, c, (r_rim + r_face) / 2, i * 15 + 7.5)
        on = bulbs if i % 2 == 0 else "#ffffff"
        body += (f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{on}" stroke="#a36f00" stroke-width="2"/>\n'
                 f'  <circle cx="{x - 2:.1f}" cy="{y - 2:.1f}" r="2.5" fill="#ffffff" fill-opacity="0.9"/>\n')
    body += gloss(c - r_face * 0.35, c - r_face * 0.55, r_face * 0.45, r_face * 0.16, 0.25)
    return body


def wheels():
    write("wheel_body", 470, 470, wheel_disc(470, SEGMENT_COLOURS, "#ffe082", "#c17900"))
    hub = defs(radial("hub", "#fff9c4", "#ffca28", "#c17900"))
    hub += ('  <circle cx="55" cy="59" r="48" fill="#000000" fill-opacity="0.25"/>\n'
            '  <circle cx="55" cy="55" r="48" fill="url(#hub)" stroke="#7a4a00" stroke-width="6"/>\n'
            f'  <polygon points="{star(55, 55, 26, 12)}" fill="#fffde7" fill-opacity="0.9"/>\n'
            + gloss(42, 36, 16, 8, 0.6))
    write("wheel_hub", 110, 110, hub)
    pointer = defs(linear("pin", [(0, "#ff8a80"), (0.6, "#e53935"), (1, "#8e1b1b")]))
    pointer += ('  <path d="M38 100 L10 40 A30 30 0 1 1 66 40 Z" fill="#000000" fill-opacity="0.25" '
                'transform="translate(0 3)"/>\n'
                '  <path d="M38 100 L10 40 A30 30 0 1 1 66 40 Z" fill="url(#pin)" stroke="#5a0000" stroke-width="5" '
                'stroke-linejoin="round"/>\n'
                '  <circle cx="38" cy="32" r="11" fill="#fff59d" stroke="#a36f00" stroke-width="3"/>\n'
                + gloss(28, 20, 10, 5, 0.6))
    write("wheel_pointer", 76, 104, pointer)


SEASONS = {
    "blackfriday": ("#424242", "#212121", "#000000", "#ffd54f", "BLACK FRIDAY"),
    "christmas": ("#ef5350", "#c62828", "#6d0b0b", "#ffffff", "CHRISTMAS"),
    "valentine": ("#f48fb1", "#ec407a", "#880e4f", "#ffffff", "VALENTINE"),
}


def snowflake(x, y, r, colour, opacity):
    s = ""
    for a in range(0, 180, 60):
        x1, y1 = point(x, y, r, a)
        x2, y2 = point(x, y, r, a + 180)
        s += (f'  <line x1="{x1:.1f}" y1="{y1:.1f}" x2="{x2:.1f}" y2="{y2:.1f}" stroke="{colour}" '
              f'stroke-opacity="{opacity}" stroke-width="3" stroke-linecap="round"/>\n')
    return s


def heart_path(x, y, s):
    return (f"M{x} {y + s * 0.9} C{x - s * 1.3} {y} {x - s * 0.9} {y - s * 0.9} {x} {y - s * 0.35} "
            f"C{x + s * 0.9} {y - s * 0.9} {x + s * 1.3} {y} {x} {y + s * 0.9} Z")


def season_decor(season, w, h):
    if season == "christmas":
        return "".join(snowflake(30 + (i * 97) % (w - 60), 24 + (i * 53) % (h - 48), 10 + i % 3 * 3, "#ffffff", 0.6)
                       for i in range(9))
    if season == "valentine":
        return "".join(f'  <path d="{heart_path(30 + (i * 89) % (w - 60), 30 + (i * 61) % (h - 60), 12)}" '
                       'fill="#ffffff" fill-opacity="0.45"/>\n' for i in range(9))
    return "".join(f'  <polygon points="{star(30 + (i * 83) % (w - 60), 24 + (i * 47) % (h - 48), 9, 4)}" '
                   'fill="#ffd54f" fill-opacity="0.7"/>\n' for i in range(9))


def headers():
    for season, (light, mid, dark, ink, title) in SEASONS.items():
        body = defs(linear("band", [(0, light), (0.6, mid), (1, dark)]))
        body += ('  <rect x="6" y="14" width="588" height="180" rx="40" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <rect x="6" y="6" width="588" height="180" rx="40" fill="url(#band)" stroke="{dark}" '
                 'stroke-width="6"/>\n')
        body += season_decor(season, 600, 190)
        body += (f'  <g transform="translate(249 66) scale(1.6)">\n{EMBLEMS[season]()}  </g>\n'
                 + gloss(300, 30, 250, 14, 0.35))
        write(f"wheel_header_{season}", 600, 200, body)
        back = defs(linear("back", [(0, light), (1, dark)]))
        back += '  <rect x="0" y="0" width="360" height="640" fill="url(#back)" fill-opacity="0.85"/>\n'
        back += rays(180, 240, 340, 14, "#ffffff", 0.12) + season_decor(season, 360, 640)
        write(f"wheel_glow_{season}", 360, 640, back)
    daily = defs(linear("back", [(0, "#80deea"), (1, "#00838f")]))
    daily += '  <rect x="0" y="0" width="360" height="640" fill="url(#back)" fill-opacity="0.85"/>\n'
    daily += rays(180, 300, 340, 16, "#ffffff", 0.15)
    write("wheel_glow_daily", 360, 640, daily)


def panels():
    panel = defs(linear("panel", [(0, "#fffde7"), (1, "#ffe082")]))
    panel += ('  <rect x="3" y="7" width="154" height="46" rx="20" fill="#000000" fill-opacity="0.2"/>\n'
              '  <rect x="3" y="3" width="154" height="46" rx="20" fill="url(#panel)" stroke="#a36f00" stroke-width="4"/>\n')
    write("wheel_discount_panel", 160, 56, panel, border=24)
    ticket = defs(linear("t", [(0, "#ff8a80"), (0.6, "#e53935"), (1, "#a31515")]))
    ticket += ('  <path d="M14 20 H206 V52 A14 14 0 0 0 206 80 V112 H14 V80 A14 14 0 0 0 14 52 Z" fill="#000000" '
               'fill-opacity="0.25" transform="translate(0 5)"/>\n'
               '  <path d="M14 20 H206 V52 A14 14 0 0 0 206 80 V112 H14 V80 A14 14 0 0 0 14 52 Z" fill="url(#t)" '
               'stroke="#5a0000" stroke-width="5" stroke-linejoin="round"/>\n'
               '  <line x1="52" y1="26" x2="52" y2="106" stroke="#fff59d" stroke-width="4" stroke-dasharray="8 8"/>\n'
               f'  <polygon points="{star(32, 66, 12, 5)}" fill="#fff59d"/>\n' + gloss(120, 34, 70, 7, 0.45))
    write("wheel_ticket", 220, 130, ticket)
    cover = ('  <rect x="2" y="2" width="156" height="92" rx="36" fill="#263238" fill-opacity="0.85" '
             'stroke="#000000" stroke-width="4"/>\n')
    write("wheel_timer_cover", 160, 96, cover, border=46)


def spin_buttons():
    button("wheel_button_free", "#b9f6ca", "#43c95a", "#1b8a2e", "#0f5a1c")
    button("wheel_button_coin", "#ffe082", "#ffb300", "#c17900", "#7a4a00")
    button("wheel_button_video", "#b3e5fc", "#29b6f6", "#0277bd", "#01456e")
    video = defs(linear("v", [(0, "#ffffff"), (1, "#b3e5fc")]))
    video += ('  <rect x="4" y="12" width="36" height="32" rx="7" fill="url(#v)" stroke="#01456e" stroke-width="4"/>\n'
              '  <polygon points="40,22 54,14 54,42 40,34" fill="url(#v)" stroke="#01456e" stroke-width="4" '
              'stroke-linejoin="round"/>\n'
              '  <polygon points="17,20 30,28 17,36" fill="#0277bd"/>\n')
    write("wheel_icon_video", 56, 56, video)


def daily_boards():
    for n, (light, dark, bulb) in enumerate([("#4dd0e1", "#006064", "#fff59d"), ("#ffb74d", "#8d3b00", "#ffffff")],
                                            start=1):
        c = 280
        body = defs(linear("board", [(0, light), (1, dark)]))
        body += (f'  <circle cx="{c}" cy="{c + 8}" r="270" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <circle cx="{c}" cy="{c}" r="270" fill="url(#board)" stroke="#3a1a10" stroke-width="6"/>\n')
        for i in range(32):
            x, y = point(c, c, 254, i * 11.25)
            body += f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="6" fill="{bulb}" fill-opacity="{0.95 if i % 2 else 0.55}"/>\n'
        write(f"wheel_daily_board_{n}", 560, 560, body)


def offers():
    for n, (light, mid, dark) in enumerate([("#b3e5fc", "#29b6f6", "#01579b"), ("#e1bee7", "#ab47bc", "#4a148c"),
                                             ("#fff59d", "#fbc02d", "#a36f00")], start=1):
        body = defs(linear("chest", [(0, light), (0.6, mid), (1, dark)]),
                    linear("lid", [(0, "#ffffff"), (1, light)]), radial("coin", "#fff9c4", "#ffca28", "#c17900"))
        body += rays(210, 150, 200, 12, light, 0.35)
        body += ('  <ellipse cx="210" cy="276" rx="150" ry="14" fill="#000000" fill-opacity="0.25"/>\n'
                 f'  <rect x="80" y="140" width="260" height="130" rx="18" fill="url(#chest)" stroke="{dark}" '
                 'stroke-width="7"/>\n')
        for i in range(n + 2):
            x = 120 + i * (180 / (n + 1))
            body += (f'  <circle cx="{x:.1f}" cy="{132 - (i % 2) * 14}" r="26" fill="url(#coin)" stroke="#7a4a00" '
                     'stroke-width="4"/>\n')
        body += (f'  <path d="M70 150 L110 90 H310 L350 150 Z" fill="url(#lid)" stroke="{dark}" stroke-width="7" '
                 'stroke-linejoin="round"/>\n'
                 f'  <rect x="190" y="140" width="40" height="130" fill="#ffd54f" stroke="#a36f00" stroke-width="4"/>\n'
                 f'  <polygon points="{star(210, 200, 24, 10)}" fill="#fff59d" stroke="#a36f00" stroke-width="3"/>\n'
                 + gloss(150, 160, 50, 10, 0.45))
        write(f"offer_pack_{n}", 420, 300, body)
    badge = defs(radial("red", "#ff8a80", "#e53935", "#8e1b1b"))
    badge += (f'  <polygon points="{star(85, 89, 80, 64, 16)}" fill="#000000" fill-opacity="0.25"/>\n'
              f'  <polygon points="{star(85, 85, 80, 64, 16)}" fill="url(#red)" stroke="#5a0000" stroke-width="5" '
              'stroke-linejoin="round"/>\n'
              '  <circle cx="85" cy="85" r="56" fill="none" stroke="#fff59d" stroke-width="3" stroke-dasharray="6 6"/>\n'
              + gloss(66, 52, 28, 10, 0.45))
    write("offer_badge", 170, 170, badge)


def lobby_pictures():
    mini = [("#ff8a80", "#e53935", "#8e1b1b"), ("#fff59d", "#fbc02d", "#a36f00")] * 4
    body = wheel_disc(116, mini, "#ffe082", "#c17900")
    body += ('  <circle cx="58" cy="58" r="12" fill="#ffca28" stroke="#7a4a00" stroke-width="3"/>\n'
             '  <path d="M58 26 L48 6 H68 Z" fill="#e53935" stroke="#5a0000" stroke-width="3" stroke-linejoin="round"/>\n')
    write("lobby_button_daily_spin", 116, 116, body)


def black_friday_emblem():
    return (defs(linear("bfb", [(0, "#616161"), (1, "#000000")]))
            + '  <rect x="4" y="10" width="56" height="46" rx="10" fill="url(#bfb)" stroke="#ffd54f" stroke-width="4"/>\n'
            '  <path d="M18 10 C18 0 46 0 46 10" fill="none" stroke="#ffd54f" stroke-width="4"/>\n'
            '  <circle cx="23" cy="27" r="5" fill="none" stroke="#ffd54f" stroke-width="4"/>\n'
            '  <circle cx="41" cy="43" r="5" fill="none" stroke="#ffd54f" stroke-width="4"/>\n'
            '  <line x1="43" y1="23" x2="21" y2="47" stroke="#ffd54f" stroke-width="4" stroke-linecap="round"/>\n')


def christmas_emblem():
    return (defs(linear("xt", [(0, "#69f0ae"), (1, "#1b5e20")]))
            + '  <rect x="27" y="48" width="10" height="12" fill="#6d4c41"/>\n'
            '  <polygon points="32,4 58,50 6,50" fill="url(#xt)" stroke="#0b3d12" stroke-width="4" stroke-linejoin="round"/>\n'
            f'  <polygon points="{star(32, 10, 9, 4)}" fill="#ffd54f" stroke="#a36f00" stroke-width="2"/>\n'
            '  <circle cx="24" cy="36" r="4" fill="#e53935"/><circle cx="40" cy="28" r="4" fill="#29b6f6"/>\n'
            '  <circle cx="38" cy="42" r="4" fill="#ffd54f"/>\n')


def valentine_emblem():
    return (defs(radial("vh", "#ff80ab", "#ec407a", "#880e4f"))
            + f'  <path d="{heart_path(32, 30, 26)}" fill="url(#vh)" stroke="#5a0026" stroke-width="4" '
            'stroke-linejoin="round"/>\n' + gloss(22, 20, 8, 5, 0.6))


EMBLEMS = {"blackfriday": black_friday_emblem, "christmas": christmas_emblem, "valentine": valentine_emblem}


def ball_pictures():
    """The level balls' season pictures, named after the season events."""
    # Drawn at the size of the ball's corner mark, which takes the picture's own size.
    for name, emblem in (("BlackFriday", black_friday_emblem), ("Christmas", christmas_emblem),
                         ("Valentine", valentine_emblem)):
        write(name, 64, 64, emblem(), size=(48, 48))

if __name__ == "__main__":
    wheels()
    headers()
    panels()
    spin_buttons()
    daily_boards()
    offers()
    lobby_pictures()
    ball_pictures()
