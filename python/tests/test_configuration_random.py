"""Configuration.random: the tool's seeded start, bit for bit, and its checks."""
import numpy as np
import pytest

import kelvora

# (case, module keywords, the tool's options for the same start)
CASES = [
    ("defaults", dict(seed=7), ["--seed", "7"]),
    ("every option as text", dict(seed=12345678901234567890, present=37, box="2.5", speed="0.125",
                                  zero_momentum=True),
     ["--seed", "12345678901234567890", "--present", "37", "--box", "2.5", "--speed", "0.125",
      "--zero-momentum"]),
    ("texts that no double holds", dict(seed=99, present=64, box="0.3", speed="0.1"),
     ["--seed", "99", "--present", "64", "--box", "0.3", "--speed", "0.1"]),
    ("numbers", dict(seed=5, present=50, box=2, speed=0.25, zero_momentum=True),
     ["--seed", "5", "--present", "50", "--box", "2", "--speed", "0.25", "--zero-momentum"]),
    ("a longdouble and hex", dict(seed=1, present=99, box=np.longdouble("1.75"),
                                  speed="0x3FFDCCCCCCCCCCCCCCCD"),
     ["--seed", "1", "--present", "99", "--box", "1.75", "--speed", "0x3FFDCCCCCCCCCCCCCCCD"]),
    ("no taons", dict(seed=2, present=0), ["--seed", "2", "--present", "0"]),
    ("largest seed", dict(seed=2**64 - 1, present=1), ["--seed", str(2**64 - 1), "--present", "1"]),
]


@pytest.mark.parametrize("keywords,options", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_random_gives_the_tools_bytes(tmp_path, cli, keywords, options):
    cli("random", tmp_path / "tool.kvl", *options)
    kelvora.Configuration.random(**keywords).write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


def test_a_float_is_widened_not_read_as_its_decimal():
    # 0.3 as a double is not the Extended nearest 0.3: the text and the
    # float are different sizes, so the starts differ.
    from_text = kelvora.Configuration.random(4, box="0.3").positions
    from_float = kelvora.Configuration.random(4, box=0.3).positions
    assert from_text.tobytes() != from_float.tobytes()
    assert kelvora.Configuration.random(4, box="0.3").positions.tobytes() == from_text.tobytes()


def test_present_slots_are_spread_and_the_rest_cleared():
    c = kelvora.Configuration.random(8, present=50)
    assert list(np.flatnonzero(c.present) + 1) == list(range(1, 100, 2))
    assert not c.positions[1::2].any() and not c.velocities[1::2].any()
    assert c.dt == np.longdouble("0.001")


@pytest.mark.parametrize("keywords,message", [
    (dict(seed=-1), "seed must be a whole number from 0 to 18446744073709551615"),
    (dict(seed=2**64), "seed must be a whole number from 0 to 18446744073709551615"),
    (dict(seed=1, present=101), "present must be 0 to 100"),
    (dict(seed=1, present=-1), "present must be 0 to 100"),
    (dict(seed=1, box="-1"), "box must be a finite number, 0 or more"),
    (dict(seed=1, speed="inf"), "speed must be a finite number, 0 or more"),
    (dict(seed=1, box=float("nan")), "box must be a finite number, 0 or more"),
    (dict(seed=1, box="three"), "box: 'three' is not a valid floating point value"),
    (dict(seed=1, speed="1e99999"), "speed: '1e99999' is out of range"),
    (dict(seed=1, box="0x12"), "box: '0x12' is not 20 hexadecimal digits after 0x"),
    (dict(seed=1, speed=[1]), "speed must be a numpy.longdouble, a float or a decimal text"),
])
def test_bad_arguments_are_value_errors(keywords, message):
    with pytest.raises(ValueError) as error:
        kelvora.Configuration.random(**keywords)
    assert str(error.value).startswith(message)


@pytest.mark.parametrize("option,text,message", [
    ("--box", "three", "--box: 'three' is not a valid floating point value"),
    ("--speed", "1e99999", "--speed: '1e99999' is out of range"),
])
def test_the_tool_words_the_same_faults(tmp_path, cli, option, text, message):
    # The module's texts are the tool's after its option name.
    tool = cli("random", tmp_path / "x.kvl", "--seed", "1", option, text, check=False)
    assert tool.returncode == 2
    assert message in tool.stderr
