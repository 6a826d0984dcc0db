"""The letter of night 3, murmured low as it is typed on the screen."""

import _parts

CATEGORY = "voice"
RATE = 16000
QUALITY = 0
TEXTS = True  # reads the game's texts


def render(k):
    return _parts.letter_voice(k, 3)
