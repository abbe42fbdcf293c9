#!/usr/bin/python3
"""Steps from Python against the tool: Simulation.step(N) beside
`kelvora-cli run IN OUT --steps N` from the same start, in alternating runs,
and the medians compared. Run by hand, on a machine as quiet as you can
make it:

    PYTHONPATH=build/python /usr/bin/python3 bench/python_step_bench.py \\
        build/src/cli/kelvora-cli [--steps 1000] [--runs 15] [--threads 1] [--present 100]

The tool's time is a whole process (start, load, steps, write); its time
for --steps 0 of the same file is measured alongside and taken off, so
that both figures are the steps alone. The module's time is step(N) alone.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

import kelvora


def tool_seconds(cli, start, out, steps, threads):
    began = time.perf_counter()
    subprocess.run([cli, "run", start, out, "--steps", str(steps), "--threads", str(threads),
                    "--quiet"], check=True)
    return time.perf_counter() - began


def module_seconds(configuration, steps, threads):
    sim = kelvora.Simulation(configuration, threads=threads)
    began = time.perf_counter()
    sim.step(steps)
    return time.perf_counter() - began


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("cli", help="the kelvora-cli to compare with")
    parser.add_argument("--steps", type=int, default=1000)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--threads", type=int, default=1)
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--present", type=int, default=100, help="taons in the random start")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        start = os.path.join(work, "start.kvl")
        out = os.path.join(work, "end.kvl")
        # A full cloud that stays finite for the steps: no fault cuts a run short.
        subprocess.run([args.cli, "random", start, "--seed", str(args.seed),
                        "--present", str(args.present), "--zero-momentum"], check=True)
        configuration = kelvora.Configuration.read(start)

        tool, tool_empty, module = [], [], []
        for _ in range(args.runs):
            tool.append(tool_seconds(args.cli, start, out, args.steps, args.threads))
            module.append(module_seconds(configuration, args.steps, args.threads))
            tool_empty.append(tool_seconds(args.cli, start, out, 0, args.threads))

    tool_steps = statistics.median(tool) - statistics.median(tool_empty)
    module_steps = statistics.median(module)
    print(f"{args.steps} steps, {args.present} taons, {args.threads} thread(s), median of {args.runs} "
          f"alternating runs")
    print(f"  kelvora-cli run:       {statistics.median(tool) * 1e3:9.2f} ms a process, "
          f"{statistics.median(tool_empty) * 1e3:.2f} ms of it without steps")
    print(f"  kelvora-cli steps:     {tool_steps * 1e3:9.2f} ms")
    print(f"  Simulation.step:       {module_steps * 1e3:9.2f} ms")
    print(f"  module speed / tool's: {100 * tool_steps / module_steps:9.1f} %")
    return 0


if __name__ == "__main__":
    sys.exit(main())
