"""Simulation.render: the tool's render of the same state and view, as
pixels or as the PNG file's bytes; bad views refused, files named."""
import numpy as np
import pytest
from PIL import Image

import kelvora

# View options as render() takes them, beside the tool's words for them.
VIEWS = {
    "default": ({}, []),
    "turned and zoomed": ({"theta": "0.3", "phi": 0.2, "psi": np.longdouble("-1.1"), "scale": "55.5"},
                          ["--theta", "0.3", "--phi", "0.2", "--psi", "-1.1", "--scale", "55.5"]),
    "sized and centred": ({"width": 321, "height": 123, "centre": (100, -40), "numbers": True},
                          ["--size", "321x123", "--centre", "100,-40", "--numbers"]),
    "fitted": ({"fit": True, "theta": "1", "width": 200, "height": 300},
               ["--fit", "--theta", "1", "--size", "200x300"]),
}


def stepped(tmp_path, cli, steps=25):
    """A random start stepped from Python, and its state written for the tool."""
    cli("random", tmp_path / "start.kvl", "--seed", 5, "--present", 30)
    sim = kelvora.Simulation(kelvora.Configuration.read(str(tmp_path / "start.kvl")), threads=1)
    sim.step(steps)
    sim.configuration.write(str(tmp_path / "state.kvl"))
    return sim


def png_pixels(path):
    """The pixels of a PNG file, decoded by Pillow (not by the core)."""
    with Image.open(path) as picture:
        assert picture.mode == "RGB"
        return np.asarray(picture)


@pytest.mark.parametrize("view", VIEWS.keys())
def test_render_gives_the_tools_picture(tmp_path, cli, view):
    kwargs, options = VIEWS[view]
    sim = stepped(tmp_path, cli)
    cli("render", tmp_path / "state.kvl", tmp_path / "tool.png", *options)

    sim.render(str(tmp_path / "module.png"), **kwargs)
    assert (tmp_path / "module.png").read_bytes() == (tmp_path / "tool.png").read_bytes()

    pixels = sim.render(**kwargs)
    assert pixels.dtype == np.uint8
    assert pixels.shape == (kwargs.get("height", 195), kwargs.get("width", 596), 3)
    # Something is drawn: taons differ from the background.
    assert len(np.unique(pixels.reshape(-1, 3), axis=0)) > 1
    np.testing.assert_array_equal(pixels, png_pixels(tmp_path / "tool.png"))


def test_render_draws_the_current_state(tmp_path, cli):
    sim = stepped(tmp_path, cli, steps=0)
    before = sim.render(fit=True)
    sim.step(200)
    assert not np.array_equal(before, sim.render(fit=True))


def test_a_path_may_be_a_path_object(tmp_path, cli):
    sim = stepped(tmp_path, cli, steps=1)
    assert sim.render(tmp_path / "picture.png") is None
    assert (tmp_path / "picture.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


@pytest.mark.parametrize("kwargs,message", [
    ({"width": 0}, "width must be from 1 to 16384"),
    ({"height": 16385}, "height must be from 1 to 16384"),
    ({"theta": "inf"}, "theta must be a finite number"),
    ({"scale": "nan"}, "scale must be a finite number"),
    ({"phi": "a quarter"}, "phi"),
    ({"centre": (1, 2, 3)}, "centre must be a pair of whole numbers"),
    ({"centre": (1.5, 2)}, "centre must be a pair of whole numbers"),
    ({"centre": (0, 2 ** 24 + 1)}, "centre must be a pair of whole numbers"),
    ({"centre": (2 ** 80, 0)}, "centre must be a pair of whole numbers"),
    ({"centre": "1,2"}, "centre must be a pair of whole numbers"),
    ({"fit": True, "scale": 10}, "fit and scale cannot be given together"),
    ({"fit": True, "centre": (1, 1)}, "fit and centre cannot be given together"),
])
def test_a_bad_view_is_refused(square, kwargs, message):
    sim = kelvora.Simulation(square, threads=1)
    with pytest.raises(ValueError, match=message):
        sim.render(**kwargs)


def test_the_largest_centre_is_taken(square):
    sim = kelvora.Simulation(square, threads=1)
    assert sim.render(centre=(-2 ** 24, 2 ** 24), width=4, height=4).shape == (4, 4, 3)


def test_a_fit_that_cannot_be_made_warns_and_keeps_the_view(square):
    one = square.copy()
    present = one.present
    present[1:] = 0
    one.present = present
    sim = kelvora.Simulation(one, threads=1)
    with pytest.warns(RuntimeWarning, match="fit: every present taon is at one point; "
                                            "the default scale and centre are kept"):
        fitted = sim.render(fit=True)
    np.testing.assert_array_equal(fitted, sim.render())


def test_an_unwritable_path_is_a_file_error(tmp_path, square):
    sim = kelvora.Simulation(square, threads=1)
    target = tmp_path / "no such folder" / "picture.png"
    with pytest.raises(kelvora.FileError) as error:
        sim.render(str(target))
    assert error.value.path == str(target)
    assert not target.exists()
