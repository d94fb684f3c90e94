from common import *

def cell():
    # Neutral: the table tints it with the card colour, blue, or red for a drawn number.
    s = Svg(96, 80)
    s.add(rect(1, 2, 94, 77, 12, fill='#000000', op=0.3))
    s.add(rect(1, 1, 94, 76, 12, fill=s.lin([(0, '#FFFFFF'), (1, '#9A9A9A')])))
    s.add(rect(5, 5, 86, 68, 9, fill=s.lin([(0, '#F4F4F4'), (1, '#C9C9C9')])))
    s.add(rect(5, 5, 86, 30, 9, fill=s.lin([(0, '#FFFFFF', 0.5), (1, '#FFFFFF', 0)])))
    s.add(rect(1, 1, 94, 76, 12, stroke='#5A5A5A', sw=1.5))
    save(s, 'cell')

def bubble():
    s = Svg(72, 72)
    s.add(circle(36, 38, 33, fill='#000000', op=0.25))
    s.add(circle(36, 36, 33, fill=s.rad([(0, '#FFFDF0'), (0.45, '#FFE066'), (0.85, '#F2A81D'), (1, '#B86D0A')], 0.4, 0.35, 0.7)))
    s.add(ellipse(26, 22, 13, 8, fill='#FFFFFF', op=0.7))
    s.add(circle(36, 36, 33, stroke='#8A4D05', sw=1.5, op=0.6))
    save(s, 'bubble')

def check_mark():
    s = Svg(64, 64)
    d = 'M10 34 L25 49 L54 14'
    s.add(path(d, stroke='#000000', sw=16, op=0.3, extra=' transform="translate(2 3)"'))
    s.add(path(d, stroke='#FFFFFF', sw=15))
    s.add(path(d, stroke=s.lin([(0, '#7BE37F'), (1, '#1E8E34')]), sw=9))
    save(s, 'checkMark')

def ball():
    # Neutral white sphere; the table tints it red for a winning ball.
    s = Svg(96, 96)
    s.add(ellipse(50, 90, 34, 5, fill='#000000', op=0.25))
    s.add(circle(48, 47, 44, fill=s.rad([(0, '#FFFFFF'), (0.5, '#F2F2F2'), (0.85, '#C4C4C4'), (1, '#8E8E8E')], 0.38, 0.32, 0.72)))
    s.add(circle(48, 47, 44, stroke='#6E6E6E', sw=1.5, op=0.7))
    s.add(ellipse(33, 26, 14, 8, fill='#FFFFFF', op=0.9, extra=' transform="rotate(-25 33 26)"'))
    save(s, 'ball')

def last_ball():
    s = Svg(128, 128)
    for i, (r, op) in enumerate([(62, 0.10), (58, 0.16), (54, 0.24)]):
        s.add(circle(64, 64, r, fill='#FFD23F', op=op))
    s.add(circle(64, 64, 50, stroke=s.lin(GOLD), sw=8))
    s.add(circle(64, 64, 45, stroke='#FFFFFF', sw=2, op=0.7))
    for a in range(0, 360, 45):
        x, y = 64 + 56 * math.cos(math.radians(a)), 64 + 56 * math.sin(math.radians(a))
        s.add(sparkle(x, y, 9 if a % 90 == 0 else 6))
    save(s, 'lastBall')

def last_ball_overlays():
    # Cell-sized overlays drawn in front of the number: a glowing rim and a theme motif in a corner.
    def frame(s, color):
        s.add(rect(2, 2, 92, 76, 12, stroke=color, sw=6, op=0.5))
        s.add(rect(4, 4, 88, 72, 10, stroke='#FFFFFF', sw=2, op=0.8))
    s = Svg(96, 80)
    frame(s, '#FFC94A')
    s.add(poly([(66, 26), (80, 4), (94, 26)], fill=s.lin([(0, '#FFE9A8'), (1, '#D39B3A')]), stroke='#7A4E12', sw=1.5))
    s.add(poly([(80, 4), (94, 26), (86, 26)], fill='#000000', op=0.2))
    s.add(path('M70 20 H90 M73 14 H87', stroke='#7A4E12', sw=1, op=0.6))
    save(s, 'lastBallPyramid')
    s = Svg(96, 80)
    frame(s, '#3FE0F0')
    # a little sea dragon (seahorse) in the corner
    d = ('M84 3 Q91 3 91 10 Q91 14 88 16 Q93 21 91 27 Q89 32 83 31 Q78 30 79 26 Q80 23 83 24 '
         'Q86 25 86 23 Q86 20 81 18 Q76 15 77 12 L70 13 Q68 10 71 9 L78 7 Q79 3 84 3 Z')
    s.add(path(d, fill=s.lin([(0, '#8AF5DA'), (1, '#16A88E')]), stroke='#0B5A66', sw=1.5))
    s.add(path('M90 12 L94 11 M91 17 L95 17 M91 22 L94 23', stroke='#F5E26B', sw=2))
    s.add(circle(84, 8, 1.6, fill='#102030'))
    save(s, 'lastBallDragon')
    s = Svg(96, 80)
    frame(s, '#FF5A5A')
    # a ladybird in a corner
    s.add(ellipse(81, 16, 11, 10, fill=s.rad([(0, '#FF8A80'), (1, '#C81E1E')], 0.4, 0.35, 0.7)))
    s.add(path('M81 6 V26', stroke='#1A1A1A', sw=1.5))
    s.add(circle(81, 6, 5, fill='#1A1A1A'))
    for (x, y) in [(76, 13), (86, 13), (75, 20), (87, 20)]:
        s.add(circle(x, y, 2, fill='#1A1A1A'))
    s.add(ellipse(76, 10, 3, 1.6, fill='#FFFFFF', op=0.6))
    save(s, 'lastBallBug')

def ball_tray():
    w, h = 1040, 240
    s = Svg(w, h)
    ix, iy, iw, ih, ir = panel(s, 0, 0, w, h - 8, 36, body=[(0, '#3B2A1A'), (1, '#1B120A')])
    for row in range(2):
        y = iy + 10 + row * 106
        s.add(rect(ix + 12, y, iw - 24, 98, 49, fill=s.lin([(0, '#05070F'), (0.6, '#1A2238'), (1, '#2B3654')])))
        s.add(rect(ix + 12, y, iw - 24, 98, 49, stroke='#000000', sw=2, op=0.6))
        s.add(path('M%g %g H%g' % (ix + 50, y + 90, ix + iw - 50), stroke='#FFFFFF', sw=2, op=0.12))
    save(s, 'ballTray')

def board_bg():
    # Neutral felt behind a block of 40 cells; tinted with the card's background colour.
    w, h = 1000, 420
    s = Svg(w, h)
    s.add(rect(0, 6, w, h - 6, 24, fill='#000000', op=0.3))
    s.add(rect(0, 0, w, h - 6, 24, fill=s.lin([(0, '#FFFFFF'), (1, '#B0B0B0')])))
    s.add(rect(6, 6, w - 12, h - 18, 19, fill=s.rad([(0, '#F0F0F0'), (1, '#BEBEBE')], 0.5, 0.4, 0.8)))
    for i in range(0, w, 24):
        s.add(path('M%d 10 L%d %d' % (i + 10, i - 140, h - 14), stroke='#FFFFFF', sw=1, op=0.06))
    s.add(rect(6, 6, w - 12, h - 18, 19, stroke='#FFFFFF', sw=2, op=0.5))
    s.add(rect(0, 0, w, h - 6, 24, stroke='#555555', sw=2))
    save(s, 'boardBg')

def panels():
    s = Svg(480, 640); panel(s, 0, 0, 480, 630, 30, header=('#6A3FC7', '#3B1F7E')); save(s, 'panelPaytable')
    s = Svg(480, 640); panel(s, 0, 0, 480, 630, 30, header=('#1FA89C', '#0C5C5A')); save(s, 'panelSwitch')
    s = Svg(900, 480); panel(s, 0, 0, 900, 470, 36, header=('#C2303F', '#7A1524'), header_h=100); save(s, 'panelMessage')
    s = Svg(1600, 900); panel(s, 0, 0, 1600, 890, 44, header=('#6A3FC7', '#3B1F7E'), header_h=120); save(s, 'panelStore')
    s = Svg(1100, 760); panel(s, 0, 0, 1100, 750, 40, header=('#1F6FD1', '#123E80'), header_h=110); save(s, 'panelCoinPicker')
    s = Svg(700, 820); panel(s, 0, 0, 700, 810, 40, header=('#D98A12', '#8A4C05'), header_h=110); save(s, 'panelDailyBonus')
    # hud pill for cash, credits and gems readouts
    s = Svg(400, 84)
    s.add(rect(0, 4, 400, 80, 40, fill='#000000', op=0.3))
    s.add(rect(0, 0, 400, 78, 39, fill=s.lin(GOLD)))
    s.add(rect(5, 5, 390, 68, 34, fill=s.lin([(0, '#1A2448'), (1, '#0A1028')])))
    s.add(rect(5, 5, 390, 28, 14, fill='#FFFFFF', op=0.07))
    save(s, 'hudPill')
    # the hint line's backing
    s = Svg(1000, 72)
    s.add(rect(0, 0, 1000, 72, 36, fill='#0A0E22', op=0.72))
    s.add(rect(2, 2, 996, 68, 34, stroke=s.lin(GOLD_H, 0, 0, 1, 0), sw=3))
    s.add(rect(10, 6, 980, 26, 13, fill='#FFFFFF', op=0.06))
    save(s, 'hintBar')
    # highlight of a winning paytable row
    s = Svg(440, 52)
    s.add(rect(0, 0, 440, 52, 14, fill=s.lin([(0, '#FFE680', 0.95), (1, '#F29A0E', 0.95)])))
    s.add(rect(2, 2, 436, 20, 10, fill='#FFFFFF', op=0.35))
    s.add(rect(1, 1, 438, 50, 13, stroke='#FFFFFF', sw=2, op=0.8))
    save(s, 'rowHighlight')
    # loading cover
    s = Svg(1920, 1080)
    s.add(rect(0, 0, 1920, 1080, fill=s.rad([(0, '#3A2466'), (0.6, '#1A1236'), (1, '#07050F')], 0.5, 0.45, 0.75)))
    for i in range(24):
        a0, a1 = math.radians(i * 15), math.radians(i * 15 + 6)
        s.add(poly([(960, 540), (960 + 1400 * math.cos(a0), 540 + 1400 * math.sin(a0)), (960 + 1400 * math.cos(a1), 540 + 1400 * math.sin(a1))], fill='#FFC94A', op=0.035))
    save(s, 'panelLoading')
    s = Svg(160, 160)
    for i in range(12):
        a = math.radians(i * 30 - 90)
        s.add(circle(80 + 60 * math.cos(a), 80 + 60 * math.sin(a), 6 + i * 0.8, fill='#FFD23F', op=0.15 + 0.07 * i))
    save(s, 'loadingSpinner')

def buttons():
    # Neutral rounded button: the code tints it; bevel and gloss survive the tint.
    s = Svg(320, 112)
    s.add(rect(2, 8, 316, 102, 34, fill='#000000', op=0.35))
    s.add(rect(0, 0, 320, 104, 34, fill=s.lin([(0, '#FFFFFF'), (1, '#8C8C8C')])))
    s.add(rect(5, 5, 310, 90, 30, fill=s.lin([(0, '#F2F2F2'), (1, '#BDBDBD')])))
    s.add(rect(10, 8, 300, 40, 20, fill=s.lin([(0, '#FFFFFF', 0.75), (1, '#FFFFFF', 0.05)])))
    s.add(rect(0, 0, 320, 104, 34, stroke='#4A4A4A', sw=2))
    save(s, 'button')
    for name, stops, edge in [('buttonGold', [(0, '#FFF1A6'), (0.5, '#F7B928'), (1, '#C26D05')], '#6B3A02'),
                              ('buttonGreen', [(0, '#A8F07A'), (0.5, '#3FBF4A'), (1, '#197A2A')], '#0D4416'),
                              ('buttonRed', [(0, '#FF9A8A'), (0.5, '#E23D4B'), (1, '#8E1426')], '#4E0A14'),
                              ('buttonBlue', [(0, '#8CC8FF'), (0.5, '#2F7FE0'), (1, '#144C9A')], '#0A2A58')]:
        s = Svg(320, 112)
        s.add(rect(2, 8, 316, 102, 34, fill='#000000', op=0.35))
        s.add(rect(0, 0, 320, 104, 34, fill=edge))
        s.add(rect(4, 3, 312, 94, 31, fill=s.lin(stops)))
        s.add(rect(12, 8, 296, 40, 20, fill=s.lin([(0, '#FFFFFF', 0.6), (1, '#FFFFFF', 0.05)])))
        save(s, name)

# ---- round icon buttons ----
ICONS = {}
def icon(name, top, bottom, size=128):
    def deco(fn):
        ICONS[name] = (top, bottom, size, fn)
        return fn
    return deco

def round_button(name, top, bottom, size, glyph):
    s = Svg(size, size + 6)
    c = size / 2
    r = size / 2 - 2
    s.add(circle(c, c + 5, r, fill='#000000', op=0.35))
    s.add(circle(c, c, r, fill=s.lin(GOLD)))
    s.add(circle(c, c, r - size * 0.06, fill=s.rad([(0, shade(top, 1.25)), (0.55, top), (1, bottom)], 0.45, 0.35, 0.7)))
    s.add(circle(c, c, r - size * 0.06, stroke='#000000', sw=1.5, op=0.35))
    k = size / 128.0
    g = glyph(s)
    s.add(group([g], transform='translate(%g %g) scale(%g)' % (c - 50 * k * 0.62 + 3 * k, c - 50 * k * 0.62 + 4 * k, k * 0.62), op=0.35).replace('#FFFFFF', '#000000'))
    s.add(group([g], transform='translate(%g %g) scale(%g)' % (c - 50 * k * 0.62, c - 50 * k * 0.62, k * 0.62)))
    s.add(ellipse(c, c - r * 0.45, r * 0.62, r * 0.32, fill=s.lin([(0, '#FFFFFF', 0.55), (1, '#FFFFFF', 0)])))
    save(s, name)

W = '#FFFFFF'
@icon('iconHome', '#3C8DF0', '#123F8C')
def _(s): return path('M50 8 L94 46 H82 V90 H60 V64 H40 V90 H18 V46 H6 Z', fill=W)
def speaker(): return path('M10 36 H30 L56 14 V86 L30 64 H10 Z', fill=W)
@icon('soundsOff', '#9B59E8', '#4A1E96')  # shown while sound plays: tap to mute
def _(s): return speaker() + path('M68 34 Q80 50 68 66 M78 22 Q98 50 78 78', stroke=W, sw=9)
@icon('soundsOn', '#7A7F99', '#34384F')  # shown while muted: tap to unmute
def _(s): return speaker() + path('M68 36 L92 64 M92 36 L68 64', stroke=W, sw=10)
@icon('iconSettings', '#5E7DA8', '#23375C')
def _(s):
    pts = []
    for i in range(32):
        r = 46 if (i // 2) % 2 == 0 else 35
        a = math.radians(i * 11.25 + 5.6)
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    d = 'M' + ' L'.join('%s %s' % (f(x), f(y)) for x, y in pts) + ' Z M50 35 A15 15 0 1 0 50.01 35 Z'
    return path(d, fill=W, extra=' fill-rule="evenodd"')
@icon('iconErase', '#F0743C', '#9A2C0E')
def _(s):
    return group([rect(14, 30, 72, 40, 8, fill=W), rect(14, 30, 30, 40, 8, fill='#FFD0B8')], transform='rotate(-35 50 50)') + path('M20 90 H84', stroke=W, sw=7)
@icon('iconQuickPick', '#1FC2B0', '#0B6A60')
def _(s): return poly([(58, 4), (18, 56), (46, 56), (38, 96), (82, 40), (54, 40), (64, 4)], fill=W)
@icon('iconSwitch', '#5B6CF0', '#23309A')
def _(s): return ''.join(rect(x, y, 36, 36, 7, fill=W) for x in (10, 54) for y in (10, 54))
@icon('iconStart', '#5BE06A', '#187A28', size=220)
def _(s): return path('M30 12 Q26 10 26 16 V84 Q26 90 30 88 L88 54 Q92 50 88 46 Z', fill=W)
@icon('iconClose', '#F0504F', '#8E1420')
def _(s): return path('M18 18 L82 82 M82 18 L18 82', stroke=W, sw=17)
@icon('iconPlus', '#5BE06A', '#187A28')
def _(s): return path('M50 12 V88 M12 50 H88', stroke=W, sw=18)
@icon('iconVideo', '#C04FE8', '#5A1488')
def _(s): return rect(6, 22, 64, 56, 10, fill=W) + poly([(74, 40), (96, 26), (96, 74), (74, 60)], fill=W)
@icon('iconGift', '#F04F9A', '#8A124E')
def _(s):
    return (rect(10, 40, 80, 52, 6, fill=W) + rect(4, 28, 92, 18, 5, fill=W) + rect(44, 28, 12, 64, fill='#F04F9A') +
            path('M50 28 Q30 2 20 16 Q14 28 50 28 Q70 2 80 16 Q86 28 50 28', stroke=W, sw=7))
@icon('iconGames', '#F0A23C', '#9A5A0E')
def _(s):
    return (path('M22 30 H78 Q96 30 98 56 Q100 82 84 82 Q74 82 66 66 H34 Q26 82 16 82 Q0 82 2 56 Q4 30 22 30 Z', fill=W) +
            path('M26 46 V64 M17 55 H35', stroke='#9A5A0E', sw=7) + circle(70, 48, 6, fill='#9A5A0E') + circle(80, 60, 6, fill='#9A5A0E'))
@icon('iconStore', '#F7C23C', '#A0650A')
def _(s):
    return (path('M14 30 H86 L80 88 H20 Z', fill=W) + path('M34 40 V24 Q34 8 50 8 Q66 8 66 24 V40', stroke=W, sw=8) +
            path('M61 51 Q58 46 50 46 Q39 46 39 54 Q39 61 50 62 Q61 63 61 70 Q61 78 50 78 Q41 78 38 72 M50 40 V84', stroke='#A0650A', sw=5))

def card_tabs():
    # Tabs for cards A to D in each card's colours, plus a neutral one for tinting.
    cards = {'A': ((46, 190, 46), (39, 80, 36)), 'B': ((246, 155, 97), (236, 98, 8)),
             'C': ((224, 94, 159), (183, 1, 92)), 'D': ((173, 173, 210), (128, 128, 128))}
    hexc = lambda c: '#%02X%02X%02X' % c
    for letter, (light, dark) in list(cards.items()) + [('', ((255, 255, 255), (150, 150, 150)))]:
        s = Svg(150, 116)
        s.add(rect(2, 8, 146, 106, 26, fill='#000000', op=0.35))
        s.add(rect(0, 0, 150, 108, 26, fill=hexc(dark)))
        s.add(rect(5, 4, 140, 98, 22, fill=s.lin([(0, shade(hexc(light), 1.35)), (0.55, hexc(light)), (1, shade(hexc(light), 0.7))])))
        s.add(rect(12, 8, 126, 38, 18, fill=s.lin([(0, '#FFFFFF', 0.55), (1, '#FFFFFF', 0)])))
        if letter:
            s.add(text(letter, 75, 28, 54, '#FFFFFF', anchor='middle', outline=shade(hexc(dark), 0.6), sw=9, ow=8))
        save(s, 'cardTab' + letter)

def title_plate():
    w, h = 1100, 130
    s = Svg(w, h)
    # ribbon tails behind
    for sx in (1, -1):
        x0 = 0 if sx == 1 else w
        pts = [(x0, 30), (x0 + sx * 120, 30), (x0 + sx * 120, 118), (x0, 118), (x0 + sx * 40, 74)]
        s.add(poly(pts, fill='#7A1524'))
        s.add(poly([(x0 + sx * 90, 106), (x0 + sx * 120, 118), (x0 + sx * 120, 100)], fill='#3E0710'))
    ix, iy, iw, ih, ir = panel(s, 80, 6, w - 160, 110, 30, body=[(0, '#D23447'), (0.55, '#9E1A2E'), (1, '#6E0E1E')], border=6)
    for x in (ix + 30, ix + iw - 30):
        s.add(sparkle(x, iy + ih / 2, 12, '#FFE48A'))
    save(s, 'titlePlate')

def double_pay_badge():
    # A starburst for the "4X" marker; the number is drawn by the game.
    s = Svg(200, 160)
    s.add(poly(star_pts(100, 82, 92, 68, 16, -90), fill='#000000', op=0.3))
    s.add(poly(star_pts(100, 78, 92, 68, 16, -90), fill=s.lin(GOLD)))
    s.add(poly(star_pts(100, 78, 84, 64, 16, -90), fill=s.lin([(0, '#FFE680'), (1, '#E08A0A')])))
    s.add(ellipse(100, 78, 62, 52, fill=s.rad([(0, '#FF6B6B'), (0.7, '#D0202E'), (1, '#7E0A16')], 0.45, 0.35, 0.7)))
    s.add(ellipse(100, 78, 62, 52, stroke='#FFF3B8', sw=4))
    s.add(ellipse(100, 54, 40, 18, fill='#FFFFFF', op=0.3))
    save(s, 'doublePayBadge')

def confetti():
    # White pieces; the confetti window tints each one.
    s = Svg(24, 14); s.add(rect(0, 0, 24, 14, 2, fill=s.lin([(0, '#FFFFFF'), (1, '#D0D0D0')]))); save(s, 'confetti0')
    s = Svg(18, 18); s.add(circle(9, 9, 8.5, fill=s.rad([(0, '#FFFFFF'), (1, '#CCCCCC')]))); save(s, 'confetti1')
    s = Svg(22, 22); s.add(poly(star_pts(11, 11.5, 11, 4.6), fill=s.lin([(0, '#FFFFFF'), (1, '#D0D0D0')]))); save(s, 'confetti2')
    s = Svg(30, 14); s.add(path('M2 10 Q8 0 15 7 Q22 14 28 4', stroke=s.lin([(0, '#FFFFFF'), (1, '#D0D0D0')], 0, 0, 1, 0), sw=5)); save(s, 'confetti3')

def bonus_burst():
    # Rotating rays behind the free-spin announcement.
    s = Svg(1000, 1000)
    s.add(circle(500, 500, 500, fill=s.rad([(0, '#FFE9A0', 0.9), (0.4, '#FFB627', 0.45), (1, '#FF7A00', 0)])))
    for i in range(18):
        a0, a1 = math.radians(i * 20), math.radians(i * 20 + 9)
        s.add(poly([(500, 500), (500 + 500 * math.cos(a0), 500 + 500 * math.sin(a0)), (500 + 500 * math.cos(a1), 500 + 500 * math.sin(a1))], fill='#FFF3C4', op=0.35))
    for (x, y, r) in [(280, 260, 22), (740, 300, 16), (700, 720, 26), (260, 700, 14), (500, 170, 12)]:
        s.add(sparkle(x, y, r))
    save(s, 'bonusBurst')

def all_ui():
    cell(); bubble(); check_mark(); ball(); last_ball(); last_ball_overlays(); ball_tray(); board_bg()
    panels(); buttons(); card_tabs(); title_plate(); double_pay_badge(); confetti(); bonus_burst()
    for name, (top, bottom, size, fn) in ICONS.items():
        round_button(name, top, bottom, size, fn)

if __name__ == '__main__':
    all_ui()
