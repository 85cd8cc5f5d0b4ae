"""pip install ./python: builds the extension and the programs the package
runs (matgen, matconv) with the project's CMake, offline, and puts them in
the package. Give pip --no-build-isolation so that it takes Debian's
setuptools and pybind11 instead of downloading them."""

import os
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def version():
    text = open(os.path.join(ROOT, "CMakeLists.txt")).read()
    return re.search(r"project\(\w+ VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """The extension and the programs, built by the project's CMake."""

    def build_extension(self, ext):
        build = os.path.abspath(os.path.join(self.build_temp, "cmake"))
        os.makedirs(build, exist_ok=True)
        subprocess.check_call([
            "cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release", "-DPYTHON=ON",
            "-DBUILD_TESTING=OFF", "-DPython3_EXECUTABLE=" + sys.executable,
        ])
        jobs = str(os.cpu_count() or 2)
        subprocess.check_call(["cmake", "--build", build, "-j", jobs, "--target", "_core",
                               "matgen", "matconv"])
        target = os.path.dirname(os.path.abspath(self.get_ext_fullpath(ext.name)))
        os.makedirs(os.path.join(target, "bin"), exist_ok=True)
        package = os.path.join(build, "python", "logmatrices")
        for name in os.listdir(package):
            if name.startswith("_core"):
                shutil.copy2(os.path.join(package, name), self.get_ext_fullpath(ext.name))
        for program in ("matgen", "matconv"):
            shutil.copy2(os.path.join(build, "bin", program), os.path.join(target, "bin", program))


setup(
    name="logmatrices",
    version=version(),
    description="The logical matrix suite from Python: streams, selections, homomorphisms, "
    "the producer and the catalogue's drawings",
    packages=["logmatrices"],
    ext_modules=[Extension("logmatrices._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    python_requires=">=3.9",
    install_requires=["numpy"],
    zip_safe=False,
)
