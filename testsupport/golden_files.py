"""Helpers of the scripts that lay out the tests' expected files by hand.

A record is laid out field by field from a bank's layout table: a field is
(first position as the manuals count, text), the text is the field's final
text (already padded and cut), and no two fields share a position. A full
record has every position written by exactly one field; otherwise positions
not named are blanks.

A script in some folder's tests/data imports this module through
    import os, sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), *[os.pardir] * 4, "testsupport"))
    import golden_files
and writes its files beside itself with golden_files.writer(__file__),
whatever the folder it is run from.
"""
import os


def record(width, *fields, full=True):
    line = [None] * width
    for first, text in fields:
        for i, ch in enumerate(text):
            p = first - 1 + i
            assert p < width, ("past the end", first, text)
            assert line[p] is None, ("overlap", first, text)
            line[p] = ch
    if full:
        missing = [i + 1 for i, c in enumerate(line) if c is None]
        assert not missing, ("positions not written", missing[:5])
    return "".join(c if c is not None else " " for c in line)


def blanks(n):
    return " " * n


def zeros(n):
    return "0" * n


def text(s, width):
    """Text left-aligned, padded with blanks."""
    assert len(s) <= width, s
    return s.ljust(width)


def number(n, width):
    """Digits right-aligned, padded with zeros."""
    s = str(n)
    assert len(s) <= width and s.isdigit(), s
    return s.rjust(width, "0")


def writer(script):
    """The write(name, lines, line_end) of a script: the lines, each ended by
    line_end, in Windows-1252, as the file <name> beside the script."""
    folder = os.path.dirname(os.path.abspath(script))

    def write(name, lines, line_end="\r\n"):
        with open(os.path.join(folder, name), "w", encoding="cp1252", newline="") as f:
            for line in lines:
                f.write(line + line_end)

    return write
