#!/usr/bin/env bash
# Builds, tests and starts VELMAR on a Debian 12 machine.
#
#   scripts/velmar.sh install          install the Debian packages and the de_DE.UTF-8 locale
#   scripts/velmar.sh start [file]     install, build the program (release preset) and start VELMAR
#   scripts/velmar.sh test [preset]    install, build the preset (dev: sanitizers) and run ctest
#   scripts/velmar.sh fuzz [seconds]   install, build the libFuzzer targets, run each for [seconds]
#   scripts/velmar.sh bench            install, build the benchmarks and run them
set -euo pipefail

caller_dir=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

phase_start=0
phase() {
    phase_start=$(date +%s)
    echo "==> $*"
}
phase_done() {
    echo "==> done in $(($(date +%s) - phase_start)) s"
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    phase "installing Debian packages"
    mapfile -t pkgs < <(grep -v '^\s*#' scripts/debian-packages.txt | grep -v '^\s*$')
    missing=()
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
    if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        as_root sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen >/dev/null
    fi
    phase_done
}

# build <preset> [target]: configures the preset and builds the target with what it needs, or
# every target of the preset when none is named.
build() {
    local preset=$1
    local target=${2:-}
    phase "configuring ($preset)"
    cmake --preset "$preset" >/dev/null
    phase_done
    phase "building ($preset${target:+, $target})"
    cmake --build --preset "$preset" -j "$jobs" ${target:+--target "$target"}
    phase_done
}

cmd=${1:-}
case "$cmd" in
install)
    install_packages
    ;;
start)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "VELMAR needs a display. Without one, start it under a virtual X server:"
        echo "  xvfb-run -a scripts/velmar.sh start"
        echo "or without any window on screen:"
        echo "  QT_QPA_PLATFORM=offscreen scripts/velmar.sh start"
        exit 2
    fi
    # File arguments name files from where the script was called, before it changes folders.
    args=()
    for a in "${@:2}"; do
        case "$a" in
        -* | /*) args+=("$a") ;;
        *) args+=("$caller_dir/$a") ;;
        esac
    done
    install_packages
    # Only the program and the libraries it links; the tests are the test command's.
    build release velmar
    # The start directory: the shipped files that are missing there; the user's tables, palette
    # and drawings are never overwritten.
    data=${XDG_DATA_HOME:-$HOME/.local/share}/VELMAR
    mkdir -p "$data"
    tar -C app/data --exclude=.gitattributes -cf - . | tar -C "$data" --skip-old-files -xf -
    # The ten symbol categories; those without shipped symbols start empty.
    for category in ALLGEM ARCHI1 ARCHI2 ARCHI3 VERMESS TIEFBAU ANLAGEN KONSTRU ETECHNIK HAUSTEC; do
        mkdir -p "$data/SYMBOLE/$category"
    done
    cd "$data"
    exec "$root/build/release/app/velmar" "${args[@]}"
    ;;
test)
    preset=${2:-dev}
    install_packages
    build "$preset"
    phase "running the tests ($preset)"
    ctest --preset "$preset" -j "$jobs"
    phase_done
    ;;
fuzz)
    seconds=${2:-60}
    install_packages
    build fuzz
    phase "fuzzing each target for $seconds s"
    status=0
    for bin in build/fuzz/tests/fuzz/*_fuzz; do
        [ -x "$bin" ] || continue
        name=$(basename "$bin" _fuzz)
        corpus=tests/fuzz/corpus/$name
        work=$(mktemp -d)
        cp -r "$corpus"/. "$work"/
        echo "--- $name"
        if ! "$bin" -max_total_time="$seconds" -print_final_stats=1 "$work" "$corpus" \
            > "build/fuzz/$name.log" 2>&1; then
            echo "FAILED: $name (see build/fuzz/$name.log)"
            tail -n 40 "build/fuzz/$name.log"
            status=1
        else
            grep -E 'stat::number_of_executed_units|stat::new_units_added' "build/fuzz/$name.log" || true
        fi
        rm -rf "$work"
    done
    phase_done
    exit $status
    ;;
bench)
    install_packages
    build bench
    for bin in build/bench/bench/*_bench; do
        [ -x "$bin" ] && "$bin"
    done
    ;;
*)
    sed -n '2,9p' "$0"
    exit 2
    ;;
esac
