"""The settings pages' controls: the radio buttons, the check, the units switch and the chevron."""
from dial import ACCENT, ACCENT_DEEP
from svg import circle, document, group, linear, path, rect

INK = "#ECF0FA"
RIM = "#5C6A8E"


def radio():
    body = [
        group("off", [circle(0, 0, 13, fill="#1B2140", stroke=RIM, stroke_width=2.5)]),
        group("on", [circle(0, 0, 13, fill="#1B2140", stroke=ACCENT, stroke_width=2.5),
                     circle(0, 0, 7, fill=ACCENT)]),
    ]
    return document((-15, -15, 30, 30), [], body)


def check():
    # A switch: grey and to the left when off, accent and to the right when on.
    body = [
        group("off", [rect(-24, -14, 48, 28, 14, fill="#2A3154", stroke=RIM, stroke_width=1.5),
                      circle(-10, 0, 10, fill="#C9CFDD")]),
        group("on", [rect(-24, -14, 48, 28, 14, fill=ACCENT, stroke=ACCENT_DEEP, stroke_width=1.5),
                     circle(10, 0, 10, fill="#FFFFFF")]),
    ]
    return document((-25, -15, 50, 30), [], body)


def unit_state():
    # One half of the units switch; the label is drawn over it by the app.
    defs = [linear("pill", [(0, "#F4735A"), (1, "#C94429")])]
    body = [
        group("off", [rect(-46, -17, 92, 34, 17, fill="#FFFFFF", fill_opacity=0.06, stroke=RIM,
                           stroke_width=1.5)]),
        group("on", [rect(-46, -17, 92, 34, 17, fill="url(#pill)", stroke=ACCENT_DEEP, stroke_width=1)]),
    ]
    return document((-47, -18, 94, 36), defs, body)


def chevron():
    body = [path("M-4,-9 L4,0 L-4,9", fill="none", stroke=INK, stroke_opacity=0.7, stroke_width=2.6,
                 stroke_linecap="round", stroke_linejoin="round")]
    return document((-6, -11, 12, 22), [], body)
