"""Build of the riravu package: scikit-build drives CMakeLists.txt here."""

import pathlib
import re

from skbuild import setup

ROOT = pathlib.Path(__file__).resolve().parent
TOP = (ROOT.parent / "CMakeLists.txt").read_text(encoding="utf-8")
VERSION = re.search(r"project\(RiravuDezaz VERSION ([0-9.]+)", TOP).group(1)

setup(
    name="riravu",
    version=VERSION,
    description="Lengths, areas, volumes, angles and drawing scales between numbers and text",
    packages=["riravu"],
    package_data={"riravu": ["py.typed", "__init__.pyi", "_riravu.pyi"]},
    python_requires=">=3.9",
    install_requires=["numpy"],
    cmake_args=["-DCMAKE_BUILD_TYPE=Release"],
    zip_safe=False,
)
