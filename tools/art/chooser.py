"""The city chooser's and the message pop-up's controls: round buttons, the arrows, the star."""
import math

from dial import ACCENT, ACCENT_DEEP, INLAY
from svg import circle, document, group, linear, path, polygon

INK = "#ECF0FA"
RIM = "#5C6A8E"


def _round_button(ident, glyph):
    # A dark glass disc with a light rim; the glyph is drawn in the app's light ink.
    return group(ident, [
        circle(0, 0, 23, fill="url(#disc)", stroke=RIM, stroke_width=1.5),
        circle(0, -9, 14, fill="#FFFFFF", fill_opacity=0.05),
    ] + glyph)


def _back_glyph():
    return [path("M5,-9 L-5,0 L5,9", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round",
                 stroke_linejoin="round")]


def _gps_glyph():
    return [
        circle(0, 0, 9, fill="none", stroke=INK, stroke_width=2.4),
        circle(0, 0, 3.4, fill=ACCENT),
        path("M0,-15 L0,-10 M0,10 L0,15 M-15,0 L-10,0 M10,0 L15,0", fill="none", stroke=INK,
             stroke_width=2.4, stroke_linecap="round"),
    ]


def _close_glyph():
    return [path("M-7,-7 L7,7 M7,-7 L-7,7", fill="none", stroke=INK, stroke_width=3,
                 stroke_linecap="round")]


def _chevron(ident, direction):
    d = "M-4,-12 L6,0 L-4,12" if direction > 0 else "M4,-12 L-6,0 L4,12"
    return group(ident, [
        circle(0, 0, 20, fill="#FFFFFF", fill_opacity=0.001),  # the whole disc takes the tap
        path(d, fill="none", stroke=INK, stroke_width=3.2, stroke_linecap="round", stroke_linejoin="round"),
    ])


def controls():
    defs = [linear("disc", [(0, "#36406A"), (1, "#1B2140")])]
    body = [
        _round_button("back", _back_glyph()),
        _round_button("gps", _gps_glyph()),
        _round_button("close", _close_glyph()),
        _chevron("arrowLeft", -1),
        _chevron("arrowRight", 1),
    ]
    return document((-24, -24, 48, 48), defs, body)


def _star_points(r_out, r_in):
    points = []
    for k in range(10):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(-90 + 36 * k)
        points.append((r * math.cos(a), r * math.sin(a)))
    return points


def star():
    # Frame "off": an outline that says the city can be added; "on": a filled accent star.
    defs = [linear("gold", [(0, "#FFD27A"), (1, ACCENT)])]
    outline = _star_points(15, 6.5)
    body = [
        group("off", [
            circle(0, 0, 20, fill="#FFFFFF", fill_opacity=0.001),
            polygon(outline, fill="none", stroke=INK, stroke_width=2, stroke_linejoin="round"),
        ]),
        group("on", [
            circle(0, 0, 20, fill="#FFFFFF", fill_opacity=0.001),
            polygon(outline, fill="url(#gold)", stroke=ACCENT_DEEP, stroke_width=1.5, stroke_linejoin="round"),
        ]),
    ]
    return document((-20, -20, 40, 40), defs, body)


def field():
    # The city field: the dial's cream inlay, slightly sunk into the card.
    defs = [linear("inlay", [(0, "#E4DDCB"), (0.18, INLAY), (1, "#FBF8F1")])]
    body = [
        path("M-128,-25 H128 A25,25 0 0 1 128,25 H-128 A25,25 0 0 1 -128,-25 Z", fill="url(#inlay)",
             stroke="#C9BFA6", stroke_width=1.5),
    ]
    return document((-154, -27, 308, 54), defs, body)
