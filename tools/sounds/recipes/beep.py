"""A keypad beep: a clean short tone (the phone plays it at several pitches)."""

CATEGORY = "effect"


def render(k):
    return k.synth(0.12, "sine", 1200, fx=["fade", "q", 0.005, 0.12, 0.04])
