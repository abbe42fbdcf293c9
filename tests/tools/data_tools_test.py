#!/usr/bin/python3
"""Exported configurations and trajectories through the tools scientists use.

Each class drives one real tool (jq, Python's json, pandas, gnumeric's
ssconvert, ASE) on the files kelvora-cli writes and checks that what comes
back imports bit for bit, or that an edit the user made is taken and
reported. Usage: data_tools_test.py KELVORA_CLI [unittest arguments].
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = None  # set from the command line


def cli(*args, check=True, **kwargs):
    """Runs kelvora-cli; returns the finished process (text mode)."""
    done = subprocess.run([CLI, *args], capture_output=True, text=True, **kwargs)
    if check and done.returncode != 0:
        raise AssertionError(f"kelvora-cli {' '.join(args)} exited {done.returncode}: {done.stderr}")
    return done


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class Workspace(unittest.TestCase):
    """A temporary folder with end.kvl: a seeded random start of 100 taons
    after some steps, so that its numbers are 80-bit values no double can
    hold."""

    STEPS = "60"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kelvora-tools-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        cli("random", self.path("start.kvl"), "--seed", "2026")
        cli("run", self.path("start.kvl"), self.path("end.kvl"), "--steps", self.STEPS, "--quiet")

    def path(self, name):
        return os.path.join(self.dir, name)

    def assertImportsAsEnd(self, exported):
        """Imports `exported` and checks the .kvl equals end.kvl byte for byte."""
        again = self.path("again.kvl")
        done = cli("import", exported, again)
        self.assertEqual(done.stderr, "", "no value may count as edited")
        self.assertEqual(read_bytes(again), read_bytes(self.path("end.kvl")))

    def exported_json(self, kvl):
        out = self.path("check.json")
        cli("export", kvl, out)
        with open(out) as f:
            return json.load(f)


def hexes(document):
    """Every hex of an exported JSON document, by a readable name."""
    found = {"dt": document["dt"]["hex"]}
    for name, number in document["parameters"].items():
        found[name] = number["hex"]
    for taon in document["taons"]:
        for field in "xyzuvw":
            found[f"{field}{taon['taon']}"] = taon[field]["hex"]
    return found


class JqRoundTrip(Workspace):
    def test_jq_reprint_imports_bit_for_bit(self):
        cli("export", self.path("end.kvl"), self.path("end.json"))
        with open(self.path("same.json"), "w") as out:
            subprocess.run(["jq", ".", self.path("end.json")], stdout=out, check=True)
        self.assertNotEqual(read_bytes(self.path("same.json")), read_bytes(self.path("end.json")),
                            "jq should have reprinted the numbers at double precision")
        self.assertImportsAsEnd(self.path("same.json"))

    def test_jq_edit_changes_that_parameter_alone(self):
        cli("export", self.path("end.kvl"), self.path("end.json"))
        with open(self.path("edited.json"), "w") as out:
            subprocess.run(["jq", ".parameters.A1.value = 0.5", self.path("end.json")],
                           stdout=out, check=True)
        done = cli("import", self.path("edited.json"), self.path("edited.kvl"))
        self.assertRegex(done.stderr, r"^A1: 0\.5 replaces the stored \S+\n$")

        before = hexes(self.exported_json(self.path("end.kvl")))
        after = hexes(self.exported_json(self.path("edited.kvl")))
        self.assertEqual(after.pop("A1"), "3FFE8000000000000000")
        before.pop("A1")
        self.assertEqual(after, before)


    def test_through_a_pipe(self):
        # kelvora-cli export end.kvl - --format json | jq . | kelvora-cli import - again.kvl --format json
        export = subprocess.Popen([CLI, "export", self.path("end.kvl"), "-", "--format", "json"],
                                  stdout=subprocess.PIPE)
        jq = subprocess.Popen(["jq", "."], stdin=export.stdout, stdout=subprocess.PIPE)
        export.stdout.close()
        done = subprocess.run([CLI, "import", "-", self.path("again.kvl"), "--format", "json"],
                              stdin=jq.stdout, capture_output=True, text=True)
        jq.stdout.close()
        self.assertEqual((export.wait(), jq.wait(), done.returncode), (0, 0, 0), done.stderr)
        self.assertEqual(done.stderr, "")
        self.assertEqual(read_bytes(self.path("again.kvl")), read_bytes(self.path("end.kvl")))


class PythonJsonRoundTrip(Workspace):
    def test_load_and_dump_imports_bit_for_bit(self):
        cli("export", self.path("end.kvl"), self.path("end.json"))
        for indent in (None, 2):
            with self.subTest(indent=indent):
                with open(self.path("end.json")) as f:
                    document = json.load(f)
                with open(self.path("dumped.json"), "w") as f:
                    json.dump(document, f, indent=indent)
                self.assertImportsAsEnd(self.path("dumped.json"))


class PandasReadsCsv(Workspace):
    COLUMNS = ["slot", "present", "group", "x", "y", "z", "vx", "vy", "vz",
               "x_hex", "y_hex", "z_hex", "vx_hex", "vy_hex", "vz_hex"]

    def test_one_table_with_named_columns(self):
        import pandas

        cli("export", self.path("end.kvl"), self.path("end.csv"))
        frame = pandas.read_csv(self.path("end.csv"), comment="#")
        self.assertEqual(list(frame.columns), self.COLUMNS)
        self.assertEqual(len(frame), 100)
        # pandas' default float parser may miss the nearest double by one
        # unit; its exact parser gives the same doubles as Python's.
        frame = pandas.read_csv(self.path("end.csv"), comment="#", float_precision="round_trip")
        self.assertEqual(list(frame["slot"]), list(range(1, 101)))

        # The decimal columns are the values as doubles: compare with the
        # JSON export read by Python.
        document = self.exported_json(self.path("end.kvl"))
        for taon in document["taons"]:
            row = frame.iloc[taon["taon"] - 1]
            for field, column in zip("xyzuvw", ["x", "y", "z", "vx", "vy", "vz"]):
                self.assertEqual(row[column], taon[field]["value"], f"{column}{taon['taon']}")

    def test_written_back_as_the_readme_says(self):
        import pandas

        cli("export", self.path("end.kvl"), self.path("end.csv"))
        frame = pandas.read_csv(self.path("end.csv"), comment="#", float_precision="round_trip")
        # Without the "#" lines import says what is missing and how to keep it.
        frame.to_csv(self.path("bare.csv"), index=False)
        done = cli("import", self.path("bare.csv"), self.path("no.kvl"), check=False)
        self.assertEqual(done.returncode, 1)
        self.assertIn("line 1: expected the lines '# dt,value,hex'", done.stderr)
        self.assertIn("frame.to_csv(f, index=False)", done.stderr)
        self.assertFalse(os.path.exists(self.path("no.kvl")))
        # The README's way: the "#" lines first, then the table.
        with open(self.path("end.csv")) as exported, open(self.path("edited.csv"), "w") as f:
            f.writelines(line for line in exported if line.startswith("#"))
            frame.to_csv(f, index=False)
        self.assertImportsAsEnd(self.path("edited.csv"))


    def test_sweep_table_keeps_numbers_and_text_apart(self):
        """sweep --collect -: number cells (a negative axis value too) read as
        numbers, a damaged task is one row, a message like a formula stays
        text."""
        import io
        import pandas

        plan = self.path("grid.toml")
        with open(plan, "w") as f:
            f.write('steps = 20\n[start]\nsquare = true\n'
                    '[[axis]]\nname = "A1"\nvalues = ["-0.5", "1", "2"]\n')
        cli("sweep", plan, "--jobs", "2", "--quiet", check=False)
        tasks = self.path("grid.d")
        with open(os.path.join(tasks, "task-0001", "result.csv"), "w") as f:
            f.write('fault,12,1.5,2.5,13,"-1 is no number",0.100\n')
        with open(os.path.join(tasks, "task-0002", "result.csv"), "w") as f:
            f.write("half a li")
        frame = pandas.read_csv(io.StringIO(cli("sweep", plan, "--collect", "-").stdout))
        self.assertIn(frame["status"][0], ("done", "fault"))
        self.assertEqual(list(frame["status"][1:]), ["fault", "damaged"])
        self.assertEqual(list(frame["A1"]), [-0.5, 1.0, 2.0])
        for column in ("A1", "kinetic_energy", "radius_of_gyration", "wall_seconds"):
            self.assertEqual(frame[column].dtype.kind, "f", column)
        self.assertEqual(frame["fault_message"][1], "'-1 is no number")


class SpreadsheetRoundTrip(Workspace):
    def ssconvert(self, source, target):
        subprocess.run(["ssconvert", source, target], check=True, capture_output=True,
                       env={**os.environ, "HOME": self.dir})

    def test_csv_through_xlsx_imports_bit_for_bit(self):
        cli("export", self.path("end.kvl"), self.path("end.csv"))
        self.ssconvert(self.path("end.csv"), self.path("end.xlsx"))
        self.ssconvert(self.path("end.xlsx"), self.path("back.csv"))
        self.assertImportsAsEnd(self.path("back.csv"))

    def test_damaged_hex_cell_is_named(self):
        cli("export", self.path("end.kvl"), self.path("end.csv"))
        self.ssconvert(self.path("end.csv"), self.path("end.xlsx"))
        self.ssconvert(self.path("end.xlsx"), self.path("back.csv"))
        with open(self.path("back.csv")) as f:
            lines = f.read().split("\n")
        # What a spreadsheet does to a hex it took for a number: keeps the
        # leading digits. Slot 1's y_hex loses its tail.
        row = next(i for i, line in enumerate(lines) if line.startswith("1,"))
        cells = lines[row].split(",")
        cells[10] = "4001"
        lines[row] = ",".join(cells)
        with open(self.path("back.csv"), "w") as f:
            f.write("\n".join(lines))
        done = cli("import", self.path("back.csv"), self.path("no.kvl"), check=False)
        self.assertEqual(done.returncode, 1)
        self.assertIn(f"line {row + 1}, field 'y': '4001' is not 20 hexadecimal digits", done.stderr)
        self.assertFalse(os.path.exists(self.path("no.kvl")))


class AseReadsTrajectory(Workspace):
    """ASE reads every frame, tells the groups apart by species, returns the
    velocities from get_velocities() and finds the run's settings in each
    frame; the compressed trajectory reads the same."""

    def run_with_trajectory(self, name):
        cli("run", self.path("end.kvl"), self.path(f"{name}.kvl"), "--steps", "25",
            "--trajectory", self.path(name), "--every", "10", "--quiet")
        return self.path(name)

    def test_frames_species_velocities_and_settings(self):
        import ase.io
        import numpy

        plain = ase.io.read(self.run_with_trajectory("run.xyz"), index=":")
        packed = ase.io.read(self.run_with_trajectory("run.xyz.gz"), index=":")
        self.assertEqual([f.info["step"] for f in plain], [0, 10, 20, 25])
        for frame, other in zip(plain, packed):
            self.assertTrue(numpy.array_equal(frame.positions, other.positions))
            self.assertTrue(numpy.array_equal(frame.get_velocities(), other.get_velocities()))

        last = plain[-1]
        document = self.exported_json(self.path("run.xyz.kvl"))
        present = [taon for taon in document["taons"] if taon["present"]]
        self.assertEqual(len(last), len(present))
        # One species per colour group, a different one for each group.
        pairs = set(zip(last.arrays["group"], last.get_chemical_symbols()))
        self.assertEqual(len(pairs), 3)
        self.assertEqual(len({symbol for _, symbol in pairs}), 3)
        # Unit masses: the velocities are the momenta, and the velo column
        # other viewers read holds the same numbers.
        self.assertTrue(numpy.array_equal(last.get_masses(), numpy.ones(len(last))))
        self.assertTrue(numpy.array_equal(last.get_velocities(), last.arrays["velo"]))

        # The frame records its run: dt, the switches and the parameters.
        self.assertEqual(last.info["dt"], 0.001)
        self.assertIn(last.info["FV"], (True, "T"))
        for name in ("A1", "B2", "G3"):
            self.assertIn(name, last.info)

        # The last frame is the state the run wrote to its OUT.
        for taon in present:
            row = list(last.arrays["id"]).index(taon["taon"])
            for axis, field in enumerate("xyz"):
                self.assertAlmostEqual(last.positions[row][axis], taon[field]["value"], delta=1e-15)


def main():
    global CLI
    CLI = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)


if __name__ == "__main__":
    main()
