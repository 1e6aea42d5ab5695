# Shared prelude of the end-to-end scenarios: a fresh sandbox, the installer copied into a folder with a
# Korean name, a loopback HTTP server, and helpers to run the installer and check what a player would see.
# Usage: run.sh KIND PROGRAM SCENARIO, KIND being "native" or "wine".
set -euo pipefail

KIND=$1
PROGRAM=$2
SCENARIO=$3
FAKE_PS_DIR=${4:-}  # the stand-in PowerShell's folder (tests/tools/fake_powershell.cpp)
TOOLS=${TAVORO_TOOLS:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/shared/tools}
FIXTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)

SANDBOX=$(mktemp -d "${TMPDIR:-/tmp}/tavoro-e2e.XXXXXX")
SERVER_PID=""
WINE_OPTS=()
cleanup() {
  for pid in "$SERVER_PID" "${FLAKY_PID:-}" "${SILENT_PID:-}"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
  rm -rf "$SANDBOX"
}
trap cleanup EXIT

EXE_DIR="$SANDBOX/타보로 설치"
mkdir -p "$EXE_DIR"
cp "$PROGRAM" "$EXE_DIR/"
EXE="$EXE_DIR/$(basename "$PROGRAM")"
LOG="$EXE_DIR/TavoroInstaller.log"

# The player's home folder, where the launchers' files would be; scenarios put fixtures into it. The user name
# is Korean, as it is on many players' PCs.
PLAYER_HOME="$SANDBOX/Users/홍길동"
ROAMING="$PLAYER_HOME/AppData/Roaming"
mkdir -p "$ROAMING" "$PLAYER_HOME/AppData/Local"

# The server's side: files under $SITE/files, the manifest at $SITE/manifest.json.
SITE="$SANDBOX/site"
mkdir -p "$SITE/files"

fail() {
  echo "FAIL [$SCENARIO]: $*" >&2
  for f in out err; do [ -f "$SANDBOX/$f" ] && { echo "--- std$f:" >&2; cat "$SANDBOX/$f" >&2; }; done
  [ -f "$LOG" ] && { echo "--- log:" >&2; cat "$LOG" >&2; }
  exit 1
}

# serve DIR: serves DIR on 127.0.0.1 and sets BASE_URL.
serve() {
  : >"$SANDBOX/server.out"  # there before the first look, however late the server starts
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$1" >>"$SANDBOX/server.out" 2>&1 &
  SERVER_PID=$!
  local port=""
  for _ in $(seq 300); do
    port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$SANDBOX/server.out" | head -n1)
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the test server did not start"
  BASE_URL="http://127.0.0.1:$port"
}

# site_file NAME CONTENT: a file the server offers at $BASE_URL/files/NAME.
site_file() { printf '%s' "$2" >"$SITE/files/$1"; }
# sha256_of NAME: the digest of a file the server offers.
sha256_of() { sha256sum "$SITE/files/$1" | cut -d' ' -f1; }
# make_jar PATH MODID [TEXT]: a mod jar declaring MODID in its fabric.mod.json.
make_jar() {
  mkdir -p "$(dirname "$1")"
  python3 - "$1" "$2" "${3:-}" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("fabric.mod.json", '{"schemaVersion": 1, "id": "%s", "version": "1"}' % sys.argv[2])
    z.writestr("notes.txt", sys.argv[3])
PY
}
# write_manifest JSON: the manifest the server offers, with @BASE@ standing for the server's address.
write_manifest() { printf '%s' "$1" | sed "s|@BASE@|$BASE_URL|g" >"$SITE/manifest.json"; }

# sample_server [CORE_CONTENT]: serves two mods and a config file and the manifest that names them; the core
# mod's digest follows its content.
sample_server() {
  site_file tavoro-core-1.0.0.jar "${1:-core mod 1.0.0}"
  site_file tavoro-map-2.3.jar "map mod 2.3"
  site_file tavoro.json '{"welcome": "타보로"}'
  [ -n "${BASE_URL:-}" ] || serve "$SITE"
  write_manifest '{
  "name": "타보로 서버",
  "minecraft": "1.21.1",
  "loader": {"type": "fabric", "version": "0.16.10"},
  "files": [
    {"path": "mods/tavoro-core-1.0.0.jar", "url": "@BASE@/files/tavoro-core-1.0.0.jar", "sha256": "'"$(sha256_of tavoro-core-1.0.0.jar)"'"},
    {"path": "mods/tavoro-map-2.3.jar", "url": "@BASE@/files/tavoro-map-2.3.jar", "sha256": "'"$(sha256_of tavoro-map-2.3.jar)"'"},
    {"path": "config/tavoro.json", "url": "@BASE@/files/tavoro.json", "overwrite": "once"},
    {"path": "mods/forge-only.jar", "url": "@BASE@/files/none.jar", "loader": "forge"}
  ]
}'
}

# official_launcher: an official launcher's folder as the launcher leaves it after the game ran once, with a
# release profile and a Forge profile.
official_launcher() {
  MINECRAFT="$ROAMING/.minecraft"
  mkdir -p "$MINECRAFT/versions/1.21.1" "$MINECRAFT/versions/1.20.1-forge-47.2.0"
  cat >"$MINECRAFT/launcher_profiles.json" <<'JSON'
{
  "profiles" : {
    "a1b2c3" : {
      "created" : "2024-06-01T10:00:00.000Z",
      "icon" : "Grass",
      "lastUsed" : "2024-06-02T10:00:00.000Z",
      "lastVersionId" : "latest-release",
      "name" : "",
      "type" : "latest-release"
    },
    "d4e5f6" : {
      "gameDir" : "C:\\Games\\forge",
      "icon" : "Furnace",
      "lastVersionId" : "1.20.1-forge-47.2.0",
      "name" : "Forge",
      "type" : "custom"
    }
  },
  "settings" : {
    "enableAdvanced" : false,
    "keepLauncherOpen" : false
  },
  "version" : 3
}
JSON
}

# serve_flaky: serves $SITE/files through tests/e2e/flaky_server.py and sets FLAKY_URL (see that file).
serve_flaky() {
  : >"$SANDBOX/flaky.out"
  python3 -u "$(dirname "${BASH_SOURCE[0]}")/flaky_server.py" "$SITE/files" >>"$SANDBOX/flaky.out" 2>&1 &
  FLAKY_PID=$!
  local port=""
  for _ in $(seq 300); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$SANDBOX/flaky.out")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the flaky test server did not start"
  FLAKY_URL="http://127.0.0.1:$port"
}

# windows_path PATH: the form wine's programs see a Unix path in.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# program_path PATH: a Unix path as the program under test writes it (wine's form under wine).
program_path() { if [ "$KIND" = wine ]; then windows_path "$1"; else printf '%s' "$1"; fi; }

# closed_url: a manifest URL on a loopback port where nothing listens.
closed_url() {
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  echo "http://127.0.0.1:$port/manifest.json"
}

# silent_server: a loopback port that takes connections and never answers (a dead host); sets SILENT_URL to a
# manifest address there.
silent_server() {
  : >"$SANDBOX/silent.out"
  python3 -u -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1]); time.sleep(600)' >>"$SANDBOX/silent.out" 2>&1 &
  SILENT_PID=$!
  local port=""
  for _ in $(seq 300); do
    port=$(head -n1 "$SANDBOX/silent.out")
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || fail "the silent server did not start"
  SILENT_URL="http://127.0.0.1:$port/manifest.json"
}

# fake_powershell ACTIONS: the stand-in PowerShell first on PATH, doing ACTIONS (see
# tests/tools/fake_powershell.cpp) in every window of the run; paths in ACTIONS are Unix paths, turned into
# wine's form under wine when written as @PATH@.
fake_powershell() {
  local actions="shown;$1"  # each window on screen first, as a real one is before the player answers
  if [ "$KIND" = wine ]; then
    while [[ $actions =~ @([^@]*)@ ]]; do
      actions=${actions/"${BASH_REMATCH[0]}"/$(windows_path "${BASH_REMATCH[1]}")}
    done
    WINE_OPTS+=(--path "$FAKE_PS_DIR" --env "TAVORO_FAKE_PS=$actions")
  else
    NATIVE_PATH=$FAKE_PS_DIR
    export TAVORO_FAKE_PS=${actions//@/}
  fi
}

# The run's own temporary folder ($TEMP_DIR unless set otherwise), so scenarios side by side never meet in
# one: the program allows one running copy per temporary folder.
TEMP_DIR="$SANDBOX/temp"
mkdir -p "$TEMP_DIR"

# invoke_installer EXE OUT ERR ARGS...: runs EXE with standard output into OUT and error into ERR (standard
# input from $STDIN_TEXT, empty by default; WINE_OPTS adds options of wine-run, NATIVE_PATH a folder in front of
# PATH, RUN_TEMP the temporary folder) and returns its exit code.
invoke_installer() {
  local exe=$1 out=$2 err=$3 temp=${RUN_TEMP:-$TEMP_DIR}
  shift 3
  if [ "$KIND" = wine ]; then
    "$TOOLS/wine-run" --timeout 120 "${WINE_OPTS[@]}" --env-path "USERPROFILE=$PLAYER_HOME" \
      --env-path "APPDATA=$PLAYER_HOME/AppData/Roaming" --env-path "LOCALAPPDATA=$PLAYER_HOME/AppData/Local" \
      --env-path "TMP=$temp" --env-path "TEMP=$temp" "$exe" "$@" < <(printf '%s' "${STDIN_TEXT:-}") >"$out" 2>"$err"
  else
    HOME="$PLAYER_HOME" APPDATA="" TMPDIR="$temp" PATH="${NATIVE_PATH:+$NATIVE_PATH:}$PATH" "$exe" "$@" \
      < <(printf '%s' "${STDIN_TEXT:-}") >"$out" 2>"$err"
  fi
}

# run_installer ARGS...: runs the installer as invoke_installer does, its output in $SANDBOX/out and
# $SANDBOX/err; sets RC.
run_installer() {
  set +e
  invoke_installer "$EXE" "$SANDBOX/out" "$SANDBOX/err" "$@"
  RC=$?
  set -e
}

# run_installer_in_background ARGS...: the native installer started as run_installer starts it, not waited for;
# sets INSTALLER_PID.
run_installer_in_background() {
  HOME="$PLAYER_HOME" APPDATA="" PATH="${NATIVE_PATH:+$NATIVE_PATH:}$PATH" "$EXE" "$@" </dev/null >"$SANDBOX/out" \
    2>"$SANDBOX/err" &
  INSTALLER_PID=$!
}
# kill_installer: ends the background installer at once, as a crash or a power cut would (kill -9).
kill_installer() {
  kill -9 "$INSTALLER_PID"
  wait "$INSTALLER_PID" 2>/dev/null || true
}

# use_signed_installer: runs, from here on, the installer of this build that trusts the build tree's throw-away
# test key (a build with keys), from the same folder.
use_signed_installer() {
  cp "$TAVORO_SIGNED_INSTALLER" "$EXE_DIR/"
  EXE="$EXE_DIR/$(basename "$TAVORO_SIGNED_INSTALLER")"
}

# pack ARGS...: the operator's tool of this build (the .exe under wine), output into $SANDBOX/pack.out; sets RC.
pack() {
  set +e
  if [ "$KIND" = wine ]; then "$TOOLS/wine-run" --timeout 120 "$TAVORO_PACK" "$@"; else "$TAVORO_PACK" "$@"; fi \
    >"$SANDBOX/pack.out" 2>&1
  RC=$?
  set -e
}

# sign_site_manifest: signs $SITE/manifest.json with the build tree's test key, as the operator's sign step does.
sign_site_manifest() {
  pack sign "$(program_path "$SITE/manifest.json")" --key "$(program_path "$TAVORO_TEST_SIGNING_KEY")"
  [ "$RC" -eq 0 ] || fail "tavoro-pack sign failed: $(cat "$SANDBOX/pack.out")"
}

# only_under KIND WHY: ends the scenario as skipped (exit code 77, the SKIP_RETURN_CODE of the e2e tests in
# CMakeLists.txt) unless it runs under KIND, so a scenario that means nothing in this build is not counted as
# passed; WHY says what it needs the other build for.
only_under() {
  [ "$KIND" = "$1" ] && return
  echo "skipped [$SCENARIO]: $2"
  exit 77
}

expect_rc() { [ "$RC" -eq "$1" ] || fail "exit code $RC, expected $1"; }
# expect_in FILE TEXT: FILE (out, err, or a path) holds TEXT, which may span lines.
expect_in() {
  local file=$1
  case "$file" in out | err) file="$SANDBOX/$file" ;; esac
  [ -f "$file" ] || fail "$file is missing"
  python3 - "$file" "$2" <<'PY' || fail "$1 lacks: $2"
import sys
sys.exit(0 if sys.argv[2] in open(sys.argv[1], encoding="utf-8").read() else 1)
PY
}
# expect_exact FILE TEXT: FILE holds exactly TEXT.
expect_exact() {
  local file=$1
  case "$file" in out | err) file="$SANDBOX/$file" ;; esac
  printf '%s' "$2" | cmp -s - "$file" || fail "$1 differs from what was expected:
$(printf '%s' "$2" | diff - "$file" || true)"
}
expect_not_in() {
  local file=$1
  case "$file" in out | err) file="$SANDBOX/$file" ;; esac
  [ ! -f "$file" ] || ! grep -qF -- "$2" "$file" || fail "$1 should not hold: $2"
}
