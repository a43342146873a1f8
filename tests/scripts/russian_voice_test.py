# SPDX-License-Identifier: GPL-3.0-or-later
"""aquastrel-russian-voice in a scratch home: it gives the game a Russian voice in each of Orca's
profiles with the profile's own speed and pitch, keeps every other setting of the game's file,
backs up what was there once, changes nothing on a second run, and --undo brings the file back
byte for byte; a file it cannot read is left as it is. Usage: russian_voice_test.py ROOT"""
import json
import os
import subprocess
import sys
import tempfile

APP_FILE = "Аквастрел.conf"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAIL {message}", flush=True)


def run(command, home, *args, data=True):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LC_ALL": "C.UTF-8"}
    if data:
        env["XDG_DATA_HOME"] = os.path.join(home, "data")
    return subprocess.run([command, *args], env=env, capture_output=True, text=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(value if isinstance(value, str) else json.dumps(value))


def voices(prefs, profile):
    return prefs["profiles"][profile]["general"]["voices"]


def existing_settings(command, home):
    orca = os.path.join(home, "data", "orca")
    fast = {"default": {"rate": 80, "family": {"name": "english", "lang": "en", "dialect": ""}},
            "uppercase": {"average-pitch": 8.0}, "hyperlink": {}, "system": {"rate": 80}}
    write(os.path.join(orca, "user-settings.conf"), {
        "general": {"voices": {"default": {"gain": 7}}},
        "profiles": {"default": {"voices": fast}, "work": {"profile": ["Work", "work"]}},
        "pronunciations": {}, "keybindings": {}})
    app = os.path.join(orca, "app-settings", APP_FILE)
    write(app, {"profiles": {"default": {"general": {"enableEchoByWord": True},
                                         "pronunciations": {}, "keybindings": {"x": [["a"]]}}}})
    before = read(app)

    done = run(command, home)
    check(done.returncode == 0, f"the command failed: {done.stderr}")
    check("Russian voice" in done.stdout and "русским голосом" in done.stdout,
          f"the command said {done.stdout!r}")
    check(read(app + ".bak") == before, "the backup is not the file that was there")
    prefs = json.loads(read(app))
    default = voices(prefs, "default")
    check(default["default"] == {"rate": 80, "family": {"lang": "ru", "dialect": ""},
                                 "established": True},
          f"the default profile's voice is {default['default']!r}")
    check(default["uppercase"] == {"average-pitch": 8.0} and default["system"] == {"rate": 80},
          f"the profile's other voices changed: {default!r}")
    check(voices(prefs, "work")["default"]["gain"] == 7
          and voices(prefs, "work")["default"]["family"]["lang"] == "ru",
          f"a profile without voices got {voices(prefs, 'work')!r}")
    game = prefs["profiles"]["default"]
    check(game["general"]["enableEchoByWord"] is True and game["keybindings"] == {"x": [["a"]]},
          f"the game's other settings were lost: {game!r}")

    after = read(app)
    check(run(command, home).returncode == 0, "a second run failed")
    check(read(app) == after, "a second run changed the settings")
    check(read(app + ".bak") == before, "a second run replaced the backup")

    check(run(command, home, "--undo").returncode == 0, "--undo failed")
    check(read(app) == before, "--undo did not bring back the file that was there")
    check(not os.path.exists(app + ".bak"), "--undo left the backup")
    again = run(command, home, "--undo")
    check(again.returncode == 1 and read(app) == before,
          f"a second --undo gave {again.returncode} and changed the file")


def no_orca_settings(command, home):
    """Orca never run: ~/.local/share/orca; the undo leaves the game without settings of its own."""
    app = os.path.join(home, ".local", "share", "orca", "app-settings", APP_FILE)
    check(run(command, home, data=False).returncode == 0, "the command failed without settings")
    check(voices(json.loads(read(app)), "default")["default"]["family"]["lang"] == "ru",
          "no Russian voice without earlier settings")
    check(run(command, home, "--undo", data=False).returncode == 0, "--undo failed")
    check(json.loads(read(app)) == {}, f"after --undo the game has {read(app)!r}")


def unreadable_settings(command, home):
    app = os.path.join(home, "data", "orca", "app-settings", APP_FILE)
    write(app, "{not json")
    done = run(command, home)
    check(done.returncode == 1 and "Failed" in done.stderr, f"a broken file gave {done!r}")
    check(read(app) == b"{not json" and not os.path.exists(app + ".bak"),
          "a broken file was changed or backed up")
    check(run(command, home, "--bad").returncode == 2, "an unknown option was taken")


def main():
    command = os.path.join(sys.argv[1], "packaging", "aquastrel-russian-voice")
    with tempfile.TemporaryDirectory() as scratch:
        for case in (existing_settings, no_orca_settings, unreadable_settings):
            home = os.path.join(scratch, case.__name__)
            os.makedirs(home)
            case(command, home)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
