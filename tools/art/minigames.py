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

if __name__ == '__main__':
    import sys
    groups = {'frame': frame}
    for name in (sys.argv[1:] or groups.keys()):
        groups[name]()
