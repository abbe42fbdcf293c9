"""Simulation.run: the tool's run files, byte for byte, through the same
driver; faults, Ctrl+C and bad arguments."""
import gzip
import signal
import threading
import time

import pytest

import kelvora
from conftest import value_bytes

STEPS = 60
# The longest any wait below may take before the test fails instead.
CAP_SECONDS = 60


def seeded_start(tmp_path, present=40):
    start = kelvora.Configuration.random(21, present=present, box="2")
    start.write(str(tmp_path / "in.kvl"))
    return start


def folders(tmp_path):
    tool, module = tmp_path / "tool", tmp_path / "module"
    tool.mkdir()
    module.mkdir()
    return tool, module


# (case, Simulation keywords, the tool's flags, run keywords by file name)
CASES = [
    ("log and trajectory", {}, [], dict(log="run.csv", log_every=7, trajectory="frames.xyz",
                                        trajectory_every=5)),
    ("compressed trajectory, cool", dict(cool=True), ["--cool"],
     dict(trajectory="frames.xyz.gz", trajectory_every=9)),
    ("checkpoints, no FV, two threads", dict(fv=False, threads=2), ["--no-fv", "--threads", "2"],
     dict(log="run.csv", checkpoint="run.ckpt", checkpoint_every=25)),
]
TOOL_OPTIONS = {"log": "--log", "log_every": "--log-every", "trajectory": "--trajectory",
                "trajectory_every": "--every", "checkpoint": "--checkpoint",
                "checkpoint_every": "--checkpoint-every"}
FILE_KEYWORDS = ("log", "trajectory", "checkpoint")


def tool_arguments(folder, run):
    args = []
    for key, value in run.items():
        args += [TOOL_OPTIONS[key], folder / value if key in FILE_KEYWORDS else value]
    return args


def module_keywords(folder, run):
    return {k: str(folder / v) if k in FILE_KEYWORDS else v for k, v in run.items()}


@pytest.mark.parametrize("options,flags,run", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_run_writes_the_tools_files(tmp_path, cli, options, flags, run):
    start = seeded_start(tmp_path)
    tool, module = folders(tmp_path)
    cli("run", tmp_path / "in.kvl", tool / "out.kvl", "--steps", STEPS, "--quiet", *flags,
        *tool_arguments(tool, run))

    sim = kelvora.Simulation(start, **options)
    sim.run(STEPS, out=str(module / "out.kvl"), **module_keywords(module, run))
    assert sim.steps_done == STEPS
    names = sorted(p.name for p in tool.iterdir())
    assert sorted(p.name for p in module.iterdir()) == names
    for name in names:
        assert (module / name).read_bytes() == (tool / name).read_bytes(), name
    sim.configuration.write(str(tmp_path / "state.kvl"))
    assert (tmp_path / "state.kvl").read_bytes() == (tool / "out.kvl").read_bytes()


def test_a_compressed_trajectory_reads_as_the_plain_one(tmp_path):
    start = seeded_start(tmp_path)
    kelvora.Simulation(start).run(12, trajectory=str(tmp_path / "t.xyz"), trajectory_every=4)
    kelvora.Simulation(start).run(12, trajectory=str(tmp_path / "t.xyz.gz"), trajectory_every=4)
    plain = (tmp_path / "t.xyz").read_bytes()
    assert plain.count(b"step=") == 4
    assert gzip.decompress((tmp_path / "t.xyz.gz").read_bytes()) == plain


def test_runs_count_on_from_the_steps_done(tmp_path, cli):
    start = seeded_start(tmp_path)
    cli("run", tmp_path / "in.kvl", tmp_path / "tool.kvl", "--steps", 30, "--quiet")
    sim = kelvora.Simulation(start)
    sim.step(10)
    sim.run(20, log=str(tmp_path / "later.csv"), log_every=10)
    assert sim.steps_done == 30
    steps = [line.split(",")[0] for line in (tmp_path / "later.csv").read_text().splitlines()[1:]]
    assert steps == ["20", "30"]
    sim.configuration.write(str(tmp_path / "module.kvl"))
    assert (tmp_path / "module.kvl").read_bytes() == (tmp_path / "tool.kvl").read_bytes()


def test_a_fault_raises_with_the_files_as_the_tool_leaves_them(tmp_path, cli):
    start = seeded_start(tmp_path)
    start.set_parameter("B1", "0")
    start.write(str(tmp_path / "in.kvl"))
    tool, module = folders(tmp_path)
    result = cli("run", tmp_path / "in.kvl", tool / "out.kvl", "--steps", 10, "--quiet",
                 "--log", tool / "run.csv", "--log-every", 1, check=False)
    assert result.returncode == 3

    sim = kelvora.Simulation(start)
    with pytest.raises(kelvora.ArithmeticFault) as error:
        sim.run(10, log=str(module / "run.csv"), log_every=1, out=str(module / "out.kvl"))
    assert error.value.step == 1
    assert sim.steps_done == 0
    assert result.stderr.endswith(f"step 1: {str(error.value)[len('step 1: '):]}.\n")
    for name in ("out.kvl", "run.csv"):
        assert (module / name).read_bytes() == (tool / name).read_bytes(), name


def run_until_ctrl_c(sim, steps, **files):
    """Runs `sim` and presses Ctrl+C once it is stepping; the run must stop."""
    def press_ctrl_c_once_stepping():
        deadline = time.monotonic() + CAP_SECONDS
        while time.monotonic() < deadline:
            try:
                sim.steps_done
            except RuntimeError:
                break
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    thread = threading.Thread(target=press_ctrl_c_once_stepping)
    thread.start()
    with pytest.raises(KeyboardInterrupt):
        sim.run(steps, **files)
    thread.join(CAP_SECONDS)
    assert not thread.is_alive()


def test_ctrl_c_stops_the_run_with_its_files_saved(tmp_path):
    start = seeded_start(tmp_path, present=100)
    sim = kelvora.Simulation(start, threads=1)
    log, checkpoint, out = (str(tmp_path / n) for n in ("run.csv", "run.ckpt", "out.kvl"))
    run_until_ctrl_c(sim, 100000, log=log, log_every=1, checkpoint=checkpoint, out=out)
    done = sim.steps_done
    assert 0 < done < 100000
    rows = (tmp_path / "run.csv").read_text().splitlines()
    assert rows[-1].split(",")[0] == str(done)
    again = kelvora.Simulation(start, threads=1)
    again.step(done)
    assert value_bytes(kelvora.Configuration.read(out).positions) == \
        value_bytes(again.configuration.positions)
    assert (tmp_path / "run.ckpt").stat().st_size > 0


@pytest.mark.parametrize("keywords,message", [
    (dict(steps=-1), "steps must be 0 or more"),
    (dict(steps=1, log_every=0), "log_every must be 1 or more"),
    (dict(steps=1, trajectory_every=0), "trajectory_every must be 1 or more"),
    (dict(steps=1, checkpoint_every=-5), "checkpoint_every must be 1 or more"),
    (dict(steps=1, checkpoint="run.ckpt"), "a checkpoint needs out"),
    (dict(steps=1, log="same.kvl", out="same.kvl"), "out and log name the same file 'same.kvl'"),
    (dict(steps=1, trajectory="./run.xyz", log="run.xyz"),
     "log and trajectory name the same file './run.xyz'"),
    (dict(steps=1, checkpoint="run.ckpt", out="run.ckpt"),
     "out and checkpoint name the same file 'run.ckpt'"),
])
def test_bad_arguments_are_value_errors(square, keywords, message):
    sim = kelvora.Simulation(square)
    with pytest.raises(ValueError, match=message):
        sim.run(**keywords)
    assert sim.steps_done == 0


def test_a_file_that_cannot_be_written_is_a_file_error_before_any_step(tmp_path, square):
    sim = kelvora.Simulation(square)
    missing = str(tmp_path / "no such folder" / "run.csv")
    with pytest.raises(kelvora.FileError) as error:
        sim.run(5, log=missing, out=str(tmp_path / "out.kvl"))
    assert error.value.path == missing
    assert sim.steps_done == 0
    assert not (tmp_path / "out.kvl").exists()


def test_a_checkpoint_another_process_runs_is_refused(tmp_path, square):
    import fcntl
    import os
    # The run lock is a flock on "<checkpoint>.lock" naming its holder.
    with open(tmp_path / "run.ckpt.lock", "w") as holder:
        fcntl.flock(holder, fcntl.LOCK_EX | fcntl.LOCK_NB)
        holder.write(f"{os.getpid()} elsewhere\n")
        holder.flush()
        sim = kelvora.Simulation(square)
        with pytest.raises(RuntimeError, match="is in use by process"):
            sim.run(5, checkpoint=str(tmp_path / "run.ckpt"), out=str(tmp_path / "out.kvl"))
    assert sim.steps_done == 0
    assert not (tmp_path / "out.kvl").exists()


def test_an_unfinished_checkpoint_is_kept_unless_replacing_is_asked_for(tmp_path):
    start = seeded_start(tmp_path, present=100)
    checkpoint, out = str(tmp_path / "run.ckpt"), str(tmp_path / "out.kvl")
    run_until_ctrl_c(kelvora.Simulation(start, threads=1), 100000, checkpoint=checkpoint, out=out)
    (tmp_path / "out.kvl").unlink()
    unfinished = (tmp_path / "run.ckpt").read_bytes()

    sim = kelvora.Simulation(start)
    with pytest.raises(kelvora.FileError, match="holds an unfinished run at step") as error:
        sim.run(3, checkpoint=checkpoint, out=out)
    assert error.value.path == checkpoint
    assert sim.steps_done == 0
    assert (tmp_path / "run.ckpt").read_bytes() == unfinished
    assert not (tmp_path / "out.kvl").exists()

    sim.run(3, checkpoint=checkpoint, out=out, replace_checkpoint=True)
    assert sim.steps_done == 3
    assert (tmp_path / "run.ckpt").read_bytes() != unfinished
    # A finished run's checkpoint is no work in progress: it is replaced unasked.
    kelvora.Simulation(start).run(2, checkpoint=checkpoint, out=out)
