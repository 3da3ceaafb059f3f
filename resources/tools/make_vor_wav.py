#!/usr/bin/python3
"""Writes Vor.wav, the start-up sound: a short thump with a crackle of sparks that fades out.

Run from anywhere: python3 resources/tools/make_vor_wav.py [output path]. The noise is seeded, so the file is the
same on every run and the committed copy can be checked against a fresh one.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
SECONDS = 0.7


def sample(t, rng):
    # A falling low tone for the thump, noise for the burst, and sparse clicks for the sparks.
    thump = math.sin(2 * math.pi * (90 - 40 * t) * t) * math.exp(-t * 9)
    burst = rng.uniform(-1, 1) * math.exp(-t * 14)
    crackle = rng.uniform(-1, 1) * 0.6 * math.exp(-t * 4) if rng.random() < 0.02 else 0.0
    return 0.55 * thump + 0.35 * burst + crackle


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "beside" / "Vor.wav"
    rng = random.Random(1998)
    frames = bytearray()
    count = int(RATE * SECONDS)
    for i in range(count):
        t = i / RATE
        value = max(-1.0, min(1.0, sample(t, rng)))
        fade = min(1.0, (count - i) / (RATE * 0.05))  # no click at the end
        frames += struct.pack("<h", int(value * fade * 30000))
    with wave.open(str(out), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
