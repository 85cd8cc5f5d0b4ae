#!/usr/bin/env python3
"""Reads matconv's UACalc XML and JSON Lines of the same stream with real
parsers (xml.etree and json) and checks that the tables read back from the
XML equal those of the JSON, which equal the stream's.
    matconv_check.py BIN_DIR STREAM..."""
import json
import subprocess
import sys
import xml.etree.ElementTree as ET

bin_dir = sys.argv[1]


def xml_name(name):
    """A connective name as the XML writes it: a backslash doubled, a control
    character and a byte that is not UTF-8 (a lone surrogate in the JSON) as
    \\xHH."""
    out = ""
    for ch in name:
        code = ord(ch)
        if ch == "\\":
            out += "\\\\"
        elif 0xDC80 <= code <= 0xDCFF:
            out += "\\x%02X" % (code - 0xDC00)
        elif code < 0x20 or code == 0x7F:
            out += "\\x%02X" % code
        else:
            out += ch
    return out


failures = 0
for stream in sys.argv[2:]:
    data = open(stream, "rb").read()
    run = lambda fmt: subprocess.run([bin_dir + "/matconv", "--to", fmt], input=data,
                                     capture_output=True, check=True).stdout
    lines = [json.loads(line) for line in run("json").decode().splitlines()]
    root = ET.fromstring(run("ua"))
    algebras = root.findall("algebra")
    if root.tag != "algebraList" or len(algebras) != len(lines):
        print(stream, ": expected", len(lines), "algebras")
        failures += 1
        continue
    for algebra, m in zip(algebras, lines):
        basic = algebra.find("basicAlgebra")
        n = int(basic.find("cardinality").text)
        if n != m["size"] or basic.find("algName").text != "m%d" % m["number"]:
            print(stream, ": size or name of m%d" % m["number"])
            failures += 1
        ops = {}
        for op in basic.find("operations").findall("op"):
            name = op.find("opSymbol/opName").text
            arity = int(op.find("opSymbol/arity").text)
            rows = [[int(v) for v in row.text.split(",")]
                    for row in op.findall("opTable/intArray/row")]
            ops.setdefault(name, (arity, rows if arity == 2 else rows[0]))
        expected = {"aro": (2, m["aro"])}
        if m["flags"][0]:
            expected["neg"] = (1, m["neg"])
        if m["flags"][6]:
            expected["box"] = (1, m["box"])
        # Exactly the operations the suite uses, each where it has no
        # missing value.
        total = lambda t: all(v is not None for row in t for v in row)
        if m["flags"][4] and total(m["fus"]):
            expected["fus"] = (2, m["fus"])
        for op in ("join", "meet"):
            if m["flags"][5] and total(m[op]):
                expected[op] = (2, m[op])
        unexpected = {"fus", "join", "meet"} - set(expected)
        seen = {"neg", "box", "aro", "fus", "meet", "join"}
        for c, con in zip(m["connectives"], m.get("con", [])):
            value = [con] if c["arity"] == 0 else con
            if c["name"] in seen:
                continue  # written under another symbol, which <desc> names
            seen.add(c["name"])
            expected[xml_name(c["name"])] = (c["arity"], value)
        for name in unexpected:
            if name in ops and name not in expected:
                print(stream, ": m%d carries %s, which the suite does not use there"
                      % (m["number"], name))
                failures += 1
        for name, table in expected.items():
            if ops.get(name) != table:
                print(stream, ": m%d operation %s differs" % (m["number"], name))
                failures += 1
sys.exit(1 if failures else 0)
