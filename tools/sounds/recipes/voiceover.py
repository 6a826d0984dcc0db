"""The narrator of the intro and the outro.

The intro and the outro play fixed segments of this clip under their three
typed messages each, so every message is read inside its own window.
"""

import _parts

CATEGORY = "voice"
RATE = 16000
QUALITY = 1
TEXTS = True  # reads the game's texts

# (start s, end s, text key, line read when the key has no text)
SEGMENTS = [
    (0.0, 1.5, "intro_mes1", "The road ends here."),
    (1.6, 3.4, "intro_mes2", "Something waits in the woods."),
    (3.5, 5.5, "intro_mes3", "Do not let it in tonight."),
    (5.8, 7.3, "outro_mes1", "The nights are over."),
    (7.4, 9.5, "outro_mes2", "The forest is quiet now."),
    (9.6, 11.9, "outro_mes3", "But it remembers you."),
]
MARGIN = 0.1  # keeps a word from being cut at a window's end


def render(k):
    events = []
    for start, end, key, fallback in SEGMENTS:
        line = " ".join(k.text(key, fallback).split())
        spoken = _parts.fit_speech(k, line, end - start - MARGIN, voice="en-us+m1", pitch=22)
        events.append((spoken, start + 0.03, 1.0))
    narration = k.place(events, dur=SEGMENTS[-1][1] + 0.3)
    return k.fx(narration, "pitch", -150, "lowpass", 5000, "highpass", 90, "reverb", 25, 50, 40)
