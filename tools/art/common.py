from lib import *
import math

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
GOLD = [(0, '#FFF3B8'), (0.45, '#F5C241'), (1, '#A8690C')]
GOLD_H = [(0, '#B5770F'), (0.5, '#FFE48A'), (1, '#B5770F')]
NAVY = [(0, '#2E3F74'), (1, '#111A38')]
DARK_EDGE = '#3A2205'

def save(s, name, folder='Sprites'):
    s.save('%s/%s/%s.svg' % (OUT, folder, name))

def shadow_rect(s, x, y, w, h, r, dy=8, op=0.35):
    s.add(rect(x + 2, y + dy, w - 4, h - 2, r, fill='#000000', op=op))

def gold_frame(s, x, y, w, h, r, width=7):
    s.add(rect(x, y, w, h, r, fill=s.lin(GOLD)))
    s.add(rect(x + 1.5, y + 1.5, w - 3, h - 3, r - 1, stroke='#FFF6CF', sw=1.5, op=0.6))
    return (x + width, y + width, w - 2 * width, h - 2 * width, max(2, r - width))

def gloss(s, x, y, w, h, r, op=0.22):
    s.add(rect(x + 3, y + 3, w - 6, h * 0.45, max(1, r - 3), fill=s.lin([(0, '#FFFFFF', op), (1, '#FFFFFF', 0)])))

def panel(s, x, y, w, h, r=28, header=None, header_h=90, body=NAVY, border=7):
    """Gold-framed rounded panel; header is a (top, bottom) colour pair for a title band."""
    shadow_rect(s, x, y, w, h, r)
    ix, iy, iw, ih, ir = gold_frame(s, x, y, w, h, r, border)
    s.add(rect(ix, iy, iw, ih, ir, fill=s.lin(body)))
    if header:
        s.add(path(top_round_path(ix, iy, iw, header_h, ir), fill=s.lin([(0, header[0]), (1, header[1])])))
        s.add(rect(ix, iy + header_h - 2, iw, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    # inner rim light
    s.add(rect(ix + 2, iy + 2, iw - 4, ih - 4, max(1, ir - 2), stroke='#FFFFFF', sw=2, op=0.08))
    s.add(rect(ix, iy, iw, min(ih * 0.35, 160), ir, fill=s.lin([(0, '#FFFFFF', 0.10), (1, '#FFFFFF', 0)])))
    return ix, iy, iw, ih, ir

def top_round_path(x, y, w, h, r):
    return 'M%s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Z' % tuple(map(f, (
        x, y + h, y + r, x, y, x + r, y, x + w - r, x + w, y, x + w, y + r, y + h)))

def sparkle(cx, cy, r, color='#FFFFFF', op=1):
    pts = star_pts(cx, cy, r, r * 0.22, 4, -90)
    return poly(pts, fill=color, op=op)

def keno_ball(s, cx, cy, r, color):
    """A coloured keno ball with a white number disc, for decoration."""
    out = []
    out.append(ellipse(cx + r * 0.1, cy + r * 0.95, r * 0.8, r * 0.18, fill='#000000', op=0.25))
    out.append(circle(cx, cy, r, fill=s.rad([(0, '#FFFFFF'), (0.25, color), (1, shade(color, 0.45))], 0.38, 0.32, 0.75)))
    out.append(circle(cx, cy, r * 0.5, fill='#FFFFFF', op=0.92))
    out.append(ellipse(cx - r * 0.32, cy - r * 0.45, r * 0.32, r * 0.18, fill='#FFFFFF', op=0.55))
    return ''.join(out)

def shade(hexcol, k):
    """k < 1 darkens, k > 1 lightens toward white."""
    h = hexcol.lstrip('#')
    rgb = [int(h[i:i + 2], 16) for i in (0, 2, 4)]
    if k <= 1:
        rgb = [int(c * k) for c in rgb]
    else:
        t = min(1, k - 1)
        rgb = [int(c + (255 - c) * t) for c in rgb]
    return '#%02X%02X%02X' % tuple(rgb)

def coin_shape(s, cx, cy, r):
    out = []
    out.append(circle(cx, cy + r * 0.08, r, fill='#8A5208'))
    out.append(circle(cx, cy, r, fill=s.lin(GOLD)))
    out.append(circle(cx, cy, r * 0.78, fill=s.lin([(0, '#C98A17'), (1, '#FFE27A')])))
    out.append(poly(star_pts(cx, cy, r * 0.5, r * 0.22), fill=s.lin(GOLD), stroke='#A8690C', sw=max(1, r * 0.04)))
    out.append(ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.35, r * 0.16, fill='#FFFFFF', op=0.5))
    return ''.join(out)

def gem_shape(s, cx, cy, r, top='#E9B6FF', mid='#A64DFF', dark='#4B1496'):
    # a brilliant-cut gem seen from the side: table, crown facets, pavilion
    w, h = r * 2, r * 1.7
    x0, y0 = cx - r, cy - h * 0.45
    crown_y = y0 + h * 0.32
    pts_out = [(x0 + w * 0.22, y0), (x0 + w * 0.78, y0), (x0 + w, crown_y), (cx, y0 + h), (x0, crown_y)]
    out = [poly(pts_out, fill=s.lin([(0, top), (0.5, mid), (1, dark)]))]
    out.append(poly([(x0 + w * 0.22, y0), (x0 + w * 0.78, y0), (x0 + w * 0.66, crown_y), (x0 + w * 0.34, crown_y)], fill='#FFFFFF', op=0.35))
    out.append(poly([(x0, crown_y), (x0 + w * 0.34, crown_y), (cx, y0 + h)], fill='#FFFFFF', op=0.18))
    out.append(poly([(x0 + w, crown_y), (x0 + w * 0.66, crown_y), (cx, y0 + h)], fill='#000000', op=0.22))
    out.append(poly([(x0 + w * 0.34, crown_y), (x0 + w * 0.66, crown_y), (cx, y0 + h)], fill='#FFFFFF', op=0.08))
    out.append(poly(pts_out, stroke='#FFFFFF', sw=max(1, r * 0.05), op=0.5))
    out.append(sparkle(x0 + w * 0.3, y0 + h * 0.12, r * 0.28))
    return ''.join(out)

def oval(s, cx, cy, rx, ry, stops, fx=0.5, fy=0.5, **k):
    """An ellipse with a radial gradient that follows its shape (nanosvg sizes bounding-box
    radial gradients by the diagonal, which cuts flat ellipses)."""
    return group([circle(0, 0, rx, fill=s.rad(stops, 0.5, 0.5, 0.5, fx, fy), **k)], transform='translate(%g %g) scale(1 %g)' % (cx, cy, ry / rx))
