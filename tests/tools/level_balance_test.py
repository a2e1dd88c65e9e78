#!/usr/bin/env python3
"""The balance report: its table from known runs, and a two-level fixture played by the game."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "level-balance")
FIXTURE = os.path.join(ROOT, "tests", "tools", "level-balance", "levels.json")
BINARY = os.environ.get("CHIPFALL_BINARY", os.path.join(ROOT, "build", "chipfall"))


def run(level, seed, verdict, reason, used, score, stars):
    return {"seed": seed, "verdict": verdict, "reason": reason, "moves_used": used, "score": score, "stars": stars}


# Level 1: four wins in 20 moves (using 4, 8, 10 and 18) and one loss; level 2: nothing but losses.
KNOWN = {"from": 1, "to": 2, "seeds": 5, "levels": [
    {"gid": 1, "mode": "Score", "goals": ["N1:12"], "moves": 20, "scorePoint": [1000, 2000, 4000],
     "runs": [run(1, 1, "win", "Clear", 4, 1000, 1), run(1, 2, "win", "Clear", 8, 2000, 2),
              run(1, 3, "win", "Clear", 10, 3000, 2), run(1, 4, "win", "Clear", 18, 5000, 3),
              run(1, 5, "lose", "MissionFailed", 20, 1500, 1)]},
    {"gid": 2, "mode": "Jelly", "goals": ["J:24", "O2:3"], "moves": 10, "scorePoint": [500, 1000, 0], "hard": True,
     "runs": [run(2, 1, "lose", "ScoreNoStar", 10, 100, 0), run(2, 2, "lose", "MissionFailed", 10, 600, 1),
              run(2, 3, "lose", "ScoreNoStar", 10, 200, 0), run(2, 4, "stuck", "no progress", 3, 50, 0),
              run(2, 5, "lose", "MissionFailed", 10, 700, 1)]}]}


def load_tool(name="level-balance"):
    import importlib.machinery
    import importlib.util
    loader = importlib.machinery.SourceFileLoader(name.replace("-", "_"), os.path.join(ROOT, "tools", name))
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader(name.replace("-", "_"), loader))
    loader.exec_module(module)
    return module


def report(*args):
    out = tempfile.mkdtemp(prefix="level-balance-test-")
    subprocess.run([sys.executable, TOOL, "--out", out] + list(args), check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "level-balance.md"), encoding="utf-8") as f:
        md = f.read()
    with open(os.path.join(out, "level-balance.json"), encoding="utf-8") as f:
        js = json.load(f)
    with open(os.path.join(out, "level-balance.png"), "rb") as f:
        png = f.read()
    return md, js, png


def rows(md):
    return [line for line in md.splitlines() if line.startswith("| ") and line[2].isdigit()]


class LevelBalanceTest(unittest.TestCase):
    def test_the_table_of_known_runs(self):
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(KNOWN, f)
        md, _, png = report("--runs", f.name)
        os.unlink(f.name)
        self.assertEqual(rows(md), [
            # Moves used 0.2, 0.4, 0.5, 0.9: quartiles 0.35, 0.45, 0.6; median score 2000.
            "| 1 | Score | N1:12 | 20 | 80 % (4/5) | 45 % (35 %–60 %) | 2.00 / 1.00 / 0.50 | 0/2/2/1 | MissionFailed 1 |",
            # No win: no moves used; a star score of 0 has no ratio; median score 200.
            "| 2 (hard) | Jelly | J:24 O2:3 | 10 | 0 % (0/5) | – | 0.40 / 0.20 / – | 3/2/0/0 | "
            "MissionFailed 2, ScoreNoStar 2, no progress 1 |",
        ])
        self.assertTrue(png.startswith(b"\x89PNG\r\n\x1a\n"))

    def test_bands_and_rank_correlation(self):
        tool = load_tool()
        for gid, hard, band in [(1, False, (0.90, 1.00)), (5, False, (0.90, 1.00)), (6, False, (0.60, 0.95)),
                                (30, False, (0.40, 0.85)), (31, False, (0.25, 0.75)), (60, False, (0.25, 0.75)),
                                (45, True, (0.15, 0.40)), (61, False, None)]:
            self.assertEqual(tool.win_band(gid, hard), band, (gid, hard))
        for xs, ys, rho in [([1, 2, 3, 4], [0.9, 0.8, 0.5, 0.1], -1.0), ([1, 2, 3, 4], [0.1, 0.2, 0.3, 0.4], 1.0),
                            # Tied rates share their mean rank (4, 3, 1.5, 1.5): -4.5 / sqrt(5 * 4.5).
                            ([1, 2, 3, 4], [0.9, 0.8, 0.5, 0.5], -3 / 10 ** 0.5),
                            ([1, 2, 3, 4, 5], [0.5, 0.9, 0.1, 0.7, 0.3], -0.3)]:
            self.assertAlmostEqual(tool.rank_correlation(xs, ys), rho, places=6, msg=ys)
        self.assertIsNone(tool.rank_correlation([1, 2, 3], [0.5, 0.5, 0.5]), "a constant rate has no correlation")

    def test_the_tuner_picks_the_move_count_and_star_scores(self):
        tune = load_tool("level-tune")
        for needs, wins, least, chosen in [
                ([3, 5, 5, 8, None, 12], 3, 1, (5, 3)),
                # Three seeds need 5 moves: 5 moves win 3, nearer 2 than 4 moves' none.
                ([5, 5, 5, 9], 2, 1, (5, 3)),
                ([None, None], 1, 1, (1, 0)),
                # Never fewer moves than the least, even if more seeds win then.
                ([3, 4, 5, 6], 2, 15, (15, 4))]:
            self.assertEqual(tune.choose_moves(needs, wins, least, 40), chosen, needs)
        scores = [180000, 100000, 140000, 120000, 160000]
        # The top three of five reach two stars, the top one three, all five one.
        self.assertEqual(tune.star_points(scores), [90000, 140000, 180000])
        self.assertEqual(tune.star_points(scores, one_star_cap=52000), [52000, 140000, 180000])
        # A single winning score reaches two stars; three lie beyond it.
        self.assertEqual(tune.star_points([50000]), [45000, 50000, 50010])

    def test_a_two_level_fixture_played_by_the_game(self):
        md, js, png = report("--from", "1", "--to", "3", "--seeds", "2", "--jobs", "2", "--bin", BINARY,
                             "--tables", FIXTURE)
        # Level 3 is not in the fixture and is left out.
        self.assertEqual([level["gid"] for level in js["levels"]], [1, 2])
        easy, hopeless = js["levels"]
        self.assertEqual([r["seed"] for r in easy["runs"]], [1, 2])
        self.assertEqual(easy["figures"]["wins"], 2)
        self.assertEqual(hopeless["figures"]["wins"], 0)
        self.assertEqual(sum(hopeless["figures"]["losses"].values()), 2)
        table = rows(md)
        self.assertEqual(len(table), 2)
        self.assertTrue(table[0].startswith("| 1 | Score | N1:6 | 15 | 100 % (2/2) |"), table[0])
        self.assertTrue(table[1].startswith("| 2 | Score | N2:60 | 3 | 0 % (0/2) | – |"), table[1])
        self.assertTrue(png.startswith(b"\x89PNG\r\n\x1a\n"))


if __name__ == "__main__":
    unittest.main()
