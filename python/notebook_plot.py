"""Draws a notebook's last figure into a PNG file for the user guide:
the notebook's code cells run in order in one namespace, without Jupyter,
matplotlib drawing off screen.

Usage: /usr/bin/python3 notebook_plot.py NOTEBOOK OUT.png
"""
import contextlib
import io
import json
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (after the backend is chosen)


def run_code_cells(path):
    with open(path, encoding="utf-8") as f:
        notebook = json.load(f)
    namespace = {"__name__": "__main__"}
    for number, cell in enumerate(notebook["cells"], start=1):
        if cell["cell_type"] != "code":
            continue
        source = "".join(cell["source"])
        # What the cells print belongs in the notebook, not in the build's
        # output; an error still shows with its cell.
        with contextlib.redirect_stdout(io.StringIO()):
            exec(compile(source, f"{path}, cell {number}", "exec"), namespace)


def main(path, out):
    # plt.show() in the notebook would close nothing under Agg; the figure
    # stays open to be saved here.
    run_code_cells(path)
    if not plt.get_fignums():
        sys.exit(f"{path} drew no figure")
    # Written beside the target and renamed, so a failed drawing leaves no
    # half-written picture for the guide.
    partial = out + ".partial"
    plt.gcf().savefig(partial, format="png", dpi=100, metadata={"Software": None})
    os.replace(partial, out)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: notebook_plot.py NOTEBOOK OUT.png")
    main(sys.argv[1], sys.argv[2])
