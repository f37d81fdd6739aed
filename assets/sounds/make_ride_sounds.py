#!/usr/bin/env python3
"""Writes the ride's sounds: python3 assets/sounds/make_ride_sounds.py (standard library only).

Rocket, wheels, frame creak, brake, win, loss, two exclamations, impact, coin and power cell.
Every sound is synthesised here from noise and tones with a fixed seed, so the files are the
same on every run.
"""
import math
import pathlib
import random
import struct
import wave

RATE = 22050
HERE = pathlib.Path(__file__).resolve().parent


def write(name, samples, peak=0.9):
    """Scales the sound so that its loudest sample is at peak, then writes 16-bit mono."""
    samples = list(samples)
    top = max(abs(s) for s in samples) or 1.0
    samples = [s * peak / top for s in samples]
    with wave.open(str(HERE / name), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def noise(rng):
    return rng.uniform(-1.0, 1.0)


def lowpass(samples, cutoff_hz):
    """One-pole low-pass: keeps the rumble, drops the hiss."""
    a = 1.0 - math.exp(-2 * math.pi * cutoff_hz / RATE)
    y = 0.0
    for s in samples:
        y += a * (s - y)
        yield y


def fade(samples, seconds_in=0.01, seconds_out=0.02):
    n = len(samples)
    rise, fall = max(1, int(seconds_in * RATE)), max(1, int(seconds_out * RATE))
    return [s * min(1.0, i / rise, (n - i) / fall) for i, s in enumerate(samples)]


def rocket(seconds=1.0):
    """A roaring hiss with a slow flutter; repeated for as long as the boost lasts."""
    rng = random.Random(1)
    n = int(seconds * RATE)
    roar = list(lowpass((noise(rng) for _ in range(n)), 900.0))
    out = [2.2 * s * (0.8 + 0.2 * math.sin(2 * math.pi * 11 * i / RATE)) for i, s in enumerate(roar)]
    return fade(out, 0.02, 0.02)


def wheels(seconds=1.0):
    """A low rolling rumble with a faint knock per turn of the wheel."""
    rng = random.Random(2)
    n = int(seconds * RATE)
    rumble = list(lowpass((noise(rng) for _ in range(n)), 180.0))
    out = []
    for i, s in enumerate(rumble):
        t = i / RATE
        knock = math.exp(-40 * (t % 0.125)) * math.sin(2 * math.pi * 90 * t)
        out.append(3.0 * s + 0.25 * knock)
    return fade(out, 0.02, 0.02)


def frame_creak(seconds=1.0):
    """The cart's frame: a few wobbling metallic squeaks."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = 420 + 60 * math.sin(2 * math.pi * 1.7 * t)
        phase += 2 * math.pi * hz / RATE
        squeak = math.sin(phase) + 0.4 * math.sin(2.01 * phase)
        gate = max(0.0, math.sin(2 * math.pi * 2.0 * t)) ** 6
        out.append(0.22 * gate * squeak)
    return fade(out)


def sliding_tone_over_noise(seed, seconds, cutoff_hz, start_hz, drop_hz, tone, hiss, envelope):
    """A tone falling linearly by drop_hz over low-passed noise, shaped by envelope(0..1)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    filtered = list(lowpass((noise(rng) for _ in range(n)), cutoff_hz))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (start_hz - drop_hz * t) / RATE
        out.append((tone * math.sin(phase) + hiss * filtered[i]) * envelope(t))
    return out


def brake(seconds=0.6):
    """A screech: a high tone sliding down over scraping noise."""
    return fade(sliding_tone_over_noise(3, seconds, 3000.0, 2600, 900, 0.35, 0.5, lambda t: (1 - t) ** 0.5))


def tones(notes, note_seconds, volume=0.45, decay=3.0):
    """Notes (Hz, 0 for a rest) played one after another with a soft bell envelope."""
    out = []
    for hz in notes:
        n = int(note_seconds * RATE)
        for i in range(n):
            t = i / RATE
            env = math.exp(-decay * i / n) * min(1.0, i / (0.004 * RATE))
            s = 0.0 if hz == 0 else math.sin(2 * math.pi * hz * t) + 0.3 * math.sin(4 * math.pi * hz * t)
            out.append(volume * env * s)
    return fade(out)


def win():
    """A rising major arpeggio ending on a held chord."""
    run = tones([523.3, 659.3, 784.0, 1046.5], 0.12)
    chord_n = int(0.7 * RATE)
    chord = []
    for i in range(chord_n):
        t = i / RATE
        env = math.exp(-2.5 * i / chord_n)
        chord.append(0.25 * env * sum(math.sin(2 * math.pi * hz * t) for hz in (523.3, 659.3, 784.0)))
    return fade(run + chord)


def loss():
    """Three falling notes, the last one long and wobbling."""
    out = tones([392.0, 349.2], 0.22, 0.4, 2.0)
    n = int(0.8 * RATE)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = 311.1 * (1 - 0.15 * i / n) * (1 + 0.02 * math.sin(2 * math.pi * 6 * t))
        phase += 2 * math.pi * hz / RATE
        out.append(0.4 * math.exp(-2.0 * i / n) * (math.sin(phase) + 0.3 * math.sin(2 * phase)))
    return fade(out)


def exclamation(pitch_hz, vowel, seconds=0.45, bend=-0.25):
    """A voice-like "oh!" or "ah!": a buzzing source through two formant resonators."""
    formants = {"oh": (450.0, 800.0), "ah": (750.0, 1200.0)}[vowel]
    n = int(seconds * RATE)
    source = []
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * pitch_hz * (1 + bend * t) / RATE
        source.append(sum(math.sin(k * phase) / k for k in range(1, 12)))
    out = [0.0] * n
    for centre in formants:
        # A two-pole resonator per formant.
        r = math.exp(-math.pi * 90.0 / RATE)
        c1, c2 = 2 * r * math.cos(2 * math.pi * centre / RATE), -r * r
        y1 = y2 = 0.0
        for i, s in enumerate(source):
            y = (1 - r) * s + c1 * y1 + c2 * y2
            y2, y1 = y1, y
            out[i] += y
    envelope = [min(1.0, i / (0.03 * RATE)) * (1 - i / n) ** 1.5 for i in range(n)]
    peak = max(abs(s) for s in out) or 1.0
    return fade([0.8 * s * e / peak for s, e in zip(out, envelope)])


def impact(seconds=0.35):
    """A dull thud: a falling low tone under a burst of noise."""
    return fade(sliding_tone_over_noise(4, seconds, 700.0, 110, 60, 0.7, 2.0, lambda t: math.exp(-9 * t)), 0.001, 0.02)


def coin():
    """Two quick bright notes."""
    return tones([1318.5, 1975.5], 0.09, 0.4, 2.5)


def power():
    """A rising sweep: the stamina refill."""
    n = int(0.45 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / n
        phase += 2 * math.pi * (300 + 900 * t * t) / RATE
        out.append(0.4 * math.sin(phase) * (0.6 + 0.4 * math.sin(2 * math.pi * 18 * t * 0.45)) * (1 - t * 0.5))
    return fade(out)


if __name__ == "__main__":
    write("rocket.wav", rocket(), 0.7)
    write("wheels.wav", wheels(), 0.6)
    write("frame.wav", frame_creak(), 0.5)
    write("brake.wav", brake(), 0.7)
    write("win.wav", win(), 0.8)
    write("loss.wav", loss(), 0.8)
    write("doh1.wav", exclamation(180.0, "oh"), 0.9)
    write("doh2.wav", exclamation(240.0, "ah", 0.4, -0.35), 0.9)
    write("impact.wav", impact(), 0.9)
    write("coin.wav", coin(), 0.7)
    write("power.wav", power(), 0.7)
