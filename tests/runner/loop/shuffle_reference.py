#!/usr/bin/env python3
"""Reference values for the run loop's shuffle, computed apart from the C++ code.

The SipHash core is parameterised by its round counts; with 2/4 rounds it must reproduce the
published SipHash-2-4 vector (key 00..0f, message 00..0e), which checks the core itself; the
shuffle uses 1/3 rounds with both keys zero. Run it to regenerate the constants that
shuffle_test.cpp and siphash13_test.cpp hold.
"""

MASK = (1 << 64) - 1


def rotl(x, b):
    return ((x << b) | (x >> (64 - b))) & MASK


def sipround(v):
    v0, v1, v2, v3 = v
    v0 = (v0 + v1) & MASK; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32)
    v2 = (v2 + v3) & MASK; v3 = rotl(v3, 16); v3 ^= v2
    v0 = (v0 + v3) & MASK; v3 = rotl(v3, 21); v3 ^= v0
    v2 = (v2 + v1) & MASK; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32)
    return [v0, v1, v2, v3]


def siphash(data, k0=0, k1=0, c_rounds=1, d_rounds=3):
    v = [k0 ^ 0x736F6D6570736575, k1 ^ 0x646F72616E646F6D,
         k0 ^ 0x6C7967656E657261, k1 ^ 0x7465646279746573]
    whole = len(data) - len(data) % 8
    for i in range(0, whole, 8):
        m = int.from_bytes(data[i:i + 8], "little")
        v[3] ^= m
        for _ in range(c_rounds):
            v = sipround(v)
        v[0] ^= m
    last = int.from_bytes(data[whole:], "little") | ((len(data) & 0xFF) << 56)
    v[3] ^= last
    for _ in range(c_rounds):
        v = sipround(v)
    v[0] ^= last
    v[2] ^= 0xFF
    for _ in range(d_rounds):
        v = sipround(v)
    return v[0] ^ v[1] ^ v[2] ^ v[3]


def le8(x):
    return (x & MASK).to_bytes(8, "little")


def extra_value(names):
    data = le8(len(names))
    for name in names:
        data += bytes(8) + name.encode() + b"\xff"
    return siphash(data)


def shuffled(names, seed):
    extra = extra_value(names)
    order = list(names)
    state = seed
    n = len(order)
    for i in range(n):
        state = siphash(le8(state) + le8(extra))
        j = i + state % (n - i)
        order[i], order[j] = order[j], order[i]
    return order


def main():
    key = bytes(range(16))
    k0 = int.from_bytes(key[:8], "little")
    k1 = int.from_bytes(key[8:], "little")
    assert siphash(bytes(range(15)), k0, k1, 2, 4) == 0xA129CA6149BE45E5, "SipHash-2-4 vector"

    print("// SipHash-1-3, keys zero, over bytes 00, 01, ... of the given length")
    for length in (0, 1, 7, 8, 9, 15, 16, 63):
        print(f"{{{length}, 0x{siphash(bytes(range(length))):016x}ULL}},")
    print("// SipHash-1-3 with key 00..0f over 00..0e")
    print(f"0x{siphash(bytes(range(15)), k0, k1):016x}ULL")

    five = ["alpha", "bravo", "charlie", "delta", "echo"]
    print(f"// extra value of {five}: 0x{extra_value(five):016x}ULL")
    print(f"// extra value of []: 0x{extra_value([]):016x}ULL")
    for seed in (0, 1, 42, MASK):
        print(f"// seed {seed}: {shuffled(five, seed)}")
    four = five[:4]
    print(f"// seed 42 over {four}: {shuffled(four, 42)}")
    hundred = [f"case_{i:03d}" for i in range(100)]
    order = shuffled(hundred, 7)
    print("// seed 7 over case_000..case_099, first ten:", [int(n[5:]) for n in order[:10]])


if __name__ == "__main__":
    main()
