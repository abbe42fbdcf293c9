"""Runs a notebook headless, as Jupyter would, in a fresh kernel of this
Python: fails on any cell's error and when no cell draws a picture.

Usage: /usr/bin/python3 notebook_run_test.py NOTEBOOK
The kernel inherits the environment, PYTHONPATH naming the built module.
"""
import sys

import nbformat
from nbclient import NotebookClient
from nbclient.exceptions import CellExecutionError

# A cell may step for a while on a loaded machine; a hung kernel still fails.
CELL_TIMEOUT_SECONDS = 300


def pictures(notebook):
    return [output for cell in notebook.cells if cell.cell_type == "code"
            for output in cell.get("outputs", []) if "image/png" in output.get("data", {})]


def main(path):
    notebook = nbformat.read(path, as_version=4)
    client = NotebookClient(notebook, timeout=CELL_TIMEOUT_SECONDS, kernel_name="python3",
                            resources={"metadata": {"path": "."}})
    try:
        client.execute()
    except CellExecutionError as error:
        print(f"{path}: a cell failed:\n{error}", file=sys.stderr)
        return 1
    if not pictures(notebook):
        print(f"{path}: no cell drew a picture", file=sys.stderr)
        return 1
    print(f"{path}: {len(notebook.cells)} cells ran, {len(pictures(notebook))} picture(s)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: notebook_run_test.py NOTEBOOK")
    sys.exit(main(sys.argv[1]))
