"""A little girl's creepy giggle: a high 'hee hee hee', shaky and echoing."""

CATEGORY = "alarm"


def render(k):
    laugh = k.speak("hee hee hee hee hee", voice="en-us+f4", pitch=85, speed=175, gap=3)
    laugh = k.fx(laugh, "pitch", 350, "tremolo", 9, 40, "highpass", 300)
    laugh = k.fx(laugh, "compand", "0.005,0.15", "6:-40,-40,-20,-12,0,-8", -4, -30, 0.005)
    return k.fx(laugh, "pad", 0, 1.0, "echo", 0.8, 0.7, 90, 0.35, "reverb", 60, 40, 80)
