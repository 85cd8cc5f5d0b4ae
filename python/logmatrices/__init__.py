"""The logical matrix suite from Python.

Streams are read one matrix at a time and written as the programs write
them; the selections, the isomorphism key and the homomorphism search are
the suite's own library; the producer runs as the program does, on its
threads, and its matrices arrive as it finds them. In a notebook a matrix
shows as its Hasse diagram and a list of matrices as a small catalogue.

    >>> import logmatrices as lm
    >>> kept = [m for m in lm.generate(sizes="2-4", residuated=True)
    ...         if lm.is_subdirectly_irreducible(m)]
"""

import html
import io
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from . import _core
from ._core import (
    Matrix,
    canonical,
    canonical_numbering,
    generators,
    homomorphism,
    is_subdirectly_irreducible,
    iso_key,
)

__version__ = _core.__version__

__all__ = [
    "Matrix",
    "Matrices",
    "read",
    "read_text",
    "write",
    "stream_bytes",
    "to_json",
    "from_json",
    "is_subdirectly_irreducible",
    "generators",
    "is_generated_by_one",
    "is_valid",
    "formula",
    "homomorphism",
    "homomorphisms",
    "iso_key",
    "canonical",
    "canonical_numbering",
    "generate",
    "count",
    "program",
]


def program(name):
    """The path of one of the suite's programs: from LOGMATRICES_BIN, the
    package's own bin/ (a pip install puts them there), or PATH."""
    places = []
    if os.environ.get("LOGMATRICES_BIN"):
        places.append(os.environ["LOGMATRICES_BIN"])
    places.append(os.path.join(os.path.dirname(__file__), "bin"))
    for place in places:
        path = os.path.join(place, name)
        if os.access(path, os.X_OK):
            return path
    found = shutil.which(name)
    if found is None:
        raise FileNotFoundError(
            "the program %s was not found (set LOGMATRICES_BIN to its folder)" % name
        )
    return found


def _matrices(reader):
    while True:
        m = reader.next()
        if m is None:
            return
        yield m


def read(source):
    """The matrices of a stream, one at a time, in constant memory.

    `source` is a path, "-" for standard input, bytes holding a stream, or
    a file opened for reading that has a descriptor. A malformed stream
    raises ValueError with the reader's message after the matrices before
    the fault."""
    if isinstance(source, (bytes, bytearray)):
        return _matrices(_core.Reader.of_bytes(bytes(source)))
    if hasattr(source, "fileno"):
        return _matrices(_core.Reader.of_fd(source.fileno()))
    path = os.fspath(source)
    if path == "-":
        return _matrices(_core.Reader.of_fd(0))
    return _matrices(_core.Reader.of_path(path))


def read_text(text):
    """The matrices of a stream given as text."""
    return read(text.encode())


class _Stream:
    """The stream writer, handing its bytes to `put` every 256 matrices."""

    def __init__(self, put, like=None):
        self.writer = _core.Writer()
        self.put = put
        self.count = 0
        self.like = like

    def add(self, m):
        self.writer.add(m)
        self.count += 1
        if self.count % 256 == 0:
            self.put(self.writer.take())

    def finish(self):
        self.writer.finish(self.like)
        self.put(self.writer.take())
        return self.count


def write(matrices, target, like=None):
    """Writes the matrices as a stream, the bytes the programs write: to a
    path ("-" for standard output) or a binary file. Every matrix must have
    the first one's header. A matrix is written from the highest level at
    which it differs from the one before, or higher where the stream both
    were read from had a new entry between them, as a selection writes it.
    No matrices make an empty stream: end marks alone, for the connectives
    of `like` when given. Returns how many were written."""
    if hasattr(target, "write"):
        stream = _Stream(target.write, like)
        for m in matrices:
            stream.add(m)
        return stream.finish()
    path = os.fspath(target)
    if path == "-":
        out = sys.stdout.buffer
        n = write(matrices, out, like)
        out.flush()
        return n
    with open(path, "wb") as out:
        return write(matrices, out, like)


def stream_bytes(matrices, like=None):
    """The stream of the matrices as bytes, as write() writes it."""
    out = io.BytesIO()
    write(matrices, out, like)
    return out.getvalue()


def to_json(matrices):
    """JSON Lines as matconv --to json writes them."""
    return "".join(m.json() for m in matrices)


def from_json(text):
    """The matrices of JSON Lines (as matconv --to json writes them), through
    matconv --from json."""
    run = subprocess.run(
        [program("matconv"), "--from", "json"],
        input=text.encode() if isinstance(text, str) else text,
        capture_output=True,
    )
    if run.returncode != 0:
        raise ValueError(run.stderr.decode(errors="replace").strip())
    return Matrices(read(run.stdout))


def is_generated_by_one(m, with_t=False):
    """seedsel's test (anchorsel's with with_t): some element alone, with the
    constants, generates the algebra."""
    return len(generators(m, with_t)) > 0


def formula(text, like):
    """The formula compiled against the header of the matrix `like`, for
    the matrices of that header: `valid_in(m)`, `defined_in(m)`,
    `counterexample(m)`. A fault raises ValueError with tautsel's message."""
    return _core.compile_formula(text, like)


def is_valid(m, *formulas, refuted=()):
    """tautsel's test: every formula (a formula, a rule "A, B / C", an
    equation or an inequality) is valid in m and every refuted one is not;
    a matrix where one of them uses an operation it lacks somewhere fails."""
    given = [formula(t, m) for t in formulas]
    failing = [formula(t, m) for t in refuted]
    if not all(f.defined_in(m) for f in given + failing):
        return False
    return all(f.valid_in(m) for f in given) and not any(f.valid_in(m) for f in failing)


def homomorphisms(matrices, nonconstant=False):
    """The pairs (i, j) of positions (from 1, in order, each matrix with
    itself) with a homomorphism from the i-th into the j-th, as homomorphic
    (nonconst with nonconstant=True) lists them."""
    ms = list(matrices)
    pairs = []
    for i, a in enumerate(ms, 1):
        for j, b in enumerate(ms, 1):
            if homomorphism(a, b, nonconstant) is not None:
                pairs.append((i, j))
    return pairs


def _matgen_arguments(
    sizes=None,
    orders=None,
    negation=None,
    designated=None,
    implication=None,
    residuated=False,
    order_by_implication=False,
    necessity=False,
    connectives=(),
    axioms=(),
    refuted=(),
    file=None,
    part=None,
    threads=None,
    orders_only=False,
):
    args = []
    if sizes is not None:
        if isinstance(sizes, range):
            sizes = "%d-%d" % (sizes.start, sizes.stop - 1)
        args += ["-s", str(sizes)]
    for flag, value in (
        ("-o", orders),
        ("-N", negation),
        ("-d", designated),
        ("-I", implication),
    ):
        if value is not None:
            args += [flag, str(value)]
    if residuated:
        args.append("-R")
    if order_by_implication:
        args.append("-O")
    if necessity:
        args.append("-b")
    for c in connectives:
        if not isinstance(c, str):
            c = "%s/%d" % tuple(c)
        args += ["-C", c]
    for f in refuted:
        args += ["-n", f]
    if file is not None:
        args += ["-f", os.fspath(file)]
    if part is not None:
        if not isinstance(part, str):
            part = "%d/%d" % tuple(part)
        args += ["-r", part]
    if threads is not None:
        args += ["-j", str(threads)]
    if orders_only:
        args.append("--orders")
    if isinstance(axioms, str):
        axioms = [axioms]
    # A formula that begins with '-' is still a formula.
    if any(a.startswith("-") for a in axioms):
        args.append("--")
    args += list(axioms)
    return args


def generate(*axioms, **options):
    """Every matrix of a class, one of each isomorphism class, as matgen
    writes them, yielded as they are found.

    The axioms are formulas (or equations) as matgen takes them; the options
    are matgen's: sizes ("2-8", 5 or range(2, 9)), orders ("chain",
    "lattice", "distributive", "poset"), negation ("none", "involution",
    "reversing", "any"), designated ("filter", "upset", "top", "any",
    "maximal"), implication ("search", "right"), residuated (-R),
    order_by_implication (-O), necessity (-b), connectives (["f/1", ("g",
    2)]), refuted (-n formulas), file (-f), part ("k/m" or (k, m)), threads
    (-j) and orders_only (--orders). Closing the generator, or an interrupt,
    stops the search."""
    args = _matgen_arguments(axioms=list(axioms), **options)
    # What matgen says goes to a file, so that a long message never stops it
    # while the matrices are read.
    said_file = tempfile.TemporaryFile()
    proc = subprocess.Popen(
        [program("matgen"), "-q"] + args, stdout=subprocess.PIPE, stderr=said_file
    )
    finished = False
    fault = None
    try:
        try:
            for m in read(proc.stdout):
                yield m
        except ValueError as error:
            # What matgen says of its failure comes before what its output
            # cut short made the reader say.
            fault = error
        finished = True
    finally:
        if not finished:
            proc.kill()
        proc.stdout.close()
        status = proc.wait()
        said_file.seek(0)
        said = said_file.read().decode(errors="replace").strip()
        said_file.close()
    _raise_for(status, said)
    if fault is not None:
        raise fault


def _raise_for(status, said):
    """matgen's end as Python's: an interrupt (a notebook's reaches the
    kernel's whole process group, matgen too) as KeyboardInterrupt, a
    failure as ValueError with what matgen said."""
    if status == -signal.SIGINT:
        raise KeyboardInterrupt(said)
    if status != 0:
        raise ValueError(said or "matgen failed with status %d" % status)


def count(*axioms, **options):
    """How many matrices generate() would give, by size, without making
    them: {size: count}, as matgen -c counts them."""
    args = _matgen_arguments(axioms=list(axioms), **options)
    run = subprocess.run([program("matgen"), "-q", "-c"] + args, capture_output=True)
    _raise_for(run.returncode, run.stderr.decode(errors="replace").strip())
    counts = {}
    for line in run.stdout.decode().splitlines():
        words = line.split()
        if len(words) >= 3 and words[1] == "elements:":
            counts[int(words[0])] = int(words[2])
    return counts


def _matrix_html(m):
    # The card alone, its tables open: the page's header and filters have
    # nothing to do for one matrix.
    page = _core.page([m], "").replace(
        "</style>", "header{display:none}</style>", 1
    ).replace("<details><summary>tables", "<details open><summary>tables", 1)
    return _framed(page, 300 + 24 * m.size * (3 + len(m.connectives)))


def _matrix_svg(m):
    return m.svg()


def _matrix_repr(m):
    return "<Matrix m%d: %d elements>" % (m.position, m.size)


Matrix._repr_svg_ = _matrix_svg
Matrix._repr_html_ = _matrix_html
Matrix.__repr__ = _matrix_repr


class Matrices(list):
    """A list of matrices that shows as the catalogue page in a notebook."""

    def stream(self):
        return stream_bytes(self)

    def page(self, name=""):
        """The catalogue page, as matconv --to html writes it of the stream,
        each card named by its matrix's position in the stream it came
        from."""
        if not self:
            return "<p>no matrices</p>"
        return _core.page(list(self), name)

    def _repr_html_(self):
        if not self:
            return "<p>no matrices</p>"
        return _framed(self.page(), min(900, 160 + 260 * ((len(self) + 2) // 3)))


def _framed(page, height):
    """The page in a frame of its own, so that its style and script stay
    inside it and leave the notebook's alone."""
    return '<iframe srcdoc="%s" style="width:100%%;height:%dpx;border:0"></iframe>' % (
        html.escape(page, quote=True),
        height,
    )
