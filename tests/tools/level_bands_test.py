#!/usr/bin/env python3
"""The shipped episode's balance: every level played by the autoplayer with seeds 1-20, each run a
game process of its own on a fresh data folder (the balance report's own play), and held to the
episode's bands, so a rules change that upsets the balance is seen."""
import argparse
import importlib.machinery
import importlib.util
import json
import os
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get("CHIPFALL_BINARY", os.path.join(ROOT, "build", "chipfall"))
SEEDS = 20

def load_tool():
    path = os.path.join(ROOT, "tools", "level-balance")
    loader = importlib.machinery.SourceFileLoader("level_balance", path)
    spec = importlib.util.spec_from_loader("level_balance", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


tool = load_tool()


def shipped_levels():
    with open(os.path.join(ROOT, "content", "tables", "LevelData.json"), encoding="utf-8") as f:
        return sorted(row["gid"] for row in json.load(f))


class EpisodeBands(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        levels = shipped_levels()
        args = argparse.Namespace(from_=levels[0], to=levels[-1], seeds=SEEDS, jobs=min(8, os.cpu_count() or 1),
                                  bin=BINARY, tables="")
        cls.report = tool.play(args)
        for level in cls.report["levels"]:
            level["figures"] = tool.figures(level)
        cls.levels = [level for level in cls.report["levels"]]

    def test_every_shipped_level_is_played_and_every_run_reaches_a_verdict(self):
        self.assertEqual([level["gid"] for level in self.levels], shipped_levels())
        stuck = ["level %d seed %d: %s %s" % (level["gid"], run["seed"], run["verdict"], run["reason"])
                 for level in self.levels for run in level["runs"] if run["verdict"] not in ("win", "lose")]
        self.assertEqual(stuck, [])

    def test_each_level_wins_within_its_band(self):
        outside = []
        for level in self.levels:
            hard = level["hard"]
            band = tool.win_band(level["gid"], hard)
            rate = level["figures"]["win_rate"]
            if band is None:
                outside.append("level %d lies beyond the bands" % level["gid"])
            elif not band[0] <= rate <= band[1]:
                outside.append("level %d%s: won by %d %% of seeds, its band %d–%d %%" % (
                    level["gid"], " (hard)" if hard else "", round(100 * rate), round(100 * band[0]),
                    round(100 * band[1])))
        self.assertEqual(outside, [])

    def test_the_episode_has_hard_levels_spread_over_its_second_half(self):
        hard = [level["gid"] for level in self.levels if level["hard"]]
        self.assertGreaterEqual(len(hard), 6, hard)
        self.assertTrue(all(gid > 30 for gid in hard), hard)
        # Spread out: no two hard levels side by side.
        self.assertTrue(all(b - a > 1 for a, b in zip(hard, hard[1:])), hard)

    def test_a_won_level_takes_a_fair_share_of_its_moves(self):
        quick = ["level %d: the median winning seed uses %d %% of its %d moves" % (
                     level["gid"], round(100 * level["figures"]["moves_used"][1]), level["moves"])
                 for level in self.levels
                 if level["figures"]["moves_used"] and level["figures"]["moves_used"][1] < tool.LEAST_MOVES_USED]
        self.assertEqual(quick, [])

    def test_stars_mean_something(self):
        wins = [run for level in self.levels for run in level["runs"] if run["verdict"] == "win"]
        self.assertTrue(wins)
        for stars, (low, high) in tool.STAR_SHARES.items():
            share = sum(1 for run in wins if run["stars"] == stars) / len(wins)
            self.assertTrue(low <= share <= high, "%d stars in %d %% of the winning runs, not %d–%d %%" % (
                stars, round(100 * share), round(100 * low), round(100 * high)))
        always = [level["gid"] for level in self.levels if level["figures"]["wins"] > 0
                  and all(run["stars"] == 3 for run in level["runs"] if run["verdict"] == "win")]
        self.assertEqual(always, [], "levels that give 3 stars to every winning run")

    def test_difficulty_rises_along_the_episode(self):
        rho = tool.rank_correlation([level["gid"] for level in self.levels],
                                    [level["figures"]["win_rate"] for level in self.levels])
        self.assertIsNotNone(rho)
        self.assertLessEqual(rho, tool.MOST_RANK_CORRELATION, "rank correlation of level and win rate %.2f" % rho)


if __name__ == "__main__":
    unittest.main()
