# Checks shared by the install and the package tests: what an installed tree must hold, and that
# the programs run from it with a fresh data folder without writing into it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/jj.sh installs it)"
    done
}

# The folder of an installed tree's executables (bin for a plain install, games for Debian's).
exe_dir_of() {
    local exe
    exe=$(find "$1" -type f -name juicejar -perm -u+x | head -n 1)
    [ -n "$exe" ] || fail "no juicejar executable under $1"
    dirname "$exe"
}

# Every file and folder of a tree with its mode and, for files, its content hash.
snapshot() {
    (cd "$1" && find . -printf '%p %y %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum)
}

# The launcher entries, icons, metainfo and manual pages of the tree whose share folder is $1/share.
check_desktop_files() {
    local prefix=$1 source=$2 exe_dir=$3
    local share=$prefix/share entry program icon size dims metainfo desktop_id shot page option
    local programs=""
    need desktop-file-validate appstreamcli file man col
    for entry in "$share"/applications/*.desktop; do
        [ -f "$entry" ] || fail "no launcher entry in $share/applications"
        desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
        program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        [ -x "$exe_dir/$program" ] || fail "$entry starts '$program', which is not installed in $exe_dir"
        programs="$programs $program"
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
        for size in 48 64 128 256 512; do
            dims=$(file -b "$share/icons/hicolor/${size}x${size}/apps/$icon.png" 2>/dev/null)
            [[ $dims == "PNG image data, $size x $size,"* ]] || fail "icon $icon at ${size}px: ${dims:-missing}"
        done
        grep -q '^Categories=Game;LogicGame;' "$entry" || fail "$entry is not in Game;LogicGame;"
        for key in Name GenericName Comment Keywords; do
            grep -q "^$key\[zh_CN\]=" "$entry" || fail "$entry has no Chinese $key"
        done
    done
    for program in juicejar orvello; do
        [[ " $programs " == *" $program "* ]] || fail "no launcher entry starts $program"
    done

    for metainfo in "$share"/metainfo/*.metainfo.xml; do
        [ -f "$metainfo" ] || fail "no metainfo in $share/metainfo"
        appstreamcli validate --no-net "$metainfo" >/dev/null || {
            appstreamcli validate --no-net "$metainfo"
            fail "appstreamcli rejects $metainfo"
        }
        desktop_id=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
        [ -f "$share/applications/$desktop_id" ] || fail "$metainfo launches $desktop_id, which is not installed"
        # Screenshots are named by file; the files are kept with the sources.
        for shot in $(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
            [ -f "$source/docs/screenshots/$shot" ] || fail "$metainfo names the screenshot $shot, not in docs/screenshots"
        done
    done

    for program in juicejar orvello; do
        page=$share/man/man6/$program.6.gz
        [ -f "$page" ] || fail "no manual page $page"
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warns about $page: $warnings"
        local text
        text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
        for option in $("$exe_dir/$program" --help | grep -o '^  --[a-z-]*'); do
            grep -qe "^ *$option" <<<"$text" || fail "the manual page of $program lacks $option"
        done
    done
    [ -f "$share/doc/juicejar/copyright" ] || fail "no copyright file"
}

# Runs both programs from the tree with fresh data and home folders, from a folder outside it,
# with nothing in the environment pointing at the sources, and checks that the tree is untouched.
play_from_tree() {
    local root=$1 exe_dir=$2 work=$3
    mkdir -p "$work/cwd" "$work/home" "$work/xdg"
    snapshot "$root" >"$work/before.txt"
    chmod -R a-w "$root"
    local clean=(env -u JUICEJAR_ASSETS -u JUICEJAR_GEN_ASSETS -u JUICEJAR_DATA_DIR -u ORVELLO_DATA_DIR
                 HOME="$work/home" XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy)
    (cd "$work/cwd" && "${clean[@]}" "$exe_dir/juicejar" --headless --autoplay --levels 1) >"$work/game.log" 2>&1 || {
        cat "$work/game.log"
        fail "the installed game did not pass level 1"
    }
    grep -q '^autoplay: passed 1 levels' "$work/game.log" || fail "the installed game reported no passed level"
    [ -s "$work/xdg/juicejar/prefs.db" ] || fail "the game saved nothing under XDG_DATA_HOME/juicejar"
    (cd "$work/cwd" && "${clean[@]}" "$exe_dir/orvello" --headless --frames 30 --screenshot "$work/orvello.png") \
        >"$work/orvello.log" 2>&1 || {
        cat "$work/orvello.log"
        fail "the installed companion app failed"
    }
    grep -q 'Load Config Succeed!' "$work/orvello.log" || fail "the companion app found no tables"
    ! grep -q '^error:' "$work/orvello.log" || fail "the companion app logged errors: $(grep '^error:' "$work/orvello.log")"
    chmod -R u+w "$root"
    snapshot "$root" >"$work/after.txt"
    diff "$work/before.txt" "$work/after.txt" >&2 || fail "running the programs changed the installed tree"
}
