#!/usr/bin/env python3
"""Per night of a headless trace: the night, the result, the reason and what
happened in it (alarms raised and cleared, bears shown and gone, telephones,
messages). Usage: tools/players/summary.py TRACE [--detail]"""
import json
import sys


def main():
    path = sys.argv[1]
    detail = "--detail" in sys.argv
    night = None
    events = []
    start = 0.0
    mode = "story"
    for line in open(path):
        try:
            e = json.loads(line)
        except ValueError:
            continue
        ev = e.get("ev")
        t = e.get("time", 0)
        if ev == "scene" and e.get("name") == "scene_mail":
            night = None
        if ev == "scene" and e.get("name") == "motel_center" and night is None:
            night = "?"
            start = t
            events = []
        if ev == "state" and night == "?":
            pass
        if night is None:
            continue
        rel = t - start
        if ev == "alarm":
            events.append("%5.1f alarm %s %s" % (rel, e["room"], "on" if e["on"] else "off"))
        elif ev == "bear" and e.get("event") in ("add", "show", "destroy"):
            events.append("%5.1f bear %s %s %s" % (rel, e["kind"], e["event"], e["scene"]))
        elif ev == "message":
            events.append("%5.1f message %s" % (rel, e["id"]))
        elif detail and ev == "scene":
            events.append("%5.1f scene %s%s" % (rel, e["name"], " back" if e.get("back") else ""))
        elif detail and ev == "tap":
            events.append("%5.1f tap %s" % (rel, e.get("node")))
        elif ev == "end":
            print("== night ending at %.1f s: %s%s" % (t, e["result"], " reason %d" % e["reason"] if "reason" in e else ""))
            for x in events:
                print("   " + x)
            night = None


if __name__ == "__main__":
    main()
