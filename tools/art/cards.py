from common import *

CW, CH = 200, 280
SUITS = [('club', '#1C1C28'), ('diamond', '#D3202F'), ('heart', '#D3202F'), ('spade', '#1C1C28')]
RANKS = ['A', '2', '3', '4', '5', '6', '7', '8', '9', '10', 'J', 'Q', 'K']

def card_base(s):
    s.add(rect(3, 5, CW - 4, CH - 4, 16, fill='#000000', op=0.3))
    s.add(rect(1, 1, CW - 4, CH - 4, 16, fill=s.lin([(0, '#FFFFFF'), (1, '#EDEAE0')])))
    s.add(rect(1, 1, CW - 4, CH - 4, 16, stroke='#8A8578', sw=2))

def pip(suit, color, cx, cy, size, flip=False):
    return path(suit_path(suit, cx - size / 2, cy - size / 2, size, rot180=flip), fill=color)

def corner(s, rank, suit, color):
    size = 34 if len(rank) == 1 else 26
    items = []
    tx = 23 if len(rank) == 1 else 25
    items.append(path(text_path(rank, tx, 14, size, 'middle'), stroke=color, sw=5.5))
    items.append(pip(suit, color, 23, 62, 20))
    s.add(group(items))
    s.add(group(items, transform='rotate(180 %g %g)' % ((CW - 4) / 2 + 1, (CH - 4) / 2 + 1)))

# pip positions for 2 to 10 in the card's middle area
XL, XC, XR = 63, 99, 135
Y3 = [62, 139, 216]
Y4 = [62, 113, 165, 216]
LAYOUT = {
    2: [(XC, Y3[0]), (XC, Y3[2])],
    3: [(XC, Y3[0]), (XC, Y3[1]), (XC, Y3[2])],
    4: [(XL, Y3[0]), (XR, Y3[0]), (XL, Y3[2]), (XR, Y3[2])],
    5: [(XL, Y3[0]), (XR, Y3[0]), (XC, Y3[1]), (XL, Y3[2]), (XR, Y3[2])],
    6: [(x, y) for y in Y3 for x in (XL, XR)],
    7: [(x, y) for y in Y3 for x in (XL, XR)] + [(XC, 99)],
    8: [(x, y) for y in Y3 for x in (XL, XR)] + [(XC, 99), (XC, 179)],
    9: [(x, y) for y in Y4 for x in (XL, XR)] + [(XC, 139)],
    10: [(x, y) for y in Y4 for x in (XL, XR)] + [(XC, 86), (XC, 192)],
}

CROWN = 'M0 40 L6 8 L22 26 L36 0 L50 26 L66 8 L72 40 Z'

def court(s, rank, suit, color):
    frame = {'J': ('#2F6FD8', '#163E8C'), 'Q': ('#D04A8A', '#7E1448'), 'K': ('#E0A020', '#8A5A05')}[rank]
    s.add(rect(44, 40, 110, 196, 10, fill=s.lin([(0, shade(frame[0], 1.6)), (1, shade(frame[0], 1.2))])))
    s.add(rect(44, 40, 110, 196, 10, stroke=frame[1], sw=3))
    s.add(rect(50, 46, 98, 184, 7, stroke=s.lin(GOLD), sw=3))
    # headgear over a large suit, and the rank letter below
    if rank == 'K':
        s.add(group([path(CROWN, fill=s.lin(GOLD), stroke='#7A4A08', sw=2.5), circle(36, 30, 5, fill='#D0202E')], transform='translate(63 58)'))
    elif rank == 'Q':
        s.add(group([path('M0 34 Q36 -6 72 34 Z', fill=s.lin(GOLD), stroke='#7A4A08', sw=2.5), circle(36, 18, 6, fill='#2F7FE0'),
                     circle(16, 26, 3.5, fill='#FFFFFF'), circle(56, 26, 3.5, fill='#FFFFFF')], transform='translate(63 62)'))
    else:
        s.add(group([path('M0 34 Q8 4 40 6 Q62 8 72 34 Z', fill=frame[1], stroke='#0A1E48', sw=2.5),
                     path('M44 8 Q70 -14 80 4', stroke='#D0202E', sw=5)], transform='translate(61 60)'))
    s.add(pip(suit, color, 99, 136, 56))
    s.add(path(text_path(rank, 99, 176, 40, 'middle'), stroke=frame[1], sw=7))

def face(suit, color, index):
    s = Svg(CW, CH)
    card_base(s)
    wild = index == 13
    rank = '2' if wild else RANKS[index]
    corner(s, rank, suit, color)
    if wild:
        s.add(circle(99, 128, 70, fill=s.rad([(0, '#FFF3B0'), (1, '#FFC94A', 0)])))
        s.add(poly(star_pts(99, 126, 60, 27), fill=s.lin(GOLD), stroke='#7A4A08', sw=2.5))
        s.add(pip(suit, color, 99, 130, 38))
        s.add(pip(suit, color, XC, 42, 28))
        s.add(pip(suit, color, XC, 238, 28, flip=True))
        s.add(path(text_path('WILD', 99, 190, 20, 'middle'), stroke='#7A4A08', sw=4.5))
    elif rank == 'A':
        s.add(pip(suit, color, 99, 139, 84))
    elif rank in 'JQK':
        court(s, rank, suit, color)
    else:
        n = int(rank)
        for (x, y) in LAYOUT[n]:
            s.add(pip(suit, color, x, y, 32, flip=y > 140))
    save(s, 'Cards/%s_%d' % (suit, index))

def back():
    s = Svg(CW, CH)
    s.add(rect(3, 5, CW - 4, CH - 4, 16, fill='#000000', op=0.3))
    s.add(rect(1, 1, CW - 4, CH - 4, 16, fill='#FFFFFF'))
    s.add(rect(1, 1, CW - 4, CH - 4, 16, stroke='#8A8578', sw=2))
    s.add(rect(11, 11, CW - 24, CH - 24, 10, fill=s.lin([(0, '#B0223A'), (1, '#5E0A1A')])))
    # lattice of small diamonds inside the border
    for j in range(12):
        for i in range(8):
            cx, cy = 23 + i * 22 + (11 if j % 2 else 0), 24 + j * 21
            if 18 < cx < CW - 26 and 18 < cy < CH - 26:
                s.add(poly([(cx, cy - 8), (cx + 7, cy), (cx, cy + 8), (cx - 7, cy)], fill='#FFFFFF', op=0.12))
    s.add(rect(11, 11, CW - 24, CH - 24, 10, stroke=s.lin(GOLD), sw=4))
    s.add(circle(99, 139, 44, fill=s.lin(GOLD)))
    s.add(circle(99, 139, 37, fill=s.rad([(0, '#FFB84A'), (1, '#C4661E')], 0.45, 0.4, 0.6)))
    s.add(poly(star_pts(99, 140, 26, 11), fill='#FFF3C4'))
    save(s, 'Cards/back')

def joker():
    s = Svg(CW, CH)
    card_base(s)
    for (x, y, rot) in [(22, 14, False), (0, 0, True)]:
        letters = group([path(text_path(ch, 0, i * 21, 15, 'middle'), stroke='#6A2FB5', sw=3.5) for i, ch in enumerate('JOKER')])
        if rot:
            s.add(group([letters], transform='rotate(180 %g %g) translate(22 14)' % ((CW - 4) / 2 + 1, (CH - 4) / 2 + 1)))
        else:
            s.add(group([letters], transform='translate(%g %g)' % (x, y)))
    s.add(circle(99, 139, 76, fill=s.rad([(0, '#FFF3B0'), (1, '#FFC94A', 0)])))
    # jester's hat: three points with bells over a band
    hat = []
    hat.append(path('M44 170 Q40 110 18 96 Q62 96 72 136 Q80 80 99 62 Q118 80 126 136 Q136 96 180 96 Q158 110 154 170 Z', fill='#6A2FB5', stroke='#2E0E5A', sw=3))
    hat.append(path('M72 136 Q80 80 99 62 Q118 80 126 136 Q112 150 99 150 Q86 150 72 136 Z', fill='#D3202F', stroke='#5E0A1A', sw=3))
    hat.append(rect(40, 164, 118, 26, 10, fill=s.lin(GOLD), stroke='#7A4A08', sw=2.5))
    for (x, y) in [(18, 96), (99, 62), (180, 96)]:
        hat.append(circle(x, y, 10, fill=s.lin(GOLD), stroke='#7A4A08', sw=2))
    for x in (60, 99, 138):
        hat.append(circle(x, 177, 5, fill='#D3202F'))
    s.add(group(hat, transform='translate(99 130) scale(0.78) translate(-99 -130)'))
    s.add(poly(star_pts(99, 222, 16, 7), fill='#F7B928', stroke='#7A4A08', sw=1.5))
    save(s, 'Cards/joker')

# ---- paytable pictures ----
PAYTABLES = {
    'jacksorbetter_pt': ('JACKS OR BETTER', [('ROYAL FLUSH', 250), ('STRAIGHT FLUSH', 50), ('FOUR OF A KIND', 25), ('FULL HOUSE', 8),
                                             ('FLUSH', 6), ('STRAIGHT', 4), ('THREE OF A KIND', 3), ('TWO PAIR', 2), ('JACKS OR BETTER', 1)]),
    'tensorbetter_pt': ('TENS OR BETTER', [('ROYAL FLUSH', 250), ('STRAIGHT FLUSH', 50), ('FOUR OF A KIND', 20), ('FULL HOUSE', 6),
                                           ('FLUSH', 5), ('STRAIGHT', 4), ('THREE OF A KIND', 3), ('TWO PAIR', 2), ('TENS OR BETTER', 1)]),
    'jokerpoker_pt': ('JOKER POKER', [('ROYAL FLUSH', 250), ('FIVE OF A KIND', 200), ('ROYAL FLUSH WITH JOKER', 100), ('STRAIGHT FLUSH', 50),
                                      ('FOUR OF A KIND', 17), ('FULL HOUSE', 7), ('FLUSH', 5), ('STRAIGHT', 3), ('THREE OF A KIND', 2),
                                      ('TWO PAIR', 1), ('KINGS OR BETTER', 1)]),
    'Deuces wild_pt': ('DEUCES WILD', [('ROYAL FLUSH', 250), ('FOUR DEUCES', 200), ('ROYAL FLUSH WITH WILDS', 20), ('FIVE OF A KIND', 12),
                                       ('STRAIGHT FLUSH', 10), ('FOUR OF A KIND', 4), ('FULL HOUSE', 4), ('FLUSH', 3), ('STRAIGHT', 2),
                                       ('THREE OF A KIND', 1)]),
    'DoubleDeuces_pt': ('DOUBLE DEUCES WILD', [('ROYAL FLUSH', 250), ('FOUR DEUCES', 400), ('ROYAL FLUSH WITH WILDS', 25), ('FIVE OF A KIND', 15),
                                               ('STRAIGHT FLUSH', 9), ('FOUR OF A KIND', 4), ('FULL HOUSE', 3), ('FLUSH', 2), ('STRAIGHT', 2),
                                               ('THREE OF A KIND', 1)]),
    'allamerican_pt': ('ALL AMERICAN', [('ROYAL FLUSH', 250), ('STRAIGHT FLUSH', 200), ('FOUR OF A KIND', 25), ('FULL HOUSE', 8),
                                        ('FLUSH', 8), ('STRAIGHT', 8), ('THREE OF A KIND', 3), ('TWO PAIR', 1), ('JACKS OR BETTER', 1)]),
}

def paytable(name, title, rows):
    w, h = 900, 660
    s = Svg(w, h)
    ix, iy, iw, ih, ir = panel(s, 0, 0, w, h - 10, 34, header=('#6A3FC7', '#3B1F7E'), header_h=96)
    s.add(text(title, w / 2, iy + 26, 44, s.lin([(0, '#FFF6C4'), (1, '#F5B52E')]), anchor='middle', outline='#2A0E50', sw=7, ow=6))
    top = iy + 112
    rh = (ih - 112 - 16) / len(rows)
    size = min(26, rh * 0.52)
    for i, (hand, pay) in enumerate(rows):
        y = top + i * rh
        if i % 2 == 0:
            s.add(rect(ix + 16, y, iw - 32, rh - 4, 10, fill='#FFFFFF', op=0.07))
        ty = y + (rh - 4 - size) / 2
        s.add(text(hand, ix + 40, ty, size, '#FFFFFF', sw=size * 0.17, shadow=False))
        s.add(text('x' + str(pay), ix + iw - 40, ty, size, '#FFD54A', anchor='end', sw=size * 0.19, shadow=False))
        # dotted leader between name and pay
        x0 = ix + 40 + text_width(hand, size) + 20
        x1 = ix + iw - 40 - text_width('x' + str(pay), size) - 20
        if x1 > x0:
            s.add(path('M%s %s H%s' % (f(x0), f(ty + size * 0.7), f(x1)), stroke='#FFFFFF', sw=4.4, op=0.3, extra=' stroke-dasharray="0.1 16"'))
    save(s, name, folder='Paytable')

def all_cards():
    for suit, color in SUITS:
        for i in range(14):
            face(suit, color, i)
    back(); joker()
    for name, (title, rows) in PAYTABLES.items():
        paytable(name, title, rows)

if __name__ == '__main__':
    all_cards()
