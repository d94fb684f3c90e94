from common import *
import random

W, H = 1920, 1080

def wrap_copies(x, y, r, w=W, h=H, vertical=False):
    """Positions at which to draw an element so that the layer tiles seamlessly."""
    xs = [x] + ([x - w] if x + r > w else []) + ([x + w] if x - r < 0 else [])
    ys = [y]
    if vertical:
        ys += ([y - h] if y + r > h else []) + ([y + h] if y - r < 0 else [])
    return [(a, b) for a in xs for b in ys]

def palm(s, x, y, height, lean, flip=1):
    out = []
    tx, ty = x + lean, y - height
    out.append(path('M%g %g Q%g %g %g %g' % (x, y, x + lean * 0.2, y - height * 0.6, tx, ty), stroke='#4A2E12', sw=34))
    out.append(path('M%g %g Q%g %g %g %g' % (x, y, x + lean * 0.2, y - height * 0.6, tx, ty), stroke=s.lin([(0, '#9C6A32'), (1, '#6B4420')], 0, 0, 1, 0), sw=26))
    for i in range(1, 9):
        t = i / 9.0
        px = (1 - t) ** 2 * x + 2 * (1 - t) * t * (x + lean * 0.2) + t * t * tx
        py = (1 - t) ** 2 * y + 2 * (1 - t) * t * (y - height * 0.6) + t * t * ty
        out.append(path('M%g %g q14 -8 28 0' % (px - 14, py), stroke='#3A220B', sw=3, op=0.5))
    leaf = s.lin([(0, '#6FD35A'), (1, '#1E7A2C')])
    for ang, ln in [(-160, 260), (-125, 230), (-85, 200), (-50, 240), (-15, 260), (20, 220), (160, 200), (200, 210)]:
        a = math.radians(ang)
        ex, ey = tx + ln * math.cos(a), ty + ln * math.sin(a) + 60
        mx, my = tx + ln * 0.55 * math.cos(a), ty + ln * 0.55 * math.sin(a) - 50
        nx, ny = -math.sin(a) * 26, math.cos(a) * 26
        out.append(path('M%g %g Q%g %g %g %g Q%g %g %g %g Z' % (tx, ty, mx + nx, my + ny, ex, ey, mx - nx, my - ny, tx, ty), fill=leaf, stroke='#145A20', sw=2))
        out.append(path('M%g %g Q%g %g %g %g' % (tx, ty, mx, my, ex, ey), stroke='#145A20', sw=2, op=0.6))
    for dx in (-14, 8, -2):
        out.append(circle(tx + dx, ty + 16, 12, fill=s.rad([(0, '#A8783E'), (1, '#4E3010')], 0.4, 0.35, 0.7)))
    g = ''.join(out)
    if flip == -1:
        g = group([g], transform='translate(%g 0) scale(-1 1)' % (2 * x))
    return g

def beach():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#3FB6EE'), (0.45, '#A6E1F7'), (0.6, '#FFE7BC')], 0, 0, 0, 1)))
    s.add(circle(1480, 300, 320, fill=s.rad([(0, '#FFF6C8', 0.9), (0.35, '#FFE27A', 0.45), (1, '#FFD04A', 0)])))
    s.add(circle(1480, 300, 110, fill=s.rad([(0, '#FFFBE6'), (0.7, '#FFE27A'), (1, '#FFC93C')])))
    # distant islands
    s.add(path('M180 640 Q300 560 430 600 Q520 560 620 640 Z', fill='#5BA7A0', op=0.8))
    s.add(path('M1180 640 Q1300 590 1400 620 Q1500 600 1560 640 Z', fill='#6AB4AC', op=0.7))
    # sea
    s.add(rect(0, 636, W, 170, fill=s.lin([(0, '#3DD0E0'), (0.5, '#16A7C7'), (1, '#0E86AE')])))
    for i in range(9):
        y = 660 + i * 16
        s.add(path('M0 %d ' % y + ' '.join('q60 %d 120 0' % (-5 if k % 2 else 5) for k in range(16)), stroke='#FFFFFF', sw=2, op=0.12))
    # sand
    s.add(path('M0 790 Q240 760 520 780 Q900 808 1240 776 Q1600 748 1920 782 V1080 H0 Z', fill=s.lin([(0, '#FBE3AA'), (0.4, '#F2CC80'), (1, '#D9A85C')])))
    s.add(path('M0 790 Q240 760 520 780 Q900 808 1240 776 Q1600 748 1920 782', stroke='#FFFFFF', sw=10, op=0.5))
    rnd = random.Random(7)
    for _ in range(140):
        x, y = rnd.uniform(0, W), rnd.uniform(820, 1075)
        s.add(circle(x, y, rnd.uniform(1.5, 3.5), fill='#B8894A', op=0.35))
    # starfish and shells
    s.add(poly(star_pts(1640, 960, 46, 20), fill=s.rad([(0, '#FFB38A'), (1, '#E0603A')]), stroke='#A8401E', sw=3))
    s.add(path('M300 985 Q330 930 360 985 Z', fill=s.lin([(0, '#FFF0E6'), (1, '#F2B7A0')]), stroke='#B87A66', sw=3))
    for k in range(5):
        s.add(path('M330 985 L%g %g' % (306 + k * 12, 958 + abs(k - 2) * 6), stroke='#B87A66', sw=2))
    s.add(palm(s, 150, 1010, 560, 140))
    s.add(palm(s, 1790, 1000, 520, -130))
    save(s, 'beachTheme_back')

    # front layer: clouds, foam and glints; tiles horizontally so it can drift
    s = Svg(W, H)
    for (x, y, k) in [(260, 160, 1.2), (820, 110, 0.9), (1240, 210, 1.0), (1760, 140, 1.1)]:
        for (cx, cy) in wrap_copies(x, y, 200 * k):
            for (dx, dy, r) in [(-90, 20, 60), (-30, -10, 80), (50, 0, 70), (110, 25, 50), (10, 35, 70)]:
                s.add(circle(cx + dx * k, cy + dy * k, r * k, fill='#FFFFFF', op=0.9))
            s.add(ellipse(cx, cy + 60 * k, 160 * k, 22 * k, fill='#D6EEF8', op=0.8))
    foam = 'M0 788 ' + ' '.join('q60 %d 120 0' % (-14 if k % 2 else 10) for k in range(16))
    s.add(path(foam + ' V812 H0 Z', fill='#FFFFFF', op=0.55))
    s.add(path(foam, stroke='#FFFFFF', sw=6, op=0.9))
    rnd = random.Random(3)
    for _ in range(26):
        x, y = rnd.uniform(20, W - 20), rnd.uniform(650, 770)
        s.add(sparkle(x, y, rnd.uniform(5, 11), op=0.8))
    save(s, 'beachTheme_front')

def underwater():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#1B9BD6'), (0.35, '#0B5F9E'), (0.75, '#073A6B'), (1, '#04223F')])))
    for (x0, wd, op) in [(200, 140, 0.08), (560, 90, 0.06), (900, 180, 0.07), (1320, 120, 0.06), (1640, 160, 0.08)]:
        s.add(poly([(x0, 0), (x0 + wd, 0), (x0 + wd * 2.2 + 200, H), (x0 + wd * 0.4 + 120, H)], fill='#FFFFFF', op=op))
    # seabed
    s.add(path('M0 880 Q300 840 640 880 Q1000 920 1320 870 Q1640 830 1920 870 V1080 H0 Z', fill=s.lin([(0, '#C9B27A'), (1, '#6E5A34')])))
    for (x, y, rx, ry) in [(240, 900, 140, 70), (1500, 890, 180, 90), (980, 940, 90, 40)]:
        s.add(oval(s, x, y, rx, ry, [(0, '#6F7E94'), (1, '#2A3346')], 0.4, 0.3))
    # seaweed
    for (x, h, c) in [(90, 330, '#2EA86A'), (140, 260, '#1F8A52'), (420, 300, '#2EA86A'), (1380, 360, '#2EA86A'), (1440, 280, '#1F8A52'), (1840, 320, '#2EA86A')]:
        d = 'M%g 1000 ' % x + ' '.join('Q%g %g %g %g' % (x + (30 if k % 2 else -30), 1000 - h * (k + 0.5) / 5, x, 1000 - h * (k + 1) / 5) for k in range(5))
        s.add(path(d, stroke=shade(c, 0.6), sw=22))
        s.add(path(d, stroke=c, sw=14))
    # coral
    def coral(x, y, color, sc=1.0):
        out = []
        branches = [((0, 0), (-40, -90)), ((-40, -90), (-80, -150)), ((-40, -90), (-10, -170)), ((0, 0), (40, -80)),
                    ((40, -80), (90, -130)), ((40, -80), (30, -170)), ((0, 0), (0, -120)), ((0, -120), (-20, -200))]
        for (a, b) in branches:
            out.append(path('M%g %g L%g %g' % (x + a[0] * sc, y + a[1] * sc, x + b[0] * sc, y + b[1] * sc), stroke=shade(color, 0.6), sw=26 * sc))
        for (a, b) in branches:
            out.append(path('M%g %g L%g %g' % (x + a[0] * sc, y + a[1] * sc, x + b[0] * sc, y + b[1] * sc), stroke=color, sw=18 * sc))
        return ''.join(out)
    s.add(coral(620, 930, '#FF7A8A'))
    s.add(coral(1220, 920, '#FFA24A', 1.2))
    s.add(coral(1700, 960, '#D66BFF', 0.9))
    # a sunken treasure chest
    s.add(rect(860, 900, 150, 90, 10, fill=s.lin([(0, '#8A5A2A'), (1, '#4A2E12')])))
    s.add(path('M860 910 Q935 850 1010 910 Z', fill='#6E4520'))
    s.add(rect(925, 905, 20, 30, 4, fill=s.lin(GOLD)))
    s.add(rect(860, 930, 150, 10, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    save(s, 'aquaTheme_back')

    # front layer: bubbles, fish and light; tiles both ways so bubbles can rise forever
    s = Svg(W, H)
    rnd = random.Random(5)
    for _ in range(70):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(5, 26)
        for (cx, cy) in wrap_copies(x, y, r, vertical=True):
            s.add(circle(cx, cy, r, fill='#BFF3FF', fop=0.12, stroke='#E6FBFF', sw=max(1.5, r * 0.12), op=0.75))
            s.add(circle(cx - r * 0.35, cy - r * 0.35, r * 0.25, fill='#FFFFFF', op=0.8))
    for (x, y, sc, col) in [(400, 300, 1.0, '#FFB020'), (1450, 420, 0.8, '#FF6A4A'), (980, 620, 0.6, '#FFE040'), (1700, 240, 0.7, '#7AF0FF')]:
        for (cx, cy) in wrap_copies(x, y, 80 * sc):
            s.add(group([path('M0 0 Q40 -30 80 0 Q40 30 0 0 Z', fill=col, stroke=shade(col, 0.5), sw=3),
                         poly([(78, 0), (110, -22), (104, 0), (110, 22)], fill=col, stroke=shade(col, 0.5), sw=3),
                         path('M28 -20 Q34 0 28 20', stroke=shade(col, 0.5), sw=3, op=0.6),
                         circle(14, -4, 5, fill='#102030')],
                        transform='translate(%g %g) scale(%g)' % (cx, cy, sc)))
    save(s, 'aquaTheme_front')

def christmas():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#070E2E'), (0.5, '#1F2166'), (0.8, '#47388E')])))
    rnd = random.Random(11)
    for _ in range(160):
        s.add(circle(rnd.uniform(0, W), rnd.uniform(0, 620), rnd.uniform(1, 3), fill='#FFFFFF', op=rnd.uniform(0.4, 1)))
    s.add(circle(1580, 190, 180, fill=s.rad([(0, '#FFFFFF', 0.35), (1, '#FFFFFF', 0)])))
    s.add(circle(1580, 190, 80, fill=s.rad([(0, '#FFFFF0'), (1, '#E8E4C8')], 0.4, 0.4, 0.7)))
    s.add(path('M0 720 Q400 600 820 700 Q1200 790 1560 660 Q1760 600 1920 650 V1080 H0 Z', fill=s.lin([(0, '#C7D6F2'), (1, '#8FA3D0')])))
    s.add(path('M0 840 Q500 760 1000 830 Q1500 900 1920 800 V1080 H0 Z', fill=s.lin([(0, '#F4F8FF'), (1, '#C9D8F0')])))
    def tree(x, y, h, lights=True):
        out = []
        out.append(rect(x - h * 0.05, y - h * 0.12, h * 0.1, h * 0.14, fill='#4A2E12'))
        for k in range(4):
            w = h * (0.46 - k * 0.09)
            ty = y - h * 0.1 - k * h * 0.2
            out.append(poly([(x - w, ty), (x + w, ty), (x, ty - h * 0.36)], fill=s.lin([(0, '#2E9A55'), (1, '#0F5A2C')])))
            out.append(path('M%g %g Q%g %g %g %g' % (x - w * 0.9, ty - 4, x, ty - 22, x + w * 0.9, ty - 4), stroke='#FFFFFF', sw=8, op=0.85))
            if lights:
                for j in range(5):
                    lx = x - w * 0.7 + j * w * 0.35
                    out.append(circle(lx, ty - 14, 6, fill=['#FF4A4A', '#FFD23F', '#4AC8FF', '#8CFF6A', '#FF7AE0'][(j + k) % 5]))
        out.append(poly(star_pts(x, y - h * 0.1 - 3 * h * 0.2 - h * 0.36, h * 0.07, h * 0.03), fill='#FFD23F'))
        return ''.join(out)
    for (x, y, h) in [(220, 900, 420), (420, 860, 300), (1500, 880, 380), (1720, 900, 460)]:
        s.add(tree(x, y, h))
    for (x, y, h) in [(700, 740, 160), (860, 760, 130), (1160, 730, 150)]:
        s.add(tree(x, y, h, lights=False))
    # cabin with warm windows
    s.add(rect(960, 700, 240, 150, fill=s.lin([(0, '#8A4E22'), (1, '#5A2E10')])))
    s.add(poly([(940, 710), (1080, 600), (1220, 710)], fill='#6E2A1A'))
    s.add(path('M930 712 L1080 592 L1230 712', stroke='#FFFFFF', sw=16))
    for wx in (990, 1120):
        s.add(rect(wx, 740, 56, 50, 4, fill=s.rad([(0, '#FFF2B0'), (1, '#FFB030')])))
        s.add(path('M%g 740 V790 M%g 765 H%g' % (wx + 28, wx, wx + 56), stroke='#5A2E10', sw=4))
    s.add(circle(1080, 770, 140, fill=s.rad([(0, '#FFC060', 0.25), (1, '#FFC060', 0)])))
    save(s, 'ChristmasTheme_back')

    s = Svg(W, H)
    rnd = random.Random(13)
    for _ in range(150):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(2, 8)
        for (cx, cy) in wrap_copies(x, y, r, vertical=True):
            s.add(circle(cx, cy, r, fill='#FFFFFF', op=rnd.uniform(0.5, 0.95)))
    for _ in range(14):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(14, 26)
        for (cx, cy) in wrap_copies(x, y, r, vertical=True):
            d = ' '.join('M%g %g L%g %g' % (cx, cy, cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 360, 60))
            d += ' ' + ' '.join('M%g %g L%g %g L%g %g' % (
                cx + r * 0.6 * math.cos(math.radians(a)) + r * 0.25 * math.cos(math.radians(a + 50)), cy + r * 0.6 * math.sin(math.radians(a)) + r * 0.25 * math.sin(math.radians(a + 50)),
                cx + r * 0.6 * math.cos(math.radians(a)), cy + r * 0.6 * math.sin(math.radians(a)),
                cx + r * 0.6 * math.cos(math.radians(a)) + r * 0.25 * math.cos(math.radians(a - 50)), cy + r * 0.6 * math.sin(math.radians(a)) + r * 0.25 * math.sin(math.radians(a - 50)))
                for a in range(0, 360, 60))
            s.add(path(d, stroke='#FFFFFF', sw=3, op=0.85))
    save(s, 'ChristmasTheme_front')

def rays(s, cx, cy, n, color, op, length=1500, width=0.5):
    step = 360.0 / n
    for i in range(n):
        a0, a1 = math.radians(i * step), math.radians(i * step + step * width)
        s.add(poly([(cx, cy), (cx + length * math.cos(a0), cy + length * math.sin(a0)), (cx + length * math.cos(a1), cy + length * math.sin(a1))], fill=color, op=op))

def splash():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.rad([(0, '#C4661E'), (0.45, '#4A1A5C'), (1, '#0D0724')], 0.5, 0.44, 0.7)))
    rays(s, 960, 470, 32, '#FFD27A', 0.06)
    s.add(circle(960, 470, 520, fill=s.rad([(0, '#FFB84A', 0.3), (1, '#FFB84A', 0)])))
    rnd = random.Random(17)
    cols = ['#E23D4B', '#2F7FE0', '#3FBF4A', '#F7B928', '#9B59E8']
    for i, (x, y, r) in enumerate([(250, 260, 70), (420, 820, 90), (1600, 260, 80), (1700, 800, 100), (160, 620, 50), (1800, 520, 55), (700, 960, 50), (1250, 970, 60)]):
        s.add(keno_ball(s, x, y, r, cols[i % 5]))
    for _ in range(40):
        s.add(sparkle(rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(4, 12), '#FFF3C4', op=rnd.uniform(0.4, 0.9)))
    # floor glow where the play button sits
    s.add(oval(s, 960, 900, 520, 70, [(0, '#FFFFFF', 0.18), (1, '#FFFFFF', 0)]))
    save(s, 'splashBg')

def logo():
    s = Svg(1100, 480)
    s.add(oval(s, 550, 250, 540, 220, [(0, '#FFD66B', 0.45), (1, '#FFD66B', 0)]))
    # ribbon behind the second word
    s.add(poly([(150, 300), (950, 300), (1000, 350), (950, 400), (150, 400), (100, 350)], fill='#7A1524'))
    s.add(poly([(170, 292), (930, 292), (930, 408), (170, 408)], fill=s.lin([(0, '#E04455'), (1, '#8E1426')])))
    s.add(rect(170, 292, 760, 6, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    s.add(rect(170, 402, 760, 6, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    gold = s.lin([(0, '#FFF6C4'), (0.5, '#FFC53D'), (1, '#C77B0A')])
    s.add(text('AMBER', 550, 60, 190, gold, anchor='middle', outline='#4A2200', sw=30, ow=22))
    s.add(path(text_path('AMBER', 550, 60, 190, 'middle'), stroke='#FFFFFF', sw=6, op=0.35, extra=' transform="translate(-3 -5)"'))
    s.add(text('DRAW', 550, 318, 76, '#FFFFFF', anchor='middle', outline='#4E0A14', sw=13, ow=10))
    cols = ['#E23D4B', '#2F7FE0', '#3FBF4A', '#F7B928']
    for i, (x, y, r) in enumerate([(80, 200, 58), (1020, 200, 58), (150, 440, 34), (950, 440, 34)]):
        s.add(keno_ball(s, x, y, r, cols[i]))
    for (x, y, r) in [(300, 40, 16), (820, 50, 20), (560, 30, 12), (980, 320, 12)]:
        s.add(sparkle(x, y, r))
    save(s, 'logo')

def lobby():
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.lin([(0, '#3A0F3E'), (0.55, '#22103F'), (1, '#0A0720')])))
    # art-deco fans along the top
    for cx in range(0, W + 1, 320):
        for k, (r, op) in enumerate([(300, 0.06), (230, 0.05), (160, 0.06)]):
            s.add(path('M%g 0 A%g %g 0 0 0 %g 0 Z' % (cx - r, r, r, cx + r), fill='#FFC94A', op=op))
        for a in range(0, 181, 15):
            x2 = cx + 300 * math.cos(math.radians(a))
            y2 = 300 * math.sin(math.radians(a))
            s.add(path('M%g 0 L%g %g' % (cx, x2, y2), stroke='#FFD27A', sw=2, op=0.08))
    # spotlights
    for x in (380, 960, 1540):
        s.add(poly([(x - 40, 0), (x + 40, 0), (x + 260, 860), (x - 260, 860)], fill='#FFF3D0', op=0.05))
        s.add(oval(s, x, 860, 300, 50, [(0, '#FFF3D0', 0.18), (1, '#FFF3D0', 0)]))
    # floor
    s.add(rect(0, 850, W, 230, fill=s.lin([(0, '#2A1038'), (1, '#0A0514')])))
    s.add(rect(0, 846, W, 8, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    for i in range(-10, 22):
        s.add(path('M%g 854 L%g 1080' % (960 + i * 120, 960 + i * 260), stroke='#FFC94A', sw=2, op=0.08))
    save(s, 'lobbyBg')
    # top bar behind the HUD readouts
    s = Svg(W, 150)
    s.add(rect(0, 0, W, 140, fill=s.lin([(0, '#2A1650'), (1, '#140A2E')])))
    s.add(rect(0, 136, W, 8, fill=s.lin(GOLD_H, 0, 0, 1, 0)))
    s.add(rect(0, 144, W, 6, fill='#000000', op=0.3))
    s.add(rect(0, 0, W, 50, fill='#FFFFFF', op=0.05))
    save(s, 'lobbyTopBar')

def banner(name, body_fn):
    w, h = 520, 680
    s = Svg(w, h)
    ix, iy, iw, ih, ir = panel(s, 0, 0, w, h - 10, 36, border=9)
    body_fn(s, ix, iy, iw, ih)
    # plate for the table name drawn by the game
    s.add(rect(ix, iy + ih - 130, iw, 130, fill=s.lin([(0, '#000000', 0), (0.3, '#120A24', 0.85), (1, '#120A24', 0.95)])))
    s.add(rect(ix + 30, iy + ih - 104, iw - 60, 76, 38, fill=s.lin(GOLD)))
    s.add(rect(ix + 36, iy + ih - 98, iw - 72, 64, 32, fill=s.lin([(0, '#B0223A'), (1, '#6E0E1E')])))
    s.add(rect(ix, iy, iw, ih, ir, stroke='#FFFFFF', sw=3, op=0.25))
    save(s, name)

def banner_beach(s, x, y, w, h):
    s.add(rect(x, y, w, h, 28, fill=s.lin([(0, '#3FB6EE'), (0.5, '#BDE9F7'), (0.62, '#FFE7BC')])))
    s.add(circle(x + w - 110, y + 130, 60, fill=s.rad([(0, '#FFFBE6'), (1, '#FFC93C')])))
    s.add(rect(x, y + 330, w, 90, fill=s.lin([(0, '#3DD0E0'), (1, '#0E86AE')])))
    s.add(path('M%g %g Q%g %g %g %g V%g H%g Z' % (x, y + 420, x + w / 2, y + 390, x + w, y + 420, y + h, x), fill=s.lin([(0, '#FBE3AA'), (1, '#D9A85C')])))
    s.add(group([palm(s, 0, 0, 300, 70)], transform='translate(%g %g) scale(0.7)' % (x + 150, y + 470)))
    for i, (bx, by, c) in enumerate([(x + 300, y + 470, '#E23D4B'), (x + 390, y + 450, '#2F7FE0'), (x + 350, y + 390, '#F7B928')]):
        s.add(keno_ball(s, bx, by, 36, c))

def banner_underwater(s, x, y, w, h):
    s.add(rect(x, y, w, h, 28, fill=s.lin([(0, '#1B9BD6'), (0.5, '#0B5F9E'), (1, '#04223F')])))
    for (x0, wd) in [(x + 60, 50), (x + 230, 70), (x + 380, 40)]:
        s.add(poly([(x0, y), (x0 + wd, y), (x0 + wd + 90, y + h * 0.7), (x0 + 40, y + h * 0.7)], fill='#FFFFFF', op=0.07))
    s.add(path('M%g %g Q%g %g %g %g V%g H%g Z' % (x, y + 470, x + w / 2, y + 440, x + w, y + 470, y + h, x), fill=s.lin([(0, '#C9B27A'), (1, '#6E5A34')])))
    for (cx, c) in [(x + 80, '#FF7A8A'), (x + 420, '#FFA24A')]:
        for (a, b) in [((0, 0), (-30, -70)), ((0, 0), (30, -80)), ((0, 0), (0, -110)), ((-30, -70), (-50, -120)), ((30, -80), (60, -120))]:
            s.add(path('M%g %g L%g %g' % (cx + a[0], y + 480 + a[1], cx + b[0], y + 480 + b[1]), stroke=c, sw=14))
    s.add(group([path('M0 0 Q40 -30 80 0 Q40 30 0 0 Z', fill='#FFB020', stroke='#8A5A00', sw=3),
                 poly([(78, 0), (110, -22), (104, 0), (110, 22)], fill='#FFB020', stroke='#8A5A00', sw=3),
                 circle(14, -4, 5, fill='#102030')], transform='translate(%g %g) scale(1.2)' % (x + 140, y + 200)))
    rnd = random.Random(2)
    for _ in range(14):
        cx, cy, r = x + rnd.uniform(30, w - 30), y + rnd.uniform(40, 420), rnd.uniform(6, 16)
        s.add(circle(cx, cy, r, fill='#BFF3FF', fop=0.15, stroke='#E6FBFF', sw=2, op=0.8))
    for (bx, by, c) in [(x + 300, y + 380, '#3FBF4A'), (x + 380, y + 330, '#9B59E8')]:
        s.add(keno_ball(s, bx, by, 36, c))

def banner_christmas(s, x, y, w, h):
    s.add(rect(x, y, w, h, 28, fill=s.lin([(0, '#070E2E'), (0.6, '#2A2466'), (1, '#47388E')])))
    rnd = random.Random(4)
    for _ in range(40):
        s.add(circle(x + rnd.uniform(10, w - 10), y + rnd.uniform(10, 300), rnd.uniform(1, 2.5), fill='#FFFFFF', op=0.8))
    s.add(circle(x + w - 100, y + 110, 44, fill='#FFFFF0'))
    s.add(path('M%g %g Q%g %g %g %g V%g H%g Z' % (x, y + 420, x + w / 2, y + 370, x + w, y + 430, y + h, x), fill=s.lin([(0, '#F4F8FF'), (1, '#B9CBEA')])))
    tx, ty, th = x + 150, y + 480, 340
    for k in range(4):
        wd = th * (0.46 - k * 0.09)
        yy = ty - th * 0.1 - k * th * 0.2
        s.add(poly([(tx - wd, yy), (tx + wd, yy), (tx, yy - th * 0.36)], fill=s.lin([(0, '#2E9A55'), (1, '#0F5A2C')])))
        s.add(path('M%g %g Q%g %g %g %g' % (tx - wd * 0.9, yy - 4, tx, yy - 20, tx + wd * 0.9, yy - 4), stroke='#FFFFFF', sw=7))
        for j in range(4):
            s.add(circle(tx - wd * 0.6 + j * wd * 0.4, yy - 14, 6, fill=['#FF4A4A', '#FFD23F', '#4AC8FF', '#FF7AE0'][(j + k) % 4]))
    s.add(poly(star_pts(tx, ty - th * 0.1 - 3 * th * 0.2 - th * 0.36, 26, 11), fill='#FFD23F'))
    # presents
    for (px, py, pw, c) in [(x + 280, y + 420, 90, '#E23D4B'), (x + 370, y + 440, 70, '#2F7FE0')]:
        s.add(rect(px, py, pw, pw * 0.8, 6, fill=c))
        s.add(rect(px + pw / 2 - 7, py, 14, pw * 0.8, fill='#FFD23F'))
        s.add(rect(px, py + pw * 0.3, pw, 12, fill='#FFD23F'))
    s.add(keno_ball(s, x + 330, y + 360, 34, '#3FBF4A'))

def all_scenes():
    beach(); underwater(); christmas(); splash(); logo(); lobby()
    banner('bannerBeach', banner_beach)
    banner('bannerUnderwater', banner_underwater)
    banner('bannerChristmas', banner_christmas)

if __name__ == '__main__':
    all_scenes()
