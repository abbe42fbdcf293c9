"""Configuration: exact round trips of every number, files, and refusals."""
import os

import numpy as np
import pytest

import kelvora
from conftest import SPECIAL_VALUES, special_matrix, value_bytes

MATRICES = [("positions", (100, 3)), ("velocities", (100, 3)), ("parameters", (3, 6))]


@pytest.mark.parametrize("name,shape", MATRICES)
def test_matrix_round_trips_bit_for_bit_in_memory_and_through_a_file(tmp_path, name, shape):
    c = kelvora.Configuration()
    values = special_matrix(*shape)
    setattr(c, name, values)
    assert value_bytes(getattr(c, name)) == value_bytes(values)
    path = tmp_path / "c.kvl"
    c.write(str(path))
    back = kelvora.Configuration.read(str(path))
    assert value_bytes(getattr(back, name)) == value_bytes(values)


def test_a_strided_array_is_read_element_by_element():
    c = kelvora.Configuration()
    wide = special_matrix(100, 6)
    c.positions = wide[:, ::2]
    assert value_bytes(c.positions) == value_bytes(wide[:, ::2])


@pytest.mark.parametrize("label", list(SPECIAL_VALUES))
def test_scalars_round_trip_bit_for_bit(tmp_path, label):
    value = SPECIAL_VALUES[label][0]
    c = kelvora.Configuration()
    c.dt = value
    c.set_parameter("G3", value)
    path = tmp_path / "c.kvl"
    c.write(str(path))
    back = kelvora.Configuration.read(str(path))
    for got in (c.dt, back.dt, back.parameter("G3"), back.parameters[2, 5]):
        assert isinstance(got, np.longdouble)
        assert value_bytes(np.array([got])) == value_bytes(SPECIAL_VALUES[label])


def test_presence_bytes_are_kept_as_they_are(tmp_path):
    c = kelvora.Configuration()
    present = np.arange(100, dtype=np.uint8) * 3
    c.present = present
    c.write(str(tmp_path / "c.kvl"))
    assert kelvora.Configuration.read(str(tmp_path / "c.kvl")).present.tobytes() == present.tobytes()


def test_a_file_read_and_written_is_the_same_file(tmp_path, cli):
    start = tmp_path / "start.kvl"
    cli("random", start, "--seed", 7, "--present", 60)
    copy = tmp_path / "copy.kvl"
    kelvora.Configuration.read(str(start)).write(str(copy))
    assert copy.read_bytes() == start.read_bytes()


def test_the_square_is_the_tools_square(tmp_path, cli, square):
    cli("square", tmp_path / "tool.kvl")
    square.write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


def test_properties_are_copies(square):
    p = square.positions
    p[0, 0] = 5
    assert square.positions[0, 0] != 5


def doubles_from_bits(*bits):
    return np.array(bits, dtype=np.uint64).view(np.float64)


def test_float64_is_widened_exactly():
    doubles = np.array([0.1, -0.0, 5e-324, 2.2250738585072014e-308, 1e308, np.inf, -np.inf],
                       dtype=np.float64)
    m = np.resize(doubles, 300).reshape(100, 3)
    c = kelvora.Configuration()
    c.velocities = m
    got = c.velocities
    # Every finite double and infinity is an Extended of the same value.
    assert np.array_equal(got, m.astype(np.longdouble))
    assert np.signbit(got[0, 1])


def test_a_double_nan_keeps_its_payload_and_stays_signalling():
    c = kelvora.Configuration()
    c.dt = doubles_from_bits(0x7FF0_0000_0000_0003)[0]
    raw = np.array([c.dt]).view(np.uint8)[:10].tobytes()
    significand = int.from_bytes(raw[:8], "little")
    assert int.from_bytes(raw[8:], "little") == 0x7FFF
    assert significand == (1 << 63) | (3 << 11)


@pytest.mark.parametrize("text", ["0.001", " 1E-5 ", "-0", "1.5e300"])
def test_decimal_text_is_read_correctly_rounded(text):
    c = kelvora.Configuration()
    c.dt = text
    c.set_parameter("B2", text)
    expected = np.array([np.longdouble(text.strip())])
    assert value_bytes(np.array([c.dt])) == value_bytes(expected)
    assert value_bytes(np.array([c.parameter("B2")])) == value_bytes(expected)


BAD_MATRICES = [
    (np.zeros((100, 3), np.float32), "dtype float32"),
    (np.zeros((100, 3), np.int64), "dtype int64"),
    (np.zeros((100, 3), np.complex128), "dtype complex128"),
    (np.zeros((99, 3), np.longdouble), "shape (99, 3)"),
    (np.zeros(300, np.longdouble), "shape (300,)"),
    (np.zeros((3, 100), np.float64), "shape (3, 100)"),
    ([[0.0] * 3] * 100, "list"),
]


@pytest.mark.parametrize("name", ["positions", "velocities"])
@pytest.mark.parametrize("value,told", BAD_MATRICES)
def test_a_wrong_array_is_refused_and_changes_nothing(square, name, value, told):
    before = value_bytes(getattr(square, name))
    with pytest.raises(ValueError) as error:
        setattr(square, name, value)
    assert "shape (100, 3) and dtype longdouble or float64" in str(error.value)
    assert told in str(error.value)
    assert value_bytes(getattr(square, name)) == before


def test_wrong_parameters_and_presence_are_refused(square):
    with pytest.raises(ValueError, match=r"shape \(3, 6\)"):
        square.parameters = np.zeros((6, 3))
    with pytest.raises(ValueError, match=r"shape \(100,\) and dtype uint8.*int8"):
        square.present = np.zeros(100, np.int8)
    with pytest.raises(ValueError, match=r"shape \(100,\)"):
        square.present = np.zeros(99, np.uint8)


@pytest.mark.parametrize("value", ["abc", "1e99999", "", None, b"1", np.float32(1.5), True])
def test_a_bad_number_is_refused_and_changes_nothing(square, value):
    before = value_bytes(np.array([square.dt]))
    with pytest.raises(ValueError, match="dt"):
        square.dt = value
    assert value_bytes(np.array([square.dt])) == before


@pytest.mark.parametrize("name", ["E1", "A4", "a1", "A", "A10"])
def test_an_unknown_parameter_name_is_refused(square, name):
    with pytest.raises(ValueError, match="A1 .. G3"):
        square.set_parameter(name, 1.0)


def test_file_errors_name_the_path(tmp_path, square):
    missing = tmp_path / "missing.kvl"
    with pytest.raises(kelvora.FileError) as error:
        kelvora.Configuration.read(str(missing))
    assert error.value.path == str(missing)
    assert str(missing) in str(error.value) and "not found" in str(error.value)

    short = tmp_path / "short.kvl"
    short.write_bytes(b"\0" * 100)
    with pytest.raises(kelvora.FileError) as error:
        kelvora.Configuration.read(str(short))
    assert error.value.path == str(short)

    folder = tmp_path / "folder"
    folder.mkdir()
    with pytest.raises(kelvora.FileError) as error:
        square.write(str(folder))
    assert error.value.path == str(folder)
    assert isinstance(error.value, OSError)


def test_a_failed_write_leaves_the_earlier_file(tmp_path, square):
    target = tmp_path / "kept.kvl"
    target.write_bytes(b"earlier")
    os.chmod(target, 0o444)
    if os.geteuid() == 0:
        os.chmod(target, 0o000)  # root is stopped only by no write bit at all
    with pytest.raises(kelvora.FileError):
        square.write(str(target))
    os.chmod(target, 0o644)
    assert target.read_bytes() == b"earlier"


def test_the_stub_beside_the_module_names_every_public_name():
    stub = os.path.join(os.path.dirname(kelvora.__file__), "kelvora.pyi")
    with open(stub) as f:
        text = f.read()
    for name in ("Configuration", "Simulation", "ArithmeticFault", "FileError"):
        assert f"class {name}" in text
        assert getattr(kelvora, name).__doc__
    for cls in (kelvora.Configuration, kelvora.Simulation):
        for member in (m for m in vars(cls) if not m.startswith("_")):
            assert f"def {member}(" in text, f"{cls.__name__}.{member} is missing from the stub"
            assert getattr(cls, member).__doc__, f"{cls.__name__}.{member} has no docstring"
