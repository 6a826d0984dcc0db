"""Refusal: two short low buzzes, the 'no' of a game show."""

CATEGORY = "effect"


def render(k):
    buzz = k.synth(0.13, "square", 140, "square", 147, fx=["lowpass", 2200, "fade", "q", 0.005, 0.13, 0.02])
    gap = k.silence(0.05)
    return k.concat(buzz, gap, buzz)
