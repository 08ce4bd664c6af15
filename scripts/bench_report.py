#!/usr/bin/env python3
"""Runs every benchmark once and prints one table: figure, target, verdict."""

import json
import os
import re
import subprocess
import sys

# (benchmark name pattern, what is measured, how to read the figure, target, unit)
# The figure is a counter of the benchmark or its real time per iteration.
TARGETS = [
    (r"^BM_Canvas_TextToGrid/(\d+)$", "text to grid, {0} by {0} cells", ("counter", "s_per_cell", 1e9), 10, "ns/cell"),
    (r"^BM_Canvas_GridToText/(\d+)$", "grid to text, {0} by {0} cells", ("counter", "s_per_cell", 1e9), 10, "ns/cell"),
    (r"^BM_Canvas_RepaintVisible$", "repaint of the visible canvas", ("time", None, 1e-3), None, "us"),
    (r"^BM_Canvas_Memory4096", "peak memory, 4096 by 4096 canvas", ("counter", "peak_MB_above_window", 1), 100, "MB"),
    (r"^BM_PaintSquareStrokeInView", "square-brush move event, repaint included", ("time", None, 1e-3), 50, "us"),
    (r"^BM_PaintSquareStrokeWholeCanvas", "square-brush move event over the whole canvas", ("time", None, 1e-3), 50, "us"),
    (r"^BM_ToolsFillWholeCanvas", "fill of a whole 4096 by 4096 canvas, repaint included", ("time", None, 1e-6), 30, "ms"),
    (r"^BM_ToolsFillWholeColourCanvas", "the same fill of a coloured picture, yellow on blue to the pen's colours",
     ("time", None, 1e-6), 30, "ms"),
    (r"^BM_ToolsBoxPreviewMove", "4096-cell box preview, per move event", ("time", None, 1e-6), 1, "ms"),
    (r"^BM_ToolsPaste1000", "paste of a 1000 by 1000 block", ("time", None, 1e-6), 50, "ms"),
    (r"^BM_View_RepaintFrame4096At25/", "whole-frame repaint, 4096 by 4096 at 25 %, 1920 by 1080, offscreen",
     ("time", None, 1e-6), 16, "ms"),
    (r"^BM_View_RepaintColourFrame4096At25/", "the same repaint of a coloured picture, a random attribute a cell",
     ("time", None, 1e-6), 16, "ms"),
    (r"^BM_View_RepaintFrame4096At25Xvfb", "the same repaint on Xvfb", ("counter", "frame_ms", 1), 16, "ms"),
    (r"^BM_View_RepaintFrame4096At25Xvfb", "the same repaint of the coloured picture on Xvfb",
     ("counter", "colour_frame_ms", 1), 16, "ms"),
    (r"^BM_View_PointerMove", "pointer move event over the canvas, readout included", ("time", None, 1e-3), 15, "us"),
    (r"^BM_ViewSquareStroke/(\d+)", "square-brush move event at {0} %, repaint included", ("time", None, 1e-3), 50, "us"),
    (r"^BM_History_SquareMove", "square-brush move recorded in the history (model)", ("counter", "with_us", 1), None, "us"),
    (r"^BM_History_SquareMove", "the same move without the history (model)", ("counter", "without_us", 1), None, "us"),
    (r"^BM_History_SquareMove", "what the history adds per move", ("counter", "added_us", 1), 1, "us"),
    (r"^BM_History_UndoRedoWhole4096/0", "undo of a new 4096 by 4096 picture, repaint included", ("counter", "undo_ms", 1), 50, "ms"),
    (r"^BM_History_UndoRedoWhole4096/0", "redo of a new 4096 by 4096 picture, repaint included", ("counter", "redo_ms", 1), 50, "ms"),
    (r"^BM_History_UndoRedoWhole4096/1", "undo of a resize to 4096 by 4096, view update included", ("counter", "undo_ms", 1), 50, "ms"),
    (r"^BM_History_UndoRedoWhole4096/1", "redo of a resize to 4096 by 4096, view update included", ("counter", "redo_ms", 1), 50, "ms"),
    (r"^BM_History_Memory1000Strokes", "history of 1000 strokes of 100 cells", ("counter", "heap_MB", 1), 4, "MB"),
    (r"^BM_Reload_OneRowChanged4096", "20 reloads of a 4096 by 4096 file, a row changed each: history they keep",
     ("counter", "history_MB", 1), 10, "MB"),
    (r"^BM_Reload_OneRowChanged4096", "  the same 20 reloads: resident memory grown", ("counter", "rss_MB", 1), 10, "MB"),
    (r"^BM_Reload_OneRowChanged4096", "  one step keeping the whole picture (as each reload did)", ("counter", "whole_MB", 1),
     None, "MB"),
    (r"^BM_Bulk_Gradient4096/0", "gradient fill of a 4096 by 4096 selection, rows, repaint included",
     ("counter", "ms", 1), 20, "ms"),
    (r"^BM_Bulk_GradientFloor4096/0", "the same codes, one row copied down a bare array (floor)", ("counter", "ms", 1),
     None, "ms"),
    (r"^BM_Bulk_Gradient4096/0", "gradient fill, rows: memory taken while it runs", ("counter", "taken_MB", 1), 40,
     "MB"),
    (r"^BM_Bulk_Gradient4096/1", "gradient fill of a 4096 by 4096 selection, centre out, repaint included",
     ("counter", "ms", 1), 60, "ms"),
    (r"^BM_Bulk_GradientFloor4096/1", "the same codes, each cell's step into a bare array (floor)",
     ("counter", "ms", 1), None, "ms"),
    (r"^BM_Bulk_Gradient4096/1", "gradient fill, centre out: memory taken while it runs", ("counter", "taken_MB", 1),
     40, "MB"),
    (r"^BM_Bulk_Flip4096", "flip of a whole 4096 by 4096 picture, repaint included", ("counter", "flip_ms", 1), None,
     "ms"),
    (r"^BM_Bulk_Flip4096", "a mirror copy of the same cells in a bare array (floor)", ("counter", "floor_ms", 1),
     None, "ms"),
    (r"^BM_Bulk_Flip4096", "flip / mirror copy, median of the pairs", ("counter", "ratio", 1), 3, "x"),
    (r"^BM_Bulk_Flip4096", "undo of the flip, repaint included", ("counter", "undo_ms", 1), None, "ms"),
    (r"^BM_Bulk_Flip4096", "what the flip keeps in the history", ("counter", "history_MB", 1), 1, "MB"),
    (r"^BM_TextArt_VsFiglet/(\d+)", "--text-art of {0} characters in lean: Glyphmill process",
     ("counter", "glyphmill_ms", 1), None, "ms"),
    (r"^BM_TextArt_VsFiglet/(\d+)", "  the same text: figlet -f lean process (peer)", ("counter", "figlet_ms", 1), None,
     "ms"),
    (r"^BM_TextArt_VsFiglet/(\d+)", "  Glyphmill / figlet, median of the pairs", ("counter", "ratio", 1), 1, "x"),
    (r"^BM_TextArt_PreviewKey2400", "text-art tool: a key at 2,400 characters, preview and floating block",
     ("time", None, 1e-6), 5, "ms"),
    (r"^BM_FilesOpen", "open a 1 MB file", ("time", None, 1e-6), 100, "ms"),
    (r"^BM_FilesSave", "save a 1 MB file", ("time", None, 1e-6), 100, "ms"),
    (r"^BM_RecoveryHandOver", "window's share of a recovery copy, 4096 by 4096", ("time", None, 1e-6), 16, "ms"),
    (r"^BM_FilesEnterSourcePage", "enter the Source page, 1000 by 1000 canvas", ("time", None, 1e-6), 100, "ms"),
    (r"^BM_Source_Enter/4096/4096", "enter the Source page, 4096 by 4096, painted", ("time", None, 1e-6), 100, "ms"),
    (r"^BM_Source_Enter/512/32767", "enter the Source page, 512 rows by 32767 columns, painted", ("time", None, 1e-6),
     None, "ms"),
    (r"^BM_Source_Key/4096/4096/0$", "Source page, Page Down on 4096 by 4096, repaint included", ("time", None, 1e-6),
     16, "ms"),
    (r"^BM_Source_Key/4096/4096/1$", "Source page, End on 4096 by 4096, repaint included", ("time", None, 1e-6), 16,
     "ms"),
    (r"^BM_Source_Key/4096/4096/2$", "Source page, a key typed at a row's end on 4096 by 4096 (past the limit)",
     ("time", None, 1e-6), 16, "ms"),
    (r"^BM_Source_Key/512/32767/0$", "Source page, Page Down on 512 by 32767, repaint included", ("time", None, 1e-6),
     16, "ms"),
    (r"^BM_Source_Key/512/32767/1$", "Source page, End on 512 by 32767, repaint included", ("time", None, 1e-6), 16,
     "ms"),
    (r"^BM_Source_Key/512/32767/2$", "Source page, a key typed at a row's end on 512 by 32767", ("time", None, 1e-6),
     16, "ms"),
    (r"^BM_Session_OthersCellsShown", "10,000 cells of another client's shown, as they arrive (read, applied, observers told)",
     ("counter", "work_ms", 1), 100, "ms"),
    (r"^BM_Session_OthersCellsShown", "  the same 10,000 sent at once by a node client through the real server: first to last shown",
     ("counter", "span_ms", 1), None, "ms"),
    (r"^BM_Session_Join160x1000", "join a 160 by 1,000 coloured document on the real server (127.0.0.1)",
     ("counter", "join_ms", 1), 300, "ms"),
    (r"^BM_Session_JoinWork160x1000", "  this program's share: the welcome read", ("counter", "read_ms", 1), None, "ms"),
    (r"^BM_Session_StrokeReachesAnother", "a 20-cell stroke reaching another session through the server, median",
     ("counter", "stroke_ms", 1), 20, "ms"),
    (r"^BM_Session_StrokeReachesAnother", "  the same, the slowest of 50", ("counter", "worst_ms", 1), 20, "ms"),
    (r"^BM_RollFrame$", "one roll frame (497 by 200 image up the 497 by 337 display, painted)", ("time", None, 1e-3), 2000, "us"),
    (r"^BM_RollCpuShare", "CPU share of a full roll at 15 ms", ("counter", "cpu_share", 100), 5, "%"),
    (r"^BM_RollFrameTiming", "latest roll frame past 15 ms, median of three rolls", ("counter", "worst_late_ms", 1), 2,
     "ms"),
    (r"^BM_RollFrameTiming", "latest roll frame past 15 ms, the latest roll", ("counter", "worst_late_any_ms", 1), None,
     "ms"),
    (r"^BM_Interchange_PngGlyphmill/", "PNG export, 1000 by 1000 random cells: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_PngAnsilove", "PNG export, same picture: ansilove process (peer)", ("time", None, 1e-6), None,
     "ms"),
    (r"^BM_Interchange_PngGlyphmill/", "PNG export: Glyphmill peak memory", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Interchange_PngAnsilove", "PNG export: ansilove peak memory (peer)", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Interchange_ColourPngGlyphmill/", "coloured PNG export, binary text 160 by 1000: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPngAnsilove/", "coloured PNG export, the same file: ansilove process (peer)",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPng1000Glyphmill/", "coloured PNG export, XBin 1000 by 1000: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPng1000Ansilove/", "coloured PNG export, the same XBin: ansilove process (peer)",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPngExamplesGlyphmill/",
     "coloured PNG export of ansilove's five example .ans files, a process each: Glyphmill", ("time", None, 1e-6),
     None, "ms"),
    (r"^BM_Interchange_ColourPngExamplesAnsilove/", "the same five files: ansilove (peer)", ("time", None, 1e-6),
     None, "ms"),
    (r"^BM_Interchange_ColourPngStartGlyphmill/", "coloured PNG export of one ANSI cell (the start): Glyphmill",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPngStartAnsilove/", "the same cell: ansilove (peer)", ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_PngGlyphmillLargest", "PNG export, 4096 by 4096 random cells: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_PngGlyphmillLargest", "PNG export, 4096 by 4096: Glyphmill peak memory",
     ("counter", "peak_MB", 1), 64, "MB"),
    (r"^BM_Interchange_ColourPngGlyphmillLargest", "coloured PNG export, XBin 4096 by 4096 random pairs: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ColourPngGlyphmillLargest", "coloured PNG export, XBin 4096 by 4096: Glyphmill peak memory",
     ("counter", "peak_MB", 1), 64, "MB"),
    (r"^BM_Interchange_Utf8Glyphmill", "UTF-8 export, 1000 by 1000: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_Utf8Iconv", "UTF-8 export, same picture: iconv process (peer)", ("time", None, 1e-6), None,
     "ms"),
    (r"^BM_Interchange_Utf8Glyphmill", "UTF-8 export: Glyphmill peak memory", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Interchange_Utf8Iconv", "UTF-8 export: iconv peak memory (peer)", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Interchange_TerminalGlyphmill/", "terminal text, 1000 by 1000 cells coloured in runs: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_TerminalGlyphmillEveryCell", "terminal text, a pair of its own every cell: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_TerminalIconv", "the same characters: iconv -f CP437 -t UTF-8 process (peer)",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_TerminalGlyphmill/", "terminal text: Glyphmill peak memory", ("counter", "peak_MB", 1), None,
     "MB"),
    (r"^BM_Interchange_ImportGlyphmill", "UTF-8 import, 4096 by 4096 random cells: Glyphmill process",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ImportIconv", "the same conversion: iconv -t CP437//TRANSLIT process (peer)",
     ("time", None, 1e-6), None, "ms"),
    (r"^BM_Interchange_ImportGlyphmill", "UTF-8 import: Glyphmill peak memory", ("counter", "peak_MB", 1), 48, "MB"),
    (r"^BM_Interchange_ImportIconv", "UTF-8 import: iconv peak memory (peer)", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Start_Plain", "window start with no file, to its first paint (floor)", ("counter", "seconds", 1e3), None,
     "ms"),
    (r"^BM_Start_Open4096", "window start on a 4096 by 4096 random picture, to the canvas's first paint",
     ("counter", "seconds", 1e3), None, "ms"),
    (r"^BM_Start_OpenOverPlain", "start on the 4096 by 4096 picture / plain start just before, median of 15 pairs",
     ("counter", "ratio", 1), 2, "x"),
    (r"^BM_Start_OpenColourBin/", "window start on a binary text of as many cells (510 by 32767), coloured at random",
     ("counter", "seconds", 1e3), None, "ms"),
    (r"^BM_Start_OpenColourBinOverPlain", "start on the coloured binary text / plain start just before, median of 15 pairs",
     ("counter", "ratio", 1), 2.2, "x"),
    (r"^BM_Start_Plain", "window start with no file: peak memory (floor)", ("counter", "peak_MB", 1), None, "MB"),
    (r"^BM_Start_Open4096", "window start on the 4096 by 4096 picture: peak memory", ("counter", "peak_MB", 1), None,
     "MB"),
    (r"^BM_Start_OpenColourBin/", "window start on the coloured binary text: peak memory", ("counter", "peak_MB", 1),
     None, "MB"),
]

# (first benchmark, second benchmark, what, counter compared, how, bound): the
# first's figure over the second's ("ratio", at least bound, or at most a
# negative bound), or the first's less the second's ("difference", at most
# bound), for runs of the peer or of the floor in the same run; a bound of
# None reports the figure with no target.
RATIOS = [
    ("BM_Interchange_PngAnsilove", "BM_Interchange_PngGlyphmill", "PNG export per cell: ansilove / Glyphmill",
     "s_per_cell", "ratio", 40),
    ("BM_Interchange_ColourPngAnsilove", "BM_Interchange_ColourPngGlyphmill",
     "coloured PNG export (binary text, 160 by 1000), whole process: ansilove / Glyphmill", "s_per_cell", "ratio", 40),
    ("BM_Interchange_ColourPng1000Ansilove", "BM_Interchange_ColourPng1000Glyphmill",
     "coloured PNG export (XBin, 1000 by 1000), whole process: ansilove / Glyphmill", "s_per_cell", "ratio", 40),
    # A process's start is most of ansilove's time on files this small
    # (the start row), so the whole processes' ratio is reported alone.
    ("BM_Interchange_ColourPngExamplesAnsilove", "BM_Interchange_ColourPngExamplesGlyphmill",
     "coloured PNG export of ansilove's example .ans files, whole processes: ansilove / Glyphmill", "seconds",
     "ratio", None),
    ("BM_Interchange_ColourPngStartAnsilove", "BM_Interchange_ColourPngStartGlyphmill",
     "coloured PNG export of one ANSI cell, the start: ansilove / Glyphmill", "seconds", "ratio", None),
    ("BM_Interchange_Utf8Iconv", "BM_Interchange_Utf8Glyphmill", "UTF-8 export, whole process: iconv / Glyphmill",
     "s_per_cell", "ratio", 1),
    ("BM_Interchange_TerminalIconv", "BM_Interchange_TerminalGlyphmill",
     "terminal text of a picture coloured in runs, whole process: iconv of its characters / Glyphmill", "seconds",
     "ratio", 1),
    ("BM_Interchange_TerminalIconv", "BM_Interchange_TerminalGlyphmillEveryCell",
     "terminal text, a pair every cell, whole process: iconv of its characters / Glyphmill", "seconds", "ratio", None),
    ("BM_Interchange_ImportIconv", "BM_Interchange_ImportGlyphmill", "UTF-8 import, whole process: iconv / Glyphmill",
     "seconds", "ratio", 1),
    ("BM_Start_Open4096", "BM_Start_Plain", "start on the 4096 by 4096 picture / plain start, of the means",
     "seconds", "ratio", None),
    ("BM_Start_Open4096", "BM_Start_Plain", "start on the 4096 by 4096 picture: peak over the plain start's",
     "peak_MB", "difference", 70),
    ("BM_Start_OpenColourBin", "BM_Start_Plain", "start on the coloured binary text: peak over the plain start's",
     "peak_MB", "difference", 70),
]


# ---- on a real X server: the canvas benchmarks again, and the pointer ----
# The pointer over the canvas (bench/pointer/pointer_bench.py): CPU time of
# the whole process per move, Glyphmill beside a plain Qt window (a QLabel
# naming the cell, the 3 by 3 cells repainted) in one run on one private
# Xvfb, and a bare Xlib window putting an 18 by 36 block per move as the
# floor. Skipped, with a note, where no X server can start.
POINTER_RATIO_TARGET = 0.5
# The window at idle, shown with the same picture, resident memory over the plain Qt window's.
IDLE_RSS_TARGET = 1.5
POINTER_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "pointer",
                              "pointer_bench.py")


def pointer_rows(build, coloured=False):
    """The report's rows for the pointer benchmark and how many miss their
    targets; coloured, Glyphmill's picture has random colours (the peer's
    stays plain) and the rows the same targets."""
    what = "pointer move on Xvfb, %s" + (", coloured picture" if coloured else "") + ": Glyphmill / plain Qt window"
    command = [sys.executable, POINTER_SCRIPT, "--json", "--glyphmill", os.path.join(build, "glyphmill"),
               "--peer", os.path.join(build, "glyphmill_pointer_peer"),
               "--floor", os.path.join(build, "glyphmill_pointer_floor")]
    if coloured:
        command += ["--coloured", "--cols", "160"]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    target = "<= %g x" % POINTER_RATIO_TARGET
    try:
        result = json.loads(done.stdout)
    except ValueError:
        result = None
    if done.returncode != 0 or result is None:
        why = (done.stderr.decode(errors="replace").strip().splitlines() or ["no output"])[-1]
        return [(what % mode, "not measured: " + why, target, "MISSES") for mode in ("hovering", "painting")], 2
    if "skipped" in result:
        return [(what % mode, "skipped: " + result["skipped"], target, "-") for mode in ("hovering", "painting")], 0
    rows, failed = [], 0
    g, p = result["programs"]["glyphmill"], result["programs"]["peer"]
    for mode, key in (("hovering", "hover"), ("painting", "paint")):
        ratio = result["ratios"][key]
        ok = ratio <= POINTER_RATIO_TARGET
        failed += not ok
        rows.append((what % mode, "%.2f x" % ratio, target, "meets" if ok else "MISSES"))
        rows.append(("  %s: Glyphmill process per move" % mode, "%.3g us" % g[key + "_us"], "(reported)", "-"))
        rows.append(("  %s: plain Qt window process per move" % mode, "%.3g us" % p[key + "_us"], "(reported)",
                     "-"))
    if coloured:
        return rows, failed
    idle = result["ratios"]["idle_rss"]
    ok = idle <= IDLE_RSS_TARGET
    failed += not ok
    rows.append(("window at idle on Xvfb, resident memory: Glyphmill / plain Qt window", "%.2f x" % idle,
                 "<= %g x" % IDLE_RSS_TARGET, "meets" if ok else "MISSES"))
    rows.append(("  at idle: Glyphmill resident", "%.3g MB" % g["idle_rss_MB"], "(reported)", "-"))
    rows.append(("  at idle: plain Qt window resident", "%.3g MB" % p["idle_rss_MB"], "(reported)", "-"))
    floor = result["programs"].get("floor")
    rows.append(("pointer move on Xvfb: raw X floor, an 18 by 36 block put",
                 "%.3g us" % floor["hover_us"] if floor else "not built (no libx11-dev)", "(reported)", "-"))
    return rows, failed


# The canvas's own benchmarks again on a private Xvfb, where a paint goes
# through the X server as on a desktop; the same targets as offscreen. Those
# that start an Xvfb of their own already run there.
ON_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "on_xvfb.py")
CANVAS_ON_XVFB = r"^BM_(Canvas_Repaint|Paint|View|ToolsBoxPreview)|Hover|Pointer"
# A brush's move with a repaint of its own pays a real X server's round trip
# on Xvfb; there the pointer's target is its ratio to a plain Qt window (the
# pointer rows), so these are reported beside their offscreen targets.
REPORTED_ON_XVFB = r"^BM_(PaintSquare|ViewSquareStroke)"


def canvas_rows_on_xvfb(binary, env):
    """The report's rows for the canvas benchmarks run on Xvfb, and how many miss."""
    listed = subprocess.run([binary, "--benchmark_list_tests"], env=env, check=True, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL).stdout.decode().split()
    names = sorted({n.split("/")[0] for n in listed if re.search(CANVAS_ON_XVFB, n.split("/")[0])
                    and "Xvfb" not in n})
    if not names:
        return [("canvas benchmarks on Xvfb", "none built", "-", "-")], 0
    done = subprocess.run([sys.executable, ON_XVFB, binary, "--benchmark_format=json",
                           "--benchmark_filter=^(%s)(/|$)" % "|".join(names)], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    if done.returncode == 77:
        return [("canvas benchmarks on Xvfb", "skipped: " + done.stderr.decode().strip(), "-", "-")], 0
    if done.returncode != 0:
        why = (done.stderr.decode(errors="replace").strip().splitlines() or ["no output"])[-1]
        return [("canvas benchmarks on Xvfb", "not measured: " + why, "-", "MISSES")], 1
    rows, failed = [], 0
    for bench in json.loads(done.stdout)["benchmarks"]:
        for pattern, what, how, target, unit in TARGETS:
            m = re.match(pattern, bench["name"])
            if not m:
                continue
            label = what.format(*m.groups()).replace(", offscreen", "") + ", on Xvfb"
            if bench.get("error_occurred"):
                rows.append((label, "skipped: " + bench.get("error_message", ""), "-", "-"))
                continue
            value = figure(bench, how)
            if re.match(REPORTED_ON_XVFB, bench["name"]):
                target = None
            verdict = "-" if target is None else ("meets" if value <= target else "MISSES")
            failed += verdict == "MISSES"
            rows.append((label, "%.3g %s" % (value, unit),
                         "<= %g %s" % (target, unit) if target is not None else "(reported)", verdict))
    return rows, failed


def figure(bench, how):
    kind, name, scale = how
    if kind == "counter":
        return bench[name] * scale
    # real time per iteration, in the benchmark's own time unit, scaled to the unit shown
    unit = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[bench["time_unit"]]
    return bench["real_time"] * unit * scale


def main():
    # --no-xvfb leaves out the runs on Xvfb: the canvas benchmarks and the pointer's.
    on_xvfb = "--no-xvfb" not in sys.argv
    sys.argv = [a for a in sys.argv if a != "--no-xvfb"]
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/glyphmill_bench"
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    # Any further arguments go to the benchmark program (--benchmark_filter=...).
    out = subprocess.run([binary, "--benchmark_format=json"] + sys.argv[2:], env=env, check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    data = json.loads(out)
    cores = data["context"].get("num_cpus", os.cpu_count())
    rows, failed = [], 0
    by_name = {}
    for bench in data["benchmarks"]:
        name = bench["name"]
        by_name[name.split("/")[0]] = bench
        matched = False
        for pattern, what, how, target, unit in TARGETS:
            m = re.match(pattern, name)
            if not m:
                continue
            matched = True
            if bench.get("error_occurred"):
                rows.append((what.format(*m.groups()), "skipped: " + bench.get("error_message", ""), "-", "-"))
                continue
            value = figure(bench, how)
            if target is None:
                verdict = "-"
            else:
                ok = value <= target
                failed += not ok
                verdict = "meets" if ok else "MISSES"
            rows.append((what.format(*m.groups()), "%.3g %s" % (value, unit),
                         "<= %g %s" % (target, unit) if target is not None else "(reported)", verdict))
        if not matched:
            rows.append((name, "%.3g %s" % (bench["real_time"], bench["time_unit"]), "(no target)", "-"))
    for first, second, what, counter, how, bound in RATIOS:
        if bound is None:
            target = "(reported)"
        elif how == "difference":
            target = "<= %g MB" % bound
        else:
            target = ("<= %g x" % -bound) if bound < 0 else (">= %g x" % bound)
        a, b = by_name.get(first), by_name.get(second)
        if not a or not b or a.get("error_occurred") or b.get("error_occurred"):
            rows.append((what, "not measured", target, "MISSES"))
            failed += 1
            continue
        if how == "difference":
            value = a[counter] - b[counter]
            shown = "%.3g MB" % value
            ok = bound is None or value <= bound
        else:
            value = a[counter] / b[counter]
            shown = "%.3g x" % value
            ok = bound is None or ((value <= -bound) if bound < 0 else (value >= bound))
        failed += not ok
        rows.append((what, shown, target, "-" if bound is None else "meets" if ok else "MISSES"))
    if on_xvfb:
        build = os.path.dirname(os.path.abspath(binary))
        for more, missed in (canvas_rows_on_xvfb(binary, env), pointer_rows(build), pointer_rows(build, True)):
            rows += more
            failed += missed
    widths = [max(len(r[i]) for r in rows + [("what", "figure", "target", "verdict")]) for i in range(4)]
    line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths))
    print("Glyphmill benchmarks on %s cores" % cores)
    print(line(("what", "figure", "target", "verdict")))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
