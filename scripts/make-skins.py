#!/usr/bin/env python3
"""Writes the program's skins: assets/skins/default.txt and splash.txt in the
skin compiler's text form, and every picture they use as a PNG in
assets/skins/pics/ (the build converts each PNG into a 16-bit BMP).

The look is defined here and only here: the palette and the fonts below are
used by the drawings and by the skin texts alike, so a colour changes in one
place. Geometry is in the units of a 240 x 320 screen at 96 dpi; the program
doubles it (and shows each picture pixel as 2 x 2) at 192 dpi, so one set of
pictures serves both densities.

Run it again after changing anything here and commit what it writes; the
output is the same byte for byte on every run.
"""
import math
import os
import struct
import zlib

# ---------------------------------------------------------------- the look
PALETTE = {
    "background": (22, 25, 31),     # screens
    "surface": (34, 39, 47),        # bars, panels, rows' pressed base
    "raised": (46, 53, 64),         # buttons
    "raised_pressed": (66, 76, 92),  # buttons while held
    "line": (58, 65, 77),           # separators, outlines
    "text": (236, 239, 244),        # primary text and icons
    "muted": (150, 160, 174),       # secondary text
    "dim": (92, 100, 112),          # disabled text
    "accent": (240, 82, 72),        # the one accent: record, checks, highlight
    "accent_pressed": (196, 58, 50),
    "scrim": (22, 25, 31),          # edit background
}
FONT_FACE = "Tahoma"
FONTS = {
    "title": (12, 1),
    "body": (10, 0),
    "body_bold": (10, 1),
    "small": (8, 0),
    "key": (14, 1),
    "timer": (24, 1),
    "hero": (18, 1),
}
SCREEN_W, SCREEN_H = 240, 320
BAR_H = 40          # header bar
GAP = 8             # the one spacing unit
ROW_H = 44          # a recording's row
MENU_ROW_H = 40

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS = os.path.join(HERE, "..", "assets", "skins")
PICS = os.path.join(SKINS, "pics")


# ---------------------------------------------------------------- pictures
def write_png(path, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixels[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    """A picture built from shapes; each shape is a test of a point, sampled
    4 x 4 times per pixel. Pixels end fully opaque or fully transparent (the
    program keys transparency on one colour), their colour mixed by coverage."""

    SS = 4

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [(0.0, 0.0, 0.0, 0.0)] * (w * h)

    def shape(self, inside, colour):
        r, g, b = colour
        n = self.SS
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(n):
                    for sx in range(n):
                        if inside(x + (sx + 0.5) / n, y + (sy + 0.5) / n):
                            hits += 1
                if not hits:
                    continue
                a = hits / (n * n)
                pr, pg, pb, pa = self.px[y * self.w + x]
                out_a = a + pa * (1 - a)
                mix = lambda c, p: (c * a + p * pa * (1 - a)) / out_a
                self.px[y * self.w + x] = (mix(r, pr), mix(g, pg), mix(b, pb), out_a)
        return self

    def save(self, name):
        out = []
        for r, g, b, a in self.px:
            if a < 0.5:
                out.append((255, 0, 255, 0))
            else:
                out.append((round(r), round(g), round(b), 255))
        write_png(os.path.join(PICS, name + ".png"), self.w, self.h, out)
        return (self.w, self.h)


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(ax, ay, bx, by, width):
    """A stroke from a to b with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def arc(cx, cy, r, width, start_deg, end_deg):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not (r - width / 2 <= d <= r + width / 2):
            return False
        angle = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return start_deg <= angle <= end_deg
    return inside


P = PALETTE
PICTURES = {}   # name -> (width, height)


def picture(name, w, h, *layers):
    c = Canvas(w, h)
    for inside, colour in layers:
        c.shape(inside, colour)
    PICTURES[name] = c.save(name)


def draw_pictures():
    os.makedirs(PICS, exist_ok=True)
    # Nine-part backgrounds: 24 x 24, cut 8 pixels in from every edge.
    for name, colour in (("btn", P["raised"]), ("btn_pressed", P["raised_pressed"]),
                         ("btn_accent", P["accent"]), ("btn_accent_pressed", P["accent_pressed"])):
        picture(name, 24, 24, (rrect(0, 0, 24, 24, 7), colour))
    picture("panel", 24, 24, (rrect(0, 0, 24, 24, 8), P["line"]),
            (rrect(1, 1, 23, 23, 7), P["surface"]))
    picture("field", 24, 24, (rrect(0, 0, 24, 24, 6), P["accent"]),
            (rrect(1.5, 1.5, 22.5, 22.5, 5), P["scrim"]))
    # The round record and stop buttons.
    picture("round", 56, 56, (circle(28, 28, 27.5), P["accent"]))
    picture("round_pressed", 56, 56, (circle(28, 28, 27.5), P["accent_pressed"]))

    t = P["text"]
    # Icons, 24 x 24, drawn in the text colour on nothing.
    picture("icon_record", 24, 24, (circle(12, 12, 8), t))
    picture("icon_stop", 24, 24, (rrect(5, 5, 19, 19, 2.5), t))
    picture("icon_pause", 24, 24, (rrect(5, 4, 10, 20, 1.5), t), (rrect(14, 4, 19, 20, 1.5), t))
    picture("icon_play", 24, 24, (polygon([(7, 4), (20, 12), (7, 20)]), t))
    picture("icon_menu", 24, 24, *[(segment(5, y, 19, y, 2.4), t) for y in (7, 12, 17)])
    picture("icon_search", 24, 24, (ring(10, 10, 6.5, 2.2), t), (segment(15, 15, 20, 20, 2.6), t))
    picture("icon_close", 24, 24, (segment(6, 6, 18, 18, 2.4), t), (segment(18, 6, 6, 18, 2.4), t))
    picture("icon_back", 24, 24, (segment(6, 12, 19, 12, 2.4), t), (segment(6, 12, 11, 7, 2.4), t),
            (segment(6, 12, 11, 17, 2.4), t))
    picture("icon_pencil", 16, 16, (segment(3.5, 12.5, 12, 4, 3), P["muted"]),
            (polygon([(2, 14), (2.5, 11), (5, 13.5)]), P["muted"]))
    picture("icon_backspace", 24, 24,
            (minus(polygon([(2, 12), (8, 5), (21, 5), (21, 19), (8, 19)]),
                   polygon([(4.5, 12), (9, 7), (19, 7), (19, 17), (9, 17)])), t),
            (segment(11, 9, 16, 15, 2), t), (segment(16, 9, 11, 15, 2), t))
    speaker = polygon([(4, 9), (8, 9), (13, 4), (13, 20), (8, 15), (4, 15)])
    picture("icon_speaker_on", 24, 24, (speaker, t), (arc(13, 12, 4, 2, 300, 360), t),
            (arc(13, 12, 4, 2, 0, 60), t), (arc(13, 12, 8, 2, 305, 360), t),
            (arc(13, 12, 8, 2, 0, 55), t))
    picture("icon_speaker_off", 24, 24, (speaker, P["muted"]), (segment(16, 9, 21, 15, 2), P["muted"]),
            (segment(21, 9, 16, 15, 2), P["muted"]))
    bolt = polygon([(13, 2), (5, 13), (11, 13), (10, 22), (19, 10), (13, 10)])
    picture("icon_boost_on", 24, 24, (bolt, P["accent"]))
    picture("icon_boost_off", 24, 24, (minus(bolt, polygon([(12.2, 5.5), (7.5, 11.8), (12.6, 11.8),
                                                            (12, 17.5), (16.6, 11.2), (11.6, 11.2)])),
                                       P["muted"]))
    picture("icon_volume", 16, 16, (polygon([(2, 6), (5, 6), (9, 2), (9, 14), (5, 10), (2, 10)]),
                                    P["muted"]), (arc(9, 8, 4, 1.6, 300, 360), P["muted"]),
            (arc(9, 8, 4, 1.6, 0, 60), P["muted"]))
    picture("icon_about", 24, 24, (ring(12, 12, 9.5, 2), t), (circle(12, 7.5, 1.5), t),
            (segment(12, 11, 12, 17, 2.4), t))
    picture("icon_help", 24, 24, (ring(12, 12, 9.5, 2), t), (arc(12, 9.5, 3, 2, 0, 200), t),
            (segment(15, 9.5, 12, 13, 2), t), (circle(12, 17, 1.3), t))
    picture("icon_minimize", 24, 24, (segment(6, 17, 18, 17, 2.4), t))
    picture("icon_exit", 24, 24, (arc(12, 13, 7.5, 2.2, 0, 60), t), (arc(12, 13, 7.5, 2.2, 120, 360), t),
            (segment(12, 4, 12, 12, 2.4), t))
    # Check marks, 20 x 20: a filled accent box with a tick, an empty box.
    tick = union(segment(5, 10.5, 8.5, 14, 2.2), segment(8.5, 14, 15, 6.5, 2.2))
    picture("check_on", 20, 20, (rrect(1, 1, 19, 19, 4), P["accent"]), (tick, t))
    picture("check_off", 20, 20, (minus(rrect(1, 1, 19, 19, 4), rrect(2.8, 2.8, 17.2, 17.2, 2.5)),
                                  P["muted"]))
    picture("radio_on", 20, 20, (ring(10, 10, 8.5, 1.8), P["accent"]), (circle(10, 10, 4.5), P["accent"]))
    picture("radio_off", 20, 20, (ring(10, 10, 8.5, 1.8), P["muted"]))

    # Storage icons, 32 x 32: the handheld's memory and the storage card, each
    # plain and with an arrow badge for incoming and outgoing calls.
    device = minus(rrect(8, 3, 24, 29, 3), rrect(10, 6, 22, 22, 1))
    device_parts = [(device, t), (circle(16, 25.5, 1.6), t)]
    card = minus(polygon([(8, 3), (20, 3), (25, 8), (25, 29), (8, 29)]),
                 polygon([(10, 5), (19, 5), (23, 9), (23, 27), (10, 27)]))
    card_parts = [(card, t)] + [(rrect(x, 7, x + 1.8, 12, 0.5), t) for x in (12, 15, 18)]
    badge_bg = circle(24, 24, 7.5)

    def arrow_in():
        return [(badge_bg, P["accent"]), (segment(27, 21, 21.5, 26.5, 2), t),
                (segment(21.5, 26.5, 21.5, 22, 2), t), (segment(21.5, 26.5, 26, 26.5, 2), t)]

    def arrow_out():
        return [(badge_bg, P["accent"]), (segment(21, 27, 26.5, 21.5, 2), t),
                (segment(26.5, 21.5, 22, 21.5, 2), t), (segment(26.5, 21.5, 26.5, 26, 2), t)]

    clear_badge = (circle(24, 24, 9), P["background"])
    picture("main_memory", 32, 32, *device_parts)
    picture("main_memory_incoming", 32, 32, *device_parts, clear_badge, *arrow_in())
    picture("main_memory_outgoing", 32, 32, *device_parts, clear_badge, *arrow_out())
    picture("card", 32, 32, *card_parts)
    picture("card_incoming", 32, 32, *card_parts, clear_badge, *arrow_in())
    picture("card_outgoing", 32, 32, *card_parts, clear_badge, *arrow_out())

    # The program's mark (splash, About) and the maker's mark (the link).
    mic = [(rrect(26, 14, 38, 36, 6), t), (arc(32, 30, 11, 2.6, 180, 360), t),
           (segment(32, 41, 32, 47, 2.6), t), (segment(26, 48, 38, 48, 2.6), t)]
    picture("logo", 64, 64, (circle(32, 32, 31.5), P["accent"]), *mic)
    bars = [(rrect(x, 24 - h, x + 4, 24 + h, 2), t) for x, h in ((10, 5), (17, 11), (24, 15),
                                                                 (31, 9), (38, 4))]
    picture("maker", 52, 48, (rrect(0, 0, 52, 48, 10), P["raised"]), *bars)


# ---------------------------------------------------------------- skin text
def colour(name):
    return "%d %d %d" % P[name]


def font(name):
    size, bold = FONTS[name]
    return '"%d %d 0 0 %s"' % (size, bold, FONT_FACE)


def pic(name, cut=0):
    """A picture value; without a cut the whole picture is the middle part."""
    w, h = PICTURES[name]
    if cut:
        return '"pics/%s" 0 0 %d %d %d %d %d %d' % (name, cut, cut, w - cut, h - cut, w, h)
    return '"pics/%s" 0 0 0 0 %d %d %d %d' % (name, w, h, w, h)


class Node:
    def __init__(self, type_=None, **props):
        self.props = []
        self.children = []
        if type_:
            self.props.append(("string", "type", '"%s"' % type_))
        for key, value in props.items():
            self.set(key, value)

    def set(self, key, value):
        kinds = {"id": "string", "text": "string", "halign": "string", "valign": "string",
                 "anchor_x": "string", "anchor_y": "string", "bind_key": "string",
                 "visibility_animation": "string",
                 "color": "color", "background_color": "color", "font": "font",
                 "src": "picture", "border_min": "point", "border_max": "point",
                 "design_size": "point", "scroll_border_min": "point", "scroll_border_max": "point"}
        kind = kinds.get(key, "int")
        if kind == "string":
            value = '"%s"' % value
        elif kind == "point":
            value = "%d %d" % value
        for i, (_, old, _) in enumerate(self.props):
            if old == key:
                self.props[i] = (kind, key, value)
                return self
        self.props.append((kind, key, value))
        return self

    def add(self, *children):
        self.children.extend(children)
        return self

    def text(self, name, depth):
        pad = "    " * depth
        lines = ["%s%s {" % (pad, name)]
        for kind, key, value in self.props:
            lines.append("%s    %s %s = %s" % (pad, kind, key, value))
        for child in self.children:
            lines.append(child.text("child", depth + 1))
        lines.append(pad + "}")
        return "\n".join(lines)


def place(node, x, y, w, h):
    """A fixed box inside the parent, from its top-left corner."""
    return node.set("anchor_x", "MIN_SIDE").set("anchor_y", "MIN_SIDE") \
        .set("border_min", (x, y)).set("design_size", (w, h))


def fill(node, left=0, top=0, right=0, bottom=0):
    return node.set("anchor_x", "BOTH_SIDE").set("anchor_y", "BOTH_SIDE") \
        .set("border_min", (left, top)).set("border_max", (right, bottom))


def colour_fill(name, **edges):
    return fill(Node("color", color=colour(name)), **edges)


def label(text, style="body", tone="text", halign="LEFT", **extra):
    n = Node("text", text=text, font=font(style), color=colour(tone), halign=halign, valign="VCENTER")
    for k, v in extra.items():
        n.set(k, v)
    return n


def icon(name, alpha=0):
    """An image shown at its own size in the middle of its box."""
    return Node("image", src=pic(name), alpha=alpha, grow=1, anchor_x="CENTER", anchor_y="CENTER")


def button(id_, x, y, w, h, style="btn", icon_name=None, text=None, text_style="body_bold",
           icon_left=None, bind_key=None):
    """A button with its normal and pressed pictures, an optional icon and an
    optional text; style None gives a flat button that only darkens when held."""
    b = place(Node("button", id=id_), x, y, w, h)
    if bind_key:
        b.set("bind_key", bind_key)
    if style:
        # Rounded boxes stretch by their middle; the round ones are shown whole.
        cut = 0 if style == "round" else 8
        b.add(fill(Node("image", id="#normal", src=pic(style, cut), alpha=0)),
              fill(Node("image", id="#pressed", src=pic(style + "_pressed", cut), alpha=0)))
    else:
        b.add(fill(Node("node", id="#normal")),
              fill(Node("color", id="#pressed", color=colour("raised"))))
    if icon_name:
        i = icon(icon_name)
        if icon_left is not None:
            i.set("anchor_x", "MIN_SIDE").set("border_min", (icon_left, 0))
        b.add(i)
    if text is not None:
        t = fill(label(text, text_style, halign="CENTER" if icon_left is None else "LEFT"),
                 left=(icon_left + 24 + GAP) if icon_left is not None else 4, right=4)
        t.set("id", "#text")
        b.add(t)
    return b


def form(*children, background="background"):
    root = Node("node", design_size=(SCREEN_W, SCREEN_H))
    if background:
        root.add(colour_fill(background))
    return root.add(*children)


def header(*buttons_):
    bar = place(Node("node"), 0, 0, SCREEN_W, BAR_H)
    bar.set("anchor_x", "BOTH_SIDE")
    bar.add(colour_fill("surface"), fill(Node("color", color=colour("line")), top=BAR_H - 1))
    return bar.add(*buttons_)


def progress(id_, x, y, w, h, tone="accent"):
    bar = place(Node("progress", id=id_), x, y, w, h)
    bar.add(colour_fill("raised"),
            Node("color", id="#line", color=colour(tone), anchor_x="MIN_SIDE", anchor_y="BOTH_SIDE"))
    return bar


def dialog_panel(h, *children):
    """A panel in the middle of a popup; the screen below shows dimmed."""
    w = SCREEN_W - 4 * GAP
    panel = Node("node", anchor_x="CENTER", anchor_y="CENTER", design_size=(w, h),
                 visibility_animation="pop")
    panel.add(fill(Node("image", src=pic("panel", 8), alpha=0)))
    return panel.add(*children), w


def ok_cancel(w, h, ok="btnOk", cancel="btnCancel", ok_text="Ok"):
    half = (w - 3 * GAP) // 2
    out = [button(ok, GAP + half + GAP, h - 44, half, 36, style="btn_accent", text=ok_text)]
    if cancel:
        out.insert(0, button(cancel, GAP, h - 44, half, 36, text="Cancel"))
    return out


# ---------------------------------------------------------------- screens
def form_splash():
    return form(
        Node("image", src=pic("logo"), alpha=0, grow=1, anchor_x="CENTER", anchor_y="MIN_SIDE",
             border_min=(0, 96)),
        fill(label("skin_ProgramName", "hero", halign="CENTER"), top=172).set("anchor_y", "MIN_SIDE")
        .set("design_size", (0, 28)),
        fill(label("Loading", "small", "muted", halign="CENTER"), top=204).set("anchor_y", "MIN_SIDE")
        .set("design_size", (0, 16)))


def keyboard():
    """The keypad filter: four rows of three keys over the lower screen."""
    key_w, key_h = (SCREEN_W - 4 * GAP // 2) // 3, 40
    rows = 4
    h = rows * key_h + (rows + 1) * (GAP // 2)
    pad = Node("node", id="KeyboardContainer", anchor_x="BOTH_SIDE", anchor_y="MAX_SIDE",
               design_size=(0, h), visibility_animation="bottom")
    pad.add(colour_fill("surface"), fill(Node("color", color=colour("line")), bottom=h - 1))
    letters = "23456789"
    keys = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "#", "0", "<"]
    for i, k in enumerate(keys):
        col, row = i % 3, i // 3
        x = GAP // 2 + col * (key_w + GAP // 2)
        y = GAP // 2 + row * (key_h + GAP // 2)
        if k == "<":
            pad.add(button("button_backspace", x, y, key_w, key_h, icon_name="icon_backspace"))
            continue
        id_ = "button_hash" if k == "#" else "button" + k
        b = button(id_, x, y, key_w, key_h)
        b.add(fill(label(k, "key", halign="CENTER"), bottom=14 if k in letters else 0))
        if k in letters:
            # The letters of a key are a language's own (keypad_2 and so on).
            b.add(fill(label("keypad_" + k, "small", "muted", halign="CENTER"), top=24, bottom=2))
        pad.add(b)
    return pad


def form_main():
    list_bottom = 72
    return form(
        header(fill(label("skin_ProgramName", "title"), left=2 * GAP, right=96),
               button("btnFilter", SCREEN_W - 88, 0, 44, BAR_H, style=None, icon_name="icon_search"),
               button("btnCloseFilter", SCREEN_W - 88, 0, 44, BAR_H, style=None, icon_name="icon_close"),
               button("btnMenu", SCREEN_W - 44, 0, 44, BAR_H, style=None, icon_name="icon_menu",
                      bind_key="SOFT_RIGHT")),
        fill(Node("vlist", id="list", scroll_border_min=(0, 0), scroll_border_max=(0, GAP)),
             top=BAR_H, bottom=list_bottom),
        place(Node("node"), 0, SCREEN_H - list_bottom, SCREEN_W, list_bottom)
        .set("anchor_x", "BOTH_SIDE").add(
            colour_fill("surface"), fill(Node("color", color=colour("line")), bottom=list_bottom - 1),
            button("btnRecord", (SCREEN_W - 56) // 2, (list_bottom - 56) // 2, 56, 56, style="round",
                   icon_name="icon_record", bind_key="Enter")),
        keyboard())


def record_row():
    row = Node("node", design_size=(0, ROW_H))
    row.add(fill(Node("node", id="#vlist_normal")),
            colour_fill("surface").set("id", "#vlist_pressed"),
            colour_fill("raised").set("id", "#vlist_selected"),
            place(Node("image", id="icon", alpha=0), GAP, (ROW_H - 32) // 2, 32, 32),
            fill(label("", "body_bold", id="artist"), left=GAP + 32 + GAP, right=GAP, top=5, bottom=ROW_H // 2),
            fill(label("", "small", "muted", id="name"), left=GAP + 32 + GAP, right=GAP, top=ROW_H // 2,
                 bottom=5),
            fill(Node("color", color=colour("line")), left=GAP + 32 + GAP, top=ROW_H - 1))
    return row


def track_block(y):
    """The track's picture, artist, title (a button that renames) and format."""
    return [
        place(Node("image", id="icon", alpha=0), 2 * GAP, y, 32, 32),
        fill(label("", "body_bold", id="frmArtist"), left=2 * GAP + 32 + GAP, right=2 * GAP, top=y)
        .set("anchor_y", "MIN_SIDE").set("design_size", (0, 16)),
        fill(label("", "small", "muted", id="frmInfo"), left=2 * GAP + 32 + GAP, right=2 * GAP, top=y + 16)
        .set("anchor_y", "MIN_SIDE").set("design_size", (0, 16)),
        place(Node("button", id="btnName"), 2 * GAP, y + 40, SCREEN_W - 4 * GAP, 32)
        .set("anchor_x", "BOTH_SIDE").set("border_max", (2 * GAP, 0)).add(
            fill(Node("image", id="#normal", src=pic("btn", 8), alpha=0)),
            fill(Node("image", id="#pressed", src=pic("btn_pressed", 8), alpha=0)),
            fill(label("", "body", id="#text"), left=GAP, right=28),
            Node("image", src=pic("icon_pencil"), alpha=0, grow=1, anchor_x="MAX_SIDE",
                 anchor_y="CENTER", border_max=(GAP, 0))),
    ]


def captioned(caption, id_, left, right, y):
    """A value the screen fills in, on one line with the muted caption that
    says what it is: the caption at the left edge, the value at the right."""
    line = lambda n: fill(n, left=left, right=right, top=y).set("anchor_y", "MIN_SIDE") \
        .set("design_size", (0, 16))
    return [line(label(caption, "small", "muted")),
            line(label("", "small", "text", halign="RIGHT", id=id_))]


def form_recording():
    w = SCREEN_W
    boost_w = 88
    boost = button("btnBoost", w - boost_w - GAP, 4, boost_w, 32, text="Boost", icon_left=4)
    boost.add(place(icon("icon_boost_on").set("id", "BoostOn"), 4, 4, 24, 24),
              place(icon("icon_boost_off").set("id", "BoostOff"), 4, 4, 24, 24))
    meter_y = 196
    return form(
        header(place(Node("image", src=pic("icon_record"), alpha=0), GAP, 8, 24, 24),
               fill(label("Recording", "title"), left=GAP + 24 + GAP // 2, right=boost_w + 2 * GAP),
               boost),
        *track_block(BAR_H + GAP),
        fill(label("", "timer", halign="CENTER", id="frmElapsed"), top=128).set("anchor_y", "MIN_SIDE")
        .set("design_size", (0, 36)),
        *captioned("TimeLeft", "frmLeft", 2 * GAP, w // 2 + GAP, 168),
        *captioned("Size", "frmSize", w // 2 + GAP, 2 * GAP, 168),
        progress("pbLevel", 2 * GAP, meter_y, w - 4 * GAP, 10).set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)),
        progress("pbVAS", 2 * GAP, meter_y + 14, w - 4 * GAP, 4, tone="muted").set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)),
        fill(label("VoiceLevel", "small", "muted"), left=2 * GAP, right=2 * GAP, top=meter_y + 20)
        .set("anchor_y", "MIN_SIDE").set("design_size", (0, 14)),
        place(Node("button", id="btnVAS"), 2 * GAP, meter_y - 6, w - 4 * GAP, 42)
        .set("anchor_x", "BOTH_SIDE").set("border_max", (2 * GAP, 0)),
        bottom_bar(
            button("btnSpeakerOn", 2 * GAP, 16, 48, 40, icon_name="icon_speaker_off"),
            button("btnSpeakerOff", 2 * GAP, 16, 48, 40, icon_name="icon_speaker_on"),
            button("btnClose", (w - 56) // 2, 8, 56, 56, style="round", icon_name="icon_stop",
                   bind_key="Enter"),
            button("btnPause", w - 2 * GAP - 48, 16, 48, 40, icon_name="icon_pause"),
            button("btnResume", w - 2 * GAP - 48, 16, 48, 40, icon_name="icon_record")))


def bottom_bar(*children):
    h = 72
    bar = place(Node("node"), 0, SCREEN_H - h, SCREEN_W, h).set("anchor_x", "BOTH_SIDE")
    bar.add(colour_fill("surface"), fill(Node("color", color=colour("line")), bottom=h - 1))
    return bar.add(*children)


def form_view():
    w = SCREEN_W
    pos_y = 140
    return form(
        header(button("btnClose", 0, 0, 44, BAR_H, style=None, icon_name="icon_back", bind_key="Backspace"),
               fill(label("Player", "title"), left=48, right=48),
               button("btnMenu", w - 44, 0, 44, BAR_H, style=None, icon_name="icon_menu",
                      bind_key="SOFT_RIGHT")),
        *track_block(BAR_H + GAP),
        progress("pbPosition", 2 * GAP, pos_y, w - 4 * GAP, 6).set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)),
        place(Node("button", id="btnPosition"), 2 * GAP, pos_y - 12, w - 4 * GAP, 30)
        .set("anchor_x", "BOTH_SIDE").set("border_max", (2 * GAP, 0)),
        fill(label("", "small", "muted", id="frmElapsed"), left=2 * GAP, right=w // 2, top=pos_y + 10)
        .set("anchor_y", "MIN_SIDE").set("design_size", (0, 16)),
        fill(label("", "small", "muted", halign="RIGHT", id="frmLeft"), left=w // 2, right=2 * GAP,
             top=pos_y + 10).set("anchor_y", "MIN_SIDE").set("design_size", (0, 16)),
        *captioned("Size", "frmSize", w // 2 - 6 * GAP, w // 2 - 6 * GAP, pos_y + 30),
        progress("pbLevel", 2 * GAP, pos_y + 54, w - 4 * GAP, 4, tone="muted").set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)),
        place(Node("image", src=pic("icon_volume"), alpha=0), 2 * GAP, pos_y + 72, 16, 16),
        progress("pbVolume", 2 * GAP + 24, pos_y + 77, w - 5 * GAP - 24, 6).set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)),
        place(Node("button", id="btnVolume"), 2 * GAP + 24, pos_y + 64, w - 5 * GAP - 24, 32)
        .set("anchor_x", "BOTH_SIDE").set("border_max", (2 * GAP, 0)),
        bottom_bar(
            # No key: one of the two is always hidden in the same place.
            button("btnPlay", (w - 56) // 2, 8, 56, 56, style="round", icon_name="icon_play"),
            button("btnPause", (w - 56) // 2, 8, 56, 56, style="round", icon_name="icon_pause")))


def form_edit():
    w = SCREEN_W
    return form(
        header(fill(label("Rename", "title"), left=2 * GAP, right=2 * GAP)),
        fill(label("Rename_hint", "small", "muted"), left=2 * GAP, right=2 * GAP, top=BAR_H + GAP)
        .set("anchor_y", "MIN_SIDE").set("design_size", (0, 16)),
        place(Node("node"), 2 * GAP, BAR_H + 28, w - 4 * GAP, 36).set("anchor_x", "BOTH_SIDE")
        .set("border_max", (2 * GAP, 0)).add(
            fill(Node("image", src=pic("field", 6), alpha=0)),
            fill(Node("edit", id="edit", font=font("body"), color=colour("text"),
                      background_color=colour("scrim"), halign="LEFT", valign="VCENTER"),
                 left=GAP, right=GAP, top=4, bottom=4)),
        place(Node("node"), 0, BAR_H + 76, w, 52).set("anchor_x", "BOTH_SIDE").add(
            *ok_cancel(w, 52)))


def form_confirmation():
    h = 148
    panel, w = dialog_panel(h)
    panel.add(fill(label("", "body", halign="CENTER", wrap=1, id="text"), left=2 * GAP, right=2 * GAP,
                   top=2 * GAP, bottom=56),
              *ok_cancel(w, h))
    return form(panel, background=None)


def form_error():
    h = 148
    panel, w = dialog_panel(h)
    panel.add(fill(label("", "body", halign="CENTER", wrap=1, id="text"), left=2 * GAP, right=2 * GAP,
                   top=2 * GAP, bottom=56),
              button("btnClose", GAP, h - 44, w - 2 * GAP, 36, style="btn_accent", text="Close",
                     bind_key="Enter"))
    return form(panel, background=None)


def menu():
    panel = Node("node", id="panel", anchor_x="BOTH_SIDE", anchor_y="MAX_SIDE",
                 border_min=(GAP // 2, BAR_H), border_max=(GAP // 2, GAP // 2), visibility_animation="bottom")
    panel.add(fill(Node("image", src=pic("panel", 8), alpha=0)),
              fill(label("", "small", "muted", id="caption"), left=2 * GAP, right=2 * GAP, top=GAP)
              .set("anchor_y", "MIN_SIDE").set("design_size", (0, 20)),
              fill(Node("vlist", id="vlist", grow=1, scroll_border_max=(0, GAP // 2)), top=32, bottom=1,
                   left=1, right=1).set("anchor_y", "MIN_SIDE"))
    return form(panel, background=None)


def menu_row(checked_icon=None, unchecked_icon=None, disabled=False):
    tone = "dim" if disabled else "text"
    row = Node("node", design_size=(0, MENU_ROW_H))
    if not disabled:
        row.add(fill(Node("node", id="#vlist_normal")),
                colour_fill("raised").set("id", "#vlist_pressed"),
                colour_fill("raised").set("id", "#vlist_selected"))
    row.add(fill(label("", "body", tone, id="#text"), left=2 * GAP, right=2 * GAP + 24),
            fill(Node("color", id="separator", color=colour("line")), left=2 * GAP, right=2 * GAP,
                 top=MENU_ROW_H - 1))
    if unchecked_icon:
        row.add(Node("image", src=pic(unchecked_icon), alpha=0, grow=1, anchor_x="MAX_SIDE",
                     anchor_y="CENTER", border_max=(2 * GAP, 0)))
    if checked_icon:
        row.add(Node("image", id="checked", src=pic(checked_icon), alpha=0, grow=1, anchor_x="MAX_SIDE",
                     anchor_y="CENTER", border_max=(2 * GAP, 0)))
    return row


def menu_four_buttons(disabled=False):
    h = 60
    row = Node("node", design_size=(0, h))
    w = (SCREEN_W - GAP - 2 - 5 * GAP // 2) // 4
    for i, (id_, pic_name) in enumerate((("About", "icon_about"), ("Help", "icon_help"),
                                         ("Minimize", "icon_minimize"), ("Exit", "icon_exit"))):
        b = place(Node("button", id=id_, text=id_), GAP // 2 + i * (w + GAP // 2), GAP // 2, w, h - GAP)
        b.add(fill(Node("node", id="#normal")),
              fill(Node("image", id="#pressed", src=pic("btn_pressed", 8), alpha=0)),
              # Once, at its own size, in the middle of the button's top.
              icon(pic_name).set("anchor_y", "MIN_SIDE").set("border_min", (0, 4)),
              fill(label("", "small", "dim" if disabled else "muted", halign="CENTER", id="#text"),
                   top=30, bottom=2))
        row.add(b)
    row.add(fill(Node("color", color=colour("line")), left=2 * GAP, right=2 * GAP, top=h - 1))
    return row


def quick_record():
    h = 260
    panel, w = dialog_panel(h)
    panel.add(fill(label("QuickRecord", "title"), left=GAP, right=GAP, top=GAP)
              .set("anchor_y", "MIN_SIDE").set("design_size", (0, 24)),
              fill(label("QuickRecord_hint", "small", "muted", wrap=1), left=2 * GAP, right=2 * GAP, top=32)
              .set("anchor_y", "MIN_SIDE").set("design_size", (0, 28)),
              fill(Node("vlist", id="list"), left=1, right=1, top=64, bottom=52),
              button("btnOk", GAP, h - 44, w - 2 * GAP, 36, style="btn_accent", text="Ok", bind_key="Enter"))
    return form(panel, background=None)


def hardware_key_row():
    h = 40
    row = Node("node", design_size=(0, h))
    row.add(fill(Node("node", id="#vlist_normal")),
            colour_fill("raised").set("id", "#vlist_pressed"),
            place(Node("image", id="icon", alpha=0, anchor_x="MIN_SIDE", anchor_y="CENTER"), 2 * GAP, 0, 16,
                  16).set("anchor_y", "CENTER"),
            fill(label("", "body", id="name"), left=2 * GAP + 16 + GAP, right=2 * GAP + 28),
            Node("image", id="checked", src=pic("radio_on"), alpha=0, grow=1, anchor_x="MAX_SIDE",
                 anchor_y="CENTER", border_max=(2 * GAP, 0)),
            Node("image", id="unchecked", src=pic("radio_off"), alpha=0, grow=1, anchor_x="MAX_SIDE",
                 anchor_y="CENTER", border_max=(2 * GAP, 0)),
            fill(Node("color", color=colour("line")), left=2 * GAP, right=2 * GAP, top=h - 1))
    return row


def about():
    panel = fill(Node("node", id="about_panel"))
    panel.add(header(button("back", 0, 0, 44, BAR_H, style=None, icon_name="icon_back", bind_key="Backspace"),
                     fill(label("About", "title"), left=48, right=2 * GAP)),
              fill(Node("vlist", id="list"), top=BAR_H))
    return form(panel)


def about_top():
    row = Node("node", design_size=(SCREEN_W, 250))
    row.add(Node("image", src=pic("logo"), alpha=0, grow=1, anchor_x="CENTER", anchor_y="MIN_SIDE",
                 border_min=(0, 3 * GAP)),
            fill(label("", "hero", halign="CENTER", id="app"), top=100).set("anchor_y", "MIN_SIDE")
            .set("design_size", (0, 28)),
            fill(label("", "body", "muted", halign="CENTER", id="version"), top=128).set("anchor_y", "MIN_SIDE")
            .set("design_size", (0, 18)),
            place(Node("button", id="dorv"), (SCREEN_W - 160) // 2, 160, 160, 76).add(
                fill(Node("node", id="#normal")),
                fill(Node("image", id="#pressed", src=pic("btn_pressed", 8), alpha=0)),
                Node("image", src=pic("maker"), alpha=0, grow=1, anchor_x="CENTER", anchor_y="MIN_SIDE",
                     border_min=(0, 4)),
                fill(label("Visit_maker", "small", "muted", halign="CENTER"), top=56, bottom=2)))
    return row


def write_skin(path, comment, nodes):
    out = ["// " + line if line else "//" for line in comment.split("\n")]
    out.append("// Written by scripts/make-skins.py; change that script, not this file.")
    out.append("")
    for name, node in nodes:
        out.append(node.text("node " + name, 0))
        out.append("")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out))


def colour_node(name):
    return Node(None, color=colour(name))


def picture_node(name):
    return Node(None, src=pic(name))


def main():
    draw_pictures()
    write_skin(os.path.join(SKINS, "splash.txt"),
               "The splash screen, shown while the program starts.",
               [("FormSplash", form_splash())])
    write_skin(os.path.join(SKINS, "default.txt"),
               "The program's own skin: every screen, row, menu and picture the\n"
               "screens bind by name, for a 240 x 320 screen (doubled at 192 dpi).",
               [("FormMain", form_main()),
                ("Record", record_row()),
                ("FormRecording", form_recording()),
                ("FormView", form_view()),
                ("FormEdit", form_edit()),
                ("FormConfirmation", form_confirmation()),
                ("FormError", form_error()),
                ("QuickRecord", quick_record()),
                ("HardwareKey", hardware_key_row()),
                ("About", about()),
                ("AboutElementTop", about_top()),
                ("Menu", menu()),
                ("MenuElement", menu_row(checked_icon="check_on")),
                ("MenuElementDisabled", menu_row(checked_icon="check_on", disabled=True)),
                ("MenuElementUnchecked", menu_row(unchecked_icon="check_off")),
                ("MenuElementUncheckedDisabled", menu_row(unchecked_icon="check_off", disabled=True)),
                ("MenuElement4Buttons", menu_four_buttons()),
                ("MenuElement4ButtonsDisabled", menu_four_buttons(disabled=True)),
                ("filtered_color", colour_node("accent")),
                ("icon_color", colour_node("surface")),
                ("main_memory", picture_node("main_memory")),
                ("main_memory_incoming", picture_node("main_memory_incoming")),
                ("main_memory_outgoing", picture_node("main_memory_outgoing")),
                ("card", picture_node("card")),
                ("card_incoming", picture_node("card_incoming")),
                ("card_outgoing", picture_node("card_outgoing"))])


if __name__ == "__main__":
    main()
