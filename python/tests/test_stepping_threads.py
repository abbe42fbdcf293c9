"""Stepping without the interpreter lock: other threads go on, calls on a
stepping simulation are refused, and Ctrl+C stops between two steps."""
import signal
import threading
import time

import pytest

import kelvora
from conftest import value_bytes

# Far more steps than any test lets run (each ends the stepping with
# Ctrl+C within moments), yet few enough that a step() that kept the
# interpreter lock returns after a while and the test fails instead of
# hanging.
ENDLESS = 3000
# The longest any wait below may take before the test fails instead.
CAP_SECONDS = 60


def random_start(tmp_path, cli):
    path = tmp_path / "random.kvl"
    cli("random", path, "--seed", 3, "--present", 100)
    return kelvora.Configuration.read(str(path))


def wait_until_stepping(sim):
    """Returns once `sim` refuses a call because it is stepping."""
    deadline = time.monotonic() + CAP_SECONDS
    while time.monotonic() < deadline:
        try:
            sim.steps_done
        except RuntimeError as error:
            assert str(error) == "the simulation is stepping"
            return
    pytest.fail("the simulation never started stepping")


def interrupt_main_thread_when_stepping(sim, seen):
    """From a second thread: while the main thread steps, this thread runs
    Python code (the lock is released), tries every call, then presses
    Ctrl+C."""
    def work():
        try:
            wait_until_stepping(sim)
            for call in (lambda: sim.configuration, sim.stats, lambda: sim.step(1), lambda: sim.steps_done,
                     lambda: sim.render(width=4, height=4)):
                try:
                    call()
                    seen.append("allowed")
                except RuntimeError as error:
                    seen.append(str(error))
        finally:
            signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)
    thread = threading.Thread(target=work)
    thread.start()
    return thread


def test_ctrl_c_stops_between_two_steps_with_the_state_whole(tmp_path, cli):
    start = random_start(tmp_path, cli)
    sim = kelvora.Simulation(start, threads=1)
    seen = []
    thread = interrupt_main_thread_when_stepping(sim, seen)
    with pytest.raises(KeyboardInterrupt):
        sim.step(ENDLESS)
    thread.join(CAP_SECONDS)
    assert not thread.is_alive()
    assert seen == ["the simulation is stepping"] * 5

    done = sim.steps_done
    assert 0 < done < ENDLESS
    again = kelvora.Simulation(start, threads=1)
    again.step(done)
    assert value_bytes(sim.configuration.positions) == value_bytes(again.configuration.positions)
    assert value_bytes(sim.configuration.velocities) == value_bytes(again.configuration.velocities)
    # And it steps on afterwards as if never stopped.
    sim.step(3)
    again.step(3)
    assert value_bytes(sim.configuration.positions) == value_bytes(again.configuration.positions)


def test_other_python_threads_run_while_stepping(tmp_path, cli):
    sim = kelvora.Simulation(random_start(tmp_path, cli), threads=1)
    progress = {"while stepping": 0}
    done = threading.Event()

    def count():
        wait_until_stepping(sim)
        deadline = time.monotonic() + CAP_SECONDS
        # Counts only while the main thread is inside step().
        while progress["while stepping"] < 1000 and time.monotonic() < deadline:
            try:
                sim.steps_done
                break
            except RuntimeError:
                progress["while stepping"] += 1
        done.set()
        signal.pthread_kill(threading.main_thread().ident, signal.SIGINT)

    thread = threading.Thread(target=count)
    thread.start()
    with pytest.raises(KeyboardInterrupt):
        sim.step(ENDLESS)
    thread.join(CAP_SECONDS)
    assert done.is_set()
    assert progress["while stepping"] == 1000
