from common import *

def chest():
    s = Svg(240, 210)
    s.add(ellipse(120, 198, 104, 12, fill='#000000', op=0.3))
    wood = s.lin([(0, '#A8672E'), (1, '#5A3010')])
    # lid
    s.add(path('M20 90 V70 Q20 20 120 20 Q220 20 220 70 V90 Z', fill=wood, stroke='#3A1E08', sw=4))
    s.add(path('M40 40 Q120 10 200 40', stroke='#FFFFFF', sw=6, op=0.15))
    # body
    s.add(rect(20, 88, 200, 104, 8, fill=wood, stroke='#3A1E08', sw=4))
    for y in (120, 150):
        s.add(path('M24 %d H216' % y, stroke='#3A1E08', sw=2, op=0.4))
    # gold bands and lock
    for x in (44, 176):
        s.add(rect(x, 24, 22, 166, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#7A4A08', sw=2))
    s.add(rect(16, 82, 208, 16, 4, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(rect(98, 78, 44, 54, 8, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(path('M120 96 V112', stroke='#4A2A04', sw=7))
    s.add(circle(120, 96, 6, fill='#4A2A04'))
    for (x, y, r) in [(30, 20, 12), (214, 36, 9), (186, 8, 7)]:
        s.add(sparkle(x, y, r, '#FFF3C4'))
    save(s, 'chest')

def gem():
    s = Svg(96, 96)
    s.add(ellipse(48, 88, 30, 5, fill='#000000', op=0.25))
    s.add(gem_shape(s, 48, 46, 42))
    save(s, 'gem')

def coin():
    s = Svg(96, 96)
    s.add(coin_shape(s, 48, 46, 44))
    save(s, 'coin')

def packs():
    # three sizes of coin and gem packs for the store tiles
    for n, spots in [(1, [(80, 80, 40)]),
                     (2, [(50, 96, 34), (110, 96, 34), (80, 60, 38)]),
                     (3, [(36, 104, 30), (80, 108, 32), (124, 104, 30), (56, 72, 32), (104, 72, 32), (80, 40, 34)])]:
        s = Svg(160, 150)
        s.add(ellipse(80, 138, 70, 9, fill='#000000', op=0.3))
        for (x, y, r) in spots:
            s.add(coin_shape(s, x, y, r))
        save(s, 'coinPack%d' % n)
        s = Svg(160, 150)
        s.add(ellipse(80, 138, 70, 9, fill='#000000', op=0.3))
        gems = [('#E9B6FF', '#A64DFF', '#4B1496'), ('#B6F0FF', '#2FB8F0', '#0B5A96'), ('#FFB6C8', '#F0406A', '#8A0B30')]
        for i, (x, y, r) in enumerate(spots):
            s.add(gem_shape(s, x, y, r, *gems[i % 3]))
        save(s, 'gemPack%d' % n)

def product_tile():
    s = Svg(320, 380)
    ix, iy, iw, ih, ir = panel(s, 0, 0, 320, 370, 30, body=[(0, '#3A4F8E'), (1, '#16204A')])
    s.add(circle(160, 140, 110, fill=s.rad([(0, '#FFE9A0', 0.5), (1, '#FFE9A0', 0)])))
    # price band at the bottom; the price is drawn by the game
    s.add(rect(ix + 16, iy + ih - 92, iw - 32, 76, 26, fill='#2A6E16'))
    s.add(rect(ix + 18, iy + ih - 94, iw - 36, 70, 24, fill=s.lin([(0, '#A8F07A'), (0.5, '#3FBF4A'), (1, '#197A2A')])))
    s.add(rect(ix + 26, iy + ih - 90, iw - 52, 26, 13, fill='#FFFFFF', op=0.35))
    save(s, 'productTile')

def store_tabs():
    for name, stops, edge in [('bluebg', [(0, '#6FA8FF'), (0.5, '#2F6FD8'), (1, '#163E8C')], '#0A2450'),
                              ('yellowBg', [(0, '#FFF1A6'), (0.5, '#F7B928'), (1, '#C26D05')], '#6B3A02')]:
        s = Svg(360, 104)
        s.add(path(top_round_path(0, 0, 360, 104, 30), fill=edge))
        s.add(path(top_round_path(5, 5, 350, 99, 26), fill=s.lin(stops)))
        s.add(rect(14, 10, 332, 34, 17, fill='#FFFFFF', op=0.3))
        save(s, name)

def wheel():
    # The disc turns (spinnerPanel); the frame with its bulbs stays put (spinner).
    size = 840
    c, R = size / 2, 400
    r = R - 14
    s = Svg(size, size)
    cols = ['#D0243C', '#F2A516', '#6A2FB5', '#1E9E5A', '#D0243C', '#1F6FD1', '#6A2FB5', '#E0641A']
    for i in range(8):
        a0, a1 = math.radians(i * 45), math.radians((i + 1) * 45)
        p0 = (c + (r + 4) * math.cos(a0), c + (r + 4) * math.sin(a0))
        p1 = (c + (r + 4) * math.cos(a1), c + (r + 4) * math.sin(a1))
        col = cols[i]
        s.add(path('M%g %g L%g %g A%g %g 0 0 1 %g %g Z' % (c, c, p0[0], p0[1], r + 4, r + 4, p1[0], p1[1]),
                   fill=s.rad([(0, shade(col, 0.6)), (0.55, col), (0.92, shade(col, 1.2)), (1, shade(col, 0.8))], c, c, r, user=True)))
    for i in range(8):
        a = math.radians(i * 45)
        s.add(path('M%g %g L%g %g' % (c, c, c + r * math.cos(a), c + r * math.sin(a)), stroke=s.lin(GOLD), sw=8))
    save(s, 'wheel')
    s = Svg(size, size)
    s.add(circle(c, c + 10, R + 2, stroke='#000000', sw=28, op=0.35))
    s.add(circle(c, c, R + 1, stroke=s.lin(GOLD), sw=30))
    s.add(circle(c, c, r + 1, stroke='#5A2A04', sw=4))
    s.add(circle(c, c, r - 2, stroke='#FFF3B8', sw=3, op=0.8))
    s.add(circle(c, c, R + 15, stroke='#FFF6CF', sw=2, op=0.6))
    s.add(circle(c, c, r - 2, fill=s.rad([(0, '#FFFFFF', 0.18), (1, '#FFFFFF', 0)], 0.35, 0.3, 0.7)))
    for i in range(16):
        a = math.radians(i * 22.5 + 11.25)
        bx, by = c + (R + 1) * math.cos(a), c + (R + 1) * math.sin(a)
        s.add(circle(bx, by, 12, fill='#FFFFFF', op=0.35))
        s.add(circle(bx, by, 8, fill=s.rad([(0, '#FFFFFF'), (1, '#FFD23F')])))
    save(s, 'wheelFrame')

def wheel_parts():
    s = Svg(130, 180)
    s.add(path('M65 172 L14 60 Q0 24 36 10 Q65 0 94 10 Q130 24 116 60 Z', fill='#000000', op=0.3, extra=' transform="translate(3 5)"'))
    s.add(path('M65 172 L14 60 Q0 24 36 10 Q65 0 94 10 Q130 24 116 60 Z', fill=s.lin(GOLD), stroke='#7A4A08', sw=4))
    s.add(circle(65, 50, 26, fill=s.rad([(0, '#FF8A8A'), (0.6, '#D0202E'), (1, '#7E0A16')], 0.4, 0.35, 0.7)))
    s.add(ellipse(58, 42, 9, 5, fill='#FFFFFF', op=0.7))
    save(s, 'wheelPointer')
    s = Svg(220, 220)
    s.add(circle(110, 116, 100, fill='#000000', op=0.3))
    s.add(circle(110, 110, 100, fill=s.lin(GOLD)))
    s.add(circle(110, 110, 84, fill=s.rad([(0, '#FF6B6B'), (0.7, '#C01A2A'), (1, '#6E0A14')], 0.45, 0.35, 0.7)))
    s.add(poly(star_pts(110, 112, 56, 24), fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(ellipse(92, 66, 40, 16, fill='#FFFFFF', op=0.3))
    save(s, 'wheelCentre')
    s = Svg(1920, 1080)
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0, '#3A1A6E', 0.92), (1, '#07040F', 0.96)], 0.5, 0.5, 0.7)))
    for i in range(24):
        a0, a1 = math.radians(i * 15), math.radians(i * 15 + 7)
        s.add(poly([(960, 540), (960 + 1300 * math.cos(a0), 540 + 1300 * math.sin(a0)), (960 + 1300 * math.cos(a1), 540 + 1300 * math.sin(a1))], fill='#FFD27A', op=0.05))
    save(s, 'wheelBg')

def day_tiles():
    def tile(name, w, body, border_gold=True, glow=False, done=False, big=False):
        s = Svg(w, 260)
        if glow:
            s.add(rect(0, 0, w, 256, 34, fill='#FFE066', op=0.35))
        ix, iy, iw, ih, ir = panel(s, 6, 6, w - 12, 244, 28, header=('#D98A12', '#8A4C05') if not done else ('#5A6078', '#2E3246'),
                                   header_h=56, body=body, border=6)
        cx, cy = w / 2, iy + 56 + (ih - 56) / 2 - 6
        if big:
            s.add(circle(cx, cy, 80, fill=s.rad([(0, '#FFE9A0', 0.6), (1, '#FFE9A0', 0)])))
            # three coins and a gem beside a small chest shape
            for (x, y, r) in [(cx - 120, cy + 30, 30), (cx - 80, cy + 40, 26), (cx + 110, cy + 34, 30)]:
                s.add(coin_shape(s, x, y, r))
            s.add(gem_shape(s, cx + 150, cy - 10, 24))
            s.add(group([chest_inline(s)], transform='translate(%g %g) scale(0.6)' % (cx - 72, cy - 66)))
        else:
            s.add(circle(cx, cy, 56, fill=s.rad([(0, '#FFE9A0', 0.5), (1, '#FFE9A0', 0)])))
            s.add(coin_shape(s, cx - 16, cy + 12, 32))
            s.add(coin_shape(s, cx + 14, cy - 6, 36))
        if done:
            s.add(rect(ix, iy, iw, ih, ir, fill='#0A0A18', op=0.55))
            d = 'M%g %g L%g %g L%g %g' % (cx - 40, cy, cx - 10, cy + 30, cx + 44, cy - 34)
            s.add(path(d, stroke='#FFFFFF', sw=26))
            s.add(path(d, stroke='#3FBF4A', sw=16))
        save(s, name)
    navy = [(0, '#3A4F8E'), (1, '#16204A')]
    tile('dayTile', 210, navy)
    tile('dayTileToday', 210, [(0, '#5A3FC7'), (1, '#24166A')], glow=True)
    tile('dayTileCollected', 210, navy, done=True)
    tile('dayTile7', 440, [(0, '#7A2FB5'), (1, '#2E0E5A')], glow=True, big=True)

def chest_inline(s):
    wood = s.lin([(0, '#A8672E'), (1, '#5A3010')])
    return ''.join([
        path('M20 90 V70 Q20 20 120 20 Q220 20 220 70 V90 Z', fill=wood, stroke='#3A1E08', sw=4),
        rect(20, 88, 200, 104, 8, fill=wood, stroke='#3A1E08', sw=4),
        rect(44, 24, 22, 166, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0)), rect(176, 24, 22, 166, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0)),
        rect(16, 82, 208, 16, 4, fill=s.lin(GOLD)), rect(98, 78, 44, 54, 8, fill=s.lin(GOLD), stroke='#7A4A08', sw=3),
        circle(120, 96, 6, fill='#4A2A04')])

def all_objects():
    chest(); gem(); coin(); packs(); product_tile(); store_tabs(); wheel(); wheel_parts(); day_tiles()

if __name__ == '__main__':
    all_objects()
