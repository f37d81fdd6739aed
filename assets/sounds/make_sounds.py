#!/usr/bin/env python3
"""Writes the demo's click: python3 assets/sounds/make_sounds.py (standard library only)."""
import math
import pathlib
import struct
import wave

RATE = 22050
HERE = pathlib.Path(__file__).resolve().parent


def write(name, samples):
    with wave.open(str(HERE / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def click(seconds=0.06, start_hz=2400.0, end_hz=900.0):
    """A falling blip with a fast exponential decay: reads as a UI click."""
    n = int(seconds * RATE)
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (start_hz + (end_hz - start_hz) * t) / RATE
        attack = min(1.0, i / (0.002 * RATE))
        yield 0.6 * attack * math.exp(-6 * t) * math.sin(phase)


if __name__ == "__main__":
    write("click.wav", list(click()))
