#!/usr/bin/env python3
"""Writes a program's manual page from its own --help and --version texts, so the page never
lists options the program does not take.

usage: manpage.py --exe EXE --name NAME --section N --summary TEXT --date YYYY-MM-DD
                  [--extra FILE] --out PAGE.N.gz

--help is read in the programs' own layout: a first line "usage: PROGRAM [options]", then one
option per line, indented two spaces, its text after it, and continuation lines
indented further. --version prints "NAME VERSION". The extra file adds sections in plain text:
"# TITLE" starts a section, blank lines part paragraphs, ": TERM" starts a tagged paragraph
whose text follows on the next lines.
"""
import argparse
import gzip
import re
import subprocess
import sys

# An argument is a capitalised word (N, FILE, WxH); one space may part it from the text.
OPTION = re.compile(r"^  (-\S+(?: [A-Z][A-Za-z0-9_]*)?)(?:\s+(\S.*))?$")
CONTINUATION = re.compile(r"^\s{4,}(\S.*)$")


def fail(message):
    sys.stderr.write("manpage.py: %s\n" % message)
    sys.exit(1)


def run(exe, arg):
    try:
        done = subprocess.run([exe, arg], capture_output=True, text=True, timeout=60)
    except (OSError, subprocess.TimeoutExpired) as e:
        fail("cannot run %s %s: %s" % (exe, arg, e))
    if done.returncode != 0:
        fail("%s %s exited with %d" % (exe, arg, done.returncode))
    return done.stdout


def text(s):
    """Escapes running text for roff."""
    s = s.replace("\\", "\\e")
    # A word that starts with a dash is an option name: it keeps a real minus sign.
    s = re.sub(r"(?<![\w-])-", r"\\-", s)
    if s.startswith((".", "'")):
        s = "\\&" + s
    return s


def parse_help(help_text):
    lines = help_text.splitlines()
    if not lines or not lines[0].startswith("usage: "):
        fail("--help does not start with 'usage: '")
    synopsis = lines[0][len("usage: "):].split(None, 1)
    options = []
    for line in lines[1:]:
        if not line.strip():
            continue
        m = OPTION.match(line)
        if m:
            options.append([m.group(1), m.group(2) or ""])
            continue
        m = CONTINUATION.match(line)
        if m and options:
            options[-1][1] = (options[-1][1] + " " + m.group(1)).strip()
            continue
        fail("cannot read this --help line: %r" % line)
    if not options:
        fail("--help lists no options")
    return (synopsis[1] if len(synopsis) > 1 else ""), options


def option_head(usage):
    name, _, arg = usage.partition(" ")
    head = "\\fB%s\\fR" % text(name)
    if arg:
        head += " \\fI%s\\fR" % arg
    return head


def extra_sections(path):
    """Returns the extra file's sections as (title, roff lines)."""
    sections = []
    with open(path, encoding="utf-8") as f:
        paragraph_open = False
        for raw in f.read().splitlines():
            line = raw.rstrip()
            if line.startswith("# "):
                sections.append((line[2:].upper(), []))
                paragraph_open = False
                continue
            if not sections:
                if line:
                    fail("%s: text before the first '# TITLE'" % path)
                continue
            out = sections[-1][1]
            if line.startswith(": "):
                out.append(".TP")
                out.append("\\fB%s\\fR" % text(line[2:]))
                paragraph_open = True
            elif not line:
                paragraph_open = False
            else:
                if not paragraph_open:
                    out.append(".PP")
                    paragraph_open = True
                out.append(text(line))
    return sections


def main():
    p = argparse.ArgumentParser()
    for key in ("--exe", "--name", "--section", "--summary", "--date", "--out"):
        p.add_argument(key, required=True)
    p.add_argument("--extra")
    a = p.parse_args()

    args, options = parse_help(run(a.exe, "--help"))
    version_words = run(a.exe, "--version").split()
    if len(version_words) != 2 or version_words[0] != a.name:
        fail("--version should print '%s VERSION'" % a.name)
    version = version_words[1]

    page = [
        '.TH %s %s "%s" "%s %s" "Games"' % (a.name.upper(), a.section, a.date, a.name, version),
        ".SH NAME",
        "%s \\- %s" % (a.name, text(a.summary)),
        ".SH SYNOPSIS",
        ".B %s" % a.name,
    ]
    if args:
        page.append(text(args))
    sections = extra_sections(a.extra) if a.extra else []
    # The description comes before the options, the other sections after them.
    for title, lines in sections:
        if title == "DESCRIPTION":
            page += [".SH " + title] + lines
    page.append(".SH OPTIONS")
    for usage, description in options:
        page += [".TP", option_head(usage), text(description)]
    for title, lines in sections:
        if title != "DESCRIPTION":
            page += [".SH " + title] + lines
    data = ("\n".join(page) + "\n").encode("utf-8")
    # No time stamp in the header and the highest level: the same page bytes from every build.
    with open(a.out, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as gz:
        gz.write(data)


if __name__ == "__main__":
    main()
