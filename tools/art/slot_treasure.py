"""The slot machine's cabinet, reels, lever and symbols, and the treasure room's boxes, key and prizes."""
from common import *
import random

SLOT = 'SlotMachine'
HUNT = 'TreasureHunt'

RED = [(0, '#FF7A6A'), (0.45, '#E0202E'), (1, '#7A0A12')]
ICON = 140  # symbol pictures are square

# ---- symbols ----

def cherry():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    s.add(path('M48 92 Q56 48 84 24', stroke='#2E6B14', sw=7))
    s.add(path('M96 96 Q94 56 84 24', stroke='#2E6B14', sw=7))
    s.add(path('M84 24 Q110 10 126 30 Q104 44 84 24 Z', fill=s.lin([(0, '#8BE05A'), (1, '#2E8A1E')]), stroke='#1E5A10', sw=2))
    for (x, y) in [(44, 98), (96, 102)]:
        s.add(circle(x, y, 28, fill=s.rad([(0, '#FFB0B0'), (0.35, '#E8182C'), (1, '#6A0410')], 0.38, 0.32, 0.75)))
        s.add(ellipse(x - 10, y - 12, 9, 6, fill='#FFFFFF', op=0.75))
    save(s, SLOT + '/cherry')

def lemon():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    s.add(path('M14 72 Q20 24 70 22 Q120 24 126 72 Q120 118 70 120 Q20 118 14 72 Z',
               fill=s.rad([(0, '#FFFBC8'), (0.45, '#FFE02E'), (1, '#C79A00')], 0.38, 0.32, 0.8), stroke='#9A7400', sw=3))
    s.add(path('M10 72 L18 66 L18 78 Z', fill='#C79A00'))
    s.add(path('M130 72 L122 66 L122 78 Z', fill='#C79A00'))
    s.add(ellipse(50, 50, 20, 10, fill='#FFFFFF', op=0.6))
    save(s, SLOT + '/lemon')

def bell():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    s.add(circle(70, 18, 9, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(path('M70 22 Q36 24 34 62 Q32 92 14 104 H126 Q108 92 106 62 Q104 24 70 22 Z', fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#7A4A08', sw=4))
    s.add(rect(10, 100, 120, 14, 7, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(circle(70, 118, 10, fill='#7A4A08'))
    s.add(path('M52 36 Q44 56 44 84', stroke='#FFFFFF', sw=6, op=0.5))
    save(s, SLOT + '/bell')

def bar():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    for y in (16, 92):
        s.add(rect(14, y, 112, 22, 6, fill=s.lin([(0, '#3A3A4A'), (1, '#0A0A12')]), stroke=s.lin(GOLD), sw=3))
    s.add(rect(6, 42, 128, 46, 8, fill=s.lin([(0, '#E0202E'), (1, '#5A0810')]), stroke=s.lin(GOLD), sw=4))
    s.add(text('BAR', 70, 51, 28, '#FFE48A', anchor='middle', outline='#3A1204'))
    save(s, SLOT + '/bar')

def seven():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    d = 'M22 16 H118 V38 Q82 72 70 122 H38 Q50 74 84 42 H22 Z'
    s.add(path(d, fill='#5A0810', extra=' transform="translate(4 5)"'))
    s.add(path(d, fill=s.lin(RED), stroke=s.lin(GOLD), sw=6))
    s.add(path('M30 22 H108', stroke='#FFFFFF', sw=4, op=0.45))
    save(s, SLOT + '/seven')

def gem_symbol():
    s = Svg(ICON, ICON)
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    s.add(gem_shape(s, 70, 68, 56, '#FFB6F0', '#D03AB8', '#5A0A50'))
    save(s, SLOT + '/gem')

def diamond_symbol():
    s = Svg(ICON, ICON)
    s.add(circle(70, 66, 64, fill=s.rad([(0, '#BFF4FF', 0.6), (1, '#BFF4FF', 0)])))
    s.add(ellipse(70, 128, 46, 7, fill='#000000', op=0.25))
    s.add(gem_shape(s, 70, 66, 58, '#E6FBFF', '#38C8F0', '#0B4A86'))
    s.add(sparkle(116, 24, 14))
    s.add(sparkle(22, 40, 9))
    save(s, SLOT + '/diamond')

# ---- cabinet ----
# The cabinet is 1040 x 860; the win line is at y 380 and the windows are 230 x 420
# centred on x 260, 520 and 780. The reels are drawn between the back and the front.
CAB_W, CAB_H = 1040, 860
WIN_W, WIN_H, WIN_Y = 230, 420, 380
WIN_X = (260, 520, 780)

def cabinet_back():
    s = Svg(CAB_W, CAB_H)
    s.add(rect(20, 30, CAB_W - 40, CAB_H - 30, 40, fill='#000000', op=0.4))
    s.add(rect(40, 120, CAB_W - 80, CAB_H - 160, 20, fill='#1A0508'))
    save(s, SLOT + '/cabinetBack')

def cabinet_front():
    s = Svg(CAB_W, CAB_H)
    body = rounded_rect_path(10, 100, CAB_W - 20, CAB_H - 110, 46)
    holes = ''.join(rounded_rect_path(x - WIN_W / 2, WIN_Y - WIN_H / 2, WIN_W, WIN_H, 14) for x in WIN_X)
    s.add(path(body + ' ' + holes, fill=s.lin(GOLD), extra=' fill-rule="evenodd"'))
    inner = rounded_rect_path(24, 114, CAB_W - 48, CAB_H - 138, 36)
    s.add(path(inner + ' ' + holes, fill=s.lin([(0, '#B0142A'), (0.5, '#7A0818'), (1, '#3E020A')]), extra=' fill-rule="evenodd"'))
    # a darker panel under the windows for the pull button
    s.add(rect(60, 640, CAB_W - 120, 170, 26, fill='#2A0208', op=0.55))
    s.add(rect(60, 640, CAB_W - 120, 170, 26, stroke=s.lin(GOLD), sw=4))
    for x in WIN_X:
        x0, y0 = x - WIN_W / 2, WIN_Y - WIN_H / 2
        # the drum's curve: dark at the top and bottom edges of the window
        s.add(rect(x0, y0, WIN_W, WIN_H, 14, fill=s.lin([(0, '#000000', 0.55), (0.22, '#000000', 0), (0.78, '#000000', 0), (1, '#000000', 0.55)])))
        s.add(rect(x0 - 8, y0 - 8, WIN_W + 16, WIN_H + 16, 20, stroke=s.lin(GOLD_H, 0, 0, 1, 0), sw=12))
        s.add(rect(x0 - 2, y0 - 2, WIN_W + 4, WIN_H + 4, 15, stroke='#3A1204', sw=3))
    # win line markers at both sides
    for x, d in ((WIN_X[0] - WIN_W / 2 - 30, 1), (WIN_X[2] + WIN_W / 2 + 30, -1)):
        s.add(poly([(x - 16 * d, WIN_Y - 22), (x + 14 * d, WIN_Y), (x - 16 * d, WIN_Y + 22)], fill=s.lin(GOLD), stroke='#5A2A04', sw=3))
    s.add(rect(WIN_X[0] - WIN_W / 2 - 4, WIN_Y - 2, WIN_X[2] - WIN_X[0] + WIN_W + 8, 4, fill='#FFE48A', op=0.35))
    # marquee with bulbs
    s.add(path('M80 150 Q80 10 520 10 Q960 10 960 150 Z', fill=s.lin([(0, '#FFE27A'), (1, '#B5770F')]), stroke='#5A2A04', sw=4))
    s.add(path('M104 146 Q104 32 520 32 Q936 32 936 146 Z', fill=s.lin([(0, '#3A0E6E'), (1, '#12042E')])))
    for i in range(17):
        t = i / 16.0
        a = math.pi * (1 - t)
        bx, by = 520 + 428 * math.cos(a), 150 - 128 * math.sin(a)
        s.add(circle(bx, by, 10, fill='#FFFFFF', op=0.4))
        s.add(circle(bx, by, 7, fill=s.rad([(0, '#FFFFFF'), (1, '#FFC93C')])))
    s.add(text('LUCKY SLOTS', 520, 66, 54, '#FFE48A', anchor='middle', outline='#6A1A04'))
    save(s, SLOT + '/cabinetFront')

def reel_back():
    s = Svg(WIN_W, WIN_H)
    s.add(rect(0, 0, WIN_W, WIN_H, 0, fill=s.lin([(0, '#B8B0A0'), (0.3, '#FFFDF6'), (0.5, '#FFFFFF'), (0.7, '#FFFDF6'), (1, '#B8B0A0')])))
    save(s, SLOT + '/reelBack')

def reel_streak():
    # Drawn over a spinning reel: soft vertical smears read as speed.
    s = Svg(WIN_W, WIN_H)
    rnd = random.Random(5)
    s.add(rect(0, 0, WIN_W, WIN_H, fill='#FFFFFF', op=0.28))
    for _ in range(18):
        x = rnd.uniform(20, WIN_W - 20)
        w = rnd.uniform(6, 22)
        col = rnd.choice(['#E0202E', '#FFD23F', '#38C8F0', '#FFFFFF', '#2E8A1E'])
        s.add(rect(x, 0, w, WIN_H, w / 2, fill=s.lin([(0, col, 0), (0.5, col, 0.35), (1, col, 0)])))
    save(s, SLOT + '/reelStreak')

def lever():
    s = Svg(90, 200)
    s.add(rect(10, 20, 70, 160, 20, fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#5A2A04', sw=4))
    s.add(circle(45, 100, 24, fill=s.rad([(0, '#888888'), (1, '#222222')])))
    save(s, SLOT + '/leverMount')
    s = Svg(40, 300)
    s.add(rect(8, 0, 24, 300, 12, fill=s.lin([(0, '#777777'), (0.4, '#F4F4F4'), (1, '#555555')], 0, 0, 1, 0), stroke='#333333', sw=2))
    save(s, SLOT + '/leverArm')
    s = Svg(110, 110)
    s.add(circle(55, 60, 46, fill='#000000', op=0.3))
    s.add(circle(55, 55, 46, fill=s.rad([(0, '#FFB0B0'), (0.4, '#E8182C'), (1, '#6A0410')], 0.38, 0.32, 0.75)))
    s.add(ellipse(40, 36, 14, 9, fill='#FFFFFF', op=0.7))
    save(s, SLOT + '/leverKnob')

def pay_panel():
    s = Svg(390, 760)
    panel(s, 0, 0, 390, 750, 30, header=('#D98A12', '#8A4C05'), header_h=90, body=[(0, '#3A0E6E'), (1, '#12042E')])
    s.add(text('PAYS', 195, 26, 40, '#FFF3B8', anchor='middle', outline='#5A2A04'))
    save(s, SLOT + '/payPanel')

def slot_bg():
    s = Svg(1920, 1080)
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0, '#5A1A8E'), (0.6, '#2A0A4E'), (1, '#0A0218')], 0.55, 0.45, 0.8)))
    rnd = random.Random(11)
    for _ in range(70):
        x, y, r = rnd.uniform(0, 1920), rnd.uniform(0, 1080), rnd.uniform(2, 6)
        s.add(circle(x, y, r * 3, fill='#FFD27A', op=0.06))
        s.add(circle(x, y, r, fill='#FFE9A0', op=0.35))
    for i in range(20):
        a0, a1 = math.radians(i * 18), math.radians(i * 18 + 8)
        s.add(poly([(1060, 520), (1060 + 1500 * math.cos(a0), 520 + 1500 * math.sin(a0)), (1060 + 1500 * math.cos(a1), 520 + 1500 * math.sin(a1))], fill='#FFD27A', op=0.04))
    save(s, SLOT + '/background')

# ---- treasure room ----

def room():
    s = Svg(1920, 1080)
    s.add(rect(0, 0, 1920, 1080, fill=s.lin([(0, '#2A2436'), (1, '#15111E')])))
    rnd = random.Random(4)
    # stone blocks
    for row in range(12):
        y = row * 72
        off = 60 if row % 2 else 0
        for col in range(-1, 17):
            x = col * 120 + off
            tone = rnd.choice(['#3A3248', '#342C42', '#40384E', '#2E283A'])
            s.add(rect(x + 3, y + 3, 114, 66, 8, fill=tone))
            s.add(rect(x + 6, y + 6, 108, 18, 6, fill='#FFFFFF', op=0.04))
    # floor boards
    s.add(rect(0, 860, 1920, 220, fill=s.lin([(0, '#5A3418'), (1, '#2A1608')])))
    for i in range(13):
        s.add(path('M%d 860 L%d 1080' % (i * 160, i * 160 - 60 + (i - 6) * 30), stroke='#1A0C04', sw=4, op=0.6))
    s.add(rect(0, 852, 1920, 12, fill='#1A0C04', op=0.7))
    # warm light from two torches
    for x in (150, 1770):
        s.add(circle(x, 340, 420, fill=s.rad([(0, '#FFB347', 0.35), (1, '#FFB347', 0)])))
        s.add(rect(x - 14, 360, 28, 120, 6, fill=s.lin([(0, '#7A4A20'), (1, '#3A1E08')], 0, 0, 1, 0)))
        s.add(rect(x - 26, 350, 52, 22, 6, fill=s.lin(GOLD)))
        s.add(path('M%g 352 Q%g 300 %g 250 Q%g 300 %g 352 Z' % (x - 24, x - 30, x, x + 30, x + 24), fill=s.lin([(0, '#FFF3B8'), (0.5, '#FFB347'), (1, '#E0401A')], 0, 1, 0, 0)))
        s.add(path('M%g 350 Q%g 320 %g 288 Q%g 320 %g 350 Z' % (x - 11, x - 14, x, x + 14, x + 11), fill='#FFFBE6', op=0.9))
    # dim vignette
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0, '#000000', 0), (0.7, '#000000', 0.15), (1, '#000000', 0.6)], 0.5, 0.5, 0.75)))
    save(s, HUNT + '/room')

WOOD = [(0, '#B8783A'), (1, '#5A3010')]

def lootbox():
    # body: the chest below the lid line, with its dark inside at the top
    s = Svg(240, 150)
    s.add(ellipse(120, 142, 110, 8, fill='#000000', op=0.35))
    s.add(rect(14, 10, 212, 30, 10, fill='#140800'))
    s.add(rect(24, 14, 192, 18, 8, fill=s.lin([(0, '#2A1404'), (1, '#000000')])))
    s.add(rect(10, 24, 220, 112, 10, fill=s.lin(WOOD), stroke='#3A1E08', sw=4))
    for y in (62, 98):
        s.add(path('M14 %d H226' % y, stroke='#3A1E08', sw=2, op=0.45))
    for x in (38, 180):
        s.add(rect(x, 24, 22, 112, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#7A4A08', sw=2))
    s.add(rect(6, 20, 228, 14, 4, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(rect(98, 28, 44, 46, 8, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(circle(120, 46, 7, fill='#3A2004'))
    s.add(path('M120 50 V62', stroke='#3A2004', sw=6))
    save(s, HUNT + '/lootboxBody')
    # lid, its hinge along the bottom edge
    s = Svg(240, 100)
    s.add(path('M12 96 V62 Q12 8 120 8 Q228 8 228 62 V96 Z', fill=s.lin(WOOD), stroke='#3A1E08', sw=4))
    s.add(path('M34 34 Q120 4 206 34', stroke='#FFFFFF', sw=6, op=0.16))
    for x in (38, 180):
        s.add(rect(x, 12, 22, 84, 4, fill=s.lin(GOLD_H, 0, 0, 1, 0), stroke='#7A4A08', sw=2))
    s.add(rect(6, 84, 228, 14, 4, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    s.add(rect(100, 60, 40, 36, 8, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    save(s, HUNT + '/lootboxLid')
    # the lid swung open, seen from the front: its inside, wider at the top edge
    s = Svg(260, 110)
    s.add(path('M16 106 L4 14 Q4 4 16 4 H244 Q256 4 256 14 L244 106 Z', fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(path('M28 100 L20 20 H240 L232 100 Z', fill=s.lin([(0, '#4A2408'), (1, '#7A4A1E')])))
    for x in (70, 130, 190):
        s.add(path('M%d 22 L%d 98' % (x, x + (x - 130) * -0.05), stroke='#2A1404', sw=3, op=0.5))
    s.add(path('M28 100 L20 20 H240 L232 100 Z', fill=s.lin([(0, '#FFE9A0', 0), (1, '#FFE9A0', 0.35)])))
    save(s, HUNT + '/lootboxLidOpen')
    # the light that rises out of an opened box
    s = Svg(320, 320)
    s.add(circle(160, 160, 158, fill=s.rad([(0, '#FFF6C8', 0.95), (0.35, '#FFD23F', 0.55), (1, '#FFB347', 0)])))
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 12)
        s.add(poly([(160, 160), (160 + 160 * math.cos(a0), 160 + 160 * math.sin(a0)), (160 + 160 * math.cos(a1), 160 + 160 * math.sin(a1))], fill='#FFFBE6', op=0.3))
    save(s, HUNT + '/lootboxGlow')

def key():
    s = Svg(220, 100)
    s.add(circle(52, 50, 40, fill=s.lin(GOLD), stroke='#7A4A08', sw=4))
    s.add(circle(52, 50, 18, fill='#2A2436', stroke='#7A4A08', sw=3))
    s.add(rect(86, 40, 124, 20, 6, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    for x in (160, 188):
        s.add(rect(x, 56, 16, 30, 3, fill=s.lin(GOLD), stroke='#7A4A08', sw=3))
    s.add(ellipse(40, 30, 14, 7, fill='#FFFFFF', op=0.55))
    save(s, HUNT + '/key')

def plate():
    s = Svg(620, 110)
    s.add(rect(6, 10, 608, 96, 30, fill='#000000', op=0.35))
    s.add(rect(0, 0, 610, 96, 30, fill=s.lin(GOLD)))
    s.add(rect(7, 7, 596, 82, 24, fill=s.lin([(0, '#C0242E'), (1, '#5A0810')])))
    s.add(rect(14, 12, 582, 30, 15, fill='#FFFFFF', op=0.15))
    save(s, HUNT + '/plate')

def prizes():
    # Energy, life, the four gems and money use the frame's category icons.
    def icon(name, draw):
        s = Svg(120, 120)
        s.add(ellipse(60, 110, 40, 6, fill='#000000', op=0.3))
        draw(s)
        save(s, HUNT + '/' + name)
    icon('gold', lambda s: [s.add(coin_shape(s, x, y, r)) for (x, y, r) in [(38, 80, 26), (82, 80, 26), (60, 48, 30)]])
    icon('goldSmall', lambda s: s.add(coin_shape(s, 60, 60, 40)))
    def cash(s):
        s.add(rect(8, 30, 104, 60, 10, fill=s.lin([(0, '#B6F0A0'), (1, '#3AA04A')]), stroke='#1A5A20', sw=4))
        s.add(rect(16, 38, 88, 44, 6, stroke='#1A5A20', sw=2, op=0.6))
        s.add(circle(60, 60, 20, fill='#E6FFE0'))
        s.add(path('M68 50 Q60 44 53 49 Q48 55 57 59 Q68 62 66 69 Q60 76 51 70 M60 44 V76', stroke='#1A5A20', sw=4))
    icon('cash', cash)
    def gems(s):
        for (x, y, r, c) in [(36, 78, 26, ('#FFB6C8', '#F0304A', '#7A0418')), (84, 78, 26, ('#B6E0FF', '#2F7AF0', '#0B2A86')),
                             (60, 48, 30, ('#E9B6FF', '#A64DFF', '#4B1496'))]:
            s.add(gem_shape(s, x, y, r, *c))
    icon('gems', gems)

def all_art():
    cherry(); lemon(); bell(); bar(); seven(); gem_symbol(); diamond_symbol()
    cabinet_back(); cabinet_front(); reel_back(); reel_streak(); lever(); pay_panel(); slot_bg()
    room(); lootbox(); key(); plate(); prizes()

if __name__ == '__main__':
    all_art()
