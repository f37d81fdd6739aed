#!/usr/bin/env python3
"""Writes the backdrop's weather sounds: python3 assets/sounds/make_weather_sounds.py (standard
library only).

Soft rain, a seamless loop, and a roll of thunder. Both are synthesised here from seeded noise,
so the files are the same on every run.
"""
import math
import random

from make_ride_sounds import RATE, fade, lowpass, noise, write


def rain(seconds=3.0):
    """A soft hiss of many small drops. The end is blended into the start, so it loops."""
    rng = random.Random(21)
    n = int(seconds * RATE)
    blend = int(0.5 * RATE)
    hiss = list(lowpass((noise(rng) for _ in range(n + blend)), 2400.0))
    # Drops: short clicks of brighter noise, a few hundred a second.
    for _ in range(int(seconds * 260)):
        at = rng.randrange(0, n + blend - 200)
        loud = rng.uniform(0.2, 0.8)
        for k in range(120):
            hiss[at + k] += loud * noise(rng) * math.exp(-k / 18.0)
    body = hiss[:n]
    for i in range(blend):
        t = i / blend
        body[i] = body[i] * t + hiss[n + i] * (1 - t)
    return body


def thunder(seconds=3.5):
    """A crack, then a low roll that swells twice and dies away."""
    rng = random.Random(22)
    n = int(seconds * RATE)
    roll = list(lowpass(lowpass((noise(rng) for _ in range(n)), 140.0), 90.0))
    crack = list(lowpass((noise(rng) for _ in range(n)), 1800.0))
    out = []
    for i in range(n):
        t = i / RATE
        swell = math.exp(-t * 1.1) * (0.7 + 0.3 * math.sin(2 * math.pi * 1.3 * t + 0.6))
        out.append(9.0 * roll[i] * swell + 0.6 * crack[i] * math.exp(-t * 14.0))
    return fade(out, 0.005, 0.4)


if __name__ == "__main__":
    write("rain.wav", rain(), 0.5)
    write("thunder.wav", thunder(), 0.9)
