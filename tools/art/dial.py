"""The home backdrop, the watch case with its dial, the hands and the registers on the dial."""
import math

from svg import (circle, document, line, linear, path, polygon, radial, ray_to_rounded_square, rect,
                 rounded_square_path)

ACCENT = "#EE5A3C"
ACCENT_DEEP = "#B93A22"
GRAPHITE = "#23272E"
INLAY = "#F4EFE3"
TICK = "#2B2F36"

CASE_HALF, CASE_RADIUS = 232, 96
DIAL_HALF, DIAL_RADIUS = 214, 72
# Tick tracks are rounded squares concentric with the dial, so the ticks follow its cushion shape.
TRACK_OUTER, TRACK_MINUTE, TRACK_HOUR = 211, 203, 193


def _track_radius(half):
    return DIAL_RADIUS - (DIAL_HALF - half)


def background():
    defs = [
        linear("sky", [(0, "#070C19"), (0.37, "#0F1630"), (1, "#1A1F44")], y1=-200, y2=1000,
               x1=0, x2=0, units="userSpaceOnUse"),
        radial("glow", [(0, "#3E5196", 0.55), (0.55, "#2B3872", 0.22), (1, "#1A1F44", 0)],
               cx=240, cy=245, r=380, units="userSpaceOnUse"),
    ]
    body = [rect(-100, -200, 680, 1200, fill="url(#sky)"), rect(-100, -200, 680, 1200, fill="url(#glow)")]
    return document((-100, -200, 680, 1200), defs, body)


def _ticks():
    out = []
    for k in range(60):
        angle = k * 6
        outer, dx, dy = ray_to_rounded_square(angle, TRACK_OUTER, _track_radius(TRACK_OUTER))
        if k % 5:
            inner, _, _ = ray_to_rounded_square(angle, TRACK_MINUTE, _track_radius(TRACK_MINUTE))
            out.append(line(dx * inner, dy * inner, dx * outer, dy * outer, stroke=TICK, stroke_width=1.3,
                            stroke_opacity=0.62))
            continue
        inner, _, _ = ray_to_rounded_square(angle, TRACK_HOUR, _track_radius(TRACK_HOUR))
        if k == 0:  # twelve o'clock is marked by a pair of bars
            for side in (-3.4, 3.4):
                out.append(line(side, -inner, side, -outer, stroke=TICK, stroke_width=2.8))
            continue
        out.append(line(dx * inner, dy * inner, dx * outer, dy * outer, stroke=TICK, stroke_width=3.8))
    return out


def ghiera():
    defs = [
        linear("caseMetal", [(0, "#F0F2F5"), (0.3, "#AEB5BF"), (0.52, "#DDE1E6"), (0.78, "#8C949F"),
                             (1, "#C4C9D0")], x1=0, y1=0, x2=1, y2=1),
        linear("bezelMetal", [(0, "#7B838E"), (0.45, "#C9CED5"), (1, "#F5F6F8")], x1=0, y1=0, x2=1, y2=1),
        radial("dialFace", [(0, "#FCFAF4"), (0.7, "#F6F1E6"), (1, "#ECE5D5")], cx=0.5, cy=0.4, r=0.7),
        linear("dialShade", [(0, "#000000", 0.16), (0.5, "#000000", 0.03), (1, "#FFFFFF", 0.3)]),
        # The panel fades out towards the lower ticks rather than ending in a hard line.
        linear("panelFill", [(0, "#6B5E45", 0.05), (0.75, "#6B5E45", 0.025), (1, "#6B5E45", 0)]),
        linear("panelEdge", [(0, "#5E5442", 0.2), (0.55, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)]),
    ]
    shadow = [path(rounded_square_path(CASE_HALF + grow, CASE_RADIUS + grow), transform="translate(0 3)",
                   fill="#000000", fill_opacity=0.07) for grow in (6, 4, 2, 0.5)]
    body = shadow + [
        path(rounded_square_path(CASE_HALF, CASE_RADIUS), fill="url(#caseMetal)", stroke="#4E555F",
             stroke_width=1.2),
        path(rounded_square_path(CASE_HALF - 7, CASE_RADIUS - 7), fill="url(#bezelMetal)"),
        path(rounded_square_path(DIAL_HALF + 2.5, DIAL_RADIUS + 2.5), fill="#555B65"),
        path(rounded_square_path(DIAL_HALF, DIAL_RADIUS), fill="url(#dialFace)"),
        path(rounded_square_path(DIAL_HALF - 1.2, DIAL_RADIUS - 1.2), fill="none", stroke="url(#dialShade)",
             stroke_width=2.4),
        # A barely-there engraved panel that gathers the five-day strip.
        rect(-194, 57, 388, 150, 18, fill="url(#panelFill)", stroke="url(#panelEdge)", stroke_width=1.2),
    ] + _ticks()
    return document((-240, -240, 480, 480), defs, body)


def _hand(ident, half_width, length, tail, hub, inlay_from, inlay_to, inlay_width):
    defs = [linear(f"{ident}Facet", [(0, "#4A505A"), (0.5, "#2C3038"), (0.51, "#1B1E23"), (1, "#14161A")],
                   x1=0, y1=0, x2=1, y2=0)]
    tip = length - half_width * 2.2
    body = [
        polygon([(-half_width, tail), (-half_width, -tip), (0, -length), (half_width, -tip), (half_width, tail)],
                fill=f"url(#{ident}Facet)", stroke="#101215", stroke_width=0.6, stroke_linejoin="round"),
        circle(0, tail, half_width, fill="#1E2126"),
        rect(-inlay_width / 2, -inlay_to, inlay_width, inlay_to - inlay_from, inlay_width / 2, fill=INLAY),
        circle(0, 0, hub, fill=GRAPHITE, stroke="#101215", stroke_width=0.6),
    ]
    left = max(hub, half_width) + 1
    top = length + 2
    bottom = max(hub, tail + half_width) + 1
    return document((-left, -top, 2 * left, top + bottom), defs, body)


def hour_hand():
    return _hand("hour", 4.5, 112, 16, 10, 34, 98, 2.2)


def minute_hand():
    return _hand("minute", 3, 176, 22, 8, 40, 166, 1.6)


def second_hand():
    defs = [radial("capShine", [(0, "#FF8A6E"), (1, ACCENT)], cx=0.4, cy=0.35, r=0.7)]
    body = [
        polygon([(-1.3, 34), (-0.8, -196), (0.8, -196), (1.3, 34)], fill=ACCENT),
        rect(-3, 18, 6, 17, 3, fill=ACCENT),  # counterweight on the tail
        circle(0, 0, 7, fill="url(#capShine)", stroke=ACCENT_DEEP, stroke_width=0.8),
        circle(0, 0, 2.2, fill="#2A1A16"),
    ]
    return document((-8, -198, 16, 240), defs, body)


def _recess_defs():
    return [
        linear("recessFill", [(0, "#E2D9C7"), (1, "#EFE9DC")]),
        linear("recessEdge", [(0, "#8A806C"), (0.55, "#C9BFAB"), (1, "#FFFFFF")]),
        linear("recessShade", [(0, "#000000", 0.1), (0.35, "#000000", 0)]),
    ]


def _recessed_rect(w, h, r):
    x, y = -w / 2, -h / 2
    return [
        rect(x, y, w, h, r, fill="url(#recessFill)", stroke="url(#recessEdge)", stroke_width=1.6),
        rect(x + 2, y + 2, w - 4, h - 4, r - 2, fill="url(#recessShade)"),
    ]


def meteo_window():
    return document((-128, -52, 256, 104), _recess_defs(), _recessed_rect(252, 100, 18))


def day_mc():
    return document((-44, -30, 88, 60), _recess_defs(), _recessed_rect(84, 56, 11))


def day_sett():
    body = [
        circle(0, 0, 46, fill="url(#recessFill)", stroke="url(#recessEdge)", stroke_width=1.6),
        circle(0, 0, 44, fill="url(#recessShade)"),
    ]
    for k in range(7):
        a = math.radians(k * 360 / 7)
        dx, dy = math.sin(a), -math.cos(a)
        body.append(line(dx * 39.5, dy * 39.5, dx * 44, dy * 44, stroke=TICK, stroke_width=1.8,
                         stroke_opacity=0.75, stroke_linecap="round"))
    return document((-48, -48, 96, 96), _recess_defs(), body)


def lancetta():
    body = [
        polygon([(-1.5, 6), (-0.9, -21), (0, -26), (0.9, -21), (1.5, 6)], fill=ACCENT, stroke=ACCENT_DEEP,
                stroke_width=0.4, stroke_linejoin="round"),
        circle(0, 0, 3.6, fill=ACCENT, stroke=ACCENT_DEEP, stroke_width=0.5),
        circle(0, 0, 1.2, fill="#2A1A16"),
    ]
    return document((-5, -27, 10, 34), [], body)
