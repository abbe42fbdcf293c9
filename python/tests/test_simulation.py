"""Simulation: the same bits as the tool's run, its log row, and faults."""
import csv

import numpy as np
import pytest

import kelvora
from conftest import value_bytes

STEPS = 40


def start_with_edited_taons(tmp_path, cli):
    """A random start whose taons 1..8 were moved and pushed from Python,
    so that a setter that left the next-step copies behind would show."""
    path = tmp_path / "random.kvl"
    cli("random", path, "--seed", 11, "--present", 30, "--box", "2")
    c = kelvora.Configuration.read(str(path))
    p, v = c.positions, c.velocities
    p[:8] = p[:8] * np.longdouble("1.25")
    v[:8] = -v[:8]
    c.positions, c.velocities = p, v
    return c


@pytest.mark.parametrize("threads", [1, 2])
@pytest.mark.parametrize("cool", [False, True])
@pytest.mark.parametrize("fv", [True, False])
def test_steps_give_the_tools_bits(tmp_path, cli, fv, cool, threads):
    start = start_with_edited_taons(tmp_path, cli)
    start.write(str(tmp_path / "in.kvl"))
    flags = (["--cool"] if cool else []) + ([] if fv else ["--no-fv"])
    cli("run", tmp_path / "in.kvl", tmp_path / "tool.kvl", "--steps", STEPS, "--threads", threads,
        "--quiet", *flags)

    sim = kelvora.Simulation(start, fv=fv, cool=cool, threads=threads)
    sim.step(STEPS // 4)
    sim.step(STEPS - STEPS // 4)
    assert sim.steps_done == STEPS
    sim.configuration.write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


def test_stats_is_the_tools_log_row(tmp_path, cli):
    start = start_with_edited_taons(tmp_path, cli)
    start.write(str(tmp_path / "in.kvl"))
    log = tmp_path / "run.csv"
    cli("run", tmp_path / "in.kvl", tmp_path / "out.kvl", "--steps", STEPS, "--log", log,
        "--log-every", STEPS, "--quiet")
    with open(log, newline="") as f:
        rows = list(csv.DictReader(f))
    tool = rows[-1]

    sim = kelvora.Simulation(start)
    sim.step(STEPS)
    row = sim.stats()
    assert list(row) == list(tool)
    assert row["step"] == int(tool["step"]) == STEPS
    for name, text in tool.items():
        if name == "step":
            continue
        # The log writes the shortest decimal that reads back to the same
        # Extended, so reading it correctly rounded gives the bits back.
        assert value_bytes(np.array([row[name]])) == value_bytes(np.array([np.longdouble(text)])), name


def test_the_simulation_starts_from_a_copy(square):
    sim = kelvora.Simulation(square)
    square.set_parameter("A1", "123")
    assert sim.configuration.parameter("A1") != 123
    sim.step(0)
    assert sim.steps_done == 0


def test_a_simulation_continued_from_its_configuration_is_one_run(tmp_path, cli):
    # The configuration carries the whole model, the next-step state too,
    # so continuing from it is the uninterrupted run, not a reload.
    start = start_with_edited_taons(tmp_path, cli)
    start.write(str(tmp_path / "in.kvl"))
    cli("run", tmp_path / "in.kvl", tmp_path / "tool.kvl", "--steps", 10, "--threads", 1, "--quiet")
    first = kelvora.Simulation(start, threads=1)
    first.step(5)
    second = kelvora.Simulation(first.configuration, threads=1)
    second.step(5)
    second.configuration.write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


def test_a_fault_is_raised_as_the_tool_reports_it(tmp_path, cli, square):
    square.set_parameter("B1", "0")
    square.write(str(tmp_path / "in.kvl"))
    tool = cli("run", tmp_path / "in.kvl", tmp_path / "tool.kvl", "--steps", 10, "--quiet", check=False)
    assert tool.returncode != 0

    sim = kelvora.Simulation(square)
    with pytest.raises(kelvora.ArithmeticFault) as error:
        sim.step(10)
    assert isinstance(error.value, RuntimeError)
    assert error.value.step == 1
    assert sim.steps_done == 0
    # The tool closes its sentence with a full stop; the exception does not.
    assert str(error.value) + "." in tool.stderr
    assert "(B1 is 0)" in str(error.value)
    sim.configuration.write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


@pytest.mark.parametrize("args,message", [
    ({"n": -1}, "n must be 0 or more"),
])
def test_bad_step_counts_are_refused(square, args, message):
    sim = kelvora.Simulation(square)
    with pytest.raises(ValueError, match=message):
        sim.step(**args)
    assert sim.steps_done == 0


def test_a_negative_thread_count_is_refused(square):
    with pytest.raises(ValueError, match="threads"):
        kelvora.Simulation(square, threads=-1)
