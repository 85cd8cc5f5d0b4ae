"""Runs the example notebook under nbclient, in a scratch folder, and
checks its outputs against the programs: the counts of the class, of its
subdirectly irreducible members and of the non-constant homomorphism pairs,
the SVG of a Hasse diagram in the cell that shows one matrix, and the
stream it writes. Arguments: the notebook, the programs' folder."""

import json
import os
import subprocess
import sys
import tempfile

import nbclient
import nbformat

notebook, bin_dir = sys.argv[1], sys.argv[2]


def program(*args, stdin=None):
    return subprocess.run([os.path.join(bin_dir, args[0])] + list(args[1:]), input=stdin,
                          capture_output=True, check=True).stdout


axioms = ["p o q = q o p", "(p o q) o r = p o (q o r)"]
stream = program("matgen", "-q", "-s", "2-5", "-R", "-O", *axioms)
kept = program("kernsel", stdin=stream)
want_class = program("matcat", "-c", stdin=stream).decode().strip()
want_kept = program("matcat", "-c", stdin=kept).decode().strip()
pairs_file = tempfile.NamedTemporaryFile(suffix=".txt", delete=False)
pairs_file.write(kept)
pairs_file.close()
want_pairs = len(program("nonconst", pairs_file.name).decode().splitlines())
os.unlink(pairs_file.name)

nb = nbformat.read(notebook, as_version=4)
with tempfile.TemporaryDirectory() as scratch:
    # The kernel runs on this Python, whichever environment it belongs to.
    kernel_dir = os.path.join(scratch, "jupyter", "kernels", "this-python")
    os.makedirs(kernel_dir)
    with open(os.path.join(kernel_dir, "kernel.json"), "w") as f:
        json.dump({"argv": [sys.executable, "-m", "ipykernel_launcher", "-f",
                            "{connection_file}"], "display_name": "this Python",
                   "language": "python"}, f)
    os.environ["JUPYTER_PATH"] = os.path.join(scratch, "jupyter")
    os.environ.setdefault("PYDEVD_DISABLE_FILE_VALIDATION", "1")
    nbclient.NotebookClient(nb, timeout=300, kernel_name="this-python",
                            resources={"metadata": {"path": scratch}}).execute()
    written = open(os.path.join(scratch, "irreducible.txt"), "rb").read()


def text(cell):
    return "".join(o.get("data", {}).get("text/plain", "") for o in cell.outputs)


codes = [c for c in nb.cells if c.cell_type == "code"]
faults = []
if not text(codes[1]).startswith("(%s, {" % want_class):
    faults.append("the class: %r, not %s matrices" % (text(codes[1]), want_class))
if text(codes[2]) != want_kept:
    faults.append("the irreducible ones: %r, not %s" % (text(codes[2]), want_kept))
shown = codes[3].outputs[0].get("data", {}) if codes[3].outputs else {}
if not shown.get("image/svg+xml", "").startswith("<svg") or "<circle" not in shown.get(
        "image/svg+xml", ""):
    faults.append("the matrix shows no Hasse diagram: %r" % sorted(shown))
catalogue = codes[5].outputs[0].get("data", {}).get("text/html", "") if codes[5].outputs else ""
if "<iframe srcdoc=" not in catalogue:
    faults.append("the list shows no catalogue")
if not text(codes[6]).startswith("(%d, [" % want_pairs):
    faults.append("the pairs: %r, not %d" % (text(codes[6]), want_pairs))
if written != kept:
    faults.append("the stream written is not what kernsel writes")
for fault in faults:
    print(fault)
print("the notebook ran: %s matrices, %s irreducible, %d pairs" % (want_class, want_kept,
                                                                  want_pairs))
sys.exit(1 if faults else 0)
