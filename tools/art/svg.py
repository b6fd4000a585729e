"""Small helpers for writing hand-tuned SVG: numbers, shapes and files.

Everything here emits SVG 1.2 Tiny that QtSvg renders: presentation attributes only,
no filters, masks, style sheets or text.
"""
import math
import pathlib


def num(v):
    """Shortest text for a coordinate, to two decimals."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join(f"{num(x)},{num(y)}" for x, y in points)


def attrs(**kw):
    """Attributes from keywords; a trailing underscore is dropped, other underscores become dashes."""
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append(f'{name}="{num(v) if isinstance(v, (int, float)) else v}"')
    return " ".join(out)


def el(tag, **kw):
    return f"<{tag} {attrs(**kw)}/>"


def group(ident, body, **kw):
    head = f'<g id="{ident}"' + (" " + attrs(**kw) if kw else "") + ">"
    return head + "".join(body) + "</g>"


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def rect(x, y, w, h, rx=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def polygon(points, **kw):
    return el("polygon", points=pts(points), **kw)


def linear(ident, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    """A gradient; stops are (offset, colour) or (offset, colour, opacity)."""
    body = "".join(_stop(s) for s in stops)
    return (f'<linearGradient {attrs(id=ident, x1=x1, y1=y1, x2=x2, y2=y2, gradientUnits=units)}>'
            f"{body}</linearGradient>")


def radial(ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units=None):
    body = "".join(_stop(s) for s in stops)
    return (f'<radialGradient {attrs(id=ident, cx=cx, cy=cy, r=r, fx=fx, fy=fy, gradientUnits=units)}>'
            f"{body}</radialGradient>")


def _stop(s):
    offset, colour = s[0], s[1]
    opacity = s[2] if len(s) > 2 else None
    return el("stop", offset=offset, stop_color=colour, stop_opacity=opacity)


def rounded_square_path(half, radius):
    """Closed path of a square of the given half-size with rounded corners, centred at the origin."""
    h, r = half, radius
    return (f"M{num(-h + r)},{num(-h)}H{num(h - r)}A{num(r)},{num(r)} 0 0 1 {num(h)},{num(-h + r)}"
            f"V{num(h - r)}A{num(r)},{num(r)} 0 0 1 {num(h - r)},{num(h)}H{num(-h + r)}"
            f"A{num(r)},{num(r)} 0 0 1 {num(-h)},{num(h - r)}V{num(-h + r)}"
            f"A{num(r)},{num(r)} 0 0 1 {num(-h + r)},{num(-h)}Z")


def ray_to_rounded_square(angle_deg, half, radius):
    """Distance from the centre to a rounded square's edge along a ray measured clockwise from up."""
    dx, dy = math.sin(math.radians(angle_deg)), -math.cos(math.radians(angle_deg))
    ax, ay = abs(dx), abs(dy)
    t = half / max(ax, ay)
    if min(ax, ay) * t > half - radius:
        c = half - radius
        dc = (ax + ay) * c
        t = dc + math.sqrt(dc * dc - 2 * c * c + radius * radius)
    return t, dx, dy


def document(view_box, defs, body):
    x, y, w, h = view_box
    vb = f"{num(x)} {num(y)} {num(w)} {num(h)}"
    d = f"<defs>{''.join(defs)}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{num(w)}" height="{num(h)}" viewBox="{vb}">\n{d}\n' + "\n".join(body) + "\n</svg>\n")


def write(directory, name, text):
    target = pathlib.Path(directory) / name
    target.write_text(text, encoding="utf-8")
    return target
