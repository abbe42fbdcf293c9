"""Configuration.comment: the comment file beside a configuration, read and
written with it under the program's name rule."""
import os

import pytest

import kelvora


@pytest.mark.parametrize("name,comment_name", [
    ("run.kvl", "run.txt"),
    ("résumé.kvl", "résumé.txt"),   # four characters, not four bytes, are replaced
    ("run.data", "run..txt"),        # no dot is looked for
])
def test_write_puts_the_comment_beside_by_the_name_rule(tmp_path, square, name, comment_name):
    square.comment = "first line\nsecond line"
    square.write(str(tmp_path / name))
    assert (tmp_path / comment_name).read_bytes() == b"first line\r\nsecond line\r\n"
    assert kelvora.Configuration.read(str(tmp_path / name)).comment == "first line\nsecond line"


@pytest.mark.parametrize("stored,text", [
    (b"one\r\ntwo\r\n", "one\ntwo"),
    (b"one\ntwo", "one\ntwo"),
    (b"one\rtwo\n\n", "one\ntwo\n"),
    (b"", ""),
])
def test_read_turns_line_ends_into_newlines(tmp_path, square, stored, text):
    square.write(str(tmp_path / "c.kvl"))
    (tmp_path / "c.txt").write_bytes(stored)
    assert kelvora.Configuration.read(str(tmp_path / "c.kvl")).comment == text


def test_a_latin1_comment_is_written_back_in_latin1(tmp_path, square):
    square.write(str(tmp_path / "old.kvl"))
    (tmp_path / "old.txt").write_bytes(b"caf\xe9 au lait\r\n")
    c = kelvora.Configuration.read(str(tmp_path / "old.kvl"))
    assert c.comment == "café au lait"
    c.write(str(tmp_path / "new.kvl"))
    assert (tmp_path / "new.txt").read_bytes() == b"caf\xe9 au lait\r\n"
    # A character Latin-1 lacks turns the file into UTF-8 rather than lose it.
    c.comment = "café – 2"
    c.write(str(tmp_path / "new.kvl"))
    assert (tmp_path / "new.txt").read_bytes() == "café – 2\r\n".encode()


def test_without_a_comment_file_the_comment_is_empty_and_none_is_written(tmp_path, square):
    square.write(str(tmp_path / "a.kvl"))
    assert not (tmp_path / "a.txt").exists()
    assert kelvora.Configuration.read(str(tmp_path / "a.kvl")).comment == ""


def test_an_empty_comment_empties_a_stale_file(tmp_path, square):
    (tmp_path / "a.txt").write_bytes(b"old text\r\n")
    square.write(str(tmp_path / "a.kvl"))
    assert (tmp_path / "a.txt").read_bytes() == b""


def test_copies_keep_their_own_comment(square):
    square.comment = "kept"
    copy = square.copy()
    copy.comment = "changed"
    assert square.comment == "kept"


def test_an_unreadable_comment_file_is_a_file_error(tmp_path, square):
    square.write(str(tmp_path / "p.kvl"))
    os.mkfifo(tmp_path / "p.txt")
    with pytest.raises(kelvora.FileError) as error:
        kelvora.Configuration.read(str(tmp_path / "p.kvl"))
    assert error.value.path == str(tmp_path / "p.txt")


def test_a_comment_that_cannot_be_written_is_a_file_error(tmp_path, square):
    (tmp_path / "d.txt").mkdir()
    square.comment = "text"
    with pytest.raises(kelvora.FileError) as error:
        square.write(str(tmp_path / "d.kvl"))
    assert error.value.path == str(tmp_path / "d.txt")
    # The configuration itself was written before its comment.
    assert kelvora.Configuration.read(str(tmp_path / "d.kvl")).comment == ""
