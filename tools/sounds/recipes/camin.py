"""The camera viewer switching on: a relay click, a rising blip, a breath of static."""

CATEGORY = "effect"


def render(k):
    dur = 0.35
    click = k.resonate(k.impulses(dur, [(0.0, 1.0)]), [(2800, 0.006, 1.0), (5200, 0.004, 0.5)])
    blip = k.synth(0.09, "sine", "700:2100", fx=["fade", "q", 0.005, 0.09, 0.03, "pad", 0.02])
    static = k.noise(0.18, "whitenoise", seed=1,
                     fx=["highpass", 1500, "fade", "q", 0.01, 0.18, 0.12, "pad", 0.09])
    return k.mix(k.gain_to(click, -30), k.gain_to(blip, -20), k.gain_to(static, -30))
