"""The module against the programs: the same bytes, the same matrices, the
same pairs, on the example streams, the test streams and random ones that
matgen makes. LOGMATRICES_BIN names the programs' folder."""

import glob
import os
import random
import resource
import signal
import subprocess
import sys
import time

import pytest

import logmatrices as lm

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def run(name, *args, stdin=None):
    done = subprocess.run([lm.program(name)] + list(args), input=stdin, capture_output=True)
    return done


def stream_files():
    """Every example and test stream that the reader takes whole."""
    paths = sorted(glob.glob(os.path.join(ROOT, "examples", "*.txt")))
    paths += sorted(glob.glob(os.path.join(ROOT, "tests", "data", "streams", "*.txt")))
    return [p for p in paths if run("matcat", "-c", p).returncode == 0]


def random_streams():
    """Streams of small classes, each with a random choice of options."""
    rng = random.Random(7)
    monoid = ["p o q = q o p", "(p o q) o r = p o (q o r)"]
    classes = [
        ["-s", "2-6", "-R", "-O"] + monoid,
        ["-s", "2-5", "-R", "-O", "-N", "involution"] + monoid + ["~~p = p"],
        ["-s", "2-3", "-R", "-b"] + monoid + ["!p -> p", "!(p -> q) -> (!p -> !q)"],
        ["-s", "2-4", "-R", "-C", "f/1"] + monoid + ["f(f(p)) = p", "f(p o q) = f(p) o f(q)"],
        ["-s", "2-3", "-R", "-C", "zero/0", "-C", "g/2"] + monoid +
        ["g(p,q) = g(q,p)", "g(p,p) = p", "zero -> p"],
        ["-s", "2-6", "--orders", "-o", "poset"],
        ["-s", "2-3", "-R", "-N", "any", "-d", "any"] + monoid + ["~~p = p"],
    ]
    streams = {}
    for k, args in enumerate(classes):
        out = run("matgen", "-q", *args).stdout
        streams["class%d" % k] = out
        # The class from a random place on.
        start = rng.randint(2, max(2, out.count(b"\n") // 40))
        streams["part%d" % k] = run("matcat", "-p", "%d-999999" % start, stdin=out).stdout
    return streams


STREAMS = stream_files()
RANDOM = random_streams()


def all_inputs():
    for path in STREAMS:
        yield os.path.basename(path), open(path, "rb").read()
    for name, data in sorted(RANDOM.items()):
        yield name, data


INPUTS = list(all_inputs())
IDS = [name for name, _ in INPUTS]


@pytest.mark.parametrize("name,data", INPUTS, ids=IDS)
def test_a_stream_read_and_written_is_what_matcat_writes(name, data):
    ms = list(lm.read(data))
    assert lm.stream_bytes(ms) == run("matcat", stdin=data).stdout
    assert [m.position for m in ms] == list(range(1, len(ms) + 1))


@pytest.mark.parametrize("name,data", INPUTS, ids=IDS)
def test_the_selections_keep_what_the_programs_keep(name, data):
    ms = list(lm.read(data))
    kept = {
        "kernsel": [m for m in ms if lm.is_subdirectly_irreducible(m)],
        "seedsel": [m for m in ms if lm.is_generated_by_one(m)],
        "anchorsel": [m for m in ms if lm.is_generated_by_one(m, with_t=True)],
    }
    for program, mine in kept.items():
        like = ms[0] if ms else None
        assert lm.stream_bytes(mine, like) == run(program, stdin=data).stdout, program


@pytest.mark.parametrize("name,data", INPUTS, ids=IDS)
def test_the_first_of_each_key_is_what_isosel_keeps(name, data):
    seen, first = set(), []
    for m in lm.read(data):
        key = lm.iso_key(m)
        if key not in seen:
            seen.add(key)
            first.append(m)
    assert lm.stream_bytes(first, first[0] if first else None) == run("isosel", stdin=data).stdout
    renumbered = [lm.canonical(m) for m in first]
    assert lm.stream_bytes(renumbered, first[0] if first else None) == run(
        "isosel", "-C", stdin=data).stdout
    assert [lm.iso_key(m) for m in renumbered] == [lm.iso_key(m) for m in first]


@pytest.mark.parametrize("name,data", INPUTS, ids=IDS)
def test_json_and_ladr_are_what_matconv_writes(name, data):
    ms = list(lm.read(data))
    assert lm.to_json(ms).encode() == run("matconv", "--to", "json", stdin=data).stdout
    assert "".join(m.ladr() for m in ms).encode() == run("matconv", "--to", "ladr", stdin=data).stdout
    lines = lm.to_json(ms).encode()
    assert lm.stream_bytes(lm.from_json(lines)) == run("matconv", "--from", "json", stdin=lines).stdout


@pytest.mark.parametrize("name,data", [i for i in INPUTS if i[1].count(b"\n") < 3000],
                         ids=[i[0] for i in INPUTS if i[1].count(b"\n") < 3000])
def test_the_pairs_are_what_homomorphic_and_nonconst_list(name, data):
    ms = list(lm.read(data))[:40]
    sample = lm.stream_bytes(ms)
    for program, label, nonconstant in (("homomorphic", "Homomorphism", False),
                                        ("nonconst", "NontrivialHomomorphism", True)):
        lines = ["%s m%d m%d" % (label, i, j) for i, j in lm.homomorphisms(ms, nonconstant)]
        assert run(program, "-", stdin=sample).stdout.decode().splitlines() == lines, program


def test_a_map_found_is_a_homomorphism():
    ms = list(lm.read(RANDOM["class0"]))[:12]
    for a in ms:
        for b in ms:
            h = lm.homomorphism(a, b)
            if h is None:
                continue
            for x in range(a.size):
                for y in range(a.size):
                    assert h[a.aro[x][y]] == b.aro[h[x]][h[y]]


@pytest.mark.parametrize("args,options", [
    (["p o q = q o p", "!p -> p"], dict(sizes="2-3", residuated=True, necessity=True)),
    (["p o q = q o p", "f(f(p)) = p"], dict(sizes="2-3", residuated=True,
                                           connectives=["f/1"])),
    (["p o q = q o p", "~~p = p"], dict(sizes=range(2, 5), residuated=True, negation="any")),
    (["p o q = q o p"], dict(sizes="2-5", residuated=True, part=(1, 3))),
    ([], dict(sizes=7, orders_only=True, orders="poset", threads=2)),
], ids=["necessity", "connective", "any-negation", "part", "orders"])
def test_the_generator_gives_what_matgen_writes(args, options):
    command = ["-q"] + lm._matgen_arguments(axioms=args, **options)
    want = run("matgen", *command).stdout
    assert lm.stream_bytes(lm.generate(*args, **options)) == want
    counts = lm.count(*args, **options)
    assert sum(counts.values()) == len(list(lm.read(want)))


def test_a_generator_closed_early_stops_matgen():
    g = lm.generate(sizes="2-12", orders_only=True)
    first = [next(g) for _ in range(5)]
    assert [m.size for m in first] == [2, 3, 4, 4, 5]  # the lattices
    g.close()
    matgen = lm.program("matgen").encode()
    running = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            line = open("/proc/%s/cmdline" % pid, "rb").read().split(b"\0")
        except OSError:
            continue
        if line[0] == matgen and b"2-12" in line:
            running.append(pid)
    assert running == []


def test_bad_axioms_and_bad_streams_raise():
    with pytest.raises(ValueError, match="matgen"):
        list(lm.generate("p ->", sizes="2", residuated=True))
    with pytest.raises(ValueError, match="line"):
        list(lm.read(b" 0 0 0 0 0 0 0\n 0\n 1\n 1 1 0 1\n"))
    with pytest.raises(ValueError):
        lm.read("/no/such/stream")
    ms = list(lm.read(RANDOM["class1"]))
    other = list(lm.read(RANDOM["class0"]))
    with pytest.raises(ValueError, match="header"):
        lm.stream_bytes([ms[0], other[0]])


def test_a_matrix_shows_its_diagram_and_a_list_its_catalogue():
    ms = lm.Matrices(lm.read(RANDOM["class0"]))
    svg = ms[3]._repr_svg_()
    assert svg.startswith("<svg xmlns=") and "<circle" in svg
    whole = lm.Matrices(lm.read(RANDOM["class0"]))
    assert whole.page() == run("matconv", "--to", "html", stdin=whole.stream()).stdout.decode()
    assert "<iframe srcdoc=" in ms._repr_html_()
    # A card is named by its matrix's place in the stream it came from.
    some = lm.Matrices(whole[4:9:2])
    assert 'id="m5"' in some.page() and 'id="m7"' in some.page()
    assert "m5" in some[0]._repr_html_() and "m1" not in some[0]._repr_html_()


def test_a_million_matrices_are_read_in_flat_memory(tmp_path):
    path = tmp_path / "million.txt"
    with open(path, "wb") as out:
        matgen = subprocess.Popen([lm.program("matgen"), "-q", "-s", "2-4", "-d", "any",
                                   "p -> (q -> p)"], stdout=subprocess.PIPE)
        subprocess.run([lm.program("matcat"), "-p", "1-1000000"], stdin=matgen.stdout,
                       stdout=out, check=True)
        matgen.stdout.close()
        matgen.wait()
    peak_before = None
    n = 0
    for m in lm.read(path):
        n += 1
        if n == 10000:
            peak_before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    peak_after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    assert n == 1000000
    # ru_maxrss is in kilobytes: less than 2 MB more after a million.
    assert peak_after - peak_before < 2048, (peak_before, peak_after)


def test_the_readme_session_prints_what_it_shows(tmp_path, monkeypatch):
    import doctest

    monkeypatch.chdir(tmp_path)
    failed, tried = doctest.testfile(os.path.join(ROOT, "python", "README.md"),
                                     module_relative=False)
    assert failed == 0 and tried > 10


def test_an_interrupt_stops_the_generator_and_matgen():
    # As a notebook's kernel is interrupted: SIGINT to its process group.
    child = subprocess.Popen(
        [sys.executable, "-c", "\n".join([
            "import logmatrices as lm",
            "try:",
            "    for m in lm.generate(sizes='2-16', orders_only=True, orders='poset', threads=1):",
            "        print('running', flush=True)",
            "        while True: pass",
            "except KeyboardInterrupt:",
            "    print('interrupted', flush=True)",
        ])], stdout=subprocess.PIPE, start_new_session=True)
    assert child.stdout.readline() == b"running\n"
    os.killpg(child.pid, signal.SIGINT)
    assert child.stdout.readline() == b"interrupted\n"
    assert child.wait(timeout=10) == 0
    # Nothing of the group is left: matgen ended with it.
    time.sleep(0.2)
    with pytest.raises(ProcessLookupError):
        os.killpg(child.pid, 0)


@pytest.mark.parametrize("name,data", INPUTS, ids=IDS)
def test_the_valid_ones_are_what_tautsel_keeps(name, data):
    ms = list(lm.read(data))
    if not ms:
        return
    for formulas, refuted in ((["p -> (q -> p)"], ["((p -> q) -> p) -> p"]),
                              (["(p -> q) -> ((q -> r) -> (p -> r))", "p, p -> q / q"], []),
                              (["p -> p = q -> q"], ["p <= p -> p"])):
        args = [a for f in refuted for a in ("-n", f)] + formulas
        mine = [m for m in ms if lm.is_valid(m, *formulas, refuted=refuted)]
        assert lm.stream_bytes(mine, ms[0]) == run("tautsel", *args, stdin=data).stdout, args


def test_a_formula_the_header_cannot_read_raises_and_a_counterexample_is_found():
    ms = list(lm.read(RANDOM["class0"]))
    with pytest.raises(ValueError, match="formula '~p'"):
        lm.formula("~p", ms[0])
    peirce = lm.formula("((p -> q) -> p) -> p", ms[0])
    falsified = [m for m in ms if peirce.counterexample(m) is not None]
    assert falsified
    m = falsified[0]
    p, q = peirce.counterexample(m)
    assert not m.des[m.aro[m.aro[m.aro[p][q]][p]][p]]
