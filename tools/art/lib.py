# Helpers for writing simple SVG (nanosvg subset): shapes, gradients, a stroke font.
import math, os, re

class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
    def gid(self):
        self.n += 1
        return 'g%d' % self.n
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        i = self.gid()
        units = ''
        if user:
            units = ' gradientUnits="userSpaceOnUse"'
            x1, y1, x2, y2 = user
            coords = 'x1="%g" y1="%g" x2="%g" y2="%g"' % (x1, y1, x2, y2)
        else:
            # nanosvg reads bounding-box gradient coordinates only as percentages
            coords = 'x1="%g%%" y1="%g%%" x2="%g%%" y2="%g%%"' % (x1 * 100, y1 * 100, x2 * 100, y2 * 100)
        self.defs.append('<linearGradient id="%s" %s%s>%s</linearGradient>' % (i, coords, units, stops_xml(stops)))
        return 'url(#%s)' % i
    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        i = self.gid()
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        if user:
            self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g" fx="%g" fy="%g" gradientUnits="userSpaceOnUse">%s</radialGradient>'
                             % (i, cx, cy, r, fx, fy, stops_xml(stops)))
        else:
            self.defs.append('<radialGradient id="%s" cx="%g%%" cy="%g%%" r="%g%%" fx="%g%%" fy="%g%%">%s</radialGradient>'
                             % (i, cx * 100, cy * 100, r * 100, fx * 100, fy * 100, stops_xml(stops)))
        return 'url(#%s)' % i
    def add(self, s):
        self.body.append(s)
    def xml(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n<defs>%s</defs>\n%s\n</svg>\n'
                % (self.w, self.h, self.w, self.h, '\n'.join(self.defs), '\n'.join(self.body)))
    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(self.xml())

def stops_xml(stops):
    out = []
    for st in stops:
        off, col = st[0], st[1]
        op = st[2] if len(st) > 2 else 1
        out.append('<stop offset="%g" stop-color="%s"%s/>' % (off, col, '' if op == 1 else ' stop-opacity="%g"' % op))
    return ''.join(out)

def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, extra=''):
    a = ''
    a += ' fill="%s"' % (fill if fill else 'none')
    if stroke:
        a += ' stroke="%s"' % stroke
        if sw is not None: a += ' stroke-width="%g"' % sw
        a += ' stroke-linejoin="round" stroke-linecap="round"'
    if op is not None: a += ' opacity="%g"' % op
    if fop is not None: a += ' fill-opacity="%g"' % fop
    return a + extra

def rect(x, y, w, h, r=0, **k):
    return '<rect x="%g" y="%g" width="%g" height="%g"%s%s/>' % (x, y, w, h, (' rx="%g" ry="%g"' % (r, r)) if r else '', attrs(**k))
def circle(cx, cy, r, **k):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, attrs(**k))
def ellipse(cx, cy, rx, ry, **k):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, attrs(**k))
def path(d, **k):
    return '<path d="%s"%s/>' % (d, attrs(**k))
def poly(pts, **k):
    return '<polygon points="%s"%s/>' % (' '.join('%g,%g' % p for p in pts), attrs(**k))
def group(items, transform=None, op=None):
    t = ' transform="%s"' % transform if transform else ''
    o = ' opacity="%g"' % op if op is not None else ''
    return '<g%s%s>%s</g>' % (t, o, ''.join(items))

def f(v):
    return ('%.2f' % v).rstrip('0').rstrip('.')

def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def rounded_rect_path(x, y, w, h, r):
    return ('M%s %s H%s Q%s %s %s %s V%s Q%s %s %s %s H%s Q%s %s %s %s V%s Q%s %s %s %sZ' %
            tuple(map(f, (x + r, y, x + w - r, x + w, y, x + w, y + r, y + h - r, x + w, y + h, x + w - r, y + h,
                          x + r, x, y + h, x, y + h - r, y + r, x, y, x + r, y))))

# ---- path transform for glyph outlines (absolute M L H V Q C Z only) ----
TOK = re.compile(r'[MLHVQCZ]|-?\d*\.?\d+')
def xform_path(d, sx, sy, tx, ty, rot180=False, w=0, h=0):
    out = []
    toks = TOK.findall(d)
    i = 0
    cmd = None
    cx = cy = 0
    def P(x, y):
        if rot180:
            x, y = w - x, h - y
        return f(tx + x * sx) + ' ' + f(ty + y * sy)
    while i < len(toks):
        t = toks[i]
        if t in 'MLHVQCZ':
            cmd = t; i += 1
            if t == 'Z':
                out.append('Z')
            continue
        if cmd in 'ML':
            x, y = float(toks[i]), float(toks[i + 1]); i += 2
            out.append(cmd + P(x, y)); cx, cy = x, y
        elif cmd == 'H':
            x = float(toks[i]); i += 1
            out.append('L' + P(x, cy)); cx = x
        elif cmd == 'V':
            y = float(toks[i]); i += 1
            out.append('L' + P(cx, y)); cy = y
        elif cmd == 'Q':
            v = list(map(float, toks[i:i + 4])); i += 4
            out.append('Q' + P(v[0], v[1]) + ' ' + P(v[2], v[3])); cx, cy = v[2], v[3]
        elif cmd == 'C':
            v = list(map(float, toks[i:i + 6])); i += 6
            out.append('C' + P(v[0], v[1]) + ' ' + P(v[2], v[3]) + ' ' + P(v[4], v[5])); cx, cy = v[4], v[5]
    return ' '.join(out)

# Monoline capitals and digits on a 4 x 6 box (y down).
GLYPHS = {
 'A': 'M0 6 L2 0 L4 6 M0.7 4 L3.3 4',
 'B': 'M0 6 V0 H2.4 Q3.8 0 3.8 1.5 Q3.8 2.9 2.4 2.9 H0 M2.4 2.9 Q4 2.9 4 4.45 Q4 6 2.4 6 H0',
 'C': 'M4 1 Q3.4 0 2.1 0 Q0 0 0 3 Q0 6 2.1 6 Q3.4 6 4 5',
 'D': 'M0 0 V6 H1.7 Q4 6 4 3 Q4 0 1.7 0 Z',
 'E': 'M3.8 0 H0 V6 H3.8 M0 2.9 H3',
 'F': 'M3.8 0 H0 V6 M0 2.9 H3',
 'G': 'M4 1 Q3.4 0 2.1 0 Q0 0 0 3 Q0 6 2.1 6 Q4 6 4 3.6 H2.3',
 'H': 'M0 0 V6 M4 0 V6 M0 2.9 H4',
 'I': 'M2 0 V6 M0.9 0 H3.1 M0.9 6 H3.1',
 'J': 'M3.3 0 V4.2 Q3.3 6 1.7 6 Q0.4 6 0 4.7',
 'K': 'M0 0 V6 M3.9 0 L0 3.7 M1.3 2.5 L4 6',
 'L': 'M0 0 V6 H3.8',
 'M': 'M0 6 V0 L2 3.6 L4 0 V6',
 'N': 'M0 6 V0 L4 6 V0',
 'O': 'M2 0 C-0.65 0 -0.65 6 2 6 C4.65 6 4.65 0 2 0 Z',
 'P': 'M0 6 V0 H2.4 Q4 0 4 1.65 Q4 3.3 2.4 3.3 H0',
 'Q': 'M2 0 C-0.65 0 -0.65 6 2 6 C4.65 6 4.65 0 2 0 Z M2.5 4.3 L4.1 6.2',
 'R': 'M0 6 V0 H2.4 Q4 0 4 1.65 Q4 3.3 2.4 3.3 H0 M2.1 3.3 L4 6',
 'S': 'M3.9 0.9 Q3.4 0 2 0 Q0.1 0 0.1 1.55 Q0.1 2.75 2 3 Q3.9 3.25 3.9 4.5 Q3.9 6 2 6 Q0.5 6 0 5',
 'T': 'M0 0 H4 M2 0 V6',
 'U': 'M0 0 V4 Q0 6 2 6 Q4 6 4 4 V0',
 'V': 'M0 0 L2 6 L4 0',
 'W': 'M-0.2 0 L0.9 6 L2 1.8 L3.1 6 L4.2 0',
 'X': 'M0 0 L4 6 M4 0 L0 6',
 'Y': 'M0 0 L2 3 L4 0 M2 3 V6',
 'Z': 'M0.1 0 H4 L0 6 H4',
 '0': 'M2 0 C-0.4 0 -0.4 6 2 6 C4.4 6 4.4 0 2 0 Z',
 '1': 'M0.7 1.3 L2.3 0 V6 M0.9 6 H3.7',
 '2': 'M0.2 1.2 Q0.8 0 2 0 Q3.8 0 3.8 1.7 Q3.8 3 2 4.1 L0 6 H4',
 '3': 'M0.2 0.7 Q0.9 0 2 0 Q3.8 0 3.8 1.5 Q3.8 2.9 1.9 2.9 Q4 2.9 4 4.5 Q4 6 2 6 Q0.6 6 0 5.2',
 '4': 'M3 6 V0 L0 4.2 H4',
 '5': 'M3.8 0 H0.6 L0.3 2.8 Q1 2.3 2 2.3 Q4 2.3 4 4.15 Q4 6 2 6 Q0.6 6 0 5.2',
 '6': 'M3.6 0.6 Q3 0 2 0 Q0 0 0 3.5 Q0 6 2 6 Q4 6 4 4.1 Q4 2.4 2 2.4 Q0.6 2.4 0 3.6',
 '7': 'M0 0 H4 L1.5 6',
 '8': 'M2 2.9 Q0.35 2.9 0.35 1.45 Q0.35 0 2 0 Q3.65 0 3.65 1.45 Q3.65 2.9 2 2.9 Q0 2.9 0 4.45 Q0 6 2 6 Q4 6 4 4.45 Q4 2.9 2 2.9 Z',
 '9': 'M0.4 5.4 Q1 6 2 6 Q4 6 4 2.5 Q4 0 2 0 Q0 0 0 1.9 Q0 3.6 2 3.6 Q3.4 3.6 4 2.4',
 '-': 'M0.6 3 H3.4',
 '!': 'M2 0 V4 M2 5.7 V5.8',
 'x': 'M0.6 2.2 L3.4 6 M3.4 2.2 L0.6 6',
}
ADV = 5.4  # advance per glyph in box units; a space is 3.2

def text_width(s, size):
    u = size / 6.0
    w = 0
    for ch in s:
        w += (3.2 if ch == ' ' else (ADV if ch != '1' and ch != 'I' else ADV)) * u
    return w - (ADV - 4) * u if s else 0

def text_path(s, x, y, size, anchor='start'):
    """Path data of s with cap height size; (x, y) is the top-left (or top-centre/right)."""
    u = size / 6.0
    w = text_width(s, size)
    if anchor == 'middle': x -= w / 2
    elif anchor == 'end': x -= w
    parts = []
    cx = x
    for ch in s:
        if ch == ' ':
            cx += 3.2 * u; continue
        g = GLYPHS[ch]
        parts.append(xform_path(g, u, u, cx, y))
        cx += ADV * u
    return ' '.join(parts)

def text(s, x, y, size, color, anchor='start', outline=None, ow=None, sw=None, shadow=True):
    """Stroke text: optional dark outline stroke under the coloured stroke."""
    d = text_path(s, x, y, size, anchor)
    sw = sw if sw else max(1.5, size * 0.16)
    out = []
    if shadow:
        out.append(path(d, stroke='#000000', sw=sw + (ow or sw * 0.9), op=0.35, extra=' transform="translate(%g %g)"' % (size * 0.05, size * 0.07)))
    if outline:
        out.append(path(d, stroke=outline, sw=sw + (ow or sw * 0.9)))
    out.append(path(d, stroke=color, sw=sw))
    return ''.join(out)

# ---- suits: paths in a 0..100 box ----
SUIT = {
 'heart': 'M50 92 C20 70 0 52 0 30 C0 12 12 2 27 2 C38 2 46 9 50 18 C54 9 62 2 73 2 C88 2 100 12 100 30 C100 52 80 70 50 92 Z',
 'diamond': 'M50 0 C60 18 72 34 90 50 C72 66 60 82 50 100 C40 82 28 66 10 50 C28 34 40 18 50 0 Z',
 'spade': 'M50 0 C65 22 100 40 100 62 C100 78 88 86 76 86 C66 86 58 80 55 74 C56 86 60 94 68 100 H32 C40 94 44 86 45 74 C42 80 34 86 24 86 C12 86 0 78 0 62 C0 40 35 22 50 0 Z',
 'club': 'M50 2 C64 2 74 12 74 25 C74 32 71 38 67 42 C71 40 75 39 79 39 C91 39 100 49 100 61 C100 73 91 83 79 83 C69 83 61 77 56 69 C57 83 61 92 68 100 H32 C39 92 43 83 44 69 C39 77 31 83 21 83 C9 83 0 73 0 61 C0 49 9 39 21 39 C25 39 29 40 33 42 C29 38 26 32 26 25 C26 12 36 2 50 2 Z',
}
def suit_path(name, x, y, size, rot180=False):
    s = size / 100.0
    return xform_path(SUIT[name], s, s, x, y, rot180, 100, 100)
