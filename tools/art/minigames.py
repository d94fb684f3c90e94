# Mini-game art: the frame's backdrop, plates, popup and reward icons, and each game's pieces.
from common import *
import random

def save_mg(s, name):
    save(s, 'MiniGames/' + name)

GEMS = {  # top, mid, dark of each gem colour
    'Gem1': ('#FFB6C8', '#F0406A', '#8A0B30'),   # ruby
    'Gem2': ('#B6F0FF', '#2FB8F0', '#0B5A96'),   # sapphire
    'Gem3': ('#C8FFC8', '#3FD27A', '#0B6A36'),   # emerald
    'Gem4': ('#E9B6FF', '#A64DFF', '#4B1496'),   # amethyst
}

def backdrop(name, inner, outer, rays='#FFFFFF', seed=1):
    s = Svg(1920, 1080)
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0, inner), (1, outer)], 0.5, 0.55, 0.75)))
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = math.radians(i * 15 + 6)
        cx, cy, r = 960, 620, 1500
        s.add(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)), (cx + r * math.cos(a1), cy + r * math.sin(a1))],
                   fill=rays, op=0.035))
    rnd = random.Random(seed)
    for _ in range(70):
        x, y = rnd.uniform(0, 1920), rnd.uniform(0, 1080)
        s.add(circle(x, y, rnd.uniform(1, 3.2), fill='#FFFFFF', op=rnd.uniform(0.15, 0.5)))
    for _ in range(12):
        s.add(sparkle(rnd.uniform(0, 1920), rnd.uniform(0, 1080), rnd.uniform(6, 14), '#FFF3C4', rnd.uniform(0.3, 0.7)))
    # a vignette so the edges sink back
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0.6, '#000000', 0), (1, '#000000', 0.55)], 0.5, 0.5, 0.72)))
    save_mg(s, name)

def counter_plate():
    s = Svg(250, 70)
    s.add(rect(3, 6, 244, 62, 31, fill='#000000', op=0.35))
    s.add(rect(0, 0, 250, 64, 32, fill=s.lin(GOLD)))
    s.add(rect(4, 4, 242, 56, 28, fill=s.lin([(0, '#2B2458'), (1, '#130F30')])))
    s.add(rect(8, 6, 234, 22, 11, fill='#FFFFFF', op=0.08))
    save_mg(s, 'counterPlate')

def popup_panel():
    s = Svg(900, 620)
    panel(s, 0, 0, 900, 610, 40, header=('#8E3FD0', '#4A1A86'), header_h=120)
    save_mg(s, 'popupPanel')

def rays():
    s = Svg(520, 520)
    s.add(circle(260, 260, 250, fill=s.rad([(0, '#FFF6C8', 0.9), (0.4, '#FFD54A', 0.35), (1, '#FFD54A', 0)])))
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 9)
        s.add(poly([(260, 260), (260 + 250 * math.cos(a0), 260 + 250 * math.sin(a0)), (260 + 250 * math.cos(a1), 260 + 250 * math.sin(a1))],
                   fill='#FFF3B8', op=0.28))
    save_mg(s, 'rays')

def icons():
    for name, (t, m, d) in GEMS.items():
        s = Svg(96, 96)
        s.add(ellipse(48, 88, 30, 5, fill='#000000', op=0.25))
        s.add(gem_shape(s, 48, 46, 42, t, m, d))
        save_mg(s, 'icon' + name)
    # gold: a stack of bars
    s = Svg(96, 96)
    s.add(ellipse(48, 86, 40, 7, fill='#000000', op=0.3))
    def bar(x, y):
        s.add(poly([(x, y + 22), (x + 10, y), (x + 44, y), (x + 54, y + 22)], fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
        s.add(poly([(x + 12, y + 4), (x + 42, y + 4), (x + 38, y + 10), (x + 16, y + 10)], fill='#FFFFFF', op=0.45))
    bar(4, 58); bar(38, 58); bar(21, 36)
    s.add(sparkle(70, 28, 10, '#FFFFFF'))
    save_mg(s, 'iconGold')
    # energy: a lightning bolt
    s = Svg(96, 96)
    s.add(poly([(58, 4), (18, 54), (44, 54), (34, 92), (78, 38), (50, 38), (64, 4)], fill=s.lin([(0, '#FFF59A'), (0.5, '#FFC21A'), (1, '#E07A00')]),
               stroke='#7A3E00', sw=3))
    s.add(poly([(56, 10), (28, 48), (40, 48)], fill='#FFFFFF', op=0.5))
    save_mg(s, 'iconEnergy')
    # life: a heart
    s = Svg(96, 96)
    s.add(path(suit_path('heart', 6, 8, 84), fill=s.lin([(0, '#FF8AA0'), (0.5, '#F02848'), (1, '#9A0A22')]), stroke='#6A0616', sw=3))
    s.add(ellipse(30, 28, 10, 6, fill='#FFFFFF', op=0.55))
    save_mg(s, 'iconLife')
    # money: a green banknote with a dollar
    s = Svg(96, 96)
    s.add(rect(6, 24, 84, 52, 8, fill='#1F6A2A', extra=' transform="rotate(-12 48 50)"'))
    s.add(rect(6, 20, 84, 52, 8, fill=s.lin([(0, '#9BE58A'), (1, '#2E9A3E')]), stroke='#17501F', sw=3))
    s.add(circle(48, 46, 16, fill='#DFF7D6', stroke='#17501F', sw=2))
    s.add(path('M54 38 Q48 34 43 38 Q40 42 46 45 Q54 48 51 53 Q47 57 41 53 M48 32 V60', stroke='#17501F', sw=3))
    save_mg(s, 'iconMoney')
    # star
    s = Svg(96, 96)
    s.add(poly(star_pts(48, 50, 44, 19), fill=s.lin([(0, '#FFF3B8'), (0.5, '#FFC93C'), (1, '#D07A00')]), stroke='#7A4A08', sw=3))
    s.add(poly(star_pts(44, 44, 14, 6), fill='#FFFFFF', op=0.45))
    save_mg(s, 'iconStar')
    s = Svg(96, 96); s.add(coin_shape(s, 48, 46, 44)); save_mg(s, 'iconCoin')
    s = Svg(96, 96); s.add(gem_shape(s, 48, 46, 42, '#FFFFFF', '#BDEBFF', '#5AA8D8')); save_mg(s, 'iconDiamond')

def frame():
    backdrop('bgFrame', '#3B2A7A', '#0E0A26')
    counter_plate()
    popup_panel()
    rays()
    icons()

def arc_pt(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy - r * math.sin(a))

def fortune():
    backdrop('bgFortune', '#6A2A9A', '#1A0630', rays='#FFE27A', seed=5)
    C, R = 410, 410
    # one piece: a wedge pointing left, cut to its own box (the apex is the middle of
    # the right edge), white so that the piece's colour tints it
    s = Svg(410, 314)
    ax, ay = 410, 157
    a0, a1 = 157.5, 202.5
    p0, p1 = arc_pt(ax, ay, R, a0), arc_pt(ax, ay, R, a1)
    d = 'M%g %g L%g %g A%g %g 0 0 0 %g %g Z' % (ax, ay, p0[0], p0[1], R, R, p1[0], p1[1])
    s.add(path(d, fill=s.rad([(0, '#B8B8B8'), (0.55, '#EDEDED'), (0.9, '#FFFFFF'), (1, '#D0D0D0')], ax, ay, R, user=True)))
    q0, q1 = arc_pt(ax, ay, R * 0.96, a0 + 4), arc_pt(ax, ay, R * 0.96, a1 - 4)
    q2, q3 = arc_pt(ax, ay, R * 0.70, a1 - 6), arc_pt(ax, ay, R * 0.70, a0 + 6)
    s.add(path('M%g %g A%g %g 0 0 0 %g %g L%g %g A%g %g 0 0 1 %g %g Z' % (q0[0], q0[1], R * 0.96, R * 0.96, q1[0], q1[1], q2[0], q2[1], R * 0.7, R * 0.7, q3[0], q3[1]),
               fill='#FFFFFF', op=0.18))
    save_mg(s, 'fwPiece')
    # what turns with the pieces: gold dividers, the pegs the pointer ticks on, an inner ring
    s = Svg(820, 820)
    for k in range(8):
        ang = 22.5 + 45 * k
        i0, o0 = arc_pt(C, C, 92, ang), arc_pt(C, C, 402, ang)
        s.add(path('M%g %g L%g %g' % (i0[0], i0[1], o0[0], o0[1]), stroke='#7A4A08', sw=9))
        s.add(path('M%g %g L%g %g' % (i0[0], i0[1], o0[0], o0[1]), stroke=s.lin(GOLD_H, 0, 0, 1, 0), sw=5))
    s.add(circle(C, C, 404, stroke='#7A4A08', sw=8))
    s.add(circle(C, C, 404, stroke=s.lin(GOLD), sw=4))
    s.add(circle(C, C, 96, fill='#000000', op=0.15))
    for k in range(8):
        x, y = arc_pt(C, C, 384, 22.5 + 45 * k)
        s.add(circle(x + 2, y + 3, 13, fill='#000000', op=0.35))
        s.add(circle(x, y, 13, fill=s.rad([(0, '#FFFBE0'), (0.45, '#F5C241'), (1, '#8A5208')], 0.35, 0.3, 0.7)))
    save_mg(s, 'fwPegs')
    # the fixed rim with its lights, open in the middle
    s = Svg(940, 940)
    c = 470
    s.add(circle(c, c, 440, stroke='#3A2205', sw=66))
    s.add(circle(c, c, 440, stroke=s.lin([(0, '#FFF3B8'), (0.3, '#F5C241'), (0.7, '#C98A17'), (1, '#7A4A08')]), sw=58))
    s.add(circle(c, c, 468, stroke='#FFF6CF', sw=3, op=0.6))
    s.add(circle(c, c, 410, stroke='#5A3408', sw=6))
    for k in range(24):
        x, y = arc_pt(c, c, 440, 7.5 + 15 * k)
        on = k % 2 == 0
        s.add(circle(x, y, 20, fill=s.rad([(0, '#FFFFFF', 0.9 if on else 0.5), (1, '#FFE27A', 0)])))
        s.add(circle(x, y, 10, fill=s.rad([(0, '#FFFFFF'), (0.5, '#FFF3B8' if on else '#FFB23A'), (1, '#C98A17')], 0.4, 0.35, 0.7)))
    save_mg(s, 'fwRim')
    # the hub
    s = Svg(190, 190)
    s.add(circle(97, 100, 88, fill='#000000', op=0.35))
    s.add(circle(95, 95, 88, fill=s.lin(GOLD)))
    s.add(circle(95, 95, 72, fill=s.rad([(0, '#FF6A6A'), (0.6, '#D01E2E'), (1, '#6A0612')], 0.4, 0.35, 0.7)))
    s.add(poly(star_pts(95, 97, 50, 22), fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(ellipse(72, 62, 26, 12, fill='#FFFFFF', op=0.45))
    save_mg(s, 'fwHub')
    # the pointer, tip down, turning about its top
    s = Svg(110, 160)
    d = 'M55 154 C40 120 14 84 14 54 C14 28 32 8 55 8 C78 8 96 28 96 54 C96 84 70 120 55 154 Z'
    s.add(path(d, fill='#000000', op=0.35, extra=' transform="translate(3 4)"'))
    s.add(path(d, fill=s.lin(GOLD), stroke='#5A3408', sw=3))
    d2 = 'M55 138 C44 112 24 82 24 56 C24 36 38 20 55 20 C72 20 86 36 86 56 C86 82 66 112 55 138 Z'
    s.add(path(d2, fill=s.lin([(0, '#FF7A6A'), (0.5, '#E0222E'), (1, '#7A0612')])))
    s.add(circle(55, 52, 15, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(ellipse(42, 38, 10, 6, fill='#FFFFFF', op=0.6))
    save_mg(s, 'fwPointer')
    s = Svg(900, 900)
    s.add(circle(450, 450, 440, fill=s.rad([(0.7, '#000000', 0.55), (1, '#000000', 0)])))
    save_mg(s, 'fwShadow')
    s = Svg(420, 200)
    panel(s, 0, 0, 420, 194, 30, header=('#C2303F', '#7A1524'), header_h=56)
    save_mg(s, 'headerPlate')
    s = Svg(380, 150)
    s.add(rect(6, 14, 368, 134, 60, fill='#000000', op=0.35))
    s.add(rect(0, 0, 380, 140, 64, fill=s.lin(GOLD)))
    s.add(rect(8, 8, 364, 124, 56, fill=s.lin([(0, '#FFB03A'), (0.5, '#F0521E'), (1, '#A8220A')])))
    s.add(rect(18, 12, 344, 52, 26, fill='#FFFFFF', op=0.3))
    save_mg(s, 'spinButton')
    s = Svg(130, 130)
    s.add(circle(65, 68, 60, fill='#000000', op=0.3))
    s.add(circle(65, 65, 60, fill=s.lin(GOLD)))
    cols = ['#E8413C', '#8E44D8', '#FF9A1F', '#2F86E8', '#34C45A', '#F0508C', '#FFD23A', '#1FB8B0']
    for k in range(8):
        pa, pb = arc_pt(65, 65, 52, 45 * k), arc_pt(65, 65, 52, 45 * k + 45)
        s.add(path('M65 65 L%g %g A52 52 0 0 0 %g %g Z' % (pa[0], pa[1], pb[0], pb[1]), fill=cols[k]))
    s.add(circle(65, 65, 14, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(path('M65 2 L56 20 L74 20 Z', fill='#E0222E', stroke='#5A3408', sw=2))
    save_mg(s, 'fwIcon')

def knife():
    backdrop('bgKnife', '#7A2A1A', '#1E0806', rays='#FFC27A', seed=9)
    # the knife, blade up: steel with an edge light, a guard and a wooden grip
    s = Svg(60, 240)
    s.add(path('M30 4 C44 30 46 70 44 140 H16 C14 70 16 30 30 4 Z', fill=s.lin([(0, '#F4F8FF'), (0.5, '#B8C4D6'), (1, '#6A7890')], 0, 0, 1, 0),
               stroke='#3A4456', sw=2))
    s.add(path('M30 10 C36 40 37 80 36 138', stroke='#FFFFFF', sw=3, op=0.7))
    s.add(rect(6, 138, 48, 16, 6, fill=s.lin(GOLD), stroke='#5A3408', sw=2))
    s.add(rect(16, 152, 28, 80, 10, fill=s.lin([(0, '#8A4A20'), (0.5, '#C07A3A'), (1, '#5A2C10')], 0, 0, 1, 0), stroke='#3A1A06', sw=2))
    for y in (170, 190, 210):
        s.add(path('M18 %d H42' % y, stroke='#3A1A06', sw=2, op=0.5))
    s.add(circle(30, 232, 6, fill=s.lin(GOLD), stroke='#5A3408', sw=1.5))
    save_mg(s, 'khKnife')
    # the wooden ring round the prize wheel, open in the middle
    s = Svg(720, 720)
    c = 360
    s.add(circle(c, c, 345, stroke='#2A1206', sw=40))
    s.add(circle(c, c, 345, stroke=s.lin([(0, '#D89A5A'), (0.5, '#9A5A28'), (1, '#5A2C10')]), sw=32))
    for k in range(16):
        x, y = arc_pt(c, c, 345, 11.25 + 22.5 * k)
        s.add(circle(x, y, 7, fill=s.rad([(0, '#FFFBE0'), (0.5, '#F5C241'), (1, '#8A5208')], 0.35, 0.3, 0.7)))
    s.add(circle(c, c, 328, stroke='#2A1206', sw=4, op=0.8))
    save_mg(s, 'khRing')
    s = Svg(150, 150)
    s.add(circle(77, 80, 66, fill='#000000', op=0.35))
    s.add(circle(75, 75, 66, fill=s.lin([(0, '#D89A5A'), (1, '#5A2C10')]), stroke='#2A1206', sw=4))
    for r in (50, 36, 22):
        s.add(circle(75, 75, r, stroke='#3A1A06', sw=3, op=0.55))
    s.add(circle(75, 75, 12, fill=s.lin(GOLD), stroke='#5A3408', sw=2))
    save_mg(s, 'khHub')
    # the stand the wheel is mounted on
    s = Svg(420, 360)
    s.add(ellipse(210, 340, 190, 18, fill='#000000', op=0.4))
    s.add(poly([(170, 40), (250, 40), (300, 320), (120, 320)], fill=s.lin([(0, '#A8672E'), (1, '#4A2408')], 0, 0, 1, 0), stroke='#2A1206', sw=4))
    s.add(rect(60, 300, 300, 44, 14, fill=s.lin([(0, '#C07A3A'), (1, '#5A2C10')]), stroke='#2A1206', sw=4))
    s.add(rect(70, 304, 280, 12, 6, fill='#FFFFFF', op=0.15))
    save_mg(s, 'khStand')
    s = Svg(130, 130)
    s.add(circle(65, 68, 60, fill='#000000', op=0.3))
    s.add(circle(65, 65, 60, fill=s.lin([(0, '#D89A5A'), (1, '#5A2C10')])))
    s.add(circle(65, 65, 40, fill='#E8413C'))
    s.add(circle(65, 65, 22, fill='#FFFFFF'))
    s.add(circle(65, 65, 9, fill='#E8413C'))
    s.add(group([path('M65 8 L72 60 H58 Z', fill='#D0D8E6', stroke='#3A4456', sw=2), rect(55, 60, 20, 8, 3, fill='#F5C241'),
                 rect(59, 68, 12, 40, 4, fill='#8A4A20')], transform='rotate(28 65 65)'))
    save_mg(s, 'khIcon')

def coin_drop():
    backdrop('bgCoin', '#1A4A8A', '#06122E', rays='#9AD8FF', seed=13)
    # the board: a framed glass face the pins stand on
    s = Svg(900, 890)
    panel(s, 0, 0, 900, 880, 44, body=[(0, '#1E3A7A'), (1, '#0A1638')])
    for i in range(14):
        s.add(path('M%d 40 L%d 840' % (60 + i * 60, 60 + i * 60), stroke='#FFFFFF', sw=1, op=0.04))
    s.add(rect(24, 24, 852, 300, 30, fill=s.lin([(0, '#FFFFFF', 0.10), (1, '#FFFFFF', 0)])))
    save_mg(s, 'cdBoard')
    s = Svg(28, 28)
    s.add(circle(15, 16, 12, fill='#000000', op=0.4))
    s.add(circle(14, 14, 12, fill=s.rad([(0, '#FFFBE0'), (0.45, '#F5C241'), (1, '#8A5208')], 0.35, 0.3, 0.7)))
    save_mg(s, 'cdPin')
    s = Svg(20, 200)
    s.add(rect(2, 10, 16, 190, 6, fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#5A3408', sw=2))
    s.add(circle(10, 10, 9, fill=s.rad([(0, '#FFFBE0'), (0.45, '#F5C241'), (1, '#8A5208')], 0.35, 0.3, 0.7)))
    save_mg(s, 'cdDivider')
    s = Svg(84, 84)
    s.add(circle(44, 46, 38, fill='#000000', op=0.35))
    s.add(coin_shape(s, 42, 42, 38))
    save_mg(s, 'cdCoin')
    cols = ['#E8413C', '#FF9A1F', '#34C45A', '#2F86E8', '#8E44D8']
    for i, col in enumerate(cols):
        s = Svg(160, 190)
        s.add(rect(4, 10, 152, 176, 18, fill=s.lin([(0, shade(col, 1.35)), (1, shade(col, 0.45))])))
        s.add(rect(4, 10, 152, 176, 18, stroke='#FFFFFF', sw=3, op=0.25))
        s.add(rect(14, 120, 132, 56, 14, fill='#000000', op=0.35))
        save_mg(s, 'cdSlot%d' % (i + 1))
    s = Svg(130, 130)
    s.add(circle(65, 68, 60, fill='#000000', op=0.3))
    s.add(circle(65, 65, 60, fill=s.lin([(0, '#2E5FB0'), (1, '#0A1638')]), stroke=s.lin(GOLD), sw=5))
    for (x, y) in [(40, 50), (65, 40), (90, 50), (52, 72), (78, 72)]:
        s.add(circle(x, y, 5, fill='#F5C241'))
    s.add(coin_shape(s, 65, 95, 18))
    save_mg(s, 'cdIcon')

def claw():
    backdrop('bgClaw', '#7A1A6A', '#1E0620', rays='#FF9AE8', seed=17)
    # the cabinet: a lit glass box with a floor; the claw and the pile sit inside
    s = Svg(1100, 980)
    s.add(rect(10, 20, 1080, 960, 40, fill='#000000', op=0.4))
    s.add(rect(0, 0, 1100, 960, 44, fill=s.lin([(0, '#FF7ACB'), (0.5, '#C0207E'), (1, '#5A0636')])))
    s.add(rect(30, 110, 1040, 790, 20, fill=s.lin([(0, '#2A1A5A'), (1, '#0C0826')])))
    s.add(rect(30, 110, 1040, 790, 20, stroke='#FFFFFF', sw=3, op=0.3))
    s.add(poly([(60, 130), (300, 130), (140, 880), (60, 880)], fill='#FFFFFF', op=0.05))
    for k in range(14):
        x = 70 + k * 74
        s.add(circle(x, 60, 14, fill=s.rad([(0, '#FFFFFF'), (0.5, '#FFF3B8' if k % 2 else '#FFB0E0'), (1, '#C0207E')], 0.4, 0.35, 0.7)))
    s.add(rect(30, 880, 1040, 40, 10, fill=s.lin([(0, '#8A5A2A'), (1, '#3A200A')])))
    save_mg(s, 'ccCabinet')
    s = Svg(180, 90)
    s.add(rect(10, 10, 160, 76, 24, fill='#000000', op=0.35))
    s.add(rect(6, 4, 168, 76, 24, fill=s.lin([(0, '#E8EEF8'), (0.5, '#9AA8C0'), (1, '#4A5670')]), stroke='#2A3246', sw=3))
    s.add(circle(90, 42, 20, fill=s.lin(GOLD), stroke='#5A3408', sw=2))
    s.add(rect(20, 10, 140, 20, 10, fill='#FFFFFF', op=0.35))
    save_mg(s, 'ccHub')
    s = Svg(24, 600)
    s.add(rect(8, 0, 8, 600, 4, fill=s.lin([(0, '#C8D0E0'), (1, '#6A7890')], 0, 0, 1, 0)))
    save_mg(s, 'ccCable')
    # one arm, hanging from its top: a bar and a hook turning inward (the left arm; the right one mirrors it)
    for name, flip in (('ccArmL', False), ('ccArmR', True)):
        s = Svg(90, 230)
        d = 'M30 4 L52 4 L60 180 L86 214 L70 226 L36 190 Z'
        if flip:
            d = 'M60 4 L38 4 L30 180 L4 214 L20 226 L54 190 Z'
        s.add(path(d, fill=s.lin([(0, '#F0F4FA'), (0.5, '#A8B4CA'), (1, '#566280')], 0, 0, 1, 0), stroke='#2A3246', sw=3))
        s.add(circle(41 if not flip else 49, 14, 9, fill=s.lin(GOLD), stroke='#5A3408', sw=2))
        save_mg(s, name)
    for name, pts in (('ccArrowL', [(20, 55), (80, 15), (80, 95)]), ('ccArrowR', [(90, 55), (30, 15), (30, 95)])):
        s = Svg(110, 115)
        s.add(circle(55, 60, 52, fill='#000000', op=0.35))
        s.add(circle(55, 55, 52, fill=s.lin(GOLD)))
        s.add(circle(55, 55, 45, fill=s.lin([(0, '#7ACBFF'), (1, '#1A5AB0')])))
        s.add(poly(pts, fill='#FFFFFF', stroke='#0A2A5A', sw=3))
        save_mg(s, name)
    s = Svg(130, 130)
    s.add(circle(65, 68, 60, fill='#000000', op=0.3))
    s.add(circle(65, 65, 60, fill=s.lin([(0, '#FF7ACB'), (1, '#5A0636')]), stroke=s.lin(GOLD), sw=5))
    s.add(rect(61, 12, 8, 40, 3, fill='#C8D0E0'))
    s.add(rect(44, 48, 42, 18, 8, fill='#C8D0E0', stroke='#2A3246', sw=2))
    s.add(path('M48 66 L38 96 L48 104 M82 66 L92 96 L82 104', stroke='#C8D0E0', sw=7))
    s.add(gem_shape(s, 65, 100, 14, *GEMS['Gem1']))
    save_mg(s, 'ccIcon')

if __name__ == '__main__':
    import sys
    groups = {'frame': frame, 'fortune': fortune, 'knife': knife, 'coin': coin_drop, 'claw': claw}
    for name in (sys.argv[1:] or groups.keys()):
        groups[name]()
