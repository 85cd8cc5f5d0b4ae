#!/bin/sh
# The Python package installed as a user installs it: the project's files
# copied to a scratch folder, a virtual environment that sees Debian's
# packages, and `pip install --no-build-isolation --no-index ./python`
# (offline). Then a first session with the installed package (nothing from
# the build tree on its path), checked against the programs, and the example
# notebook run with it. Arguments: the source tree, the Python, the
# programs' folder.
set -eu
root=$1
python=$2
bin=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/src"
if git -C "$root" rev-parse > /dev/null 2>&1; then
    (cd "$root" && git ls-files -co --exclude-standard | tar -cf - -T -) | tar -xf - -C "$dir/src"
else
    (cd "$root" && tar -cf - --exclude='./build*' .) | tar -xf - -C "$dir/src"
fi
"$python" -m venv --system-site-packages "$dir/env"
"$dir/env/bin/pip" install -q --no-build-isolation --no-index "$dir/src/python" > "$dir/pip.log" 2>&1 ||
    { tail -n 30 "$dir/pip.log"; exit 1; }
cd "$dir"
unset PYTHONPATH LOGMATRICES_BIN
"$dir/env/bin/python" - "$bin" <<'PY'
import os, subprocess, sys
import logmatrices as lm
bin_dir = sys.argv[1]
assert lm.program("matgen").startswith(os.path.dirname(lm.__file__)), lm.program("matgen")
axioms = ["p o q = q o p", "(p o q) o r = p o (q o r)"]
made = lm.stream_bytes(lm.generate(*axioms, sizes="2-5", residuated=True))
want = subprocess.run([os.path.join(bin_dir, "matgen"), "-q", "-s", "2-5", "-R"] + axioms,
                      capture_output=True, check=True).stdout
assert made == want, "the installed generator differs from matgen"
version = subprocess.run([os.path.join(bin_dir, "matgen"), "--version"], capture_output=True,
                         text=True).stdout
assert lm.__version__ in version, (lm.__version__, version)
print("installed logmatrices %s: %d matrices as matgen makes them" % (
    lm.__version__, len(list(lm.read(made)))))
PY
# The README's first command prints what the README says it prints.
command=$(sed -n 's|^    ~/logic-env/bin/python -c |python -c |p' "$root/README.md")
said=$(sed -n 's/^The last line prints `\([^`]*\)`.*/\1/p' "$root/README.md")
got=$(PATH="$dir/env/bin:$PATH" sh -c "$command")
[ -n "$command" ] && [ "$got" = "$said" ] ||
    { echo "README: '$command' printed '$got', not '$said'"; exit 1; }
PYDEVD_DISABLE_FILE_VALIDATION=1 "$dir/env/bin/python" "$root/tests/python_notebook.py" \
    "$root/examples/logmatrices.ipynb" "$bin"
