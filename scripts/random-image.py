#!/usr/bin/env python3
"""A full image of pseudo-random bytes (seeded by its size) as Intel HEX:
random-image.py SIZE FILE.hex [FILE.bin]; with FILE.bin also the raw bytes.
Extended linear address records above 64 KB are not written: the largest
part the timing scripts use has 64 KB."""
import random
import sys

n, path = int(sys.argv[1]), sys.argv[2]
random.seed(n)
data = bytes(random.randrange(256) for _ in range(n))
with open(path, "w") as f:
    for a in range(0, n, 16):
        r = data[a:a + 16]
        s = 16 + (a >> 8 & 0xFF) + (a & 0xFF) + sum(r)
        f.write(":10%04X00%s%02X\n" % (a & 0xFFFF, r.hex().upper(), -s & 0xFF))
    f.write(":00000001FF\n")
if len(sys.argv) > 3:
    with open(sys.argv[3], "wb") as f:
        f.write(data)
