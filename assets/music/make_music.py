#!/usr/bin/env python3
"""Writes the menu's background music: python3 assets/music/make_music.py (needs oggenc, from
Debian's vorbis-tools, only to run this).

Three loops, each a chord progression of sixteen bars played by a soft pad, a plucked bass and
an arpeggio, synthesised here from sine and triangle tones. Every note ends inside the loop, so
each track repeats without a seam. Same notes, same files on every run.
"""
import math
import pathlib
import struct
import subprocess
import tempfile
import wave

RATE = 22050
HERE = pathlib.Path(__file__).resolve().parent

# name: beats a minute, chords (root MIDI note, minor?), arpeggio pattern (steps of the chord)
TRACKS = {
    "meadow": (96, [(60, False), (57, True), (65, False), (67, False)], [0, 1, 2, 1, 3, 2, 1, 2]),
    "valley": (84, [(57, True), (53, False), (60, False), (55, False)], [0, 2, 1, 3, 2, 1, 0, 1]),
    "ridge": (108, [(62, True), (58, False), (65, False), (60, False)], [0, 1, 2, 3, 2, 3, 1, 2]),
}
BARS = 16


def hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def chord(root, minor):
    third = 3 if minor else 4
    return [root, root + third, root + 7, root + 12]


def add_note(out, start, seconds, freq, level, attack, shape):
    """Adds one note to out from sample start; it fades out inside its own length."""
    n = int(seconds * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * (1.0 - i / n) ** 2
        phase = (freq * t) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        else:
            v = 4 * abs(phase - 0.5) - 1
        j = (start + i) % len(out)
        out[j] += v * env * level


def track(bpm, progression, pattern):
    beat = 60.0 / bpm
    bar = 4 * beat
    out = [0.0] * int(round(BARS * bar * RATE))
    for b in range(BARS):
        root, minor = progression[b % len(progression)]
        notes = chord(root, minor)
        at = int(round(b * bar * RATE))
        for note in notes[:3]:
            add_note(out, at, bar * 0.98, hz(note - 12), 0.10, 0.4, "sine")
        for half in range(2):
            add_note(out, at + int(half * 2 * beat * RATE), beat * 1.6, hz(root - 24), 0.28, 0.01, "triangle")
        for step, index in enumerate(pattern):
            start = at + int(step * beat / 2 * RATE)
            add_note(out, start, beat * 0.45, hz(notes[index] + (12 if b % 4 == 3 and step > 5 else 0)), 0.12, 0.005,
                     "sine")
    return out


def write_ogg(name, samples, peak=0.7):
    top = max(abs(s) for s in samples) or 1.0
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = pathlib.Path(tmp) / (name + ".wav")
        with wave.open(str(wav_path), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", int(s * peak / top * 32767)) for s in samples))
        subprocess.run(["oggenc", "--quiet", "-q", "1", "--serial", "1", "-o", str(HERE / (name + ".ogg")), str(wav_path)],
                       check=True)


if __name__ == "__main__":
    for name, (bpm, progression, pattern) in TRACKS.items():
        write_ogg(name, track(bpm, progression, pattern))
