"""The thermometer, the drops, the share indicator, the activity indicators and the logo."""
import math

from dial import ACCENT, ACCENT_DEEP
from svg import circle, document, group, line, linear, num, path, rect, rounded_square_path

LIGHT = "#E9EDF4"
GLASS_EDGE = "#5B6677"


def _mercury_defs():
    return [linear("mercury", [(0, ACCENT_DEEP), (0.35, "#FF7A5C"), (1, ACCENT_DEEP)], x1=0, y1=0, x2=1, y2=0)]


def termometro():
    # Tube and bulb are one outline: the tube's sides meet the bulb circle where x = ±20.
    bulb_r, bulb_y, half = 36, 130, 20
    join = bulb_y - math.sqrt(bulb_r ** 2 - half ** 2)
    outline = (f"M{-half},-250A{half},{half} 0 0 1 {half},-250V{num(join)}"
               f"A{bulb_r},{bulb_r} 0 1 1 {-half},{num(join)}Z")
    body = [
        path(outline, fill="#F4F6FA", stroke=GLASS_EDGE, stroke_width=6, stroke_linejoin="round"),
        rect(-7, -250, 14, 350, 7, fill="#D5DBE4"),
        rect(-7, 90, 14, 40, fill="url(#mercury)"),
        circle(0, bulb_y, 25, fill="url(#mercury)"),
        circle(-8, bulb_y - 8, 6, fill="#FFFFFF", fill_opacity=0.45),
    ]
    for k in range(9):  # one mark every 10 °C from -20 to 60; 0 °C is the long one
        y = 80 - 40 * k
        body.append(line(26, y, 44 if k == 2 else 37, y, stroke=GLASS_EDGE, stroke_width=5, stroke_linecap="round"))
    return document((-44, -278, 92, 452), _mercury_defs(), body)


def mercurio():
    body = [path("M-7,420V7A7,7 0 0 1 7,7V420Z", fill="url(#mercury)")]
    return document((-7, 0, 14, 420), _mercury_defs(), body)


def _drop_path(h, w):
    r = w / 2
    top, bottom = -h / 2, h / 2
    c = bottom - r
    return (f"M0,{num(top)}C{num(r * 0.3)},{num(top + h * 0.3)} {num(r)},{num(c - r * 0.7)} {num(r)},{num(c)}"
            f"A{num(r)},{num(r)} 0 0 1 {num(-r)},{num(c)}"
            f"C{num(-r)},{num(c - r * 0.7)} {num(-r * 0.3)},{num(top + h * 0.3)} 0,{num(top)}Z")


def drop():
    defs = [linear("water", [(0, "#7CB8FF"), (1, "#2A72E0")])]
    body = [
        path(_drop_path(40, 27), fill="url(#water)", stroke="#1B58B8", stroke_width=2, stroke_linejoin="round"),
        path("M-7.5,1.5C-8.6,5 -7.6,8.6 -4.6,10.6", fill="none", stroke="#FFFFFF", stroke_opacity=0.45,
             stroke_width=2.4, stroke_linecap="round"),
    ]
    return document((-16, -22, 32, 44), defs, body)


def drop_outline():
    body = [path(_drop_path(40, 27), fill="#2E78E4", fill_opacity=0.1, stroke="#6F9FE0", stroke_opacity=0.8,
                 stroke_width=2, stroke_linejoin="round")]
    return document((-16, -22, 32, 44), [], body)


def _camera(colour, opacity=None):
    """A camera body with its lens cut out, so the button shows through."""
    body = (f"M-12,-5.5A3,3 0 0 1 -9,-8.5H-5L-3,-11.5H3L5,-8.5H9A3,3 0 0 1 12,-5.5V8.5A3,3 0 0 1 9,11.5"
            f"H-9A3,3 0 0 1 -12,8.5Z"
            f"M0,-3.8A5.8,5.8 0 1 0 0,7.8A5.8,5.8 0 1 0 0,-3.8Z")
    return [path(body, fill=colour, fill_rule="evenodd", fill_opacity=opacity),
            circle(0, 2, 2.8, fill=colour, fill_opacity=opacity)]


def share_tool():
    defs = [
        linear("shareFill", [(0, "#FF7C5E"), (1, ACCENT_DEEP)]),
        linear("shareDim", [(0, "#E0D8C8"), (1, "#EEE8DC")]),
    ]
    frames = [
        # Before the first forecast: a faint outline, nothing to press yet.
        group("rest", [circle(0, 0, 21, fill="none", stroke="#8C8475", stroke_opacity=0.45, stroke_width=1.6)]
              + _camera("#8C8475", 0.45)),
        # While the forecast is being revealed: present but muted.
        group("inactive", [circle(0, 0, 21, fill="url(#shareDim)", stroke="#A89F8E", stroke_width=1.6)]
              + _camera("#978E7E")),
        group("active", [circle(0, 0, 21, fill="url(#shareFill)", stroke=ACCENT_DEEP, stroke_width=1.6)]
              + _camera("#FFFFFF")),
    ]
    return document((-23, -23, 46, 46), defs, frames)


def loading_thin():
    """A comet running round a 200-unit track: leaving on the right it comes back on the left,
    so the twelve frames loop without a jump and every frame shows the same amount of light."""
    defs, frames = [], []
    for k in range(1, 13):
        head = -100 + k * 200 / 12
        tail = head - 60
        pieces = [rect(-100, -1.75, 200, 3.5, 1.75, fill=ACCENT, fill_opacity=0.16)]
        for shift, name in ((0, f"comet{k}"), (200, f"comet{k}w")):
            x0, x1 = max(tail + shift, -100), min(head + shift, 100)
            if x1 - x0 < 0.5:
                continue
            defs.append(linear(name, [(0, ACCENT, 0), (1, ACCENT, 1)], x1=tail + shift, y1=0, x2=head + shift,
                               y2=0, units="userSpaceOnUse"))
            pieces.append(rect(x0, -1.75, x1 - x0, 3.5, 1.75, fill=f"url(#{name})"))
        frames.append(group(f"f{k}", pieces))
    return document((-102, -3, 204, 6), defs, frames)


def refresh_arrow():
    r, start, end = 12.5, 40, 320  # degrees clockwise from up
    def at(a, rad=r):
        return math.sin(math.radians(a)) * rad, -math.cos(math.radians(a)) * rad
    sx, sy = at(start)
    ex, ey = at(end)
    arc = f"M{num(sx)},{num(sy)}A{r},{r} 0 1 1 {num(ex)},{num(ey)}"
    # The head points along the direction of travel at the arc's end.
    tx, ty = math.cos(math.radians(end)), math.sin(math.radians(end))
    nx, ny = math.sin(math.radians(end)), -math.cos(math.radians(end))
    tip = (ex + tx * 6.5, ey + ty * 6.5)
    left = (ex + nx * 6 - tx * 2, ey + ny * 6 - ty * 2)
    right = (ex - nx * 6 - tx * 2, ey - ny * 6 - ty * 2)
    head = f"M{num(left[0])},{num(left[1])}L{num(tip[0])},{num(tip[1])}L{num(right[0])},{num(right[1])}Z"
    body = [
        path(arc, fill="none", stroke=LIGHT, stroke_width=3.6, stroke_linecap="round"),
        path(head, fill=LIGHT, stroke=LIGHT, stroke_width=1.6, stroke_linejoin="round"),
    ]
    return document((-18, -18, 36, 36), [], body)


def bg_init():
    defs = [linear("pullStrip", [(0, "#0B1122", 0), (0.35, "#0B1122", 0.78), (1, "#0B1122", 0.92)])]
    body = [
        rect(0, 0, 480, 76, fill="url(#pullStrip)"),
        line(24, 75.4, 456, 75.4, stroke="#FFFFFF", stroke_opacity=0.12, stroke_width=1.2),
    ]
    return document((0, 0, 480, 76), defs, body)


SPINNER = [(14, 280, ACCENT, 1), (20, 210, LIGHT, 0.85), (26, 150, LIGHT, 0.6), (32, 100, LIGHT, 0.38)]


def spinner_ring(index):
    r, sweep, colour, opacity = SPINNER[index]
    a0, a1 = -sweep / 2, sweep / 2
    x0, y0 = math.sin(math.radians(a0)) * r, -math.cos(math.radians(a0)) * r
    x1, y1 = math.sin(math.radians(a1)) * r, -math.cos(math.radians(a1)) * r
    d = f"M{num(x0)},{num(y0)}A{r},{r} 0 {1 if sweep > 180 else 0} 1 {num(x1)},{num(y1)}"
    body = [
        circle(0, 0, r, fill="none", stroke=LIGHT, stroke_opacity=0.07, stroke_width=3),
        path(d, fill="none", stroke=colour, stroke_opacity=opacity, stroke_width=3, stroke_linecap="round"),
    ]
    return document((-35, -35, 70, 70), [], body)


def _letters(x):
    """'brevant' as monoline strokes: x-height 16 on a baseline at y = 10."""
    parts = []
    def add(d, advance):
        nonlocal x
        parts.append(d(x))
        x += advance
    add(lambda o: f"M{o},-14V10M{o},2A8,8 0 1 0 {o + 16},2A8,8 0 1 0 {o},2", 21)
    add(lambda o: f"M{o},-6V10M{o},3C{o},-3 {o + 4},-6 {o + 10},-6", 14)
    add(lambda o: f"M{o},2H{o + 16}A8,8 0 1 0 {num(o + 13.66)},7.66", 21)
    add(lambda o: f"M{o},-6L{o + 7},10L{o + 14},-6", 19)
    add(lambda o: f"M{o + 16},-6V10M{o + 16},2A8,8 0 1 0 {o},2A8,8 0 1 0 {o + 16},2", 21)
    add(lambda o: f"M{o},-6V10M{o},2A7,7 0 0 1 {o + 14},2V10", 19)
    add(lambda o: f"M{o},-13V5Q{o},10 {o + 6},10M{o - 4},-6H{o + 6}", 6)
    return "".join(parts), x


def logo():
    glyph_half = 16
    _, width = _letters(0)
    total = 2 * glyph_half + 12 + width
    left = -total / 2
    gx = left + glyph_half
    letters, _ = _letters(left + 2 * glyph_half + 12)
    body = [
        path(rounded_square_path(glyph_half, 7), transform=f"translate({num(gx)} 0)",
             fill="none", stroke=LIGHT, stroke_width=2.6),
        line(gx, 0, gx - 6.5, -4.5, stroke=LIGHT, stroke_width=2.4, stroke_linecap="round"),
        line(gx, 0, gx + 8.5, -6.5, stroke=LIGHT, stroke_width=2, stroke_linecap="round"),
        circle(gx, 0, 2.4, fill=ACCENT),
        path(letters, fill="none", stroke=LIGHT, stroke_width=3.4, stroke_linecap="round", stroke_linejoin="round"),
    ]
    return document((-84, -20, 168, 40), [], body)
