"""A deep, slow laugh from behind a mask: 'ho ho ho', dragged down and booming."""

CATEGORY = "alarm"


def render(k):
    laugh = k.speak("ho, ho, ho, ho", voice="en-us+m7", pitch=5, speed=110, gap=6)
    laugh = k.fx(laugh, "pitch", -700, "overdrive", 5, "vol", 0.3)
    laugh = k.fx(laugh, "compand", "0.005,0.15", "6:-40,-40,-20,-12,0,-8", -4, -30, 0.005)
    return k.fx(laugh, "lowpass", 2500, "pad", 0, 1.2, "reverb", 70, 60, 100)
