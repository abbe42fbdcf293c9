"""Shared fixtures: the module under test, the built tool and special values."""
import os
import subprocess

import numpy as np
import pytest

import kelvora


@pytest.fixture
def cli():
    """Runs the built kelvora-cli with the given arguments."""
    path = os.environ.get("KELVORA_CLI")
    if not path:
        pytest.fail("KELVORA_CLI must name the built kelvora-cli (CTest sets it)")

    def run(*args, check=True):
        return subprocess.run([path, *map(str, args)], capture_output=True, text=True,
                              check=check, timeout=300)
    return run


def extended_from_bits(sign, exponent, significand):
    """A longdouble with exactly these fields, built as bytes (no arithmetic)."""
    raw = significand.to_bytes(8, "little") + ((sign << 15) | exponent).to_bytes(2, "little")
    a = np.zeros(1, dtype=np.longdouble)
    a.view(np.uint8)[:10] = np.frombuffer(raw, dtype=np.uint8)
    return a


# Values that arithmetic or a trip through a double would change.
SPECIAL_VALUES = {
    "signalling NaN": extended_from_bits(0, 0x7FFF, 0xA000_0000_0000_0001),
    "unnormal": extended_from_bits(0, 0x4000, 0x4000_0000_0000_0000),
    "negative zero": extended_from_bits(1, 0, 0),
    "subnormal": extended_from_bits(0, 0, 0x0000_0000_0000_0001),
    "beyond a double": extended_from_bits(0, 0x3FFF, 0x8000_0000_0000_0001),
}


def value_bytes(a):
    """The ten value bytes of every element of a longdouble array."""
    a = np.ascontiguousarray(a)
    return a.view(np.uint8).reshape(*a.shape, 16)[..., :10].tobytes()


def special_matrix(rows, cols):
    """A rows x cols longdouble array cycling through SPECIAL_VALUES and
    ordinary numbers, filled as bytes."""
    out = np.zeros((rows, cols), dtype=np.longdouble)
    raw = out.view(np.uint8).reshape(rows, cols, 16)
    specials = list(SPECIAL_VALUES.values())
    for k in range(rows * cols):
        r, c = divmod(k, cols)
        source = specials[k % len(specials)] if k % 2 == 0 else np.array([k / 7], np.longdouble)
        raw[r, c, :10] = source.view(np.uint8)[:10]
    return out


@pytest.fixture
def square():
    return kelvora.Configuration.square()
