"""The camera viewer switching off: a falling blip and a relay click."""

CATEGORY = "effect"


def render(k):
    dur = 0.3
    blip = k.synth(0.12, "sine", "1900:450", fx=["fade", "q", 0.005, 0.12, 0.05])
    click = k.resonate(k.impulses(dur, [(0.13, 1.0)]), [(2500, 0.006, 1.0), (4800, 0.004, 0.5)])
    return k.mix(k.gain_to(blip, -20), k.gain_to(click, -28))
