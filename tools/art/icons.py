"""The condition pictures: one group per frame, drawn in the box -50..50 around the origin.

Every frame is built from the same few motifs (sun, cloud, drop, streak, flake, bolt, bar,
swoosh) with one set of stroke weights, so the set reads as one family at 30 and 46 units.
Coordinates are baked rather than scaled by transforms so that stroke weights stay equal.
"""
import math

from svg import circle, group, line, linear, num, path, polygon, radial, rect

EDGE = 2.2  # outline of every filled shape
PALETTE = {
    "sun_ray": "#F3A712", "sun_edge": "#D48806",
    "rain_edge": "#1D5FC2", "streak": "#2F7DE8",
    "snow_core": "#F4F9FF", "snow_edge": "#4C7DB0",
    "bolt_edge": "#B06A00", "bar": "#9AA4B2", "wind": "#6F87A6", "smoke": "#8F877C",
    "neutral": "#9AA3AF", "warn_mark": "#3B2A0C",
}
CLOUD_TONES = {  # top, bottom, edge
    "light": ("#FFFFFF", "#DFE5EE", "#6C7889"),
    "grey": ("#D3DAE3", "#A7B1C0", "#5B6677"),
    "dark": ("#99A3B3", "#69738A", "#3F4756"),
}


def defs():
    out = [
        radial("sunFill", [(0, "#FFE07A"), (0.7, "#FFC23A"), (1, "#F7A716")], r=0.55),
        linear("rainFill", [(0, "#6FB0FF"), (1, "#2E78E4")]),
        linear("iceFill", [(0, "#FFFFFF"), (1, "#D5E7F8")]),
        linear("boltFill", [(0, "#FFD34D"), (1, "#FFA412")]),
    ]
    for tone, (top, bottom, _) in CLOUD_TONES.items():
        out.append(linear(f"cloud_{tone}", [(0, top), (1, bottom)]))
    return out


# --- motifs -----------------------------------------------------------------------------

# A cloud is three circles standing on a flat base; its box is x -31.5..31.5, y -20.5..20.5.
CLOUD_CIRCLES = [(-19.5, 8.5, 12.0), (-2.5, -2.5, 18.0), (17.5, 6.5, 14.0)]
CLOUD_BASE = 20.5


def _upper_intersection(c1, c2):
    (x1, y1, r1), (x2, y2, r2) = c1, c2
    d = math.hypot(x2 - x1, y2 - y1)
    a = (r1 * r1 - r2 * r2 + d * d) / (2 * d)
    h = math.sqrt(r1 * r1 - a * a)
    px, py = x1 + a * (x2 - x1) / d, y1 + a * (y2 - y1) / d
    ox, oy = -(y2 - y1) / d * h, (x2 - x1) / d * h
    return min([(px + ox, py + oy), (px - ox, py - oy)], key=lambda p: p[1])


def _arc(circ, start, end):
    cx, cy, r = circ
    a0 = math.degrees(math.atan2(start[1] - cy, start[0] - cx))
    a1 = math.degrees(math.atan2(end[1] - cy, end[0] - cx))
    span = (a1 - a0) % 360
    return f"A{num(r)},{num(r)} 0 {1 if span > 180 else 0} 1 {num(end[0])},{num(end[1])}"


def cloud_outline(cx, cy, s):
    circles = [(cx + x * s, cy + y * s, r * s) for x, y, r in CLOUD_CIRCLES]
    base = cy + CLOUD_BASE * s
    left, mid, right = circles
    start = (left[0], base)
    p1 = _upper_intersection(left, mid)
    p2 = _upper_intersection(mid, right)
    end = (right[0], base)
    return (f"M{num(start[0])},{num(start[1])}" + _arc(left, start, p1) + _arc(mid, p1, p2)
            + _arc(right, p2, end) + "Z")


def cloud(cx, cy, s=1.0, tone="light"):
    return path(cloud_outline(cx, cy, s), fill=f"url(#cloud_{tone})", stroke=CLOUD_TONES[tone][2],
                stroke_width=EDGE, stroke_linejoin="round")


def sun(cx, cy, r, ray_in, ray_out, rays=8, ray_width=4.6):
    out = []
    for k in range(rays):
        a = math.radians(k * 360 / rays)
        dx, dy = math.sin(a), -math.cos(a)
        out.append(line(cx + dx * ray_in, cy + dy * ray_in, cx + dx * ray_out, cy + dy * ray_out,
                        stroke=PALETTE["sun_ray"], stroke_width=ray_width, stroke_linecap="round"))
    out.append(circle(cx, cy, r, fill="url(#sunFill)", stroke=PALETTE["sun_edge"], stroke_width=EDGE))
    return out


def drop(cx, cy, h):
    """A tear drop h tall centred at (cx, cy), tip up."""
    r = h * 0.33
    top, bottom = cy - h / 2, cy + h / 2
    c = bottom - r
    d = (f"M{num(cx)},{num(top)}"
         f"C{num(cx + r * 0.3)},{num(top + h * 0.28)} {num(cx + r)},{num(c - r * 0.6)} {num(cx + r)},{num(c)}"
         f"A{num(r)},{num(r)} 0 0 1 {num(cx - r)},{num(c)}"
         f"C{num(cx - r)},{num(c - r * 0.6)} {num(cx - r * 0.3)},{num(top + h * 0.28)} {num(cx)},{num(top)}Z")
    return path(d, fill="url(#rainFill)", stroke=PALETTE["rain_edge"], stroke_width=1.6,
                stroke_linejoin="round")


def streak(x, y, length, width=4.4, slant=0.3):
    return line(x, y, x - length * slant, y + length, stroke=PALETTE["streak"], stroke_width=width,
                stroke_linecap="round")


def snow_streak(x, y, length, slant=0.3):
    x2, y2 = x - length * slant, y + length
    return "".join([
        line(x, y, x2, y2, stroke=PALETTE["snow_edge"], stroke_width=5.6, stroke_linecap="round"),
        line(x, y, x2, y2, stroke=PALETTE["snow_core"], stroke_width=2.4, stroke_linecap="round"),
    ])


def flake(cx, cy, r):
    """Six arms with a pair of barbs each, in pale ice drawn over a darker outline."""
    segs = []
    for k in range(6):
        a = math.radians(k * 60)
        dx, dy = math.sin(a), -math.cos(a)
        segs.append((cx, cy, cx + dx * r, cy + dy * r))
        bx, by = cx + dx * r * 0.55, cy + dy * r * 0.55
        for side in (-1, 1):
            b = a + side * math.radians(50)
            segs.append((bx, by, bx + math.sin(b) * r * 0.34, by - math.cos(b) * r * 0.34))
    d = "".join(f"M{num(x1)},{num(y1)}L{num(x2)},{num(y2)}" for x1, y1, x2, y2 in segs)
    return "".join([
        path(d, fill="none", stroke=PALETTE["snow_edge"], stroke_width=5.6, stroke_linecap="round",
             stroke_linejoin="round"),
        path(d, fill="none", stroke=PALETTE["snow_core"], stroke_width=2.5, stroke_linecap="round",
             stroke_linejoin="round"),
    ])


def pellet(cx, cy, r=4.4):
    return circle(cx, cy, r, fill="url(#iceFill)", stroke=PALETTE["snow_edge"], stroke_width=1.8)


BOLT = [(-2, -16), (9, -16), (3, -4), (9, -4), (-5, 18), (-1, 3), (-7, 3)]


def bolt(cx, cy, s=1.0):
    points = [(cx + x * s, cy + y * s) for x, y in BOLT]
    return polygon(points, fill="url(#boltFill)", stroke=PALETTE["bolt_edge"], stroke_width=1.8,
                   stroke_linejoin="round")


def bar(x1, x2, y, width=5.6, colour=None):
    return line(x1, y, x2, y, stroke=colour or PALETTE["bar"], stroke_width=width, stroke_linecap="round")


def swoosh(x0, x1, y, r, up=True, width=4.6):
    """A gust: a straight run ending in a curl above (or below) its right end."""
    cy = y - r if up else y + r
    end = math.radians(-150 if up else 150)
    ex, ey = x1 + r * math.cos(end), cy + r * math.sin(end)
    d = f"M{num(x0)},{num(y)}H{num(x1)}A{num(r)},{num(r)} 0 1 {0 if up else 1} {num(ex)},{num(ey)}"
    return path(d, fill="none", stroke=PALETTE["wind"], stroke_width=width, stroke_linecap="round")


def warning(cx, cy, size=24):
    h = size * 0.87
    tri = [(cx, cy - h / 2), (cx + size / 2, cy + h / 2), (cx - size / 2, cy + h / 2)]
    return "".join([
        polygon(tri, fill="url(#boltFill)", stroke=PALETTE["bolt_edge"], stroke_width=1.8,
                stroke_linejoin="round"),
        line(cx, cy - h * 0.16, cx, cy + h * 0.2, stroke=PALETTE["warn_mark"], stroke_width=2.8,
             stroke_linecap="round"),
        circle(cx, cy + h * 0.36, 1.6, fill=PALETTE["warn_mark"]),
    ])


def plume(x, bottom, top, sway, opacity):
    h = bottom - top
    d = (f"M{num(x)},{num(bottom)}"
         f"C{num(x - sway)},{num(bottom - h * 0.25)} {num(x + sway)},{num(bottom - h * 0.4)} {num(x)},{num(bottom - h * 0.55)}"
         f"S{num(x - sway)},{num(bottom - h * 0.85)} {num(x + sway * 0.4)},{num(top)}")
    return path(d, fill="none", stroke=PALETTE["smoke"], stroke_width=5, stroke_linecap="round",
                stroke_opacity=opacity)


# --- layouts shared by several frames --------------------------------------------------------

def rain_cloud(tone="grey"):
    return [cloud(0, -13, 1.15, tone)]


def sun_and_cloud(tone="light"):
    return sun(16, -24, 11, 16, 23, ray_width=4) + [cloud(-4, -6, 1.02, tone)]


# --- the frames -----------------------------------------------------------------------------

def neutral():
    outline = path(cloud_outline(0, -2, 1.2), fill="none", stroke=PALETTE["neutral"], stroke_width=2.6,
                   stroke_linejoin="round", stroke_opacity=0.75)
    dots = [circle(x, 6, 2.8, fill=PALETTE["neutral"], fill_opacity=0.75) for x in (-11, 0, 11)]
    return [outline] + dots


FRAMES = {
    "neutral": neutral,
    "sunny": lambda: sun(0, 0, 19, 26, 40, ray_width=5),
    "partly_cloudy": lambda: sun(13, -13, 15, 21, 31) + [cloud(-5, 12, 1.1)],
    "cloudy": lambda: [cloud(0, 4, 1.36)],
    "m_cloudy": lambda: [cloud(12, -13, 0.95, "grey"), cloud(-5, 9, 1.15)],
    "hazy": lambda: sun(0, -10, 16, 22, 32) + [bar(-36, 30, 12), bar(-26, 38, 23), bar(-32, 22, 34)],
    "fog": lambda: [bar(-34, 26, -25), bar(-24, 38, -12), bar(-38, 30, 1), bar(-26, 36, 14),
                    bar(-34, 24, 27)],
    "smoke": lambda: [plume(-18, 40, -20, 8, 0.7), plume(0, 42, -38, 10, 1), plume(18, 40, -14, 8, 0.7),
                      rect(-30, 38, 60, 6, 3, fill=PALETTE["smoke"])],
    "p_c_rain": lambda: sun_and_cloud("grey") + [drop(-16, 31, 15), drop(6, 31, 15)],
    "rainy": lambda: rain_cloud() + [drop(-18, 27, 15), drop(0, 35, 15), drop(18, 27, 15)],
    "showers": lambda: rain_cloud() + [streak(x, y, 17) for x, y in ((-20, 20), (-6, 25), (8, 20), (22, 25))],
    "drizzle": lambda: rain_cloud() + [streak(x, y, 5.5, 4) for x, y in
                                       ((-20, 20), (-4, 20), (12, 20), (-12, 33), (4, 33), (20, 33))],
    "fair_drizzle": lambda: sun_and_cloud() + [streak(x, y, 5.5, 4) for x, y in
                                               ((-18, 25), (-4, 31), (10, 25))],
    "freezing_rain": lambda: [cloud(0, -16, 1.1, "grey"), drop(-13, 19, 13), drop(13, 19, 13),
                              rect(-30, 34, 60, 8, 4, fill="url(#iceFill)", stroke=PALETTE["snow_edge"],
                                   stroke_width=1.8)],
    "sleet": lambda: rain_cloud() + [drop(-20, 26, 13), pellet(-7, 36), drop(6, 26, 13), pellet(19, 36)],
    "rainy_snow": lambda: rain_cloud() + [drop(-20, 28, 15), flake(0, 33, 10), drop(20, 28, 15)],
    "snow": lambda: rain_cloud("light") + [flake(-20, 27, 10), flake(0, 36, 10), flake(20, 27, 10)],
    "p_c_snow": lambda: sun_and_cloud() + [flake(-17, 31, 10), flake(7, 35, 10)],
    "m_c_snow": lambda: [cloud(15, -22, 0.8, "grey"), cloud(-4, -6, 1.02)]
    + [flake(-17, 31, 10), flake(7, 35, 10)],
    "snow_shower": lambda: rain_cloud("light") + [snow_streak(x, y, 16) for x, y in ((-20, 20), (-6, 26), (8, 20), (22, 26))],
    "flurries": lambda: [flake(-20, -20, 13), flake(19, -27, 9), flake(7, 9, 14), flake(-22, 27, 9),
                         flake(28, 28, 8)],
    "blowing_snow": lambda: [swoosh(-42, 12, -6, 9), swoosh(-42, 24, 12, 8, up=False),
                             flake(24, -30, 10), flake(-22, 33, 10), flake(16, 38, 7)],
    "winter_snow_watch": lambda: [cloud(-5, -12, 1.1, "grey"), flake(-24, 29, 9), flake(-4, 37, 9),
                                  flake(16, 29, 9), warning(30, -31, 27)],
    "blizzard": lambda: [cloud(0, -20, 1.1, "dark"), bar(-42, 30, 12, 4.4, PALETTE["wind"]),
                         flake(-22, 28, 8.5), flake(14, 29, 8.5), bar(-30, 42, 44, 4.4, PALETTE["wind"])],
    "change_storm": lambda: sun_and_cloud("grey") + [bolt(-5, 31, 0.95)],
    "thunder_storm": lambda: [cloud(0, -19, 1.1, "dark"), bolt(2, 25, 1.3)],
    "tstorm_rain": lambda: [cloud(0, -19, 1.1, "dark"), bolt(0, 25, 1.2), streak(-20, 12, 18),
                            streak(24, 12, 18)],
    "wind": lambda: [swoosh(-40, 14, -16, 10), swoosh(-40, 28, 4, 8), swoosh(-40, 8, 24, 9, up=False)],
}

ORDER = ["neutral", "sunny", "partly_cloudy", "cloudy", "m_cloudy", "hazy", "fog", "smoke", "p_c_rain",
         "rainy", "showers", "drizzle", "fair_drizzle", "freezing_rain", "sleet", "rainy_snow", "snow",
         "p_c_snow", "m_c_snow", "snow_shower", "flurries", "blowing_snow", "winter_snow_watch",
         "blizzard", "change_storm", "thunder_storm", "tstorm_rain", "wind"]


def groups():
    return [group(label, FRAMES[label]()) for label in ORDER]
